#include "quotes/module.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "quotes/oldorderforms.h"
#include "quotes/oldorders.h"
#include "quotes/quoteform.h"
#include "quotes/quoteprintform.h"
#include "routines/registry.h"
#include "routines/scoped.h"
#include "schema/quotes.h"

namespace orv::quotes {

namespace {

// The order a one-step conversion works on: the one named, else the current row of f_hopx.
QString currentOrder(std::span<const Value> args)
{
    if (!args.empty() && !text::trim(args[0].text()).isEmpty())
        return text::trim(args[0].text());
    data::DataSession& s = routines::defaultSession();
    if (data::Area* a = s.find(schema::f_hopx.name()); a && !a->eof())
        return text::trim(a->current()[schema::f_hopx.ho_nr]);
    return {};
}

Value convertOrder(std::span<const Value> args, bool invoice)
{
    const QString order = currentOrder(args);
    if (order.isEmpty())
        return Value(false);
    OlderOrders older(routines::defaultSession());
    older.ask = [](const QString& q) { return ui::showMessage(q, ui::MessageType::YesNo) == ui::AnswerYes; };
    return Value(older.convert(order, invoice).has_value());
}

} // namespace

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("vznord"), [] { return std::make_unique<OrderTakeOverForm>(); });
    r.add(QStringLiteral("cleanord"), [] { return std::make_unique<PurgeOrdersForm>(); });
    r.add(QStringLiteral("prtmag"), [] { return std::make_unique<PickNotePrint>(); });
    r.add(QStringLiteral("offerte"), [] { return std::make_unique<QuoteForm>(); });
    r.add(QStringLiteral("prtofferte"), [] { return std::make_unique<QuotePrintForm>(); });

    auto& routines = routines::registry();
    routines.add(
        QStringLiteral("OrderVzn"), [](std::span<const Value> a) { return convertOrder(a, false); },
        routines::Effect::Changes);
    routines.add(
        QStringLiteral("OrderFakt"), [](std::span<const Value> a) { return convertOrder(a, true); },
        routines::Effect::Changes);
}

} // namespace orv::quotes
