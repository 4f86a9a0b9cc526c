// The layout builder: a form is one nested expression with the shape of its screen. A field's type,
// width and mask come from the dictionary.
//
//     build(Pages{
//         Page{"Klant", Form{
//             {"Klant", key(f_hfpx.hf_klt).lookup("serklt").onChange([this] { takeOverCustomer(); })},
//             {"Datum", date(f_hfpx.hf_dat)},
//             {"Postcode", Row{text(klpx.kl_post), text(klpx.kl_gem)}},
//             {"Postadres", text(klpx.kl_postadres).when([] { return bool(sysvar()[sv.postadres]); })},
//         }},
//         Page{"Lijnen", lines}.named("lijnen").enabledWhen([this] { return state() == ui::FormState::Edit; }),
//     });
//
// Any node takes a condition (`when`, asked once: a part that fails is not made); containers take a name
// (`named`) by which FormWindow::container finds them.
#pragma once

#include "platform/ui/controls.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QWidget;

namespace orv::ui {

class FormWindow;

class ControlSpec {
public:
    enum class Kind { Text, Date, Check, Memo, Combo, Custom };
    ControlSpec(Kind kind, FieldRef field) : kind_(kind), field_(field) { }

    ControlSpec& name(const QString& n)
    {
        name_ = n;
        return *this;
    }
    ControlSpec& onChange(std::function<void()> f)
    {
        onChange_ = std::move(f);
        return *this;
    }
    ControlSpec& onEnter(std::function<void()> f)
    {
        onEnter_ = std::move(f);
        return *this;
    }
    ControlSpec& onLeave(std::function<void()> f)
    {
        onLeave_ = std::move(f);
        return *this;
    }
    ControlSpec& editOnlyIf(std::function<bool()> f)
    {
        editOnlyIf_ = std::move(f);
        return *this;
    }
    ControlSpec& showOnlyIf(std::function<bool()> f)
    {
        showOnlyIf_ = std::move(f);
        return *this;
    }
    ControlSpec& validate(std::function<Refusal(const Value&)> f)
    {
        validate_ = std::move(f);
        return *this;
    }
    ControlSpec& lookup(std::function<void()> f)
    {
        lookup_ = std::move(f);
        return *this;
    }
    ControlSpec& mandatory(bool on = true)
    {
        mandatory_ = on;
        return *this;
    }
    // Asked once when the form is built: when false the control is not made at all (nor its row's label), as
    // Node::when for any part of a layout.
    ControlSpec& when(std::function<bool()> f)
    {
        createOnlyIf_ = std::move(f);
        return *this;
    }
    [[nodiscard]] bool created() const { return !createOnlyIf_ || createOnlyIf_(); }
    // Asked once when the control is made: whether Enter and Tab stop at it.
    ControlSpec& tabStopOnlyIf(std::function<bool()> f)
    {
        return configure([f = std::move(f)](Control& c) { c.tabStopOnlyIf = f; });
    }
    ControlSpec& editOnCreate(bool on = true)
    {
        editOnCreate_ = on;
        return *this;
    }
    // The form state in which it may be edited (default EditWhen::Edit).
    ControlSpec& editWhen(EditWhen when)
    {
        editWhen_ = when;
        return *this;
    }
    ControlSpec& readOnly() { return editWhen(EditWhen::Never); }
    ControlSpec& upper()
    {
        upper_ = true;
        return *this;
    }
    ControlSpec& lines(int n)
    {
        lines_ = n;
        return *this;
    }
    ControlSpec& items(std::vector<ComboBox::Item> i)
    {
        items_ = std::move(i);
        return *this;
    }
    // Any setting of the created control; the options below are such settings.
    ControlSpec& configure(std::function<void(Control&)> f)
    {
        configure_.push_back(std::move(f));
        return *this;
    }
    // Text boxes: only digits; a quantity (decimals of the quantity setting); a price with the decimals of
    // its currency and its VAT code ("*" takes the VAT off); no zoom on a double click.
    ControlSpec& digits();
    ControlSpec& quantity();
    ControlSpec& price(std::function<int()> decimals, std::function<QString()> vatCode = {});
    ControlSpec& noZoom();
    // Text boxes: F2 opens this lookup form with the typed text (and the filter); Ctrl+F2 first the filter
    // form, then `filteredLookup` when given. `returns`: the lookup hands back the row, the box takes
    // this member of it.
    ControlSpec& lookupForm(const QString& form, const QString& returns = {});
    ControlSpec& filterForm(const QString& form, const QString& filteredLookup = {});
    ControlSpec& lookupFilter(std::function<QString()> filter);
    // Date boxes: the control that shows the weekday.
    ControlSpec& weekday(const QString& control);
    // Edit boxes: a right click offers the standard letter texts.
    ControlSpec& letters();
    // Check boxes: Enter moves down (the next row of a tick column).
    ControlSpec& enterIsDown();
    // Combo boxes: free text, an empty choice, the first item when none, no reading again at a refresh,
    // no search by typing, the prefix in lower case, the list open on entry.
    ControlSpec& allowInput();
    ControlSpec& allowEmpty();
    ControlSpec& selectFirst();
    ControlSpec& noRequery();
    ControlSpec& noAutoSearch();
    ControlSpec& lowerSearch();
    ControlSpec& autoOpen();
    ControlSpec& text(const QString& t)
    {
        text_ = t;
        return *this;
    }
    // Hands the created control back to the form that wants to keep a pointer to it.
    template <class C> ControlSpec& into(C** out)
    {
        into_ = [out](Control* c) { *out = dynamic_cast<C*>(c); };
        return *this;
    }
    // Another kind of control (key input, grid ...): the factory makes it; the settings given here are applied to it.
    using Factory = std::function<std::unique_ptr<Control>(FormWindow& form, QWidget* parent, const ControlSpec& spec)>;
    ControlSpec& factory(Factory f)
    {
        kind_ = Kind::Custom;
        factory_ = std::move(f);
        return *this;
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const FieldRef& field() const { return field_; }
    [[nodiscard]] const QString& controlName() const { return name_; }
    [[nodiscard]] int lineCount() const { return lines_; }
    [[nodiscard]] const QString& checkText() const { return text_; }

    // Makes the control on the form, applies every setting and returns it.
    std::unique_ptr<Control> create(FormWindow& form, QWidget* parent, const QString& label) const;

private:
    Kind kind_;
    FieldRef field_;
    QString name_;
    std::function<void()> onChange_, onEnter_, onLeave_, lookup_;
    std::function<bool()> editOnlyIf_, showOnlyIf_, createOnlyIf_;
    std::function<Refusal(const Value&)> validate_;
    bool mandatory_ = false;
    bool editOnCreate_ = false;
    std::optional<EditWhen> editWhen_;
    bool upper_ = false;
    int lines_ = 3;
    QString text_;
    std::vector<ComboBox::Item> items_;
    std::function<void(Control*)> into_;
    std::vector<std::function<void(Control&)>> configure_;
    Factory factory_;
};

// Control specifications for a field.
ControlSpec text(FieldRef f);
ControlSpec number(FieldRef f);
ControlSpec date(FieldRef f);
ControlSpec check(FieldRef f, const QString& text = {});
ControlSpec memo(FieldRef f, int lines = 3);
ControlSpec combo(FieldRef f, std::vector<ComboBox::Item> items);
ControlSpec combo(FieldRef f, std::initializer_list<ComboBox::Item> items);
// A combo box over any row source: a table's rows, a query, a code list, fields.
ControlSpec combo(FieldRef f, RowSource source);
// A week and year "ww/jjjj"; a time "uu:mm" (with seconds "uu:mm:ss").
ControlSpec weekBox(FieldRef f);
ControlSpec timeBox(FieldRef f, bool seconds = false);
// A number with arrows between min and max, in steps.
ControlSpec spinner(FieldRef f, const Decimal& min, const Decimal& max, const Decimal& step = Decimal(1));
// An e-mail address or web site that can be followed; "@" at the end makes it a mail link.
ControlSpec hyperlink(FieldRef f);
// A value that is shown and never entered.
ControlSpec readOnlyText(FieldRef f);
// A box that is never edited and shows a text that program code gives it (DataFieldBox::setValue).
ControlSpec dataField();
// One of a few choices as round buttons side by side (or one under another); each stores its code.
ControlSpec optionGroup(FieldRef f, std::vector<ComboBox::Item> items, bool vertical = false);
// A list of rows; `lines` rows are visible.
ControlSpec listBox(FieldRef f, RowSource source, int lines = 6);
// A light that shows a logical value in colour (type 1: green when on, 2: red when on, 3: green or black).
ControlSpec statusLight(FieldRef f, const QString& caption, int type = 1);
// A command button; its action runs after the field being typed in was stored.
ControlSpec button(const QString& caption, std::function<void()> action);
class PopupMenu;
// A button that opens a popup menu under itself; `entries` fills the menu once.
ControlSpec menuButton(const QString& caption, std::function<void(PopupMenu&)> entries);
// A label placed as a control (stored properties hide it).
ControlSpec label(const QString& caption);

namespace layout {

struct Node;

struct Labeled;

struct Node {
    enum class Kind { Control, Form, Row, Column, Group, Page, Pages, Widget, Stretch, Buttons };
    Node(const ControlSpec& s) : kind(Kind::Control), spec(std::make_shared<ControlSpec>(s)) { } // NOLINT
    Node(ControlSpec&& s) : kind(Kind::Control), spec(std::make_shared<ControlSpec>(std::move(s))) { } // NOLINT
    explicit Node(Kind k) : kind(k) { }

    // Asked once when the form is built: when false the node is not made at all (a form row with its label, a
    // page with its tab, a part of a row or column with its place).
    Node& when(std::function<bool()> f)
    {
        condition = std::move(f);
        return *this;
    }
    // The name of a container (form, row, column, group, page, pages): its widget's object name, by which
    // FormWindow::container finds it and its parts are translated.
    Node& named(const QString& n)
    {
        name = n;
        return *this;
    }
    // In a row or column: the part takes the room that is left (the row then ends without a stretch).
    Node& grow()
    {
        grows = true;
        return *this;
    }
    // Rows and columns: the room between their parts (default 6 in a row, 10 in a column).
    Node& spacing(int pixels)
    {
        gap = pixels;
        return *this;
    }
    [[nodiscard]] bool included() const
    {
        return (!condition || condition()) && (kind != Kind::Control || spec->created());
    }

    Kind kind;
    QString caption;
    QString name;
    std::shared_ptr<ControlSpec> spec;
    std::vector<QString> labels; // Form: one per child
    std::vector<Node> children;
    std::function<QWidget*(QWidget* parent)> widget;
    std::vector<std::pair<QString, std::function<void()>>> buttons;
    std::function<bool()> condition;
    std::function<bool()> enabled; // Page: asked at every refresh of the form's controls
    bool grows = false;
    int gap = -1;
    bool stacked = false; // Pages: one page at a time, without tabs
};

struct Labeled {
    Labeled(const char* l, Node n) : label(QString::fromUtf8(l)), node(std::move(n)) { }
    Labeled(const QString& l, Node n) : label(l), node(std::move(n)) { }
    QString label;
    Node node;
};

// Rows of a label and its controls, the labels aligned in one column.
struct Form : Node {
    Form(std::initializer_list<Labeled> rows);
};
// Controls side by side.
struct Row : Node {
    Row(std::initializer_list<Node> items);
};
// Parts one under another.
struct Column : Node {
    Column(std::initializer_list<Node> items);
};
// A framed group with a caption.
struct Group : Node {
    Group(const QString& caption, Node content);
};
// A page of a Pages node, declared once with its options:
//
//     Pages {
//         Page("&Gegevens", gegevens).named("gegevens"),
//         Page("&Logging", log).named("logging").when([this] { return options_.showLogging; }),
//         Page("&Afsluiting", closing).named("afsluiting").enabledWhen([this] { return state() == ui::FormState::Edit;
//         }),
//     }
struct Page : Node {
    Page(const QString& caption, Node content, const QString& name = {});
    Page& when(std::function<bool()> f)
    {
        Node::when(std::move(f));
        return *this;
    }
    Page& named(const QString& n)
    {
        Node::named(n);
        return *this;
    }
    // The page's tab can be chosen only while this holds; asked at every refresh of the form's controls.
    Page& enabledWhen(std::function<bool()> f)
    {
        enabled = std::move(f);
        return *this;
    }
};
struct Pages : Node {
    Pages(std::initializer_list<Page> pages, const QString& name = QStringLiteral("pages"));
    // One page at a time and no tabs (a QStackedWidget): the program shows a page with FormWindow::showPage.
    Pages& stack()
    {
        stacked = true;
        return *this;
    }
};
// A widget made by the form itself (a grid, a picture).
struct Widget : Node {
    explicit Widget(std::function<QWidget*(QWidget* parent)> make);
};
struct Stretch : Node {
    Stretch();
};
// A row of buttons, right-aligned.
struct Buttons : Node {
    Buttons(std::initializer_list<std::pair<QString, std::function<void()>>> buttons);
};

} // namespace layout
} // namespace orv::ui
