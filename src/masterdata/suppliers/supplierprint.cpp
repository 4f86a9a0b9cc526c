/*
 * Holds two print dialogs for suppliers, which collect selections, fetch a cursor and print from
 * it. Their controls are bound through a shared table of field definitions, and each form's bind
 * leads such a field to a member of that form. On ok, the form first writes its controls back,
 * then fills a SupplierSelection or asks for the sheet of one supplier. The cursor is handed to
 * the session for the run and closed by name afterwards.
 */
#include "masterdata/suppliers/supplierprint.h"

#include "controls/postcode.h"
#include "masterdata/selections.h"
#include "masterdata/suppliers/supplierlist.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "schema/codes.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/codelists.h"

namespace orv::masterdata::suppliers {

using namespace ui::layout;

namespace {

// The selection values of the supplier prints as fields, so that the layout builder can bind controls to
// them; the forms keep the values in members of their own. The labels page has fields of its own names
// over the same members.
struct Selections : data::TableDef {
    Selections() : TableDef("prtlev_sel", "Selecties") { }
    data::TextField land = text("land", 6, "Code land");
    data::TextField taal = text("taal", 1, "Code taal");
    data::TextField postnr = text("postnr", 5, "Postnummer");
    data::TextField gemeente = text("gemeente", 50, "Gemeente");
    data::TextField levtype = text("levtype", 6, "Type leverancier");
    data::TextField sel_status = text("sel_status", 1, "Status");
    data::TextField land2 = text("land_lbl", 6, "Code land");
    data::TextField taal2 = text("taal_lbl", 1, "Code taal");
    data::TextField postnr2 = text("postnr_lbl", 5, "Woonplaats");
    data::TextField gemeente2 = text("gemeente_lbl", 50, "Gemeente");
    data::TextField levtype2 = text("levtype_lbl", 6, "Type leverancier");
    // From here on the fields belong to SupplierPrintOld, whose members carry the same names.
    data::TextField sland = text("sland", 6, "Code land");
    data::TextField staal = text("staal", 1, "Code taal");
    data::TextField spostnr = text("spostnr", 5, "Postnummer");
    data::TextField gem = text("gem", 50, "Gemeente");
    // Holds the text of the chosen order itself, so it must be wide enough for the longest one,
    // "Landcode + postnr" with 17 characters.
    data::TextField svolgorde = text("svolgorde", 20, "Volgorde");
    data::BoolField etiketten = logical("etiketten", "Afdruk als etiketten");
};

// The one shared instance, made on first use. Both bind methods recognise their fields by the
// address of this table, so a second instance of Selections would not be matched.
const Selections& sel()
{
    static const Selections s;
    return s;
}

// Passes a function instead of finished items, so the code list is read when the source is asked
// for its rows. The text is shown and the code is stored.
ui::RowSource languages()
{
    return ui::RowSource::array([] {
        std::vector<ui::ComboBox::Item> items;
        for (const auto& row : session::lists().talen.rows())
            items.push_back({row.text, Value(row.code)});
        return items;
    });
}

ui::RowSource statuses()
{
    return ui::RowSource::array([] {
        std::vector<ui::ComboBox::Item> items;
        for (const auto& row : session::lists().tlvstatus.rows())
            items.push_back({row.text, Value(row.code)});
        return items;
    });
}

// An empty choice is allowed because a blank selection value adds no condition to the query. The
// control is editable at all times, as it picks a selection and does not edit a record.
ui::ControlSpec choice(ui::FieldRef f, ui::RowSource source)
{
    return ui::combo(f, std::move(source)).allowEmpty().editWhen(ui::EditWhen::Always).configure([](ui::Control& c) {
        c.widget()->setMinimumWidth(240);
    });
}

// Functions rather than values, so each control that uses them gets a row source of its own.
const auto countries = [] { return codeTable(schema::ldpx, schema::ldpx.ld_cod.index, schema::ldpx.ld_oms.index); };
const auto supplierTypes = [] { return codeTable(schema::ltpx, schema::ltpx.lt_cod.index, schema::ltpx.lt_oms.index); };

controls::PostalCodeOptions dialogPostalCode()
{
    controls::PostalCodeOptions o;
    o.editWhen = ui::EditWhen::Always;
    return o;
}

} // namespace

// ---------------------------------------------------------------- prtlev

SupplierPrint::SupplierPrint() : ListPrintForm(QStringLiteral("prtlev"))
{
    rapport = QStringLiteral("leveran");
    allowemail = true;
    const Selections& s = sel();
    Node list = Form {
        {"Code land", choice(s.land, countries())},
        {"Code taal", choice(s.taal, languages())},
        {"Postnummer", controls::postalCode(s.postnr, s.gemeente, dialogPostalCode())},
        {"Type leverancier", choice(s.levtype, supplierTypes())},
        {"Status", ui::combo(s.sel_status, statuses()).editWhen(ui::EditWhen::Always).configure([](ui::Control& c) {
             c.tabStop = false; // outside the Tab order
         })}};
    Node labels = Form {{"Code land", choice(s.land2, countries())},
                        {"Code taal", choice(s.taal2, languages())},
                        {"Woonplaats", controls::postalCode(s.postnr2, s.gemeente2, dialogPostalCode())},
                        {"Type leverancier", choice(s.levtype2, supplierTypes())}};
    // The position in this list is the value of lijst that ok() tests: 2 prints labels, 3 the
    // sheet, and anything else the list. The sheet's page is empty because its supplier comes from
    // the form's parameter.
    listTypes = {{QStringLiteral("Leverancierslijst"), Column {list, Stretch()}},
                 {QStringLiteral("Leveranciersetiketten"), Column {labels, Stretch()}},
                 {QStringLiteral("Leveranciersfiche"), Stretch()}};
    // The positions must follow SupplierOrder, since volgorde goes unchanged to
    // supplierListCursor: 1 is name, 2 code, 3 country and postal code.
    sortOrders = {QStringLiteral("Naam"), QStringLiteral("Code"), QStringLiteral("Landcode + postnr")};
}

// Leads the list page's field and its counterpart on the labels page to the same member, so a
// country "BE" chosen for the list also holds for the labels. Fields of other tables, and those
// not named here, go to the base class.
std::unique_ptr<ui::Binding> SupplierPrint::bind(const ui::FieldRef& field)
{
    const Selections& s = sel();
    if (field.table != &s)
        return ListPrintForm::bind(field);
    const int i = field.index;
    if (i == s.land.index || i == s.land2.index)
        return textOf(land);
    if (i == s.taal.index || i == s.taal2.index)
        return textOf(taal);
    if (i == s.postnr.index || i == s.postnr2.index)
        return textOf(postnr);
    if (i == s.gemeente.index || i == s.gemeente2.index)
        return textOf(gemeente);
    if (i == s.levtype.index || i == s.levtype2.index)
        return textOf(levtype);
    if (i == s.sel_status.index)
        return textOf(sel_status);
    return ListPrintForm::bind(field);
}

bool SupplierPrint::init()
{
    setCaption(QStringLiteral("Afdrukken leverancierslijst"));
    // Read by the sheet alone; the list and labels work from the selections.
    lev = text::trim(parameter(0).text());
    if (!ListPrintForm::init())
        return false;
    // The list base names the form after the language; this print keeps its own caption.
    setCaption(QStringLiteral("Afdrukken leverancierslijst"));
    return true;
}

bool SupplierPrint::ok()
{
    // The selections are read from the members below, so the controls must be written back first;
    // a refusal ends the print before any query runs.
    if (!writebuffer())
        return false;
    data::Database& db = session::app().database();
    std::unique_ptr<data::Cursor> cursor;
    if (lijst == 3) {
        rapport = QStringLiteral("Fiche_Leverancier");
        labels = false;
        // The supplier and its country stand current, for a layout that reads "lvpx." or "ldpx.".
        auto& supplier = session().select(schema::lvpx);
        supplier.setOrder(schema::lvpx.code);
        supplier.seek(lev, true);
        auto& country = session().select(schema::ldpx);
        country.setOrder(schema::ldpx.ldcod);
        // The country code comes from the row just found, so the supplier has to be sought first.
        country.seek(text::trim(supplier[schema::lvpx.lv_lnd]), true);
        cursor = supplierSheetCursor(db, lev);
        // The blank sheet of an unknown supplier has one field only: the sheet's fields read blank.
        blankSheet_.clear();
        if (cursor->table().fieldIndex(schema::lvpx.lv_cod.name()) < 0) {
            for (const data::TableDef* t : {static_cast<const data::TableDef*>(&schema::lvpx),
                                            static_cast<const data::TableDef*>(&schema::f_kplvpx),
                                            static_cast<const data::TableDef*>(&schema::ldpx)})
                for (const auto& f : t->fields())
                    if (!values.contains(f.name)) {
                        // Only names not yet in values are added and noted, so the clean-up after
                        // the run removes these blanks and leaves values that were there before.
                        values.insert(f.name, f.blank());
                        blankSheet_ << f.name;
                    }
        }
    } else {
        SupplierSelection selection;
        selection.land = land;
        selection.taal = taal;
        selection.postnr = postnr;
        selection.levtype = levtype;
        // The labels page has no status control of its own; the labels use the member as it
        // stands.
        selection.status = sel_status;
        cursor = supplierListCursor(db, selection, volgorde);
        labels = lijst == 2;
        rapport = labels ? QStringLiteral("LBLev") : QStringLiteral("leveran");
    }
    // The session takes ownership of the cursor; the reference must not be used after the close
    // below.
    data::Cursor& c = session().addCursor(std::move(cursor));
    c.goTop();
    const bool printed = listRun();
    // The name must match the one given in supplierlist.cpp. The result is kept in a variable
    // because this clean-up has to follow the run, whether it printed or not.
    session().close(QStringLiteral("sqlLev"));
    for (const QString& name : std::as_const(blankSheet_))
        values.remove(name);
    blankSheet_.clear();
    return printed;
}

// ---------------------------------------------------------------- prtlev2

SupplierPrintOld::SupplierPrintOld() : PrintForm(QStringLiteral("prtlev2"))
{
    setCaption(QStringLiteral("Afdruk leverancierslijst"));
    rapport = QStringLiteral("leveran");
    output_type = printing::PrinterOutput;
}

ui::layout::Node SupplierPrintOld::selections()
{
    const Selections& s = sel();
    // Text and stored value are the same here, and ok() compares against these exact texts, so a
    // changed wording must be changed there too.
    const std::vector<ui::ComboBox::Item> orders {
        {QStringLiteral("Naam"), Value(QStringLiteral("Naam"))},
        {QStringLiteral("Code"), Value(QStringLiteral("Code"))},
        {QStringLiteral("Landcode + postnr"), Value(QStringLiteral("Landcode + postnr"))}};
    return Form {{"Code land", choice(s.sland, countries())},
                 {"Code taal", choice(s.staal, languages())},
                 {"Postnummer", controls::postalCode(s.spostnr, s.gem, dialogPostalCode())},
                 {"Afdruk volgorde", ui::combo(s.svolgorde, orders).editWhen(ui::EditWhen::Always)},
                 {"", ui::check(s.etiketten, QStringLiteral("Afdruk als etiketten")).editWhen(ui::EditWhen::Always)}};
}

std::unique_ptr<ui::Binding> SupplierPrintOld::bind(const ui::FieldRef& field)
{
    const Selections& s = sel();
    if (field.table != &s)
        return PrintForm::bind(field);
    const int i = field.index;
    if (i == s.sland.index)
        return textOf(sland);
    if (i == s.staal.index)
        return textOf(staal);
    if (i == s.spostnr.index)
        return textOf(spostnr);
    if (i == s.gem.index)
        return textOf(gem);
    if (i == s.svolgorde.index)
        return textOf(svolgorde);
    // A flag cannot go through textOf, so it gets a pair of functions to read and write it. They
    // capture the form, which must therefore outlive the binding.
    if (i == s.etiketten.index)
        return std::make_unique<ui::FunctionBinding>([this] { return Value(etiketten); },
                                                     [this](const Value& v) { etiketten = v.logical(); });
    return PrintForm::bind(field);
}

bool SupplierPrintOld::ok()
{
    if (!writebuffer())
        return false;
    // An empty or unknown order text leaves the sort by name.
    int order = ByName;
    if (svolgorde == u"Code")
        order = ByCode;
    else if (svolgorde == u"Landcode + postnr")
        order = ByCountryAndPostalCode;
    // The status stays empty, which selects suppliers of every status.
    SupplierSelection selection;
    selection.land = sland;
    selection.taal = staal;
    selection.postnr = spostnr;
    // Here a postal code "0100" also finds "100", whereas SupplierPrint leaves this off and needs
    // the same text.
    selection.numericPostalCode = true;
    // This dialog offers no supplier type, so the type table is not joined and its fields are
    // absent from the cursor.
    selection.withType = false;
    labels = etiketten;
    rapport = labels ? QStringLiteral("LBLev") : QStringLiteral("leveran");
    data::Cursor& c = session().addCursor(supplierListCursor(session::app().database(), selection, order));
    c.goTop();
    const bool printed = printRun(c);
    session().close(QStringLiteral("sqlLev"));
    return printed;
}

} // namespace orv::masterdata::suppliers
