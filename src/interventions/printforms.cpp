/*
 * Asks for the selections of the two sheet prints and runs them. In both forms ok() first writes
 * the controls' contents back, then fills the named values, gives the session a cursor of rows,
 * prints it and closes it again. The single print works on a sheet number that the caller may pass
 * in; the list print keeps its date, status and material choice in a record of its own, which
 * bind() connects to the controls.
 */
#include "interventions/printforms.h"

#include "framework/keyinput.h"
#include "interventions/prints.h"
#include "interventions/sheets.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/layout.h"
#include "schema/interventions.h"

namespace orv::interventions {

using namespace ui::layout;

namespace {

// The selections of the list that belong to no table.
struct ListFields : data::TableDef {
    // This table only describes the fields, so that controls and a record can use them like those
    // of a real table; the rows of the list come from sheetList.
    ListFields() : TableDef("_prtintv", "Lijst interventiefiches") { }
    data::DateField datvan = date("sel_datvan", "Vanaf datum");
    data::NumField status = number("sel_status", 1, 0, "Status");
    data::BoolField afdvb = logical("sel_afdvb", "Afdruk materiaalverbruik");
};

// One shared object for the whole program: bind() recognises the fields by the address of this
// table, so a second copy would not be matched.
const ListFields& listFields()
{
    static const ListFields f;
    return f;
}

} // namespace

// ---------------------------------------------------------------- one sheet

SheetPrint::SheetPrint() : PrintForm(QStringLiteral("prtinvf"))
{
    setCaption(QStringLiteral("Afdruk interventiefiche"));
    rapport = QStringLiteral("interv");
    bestandscode = QStringLiteral("INV");
    printheader = true; // the firm's letterhead above the sheet
}

bool SheetPrint::init()
{
    // Both parameters are taken over before the base form initialises, so it already finds them
    // set.
    number = text::trim(parameter(0).text());
    // Asked to print at once, the sheet goes out with the stored output settings, unseen.
    directcloseparameter = parameter(1).logical();
    return PrintForm::init();
}

Node SheetPrint::selections()
{
    return Form {
        {"Fiche Nr",
         Row {framework::keyBox(schema::f_invpx.if_nr, schema::f_invpx.code, session(), number)
                  .zeroFill(8)
                  .lookup(QStringLiteral("serinvf"))
                  .name(QStringLiteral("fichenr")),
              Stretch()}},
    };
}

bool SheetPrint::ok()
{
    if (!writebuffer())
        return false;
    // The form can print more than once, and values of an earlier sheet must not mix with this
    // one's.
    values.clear();
    auto rows = sheetPrint(session(), number, values);
    if (!rows)
        return false; // no such sheet: nothing is printed
    documentName = QStringLiteral("interventiefiche_") + text::trim(number);
    // The session owns the cursor from here on. It is closed by its alias whether or not the print
    // succeeded, which is why the result is kept first.
    data::Cursor& cursor = session().addCursor(std::move(rows));
    const bool printed = printRun(cursor);
    session().close(cursor.alias());
    return printed;
}

// ---------------------------------------------------------------- the list

SheetListPrint::SheetListPrint() : PrintForm(QStringLiteral("prtintv")), sel(listFields())
{
    setCaption(QStringLiteral("Lijst interventiefiches"));
    rapport = QStringLiteral("intervly");
    bestandscode = QStringLiteral("LST");
    // The list starts with the open sheets of the last 180 days.
    sel.set(listFields().datvan, clock::today().addDays(-180));
    sel.set(listFields().status, Decimal(Open));
    sel.set(listFields().afdvb, false);
}

std::unique_ptr<ui::Binding> SheetListPrint::bind(const ui::FieldRef& field)
{
    if (field.table != &listFields())
        return PrintForm::bind(field);
    // The index is copied into the bindings, because the field reference belongs to the caller and
    // may be gone when they run.
    const int i = field.index;
    return std::make_unique<ui::FunctionBinding>([this, i] { return sel.value(i); },
                                                 [this, i](const Value& v) { sel.setValue(i, v); }, &field.def());
}

Node SheetListPrint::selections()
{
    std::vector<ui::ComboBox::Item> statuses = statusItems();
    // The extra choice carries the value 5, which sheetList takes as no condition on the status.
    statuses.push_back({QStringLiteral("Alle"), Value(Decimal(allStatuses))});
    return Form {
        {"Vanaf datum ",
         Row {
             ui::date(listFields().datvan).editWhen(ui::EditWhen::Always).name(QStringLiteral("sel_datvan")),
             ui::combo(listFields().status, statuses).editWhen(ui::EditWhen::Always).name(QStringLiteral("sel_status")),
             Stretch()}},
        {"",
         ui::check(listFields().afdvb, QStringLiteral("Afdruk materiaalverbruik"))
             .editWhen(ui::EditWhen::Always)
             .name(QStringLiteral("sel_afdvb"))},
    };
}

bool SheetListPrint::ok()
{
    if (!writebuffer())
        return false;
    const ListFields& f = listFields();
    // Inserting replaces the values of an earlier run under the same names, so nothing needs
    // clearing here.
    values.insert(QStringLiteral("sel_datvan"), Value(sel[f.datvan]));
    values.insert(QStringLiteral("sel_status"), Value(sel[f.status]));
    values.insert(QStringLiteral("sel_afdvb"), Value(sel[f.afdvb]));
    values.insert(QStringLiteral("sel_statustekst"),
                  Value(sel[f.status].toInt() == allStatuses ? QStringLiteral("Alle")
                                                             : statusText(static_cast<int>(sel[f.status].toInt()))));
    data::Cursor& cursor
        = session().addCursor(sheetList(session(), sel[f.datvan], static_cast<int>(sel[f.status].toInt())));
    const bool printed = printRun(cursor);
    session().close(cursor.alias());
    return printed;
}

} // namespace orv::interventions
