#include "purchasing/module.h"

#include "platform/ui/form.h"
#include "purchasing/orderform.h"
#include "purchasing/orderprint.h"
#include "purchasing/proposalforms.h"
#include "purchasing/purgeform.h"
#include "purchasing/receiptforms.h"

namespace orv::purchasing {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("bestel"), [] { return std::make_unique<OrderForm>(); });
    r.add(QStringLiteral("bstvst"), [] { return std::make_unique<MinimumStockForm>(); });
    r.add(QStringLiteral("bstvsupd"), [] { return std::make_unique<ProposalForm>(); });
    r.add(QStringLiteral("cleanbst"), [] { return std::make_unique<PurgeForm>(); });
    r.add(QStringLiteral("prtbst"), [] { return std::make_unique<OrderPrintForm>(); });
    r.add(QStringLiteral("bstkeur"), [] { return std::make_unique<ApprovalForm>(); });
    r.add(QStringLiteral("afboek"), [] { return std::make_unique<ReceiptScreen>(); });
    r.add(QStringLiteral("afbart"), [] { return std::make_unique<ReceiptDialog>(); });
}

} // namespace orv::purchasing
