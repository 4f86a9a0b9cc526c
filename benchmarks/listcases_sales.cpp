// The list and print screens of sales, orders and quotes; the user log.
#include "listcases.h"

#include "orders/choices.h"
#include "orders/prints.h"
#include "quotes/oldorderforms.h"
#include "quotes/quoteprintform.h"
#include "sales/lists/notelists.h"
#include "sales/print/printforms.h"

namespace orv::bench {

// Builds the table of sales screens to measure. Each row gives the screen's name, the values it is
// opened with, an optional step to run on the opened form, and the name of the measurement. The
// steps are stored and run later, so they capture `c` and the customer numbers by value and need
// nothing of this call's stack. A step that casts the form throws std::bad_cast when the screen's
// name opens another class, so the name and the cast must change together.
std::vector<ListCase> salesLists(const ListContext& c)
{
    const QString ordering = c.ordering;
    // The firm's own delivery notes, pick notes and quote: the large firm adds none of them.
    const QString note = QStringLiteral("00000001");
    // The open notes and the notes of one customer both use this customer.
    const QString noteCustomer = QStringLiteral("000001");
    return {
        {QStringLiteral("prtopvzn"),
         {Value(noteCustomer)},
         [c, noteCustomer](ui::FormWindow& f) {
             // The customer is the opening value too; the field is filled here again before the
             // print starts.
             dynamic_cast<sales::OpenNotesPrint&>(f).pv_klt = noteCustomer;
             c.print(f);
         },
         QStringLiteral("list_sales_open_notes_ms")},
        {QStringLiteral("prtlvbop"),
         {},
         [c, noteCustomer](ui::FormWindow& f) {
             auto& n = dynamic_cast<sales::NoteListPrint&>(f);
             // The list is chosen before the customer is filled in, and printing comes last
             // because it works with what the form holds by then.
             n.chooseList(3);
             backToOk(f);
             n.klant = noteCustomer;
             c.print(f);
         },
         QStringLiteral("list_sales_notes_of_customer_ms")},
        {QStringLiteral("prtlvb"),
         {Value(note)},
         [c](ui::FormWindow& f) { c.print(f); },
         QStringLiteral("list_sales_delivery_note_ms")},
        {QStringLiteral("prtherfk"),
         {},
         [c](ui::FormWindow& f) {
             // Ten invoices again from the history of 2025.
             auto& h = dynamic_cast<sales::print::HistoryPrintForm&>(f);
             // Both ends belong to the range: 25199701 to 25199710 is ten numbers.
             h.sel_vanfak = QStringLiteral("25199701");
             h.sel_totfak = QStringLiteral("25199710");
             c.print(f);
         },
         QStringLiteral("list_sales_invoice_copies_ms")},
        {QStringLiteral("prtord2"),
         {},
         [c, ordering](ui::FormWindow& f) {
             auto& o = dynamic_cast<orders::ConfirmationPrint&>(f);
             o.klant = ordering;
             o.choices.set(orders::orderChoices().nafdruk, false);
             c.print(f);
         },
         QStringLiteral("list_sales_order_confirmations_ms")},
        {QStringLiteral("prtord"),
         {},
         [c, ordering](ui::FormWindow& f) {
             dynamic_cast<orders::OrderPrint&>(f).klantnr = ordering;
             c.print(f);
         },
         QStringLiteral("list_sales_orders_of_customer_ms")},
        {QStringLiteral("order_printetiket"),
         {Value(QStringLiteral("00000001"))},
         [c](ui::FormWindow& f) {
             // A box of 24 numbered labels of the order.
             auto& l = dynamic_cast<orders::LabelPrint&>(f);
             // From 1 to 24 inclusive makes the 24 labels; the order itself came in as the opening
             // value.
             l.choices.set(orders::orderChoices().vannr, Decimal(1));
             l.choices.set(orders::orderChoices().totnr, Decimal(24));
             c.print(f);
         },
         QStringLiteral("list_sales_order_labels_ms")},
        {QStringLiteral("prtmag"),
         {},
         [c](ui::FormWindow& f) {
             auto& m = dynamic_cast<quotes::PickNotePrint&>(f);
             // The range names three pick notes, 1 to 3.
             m.vanbon = QStringLiteral("00000001");
             m.totbon = QStringLiteral("00000003");
             c.print(f);
         },
         QStringLiteral("list_sales_pick_notes_ms")},
        {QStringLiteral("prtofferte"),
         {},
         [c](ui::FormWindow& f) {
             auto& q = dynamic_cast<quotes::QuotePrintForm&>(f);
             // This screen is opened without values, so the quote is chosen through its field,
             // unlike the delivery note above.
             q.choices.set(quotes::quotePrintFields().nummer, QStringLiteral("00000001"));
             c.print(f);
         },
         QStringLiteral("list_sales_quote_ms")},
        {QStringLiteral("userlog"), {}, {}, QStringLiteral("list_sales_users_logged_in_ms")},
    };
}

} // namespace orv::bench
