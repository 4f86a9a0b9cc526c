#include "platform/ui/layout.h"
#include "platform/ui/captions.h"

#include "platform/ui/boxes.h"
#include "platform/ui/buttons.h"
#include "platform/ui/choices.h"
#include "platform/ui/form.h"
#include "platform/ui/showbatch.h"
#include "platform/ui/theme.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <optional>
#include <typeinfo>

namespace orv::ui {

ControlSpec text(FieldRef f)
{
    return ControlSpec(ControlSpec::Kind::Text, f);
}
ControlSpec number(FieldRef f)
{
    return ControlSpec(ControlSpec::Kind::Text, f);
}
ControlSpec date(FieldRef f)
{
    return ControlSpec(ControlSpec::Kind::Date, f);
}
ControlSpec check(FieldRef f, const QString& t)
{
    return ControlSpec(ControlSpec::Kind::Check, f).text(t);
}
ControlSpec memo(FieldRef f, int lines)
{
    return ControlSpec(ControlSpec::Kind::Memo, f).lines(lines);
}
ControlSpec combo(FieldRef f, std::vector<ComboBox::Item> items)
{
    return ControlSpec(ControlSpec::Kind::Combo, f).items(std::move(items));
}
ControlSpec combo(FieldRef f, std::initializer_list<ComboBox::Item> items)
{
    return combo(f, std::vector<ComboBox::Item>(items));
}

namespace {

template <class C> ControlSpec& on(ControlSpec& spec, std::function<void(C&)> f)
{
    return spec.configure([f = std::move(f)](Control& c) {
        if (auto* typed = dynamic_cast<C*>(&c))
            f(*typed);
    });
}
} // namespace

ControlSpec& ControlSpec::digits()
{
    return on<TextBox>(*this, [](TextBox& t) { t.digitsOnly = true; });
}
ControlSpec& ControlSpec::quantity()
{
    return on<TextBox>(*this, [](TextBox& t) { t.quantity = true; });
}
ControlSpec& ControlSpec::price(std::function<int()> decimals, std::function<QString()> vatCode)
{
    return on<TextBox>(*this, [decimals = std::move(decimals), vatCode = std::move(vatCode)](TextBox& t) {
        t.priceDecimals = decimals;
        t.vatCode = vatCode;
    });
}
ControlSpec& ControlSpec::noZoom()
{
    return on<TextBox>(*this, [](TextBox& t) { t.allowZoom = false; });
}
ControlSpec& ControlSpec::lookupForm(const QString& form, const QString& returns)
{
    return on<TextBox>(*this, [form, returns](TextBox& t) {
        t.lookupForm = form;
        t.lookupReturns = returns;
    });
}
ControlSpec& ControlSpec::filterForm(const QString& form, const QString& filteredLookup)
{
    return on<TextBox>(*this, [form, filteredLookup](TextBox& t) {
        t.filterForm = form;
        t.filterLookupForm = filteredLookup;
    });
}
ControlSpec& ControlSpec::lookupFilter(std::function<QString()> filter)
{
    return on<TextBox>(*this, [filter = std::move(filter)](TextBox& t) { t.lookupFilter = filter; });
}
ControlSpec& ControlSpec::weekday(const QString& control)
{
    return on<DateBox>(*this, [control](DateBox& d) { d.weekdayControl = control; });
}
ControlSpec& ControlSpec::letters()
{
    return on<EditBox>(*this, [](EditBox& e) { e.letters = true; });
}
ControlSpec& ControlSpec::enterIsDown()
{
    return on<CheckBox>(*this, [](CheckBox& c) { c.enterIsDown = true; });
}
ControlSpec& ControlSpec::allowInput()
{
    return on<ComboBox>(*this, [](ComboBox& c) { c.allowInput = true; });
}
ControlSpec& ControlSpec::allowEmpty()
{
    return on<ComboBox>(*this, [](ComboBox& c) { c.allowEmpty = true; });
}
ControlSpec& ControlSpec::selectFirst()
{
    return on<ComboBox>(*this, [](ComboBox& c) { c.selectFirst = true; });
}
ControlSpec& ControlSpec::noRequery()
{
    return on<ComboBox>(*this, [](ComboBox& c) { c.noRequery = true; });
}
ControlSpec& ControlSpec::noAutoSearch()
{
    return on<ComboBox>(*this, [](ComboBox& c) { c.autoSearch = false; });
}
ControlSpec& ControlSpec::lowerSearch()
{
    return on<ComboBox>(*this, [](ComboBox& c) { c.lowerSearch = true; });
}
ControlSpec& ControlSpec::autoOpen()
{
    return on<ComboBox>(*this, [](ComboBox& c) { c.autoOpen = true; });
}

ControlSpec combo(FieldRef f, RowSource source)
{
    return ControlSpec(ControlSpec::Kind::Combo, f)
        .factory([source = std::move(source)](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<ComboBox>(form, spec.controlName(), form.bind(spec.field()), parent, source);
        });
}

ControlSpec weekBox(FieldRef f)
{
    return ControlSpec(ControlSpec::Kind::Text, f)
        .factory([](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<WeekBox>(form, spec.controlName(), form.bind(spec.field()), parent);
        });
}

ControlSpec timeBox(FieldRef f, bool seconds)
{
    return ControlSpec(ControlSpec::Kind::Text, f)
        .factory([seconds](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<TimeBox>(form, spec.controlName(), form.bind(spec.field()), parent, seconds);
        });
}

ControlSpec spinner(FieldRef f, const Decimal& min, const Decimal& max, const Decimal& step)
{
    return ControlSpec(ControlSpec::Kind::Text, f)
        .factory([min, max, step](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<Spinner>(form, spec.controlName(), form.bind(spec.field()), parent, min, max, step);
        });
}

ControlSpec hyperlink(FieldRef f)
{
    return ControlSpec(ControlSpec::Kind::Text, f)
        .factory([](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<HyperlinkBox>(form, spec.controlName(), form.bind(spec.field()), parent);
        });
}

ControlSpec readOnlyText(FieldRef f)
{
    return ControlSpec(ControlSpec::Kind::Text, f)
        .factory([](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<ReadOnlyText>(form, spec.controlName(), form.bind(spec.field()), parent);
        });
}

ControlSpec dataField()
{
    return ControlSpec(ControlSpec::Kind::Text, {})
        .factory([](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<DataFieldBox>(form, spec.controlName(), parent);
        });
}

ControlSpec optionGroup(FieldRef f, std::vector<ComboBox::Item> items, bool vertical)
{
    return ControlSpec(ControlSpec::Kind::Combo, f)
        .factory([items = std::move(items), vertical](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<OptionGroup>(form, spec.controlName(), form.bind(spec.field()), parent, items,
                                                 vertical);
        });
}

ControlSpec listBox(FieldRef f, RowSource source, int lines)
{
    return ControlSpec(ControlSpec::Kind::Combo, f)
        .factory([source = std::move(source), lines](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<ListBox>(form, spec.controlName(), form.bind(spec.field()), parent, source, lines);
        });
}

ControlSpec statusLight(FieldRef f, const QString& caption, int type)
{
    return ControlSpec(ControlSpec::Kind::Check, f)
        .factory([caption, type](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<StatusLight>(form, spec.controlName(), form.bind(spec.field()), parent, caption,
                                                 type);
        });
}

namespace {
// The label of a form row comes and goes with the row's fields: it is shown while one of them is.
class RowLabelFollower : public QObject {
public:
    RowLabelFollower(QLabel* label, std::vector<QPointer<QWidget>> fields)
        : QObject(label), label_(label), fields_(std::move(fields))
    {
        for (const auto& f : fields_)
            f->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
            follow();
        return false;
    }

private:
    void follow()
    {
        bool any = false;
        for (const auto& f : fields_)
            any = any || (f && !f->isHidden() && f->isVisibleTo(label_->parentWidget()));
        ShowBatch::setVisible(label_, any);
    }
    QLabel* label_;
    std::vector<QPointer<QWidget>> fields_;
};

// The frame of a Pages node with tabs. A change inside a page is painted and laid out from the page up, not
// from the form and every frame around it:
// - its pages paint the frame's pane under themselves, as the frame would;
// - a plain QTabWidget answers every layout request that comes up from a page (a label given another text
//   asks its layout again) by placing its tab bar and its pages anew and repainting itself whole: its tab bar
//   and every widget of the page in front, at each record shown. Here a request that leaves the tab bar and
//   the pages where they are only passes the pages' new size hints on; the page's own layout has already
//   moved and repainted what changed in it.
class TabFrame final : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

    // The pane as the frame draws it, its rectangle in the frame.
    [[nodiscard]] QStyleOptionTabWidgetFrame pane() const
    {
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
        return option;
    }
    // The pane drawn on `painter` of `page`, a page of this frame.
    void paintPane(QPainter& painter, const QWidget& page, const QStyleOptionTabWidgetFrame& option) const
    {
        painter.translate(-page.mapTo(this, QPoint()));
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::LayoutRequest && isVisible() && placed()) {
            updateGeometry();
            return true;
        }
        return QTabWidget::event(e);
    }

private:
    // The tab bar, the pages and the corner widgets stand where the style puts them for the present size.
    [[nodiscard]] bool placed() const
    {
        auto* pages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!pages)
            return false;
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        auto at = [&](QStyle::SubElement e) { return style()->subElementRect(e, &option, this); };
        auto cornerAt = [&](Qt::Corner c, QStyle::SubElement e) {
            QWidget* w = cornerWidget(c);
            return !w || w->geometry() == at(e);
        };
        return tabBar()->geometry() == at(QStyle::SE_TabWidgetTabBar)
            && pages->geometry() == at(QStyle::SE_TabWidgetTabContents)
            && cornerAt(Qt::TopLeftCorner, QStyle::SE_TabWidgetLeftCorner)
            && cornerAt(Qt::TopRightCorner, QStyle::SE_TabWidgetRightCorner);
    }
};

// A page of a frame with tabs paints the frame's pane under itself. The widgets that stand on it through plain
// panels (a box, a button, a grid, a group) paint the pane under themselves too, so that a key typed in a box
// repaints that box alone, not the page and the panels around it first.
class TabPage final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    bool event(QEvent* e) override
    {
        // A frame in document mode draws no pane: its pages let the form show through.
        if (e->type() == QEvent::Show) {
            setAttribute(Qt::WA_OpaquePaintEvent, frame() && !frame()->documentMode());
            if (testAttribute(Qt::WA_OpaquePaintEvent))
                standOnPage(*this);
        }
        return QWidget::event(e);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            paintUnder(*static_cast<QWidget*>(o));
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!testAttribute(Qt::WA_OpaquePaintEvent))
            return;
        const TabFrame* tabs = frame();
        if (!tabs || tabs->documentMode()) {
            // Put in document mode while shown: painted from the frame up from now on.
            setAttribute(Qt::WA_OpaquePaintEvent, false);
            if (parentWidget())
                parentWidget()->update(geometry());
            return;
        }
        paintPane(*this, *tabs);
    }

private:
    [[nodiscard]] const TabFrame* frame() const
    {
        return parentWidget() ? dynamic_cast<const TabFrame*>(parentWidget()->parentWidget()) : nullptr;
    }

    // The pane of `tabs` painted on `w`, the page or a widget on it, where it lies under `w`.
    void paintPane(QWidget& w, const TabFrame& tabs)
    {
        const QStyleOptionTabWidgetFrame option = tabs.pane();
        paintPane(w, tabs, option, flatPane(tabs, option));
    }
    void paintPane(QWidget& w, const TabFrame& tabs, const QStyleOptionTabWidgetFrame& option,
                   const std::optional<QColor>& flat)
    {
        QPainter painter(&w);
        if (flat) {
            painter.fillRect(w.rect(), *flat);
            return;
        }
        tabs.paintPane(painter, w, option);
    }

    // A panel that paints nothing of its own: what lies under it is the page.
    static bool plain(const QWidget& w)
    {
        return typeid(w) == typeid(QWidget) && !w.autoFillBackground() && !w.testAttribute(Qt::WA_OpaquePaintEvent)
            && !w.graphicsEffect();
    }

    // Each widget on `panel` that paints (not through the panels) is told to paint the pane under itself.
    // Those that paint their whole rectangle themselves are left as they are.
    void standOnPage(QWidget& panel)
    {
        for (QObject* o : panel.children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow())
                continue;
            if (plain(*w)) {
                standOnPage(*w);
                continue;
            }
            if (w->testAttribute(Qt::WA_OpaquePaintEvent) || w->autoFillBackground() || w->graphicsEffect()
                || !w->mask().isEmpty())
                continue;
            w->setAttribute(Qt::WA_OpaquePaintEvent);
            w->installEventFilter(this);
        }
    }

    // Under `w` lies the page's pane alone: the panels between paint nothing, and no widget lower in the
    // stack of any of them overlaps it.
    [[nodiscard]] bool onPane(const QWidget& w) const
    {
        const QWidget* child = &w;
        for (const QWidget* p = w.parentWidget(); p; child = p, p = p->parentWidget()) {
            const QRect at = child->geometry();
            for (const QObject* o : p->children()) {
                if (o == child)
                    break;
                const auto* below = qobject_cast<const QWidget*>(o);
                if (below && !below->isWindow() && below->isVisible() && below->geometry().intersects(at))
                    return false;
            }
            if (p == this)
                return true;
            if (!plain(*p))
                return false;
        }
        return false;
    }

    // Before a widget on the page paints itself: the pane under it. One that no longer stands on the pane
    // alone (moved elsewhere, overlapping another, or the frame put in document mode) is painted from the
    // page up again, at once and from now on.
    void paintUnder(QWidget& w)
    {
        if (!w.testAttribute(Qt::WA_OpaquePaintEvent))
            return;
        const TabFrame* tabs = frame();
        if (testAttribute(Qt::WA_OpaquePaintEvent) && tabs && !tabs->documentMode() && onPane(w)) {
            const QStyleOptionTabWidgetFrame option = tabs->pane();
            const std::optional<QColor> flat = flatPane(*tabs, option);
            // A text or choice box on a pane of one colour draws its corners on that colour itself.
            if (flat && theme::paintOnGround(&w, *flat))
                return;
            theme::clearGround(&w);
            paintPane(w, *tabs, option, flat);
            return;
        }
        theme::clearGround(&w);
        w.removeEventFilter(this);
        w.setAttribute(Qt::WA_OpaquePaintEvent, false);
        if (QWidget* parent = w.parentWidget())
            parent->update(w.geometry());
    }

    // A style draws the inside of a pane in one colour, mostly: the colour under the whole page when it is so,
    // seen once for each look of the pane (its place, size, state, palette and style).
    std::optional<QColor> flatPane(const TabFrame& tabs, const QStyleOptionTabWidgetFrame& option)
    {
        Look look;
        look.size = size();
        look.at = mapTo(&tabs, QPoint());
        look.pane = option.rect;
        look.state = option.state;
        look.palette = option.palette.cacheKey();
        look.style = tabs.style();
        look.scale = devicePixelRatio();
        if (look_ && *look_ == look)
            return flat_;
        look_ = look;
        flat_.reset();
        QImage seen(size() * look.scale, QImage::Format_ARGB32_Premultiplied);
        seen.setDevicePixelRatio(look.scale);
        seen.fill(Qt::transparent);
        {
            QPainter p(&seen);
            tabs.paintPane(p, *this, option);
        }
        const QRgb first = seen.isNull() ? 0 : seen.pixel(0, 0);
        if (qAlpha(first) != 255)
            return flat_;
        const int width = seen.width();
        const auto* top = reinterpret_cast<const QRgb*>(seen.constScanLine(0));
        if (std::any_of(top, top + width, [first](QRgb c) { return c != first; }))
            return flat_;
        const auto bytes = static_cast<size_t>(width) * sizeof(QRgb);
        for (int y = 1; y < seen.height(); ++y)
            if (std::memcmp(seen.constScanLine(y), top, bytes) != 0)
                return flat_;
        flat_ = QColor::fromRgba(first);
        return flat_;
    }
    struct Look {
        QSize size;
        QPoint at;
        QRect pane;
        QStyle::State state;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        qreal scale = 1;
        bool operator==(const Look&) const = default;
    };
    std::optional<Look> look_;
    std::optional<QColor> flat_;
};

QString nameOf(const QString& caption)
{
    QString n;
    for (QChar c : caption)
        if (c.isLetterOrNumber())
            n += c.toLower();
    return n;
}
} // namespace

ControlSpec button(const QString& caption, std::function<void()> action)
{
    return ControlSpec(ControlSpec::Kind::Custom, {})
        .name(QStringLiteral("bt") + nameOf(caption))
        .factory([caption, action = std::move(action)](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<Button>(form, spec.controlName(), parent, caption, action);
        });
}

ControlSpec menuButton(const QString& caption, std::function<void(PopupMenu&)> entries)
{
    return ControlSpec(ControlSpec::Kind::Custom, {})
        .name(QStringLiteral("bt") + nameOf(caption))
        .factory([caption, entries = std::move(entries)](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            auto b = std::make_unique<MenuButton>(form, spec.controlName(), parent, caption);
            if (entries)
                entries(b->menu);
            return b;
        });
}

ControlSpec label(const QString& caption)
{
    return ControlSpec(ControlSpec::Kind::Custom, {})
        .name(QStringLiteral("lbl") + nameOf(caption))
        .factory([caption](FormWindow& form, QWidget* parent, const ControlSpec& spec) {
            return std::make_unique<Label>(form, spec.controlName(), parent, caption);
        });
}

std::unique_ptr<Control> ControlSpec::create(FormWindow& form, QWidget* parent, const QString& label) const
{
    QString controlName = name_;
    if (controlName.isEmpty())
        controlName = field_.valid() ? field_.def().name : label.toLower().remove(QLatin1Char(' '));
    std::unique_ptr<Control> c;
    switch (kind_) {
    case Kind::Text: {
        auto t = std::make_unique<TextBox>(form, controlName, form.bind(field_), parent);
        t->upperCase = upper_;
        c = std::move(t);
        break;
    }
    case Kind::Date:
        c = std::make_unique<DateBox>(form, controlName, form.bind(field_), parent);
        break;
    case Kind::Check:
        c = std::make_unique<CheckBox>(form, controlName, form.bind(field_), parent, text_);
        break;
    case Kind::Memo:
        c = std::make_unique<EditBox>(form, controlName, form.bind(field_), parent, lines_);
        break;
    case Kind::Combo:
        c = std::make_unique<ComboBox>(form, controlName, form.bind(field_), parent, items_);
        break;
    case Kind::Custom: {
        ControlSpec named = *this;
        named.name_ = controlName;
        c = factory_(form, parent, named);
        break;
    }
    }
    if (upper_)
        if (auto* t = dynamic_cast<TextBox*>(c.get()))
            t->upperCase = true;
    c->formField = form.ownsField(field_);
    if (c->caption.isEmpty() || !label.isEmpty())
        c->caption = label.isEmpty() && field_.valid() ? field_.def().caption : label;
    if (editWhen_)
        c->editWhen = *editWhen_;
    if (onChange_)
        c->onChange = onChange_;
    if (onEnter_)
        c->onEnter = onEnter_;
    if (onLeave_)
        c->onLeave = onLeave_;
    if (lookup_)
        c->onLookup = lookup_;
    if (editOnlyIf_)
        c->editOnlyIf = editOnlyIf_;
    if (showOnlyIf_)
        c->showOnlyIf = showOnlyIf_;
    if (validate_)
        c->validator = validate_;
    c->mandatory = c->mandatory || mandatory_;
    c->editOnCreate = c->editOnCreate || editOnCreate_;
    for (const auto& f : configure_)
        f(*c);
    if (into_)
        into_(c.get());
    return c;
}

namespace layout {

Form::Form(std::initializer_list<Labeled> rows) : Node(Kind::Form)
{
    for (const auto& r : rows) {
        labels.push_back(r.label);
        children.push_back(r.node);
    }
}

Row::Row(std::initializer_list<Node> items) : Node(Kind::Row)
{
    children.assign(items.begin(), items.end());
}

Column::Column(std::initializer_list<Node> items) : Node(Kind::Column)
{
    children.assign(items.begin(), items.end());
}

Group::Group(const QString& c, Node content) : Node(Kind::Group)
{
    caption = c;
    children.push_back(std::move(content));
}

Page::Page(const QString& c, Node content, const QString& n) : Node(Kind::Page)
{
    caption = c;
    name = n;
    children.push_back(std::move(content));
}

Pages::Pages(std::initializer_list<Page> pages, const QString& n) : Node(Kind::Pages)
{
    name = n;
    for (const auto& p : pages)
        children.push_back(p);
}

Widget::Widget(std::function<QWidget*(QWidget*)> make) : Node(Kind::Widget)
{
    widget = std::move(make);
}

Stretch::Stretch() : Node(Kind::Stretch) { }

Buttons::Buttons(std::initializer_list<std::pair<QString, std::function<void()>>> b) : Node(Kind::Buttons)
{
    buttons.assign(b.begin(), b.end());
}

} // namespace layout

QString FormWindow::objectPath(const QString& containerPath, const QString& name) const
{
    QString p = name_;
    if (!containerPath.isEmpty())
        p += QLatin1Char('.') + containerPath;
    return p + QLatin1Char('.') + name;
}

void FormWindow::build(const layout::Node& root)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(8);
    root_ = root.included() ? buildNode(root, this, {}) : leftOut(this);
    outer->addWidget(root_);
}

QWidget* FormWindow::container(const QString& name) const
{
    for (const auto& [n, w] : containers_)
        if (n.compare(name, Qt::CaseInsensitive) == 0 && w)
            return w;
    return nullptr;
}

bool FormWindow::showPage(const QString& name)
{
    QWidget* page = container(name);
    QWidget* frame = page ? page->parentWidget() : nullptr;
    // A QTabWidget keeps its pages in a stack of its own.
    if (frame && frame->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(frame->parentWidget()); tabs && tabs->indexOf(page) >= 0) {
            tabs->setCurrentWidget(page);
            return true;
        }
    if (auto* stack = qobject_cast<QStackedWidget*>(frame); stack && stack->indexOf(page) >= 0) {
        stack->setCurrentWidget(page);
        return true;
    }
    return false;
}

void FormWindow::refreshContainers()
{
    for (const auto& [page, enabled] : pageConditions_) {
        if (!page)
            continue;
        auto* tabs = page->parentWidget() ? qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()) : nullptr;
        if (const int at = tabs ? tabs->indexOf(page) : -1; at >= 0)
            tabs->setTabEnabled(at, enabled());
        else
            page->setEnabled(enabled());
    }
}

QWidget* FormWindow::leftOut(QWidget* parent)
{
    auto* none = new QWidget(parent);
    none->hide();
    return none;
}

QWidget* FormWindow::named(QWidget* w, const QString& name)
{
    if (!name.isEmpty()) {
        w->setObjectName(name);
        containers_.emplace_back(name, w);
    }
    return w;
}

QWidget* FormWindow::buildNode(const layout::Node& n, QWidget* parent, const QString& containerPath)
{
    using Kind = layout::Node::Kind;
    switch (n.kind) {
    case Kind::Control: {
        auto c = n.spec->create(*this, parent, n.caption);
        c->setContainerPath(containerPath);
        QWidget* w = c->widget();
        adopt(std::move(c));
        return w;
    }
    case Kind::Form: {
        auto* box = named(new QWidget(parent), n.name);
        auto* form = new QFormLayout(box);
        form->setContentsMargins(0, 0, 0, 0);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        form->setHorizontalSpacing(10);
        form->setVerticalSpacing(6);
        for (size_t i = 0; i < n.children.size(); ++i) {
            layout::Node child = n.children[i];
            if (!child.included())
                continue; // the row is left out, with its label
            if (child.kind == Kind::Control)
                child.caption = n.labels[i];
            const size_t before = controls_.size();
            QWidget* w = buildNode(child, box, containerPath);
            if (n.labels[i].isEmpty()) {
                form->addRow(w);
            } else {
                auto* label = new QLabel(n.labels[i], box);
                label->setBuddy(w);
                form->addRow(label, w);
                // The row's label is the label of its (first) control: shown with the row's controls, named after
                // it, translated under its path, and the control names its field in messages with that text.
                std::vector<QPointer<QWidget>> fields;
                for (size_t k = before; k < controls_.size(); ++k)
                    if (controls_[k]->widget())
                        fields.emplace_back(controls_[k]->widget());
                if (fields.empty())
                    fields.emplace_back(w);
                new RowLabelFollower(label, std::move(fields));
                Control* c = controls_.size() > before ? controls_[before].get() : nullptr;
                const QString labelName = QStringLiteral("lbl") + (c ? c->name() : nameOf(n.labels[i]));
                label->setObjectName(labelName);
                translateWidget(label, n.labels[i], objectPath(containerPath, labelName), {},
                                [label, c](const QString& t) {
                                    label->setText(t);
                                    if (c)
                                        c->caption = t;
                                });
            }
        }
        return box;
    }
    case Kind::Row:
    case Kind::Column: {
        auto* box = named(new QWidget(parent), n.name);
        QBoxLayout* l = n.kind == Kind::Row ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(n.gap >= 0 ? n.gap : n.kind == Kind::Row ? 6 : 10);
        bool grown = false;
        for (const auto& child : n.children) {
            if (!child.included())
                continue;
            if (child.kind == Kind::Stretch) {
                l->addStretch(1);
                grown = true;
                continue;
            }
            l->addWidget(buildNode(child, box, containerPath), child.grows ? 1 : 0);
            grown = grown || child.grows;
        }
        // A row without a stretch of its own keeps its controls to the left; with one, the row puts the
        // space where it stands (a button after it goes to the right edge).
        if (n.kind == Kind::Row && !grown)
            l->addStretch(1);
        return box;
    }
    case Kind::Group: {
        auto* g = new QGroupBox(n.caption, parent);
        const QString groupName = n.name.isEmpty() ? QStringLiteral("grp") + nameOf(n.caption) : n.name;
        named(g, groupName);
        translateWidget(g, n.caption, objectPath(containerPath, groupName), {},
                        [g](const QString& t) { g->setTitle(t); });
        auto* l = new QVBoxLayout(g);
        const layout::Node& content = n.children.front();
        l->addWidget(content.included() ? buildNode(content, g, containerPath) : leftOut(g));
        return g;
    }
    case Kind::Pages: {
        QTabWidget* tabs = nullptr;
        QStackedWidget* stack = nullptr;
        if (n.stacked)
            stack = new QStackedWidget(parent);
        else
            tabs = new TabFrame(parent);
        QWidget* frame = n.stacked ? static_cast<QWidget*>(stack) : tabs;
        named(frame, n.name);
        // A page is built where the frame keeps it (a QTabWidget in a stack of its own), so that adding it
        // does not give it and its widgets another parent, which would polish every one of them again.
        QWidget* pageParent = frame;
        if (tabs)
            if (auto* own = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
                pageParent = own;
        const QString path = containerPath.isEmpty() ? n.name : containerPath + QLatin1Char('.') + n.name;
        int index = 0;
        for (const auto& page : n.children) {
            // A page left out keeps the numbers of the pages after it.
            ++index;
            if (!page.included())
                continue;
            QWidget* w = stack ? new QWidget(pageParent) : new TabPage(pageParent);
            const QString pageName = page.name.isEmpty() ? QStringLiteral("page%1").arg(index) : page.name;
            w->setObjectName(pageName);
            if (!page.name.isEmpty())
                containers_.emplace_back(pageName, w);
            if (page.enabled)
                pageConditions_.emplace_back(w, page.enabled);
            auto* l = new QVBoxLayout(w);
            const int margin = n.stacked ? 0 : 12;
            l->setContentsMargins(margin, margin, margin, margin);
            const layout::Node& content = page.children.front();
            l->addWidget(content.included() ? buildNode(content, w, path + QLatin1Char('.') + pageName) : leftOut(w));
            l->addStretch(1);
            if (stack) {
                stack->addWidget(w);
                continue;
            }
            tabs->addTab(w, page.caption);
            // The page's caption: "$CODE", or the frame's path, the page's name and ".Caption".
            translateWidget(w, page.caption, objectPath(path, pageName) + QStringLiteral(".Caption"), {},
                            [tabs, w](const QString& t) {
                                if (const int at = tabs->indexOf(w); at >= 0)
                                    tabs->setTabText(at, t);
                            });
        }
        return frame;
    }
    case Kind::Page: {
        const layout::Node& content = n.children.front();
        return content.included() ? buildNode(content, parent, containerPath) : leftOut(parent);
    }
    case Kind::Widget:
        return n.widget(parent);
    case Kind::Stretch:
        return new QWidget(parent);
    case Kind::Buttons: {
        auto* box = new QWidget(parent);
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addStretch(1);
        for (const auto& [label, action] : n.buttons) {
            auto* b = new QPushButton(label, box);
            const QString buttonName = QStringLiteral("bt") + nameOf(label);
            b->setObjectName(buttonName);
            translateWidget(b, label, objectPath(containerPath, buttonName), CaptionRule {true, false, false, true},
                            [b](const QString& t) { b->setText(t); });
            auto run = action;
            QObject::connect(b, &QPushButton::clicked, b, [this, run] {
                if (writebuffer())
                    run();
            });
            l->addWidget(b);
        }
        return box;
    }
    }
    return new QWidget(parent);
}

} // namespace orv::ui
