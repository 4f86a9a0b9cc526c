/*
 * Ties the names under which purchasing screens are opened to the classes that implement them.
 * Each entry holds a small factory, so registering builds no form; one comes into being when the
 * registry calls its factory.
 */
#include "purchasing/module.h"

#include "platform/ui/form.h"
#include "purchasing/listforms.h"
#include "purchasing/orderform.h"
#include "purchasing/orderprint.h"
#include "purchasing/proposalforms.h"
#include "purchasing/purgeform.h"
#include "purchasing/receiptforms.h"

namespace orv::purchasing {

// Has to run before one of these names is asked for. The names are shared text: the order form
// opens besthis, prtopbst2, afboek, cleanbst and bstvst from its menu and gives prtbst as its
// print form, so a name changed here must change there too.
void registerForms()
{

    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("bestel"), [] { return std::make_unique<OrderForm>(); });
    r.add(QStringLiteral("bstvst"), [] { return std::make_unique<MinimumStockForm>(); });
    r.add(QStringLiteral("ordbestel"), [] { return std::make_unique<ProposalFromOrder>(); });
    r.add(QStringLiteral("bstvsupd"), [] { return std::make_unique<ProposalForm>(); });
    r.add(QStringLiteral("cleanbst"), [] { return std::make_unique<PurgeForm>(); });
    r.add(QStringLiteral("prtbst"), [] { return std::make_unique<OrderPrintForm>(); });
    r.add(QStringLiteral("bstkeur"), [] { return std::make_unique<ApprovalForm>(); });
    r.add(QStringLiteral("besthis"), [] { return std::make_unique<HistoryForm>(); });
    r.add(QStringLiteral("bestcon"), [] { return std::make_unique<ConsultationForm>(); });
    r.add(QStringLiteral("prtbscon"), [] { return std::make_unique<ConsultationPrint>(); });
    r.add(QStringLiteral("bstterm"), [] { return std::make_unique<TermsForm>(); });
    r.add(QStringLiteral("prtbterm"), [] { return std::make_unique<TermsPrint>(); });
    r.add(QStringLiteral("prtopbst2"), [] { return std::make_unique<OrderListsPrint>(); });
    r.add(QStringLiteral("prtopbst"), [] { return std::make_unique<OpenOrdersPrint>(); });
    r.add(QStringLiteral("afboek"), [] { return std::make_unique<ReceiptScreen>(); });
    r.add(QStringLiteral("afbart"), [] { return std::make_unique<ReceiptDialog>(); });
}

} // namespace orv::purchasing
