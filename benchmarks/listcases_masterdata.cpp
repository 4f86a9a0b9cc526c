// The list and print screens of the master data: customers, suppliers, accounts, groups; the stock and movement lists;
// the document lists of a customer.
#include "listcases.h"

#include "lists/forms.h"
#include "masterdata/customers/customerprint.h"
#include "masterdata/customers/logprint.h"
#include "masterdata/suppliers/supplierprint.h"

#include <QDate>

namespace orv::bench {

std::vector<ListCase> masterdataLists(const ListContext& c)
{
    // The sample firm's first customer, who has delivery notes, invoices and a log.
    const QString withDocuments = QStringLiteral("000001");
    return {
        {QStringLiteral("prtbew"),
         {},
         [c](ui::FormWindow& f) {
             auto& m = dynamic_cast<lists::ArticleMovementPrint&>(f);
             m.PV_DAT = QDate(2023, 1, 1);
             m.PV_GRC = c.moved.group;
             m.PV_ART = c.moved.code;
             c.print(f);
         },
         QStringLiteral("list_master_article_moves_ms")},
        {QStringLiteral("bewart"),
         {Value(c.moved.group), Value(c.moved.code)},
         {},
         QStringLiteral("list_master_moves_shown_ms")},
        {QStringLiteral("conlevb"),
         {Value(QStringLiteral("K")), Value(withDocuments)},
         {},
         QStringLiteral("list_master_notes_shown_ms")},
        // The customer list of every ordinary customer, by name.
        {QStringLiteral("prtklt2"),
         {},
         [c](ui::FormWindow& f) { c.print(f); },
         QStringLiteral("list_master_customers_ms")},
        // The customers of one postal code.
        {QStringLiteral("prtklt2"),
         {},
         [c](ui::FormWindow& f) {
             dynamic_cast<masterdata::customers::CustomerPrint&>(f).postnr = QStringLiteral("9050");
             c.print(f);
         },
         QStringLiteral("list_master_customers_postcode_ms")},
        // The sheet of one customer, opened with its code, with its delivery addresses and contacts.
        {QStringLiteral("prtklt2"),
         {Value(c.customer)},
         [c](ui::FormWindow& f) {
             auto& p = dynamic_cast<masterdata::customers::CustomerPrint&>(f);
             p.chooseList(3);
             p.sel_klantfiche_leveringsadressen = true;
             p.sel_klantfiche_kontactpersonen = true;
             c.print(f);
         },
         QStringLiteral("list_master_customer_sheet_ms")},
        {QStringLiteral("kivklantlog_print"),
         {Value(withDocuments)},
         [c](ui::FormWindow& f) { c.print(f); },
         QStringLiteral("list_master_customer_log_ms")},
        {QStringLiteral("prtreknr"),
         {},
         [c](ui::FormWindow& f) { c.print(f); },
         QStringLiteral("list_master_accounts_ms")},
        {QStringLiteral("opzgrp"), {}, {}, QStringLiteral("list_master_groups_shown_ms")},
        {QStringLiteral("prtlev"),
         {},
         [c](ui::FormWindow& f) { c.print(f); },
         QStringLiteral("list_master_suppliers_ms")},
        {QStringLiteral("prtlev2"),
         {},
         [c](ui::FormWindow& f) { c.print(f); },
         QStringLiteral("list_master_suppliers_older_ms")},
        {QStringLiteral("doclvb"), {Value(withDocuments)}, {}, QStringLiteral("list_master_customer_notes_ms")},
        {QStringLiteral("docord"), {Value(c.ordering)}, {}, QStringLiteral("list_master_customer_orders_ms")},
        {QStringLiteral("docfact"), {Value(withDocuments)}, {}, QStringLiteral("list_master_customer_invoices_ms")},
    };
}

} // namespace orv::bench
