/*
 * Gives the stock, price and composition routines their own work areas, so that a lookup never
 * disturbs the caller's areas. The area function hands out one area per table and session, and the
 * row helpers set the order on it and move it, so each call changes where the next one starts.
 * Path keeps the codes a recursion has entered.
 */
#include "routines/ownarea.h"

#include "platform/base/text.h"

namespace orv::routines::detail {

data::WorkArea& ownArea(data::DataSession& session, const data::TableDef& table)
{
    const QString alias = QStringLiteral("_r_") + table.name();
    // The alias alone is not enough: an area found under it is used again only when it stands on
    // this very table object, compared by address.
    if (auto* a = dynamic_cast<data::WorkArea*>(session.find(alias)); a && &a->table() == &table) {
        session.select(alias);
        return *a;
    }
    return session.open(table, alias);
}

std::optional<data::Record> findRow(data::WorkArea& area, const data::Tag& tag, const QString& key)
{
    area.setOrder(tag.index);
    if (!area.seek(key, true))
        return std::nullopt;
    return area.current();
}

std::vector<data::Record> rowsFrom(data::WorkArea& area, const data::Tag& tag, const QString& prefix)
{
    std::vector<data::Record> rows;
    area.setOrder(tag.index);
    area.seek(prefix, false);
    while (!area.eof()) {
        const data::Record& r = area.current();
        // The tag's order keeps equal prefixes together, so the first key without the prefix ends
        // the search.
        if (!area.keyOf(tag.index, r).startsWith(prefix))
            break;
        rows.push_back(r);
        area.skip();
    }
    return rows;
}

QString ArticleKey::key() const
{
    return text::padRight(group, 3) + code;
}

bool ArticleKey::empty() const
{
    return text::trim(group).isEmpty() && text::trim(code).isEmpty();
}

ArticleKey splitArticle(const QString& key)
{
    const QString k = text::trimRight(key);
    return ArticleKey {text::trimRight(k.left(3)), text::trimRight(k.mid(3))};
}

bool Path::enter(const QString& code)
{
    return codes_.insert(text::trimRight(code)).second;
}

void Path::leave(const QString& code)
{
    codes_.erase(text::trimRight(code));
}

bool Path::contains(const QString& code) const
{
    return codes_.count(text::trimRight(code)) > 0;
}

} // namespace orv::routines::detail
