/*
 * Ties each form name to a factory that makes a new window, after registering the undo of
 * unfinished orders.
 */
#include "orders/module.h"

#include "orders/dialogs.h"
#include "orders/entries.h"
#include "orders/orderform.h"
#include "orders/prints.h"
#include "platform/ui/form.h"

namespace orv::orders {

void registerForms()
{
    registerEntryUndo();
    auto& r = ui::FormRegistry::instance();
    // Callers open forms by these names: the order form's menu asks for "afroep", "ordvzn" and
    // "ordcompstatus", so a renamed entry has to change there too.
    r.add(QStringLiteral("order"), [] { return std::make_unique<OrderForm>(); });
    r.add(QStringLiteral("ordvzn"), [] { return std::make_unique<OrdersToNoteForm>(); });
    r.add(QStringLiteral("afroep"), [] { return std::make_unique<CallOffForm>(); });
    r.add(QStringLiteral("prtord2"), [] { return std::make_unique<ConfirmationPrint>(); });
    r.add(QStringLiteral("prtord"), [] { return std::make_unique<OrderPrint>(); });
    r.add(QStringLiteral("order_printetiket"), [] { return std::make_unique<LabelPrint>(); });
    r.add(QStringLiteral("ordcompstatus"), [] { return std::make_unique<ComponentStatusForm>(); });
}

} // namespace orv::orders
