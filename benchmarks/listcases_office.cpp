// The list and print screens of hours, interventions and the archive.
#include "listcases.h"

#include "hours/printforms.h"
#include "interventions/printforms.h"
#include "schema/interventions.h"

#include <QDate>

namespace orv::bench {

std::vector<ListCase> officeLists(const ListContext& c)
{
    const QString sheet = lastOf(schema::f_invpx, schema::f_invpx.if_nr);
    return {
        // The days of 2025 its workers did not work: every weekday of each worker, the firm registering no hours.
        {QStringLiteral("prturen"),
         {},
         [=](ui::FormWindow& f) {
             auto& h = dynamic_cast<hours::HoursPrint&>(f);
             h.pv_prdatvan = QDate(2025, 1, 1);
             h.pv_prdattot = QDate(2025, 12, 31);
             h.notWorked = true;
             c.print(f);
         },
         QStringLiteral("list_hours_not_worked_ms")},
        // The post-calculation of a project with a year of hours.
        {QStringLiteral("prtpj"),
         {Value(QStringLiteral("00000101"))},
         c.print,
         QStringLiteral("list_hours_post_calculation_ms")},
        // The productivity check has no output, and the consultations and the cumulation (it writes the
        // registrations) only show: they are measured opened.
        {QStringLiteral("prtkuren"), {}, {}, QStringLiteral("list_hours_productivity_ms")},
        {QStringLiteral("rgcon"), {}, {}, QStringLiteral("list_hours_consult_ms")},
        {QStringLiteral("cumulrg"), {}, {}, QStringLiteral("list_hours_cumulation_ms")},
        {QStringLiteral("prtinvf"), {Value(sheet)}, c.print, QStringLiteral("list_interventions_sheet_ms")},
        // The sheets still open, of the last month.
        {QStringLiteral("prtintv"),
         {},
         [&c](ui::FormWindow& f) {
             dynamic_cast<interventions::SheetListPrint&>(f).sel.setValue(QStringLiteral("sel_datvan"),
                                                                          Value(QDate(2025, 12, 1)));
             c.print(f);
         },
         QStringLiteral("list_interventions_sheets_ms")},
        {QStringLiteral("coninf"), {}, {}, QStringLiteral("list_interventions_consult_ms")},
        // The archive's check list and number list open only with a connection to the digital archive, which
        // the firm has none of: they are not measured.
    };
}

} // namespace orv::bench
