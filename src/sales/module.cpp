#include "sales/module.h"

#include "platform/ui/form.h"
#include "sales/convert/takeoverform.h"
#include "sales/transfer/transferform.h"

namespace orv::sales {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("updboek"), [] { return std::make_unique<TransferForm>(); });
    r.add(QStringLiteral("faktvzn"), [] { return std::make_unique<TakeOverForm>(); });
}

} // namespace orv::sales
