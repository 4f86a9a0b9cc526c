// The list and print screens of hours, interventions and the archive.
#include "listcases.h"

#include "hours/printforms.h"

#include <QDate>

namespace orv::bench {

std::vector<ListCase> officeLists(const ListContext& c)
{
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
        // The firm holds no registrations nor intervention sheets: their prints have nothing to print and are
        // measured opened, as are the productivity check (it has no output), the consultations and the
        // cumulation (it writes the registrations).
        {QStringLiteral("prtpj"),
         {Value(QStringLiteral("00000101"))},
         {},
         QStringLiteral("list_hours_post_calculation_ms")},
        {QStringLiteral("prtkuren"), {}, {}, QStringLiteral("list_hours_productivity_ms")},
        {QStringLiteral("rgcon"), {}, {}, QStringLiteral("list_hours_consult_ms")},
        {QStringLiteral("cumulrg"), {}, {}, QStringLiteral("list_hours_cumulation_ms")},
        {QStringLiteral("prtinvf"), {}, {}, QStringLiteral("list_interventions_sheet_ms")},
        {QStringLiteral("prtintv"), {}, {}, QStringLiteral("list_interventions_sheets_ms")},
        {QStringLiteral("coninf"), {}, {}, QStringLiteral("list_interventions_consult_ms")},
        // The archive's check list and number list open only with a connection to the digital archive, which
        // the firm has none of: they are not measured.
    };
}

} // namespace orv::bench
