// The list and print screens of stock and production.
#include "listcases.h"

#include "printing/docrange.h"
#include "printing/listprint.h"
#include "production/orderprints.h"
#include "schema/counter.h"
#include "schema/orders.h"
#include "stock/fields.h"
#include "stock/prints.h"

#include <QDate>

namespace orv::bench {

std::vector<ListCase> stockLists(const ListContext& c)
{
    // The last ticket, the last inventory, and the last ten customer orders.
    const QString ticket = lastOf(schema::f_khpx, schema::f_khpx.kh_nr);
    const QString inventory = lastOf(schema::f_ivhpx, schema::f_ivhpx.ivh_link);
    const QString lastOrder = lastOf(schema::f_ordpx, schema::f_ordpx.or_cod);
    const QString tenthLast = QStringLiteral("%1").arg(std::max(1, lastOrder.toInt() - 9), 8, 10, QLatin1Char('0'));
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
