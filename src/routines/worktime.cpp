/*
 * Works out the paid and the exact time of an hour registration in minutes and writes both back to
 * the row they came from.
 */
#include "routines/worktime.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "routines/dates.h"

namespace orv::routines {

WorkTimes werkTijden(const QString& begin, const QString& end, const QString& pause)
{
    if (orv::text::trim(end).isEmpty())
        return {QStringLiteral("00:00"), QStringLiteral("00:00")};
    const Decimal from = Uur2Min(begin);
    const Decimal to = Uur2Min(end);
    const Decimal rest = Uur2Min(pause);
    // From 08:07 to 16:50 with a pause of 00:30, paid is 16:45 less 08:15 less 00:30, so 08:00,
    // and exact is 08:13. An end before the begin gives a paid 00:00 and a negative exact time.
    Decimal paid = RNDUren(to, true) - RNDUren(from, false) - rest;
    if (paid.sign() <= 0)
        paid = Decimal();
    return {Min2Uur(paid, true), Min2Uur(to - from - rest, true)};
}

void WerkTijd(data::DataSession& session, const QString& alias)
{
    data::Area* area = alias.isEmpty() ? session.current() : session.find(alias);
    if (!area)
        throw Error(ErrorKind::Missing, QStringLiteral("Geen werkgebied %1").arg(alias));
    const WorkTimes t
        = werkTijden(area->value(QStringLiteral("rg_bw")).text(), area->value(QStringLiteral("rg_ew")).text(),
                     area->value(QStringLiteral("rg_pauze")).text());
    area->setValue(QStringLiteral("rg_tottijd"), Value(t.paid));
    area->setValue(QStringLiteral("rg_werktijd"), Value(t.exact));
}

} // namespace orv::routines
