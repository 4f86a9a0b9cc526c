/*
 * Brings badge codes to one six-character form, so that seeking and comparing on the badge field
 * see the same text, and reads the worker and hour-kind lists for combo boxes through the shared
 * area that ownArea() gives per table.
 */
#include "hours/personnel.h"

#include "hours/registrations.h"
#include "platform/base/text.h"
#include "schema/projects.h"

namespace orv::hours {

using schema::f_pnpx;
using schema::f_uspx;

QString padBadge(const QString& badge)
{
    const QString t = text::trim(badge);
    // The last argument cuts a longer code to its first six characters: 42 becomes 000042, 1234567
    // becomes 123456.
    return t.isEmpty() ? t : t.rightJustified(6, QLatin1Char('0'), true);
}

QString badgeRefusal(data::DataSession& session, const QString& worker, const QString& badge)
{
    const QString code = padBadge(badge);
    if (code.isEmpty())
        return {};
    data::WorkArea& pn = ownArea(session, f_pnpx);
    pn.setOrder(f_pnpx.batch);
    // Several rows can carry the same badge, so the walk passes the worker's own row and goes on
    // to the next holder.
    for (pn.seek(code, true); !pn.eof() && text::trim(pn[f_pnpx.pn_batch]) == code; pn.skip())
        if (text::trim(pn[f_pnpx.pn_code]) != text::trim(worker))
            return text::trim(pn[f_pnpx.pn_naam]) + QStringLiteral(" heeft reeds deze badge-code !");
    return {};
}

namespace {

std::vector<ui::ComboBox::Item> items(data::DataSession& session, const data::TableDef& table, const data::Tag& order,
                                      int shown, int code)
{
    std::vector<ui::ComboBox::Item> out;
    data::WorkArea& a = ownArea(session, table);
    a.setOrder(order);
    // Only trailing blanks are cut from the code, so a leading blank still counts.
    for (a.goTop(); !a.eof(); a.skip())
        out.push_back({text::trim(a.value(shown).text()), Value(text::trimRight(a.value(code).text()))});
    return out;
}

} // namespace

std::vector<ui::ComboBox::Item> workerItems(data::DataSession& session)
{
    return items(session, f_pnpx, f_pnpx.naam, f_pnpx.pn_naam.index, f_pnpx.pn_code.index);
}

std::vector<ui::ComboBox::Item> hourKindItems(data::DataSession& session)
{
    return items(session, f_uspx, f_uspx.oms, f_uspx.us_oms.index, f_uspx.us_cod.index);
}

} // namespace orv::hours
