/*
 * Prints customers in four ways: a list, labels, the sheet of one customer and a mailing file. The
 * pages have controls of their own over a static table of field descriptors, and bind() leads
 * these to the form's members, so that a value chosen on one page holds on the others. ok() writes
 * the controls to the members, hands the layout its values and branches on lijst: the sheet goes
 * through printSheet(), the rest through cursor(), which turns selection() into rows for
 * listRun(). The count on the labels page uses the same cursor, so it follows the same selection.
 */
#include "masterdata/customers/customerprint.h"

#include "controls/postcode.h"
#include "masterdata/codekey.h"
#include "masterdata/customers/interests.h"
#include "masterdata/selections.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/script/data_context.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/sysvar.h"

#include <QGroupBox>
#include <QPushButton>
#include <set>

namespace orv::masterdata::customers {

using namespace ui::layout;
using schema::klpx;

namespace {

// The selection values as fields, so that the layout builder binds controls to them; every page has
// controls of its own over the same members.
struct Selections : data::TableDef {
    // The base class gets a name and a title only to make the descriptors below usable by the
    // layout builder; the object holds no selection values.
    Selections() : TableDef("prtklt_sel", "Selecties") { }
    // A descriptor, not a value: what the user picks ends up in the form member that bind()
    // returns for the index of this field.
    data::TextField land = text("land", 6, "Land");
    data::TextField typeklant = text("typeklant", 6, "Type klant");
    data::TextField typeklant2 = text("typeklant2", 6, "Subtype");
    data::TextField soortklant = text("soortklant", 1, "Soort klant");
    data::TextField agent = text("agent", 6, "Agent");
    data::TextField taal = text("taal", 1, "Code taal");
    data::TextField postnr = text("postnr", 5, "Postnummer");
    data::TextField gem = text("gem", 50, "Woonplaats");
    data::TextField sector = text("sector", 6, "Sector");
    // Runs from 1 to 4, the values of the option group on the list page.
    data::NumField selectie = number("intresses_selectie", 1, 0, "Selectie");
    data::BoolField afdkp = logical("afdkp", "Afdruk kontakpersonen");
    data::BoolField sel_titel = logical("sel_titel", "Afdruk Aanspreektitels");
    data::TextField sel_tav = text("sel_tav", 30, "Vaste tekst 'TAV'");
    // The same values on the labels page.
    data::TextField land2 = text("land_lbl", 6, "Land");
    // The names within this table differ by suffix, "_lbl" for the labels and "_mail" for the
    // mailing file, while bind() brings the variants together again.
    data::TextField typeklant_2 = text("typeklant_lbl", 6, "Type klant");
    data::TextField typeklant2_2 = text("typeklant2_lbl", 6, "Subtype");
    data::TextField soortklant2 = text("soortklant_lbl", 1, "Soort klant");
    data::TextField agent2 = text("agent_lbl", 6, "Agent");
    data::TextField taal2 = text("taal_lbl", 1, "Code taal");
    data::TextField postnr2 = text("postnr_lbl", 5, "Postnummer");
    data::TextField gem2 = text("gem_lbl", 50, "Woonplaats");
    data::TextField sector2 = text("sector_lbl", 6, "Sector");
    data::BoolField afdkp2 = logical("afdkp_lbl", "Afdruk etiket per kontaktpersoon");
    // The sheet.
    data::TextField klant = text("klant", 6, "Klant");
    data::BoolField adressen = logical("sel_klantfiche_leveringsadressen", "Leveringsadressen afdrukken");
    data::BoolField kontakten = logical("sel_klantfiche_kontactpersonen", "Kontaktpersonen afdrukken");
    // The mailing file.
    data::TextField land4 = text("land_mail", 6, "Land");
    data::TextField typeklant_4 = text("typeklant_mail", 6, "Type klant");
    data::TextField typeklant2_4 = text("typeklant2_mail", 6, "Subtype");
    data::TextField soortklant4 = text("soortklant_mail", 1, "Soort klant");
    data::TextField agent4 = text("agent_mail", 6, "Agent");
    data::TextField taal4 = text("taal_mail", 1, "Code taal");
    data::TextField postnr4 = text("postnr_mail", 5, "Postnummer");
    data::TextField gem4 = text("gem_mail", 50, "Woonplaats");
    data::TextField sector4 = text("sector_mail", 6, "Sector");
    data::BoolField afdkp4 = logical("afdkp_mail", "Afdruk kontakpersonen");
    data::BoolField mailingon = logical("mailingon", "Enkel mailing on");
};

// There has to be a single instance, since bind() recognises these fields by the address of their
// table and then by index. A second Selections object would have its fields sent to the base
// class.
const Selections& sel()
{
    static const Selections s;
    return s;
}

// The list is captured by reference and read when the source is asked for its rows, so it must
// outlive the control; the callers pass lists of the session. Codes are trimmed on both sides, so
// that the chosen value carries no padding. The extra items come last, after the rows of the list.
ui::RowSource codeList(const session::CodeList& list, std::vector<ui::ComboBox::Item> extra = {})
{
    return ui::RowSource::array([&list, extra] {
        std::vector<ui::ComboBox::Item> items;
        for (const auto& row : list.rows())
            items.push_back({text::trimRight(row.text), Value(text::trim(row.code))});
        items.insert(items.end(), extra.begin(), extra.end());
        return items;
    });
}

// The empty choice stays available, so that a selection need not name a code for this field.
ui::ControlSpec choice(ui::FieldRef f, ui::RowSource source)
{
    return ui::combo(f, std::move(source)).allowEmpty().editWhen(ui::EditWhen::Always).configure([](ui::Control& c) {
        c.widget()->setMinimumWidth(260);
    });
}

controls::PostalCodeOptions dialogPostalCode()
{
    controls::PostalCodeOptions o;
    o.editWhen = ui::EditWhen::Always;
    return o;
}

} // namespace

CustomerPrint::CustomerPrint() : ListPrintForm(QStringLiteral("prtklt2"))
{
    rapport = QStringLiteral("klanten");
    allowemail = true;
    const Selections& s = sel();
    // A lambda rather than one shared source, so that the control on each page gets a source of
    // its own. The same holds for the types, agents, statuses and languages below.
    const auto countries = [] { return codeTable(schema::ldpx, schema::ldpx.ld_cod.index, schema::ldpx.ld_oms.index); };
    // One table holds both levels: a row with an empty kt_rvc1 is a main type, and a subtype
    // carries the code of its main type there.
    const auto mainTypes = [] {
        return codeTable(schema::ktpx, schema::ktpx.kt_cod.index, schema::ktpx.kt_oms.index,
                         [](const data::Record& r) { return text::trim(r[schema::ktpx.kt_rvc1]).isEmpty(); });
    };
    // The test reads the member typeklant when the rows are fetched, not when the page is built,
    // which is why the list has to be refreshed after a change of type. With main type "AB" it
    // holds the rows whose kt_rvc1 is "AB"; without a main type it is empty, so that the main
    // types themselves, with their empty kt_rvc1, do not appear.
    const auto subTypes = [this] {
        return codeTable(
            schema::ktpx, schema::ktpx.kt_cod.index, schema::ktpx.kt_oms.index, [this](const data::Record& r) {
                return !typeklant.isEmpty() && text::trim(r[schema::ktpx.kt_rvc1]) == text::trim(typeklant);
            });
    };
    const auto agents = [] { return codeTable(schema::agpx, schema::agpx.ag_cod.index, schema::agpx.ag_naam.index); };
    // The combined status has the code "2" here, whereas the customer lookup uses "1" for it; the
    // two codes cannot be exchanged.
    const auto statuses = [] {
        return codeList(session::lists().tklstatus,
                        {{QStringLiteral("Gewoon + Prospect"), Value(QStringLiteral("2"))}});
    };
    const auto languages = [] { return codeList(session::lists().talen); };
    // Choosing a type empties the subtype and reloads its list.
    const auto typeChanged = [this] {
        // A subtype of the former main type would otherwise stay in the selection although the new
        // list no longer offers it.
        typeklant2.clear();
        refreshControls();
    };
    const auto sectorKey = [](ui::FieldRef f) {
        return codeKey(f, schema::sector, schema::sector.code, QStringLiteral("sersect"))
            .upper()
            .editWhen(ui::EditWhen::Always);
    };
    // Read once while the pages are built; a change of the setting shows when the form is opened
    // anew.
    const bool interests = session::sysvar()[session::sv.interesses];
    // Without the interests setting the row is only a stretch, which keeps the forms of the pages
    // the same in build. The option group comes on the list page alone, but selection() passes its
    // value on whichever page is printed.
    const auto interestRow = [this, interests, &s](bool withOption) -> Node {
        if (!interests)
            return Stretch();
        Row r {Widget([this](QWidget* parent) {
            auto* b = new QPushButton(QStringLiteral("Interesses"), parent);
            b->setObjectName(QStringLiteral("cmdInteresses"));
            // The dialog starts from the present choice and its result replaces it, so the buttons
            // on the different pages work on one set of interests. The button is also the context
            // of the connection, which therefore ends with it.
            QObject::connect(b, &QPushButton::clicked, b, [this] { intresses = pickInterests(intresses); });
            return b;
        })};
        if (withOption)
            r.children.push_back(ui::optionGroup(s.selectie,
                                                 {{QStringLiteral("OF"), Value(1)},
                                                  {QStringLiteral("EN"), Value(2)},
                                                  {QStringLiteral("NIET"), Value(3)},
                                                  {QStringLiteral("EXACTE"), Value(4)}})
                                     .editWhen(ui::EditWhen::Always));
        r.children.push_back(Stretch());
        return r;
    };
    // The options of the list and the labels stand beside their selection under "Afdrukopties", so that no
    // page is taller than the others and the form fits the window.
    const auto options = [](Form form) {
        return Column {Group(QStringLiteral("Afdrukopties"), std::move(form)), Stretch()};
    };
    const auto selections = [](Node form) { return form; };
    Node list = Row {
        selections(Form {
            {"Land", choice(s.land, countries())},
            {"Type klant",
             Row {choice(s.typeklant, mainTypes()).onChange(typeChanged), choice(s.typeklant2, subTypes())}},
            {"Soort klant", choice(s.soortklant, statuses())},
            {"Agent", choice(s.agent, agents())},
            {"Code taal", choice(s.taal, languages())},
            {"Postnummer", controls::postalCode(s.postnr, s.gem, dialogPostalCode())},
            {"Sector", sectorKey(s.sector)},
            {"", interestRow(true)},
        }),
        options(
            Form {{"", ui::check(s.afdkp, QStringLiteral("Afdruk kontakpersonen")).editWhen(ui::EditWhen::Always)}}),
    };
    // The fields differ from those of the list page but lead to the same members: a country chosen
    // for the list is the country of the labels too. What belongs to this page alone is the title
    // option, the fixed text and the count.
    Node labelPage = Row {
        selections(Form {
            {"Land", choice(s.land2, countries())},
            {"Type klant",
             Row {choice(s.typeklant_2, mainTypes()).onChange(typeChanged), choice(s.typeklant2_2, subTypes())}},
            {"Soort klant", choice(s.soortklant2, statuses())},
            {"Agent", choice(s.agent2, agents())},
            {"Code taal", choice(s.taal2, languages())},
            {"Postnummer", controls::postalCode(s.postnr2, s.gem2, dialogPostalCode())},
            {"Sector", sectorKey(s.sector2)},
            {"", interestRow(false)},
        }),
        options(Form {
            {"", ui::check(s.sel_titel, QStringLiteral("Afdruk Aanspreektitels")).editWhen(ui::EditWhen::Always)},
            {"Vaste tekst 'TAV'", ui::text(s.sel_tav).editWhen(ui::EditWhen::Always)},
            {"",
             ui::check(s.afdkp2, QStringLiteral("Afdruk etiket per kontaktpersoon")).editWhen(ui::EditWhen::Always)},
            {"",
             Row {ui::button(QStringLiteral("Tellen"), [this] { showCount(); }).name(QStringLiteral("cmdTellen")),
                  Stretch()}},
        }),
    };
    // The sheet is about one customer, so it has a customer key in place of the selections; the
    // name beside it follows the code.
    Node sheet = selections(Form {
        {"Klant",
         Row {codeKey(s.klant, klpx, klpx.code, QStringLiteral("serklt")).editWhen(ui::EditWhen::Always),
              codeName(s.klant, klpx, klpx.code, klpx.kl_nam).configure([](ui::Control& c) {
                  c.widget()->setMinimumWidth(320);
              })}},
        {"", ui::check(s.adressen, QStringLiteral("Leveringsadressen afdrukken")).editWhen(ui::EditWhen::Always)},
        {"", ui::check(s.kontakten, QStringLiteral("Kontaktpersonen afdrukken")).editWhen(ui::EditWhen::Always)},
    });
    // Has the shared selections again, with the flag mailingon added. There is no sort order
    // passed on for this page, see cursor().
    Node mailing = Row {
        selections(Form {
            {"Land", choice(s.land4, countries())},
            {"Type klant",
             Row {choice(s.typeklant_4, mainTypes()).onChange(typeChanged), choice(s.typeklant2_4, subTypes())}},
            {"Soort klant", choice(s.soortklant4, statuses())},
            {"Agent", choice(s.agent4, agents())},
            {"Code taal", choice(s.taal4, languages())},
            {"Postnummer", controls::postalCode(s.postnr4, s.gem4, dialogPostalCode())},
            {"Sector", sectorKey(s.sector4)},
            {"", interestRow(false)},
            {"",
             Row {ui::check(s.afdkp4, QStringLiteral("Afdruk kontakpersonen")).editWhen(ui::EditWhen::Always),
                  ui::check(s.mailingon, QStringLiteral("Enkel mailing on")).editWhen(ui::EditWhen::Always),
                  Stretch()}},
        }),
        Stretch(),
    };
    // The order fixes the value of lijst that ok() and cursor() test: 1 the list, 2 the labels, 3
    // the sheet, 4 the mailing file. Moving or inserting an entry means changing those tests as
    // well.
    listTypes = {{QStringLiteral("Klantenlijst"), Column {list, Stretch()}},
                 {QStringLiteral("Etiketten klanten"), Column {labelPage, Stretch()}},
                 {QStringLiteral("Klantfiche"), Column {sheet, Stretch()}},
                 {QStringLiteral("Mailingbestand"), Column {mailing, Stretch()}}};
    // The choice arrives as volgorde, which customerListRows() receives and ok() compares with
    // ByLookupName, so this order has to stay in step with those values.
    sortOrders
        = {QStringLiteral("Klantnaam"),         QStringLiteral("Code"),       QStringLiteral("Land & postnummer"),
           QStringLiteral("Vertegenwoordiger"), QStringLiteral("Type klant"), QStringLiteral("Opvraagnaam")};
}

// Fields of another table belong to the base class. For the fields of Selections the variants of
// the pages are matched by index and return a binding to one member: land, land2 and land4 all
// edit the member land. A field added to Selections needs a branch here, or it falls through to
// the base class at the end.
std::unique_ptr<ui::Binding> CustomerPrint::bind(const ui::FieldRef& field)
{
    const Selections& s = sel();
    if (field.table != &s)
        return ListPrintForm::bind(field);
    const int i = field.index;
    const auto is = [i](const data::TextField& a, const data::TextField& b) { return i == a.index || i == b.index; };
    if (is(s.land, s.land2) || i == s.land4.index)
        return textOf(land);
    if (is(s.typeklant, s.typeklant_2) || i == s.typeklant_4.index)
        return textOf(typeklant);
    if (is(s.typeklant2, s.typeklant2_2) || i == s.typeklant2_4.index)
        return textOf(typeklant2);
    if (is(s.soortklant, s.soortklant2) || i == s.soortklant4.index)
        return textOf(soortklant);
    if (is(s.agent, s.agent2) || i == s.agent4.index)
        return textOf(agent);
    if (is(s.taal, s.taal2) || i == s.taal4.index)
        return textOf(taal);
    if (is(s.postnr, s.postnr2) || i == s.postnr4.index)
        return textOf(postnr);
    if (is(s.gem, s.gem2) || i == s.gem4.index)
        return textOf(gem);
    if (is(s.sector, s.sector2) || i == s.sector4.index)
        return textOf(sector);
    if (i == s.klant.index)
        return textOf(klant);
    if (i == s.adressen.index)
        return flagOf(sel_klantfiche_leveringsadressen);
    if (i == s.kontakten.index)
        return flagOf(sel_klantfiche_kontactpersonen);
    if (i == s.mailingon.index)
        return flagOf(mailingon);
    if (i == s.sel_tav.index)
        return textOf(sel_tav);
    // Three check boxes with different captions share this one flag, so ticking the contacts on
    // the list page also ticks one label per contact.
    if (i == s.afdkp.index || i == s.afdkp2.index || i == s.afdkp4.index)
        return flagOf(afdkp);
    if (i == s.sel_titel.index)
        return flagOf(sel_titel);
    if (i == s.selectie.index)
        return std::make_unique<ui::FunctionBinding>([this] { return Value(intresses_selectie); },
                                                     [this](const Value& v) {
                                                         const int n = static_cast<int>(v.number().toInt());
                                                         // Keeps the member within the four options: 3 stays
                                                         // 3, while 0 or 5 becomes 1, the option "OF".
                                                         intresses_selectie = n >= 1 && n <= 4 ? n : 1;
                                                     });
    return ListPrintForm::bind(field);
}

bool CustomerPrint::init()
{
    // The caller may pass a customer code as first parameter. It is stored before the base class
    // initialises, so that the sheet page can start with that customer.
    klant = text::trim(parameter(0).text());
    if (!ListPrintForm::init())
        return false;
    // Every page of this print is a selection.
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("grpselecties")))
        box->setTitle(QStringLiteral("Afdrukselecties"));
    setCaption(QStringLiteral("Afdrukken klanten"));
    return true;
}

// Gathers the members into the form that the row queries take. It reads the members only, so what
// is still being typed in a control must first have been written by writebuffer().
CustomerSelection CustomerPrint::selection() const
{
    CustomerSelection s;
    s.land = land;
    s.typeklant = typeklant;
    s.typeklant2 = typeklant2;
    s.soortklant = soortklant;
    s.agent = agent;
    s.taal = taal;
    s.postnr = postnr;
    s.sector = sector;
    s.intresses = intresses;
    s.intressesSelectie = intresses_selectie;
    // The caller's print filter, a condition over customer fields: the customers it lets through.
    const QString filter = text::trim(session::app().printFilter);
    // Without a filter, or without a database, printFilter stays unset and no customer is held
    // back by it.
    if (!filter.isEmpty() && session::app().hasDatabase()) {
        // A session of its own, so that running through the customers does not move the area or
        // change the filter that the form's session has on klpx. It ends with this block; only the
        // collected codes live on.
        data::DataSession ds(session::app().databasePtr());
        data::Area& a = ds.select(klpx);
        a.setFilter(script::makeFilter(a, filter, std::make_shared<script::DataContext>(ds)));
        // Shared ownership, because the function below outlives this block and may be copied; the
        // copies then use one set. The codes are those of this moment, gathered anew each time
        // selection() is called.
        auto codes = std::make_shared<std::set<QString>>();
        for (a.goTop(); !a.eof(); a.skip())
            codes->insert(text::trim(a.current()[klpx.kl_cod]));
        // Tests by code, looked up by field name, so a row of a query will do as long as it has
        // that column; the filter itself may name customer fields that the row lacks. When the
        // filter lets no customer through, the set is empty and each row is refused, which differs
        // from having no filter.
        s.printFilter = [codes](const data::Record& r) {
            return codes->count(text::trim(r.value(klpx.kl_cod.name()).text())) > 0;
        };
    }
    return s;
}

// Builds the rows afresh on each call, from the members as they are then. The mailing file takes
// the flag mailingon and no sort order; the list and the labels share one query and do take the
// order.
std::unique_ptr<data::Area> CustomerPrint::cursor()
{
    if (lijst == 4)
        return mailingCursor(session::app().database(), selection(), afdkp, mailingon);
    return customerListRows(session::app().database(), selection(), volgorde, afdkp);
}

bool CustomerPrint::printSheet()
{
    data::Database& db = session::app().database();
    // The member may still be true from an earlier run that printed labels.
    labels = false;
    // The texts of the VAT kind and of the closing and visit days, for the sheet's layout.
    auto& customer = session().select(klpx);
    // The order must be set before the seek, which looks for the customer by its code.
    customer.setOrder(klpx.code);
    const bool found = customer.seek(klant, true);
    // A blank code means no day and gives an empty text without consulting the list.
    const auto dayName = [](const QString& code) {
        return text::trim(code).isEmpty() ? QString() : text::trimRight(session::lists().tdagen.text(text::trim(code)));
    };
    // Filled in also when the customer is not found, with empty texts, so that the values of a
    // customer printed earlier do not remain.
    values.insert(QStringLiteral("sel_klantsoort"),
                  Value(found ? text::trimRight(session::lists().tKlantSoort.text(text::trim(customer[klpx.kl_srt])))
                              : QString()));
    values.insert(QStringLiteral("sel_sluitingsdag"), Value(found ? dayName(customer[klpx.kl_gesloten]) : QString()));
    values.insert(QStringLiteral("sel_bezoekdag"), Value(found ? dayName(customer[klpx.kl_bezoek]) : QString()));
    std::unique_ptr<data::Cursor> rows;
    if (sel_klantfiche_leveringsadressen || sel_klantfiche_kontactpersonen) {
        // The detailed sheet goes on to use the customer's country, so it needs a row that was
        // really found; false tells the caller that nothing was printed.
        if (!found) {
            ui::showMessage(QStringLiteral("Klant niet gevonden : ") + klant, ui::MessageType::Information);
            return false;
        }
        auto& country = session().select(schema::ldpx);
        country.setOrder(schema::ldpx.ldcod);
        // Puts the country area on the customer's own country before the layout runs.
        country.seek(text::trim(customer[klpx.kl_lnd]), true);
        rapport = QStringLiteral("klant_fiche_detail");
        rows = sheetDetailCursor(db, klant, sel_klantfiche_leveringsadressen, sel_klantfiche_kontactpersonen);
    } else {
        rapport = QStringLiteral("Klant");
        rows = sheetCursor(db, klant);
    }
    // Taken before the move below, after which rows no longer points to the cursor; the name is
    // needed to close it.
    const QString alias = rows->alias();
    data::Cursor& c = session().addCursor(std::move(rows));
    c.goTop();
    const bool printed = listRun();
    // Closed whatever listRun() returned, so that the cursor does not stay in the session for the
    // next print.
    session().close(alias);
    return printed;
}

int CustomerPrint::count()
{
    // Brings the values still in the controls to the members first, as otherwise the count would
    // be about the previous selection.
    writebuffer();
    return static_cast<int>(cursor()->count());
}

void CustomerPrint::showCount()
{
    ui::showMessage(QStringLiteral("Totaal aantal klanten binnen deze selectie : ") + QString::number(count()),
                    ui::MessageType::Information);
}

// The order matters: the controls are written first, then the values for the layout are set, and
// only then are the rows built from the members. A failed write stops the print before anything is
// changed.
bool CustomerPrint::ok()
{
    if (!writebuffer())
        return false;
    // The list layout shows the lookup name when the list is sorted by it.
    values.insert(QStringLiteral("buffer1"), Value(volgorde == ByLookupName));
    values.insert(QStringLiteral("sel_kp"), Value(afdkp));
    values.insert(QStringLiteral("sel_titel"), Value(sel_titel));
    values.insert(QStringLiteral("sel_tav"), Value(text::trim(sel_tav)));
    // The sheet leaves here because it adds and closes a cursor of its own, under another alias
    // than the one closed below.
    if (lijst == 3)
        return printSheet();
    if (lijst == 4) {
        // The mailing file is a flat spreadsheet.
        labels = false;
        rapport = QStringLiteral("klanten");
        // A spreadsheet cannot go out as PDF, so "PDF" or "pdf" becomes "STANDAARD"; other output
        // types are kept. The member itself is changed, so the new type remains set after this
        // print.
        if (sel_outputtype.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0)
            sel_outputtype = QStringLiteral("STANDAARD");
        // The mailing file is written to a file whatever output was chosen on the form.
        if (output_type != printing::FileOutput)
            output_type = printing::FileOutput;
    } else {
        // Only list type 2 prints labels; setting the flag both ways also clears it when a list
        // follows labels in the same form.
        labels = lijst == 2;
        rapport = labels ? QStringLiteral("LBKlant") : QStringLiteral("klanten");
    }
    // The session takes the rows over so that the layout can reach them, and they stay there until
    // the close below.
    data::Area& c = session().addArea(cursor());
    c.goTop();
    const bool printed = listRun();
    // The name is fixed, so the areas from both customerListRows() and mailingCursor() have to
    // carry the alias sqlKlt; under another one they would stay open in the session.
    session().close(QStringLiteral("sqlKlt"));
    return printed;
}

} // namespace orv::masterdata::customers
