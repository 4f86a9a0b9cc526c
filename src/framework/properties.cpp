#include "framework/properties.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/properties.h"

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

namespace {

bool translated(const QString& t)
{
    return !text::trim(t).isEmpty() && !t.startsWith(QLatin1Char('$'));
}

} // namespace

QString captionKey(const ui::FormWindow& form)
{
    return text::upper(form.name()) + QStringLiteral(".CAPTION");
}

QString captionKey(const ui::Control& control)
{
    return text::upper(control.path()) + QStringLiteral(".CAPTION");
}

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
    for (QLabel* label : form.findChildren<QLabel*>())
        if (ui::Control* c = label->buddy() ? controlOf(form, label->buddy()) : nullptr) {
            QPointer<QLabel> l(label);
            out.push_back({captionKey(*c), label->text(), designText(*label, label->text()), [l](const QString& t) {
                               if (l)
                                   l->setText(t);
                           }});
        }
    for (const auto& c : form.controls())
        if (auto* b = qobject_cast<QAbstractButton*>(c->widget()); b && !b->text().isEmpty()) {
            QPointer<QAbstractButton> p(b);
            out.push_back({captionKey(*c), b->text(), designText(*b, b->text()), [p](const QString& t) {
                               if (p)
                                   p->setText(t);
                           }});
        }
    for (QTabWidget* tabs : form.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) {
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

} // namespace

void translateCaptions(ui::FormWindow& form)
{
    const session::App& app = session::app();
    if (!app.translate)
        return;
    if (const QString t = app.tr(captionKey(form), form.caption()); translated(t))
        form.setCaption(t);
    for (const Caption& c : captionsOf(form))
        if (const QString t = app.tr(c.key, c.design); translated(t))
            c.show(t);
}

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
        return properties(o, where) || translation(o, where);
    }

private:
    // The right click in the property-editing mode: the editor on the object under the mouse (the form
    // where no control is), and afterwards the object's stored properties applied again.
    bool properties(QObject* o, const QPoint& where)
    {
        ui::FormWindow* f = formOf(o);
        auto& forms = ui::FormRegistry::instance();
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

    // The right click in translation mode: the translation editor on the caption under the mouse (a field's
    // label, else the form's own caption), and afterwards the caption as the user's language now gives it.
    bool translation(QObject* o, const QPoint& where)
    {
        session::App& app = session::app();
        ui::FormWindow* f = formOf(o);
        auto& forms = ui::FormRegistry::instance();
        if (!f || !app.translate || app.allowPropChange || !forms.has(QStringLiteral("vertaal"))
            || f->name() == QLatin1String("vertaal"))
            return false;
        const Caption caption = captionAt(*f, where);
        QPointer<ui::FormWindow> alive(f);
        Running r(running_);
        forms.openModal(QStringLiteral("vertaal"), {Value(caption.key), Value(caption.shown)});
        if (!alive)
            return true;
        if (const QString t = app.tr(caption.key, {}); translated(t))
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

void installFormServices()
{
    ui::FormWindow::startService() = [](ui::FormWindow& form) {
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
