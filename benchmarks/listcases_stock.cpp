// The list and print screens of stock and production.
#include "listcases.h"

#include "printing/listprint.h"
#include "stock/fields.h"
#include "stock/prints.h"

#include <QDate>

namespace orv::bench {

std::vector<ListCase> stockLists(const ListContext& c)
{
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
        // The large firm holds no cash tickets, inventories or customer orders: these screens have nothing to
        // print there, and are opened and painted.
        {QStringLiteral("prttick"), {}, {}, QStringLiteral("list_stock_ticket_ms")},
        {QStringLiteral("prtkas"), {}, {}, QStringLiteral("list_stock_cash_report_ms")},
        {QStringLiteral("prtinv"), {}, {}, QStringLiteral("list_stock_inventory_ms")},
        {QStringLiteral("prtarord"),
         {Value(QStringLiteral("curOrders"))},
         {},
         QStringLiteral("list_stock_article_orders_ms")},
        {QStringLiteral("prtordls"), {}, {}, QStringLiteral("list_stock_order_list_ms")},
        {QStringLiteral("prtprod2"), {}, {}, QStringLiteral("list_stock_production_sheets_ms")},
        {QStringLiteral("prtprod"), {}, {}, QStringLiteral("list_stock_production_sheet_ms")},
    };
}

} // namespace orv::bench
