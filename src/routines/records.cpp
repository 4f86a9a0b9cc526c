#include "routines/records.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/areaguard.h"
#include "routines/report.h"

namespace orv::routines {

using data::Area;
using data::DataSession;
using data::Record;

namespace {

// Runs `body` on the table's work area standing on the result of an exact lookup of the key on the tag; the
// table's state and then the caller's current work area are brought back afterwards.
template <class F>
auto withLookup(DataSession& session, const QString& table, const QString& tag, const Value& key, F body)
{
    detail::CallerArea caller(session);
    Area& a = xSELECT(session, table);
    data::SavedState keep(a);
    a.setOrder(tag);
    a.clearRange();
    const bool found = a.seek(detail::keyText(a, key), true);
    return body(a, found);
}

Record blankRecord(const data::TableDef& table)
{
    Record r(table);
    for (int i = 0; i < table.fieldCount(); ++i)
        r.load(i, Value::blank(data::valueTypeOf(table.field(i).type)));
    return r;
}

int fieldOf(const data::TableDef& table, const QString& field)
{
    const int i = table.fieldIndex(text::trim(field));
    if (i < 0)
        throw Error(ErrorKind::Missing, QStringLiteral("Veld %1 bestaat niet in %2").arg(field, table.name()));
    return i;
}

// The table by name: the one open under that alias, else the dossier's table of that name.
const data::TableDef& tableNamed(const DataSession& session, const QString& table)
{
    if (const Area* a = session.find(text::trim(table)))
        return a->table();
    if (const data::TableDef* t = session.database().dictionary().find(text::trim(table).toLower()))
        return *t;
    throw Error(ErrorKind::Missing, QStringLiteral("Tabel %1 bestaat niet").arg(table));
}

// Applies `write` to the locked current row as one change: in an unbuffered area it is stored in one step,
// or not at all; in a buffered area it waits for the commit like any other change.
void writeAsOne(Area& a, const std::function<void()>& write)
{
    if (a.buffering() != data::Buffering::None) {
        write();
        return;
    }
    a.setBuffering(data::Buffering::Row);
    try {
        write();
        a.commit(false);
    } catch (...) {
        a.revert();
        a.setBuffering(data::Buffering::None);
        throw;
    }
    a.setBuffering(data::Buffering::None);
}

bool commitCurrent(DataSession& session, bool force)
{
    Area* a = session.current();
    if (!a || a->buffering() == data::Buffering::None || !a->hasPending())
        return true;
    try {
        a->commit(force);
        return true;
    } catch (const Error& e) {
        reportError(e);
        return false;
    }
}

} // namespace

Value GetDataField(DataSession& session, const QString& table, const QString& tag, const Value& key,
                   const QString& field, bool* found)
{
    return withLookup(session, table, tag, key, [&](Area& a, bool hit) {
        const int i = fieldOf(a.table(), field);
        const data::FieldDef& f = a.table().field(i);
        if (found)
            *found = hit;
        if (!hit)
            return Value::blank(data::valueTypeOf(f.type));
        if (f.type == data::FieldType::Char)
            return Value(text::padRight(a.value(i).text(), f.width));
        return a.value(i);
    });
}

Record GetDataRecord(DataSession& session, const QString& table, const QString& tag, const Value& key, bool* found)
{
    return withLookup(session, table, tag, key, [&](Area& a, bool hit) {
        if (found)
            *found = hit;
        if (!hit)
            return blankRecord(a.table());
        Record r = a.current();
        r.clearChanges();
        return r;
    });
}

bool RecordExists(DataSession& session, const QString& table, const QString& tag, const Value& key, Record& record)
{
    bool found = false;
    record = GetDataRecord(session, table, tag, key, &found);
    for (int i = 0; i < record.table()->fieldCount(); ++i)
        if (record.table()->field(i).type == data::FieldType::Memo)
            record.load(i, Value::blank(ValueType::Memo));
    return found;
}

bool UpdateDataField(DataSession& session, const QString& table, const QString& tag, const Value& key,
                     const QString& field, const Value& value)
{
    return withLookup(session, table, tag, key, [&](Area& a, bool hit) {
        const int i = fieldOf(a.table(), field);
        if (!hit || !a.tryLock())
            return false;
        try {
            writeAsOne(a, [&] { a.setValue(i, value); });
        } catch (...) {
            a.unlock();
            throw;
        }
        a.unlock();
        return true;
    });
}

UpdateResult UpdateDataRecord(DataSession& session, const QString& table, const Record& record)
{
    const data::TableDef& def = tableNamed(session, table);
    const int primary = def.primaryTag();
    if (primary < 0)
        return UpdateResult::NoPrimaryTag;
    Record row(def);
    row.copyByName(record);
    const QString key = data::keys::keyText(def, def.tagDef(primary), row);
    return withLookup(session, table, def.tagDef(primary).name, Value(key), [&](Area& a, bool hit) {
        if (!hit)
            return UpdateResult::NoRow;
        if (!a.tryLock())
            return UpdateResult::Locked;
        try {
            writeAsOne(a, [&] { a.gather(row); });
        } catch (...) {
            a.unlock();
            throw;
        }
        a.unlock();
        return UpdateResult::Written;
    });
}

QString GetPrimaryIndex(DataSession& session, const QString& table)
{
    const data::TableDef& def = tableNamed(session, table);
    const int primary = def.primaryTag();
    return primary < 0 ? QString() : def.tagDef(primary).name;
}

void xInsert(DataSession& session, const QString& table, const Record& record)
{
    detail::CallerArea caller(session);
    xSELECT(session, table).appendRecord(record);
}

bool xTableUpdate(DataSession& session)
{
    return commitCurrent(session, true);
}

bool UpdData(DataSession& session)
{
    return commitCurrent(session, false);
}

QString UpdatedFields(DataSession& session, const QString& alias)
{
    const Area* a = session.find(text::trim(alias));
    if (!a || a->buffering() == data::Buffering::None || a->eof())
        return QStringLiteral("GEEN");
    QString out;
    const Record& row = a->current();
    for (int i = 0; i < a->table().fieldCount(); ++i)
        if (row.changed(i))
            out += a->table().field(i).name + QStringLiteral(" ; ");
    return out.isEmpty() ? QStringLiteral("GEEN") : out;
}

void xRecall(DataSession& session, const QString& alias, const QString& mainTag,
             const std::function<QString(const Record&)>& key, const std::function<bool(const Record&)>& filter)
{
    detail::CallerArea caller(session);
    Area& a = xSELECT(session, alias);
    data::SavedState keep(a);
    const bool showDeleted = session.showDeleted();
    const int tag = a.table().tagIndex(text::trim(mainTag).toLower());
    if (tag < 0)
        throw Error(ErrorKind::Missing, QStringLiteral("Index %1 bestaat niet in %2").arg(mainTag, a.table().name()));
    a.clearFilter();
    a.clearRange();
    try {
        session.setShowDeleted(true);
        a.setOrder(-1);
        for (a.goBottom(); !a.eof() && !a.bof(); a.skip(-1)) {
            const Record row = a.current();
            if (!row.deleted() || (filter && !filter(row)))
                continue;
            const QString k = key ? key(row) : a.keyOf(tag, row);
            if (text::trim(k).isEmpty())
                continue;
            session.setShowDeleted(false);
            a.setOrder(tag);
            const bool live = a.seek(k, true);
            session.setShowDeleted(true);
            a.setOrder(-1);
            a.goTo(row.recno());
            if (!live)
                a.recall();
        }
    } catch (...) {
        session.setShowDeleted(showDeleted);
        throw;
    }
    session.setShowDeleted(showDeleted);
}

bool CheckFieldExist(DataSession& session, const QString& table, const QString& field)
{
    if (text::trim(table).isEmpty()) {
        showMessage(QStringLiteral("Geen file"));
        return false;
    }
    if (text::trim(field).isEmpty()) {
        showMessage(QStringLiteral("Geen veld"));
        return false;
    }
    const data::TableDef& def = tableNamed(session, table);
    Area* open = session.find(text::trim(table));
    if (open)
        session.select(open->alias());
    const int i = def.fieldIndex(text::trim(field));
    if (i < 0)
        return false;
    // A table of the dossier may lack an optional field until the dossier is brought up to date.
    const bool inDictionary = session.database().dictionary().find(def.name()) == &def;
    return !inDictionary || session.database().hasColumn(def, i);
}

qint64 xReccount(DataSession& session, const QString& table)
{
    const data::TableDef& def = tableNamed(session, table);
    if (session.database().dictionary().find(def.name()) == &def) {
        // A work area of its own, with the default settings: no filter, deleted rows hidden.
        DataSession own(session.databasePtr());
        return own.select(def).count();
    }
    const auto* cursor = dynamic_cast<const data::Cursor*>(session.find(text::trim(table)));
    qint64 n = 0;
    if (cursor)
        for (const auto& r : cursor->rows())
            n += r.deleted() ? 0 : 1;
    return n;
}

data::Cursor& CreateCursor(DataSession& session, const QString& table, const QString& cursorName)
{
    const data::TableDef& def = tableNamed(session, table);
    if (session.database().dictionary().find(def.name()) != &def)
        throw Error(ErrorKind::Invalid, QStringLiteral("%1 is geen tabel van het dossier").arg(table));
    data::Query q(session.database());
    auto from = q.from(def);
    for (int i = 0; i < def.fieldCount(); ++i)
        if (def.field(i).type != data::FieldType::Memo)
            q.select(from.col(def.field(i).name));
    q.showDeleted(session.showDeleted());
    auto rows = q.run(QStringLiteral("createcursor"));

    auto cursor = std::make_unique<data::Cursor>(data::CursorDef::like(def, cursorName), cursorName);
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        Record r = blankRecord(cursor->table());
        r.copyByName(rows->current());
        r.setDeleted(rows->current().deleted());
        cursor->addRow(std::move(r));
    }
    detail::CallerArea caller(session);
    data::Cursor& added = session.addCursor(std::move(cursor));
    added.goTop();
    return added;
}

Decimal ZeroIsOne(const Decimal& number)
{
    return number.isZero() ? Decimal(1) : number;
}

bool Switch()
{
    static std::optional<bool> pv_switch;
    pv_switch = pv_switch ? !*pv_switch : false;
    return *pv_switch;
}

} // namespace orv::routines
