/*
 * Brings one table at a time into line with its definition and reports through three optional
 * callbacks. table() runs the steps in order: structure, indexes, packing, then the key check and
 * a second structure update. keyCheck() takes its candidates from doubtfulRows(), lets the pick
 * callback choose among them and marks the chosen rows as deleted. An Error in a structure, index
 * or packing step is told, and the next step still runs.
 */
#include "shell/repair.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/area.h"
#include "platform/data/session.h"
#include "routines/text.h"

#include <algorithm>

namespace orv::shell {

DatabaseRepair::DatabaseRepair(data::Database& db) : db_(db) { }

// The callback may be unset, and calling an empty std::function would throw.
void DatabaseRepair::say(const QString& s) const
{
    if (status)
        status(s);
}

bool DatabaseRepair::current(const data::TableDef& t)
{
    return db_.checkStructure(t).current();
}

void DatabaseRepair::tell(const Error& e) const
{
    if (message)
        message(e.message());
}

void DatabaseRepair::update(const data::TableDef& t)
{
    // Each index on its own: one that double keys refuse leaves the others made, and says why.
    std::vector<Error> failures;
    try {
        db_.updateStructure(t, &failures);
    } catch (const Error& e) {
        tell(e);
    }
    // Told after the try block, so index failures gathered before an exception are reported as
    // well.
    for (const Error& e : failures)
        tell(e);
}

bool DatabaseRepair::table(const data::TableDef& t, const RepairOptions& options)
{
    const QString name = t.name();
    if (!current(t)) {
        say(QStringLiteral("updating %1..").arg(name));
        update(t);
    }
    // The update above may have failed and left no table, so its existence is tested again here
    // and before packing.
    if (options.repair && db_.tableExists(t)) {
        say(QStringLiteral("reparatie %1..").arg(name));
        try {
            for (const Error& e : db_.rebuildIndexes(t))
                tell(e);
        } catch (const Error& e) {
            tell(e);
        }
    }
    if (options.pack && db_.tableExists(t)) {
        say(QStringLiteral("packing %1..").arg(name));
        try {
            db_.pack(t);
        } catch (const Error& e) {
            if (message)
                message(QStringLiteral("Error packing table : %1\n%2").arg(name, e.message()));
        }
    }
    bool synchronous = true;
    // A table that is still not current gets the key check without being asked for, because double
    // keys can be what kept an index from being made. A current table without the control option
    // skips this block and counts as synchronous.
    if (options.control || !current(t)) {
        if (t.primaryTag() >= 0 && db_.tableExists(t)) {
            say(QStringLiteral("checking %1..").arg(name));
            if (keyCheck(t)) {
                say(QStringLiteral("packing %1..").arg(name));
                try {
                    db_.pack(t);
                } catch (const Error& e) {
                    tell(e);
                }
            }
        }
        // Tried again now that the offending rows may be gone; the structure check after it gives
        // the result.
        update(t);
        synchronous = current(t);
    }
    return synchronous;
}

DoubtfulRows DatabaseRepair::doubtfulRows(const data::TableDef& t)
{
    DoubtfulRows out;
    const int p = t.primaryTag();
    if (p < 0)
        return out;
    const data::TagDef& tag = t.tagDef(p);
    // A key of one segment is examined only when it is text; a key of several segments is examined
    // whatever its types.
    if (tag.segments.size() == 1) {
        const data::FieldType type = t.field(tag.segments.front().field).type;
        if (type != data::FieldType::Char && type != data::FieldType::Memo)
            return out;
    }
    for (const auto& f : t.fields())
        out.headers << f.name;
    out.headers << QStringLiteral("recno") << QStringLiteral("deleted");

    struct Row {
        QString key;
        bool inTag;
        data::Record record;
    };
    std::vector<Row> rows;
    {
        // shared_from_this() requires that the database is owned by a shared_ptr.
        data::DataSession s(db_.shared_from_this());
        auto& a = s.select(t);
        for (a.goTop(); !a.eof(); a.skip()) {
            const data::Record& r = a.current();
            QString key = data::keys::keyText(t, tag, r);
            // Cut or padded to exactly 100 characters, so keys that differ only beyond that length
            // count as equal.
            key = key.leftJustified(100, QLatin1Char(' '), true);
            rows.push_back({key, data::keys::conditionsHold(t, tag, r), r});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });

    std::vector<size_t> listed;
    // Keeps a row from being listed twice: in a run of three equal keys the middle row is met as
    // the second of one pair and the first of the next.
    const auto list = [&](size_t i) {
        if (std::find(listed.begin(), listed.end(), i) == listed.end())
            listed.push_back(i);
    };
    QString lastKey;
    std::optional<size_t> last;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (text::trim(row.key).isEmpty() || routines::illegalChar(Value(text::trimRight(row.key)))) {
            list(i);
        } else if (row.inTag && last && row.key == lastKey) {
            list(*last);
            list(i);
        }
        // Only rows inside the tag's condition become the row to compare with. With equal keys
        // that are in, out and in again, the first and third are listed as doubled and the middle
        // one is passed over.
        if (row.inTag) {
            last = i;
            lastKey = row.key;
        }
    }
    std::sort(listed.begin(), listed.end());
    for (size_t i : listed) {
        const data::Record& r = rows[i].record;
        QStringList cells;
        for (int f = 0; f < t.fieldCount(); ++f)
            cells << text::trimRight(r.value(f).text());
        cells << QString::number(r.recno()) << QStringLiteral("0");
        out.rows.push_back(cells);
        out.recnos.push_back(r.recno());
    }
    return out;
}

bool DatabaseRepair::keyCheck(const data::TableDef& t)
{
    const DoubtfulRows found = doubtfulRows(t);
    if (found.rows.empty() || !pick)
        return false;
    const auto marks = pick(found);
    if (!marks)
        return false;
    bool deleted = false;
    // The marks match recnos by position; the double bound guards against a list of marks that is
    // shorter.
    for (size_t i = 0; i < found.recnos.size() && i < marks->size(); ++i) {
        if (!(*marks)[i])
            continue;
        db_.setDeleted(t, found.recnos[i], true);
        deleted = true;
    }
    return deleted;
}

} // namespace orv::shell
