#include "quotes/module.h"

#include "documents/entries.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "quotes/oldorderforms.h"
#include "quotes/oldorders.h"
#include "quotes/quoteform.h"
#include "quotes/quotelines.h"
#include "quotes/quoteprintform.h"
#include "routines/numbering.h"
#include "routines/registry.h"
#include "routines/scoped.h"
#include "sales/undone.h"
#include "schema/documents.h"
#include "schema/quotes.h"
#include "schema/sales.h"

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

// A quote whose workstation died while it was being entered: a saved one keeps everything and only its note
// goes; an unsaved one takes its rubrics, lines and compositions with it and gives its number back.
void undoEntry(data::DataSession& session, const data::Record& note, const std::function<void()>& dropNote)
{
    using schema::docentry;
    const QString number = text::trim(note[docentry.de_number]);
    const QString series = text::trim(note[docentry.de_series]);
    data::Query q(session.database());
    auto h = q.from(schema::f_ofhpx);
    q.where(h.col(schema::f_ofhpx.oh_nr) == Value(number));
    const bool saved = !q.run(QStringLiteral("_offerteopgeslagen"))->eof();
    data::Transaction tx(session.database());
    if (!saved) {
        deleteQuoteLines(session, number);
        if (const qint64 n = number.toLongLong(); n > 0 && !series.isEmpty())
            routines::ReturnNumber(session, series, n);
    }
    dropNote();
    tx.commit();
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

    documents::registerEntryUndo(schema::f_ofhpx.name(), undoEntry);
    // A new delivery note or invoice that took older orders over and is undone gives them back.
    const auto giveBack = [](data::DataSession& session, const std::vector<data::Record>& lines) {
        OlderOrders(session).giveBack(lines);
    };
    sales::ordersUndone() = giveBack;

    auto& routines = routines::registry();
    routines.add(
        QStringLiteral("OrderVzn"), [](std::span<const Value> a) { return convertOrder(a, false); },
        routines::Effect::Changes);
    routines.add(
        QStringLiteral("OrderFakt"), [](std::span<const Value> a) { return convertOrder(a, true); },
        routines::Effect::Changes);
}

} // namespace orv::quotes
