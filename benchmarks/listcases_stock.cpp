// The list and print screens of stock and production.
#include "listcases.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "printing/docrange.h"
#include "printing/listprint.h"
#include "production/orderprints.h"
#include "schema/counter.h"
#include "schema/orders.h"
#include "session/app.h"
#include "stock/fields.h"
#include "stock/prints.h"

#include <QDate>

namespace orv::bench {

namespace {

// The article of a component line of `table` (its group and code fields), as the article form hands it to the
// screens of the orders and products that use it: the group in its three places, then the code. Empty when the
// table holds no line.
QString componentArticle(const data::TableDef& table, const data::TextField& group, const data::TextField& code)
{
    data::Query q(session::app().database());
    auto t = q.from(table);
    q.select(t.col(group)).select(t.col(code)).where(t.col(code) != Value(QString())).limit(1);
    auto rows = q.run(QStringLiteral("_component"));
    rows->goTop();
    if (rows->eof())
        return {};
    return text::padRight(text::trimRight(rows->value(group.name()).text()), group.def().width)
        + text::trim(rows->value(code.name()).text());
}

} // namespace

std::vector<ListCase> stockLists(const ListContext& c)
{
    // The last ticket, the last inventory, and the last ten customer orders.
    const QString ticket = lastOf(schema::f_khpx, schema::f_khpx.kh_nr);
    const QString inventory = lastOf(schema::f_ivhpx, schema::f_ivhpx.ivh_link);
    const QString lastOrder = lastOf(schema::f_ordpx, schema::f_ordpx.or_cod);
    const QString tenthLast = QStringLiteral("%1").arg(std::max(1, lastOrder.toInt() - 9), 8, 10, QLatin1Char('0'));
    const QString ordered = componentArticle(schema::f_orddpx, schema::f_orddpx.ord_grc, schema::f_orddpx.ord_art);
    const QString component = componentArticle(schema::f_kbdpx, schema::f_kbdpx.kbd_grc, schema::f_kbdpx.kbd_art);
    return {
        // The documents paid in cash over the year, of every register.
        {QStringLiteral("prtkfak"),
         {},
         [&c](ui::FormWindow& f) {
             const stock::ScreenFields& sf = stock::screenFields();
             auto& l = dynamic_cast<stock::CashInvoiceList&>(f);
             l.sel.set(sf.vandat, QDate(2026, 1, 1));
             l.sel.set(sf.totdat, QDate(2026, 12, 31));
             c.print(f);
         },
         QStringLiteral("list_stock_cash_invoices_ms")},
        // The contents of every product's bins, by product.
        {QStringLiteral("prtbak"),
         {},
         [&c](ui::FormWindow& f) { c.print(f); },
         QStringLiteral("list_stock_bin_contents_ms")},
        // The bins' values, each bin revalued and stored.
        {QStringLiteral("prtbak"),
         {},
         [&c](ui::FormWindow& f) {
             dynamic_cast<printing::ListPrintForm&>(f).chooseList(2);
             c.print(f);
         },
         QStringLiteral("list_stock_bin_values_ms")},
        {QStringLiteral("prttick"), {Value(ticket)}, c.print, QStringLiteral("list_stock_ticket_ms")},
        // The cash report of a busy day at both registers.
        {QStringLiteral("prtkas"),
         {},
         [&c](ui::FormWindow& f) {
             const stock::ScreenFields& sf = stock::screenFields();
             auto& k = dynamic_cast<stock::CashReportPrint&>(f);
             k.sel.set(sf.vandat, QDate(2025, 6, 2));
             k.sel.set(sf.totdat, QDate(2025, 6, 2));
             c.print(f);
         },
         QStringLiteral("list_stock_cash_report_ms")},
        // The year-end inventory of every article with stock.
        {QStringLiteral("prtinv"), {Value(inventory)}, c.print, QStringLiteral("list_stock_inventory_ms")},
        // The orders of an article print the list its consultation made: opened alone, there is none, and the
        // screen is opened and painted.
        {QStringLiteral("prtarord"),
         {Value(QStringLiteral("curOrders"))},
         {},
         QStringLiteral("list_stock_article_orders_ms")},
        // The customer orders that use an article ordered as a component, and the products built with a component.
        {QStringLiteral("artord"), {Value(ordered)}, {}, QStringLiteral("list_stock_orders_of_article_shown_ms")},
        {QStringLiteral("artkb"), {Value(component)}, {}, QStringLiteral("list_stock_products_of_article_shown_ms")},
        // The order list of every open customer order.
        {QStringLiteral("prtordls"), {}, c.print, QStringLiteral("list_stock_order_list_ms")},
        {QStringLiteral("prtprod2"),
         {},
         [&c, tenthLast, lastOrder](ui::FormWindow& f) {
             auto& p = dynamic_cast<printing::DocRangePrintForm&>(f);
             p.vannr = tenthLast;
             p.totnr = lastOrder;
             c.printRange(f);
         },
         QStringLiteral("list_stock_production_sheets_ms")},
        {QStringLiteral("prtprod"),
         {},
         [&c, tenthLast, lastOrder](ui::FormWindow& f) {
             auto& p = dynamic_cast<production::OlderSheetPrint&>(f);
             p.vanorder = tenthLast;
             p.totorder = lastOrder;
             c.print(f);
         },
         QStringLiteral("list_stock_production_sheet_ms")},
    };
}

} // namespace orv::bench
