/*
 * Copies the step table into memory once and keeps for each slot the number of the step it has
 * reached, where 0 marks a free slot. Starting a cycle and moving it on both pass through
 * nextThread, which raises the number, reports the step to the history callback and then
 * dispatches it.
 */
#include "masterdata/customers/weighcycle.h"

#include "platform/base/text.h"
#include "platform/data/area.h"
#include "platform/data/session.h"
#include "schema/customers.h"

#include <QStringList>

namespace orv::masterdata::customers {

using schema::cyclus;

const QStringList& WeighCycle::functionCodes()
{
    static const QStringList codes {QStringLiteral("PBT"), QStringLiteral("OBR"), QStringLiteral("RBD"),
                                    QStringLiteral("WCD"), QStringLiteral("RWG"), QStringLiteral("PTK"),
                                    QStringLiteral("SMS")};
    return codes;
}

WeighCycle::WeighCycle(data::DataSession& session, History history) : history_(std::move(history))
{
    data::Area& a = session.select(cyclus);
    // The order comes before the walk, because a row's place in steps_ becomes its step number.
    a.setOrder(cyclus.code);
    for (a.goTop(); !a.eof(); a.skip()) {
        const data::Record& r = a.current();
        steps_.push_back(
            {r[cyclus.cyc_func],
             r[cyclus.cyc_oms],
             {r[cyclus.cyc_par1], r[cyclus.cyc_par2], r[cyclus.cyc_par3], r[cyclus.cyc_par4], r[cyclus.cyc_par5]}});
    }
    threads_.fill(0);
    active_ = 0;
    // Already calls the history callback for step 1, so the callback must be usable while this
    // object is still being constructed.
    startThread();
}

QString WeighCycle::historyLine(const Step& s)
{
    return text::trim(s.oms) + QStringLiteral(" [") + text::trim(s.func) + QStringLiteral("] ...");
}

int WeighCycle::step(int slot) const
{
    // Slots count from 1 and the array from 0. A slot outside 1 to 10 gives 0, the same answer as
    // a free slot.
    return slot >= 1 && slot <= slotCount ? threads_[static_cast<size_t>(slot - 1)] : 0;
}

bool WeighCycle::startThread()
{
    if (steps_.empty())
        return false; // a cycle without steps does not start
    // The lowest free slot wins; nextThread then takes it from 0 to 1, which marks it as taken.
    for (int slot = 1; slot <= slotCount; ++slot)
        if (threads_[static_cast<size_t>(slot - 1)] == 0) {
            ++active_;
            nextThread(slot);
            return true;
        }
    return false;
}

bool WeighCycle::nextThread(int slot)
{
    if (slot < 1 || slot > slotCount)
        return false;
    int& at = threads_[static_cast<size_t>(slot - 1)];
    // With three steps a slot at 3 stays at 3, and so stays taken.
    if (at >= static_cast<int>(steps_.size()))
        return false; // no next step
    // Raised before it is used: step n is steps_[n - 1], and execThread reads the new number back
    // through step.
    ++at;
    if (history_)
        history_(at, historyLine(steps_[static_cast<size_t>(at - 1)]));
    execThread(slot);
    return true;
}

void WeighCycle::execThread(int slot)
{
    const int at = step(slot);
    if (at < 1 || at > static_cast<int>(steps_.size()))
        return;
    const QString func = text::trim(steps_[static_cast<size_t>(at - 1)].func);
    // None of the recognised codes has an action yet; any other code is passed over.
    (void)functionCodes().contains(func);
}

} // namespace orv::masterdata::customers
