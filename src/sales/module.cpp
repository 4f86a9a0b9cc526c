#include "sales/module.h"

#include "platform/ui/form.h"
#include "sales/convert/takeoverform.h"
#include "sales/delivery/deliveryform.h"
#include "sales/invoice/invoiceform.h"
#include "sales/lists/notelists.h"
#include "sales/transfer/transferform.h"

namespace orv::sales {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("updboek"), [] { return std::make_unique<TransferForm>(); });
    r.add(QStringLiteral("factuur"), [] { return std::make_unique<InvoiceForm>(); });
    r.add(QStringLiteral("levbon"), [] { return std::make_unique<DeliveryNoteForm>(); });
    r.add(QStringLiteral("faktvzn"), [] { return std::make_unique<TakeOverForm>(); });
    r.add(QStringLiteral("prtopvzn"), [] { return std::make_unique<OpenNotesPrint>(); });
    r.add(QStringLiteral("prtlvbop"), [] { return std::make_unique<NoteListPrint>(); });
}

QString& lastInvoiceKind()
{
    static QString kind = QStringLiteral("F");
    return kind;
}

} // namespace orv::sales
