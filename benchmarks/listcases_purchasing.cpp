// The list and print screens of purchasing and projects.
#include "listcases.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "projects/requestforms.h"
#include "purchasing/listforms.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "session/app.h"

namespace orv::bench {

std::vector<ListCase> purchasingLists(const ListContext& c)
{
    // A project with price requests, else the first project.
    QString project = firstOf(schema::f_papx, schema::f_papx.pa_pj);
    if (project.isEmpty())
        project = firstOf(schema::f_pjhpx, schema::f_pjhpx.ph_nr);
    return {
        // Every approved purchase order not yet printed, each its own run.
        {QStringLiteral("prtbst"),
         {Value(), Value(), Value(true)},
         c.print,
         QStringLiteral("list_purchasing_approved_orders_ms")},
        {QStringLiteral("prtbscon"), {}, c.print, QStringLiteral("list_purchasing_open_lines_ms")},
        {QStringLiteral("prtbterm"), {}, c.print, QStringLiteral("list_purchasing_terms_ms")},
        // The terms of every ordered line, to confirm.
        {QStringLiteral("bstterm"), {}, {}, QStringLiteral("list_purchasing_terms_shown_ms")},
        {QStringLiteral("prtopbst"), {}, c.print, QStringLiteral("list_purchasing_open_orders_ms")},
        {QStringLiteral("prtopbst2"),
         {},
         [print = c.print](ui::FormWindow& f) {
             dynamic_cast<purchasing::OrderListsPrint&>(f).chooseList(2);
             print(f);
         },
         QStringLiteral("list_purchasing_unconfirmed_ms")},
        {QStringLiteral("besthis"), {}, {}, QStringLiteral("list_purchasing_history_ms")},
        {QStringLiteral("bestcon"), {}, {}, QStringLiteral("list_purchasing_consult_ms")},
        {QStringLiteral("prtpav"), {Value(project)}, c.print, QStringLiteral("list_projects_price_requests_ms")},
    };
}

} // namespace orv::bench
