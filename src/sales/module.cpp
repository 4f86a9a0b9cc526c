#include "sales/module.h"

#include "platform/ui/form.h"
#include "sales/invoice/invoiceform.h"
#include "sales/transfer/transferform.h"

namespace orv::sales {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("updboek"), [] { return std::make_unique<TransferForm>(); });
    r.add(QStringLiteral("factuur"), [] { return std::make_unique<InvoiceForm>(); });
}

QString& lastInvoiceKind()
{
    static QString kind = QStringLiteral("F");
    return kind;
}

} // namespace orv::sales
