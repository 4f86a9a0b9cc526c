/*
 * Ties the names by which the sales screens are opened to the code that makes them, and keeps the
 * kind of the last invoice form. registerForms also sets the hook for undone invoices, adds the
 * LevFakt routine and registers the entry undos.
 */
#include "sales/module.h"

#include "platform/ui/form.h"
#include "routines/registry.h"
#include "sales/convert/convert.h"
#include "sales/convert/takeoverform.h"
#include "sales/delivery/deliveryform.h"
#include "sales/entries.h"
#include "sales/invoice/invoiceform.h"
#include "sales/lists/notelists.h"
#include "sales/print/printforms.h"
#include "sales/transfer/transferform.h"

namespace orv::sales {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("updboek"), [] { return std::make_unique<TransferForm>(); });
    // The same form class as "updboek", told apart only by the constructor's argument.
    r.add(QStringLiteral("updboekold"), [] { return std::make_unique<TransferForm>(true); });
    r.add(QStringLiteral("faktvzn"), [] { return std::make_unique<TakeOverForm>(); });
    r.add(QStringLiteral("prtopvzn"), [] { return std::make_unique<OpenNotesPrint>(); });
    r.add(QStringLiteral("prtlvbop"), [] { return std::make_unique<NoteListPrint>(); });
    r.add(QStringLiteral("prtfak"), [] { return std::make_unique<print::InvoicePrintForm>(); });
    r.add(QStringLiteral("prtlvb"), [] { return std::make_unique<print::DeliveryNotePrintForm>(); });
    r.add(QStringLiteral("prtherfk"), [] { return std::make_unique<print::HistoryPrintForm>(); });
    r.add(QStringLiteral("factuur"), [] { return std::make_unique<InvoiceForm>(); });
    // An undone new invoice gives the delivery notes it took over back.
    InvoiceForm::takeOverUndone = [](data::DataSession& session, const std::vector<data::Record>& lines) {
        NoteConversion(session).giveBackLines(lines);
    };
    r.add(QStringLiteral("levbon"), [] { return std::make_unique<DeliveryNoteForm>(); });
    // The note shown on the delivery-note form as an invoice, its header deleted (a personal menu's command).
    routines::registry().add(
        QStringLiteral("LevFakt"),
        [](std::span<const Value>) {
            // The cast gives null both when no form is found and when the form found is of another
            // class; the routine then returns false and changes nothing.
            auto* form = dynamic_cast<DeliveryNoteForm*>(ui::FormRegistry::instance().find(QStringLiteral("levbon")));
            if (!form)
                return Value(false);
            return Value(form->createInvoice(true));
        },
        routines::Effect::Changes);
    registerEntryUndos();
}

// Returns a reference to one static string, so that a caller can assign the kind as well as read
// it. It is "F" until the first assignment.
QString& lastInvoiceKind()
{
    static QString kind = QStringLiteral("F");
    return kind;
}

} // namespace orv::sales
