#include "framework/properties.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/script/data_context.h"
#include "platform/script/expression.h"
#include "platform/script/memory_context.h"
#include "platform/ui/captions.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "platform/ui/theme.h"
#include "session/app.h"
#include "session/properties.h"
#include "session/sysvar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace orv::framework {

namespace {

const QString childName = QStringLiteral("orv_stored_properties");

ui::StoredProperty toStored(const session::PropertyRow& r)
{
    return ui::StoredProperty {r.code, r.text, r.number, r.logical};
}

// The rows of the session's table, nothing when stored properties are not applied or there is no table.
template <class Read> std::vector<session::PropertyRow> readRows(Read read)
{
    session::App& app = session::app();
    if (!app.loadProperties || !app.hasDatabase())
        return {};
    try {
        return read(app.data());
    } catch (const Error&) {
        return {}; // a dossier without the property table applies nothing
    }
}

Value typed(const ui::StoredProperty& row, ValueType type)
{
    switch (type) {
    case ValueType::Text:
    case ValueType::Memo:
        return Value(row.text);
    case ValueType::Number:
        return Value(row.number);
    case ValueType::Logical:
        return Value(row.logical);
    default:
        return {};
    }
}

const std::vector<ui::StoredProperty> noRows;

// The forms whose rows were read, by their path: the controls a form makes find its rows here.
std::map<QString, FormProperties*>& liveForms()
{
    static std::map<QString, FormProperties*> m;
    return m;
}

void applyCaption(ui::FormWindow& form, const std::vector<ui::StoredProperty>& rows)
{
    for (const auto& row : rows)
        if (row.code.trimmed().compare(QLatin1String("CAPTION"), Qt::CaseInsensitive) == 0)
            form.setCaption(text::trimRight(row.text));
}

} // namespace

// ---------------------------------------------------------------- FormProperties

FormProperties::FormProperties(ui::FormWindow& form)
    : QObject(&form), form_(&form), key_(session::propertyPath(form.name()))
{
    setObjectName(childName);
    liveForms()[key_] = this;
}

FormProperties::~FormProperties()
{
    auto it = liveForms().find(key_);
    if (it != liveForms().end() && it->second == this)
        liveForms().erase(it);
}

FormProperties* FormProperties::ofForm(const QString& formName)
{
    const QString key = session::propertyPath(formName);
    // A program has one form of a name open at a time; one that is closing no longer counts.
    auto it = liveForms().find(key);
    if (it != liveForms().end() && !it->second->form_->closed())
        return it->second;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = dynamic_cast<ui::FormWindow*>(w); f && !f->closed() && session::propertyPath(f->name()) == key)
            return &of(*f);
    return nullptr;
}

FormProperties& FormProperties::of(ui::FormWindow& form)
{
    auto* found = dynamic_cast<FormProperties*>(form.findChild<QObject*>(childName, Qt::FindDirectChildrenOnly));
    FormProperties* p = found ? found : new FormProperties(form);
    if (!p->read_) {
        p->read_ = true;
        for (const auto& r :
             readRows([&](data::DataSession& s) { return session::storedPropertiesOfForm(s, form.name()); }))
            p->byPath_[r.path].push_back(toStored(r));
    }
    return *p;
}

const std::vector<ui::StoredProperty>& FormProperties::rows(const QString& path) const
{
    auto it = byPath_.find(session::propertyPath(path));
    return it == byPath_.end() ? noRows : it->second;
}

void FormProperties::apply(ui::FormWindow& form)
{
    if (session::app().loadProperties)
        applyCaption(form, rows(form.name()));
}

void FormProperties::reread(const QString& path)
{
    const QString key = session::propertyPath(path);
    auto& list = byPath_[key];
    list.clear();
    for (const auto& r : readRows([&](data::DataSession& s) { return session::storedProperties(s, key); }))
        list.push_back(toStored(r));
}

QStringList FormProperties::names() const
{
    QStringList out {QStringLiteral("CAPTION")};
    for (const auto& [name, design] : declared_)
        out << name;
    return out;
}

Value FormProperties::value(const QString& name) const
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("CAPTION"))
        return Value(form_->caption());
    for (const auto& [declaredName, design] : declared_) {
        if (declaredName != n)
            continue;
        Value v = design;
        for (const auto& row : rows(form_->name()))
            if (row.code.trimmed().toUpper() == n)
                v = typed(row, design.type());
        return v;
    }
    return {};
}

Value FormProperties::declare(const QString& name, const Value& design)
{
    const QString n = name.trimmed().toUpper();
    bool known = false;
    for (const auto& [declaredName, d] : declared_)
        known = known || declaredName == n;
    if (!known)
        declared_.emplace_back(n, design);
    return value(n);
}

bool formSwitch(ui::FormWindow& form, const QString& name, bool byDefault)
{
    return FormProperties::of(form).declare(name, Value(byDefault)).logical();
}

Value formProperty(ui::FormWindow& form, const QString& name, const Value& design)
{
    return FormProperties::of(form).declare(name, design);
}

// ---------------------------------------------------------------- objects by path

namespace {

class ControlObject final : public PropertyObject {
public:
    explicit ControlObject(ui::Control& c) : control_(&c) { }
    [[nodiscard]] QString path() const override { return session::propertyPath(control_->path()); }
    [[nodiscard]] QStringList names() const override { return control_->propertyNames(); }
    [[nodiscard]] Value value(const QString& name) const override { return control_->property(name); }
    void reload() override
    {
        if (!session::app().loadProperties)
            return;
        FormProperties& p = FormProperties::of(control_->form());
        p.reread(control_->path());
        control_->applyStored(p.rows(control_->path()));
    }

private:
    ui::Control* control_;
};

class FormObject final : public PropertyObject {
public:
    explicit FormObject(ui::FormWindow& f) : form_(&f) { }
    [[nodiscard]] QString path() const override { return session::propertyPath(form_->name()); }
    [[nodiscard]] QStringList names() const override { return FormProperties::of(*form_).names(); }
    [[nodiscard]] Value value(const QString& name) const override { return FormProperties::of(*form_).value(name); }
    void reload() override
    {
        if (!session::app().loadProperties)
            return;
        FormProperties& p = FormProperties::of(*form_);
        p.reread(form_->name());
        applyCaption(*form_, p.rows(form_->name()));
    }

private:
    ui::FormWindow* form_;
};

ui::FormWindow* formOf(QObject* o)
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<ui::FormWindow*>(w))
            return f->closed() ? nullptr : f;
    return nullptr;
}

ui::Control* controlOf(ui::FormWindow& form, QWidget* w)
{
    for (; w && w != &form; w = w->parentWidget())
        for (const auto& c : form.controls())
            if (c->widget() == w || c->focusWidget() == w)
                return c.get();
    return nullptr;
}

} // namespace

std::unique_ptr<PropertyObject> propertyObject(ui::FormWindow& form)
{
    return std::make_unique<FormObject>(form);
}

std::unique_ptr<PropertyObject> propertyObject(ui::Control& control)
{
    return std::make_unique<ControlObject>(control);
}

std::unique_ptr<PropertyObject> findPropertyObject(const QString& path)
{
    const QString wanted = session::propertyPath(path);
    const QString formName = wanted.section(QLatin1Char('.'), 0, 0);
    for (QWidget* w : QApplication::allWidgets()) {
        auto* f = dynamic_cast<ui::FormWindow*>(w);
        if (!f || f->closed() || session::propertyPath(f->name()) != formName)
            continue;
        if (wanted == formName)
            return propertyObject(*f);
        for (const auto& c : f->controls())
            if (session::propertyPath(c->path()) == wanted)
                return propertyObject(*c);
    }
    return nullptr;
}

// ---------------------------------------------------------------- rights

bool mayOpen(const QString& form)
{
    session::App& app = session::app();
    if (app.maker || !app.permissions || !app.rightsOf)
        return true;
    const auto rights = app.rightsOf(form.toUpper());
    if (!rights) {
        ui::showMessage(QStringLiteral("Gebruikersrechten niet of verkeerd ingesteld !"), ui::MessageType::Warning);
        return false;
    }
    if (!rights->open) {
        const QString t = app.tr(QStringLiteral("_SYSTEEM.Geen rechten"), QString());
        ui::showMessage(t.isEmpty() ? QStringLiteral("Geen rechten") : t, ui::MessageType::Warning);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- translated captions

QString captionKey(const ui::FormWindow& form)
{
    return text::upper(form.name()) + QStringLiteral(".CAPTION");
}

QString captionKey(const ui::Control& control)
{
    return text::upper(control.path()) + QStringLiteral(".CAPTION");
}

namespace {

bool translated(const QString& t)
{
    return !text::trim(t).isEmpty() && !t.startsWith(QLatin1Char('$'));
}

} // namespace

namespace {

// A translatable caption on a form: its key, the text shown, and how to show another.
struct Caption {
    QString key;
    QString shown;
    QString design;
    std::function<void(const QString&)> show;
};

QString pageKey(const ui::FormWindow& form, const QTabWidget& tabs, int index)
{
    return text::upper(form.name() + QLatin1Char('.') + tabs.objectName() + QLatin1Char('.')
                       + tabs.widget(index)->objectName())
        + QStringLiteral(".CAPTION");
}

QString designText(QObject& o, const QString& now)
{
    const QVariant kept = o.property("orvDesignCaption");
    if (kept.isValid())
        return kept.toString();
    o.setProperty("orvDesignCaption", now);
    return now;
}

// Every caption of the form that translation reaches: the labels of its fields, the texts of its check boxes
// and buttons that are controls, the captions of its pages.
std::vector<Caption> captionsOf(ui::FormWindow& form)
{
    std::vector<Caption> out;
    // Objects with a caption entry of their own (made by the layout builder) translate themselves.
    const auto own = [](QWidget* w) { return ui::captionHolder(w) == w; };
    for (QLabel* label : form.findChildren<QLabel*>())
        if (ui::Control* c = label->buddy() && !own(label) ? controlOf(form, label->buddy()) : nullptr) {
            QPointer<QLabel> l(label);
            out.push_back({captionKey(*c), label->text(), designText(*label, label->text()), [l](const QString& t) {
                               if (l)
                                   l->setText(t);
                           }});
        }
    for (const auto& c : form.controls())
        if (auto* b = qobject_cast<QAbstractButton*>(c->widget()); b && !b->text().isEmpty() && !own(b)) {
            QPointer<QAbstractButton> p(b);
            out.push_back({captionKey(*c), b->text(), designText(*b, b->text()), [p](const QString& t) {
                               if (p)
                                   p->setText(t);
                           }});
        }
    for (QTabWidget* tabs : form.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) {
            if (own(tabs->widget(i)))
                continue;
            QPointer<QTabWidget> p(tabs);
            QWidget* page = tabs->widget(i);
            out.push_back({pageKey(form, *tabs, i), tabs->tabText(i), designText(*page, tabs->tabText(i)),
                           [p, page](const QString& t) {
                               if (p && p->indexOf(page) >= 0)
                                   p->setTabText(p->indexOf(page), t);
                           }});
        }
    return out;
}

// The caption under a point of the form, else the form's own.
Caption captionAt(ui::FormWindow& form, const QPoint& global)
{
    QWidget* under = form.childAt(form.mapFromGlobal(global));
    if (auto* bar = qobject_cast<QTabBar*>(under))
        if (auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget())) {
            const int i = bar->tabAt(bar->mapFromGlobal(global));
            if (i >= 0) {
                const QString key = pageKey(form, *tabs, i);
                for (Caption& c : captionsOf(form))
                    if (c.key == key)
                        return c;
            }
        }
    for (Caption& c : captionsOf(form)) {
        if (auto* label = qobject_cast<QLabel*>(under); label && label->buddy() && controlOf(form, label->buddy())
            && c.key == captionKey(*controlOf(form, label->buddy())) && c.shown == label->text())
            return c;
        if (auto* b = qobject_cast<QAbstractButton*>(under);
            b && controlOf(form, b) && c.key == captionKey(*controlOf(form, b)) && c.shown == b->text())
            return c;
    }
    QPointer<ui::FormWindow> f(&form);
    return {captionKey(form), form.caption(), form.caption(), [f](const QString& t) {
                if (f)
                    f->setCaption(t);
            }};
}

// The captions of a form that no caption entry of its own translates (forms laid out by hand).
void translateCaptions(ui::FormWindow& form)
{
    const session::App& app = session::app();
    if (!app.translate)
        return;
    for (const Caption& c : captionsOf(form))
        if (const QString t = app.tr(c.key, c.design); translated(t))
            c.show(t);
}

} // namespace

// ---------------------------------------------------------------- services of every form

namespace {

// Sees every right click of the program before the widgets do.
class FormServices final : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (running_ || e->type() != QEvent::ContextMenu)
            return false;
        const QPoint where = static_cast<QContextMenuEvent*>(e)->globalPos();
        // A form that keeps its surface quiet leaves a click there to its widgets; its controls are served.
        if (ui::FormWindow* f = formOf(o); f && !f->surfaceRightClick) {
            QWidget* under = f->childAt(f->mapFromGlobal(where));
            if (!controlOf(*f, under ? under : qobject_cast<QWidget*>(o)))
                return false;
        }
        return letters(o, where) || properties(o, where) || translation(o, where);
    }

private:
    // An edit box with standard letters offers them on a right click, also in the property-editing mode.
    bool letters(QObject* o, const QPoint& where)
    {
        ui::FormWindow* f = formOf(o);
        if (!f)
            return false;
        QWidget* under = f->childAt(f->mapFromGlobal(where));
        auto* edit = dynamic_cast<ui::EditBox*>(controlOf(*f, under ? under : qobject_cast<QWidget*>(o)));
        if (!edit || !edit->letters)
            return false;
        Running r(running_);
        edit->pickLetter();
        return true;
    }

    // The right click in translation mode on a captioned object: the translation editor on its key, and
    // afterwards the object's caption in the new text. Text boxes and other controls without a caption
    // keep their own right click.
    bool translation(QObject* o, const QPoint& where)
    {
        ui::FormWindow* f = formOf(o);
        if (!f)
            return false;
        QWidget* under = f->childAt(f->mapFromGlobal(where));
        if (!under)
            under = qobject_cast<QWidget*>(o);
        // On the tabs of a frame: the page of the tab clicked (else the active one).
        if (auto* bar = qobject_cast<QTabBar*>(under))
            if (auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget())) {
                const int i = bar->tabAt(bar->mapFromGlobal(where));
                under = i >= 0 ? tabs->widget(i) : tabs->currentWidget();
            }
        // Up from the widget under the mouse, not past another control (a text box in a page is not the page).
        const auto isControl = [f](QWidget* w) {
            if (w == f)
                return true;
            for (const auto& c : f->controls())
                if (c->widget() == w)
                    return true;
            return false;
        };
        QWidget* holder = ui::captionHolder(under, isControl);
        if (!holder)
            return false;
        Running r(running_);
        return ui::editCaption(holder);
    }

    // The right click in the property-editing mode: the editor on the object under the mouse (the form
    // where no control is), and afterwards the object's stored properties applied again.
    bool properties(QObject* o, const QPoint& where)
    {
        ui::FormWindow* f = formOf(o);
        auto& forms = ui::FormRegistry::instance();
        if (f && !session::app().allowPropChange)
            return translation(*f, where, o);
        if (!f || !session::app().allowPropChange || !forms.has(QStringLiteral("properties")))
            return false;
        // The widget under the mouse, also a disabled one (which gets no events of its own).
        QWidget* under = f->childAt(f->mapFromGlobal(where));
        ui::Control* c = controlOf(*f, under ? under : qobject_cast<QWidget*>(o));
        std::unique_ptr<PropertyObject> object = c ? propertyObject(*c) : propertyObject(*f);
        QPointer<ui::FormWindow> alive(f);
        Running r(running_);
        forms.openModal(QStringLiteral("properties"), {Value(object->path())});
        if (alive)
            if (auto again = findPropertyObject(object->path()))
                again->reload();
        return true;
    }

    // The right click in translation mode on what has no caption entry of its own: a label or button of a form
    // laid out by hand, one of its tabs, else the form's own caption; the editor on its key, and afterwards the
    // caption in the user's language.
    bool translation(ui::FormWindow& f, const QPoint& where, QObject* o)
    {
        auto& forms = ui::FormRegistry::instance();
        if (!translating() || !forms.has(QStringLiteral("vertaal")) || f.name() == QLatin1String("vertaal"))
            return false;
        QWidget* under = f.childAt(f.mapFromGlobal(where));
        QWidget* target = under ? under : qobject_cast<QWidget*>(o);
        if (auto* bar = qobject_cast<QTabBar*>(target))
            if (auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget())) {
                const int i = bar->tabAt(bar->mapFromGlobal(where));
                target = i >= 0 ? tabs->widget(i) : tabs->currentWidget();
            }
        if (target && target != &f && ui::captionHolder(target))
            return false; // the object's own entry answers
        const Caption caption = captionAt(f, where);
        if (caption.key == captionKey(f) && target && target != &f && controlOf(f, target))
            return false; // a control without a caption keeps its own right click
        QPointer<ui::FormWindow> alive(&f);
        Running r(running_);
        forms.openModal(QStringLiteral("vertaal"), {Value(caption.key), Value(caption.shown)});
        if (alive)
            if (const QString t = session::app().tr(caption.key, QString()); translated(t))
                caption.show(t);
        return true;
    }

    struct Running {
        explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
        ~Running() { flag_ = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        bool& flag_;
    };
    bool running_ = false;
};

} // namespace

bool translating()
{
    return session::app().translate || session::sysvar()[session::sv.vertaal];
}

void installCaptionServices()
{
    ui::CaptionServices& c = ui::captionServices();
    c.setting = [] { return session::sysvar()[session::sv.vertaal]; };
    c.mode = [] { return session::app().translate; };
    c.lookup = [](const QString& key, const QString& defaultText) {
        const session::App& app = session::app();
        return app.translateKey ? app.translateKey(key, defaultText) : QString();
    };
    c.evaluate = [](const QString& expression) -> std::optional<QString> {
        try {
            const auto e = script::Expression::parse(expression);
            if (!session::app().hasDatabase()) {
                script::MemoryContext context;
                return text::trimRight(e.evaluate(context).text());
            }
            script::DataContext context(session::app().data());
            return text::trimRight(e.evaluate(context).text());
        } catch (const Error&) {
            return std::nullopt;
        }
    };
    c.edit = [](const QString& key, const QString& caption) {
        auto& forms = ui::FormRegistry::instance();
        if (forms.has(QStringLiteral("vertaal")))
            forms.openModal(QStringLiteral("vertaal"), {Value(key), Value(caption)});
    };
}

void installFormServices()
{
    installCaptionServices();
    // Mandatory fields in the session's colour (red + green * 256 + blue * 65536). A new colour polishes every
    // widget of the program again: it is applied before the first window, and again only when it changed.
    static int applied = -1;
    const auto mandatoryColour = [] {
        if (const int c = session::app().verplichtColor; c != applied) {
            applied = c;
            ui::theme::setMandatoryColour(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    };
    mandatoryColour();
    ui::FormWindow::startService() = [mandatoryColour](ui::FormWindow& form) {
        mandatoryColour();
        // In translation mode the caption is the translation of the form's path, when there is one.
        if (translating() && !form.ownCaptionTranslation)
            if (const QString t = session::app().tr(captionKey(form), form.caption()); translated(t))
                form.setCaption(t);
        FormProperties::of(form).apply(form);
        translateCaptions(form);
    };
    // A control applies its rows when its form makes it: from the rows the form read in its one query.
    ui::Control::storedReader() = [](const QString& path) -> std::vector<ui::StoredProperty> {
        if (!session::app().loadProperties)
            return {};
        if (FormProperties* p = FormProperties::ofForm(session::propertyPath(path).section(QLatin1Char('.'), 0, 0)))
            return p->rows(path);
        std::vector<ui::StoredProperty> out;
        for (const auto& r : readRows([&](data::DataSession& s) { return session::storedProperties(s, path); }))
            out.push_back(toStored(r));
        return out;
    };
    static FormServices* services = nullptr;
    if (!services && qApp) {
        services = new FormServices;
        services->setParent(qApp);
        qApp->installEventFilter(services);
    }
}

} // namespace orv::framework
