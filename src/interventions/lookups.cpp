/*
 * Offers two ways to find an intervention sheet, and the definition of a lookup for repair codes.
 * The lookup form narrows its list by status through switching the table's order. The consultation
 * dialog runs a query on project, weighing system and customer, shows the rows in a grid and reads
 * the site of the selected row separately. Its flow is search(), which replaces the cursor found_,
 * then showSelected(), which fills the boxes below the grid, then accept(), which answers the
 * sheet number.
 */
#include "interventions/lookups.h"

#include "controls/typeahead.h"
#include "framework/keyinput.h"
#include "interventions/sheets.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "schema/customers.h"
#include "schema/interventions.h"
#include "schema/projects.h"
#include "session/app.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace orv::interventions {

using namespace ui::layout;
using namespace orv::schema;

// ---------------------------------------------------------------- the lookup

namespace {

// Number and name must stay the first two columns, in this order: showStatus() rewrites the orders
// of columns 0 and 1 by position. Their first orders, "opennr" and "openkl", are those that
// showStatus() sets for the open sheets.
controls::LookupDef sheetLookupDef()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serinvf");
    d.caption = QStringLiteral("Opzoeken interventiefiches");
    d.table = QStringLiteral("f_invpx");
    d.returnKey = QStringLiteral("if_nr");
    d.regfrm = QStringLiteral("SRINF");
    auto number = controls::lookupColumn("if_nr", "opennr", "Nummer");
    number.nullLeadPos = 8;
    auto name = controls::lookupColumn("if_klnam", "openkl", "Klantnaam");
    name.width = 30;
    auto description = controls::lookupColumn("if_omspj", "", "Omschrijving project");
    description.width = 34;
    d.columns = {number, name, controls::lookupColumn("if_pj", "", "Project"),
                 controls::lookupColumn("if_datstart", "", "Datum"), description};
    return d;
}

} // namespace

SheetLookup::SheetLookup() : LookupForm(sheetLookupDef())
{
    status_ = addChoice(QStringLiteral("Toon deze fiches"), QStringLiteral("status"),
                        [this](const QString& code) { showStatus(code.toInt()); });
    // A combo box selects its first item by itself when it is filled, which would signal a choice
    // and run showStatus() during construction. The blocker prevents that.
    const QSignalBlocker quiet(status_);
    // An item's position equals its code, and both equal the status value. initVar() selects by
    // position and showStatus() indexes its tables with the code, so a new item has to keep the
    // three in step.
    status_->addItem(QStringLiteral("Alle"), QStringLiteral("0"));
    status_->addItem(QStringLiteral("Openstaande"), QStringLiteral("1"));
    status_->addItem(QStringLiteral("Uitgeboekte"), QStringLiteral("2"));
    status_->addItem(QStringLiteral("Verwerkte"), QStringLiteral("3"));
    status_->addItem(QStringLiteral("Waarborg"), QStringLiteral("4"));
}

void SheetLookup::initVar()
{
    // Every time it opens, the open sheets.
    const QSignalBlocker quiet(status_);
    status_->setCurrentIndex(Open);
    // Called directly because the signals are blocked. It also covers a box that already stands on
    // Open, where setting the same index would signal nothing and the list would keep its former
    // place.
    showStatus(Open);
}

// Nothing is filtered here: which sheets appear follows from the order tag alone. Status 2, for
// instance, puts "uitnr" on the number column and "uitkl" on the name column, so that searching in
// either stays within the same choice.
void SheetLookup::showStatus(int status)
{
    static const char* const numbers[] = {"code", "opennr", "uitnr", "verwnr", "waarbnr"};
    static const char* const names[] = {"klantnaam", "openkl", "uitkl", "verwkl", "waarbkl"};
    // Both tables have five entries, and a value outside them would read past their end. Text that
    // is no number arrives as 0, the choice "Alle".
    if (status < 0 || status > Warranty)
        return;
    auto& columns = typeAhead().columns;
    // Leaves everything as it is while the columns or the work area are not there yet.
    if (columns.size() < 2 || !area())
        return;
    columns[0].order = QString::fromLatin1(numbers[status]);
    columns[1].order = QString::fromLatin1(names[status]);
    // The order has to be set before goTop(), as the first record depends on it.
    area()->setOrder(f_invpx.tagIndex(columns[0].order));
    area()->goTop();
    searchFirstColumn();
}

// ---------------------------------------------------------------- the consultation

std::unique_ptr<data::Cursor> matchingSheets(data::DataSession& session, const QString& project, const QString& system,
                                             const QString& customer)
{
    // Each filled argument adds a condition and a blank one adds none, so three blank arguments
    // give every sheet. The cursor belongs to the caller.
    data::Query q(session.database());
    auto h = q.from(f_invpx);
    // The grid's columns; the rest of a sheet is not held (the selected sheet's site is read when it is chosen).
    for (const QString& field : {f_invpx.if_nr.name(), f_invpx.if_pj.name(), f_invpx.if_klnam.name(),
                                 f_invpx.if_datstart.name(), f_invpx.if_kalirap.name(), f_invpx.if_status.name()})
        q.select(h.col(field));
    if (!text::trim(project).isEmpty())
        q.where(h.col(f_invpx.if_pj) == Value(text::trim(project)));
    if (!text::trim(system).isEmpty())
        q.where(h.col(f_invpx.if_weeg) == Value(text::trim(system)));
    if (!text::trim(customer).isEmpty())
        q.where(h.col(f_invpx.if_klt) == Value(text::trim(customer)));
    q.orderBy(h.col(f_invpx.if_nr));
    return q.run(QStringLiteral("vwinvf"));
}

// Gives a cursor of at most one row, already placed on it. The caller must test eof(), as the
// sheet may be gone since the list was made.
std::unique_ptr<data::Cursor> sheetSite(data::DataSession& session, const QString& number)
{
    data::Query q(session.database());
    auto h = q.from(f_invpx);
    q.select(h.col(f_invpx.if_naam)).select(h.col(f_invpx.if_straat)).select(h.col(f_invpx.if_wpl));
    q.where(h.col(f_invpx.if_nr) == Value(number)).limit(1);
    auto site = q.run(QStringLiteral("_site"));
    site->goTop();
    return site;
}

namespace {

struct ConsultationFields : data::TableDef {
    ConsultationFields() : TableDef("_coninf", "Consultatie interventiefiches") { }
    data::TextField weeg = text("weeg", 6, "Weegsysteem");
    // The selected sheet's site and status.
    data::TextField naam = text("naam", 50, "Opstelling");
    data::TextField straat = text("straat", 50, "Straat");
    data::TextField wpl = text("wpl", 50, "Gemeente");
    data::TextField statustekst = text("statustekst", 12, "Status");
};

// One shared instance, because bind() compares table addresses to tell these fields from others.
const ConsultationFields& cf()
{
    static const ConsultationFields f;
    return f;
}

// The status of a sheet in words.
ui::GridColumn statusColumn()
{
    ui::GridColumn c;
    c.name = QStringLiteral("status");
    c.caption = QStringLiteral("Status");
    c.width = 12;
    // The record comes from the query's cursor, which has a table of its own, so the status is
    // looked up by name and not by its place in f_invpx. It works as long as matchingSheets()
    // selects that field.
    c.compute = [](const data::Record& r) {
        return Value(statusText(static_cast<int>(r.value(f_invpx.if_status.name()).number().toInt())));
    };
    return c;
}

} // namespace

SheetConsultation::SheetConsultation() : Dialog(QStringLiteral("coninf")), sel_(cf())
{
    setCaption(QStringLiteral("Consulatatie interventiefiches"));
    setSizeable(true);
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    data::DataSession& s = *session_;
    // The list gets a function and not a value, so it can read the project that is filled in at
    // the time it is asked for.
    auto systems = weighingSystemList(s, [this] { return project_; });
    auto shown = [](const data::TextField& f) {
        return ui::readOnlyText(f).configure(
            [](ui::Control& c) { c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * 36); });
    };
    build(Column {
        Row {
            Form {
                {"Project",
                 framework::keyBox(f_pjhpx.ph_nr, f_pjhpx.code, s, project_)
                     .zeroFill(8)
                     .lookup(QStringLiteral("serpj"))
                     .filterForm(QStringLiteral("filtpj"))
                     .with([](framework::KeyInput& k) { k.upperCase = true; })
                     .name(QStringLiteral("project"))
                     .onChange([this] {
                         // The systems offered depend on the project, so one chosen under the
                         // former project is cleared and not left behind as a search condition.
                         sel_.set(cf().weeg, QString());
                         refreshControls();
                     })},
                {"Klant",
                 framework::keyBox(klpx.kl_cod, klpx.code, s, customer_)
                     .zeroFill(6)
                     .lookup(QStringLiteral("serklt"))
                     .filterForm(QStringLiteral("filtklant"))
                     .dataForm(QStringLiteral("klanten"))
                     .with([](framework::KeyInput& k) { k.upperCase = true; })
                     .name(QStringLiteral("klant"))},
                {"Weegsysteem",
                 ui::combo(cf().weeg, std::move(systems))
                     .allowEmpty()
                     .editWhen(ui::EditWhen::Always)
                     .name(QStringLiteral("weegsysteem"))
                     .configure([](ui::Control& c) {
                         // One width whatever the project's systems: the search button stays where it is.
                         c.widget()->setFixedWidth(c.widget()->fontMetrics().averageCharWidth() * 28 + 40);
                     })},
            },
            Column {Stretch(),
                    ui::button(QStringLiteral("&Zoeken"), [this] { search(); })
                        .name(QStringLiteral("zoeken"))
                        .editWhen(ui::EditWhen::Always)},
            Stretch(),
        },
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("fiches"));
            grid_->rowsHint = 10;
            return grid_;
        }),
        Row {
            Form {{"Opstelling", Column {shown(cf().naam), shown(cf().straat), shown(cf().wpl)}.spacing(4)}},
            Form {{"Status", shown(cf().statustekst)}},
            Stretch(),
        },
        okCancel(false),
    });
    // Connected after build(), which creates the grid. A double click does the same as OK.
    grid_->onRowColChange = [this] { showSelected(); };
    grid_->onDoubleClick = [this] { accept(); };
}

SheetConsultation::~SheetConsultation()
{
    // The grid tells of a last move of its row as it goes: the form that would read that sheet's site goes too.
    grid_->onRowColChange = {};
    delete grid_; // its model reads the cursor
}

std::unique_ptr<ui::Binding> SheetConsultation::bind(const ui::FieldRef& field)
{
    if (field.table == &cf()) {
        const int i = field.index;
        return std::make_unique<ui::FunctionBinding>([this, i] { return sel_.value(i); },
                                                     [this, i](const Value& v) { sel_.setValue(i, v); }, &field.def());
    }
    return Dialog::bind(field);
}

// Searches at once, so the dialog opens with a filled grid. The answer starts as an empty string,
// which means that no sheet was chosen.
bool SheetConsultation::init()
{
    result = Value(QString());
    search();
    return true;
}

void SheetConsultation::search()
{
    // Pending input has to reach project_, customer_ and sel_ first, or the query would run on the
    // former values.
    if (!writebuffer())
        return;
    auto next = matchingSheets(*session_, project_, sel_[cf().weeg], customer_);
    next->goTop();
    const data::TableDef& found = next->table();
    // Builds a grid column from a field's name, because the cursor holds six fields and an index
    // from f_invpx would point to another one.
    const auto column = [&found](const data::FieldDef& f, const char* caption) {
        return ui::GridColumn::of(ui::FieldRef(&found, found.fieldIndex(f.name)))
            .withCaption(QString::fromLatin1(caption));
    };
    grid_->setSource(*next,
                     {
                         column(f_invpx.if_nr.def(), "FicheNr"),
                         column(f_invpx.if_pj.def(), "Project Nr"),
                         column(f_invpx.if_klnam.def(), "Klant"),
                         column(f_invpx.if_datstart.def(), "StartDat"),
                         column(f_invpx.if_kalirap.def(), "Kali. Rap."),
                         statusColumn(),
                     });
    // The new cursor is stored after the grid has been switched to it. Assigning destroys the
    // former cursor, which the grid was still reading until setSource().
    found_ = std::move(next);
    showSelected();
}

// Runs after each search and on each move in the grid. The site costs a small query per selected
// row, while the status is taken from the row already held.
void SheetConsultation::showSelected()
{
    const bool any = found_ && !found_->eof();
    // A blank sheet record stands in when nothing is selected or the sheet is no longer found, so
    // the boxes are emptied by the same lines that fill them. It and `site` must outlive `r`,
    // which may refer to either.
    const data::Record none(f_invpx);
    const auto site = any ? sheetSite(*session_, found_->current().value(f_invpx.if_nr.name()).text()) : nullptr;
    const data::Record& r = site && !site->eof() ? site->current() : none;
    sel_.set(cf().naam, text::trimRight(r.value(f_invpx.if_naam.name()).text()));
    sel_.set(cf().straat, text::trimRight(r.value(f_invpx.if_straat.name()).text()));
    sel_.set(cf().wpl, text::trimRight(r.value(f_invpx.if_wpl.name()).text()));
    sel_.set(cf().statustekst,
             any ? statusText(static_cast<int>(found_->current().value(f_invpx.if_status.name()).number().toInt()))
                 : QString());
    refreshControls();
}

// With an empty list OK answers an empty string, just as cancel() does, so a caller tests the text
// alone.
void SheetConsultation::accept()
{
    result = Value(found_ && !found_->eof() ? text::trim(found_->current().value(f_invpx.if_nr.name()).text())
                                            : QString());
    requestClose();
}

void SheetConsultation::cancel()
{
    result = Value(QString());
    requestClose();
}

// ---------------------------------------------------------------- repair codes

controls::LookupDef repairLookup()
{
    // Both columns name an order of their own, with the description first. Whichever column is
    // searched, the answer is the code.
    controls::LookupDef d;
    d.name = QStringLiteral("serherst");
    d.caption = QStringLiteral("Opzoeken herstellingen");
    d.table = QStringLiteral("f_herspx");
    d.returnKey = QStringLiteral("hs_code");
    d.regfrm = QStringLiteral("SRHER");
    d.columns
        = {controls::lookupColumn("hs_oms", "oms", "Omschrijving"), controls::lookupColumn("hs_code", "code", "Code")};
    return d;
}

} // namespace orv::interventions
