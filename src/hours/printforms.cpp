/*
 * Asks for a selection and prints the hours that meet it. The boxes are bound to members of the
 * form, and ok() first calls writebuffer() and stops when that fails. HoursPrint and ProjectPrint
 * then fill the named values for the layout, add a cursor with the rows, run the print and close
 * the cursor again. These two also give their layouts the same function for converting times.
 */
#include "hours/printforms.h"

#include "framework/keyinput.h"
#include "hours/lists.h"
#include "hours/personnel.h"
#include "hours/registrations.h"
#include "hours/timeboxes.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "routines/dates.h"
#include "schema/projects.h"

namespace orv::hours {

using namespace ui::layout;
using schema::f_pjhpx;

namespace {

// The layouts of the hours turn times into minutes and back: Uur2Min("hh:mm") and Min2Uur(minutes, .T.).
std::optional<Value> hourRoutines(const QString& name, std::span<const Value> args)
{
    // Names are compared in lower case, so a layout may write them in capitals or not. Another
    // name, or a call without arguments, gives nullopt, which differs from a routine that returned
    // a blank value.
    const QString n = name.toLower();
    if (n == u"uur2min" && !args.empty())
        return Value(routines::Uur2Min(args[0].text()));
    // Without a second argument the flag counts as false.
    if (n == u"min2uur" && !args.empty())
        return Value(routines::Min2Uur(args[0].number(), args.size() > 1 && args[1].logical()));
    return std::nullopt;
}

} // namespace

// --- the hours list ---

HoursPrint::HoursPrint()
    : PrintForm(QStringLiteral("prturen")), pv_prdatvan(clock::today()), pv_prdattot(clock::today())
{
    setCaption(QStringLiteral("Afdrukken prestatielijst arbeiders"));
    rapport = QStringLiteral("uren");
    routines = hourRoutines;
}

Node HoursPrint::selections()
{
    return Form {
        {"Personeelscode", comboOn(QStringLiteral("pv_prpers"), pv_prpers, [this] { return workerItems(session()); })},
        {"Periode",
         Row {dateOn(QStringLiteral("pv_prdatvan"), pv_prdatvan), ui::label(QStringLiteral("tot")),
              dateOn(QStringLiteral("pv_prdattot"), pv_prdattot), Stretch()}},
        {"Uren voor deze periode",
         Row {maskedOn(QStringLiteral("pv_uren"), pv_uren, QStringLiteral("0000:00")), Stretch()}},
        {"", checkOn(QStringLiteral("notworked"), notWorked, QStringLiteral("Enkel niet gewerkte dagen"))},
    };
}

bool HoursPrint::ok()
{
    if (!writebuffer())
        return false;
    // The keys are the names under which the layout gets the selection. The value pv_uren goes
    // only this way and takes no part in choosing the rows.
    values[QStringLiteral("pv_prpers")] = Value(pv_prpers);
    values[QStringLiteral("pv_prdatvan")] = Value(pv_prdatvan);
    values[QStringLiteral("pv_prdattot")] = Value(pv_prdattot);
    values[QStringLiteral("pv_uren")] = Value(pv_uren);
    const HoursSelection selection {pv_prpers, pv_prdatvan, pv_prdattot};
    // Layout and cursor must follow the same flag, so the layout is set again on each run and the
    // constructor's value is only a start.
    rapport = notWorked ? QStringLiteral("Afwezig") : QStringLiteral("uren");
    data::Cursor& cursor
        = session().addCursor(notWorked ? daysNotWorked(session(), selection) : hoursList(session(), selection));
    const bool printed = printRun(cursor);
    // Reached whether printRun() returned true or false, so a run that did not print leaves no
    // cursor behind either.
    session().close(cursor.alias());
    return printed;
}

// --- the productivity check ---

ProductivityPrint::ProductivityPrint() : PrintForm(QStringLiteral("prtkuren")), from(clock::today()), to(clock::today())
{
    setCaption(QStringLiteral("Kontrolelijst productiviteit"));
}

Node ProductivityPrint::selections()
{
    return Form {
        {"Van Datum ", Row {dateOn(QStringLiteral("van"), from), Stretch()}},
        {"Tot Datum", Row {dateOn(QStringLiteral("tot"), to), Stretch()}},
    };
}

bool ProductivityPrint::ok()
{
    // The check list has its selection but no output.
    return writebuffer();
}

// --- the post-calculation ---

ProjectPrint::ProjectPrint() : ListPrintForm(QStringLiteral("prtpj"))
{
    setCaption(QStringLiteral("Afdrukken projecten"));
    rapport = QStringLiteral("Nac");
    routines = hourRoutines;
    bestandscode = QStringLiteral("LST");
    listTypes = {{QStringLiteral("Nacalculatielijst"),
                  Form {{"Project",
                         Row {framework::keyBox(f_pjhpx.ph_nr, f_pjhpx.code, session(), project)
                                  .zeroFill(8)
                                  .lookup(QStringLiteral("serpj"))
                                  .filterForm(QStringLiteral("filtpj"))
                                  .with([](framework::KeyInput& k) { k.upperCase = true; })
                                  .name(QStringLiteral("project")),
                              Stretch()}}}}};
    sortOrders = {QStringLiteral("Project")};
}

bool ProjectPrint::init()
{
    // The project can come in as the first parameter; it is set before the base class's init()
    // runs.
    project = text::trim(parameter(0).text());
    return ListPrintForm::init();
}

bool ProjectPrint::ok()
{
    if (!writebuffer())
        return false;
    // The project's own data for the layout.
    data::WorkArea& pj = ownArea(session(), f_pjhpx);
    pj.setOrder(f_pjhpx.code);
    // A blank project is not sought. Without a row found the run still goes on, with blanks for
    // the project's data.
    const bool found = !text::trim(project).isEmpty() && pj.seek(project, true);
    // Hands over a field under its own name. When no project was found the value is blank but of
    // the field's type, so an expression in the layout still meets the type it expects.
    auto take = [&](const auto& field) {
        values[field.name()] = found ? pj.value(field.index) : Value::blank(data::valueTypeOf(field.def().type));
    };
    take(f_pjhpx.ph_nr);
    take(f_pjhpx.ph_oms);
    take(f_pjhpx.ph_vkoms);
    take(f_pjhpx.ph_klt);
    take(f_pjhpx.ph_klnam);
    take(f_pjhpx.ph_uurkost);
    // Unlike printRun(), listRun() gets no cursor as argument, and the cursor is closed by the
    // fixed alias NAC, so postCalculation() has to keep giving it that alias.
    session().addCursor(postCalculation(session(), project));
    const bool printed = listRun();
    session().close(QStringLiteral("NAC"));
    return printed;
}

} // namespace orv::hours
