/*
 * These screens and print forms show purchase order lines, consult open ones, change their
 * delivery terms and print lists of them; the queries and the storing rules sit in
 * purchasing/rules. What the user enters lands either in string members through key boxes or in a
 * ScreenValues record, which each form's bind() asks first. A change of a filter builds a fresh
 * cursor, gives it to the grid and only then lets go of the previous one. The boxes beside a grid
 * read the cursor's current row and are loaded again by showRow(). The print forms open their rows
 * in the session, print and close them.
 */
#include "purchasing/listforms.h"

#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/boxes.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/gridmodel.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "purchasing/rules.h"
#include "schema/articles.h"
#include "schema/orders.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace orv::purchasing {

using namespace ui::layout;
using schema::f_arpx;
using schema::f_bsdpx;
using schema::f_bshpx;
using schema::lvpx;

// Returns null for a field of another table, which the forms take as the sign to ask their base
// class. The binding reads and writes the record held here, so this object has to live as long as
// the controls bound to it.
std::unique_ptr<ui::Binding> ScreenValues::bind(const ui::FieldRef& field)
{
    if (field.table != table_)
        return nullptr;
    const int index = field.index;
    return std::make_unique<ui::FunctionBinding>([this, index] { return values_.value(index); },
                                                 [this, index](const Value& v) { values_.setValue(index, v); },
                                                 &field.def());
}

// The width is the sum of the row header, the visible columns, the scroll bar, both frame edges
// and 2 spare pixels, with 1280 as the upper limit. A header of 20, columns of 460, a scroll bar
// of 16 and a frame of 1 give 20 + 460 + 16 + 2 + 2 = 500. A wider list scrolls sideways.
void fitColumns(ui::Grid& grid)
{
    QHeaderView* header = grid.view()->horizontalHeader();
    int width = grid.view()->verticalHeader()->isVisible() ? grid.view()->verticalHeader()->width() : 0;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            width += header->sectionSize(c);
    width += grid.view()->verticalScrollBar()->sizeHint().width() + 2 * grid.view()->frameWidth() + 2;
    grid.view()->setMinimumWidth(std::min(width, 1280));
    // A list filled after its form was shown widens the form's frame, which would clip it otherwise: the list
    // keeps its margin on the right as on the left.
    for (QWidget* p = grid.parentWidget(); p; p = p->parentWidget())
        if (auto* form = dynamic_cast<ui::FormWindow*>(p)) {
            // Before the form is shown its positions and widths are not final, so there is nothing
            // useful to measure.
            if (!form->isVisible())
                return;
            const int left = grid.view()->mapTo(form, QPoint(0, 0)).x();
            // The left margin is counted twice, once for each side. With a margin of 10, a list of
            // 800 and a form of 700 the frame grows by 10 + 800 + 10 - 700 = 120. A form that is
            // wide enough keeps its size, so the frame grows but does not shrink.
            const int missing = left + grid.view()->width() + left - form->width();
            if (missing > 0)
                form->frame().resize(form->frame().width() + missing, form->frame().height());
            return;
        }
}

// Offers the orders of the supplier and project that the two functions give when the list is read,
// not when the box is made. The project function may be empty, which counts as no project. The
// last function is called when the box is entered and turns out to have nothing to offer.
ui::ControlSpec orderDropDown(const ui::FieldRef& field, std::function<QString()> supplier,
                              std::function<QString()> project, bool withoutBlanketOrders,
                              std::function<void()> emptied)
{
    auto source = ui::RowSource::query(
        [withoutBlanketOrders](const std::vector<Value>& p) {
            // The parameters come in the order of the two functions below: first the supplier,
            // then the project.
            return orderChoices(session::app().database(), p.at(0).text(), p.at(1).text(), withoutBlanketOrders);
        },
        {[supplier] { return Value(supplier()); }, [project] { return Value(project ? project() : QString()); }});
    // The box does not exist yet while its description is written. The two functions below
    // therefore share this slot: configure fills it when the control is made and onEnter reads it
    // later.
    auto box = std::make_shared<ui::ComboBox*>(nullptr);
    return ui::combo(field, std::move(source))
        .allowEmpty()
        .editWhen(ui::EditWhen::Always)
        .configure([box](ui::Control& c) { *box = dynamic_cast<ui::ComboBox*>(&c); })
        // Orders made or removed elsewhere meanwhile: the list is read again each time the box is entered.
        .onEnter([box, emptied = std::move(emptied)] {
            if (!*box)
                return;
            (*box)->requery();
            // With no orders left, a choice made earlier no longer stands for anything in the
            // list; the form gets the chance to clear it and read its rows again.
            if ((*box)->combo()->count() == 0 && emptied)
                emptied();
        });
}

namespace {
// Reads the field, by its name, from the row the list stands on.
class RowBinding final : public ui::Binding {
public:
    // The current row is asked for through a function at each read, because the forms replace
    // their cursor whenever a filter changes; a stored pointer would go on pointing at the old
    // rows.
    RowBinding(const data::FieldDef& def, std::function<const data::Record*()> current)
        : def_(def), current_(std::move(current))
    { }
    [[nodiscard]] Value read() const override
    {
        // Without a row the value is empty and the box goes blank. The field is found by name,
        // since a query's columns have their own positions, different from those of the schema
        // table.
        const data::Record* row = current_();
        return row ? row->value(def_.name) : Value();
    }
    void write(const Value&) override { }
    [[nodiscard]] const data::FieldDef* field() const override { return &def_; }

private:
    // Held by reference: the field definition must outlive the binding.
    const data::FieldDef& def_;
    std::function<const data::Record*()> current_;
};
} // namespace

// A read-only box for one column of the current row. The control takes the name of the field, so
// two boxes for the same field on one form would share a name.
ui::ControlSpec rowBox(const ui::FieldRef& field, std::function<const data::Record*()> current)
{
    return ui::ControlSpec(ui::ControlSpec::Kind::Text, field)
        .name(field.def().name)
        .factory(
            [field, current = std::move(current)](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& spec) {
                // The function is copied into each binding and not moved, because the factory may
                // be called again.
                return std::make_unique<ui::ReadOnlyText>(form, spec.controlName(),
                                                          std::make_unique<RowBinding>(field.def(), current), parent);
            });
}

// The boxes are recognised by the type of their binding, so a new rowBox() needs no registration.
// The input boxes are passed over, which leaves a value still being typed untouched.
void showRow(ui::FormWindow& form)
{
    for (const auto& c : form.controls())
        if (dynamic_cast<RowBinding*>(&c->binding()))
            c->load();
}

ui::ControlSpec groupDropDown(const ui::FieldRef& field, bool withCode)
{
    // The groups are read by a function in the source rather than once here, from the
    // application's own database.
    auto source = ui::RowSource::array([withCode] {
        using schema::f_grpx;
        data::Query q(session::app().database());
        auto t = q.from(f_grpx);
        // The same upper-case name is both shown and sorted on, so small and capital letters do
        // not split the list.
        const data::Col name = t.col(f_grpx.gr_oms).upperCased();
        q.select(name, QStringLiteral("naam")).select(t.col(f_grpx.gr_cod));
        q.orderBy(name);
        const auto rows = q.run(QStringLiteral("_groups"));
        std::vector<ui::RowSource::Item> items;
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            // The positions follow the two selects above: 0 is the name, 1 is the code. With the
            // code asked for, a group AB named "Buizen" reads "BUIZEN (AB)"; the value stored is
            // the trimmed code either way.
            const QString text = text::trimRight(rows->current().value(0).text());
            const QString code = text::trim(rows->current().value(1).text());
            items.push_back({withCode ? QStringLiteral("%1 (%2)").arg(text, code) : text, Value(code)});
        }
        return items;
    });
    return ui::combo(field, std::move(source)).allowEmpty().editWhen(ui::EditWhen::Always);
}

namespace {

// A column of a query's cursor, by the schema's field.
template <class T>
ui::GridColumn column(const data::Cursor& rows, const data::Field<T>& f, const char* caption, int width = 0)
{
    // The column's place is looked up by name in the cursor's own table, so the query must deliver
    // the field under its schema name. A width of 0 leaves the column's own width.
    const data::TableDef& t = rows.table();
    auto c = ui::GridColumn::of({&t, t.fieldIndex(f.def().name)}).withCaption(QString::fromLatin1(caption));
    if (width > 0)
        c.withWidth(width);
    return c;
}

// A year is a number field, but 2024 must not be shown with a thousands separator.
ui::GridColumn year(ui::GridColumn c)
{
    c.thousands = false;
    return c;
}

// Reads a field by name, for records that come from a query and not straight from the schema
// table.
template <class T> Value cell(const data::Record& r, const data::Field<T>& f)
{
    return r.value(f.def().name);
}

// The counterpart of year() for an input box; a control that is no text box is left as it is.
void noThousands(ui::Control& c)
{
    if (auto* box = dynamic_cast<ui::TextBox*>(&c))
        box->thousands = false;
}

// A supplier key that shows the supplier's name in the description box of that name.
framework::KeySpec supplierKey(data::DataSession& session, QString& value,
                               const QString& nameBox = QStringLiteral("lv_nam"))
{
    // The typed key goes into the string given by reference, a member of the form, which must stay
    // alive as long as the box. The name box is found by its control name, so the caller has to
    // place a description box with exactly that name.
    auto k = framework::keyBox(lvpx.lv_cod, lvpx.code, session, value);
    k.describe(nameBox, QStringLiteral("lv_nam"));
    k.zeroFill(6)
        .lookup(QStringLiteral("serlev"))
        .filterForm(QStringLiteral("filtlev"))
        .dataForm(QStringLiteral("leveran"));
    k.with([](framework::KeyInput& i) { i.upperCase = true; });
    return k;
}

framework::KeySpec projectKey(data::DataSession& session, QString& value)
{
    auto k = framework::keyBox(schema::f_pjhpx.ph_nr, schema::f_pjhpx.pjcod, session, value);
    // The description box is expected under the name ph_oms. A form that uses this key must give
    // its box that name.
    k.describe(QStringLiteral("ph_oms"), QStringLiteral("ph_oms"));
    k.zeroFill(8).lookup(QStringLiteral("serpj")).filterForm(QStringLiteral("filtpj"));
    k.with([](framework::KeyInput& i) { i.upperCase = true; });
    return k;
}

framework::KeySpec orderKey(data::DataSession& session, QString& value)
{
    // No description goes with an order number, so the callers place this key without a box beside
    // it.
    auto k = framework::keyBox(f_bshpx.bh_nr, f_bshpx.bhnr, session, value);
    k.zeroFill(8).lookup(QStringLiteral("serbst")).dataForm(QStringLiteral("bestel"));
    return k;
}

// A key with the description box beside it.
ui::layout::Node described(ui::ControlSpec key, const ui::FieldRef& field, const QString& box)
{
    // The box name has to match the one the key was told to describe; otherwise the two are not
    // linked.
    return ui::layout::Row {key, framework::description(field).name(box)};
}

// The handler runs on a change of the key. The forms use it to read their rows again with the new
// value.
ui::ControlSpec keyNamed(framework::KeySpec k, const char* name, std::function<void()> changed)
{
    return ui::ControlSpec(k).name(QString::fromLatin1(name)).onChange(std::move(changed));
}

struct HistoryFields : data::TableDef {
    HistoryFields() : TableDef("besthis", "Historiek bestellingen") { }
    // Only the group needs a field here. The supplier, order and article are typed in key boxes
    // that write to string members of the form.
    data::TextField group = text("group", 3, "Groep");
};
const HistoryFields& historyFields()
{
    // The one instance matters: ScreenValues compares the address of the table to decide whether a
    // field is its own. The same holds for the other field sets below.
    static const HistoryFields f;
    return f;
}

struct ConsultFields : data::TableDef {
    ConsultFields() : TableDef("bestcon", "Consulatie openstaande bestellingen") { }
    // Copied into the choice as closedToo when ticked, so that the list takes in lines already
    // delivered in full.
    data::BoolField annul = logical("annul", "Visualiseren ook reedsuitgeleverde lijnen");
    data::TextField order = text("order", 8, "Bestelbon");
};
const ConsultFields& consultFields()
{
    static const ConsultFields f;
    return f;
}

struct TermFields : data::TableDef {
    TermFields() : TableDef("bstterm", "Leveringstermijnen van bestellingen") { }
    // The four numbers and ordernr are values to set on lines, while order is a filter that
    // chooses which lines are shown. ordernr holds the supplier's own number for the order, not
    // one of the firm's.
    data::NumField gevww = number("gevww", 2, 0, "Gevraagd week");
    data::NumField gevjj = number("gevjj", 4, 0, "Gevraagd jaar");
    data::NumField bevww = number("bevww", 2, 0, "Beloofd week");
    data::NumField bevjj = number("bevjj", 4, 0, "Beloofd jaar");
    data::TextField ordernr = text("ordernr", 10, "OrderNr");
    data::TextField order = text("order", 8, "Bestelling");
};
const TermFields& termFields()
{
    static const TermFields f;
    return f;
}

struct OverdueFields : data::TableDef {
    OverdueFields() : TableDef("prtbterm", "Afdrukken leveringstermijnen") { }
    data::BoolField later = logical("later", "Bevestigde leveringstermijn is groter dan gevraagde");
    data::BoolField overdue = logical("overdue", "Selectie op overschreiding leverlingstermijn");
    // Holds 1 for the requested term and 2 for the promised one, the values of the option group in
    // TermsPrint.
    data::NumField which = number("which", 1, 0, "Termijn");
    data::NumField weeks = number("weeks", 3, 0, "Aantal weken overschreden");
};
const OverdueFields& overdueFields()
{
    static const OverdueFields f;
    return f;
}

struct PeriodFields : data::TableDef {
    PeriodFields() : TableDef("prtopbst2", "Lijst openstaande bestellingen") { }
    // Copies of the two dates for the boxes; ok() moves them into the members the list is made
    // from.
    data::DateField van = date("van", "Van");
    data::DateField tot = date("tot", "Tot");
};
const PeriodFields& periodFields()
{
    static const PeriodFields f;
    return f;
}

} // namespace

// --- the purchase history ---

HistoryForm::HistoryForm() : Dialog(QStringLiteral("besthis")), inputs_(historyFields())
{
    setCaption(QStringLiteral("Historiek bestellingen"));
    // Comes before the key boxes, which take a reference to this session.
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    auto article = framework::keyBox(f_arpx.ar_cod, f_arpx.arcod, *session_, article_);
    article.lookup(QStringLiteral("serart")).filterForm(QStringLiteral("filtart")).with([this](framework::KeyInput& k) {
        k.upperCase = true;
        k.tableGroep = [this] { return group_; };
        // An article picked in the lookup brings its group along.
        k.setGroep = [this](const QString& g) {
            // The group lives in two places: group_ feeds the search and the lookup, the record
            // feeds the box. Both are set here, and the box is loaded again because its value
            // changed without the user typing in it.
            group_ = text::trim(g);
            inputs_.values().set(historyFields().group, group_);
            if (auto* c = control(QStringLiteral("groep")))
                c->load();
        };
        k.retGroep = true;
    });
    // The group box can be edited only while the article is empty. Once an article is filled in,
    // its group belongs to it, and changing the group alone would leave a pair that does not
    // match.
    build(Column {
        Row {
            Form {
                {"Leverancier",
                 described(ui::ControlSpec(supplierKey(*session_, supplier_)).name(QStringLiteral("leverancier")),
                           lvpx.lv_nam, QStringLiteral("lv_nam"))},
                {"Bestelbon", ui::ControlSpec(orderKey(*session_, order_)).name(QStringLiteral("bestelbon"))},
                {"Artikel",
                 Row {groupDropDown(historyFields().group)
                          .name(QStringLiteral("groep"))
                          .editOnlyIf([this] { return text::trim(article_).isEmpty(); })
                          .onChange([this] { group_ = text::trim(inputs_.values()[historyFields().group]); }),
                      ui::ControlSpec(article).name(QStringLiteral("artikel"))}},
            },
            Stretch(),
            ui::button(QStringLiteral("&Zoeken"), [this] { search(); }).name(QStringLiteral("zoeken")),
        },
        Widget([this](QWidget* p) {
            // Made when the layout is built. Its rows come later, with the first search, so the
            // list opens empty.
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("historiek"));
            grid_->rowsHint = 14;
            return grid_;
        }),
        Row {Stretch(), ui::button(QStringLiteral("Sluiten"), [this] { requestClose(); })},
    });
}

HistoryForm::~HistoryForm()
{
    // The grid reads from rows_, and the members of this class are destroyed before the base class
    // removes its child widgets. Deleting the grid first keeps it from outliving its rows; Qt then
    // takes it off its parent's list.
    delete grid_;
}

std::unique_ptr<ui::Binding> HistoryForm::bind(const ui::FieldRef& field)
{
    auto b = inputs_.bind(field);
    return b ? std::move(b) : Dialog::bind(field);
}

void HistoryForm::search()
{
    // The search reads the string members and the group, so a value still in a box has to be
    // written first. When a box refuses its value there is no search.
    if (!writebuffer())
        return;
    auto fresh = purchaseHistory(*session_, supplier_, order_, group_, article_);
    fresh->goTop();
    // The grid moves to the new cursor while rows_ still owns the previous one. Assigning rows_
    // first would destroy rows the grid is still showing.
    grid_->setSource(*fresh,
                     {column(*fresh, f_bshpx.bh_nr, "Bestelbon"), column(*fresh, f_bshpx.bh_dat, "Datum"),
                      column(*fresh, f_bsdpx.bd_grc, "Groep"), column(*fresh, f_bsdpx.bd_art, "Artikel", 14),
                      column(*fresh, f_bsdpx.bd_oms, "Omschrijving", 34), column(*fresh, f_bsdpx.bd_aant, "Aantal")});
    fitColumns(*grid_);
    rows_ = std::move(fresh);
}

// --- the consultation ---

ConsultationForm::ConsultationForm() : Dialog(QStringLiteral("bestcon")), inputs_(consultFields())
{
    setCaption(QStringLiteral("Consulatie openstaande bestellingen"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    // The key boxes write straight into choice_, the same structure that openLines() and the print
    // get, so there is no separate step to collect the filters.
    auto product = framework::keyBox(schema::f_kbpx.kb_cod, schema::f_kbpx.code, *session_, choice_.product);
    product.mask(schema::f_kbpx.codeMask)
        .lookup(QStringLiteral("serkb"))
        .describe(QStringLiteral("kb_swtoms"), QStringLiteral("kb_swtoms"))
        .with([](framework::KeyInput& k) { k.upperCase = true; });
    auto customerOrder
        = framework::keyBox(schema::f_ordpx.or_cod, schema::f_ordpx.code, *session_, choice_.customerOrder);
    customerOrder.zeroFill(8).lookup(QStringLiteral("serord"));
    const auto again = [this] { rebuild(); };
    // Gives null before the first list and when no line is left, which makes the boxes beside the
    // list go blank.
    const auto current
        = [this]() -> const data::Record* { return rows_ && !rows_->eof() ? &rows_->current() : nullptr; };
    build(Column {
        Row {
            Form {
                {"Leverancier",
                 described(keyNamed(supplierKey(*session_, choice_.supplier), "leverancier",
                                    [this] {
                                        // An order chosen under the previous supplier need not
                                        // belong to the new one. It is cleared in the choice and
                                        // in the record behind the box, the box is loaded, and
                                        // only then are the lines read; otherwise the old order
                                        // would still narrow the list.
                                        choice_.order.clear();
                                        inputs_.values().set(consultFields().order, QString());
                                        if (auto* c = control(QStringLiteral("bestelbon")))
                                            c->load();
                                        rebuild();
                                    }),
                           lvpx.lv_nam, QStringLiteral("lv_nam"))},
                {"Projectnr",
                 described(keyNamed(projectKey(*session_, choice_.project), "project", again), schema::f_pjhpx.ph_oms,
                           QStringLiteral("ph_oms"))},
                {"Bestelbon",
                 orderDropDown(
                     consultFields().order, [this] { return choice_.supplier; }, [this] { return choice_.project; },
                     false,
                     [this] {
                         // Runs when the order list is empty on entering the box: the order filter
                         // is dropped and the lines are read without it.
                         choice_.order.clear();
                         inputs_.values().set(consultFields().order, QString());
                         rebuild();
                     })
                     .name(QStringLiteral("bestelbon"))
                     .onChange([this] {
                         // The box writes to the record, and the query reads choice_, so the
                         // trimmed value is carried over before the list is made again.
                         choice_.order = text::trim(inputs_.values()[consultFields().order]);
                         rebuild();
                     })},
            },
            Form {
                {"Keyboard",
                 described(keyNamed(product, "keyboard", again), schema::f_kbpx.kb_swtoms,
                           QStringLiteral("kb_swtoms"))},
                {"Order", keyNamed(customerOrder, "order", again)},
                {"",
                 ui::check(consultFields().annul, QStringLiteral("Visualiseren ook reedsuitgeleverde lijnen"))
                     .name(QStringLiteral("annul"))
                     .editWhen(ui::EditWhen::Always)
                     .onChange([this] {
                         choice_.closedToo = inputs_.values()[consultFields().annul];
                         rebuild();
                     })},
            },
            Stretch(),
        },
        Row {
            Widget([this](QWidget* p) {
                grid_ = new ui::Grid(p);
                grid_->setObjectName(QStringLiteral("lijnen"));
                grid_->rowsHint = 12;
                // The boxes on the right follow the line chosen in the grid.
                grid_->onRowColChange = [this] { showRow(*this); };
                return grid_;
            }),
            Column {
                Form {
                    {"Leverancier", rowBox(f_bshpx.bh_levnaam, current)},
                    {"Besteld", rowBox(f_bsdpx.bd_aant, current)},
                    {"Geleverd", rowBox(f_bsdpx.bd_gelev, current)},
                    {"Artikel", Row {rowBox(f_bsdpx.bd_grc, current), rowBox(f_bsdpx.bd_art, current)}},
                    {"Voorr", rowBox(f_arpx.ar_vor, current)},
                    {"Orders", rowBox(f_arpx.ar_ibo, current)},
                },
                rowBox(f_bsdpx.bd_oms, current),
                Stretch(),
            },
        },
        Row {
            ui::button(QStringLiteral("Afdrukken"),
                       [] { ui::FormRegistry::instance().open(QStringLiteral("prtbscon")); })
                .name(QStringLiteral("afdrukken"))
                .configure([](ui::Control& c) { c.widget()->setToolTip(QStringLiteral("Lijst afdrukken")); }),
            Stretch(),
            ui::button(QStringLiteral("Sluiten"), [this] { requestClose(); }),
        },
    });
}

ConsultationForm::~ConsultationForm()
{
    // As in the history screen, the grid goes before the rows it reads.
    delete grid_;
}

std::unique_ptr<ui::Binding> ConsultationForm::bind(const ui::FieldRef& field)
{
    auto b = inputs_.bind(field);
    return b ? std::move(b) : Dialog::bind(field);
}

bool ConsultationForm::init()
{
    // Nothing has been filled in yet, so the screen opens with the lines for an empty choice
    // instead of an empty grid.
    rebuild();
    return true;
}

void ConsultationForm::rebuild()
{
    // The list is built completely under the current choice before anything on screen changes. The
    // grid is then moved to it and the old cursor is given up last.
    auto fresh = openLines(*session_, choice_);
    grid_->setSource(*fresh,
                     {column(*fresh, f_bshpx.bh_nr, "BstNr"), column(*fresh, f_bshpx.bh_datc, "Datum"),
                      column(*fresh, f_bsdpx.bd_oms, "Omschrijving", 40),
                      ui::GridColumn::of({&fresh->table(), fresh->table().fieldIndex(balanceColumn)})
                          .withCaption(QStringLiteral("Saldo"))});
    fitColumns(*grid_);
    rows_ = std::move(fresh);
    // Comes after the assignment because the boxes read through rows_. Loaded any earlier, they
    // would show a line of the previous list.
    showRow(*this);
}

ConsultationPrint::ConsultationPrint() : ListPrintForm(QStringLiteral("prtbscon"))
{
    setCaption(QStringLiteral("Lijst openstaande bestellingen"));
    rapport = QStringLiteral("bstcon");
    listTypes = {{QStringLiteral("Geselecteerde bestellijnen")}};
    sortOrders = {QStringLiteral("Bestelnr")};
}

bool ConsultationPrint::ok()
{
    // The lines as the consultation shows them.
    auto* screen = dynamic_cast<ConsultationForm*>(ui::FormRegistry::instance().find(QStringLiteral("bestcon")));
    // Takes the filters of the consultation when that screen is open. When it is not, or the form
    // found is of another type, an empty choice is used.
    const OpenLineChoice choice = screen ? screen->choice() : OpenLineChoice {};
    data::Cursor& rows = session().addCursor(openLines(session(), choice));
    rows.goTop();
    // The result is kept while the rows are closed, so that a print that did not go through leaves
    // no cursor in the session either.
    const bool printed = listRun();
    session().close(rows.alias());
    return printed;
}

// --- the delivery terms ---

TermsForm::TermsForm() : Dialog(QStringLiteral("bstterm")), inputs_(termFields())
{
    setCaption(QStringLiteral("Leveringstermijnen van bestellingen"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    const auto& f = termFields();
    // These boxes hold values to set on lines and belong to no record being edited, so they stay
    // open for input at any time.
    const auto always = [](ui::ControlSpec s) { return s.editWhen(ui::EditWhen::Always); };
    const auto current
        = [this]() -> const data::Record* { return rows_ && !rows_->eof() ? &rows_->current() : nullptr; };
    build(Column {
        Row {
            Form {
                {"Leverancier",
                 described(keyNamed(supplierKey(*session_, supplier_), "leverancier", [this] { rerun(); }), lvpx.lv_nam,
                           QStringLiteral("lv_nam"))},
                {"Projectnr",
                 described(keyNamed(projectKey(*session_, project_), "project", [this] { rerun(); }),
                           schema::f_pjhpx.ph_oms, QStringLiteral("ph_oms"))},
                {"Bestelling",
                 orderDropDown(
                     termFields().order, [this] { return supplier_; }, [this] { return project_; }, false,
                     [this] {
                         // As in the consultation, an order that is no longer offered is cleared
                         // in both places before the lines are read again.
                         order_.clear();
                         inputs_.values().set(termFields().order, QString());
                         rerun();
                     })
                     .name(QStringLiteral("bestelbon"))
                     .onChange([this] {
                         order_ = text::trim(inputs_.values()[termFields().order]);
                         rerun();
                     })},
            },
            Form {
                {"Gevraagd",
                 Row {always(ui::number(f.gevww)).name(QStringLiteral("gevww")),
                      always(ui::number(f.gevjj)).configure(noThousands).name(QStringLiteral("gevjj"))}},
                {"Beloofd",
                 Row {always(ui::number(f.bevww)).name(QStringLiteral("bevww")),
                      always(ui::number(f.bevjj)).configure(noThousands).name(QStringLiteral("bevjj"))}},
                {"OrderNr", always(ui::text(f.ordernr)).upper().name(QStringLiteral("ordernr"))},
            },
            Column {
                ui::button(QStringLiteral("ZET  &LIJN"), [this] { setLine(); }).name(QStringLiteral("zetlijn")),
                ui::button(QStringLiteral("ZET  &ALLES"), [this] { setAll(); }).name(QStringLiteral("zetalles")),
            },
            Stretch(),
        },
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("termijnen"));
            grid_->rowsHint = 12;
            // Moving to another line shows its order number, date and description below the list.
            grid_->onRowColChange = [this] { showRow(*this); };
            return grid_;
        }),
        Row {
            Form {{"Nr bestelling", rowBox(f_bsdpx.bd_nr, current)}},
            Form {{"Datum bestelling", rowBox(f_bshpx.bh_dat, current)}},
            rowBox(f_bsdpx.bd_oms, current),
        },
        Row {
            ui::button(QStringLiteral("Afdrukken"),
                       [] { ui::FormRegistry::instance().open(QStringLiteral("prtbterm")); })
                .name(QStringLiteral("afdrukken")),
            Stretch(),
            ui::button(QStringLiteral("OK"), [this] { requestClose(); }).name(QStringLiteral("ok")),
        },
    });
}

TermsForm::~TermsForm()
{
    delete grid_;
}

std::unique_ptr<ui::Binding> TermsForm::bind(const ui::FieldRef& field)
{
    auto b = inputs_.bind(field);
    return b ? std::move(b) : Dialog::bind(field);
}

void TermsForm::rerun()
{
    // Reads the lines for the supplier, project and order now filled in. Changes made in the grid
    // have been stored one by one, so replacing the cursor loses none of them.
    auto fresh = termLines(*session_, supplier_, project_, order_);
    // A changed term is a change of its stored line, written at once with its history.
    fresh->onChange = [this](const data::Record& before, const data::Record& after) { changed(before, after); };
    const auto editable = [&](ui::GridColumn c) { return c.edit(); };
    // The requested and promised terms, the supplier's order number and the comment can be edited.
    // The columns OBW and OBJ show the former promise and stay closed, because changed() fills
    // them in.
    grid_->setSource(
        *fresh,
        {column(*fresh, f_bsdpx.bd_oms, "Omschrijving", 30), editable(column(*fresh, f_bsdpx.bd_gevww, "Gevr.Wk", 5)),
         editable(year(column(*fresh, f_bsdpx.bd_gevjj, "Gevr.Jr", 6))),
         editable(column(*fresh, f_bsdpx.bd_bevww, "Bel.Wk", 5)),
         editable(year(column(*fresh, f_bsdpx.bd_bevjj, "Bel.Jr", 6))), column(*fresh, f_bsdpx.bd_bevww2, "OBW", 4),
         year(column(*fresh, f_bsdpx.bd_bevjj2, "OBJ", 5)),
         editable(column(*fresh, f_bsdpx.bd_levorder, "OrderNr Lev.", 12)), column(*fresh, f_bsdpx.bd_aant, "Besteld"),
         column(*fresh, f_bsdpx.bd_gelev, "Geleverd"), editable(column(*fresh, f_bsdpx.bd_comment, "Kommentaar", 30))});
    fitColumns(*grid_);
    rows_ = std::move(fresh);
    showRow(*this);
}

// Stores an edit made in the grid. The row already shows the new value when this runs, so the work
// is to derive the former promise, save the line, and put the row back if saving is refused.
void TermsForm::changed(const data::Record& before, const data::Record& after)
{
    // Setting values in the row reports a change again. Without this test the writes below would
    // call this method anew and store the line a second time.
    if (writing_)
        return;
    data::Record line = after;
    // The week and year as they were, so that a changed promise moves its former value into the history.
    line.setValue(f_bsdpx.bd_bevww.def().name, cell(before, f_bsdpx.bd_bevww));
    // Example: the promise goes from week 12 to week 14. The copy is first set back to 12, then
    // promiseWeek() is given 14, so that it still finds 12 as the value to keep. Passing the
    // changed line directly would show 14 on both sides and lose the 12.
    line.setValue(f_bsdpx.bd_bevjj.def().name, cell(before, f_bsdpx.bd_bevjj));
    promiseWeek(line, static_cast<int>(cell(after, f_bsdpx.bd_bevww).number().toInt()));
    promiseYear(line, static_cast<int>(cell(after, f_bsdpx.bd_bevjj).number().toInt()));
    writing_ = true;
    // Only the two history fields are copied to the row; the value the user typed is there
    // already.
    for (const data::NumField* field : {&f_bsdpx.bd_bevww2, &f_bsdpx.bd_bevjj2})
        rows_->setValue(field->def().name, cell(line, *field));
    writing_ = false;
    if (!storeTerms(*session_, line)) {
        // The order is being edited elsewhere: the row shows again what is stored.
        ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
        writing_ = true;
        // Each field is put back, not just the edited one, because the history fields were changed
        // above as well.
        for (int i = 0; i < rows_->table().fieldCount(); ++i)
            rows_->setValue(i, before.value(i));
        writing_ = false;
    }
    // The row was changed in the cursor, behind the grid, so it has to be drawn again in both
    // outcomes.
    grid_->refreshCurrentRow();
}

// Gathers the boxes for setLine() and setAll(), which both write them to the record first. Weeks
// and years go along as whole numbers, the supplier's order number as text.
BulkTerms TermsForm::bulk()
{
    const auto& f = termFields();
    auto& v = inputs_.values();
    BulkTerms t;
    t.requestedWeek = static_cast<int>(v[f.gevww].toInt());
    t.requestedYear = static_cast<int>(v[f.gevjj].toInt());
    t.promisedWeek = static_cast<int>(v[f.bevww].toInt());
    t.promisedYear = static_cast<int>(v[f.bevjj].toInt());
    t.supplierOrder = v[f.ordernr];
    return t;
}

void TermsForm::setLine()
{
    if (!writebuffer() || !rows_ || rows_->eof())
        return;
    // The terms are applied to a copy and stored before the row is touched. When the order is
    // being edited elsewhere the row is therefore still right, and unlike in changed() nothing has
    // to be put back.
    data::Record line = rows_->current();
    applyTerms(line, bulk());
    if (!storeTerms(*session_, line)) {
        ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
        return;
    }
    // The line is stored already. The flag keeps these writes to the row from being taken for
    // edits by the user and stored again.
    writing_ = true;
    for (int i = 0; i < rows_->table().fieldCount(); ++i)
        rows_->setValue(i, line.value(i));
    writing_ = false;
    grid_->refreshCurrentRow();
    // Back to the list, so that the user can go on to the next line with the keys.
    grid_->setFocus();
}

void TermsForm::setAll()
{
    if (!writebuffer() || !rows_ || rows_->rowCount() == 0)
        return;
    // The same terms go to every line in the list as now filtered, not just the current one, hence
    // the question first.
    if (!ui::ask(QStringLiteral("Wenst u zeker deze termijnen te gebruiken voor alle lijnen")))
        return;
    // Read once, so that all the lines get the same values.
    const BulkTerms terms = bulk();
    bool held = false; // a line of an order being edited elsewhere keeps its terms
    // Stays set for the whole walk, since the writes to every row would otherwise come back
    // through changed().
    writing_ = true;
    for (rows_->goTop(); !rows_->eof(); rows_->skip()) {
        data::Record line = rows_->current();
        applyTerms(line, terms);
        if (!storeTerms(*session_, line)) {
            held = true;
            // The loop still steps to the next line, so one refused line does not stop the others.
            // Its row keeps the terms it had.
            continue;
        }
        for (int i = 0; i < rows_->table().fieldCount(); ++i)
            rows_->setValue(i, line.value(i));
    }
    writing_ = false;
    // One message at the end stands for all the refused lines, however many there were.
    if (held)
        ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
    // The walk ended past the last row; the list needs a current line again before it is redrawn.
    rows_->goTop();
    grid_->refreshGrid();
}

TermsPrint::TermsPrint() : ListPrintForm(QStringLiteral("prtbterm")), inputs_(overdueFields())
{
    setCaption(QStringLiteral("Afdrukken leveringstermijnen"));
    rapport = QStringLiteral("bestterm");
    const auto& f = overdueFields();
    // The option group starts on the requested term. Without a start value neither option would
    // match the field.
    inputs_.values().set(f.which, Decimal(1));
    const auto always = [](ui::ControlSpec s) { return s.editWhen(ui::EditWhen::Always); };
    listTypes = {
        {QStringLiteral("Lijst leveringstermijnen"),
         Column {Form {
                     {"",
                      always(ui::check(f.later, QStringLiteral("Bevestigde leveringstermijn is groter dan gevraagde")))
                          .name(QStringLiteral("later"))},
                     {"",
                      always(ui::check(f.overdue, QStringLiteral("Selectie op overschreiding leverlingstermijn")))
                          .name(QStringLiteral("overdue"))},
                     {"",
                      always(ui::optionGroup(f.which,
                                             {{QStringLiteral("Gevraagde"), Value(Decimal(1))},
                                              {QStringLiteral("Bevestigde"), Value(Decimal(2))}}))
                          .name(QStringLiteral("which"))},
                     {"Aantal weken overschreden", always(ui::number(f.weeks)).name(QStringLiteral("weeks"))},
                 },
                 Stretch()}}};
}

std::unique_ptr<ui::Binding> TermsPrint::bind(const ui::FieldRef& field)
{
    // The fields of the form's own boxes are served first; the rest belongs to the print form
    // underneath.
    auto b = inputs_.bind(field);
    return b ? std::move(b) : ListPrintForm::bind(field);
}

bool TermsPrint::ok()
{
    if (!writebuffer())
        return false;
    const auto& f = overdueFields();
    auto& v = inputs_.values();
    OverdueChoice choice;
    choice.promisedLater = v[f.later];
    choice.overdue = v[f.overdue];
    // 2 is the value of "Bevestigde" in the option group; any other value means the requested
    // term.
    choice.promised = v[f.which].toInt() == 2;
    choice.weeks = static_cast<int>(v[f.weeks].toInt());
    data::Cursor& rows = session().addCursor(overdueTerms(session(), choice));
    rows.goTop();
    const bool printed = listRun();
    session().close(rows.alias());
    return printed;
}

// --- the lists per supplier ---

OrderListsPrint::OrderListsPrint() : ListPrintForm(QStringLiteral("prtopbst2")), inputs_(periodFields())
{
    setCaption(QStringLiteral("Lijst openstaande bestellingen"));
    rapport = QStringLiteral("opbst");
    // The period starts as today only. The members and the record behind the boxes get the same
    // dates, so the boxes show what the list would use.
    vandatum = totdatum = clock::today();
    inputs_.values().set(periodFields().van, vandatum);
    inputs_.values().set(periodFields().tot, totdatum);
    // The three lists each have their own supplier box, but all of them write to the same member
    // lev. The names must differ within the form, so the description box is called after its key:
    // "lev1" goes with "lev1naam", and the key is told to describe that one.
    const auto supplier = [this](const char* name) {
        return Form {
            {"Leverancier",
             Row {ui::ControlSpec(supplierKey(session(), lev, QString::fromLatin1(name) + QStringLiteral("naam")))
                      .name(QString::fromLatin1(name)),
                  framework::description(lvpx.lv_nam).name(QString::fromLatin1(name) + QStringLiteral("naam"))}}};
    };
    const auto always = [](ui::ControlSpec s) { return s.editWhen(ui::EditWhen::Always); };
    // The order counts: ok() picks the kind of list and the layout by number, 2 for the
    // unconfirmed terms and 3 for the delivered orders. A list put in between would shift those
    // numbers.
    listTypes = {{QStringLiteral("lijst openstaande bestellingen"), Column {supplier("lev1"), Stretch()}},
                 {QStringLiteral("Niet bevestigde levertermijnen"), Column {supplier("lev2"), Stretch()}},
                 {QStringLiteral("Geleverde bestellingen"),
                  Column {Form {{"Periode levering",
                                 Row {always(ui::date(periodFields().van)).name(QStringLiteral("vandatum")),
                                      ui::label(QStringLiteral("-")),
                                      always(ui::date(periodFields().tot)).name(QStringLiteral("totdatum"))}}},
                          supplier("lev3"), Stretch()}}};
}

std::unique_ptr<ui::Binding> OrderListsPrint::bind(const ui::FieldRef& field)
{
    auto b = inputs_.bind(field);
    return b ? std::move(b) : ListPrintForm::bind(field);
}

bool OrderListsPrint::ok()
{
    if (!writebuffer())
        return false;
    // The dates are taken over only now, after the boxes have been written, so the list and the
    // printed period use the same values.
    vandatum = inputs_.values()[periodFields().van];
    totdatum = inputs_.values()[periodFields().tot];
    // The kind of list and the layout on the next line follow the same numbers and must be changed
    // together. Any number other than 2 or 3 gives the open orders.
    const OrderList kind = lijst == 2 ? OrderList::unconfirmed : lijst == 3 ? OrderList::delivered : OrderList::open;
    rapport = lijst == 2 ? QStringLiteral("termnb") : lijst == 3 ? QStringLiteral("bstgelev") : QStringLiteral("opbst");
    // The period as a text for the layout, for example "geleverd tussen (01/02/24 - 29/02/24)". It
    // is filled in for each of the lists, though only the third lets the user choose the dates.
    values.insert(
        QStringLiteral("buffer1"),
        Value(QStringLiteral("geleverd tussen (%1 - %2)")
                  .arg(vandatum.toString(QStringLiteral("dd/MM/yy")), totdatum.toString(QStringLiteral("dd/MM/yy")))));
    data::Area& rows = session().addArea(orderListStream(session(), kind, lev, vandatum, totdatum));
    rows.goTop();
    const bool printed = listRun();
    session().close(rows.alias());
    return printed;
}

OpenOrdersPrint::OpenOrdersPrint() : PrintForm(QStringLiteral("prtopbst"))
{
    setCaption(QStringLiteral("Afdrukken openstaande bestellingen"));
    // The same layout as the first list of OrderListsPrint, so a change to it shows in both
    // prints, and both streams have to deliver the fields it uses.
    rapport = QStringLiteral("opbst");
}

ui::layout::Node OpenOrdersPrint::selections()
{
    // The key writes to pv_lev, and its description box carries the default name lv_nam that
    // supplierKey() expects when it is given no other.
    return Form {{"Leverancier",
                  described(ui::ControlSpec(supplierKey(session(), pv_lev)).name(QStringLiteral("pv_lev")), lvpx.lv_nam,
                            QStringLiteral("lv_nam"))}};
}

bool OpenOrdersPrint::ok()
{
    if (!writebuffer())
        return false;
    // Asks for the openAll kind, where the lists above ask for open, and passes no period.
    data::Area& rows = session().addArea(orderListStream(session(), OrderList::openAll, pv_lev));
    rows.goTop();
    const bool printed = printRun(rows);
    // Closed whatever the outcome of the print, so that a second OK can add its rows to the
    // session afresh.
    session().close(rows.alias());
    return printed;
}

} // namespace orv::purchasing
