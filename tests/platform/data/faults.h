// Faults planted in a test database: every write of the chosen tables counts down one counter in the
// database itself, and the write that brings it to 0 fails as a full disk would, on either engine. A loop
// that fails write 1, then write 2 and so on covers every failure point of a short scenario.
#pragma once

#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/dictionary.h"
#include "platform/data/query.h"

#include <QString>
#include <vector>

namespace orv::test {

// Every write of the tables counts down one fault counter in the database itself; the write
// that brings it to 0 fails as a full disk would, on either engine.
inline void installFaults(data::Database& db, const std::vector<const data::TableDef*>& tables)
{
    auto& c = db.connection();
    c.exec(QStringLiteral("CREATE TABLE orv_fault (n BIGINT)"));
    c.exec(QStringLiteral("INSERT INTO orv_fault VALUES (-1)"));
    const bool pg = db.dialect() == data::Dialect::Postgres;
    if (pg)
        c.exec(QStringLiteral("CREATE FUNCTION orv_fault() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "UPDATE orv_fault SET n = n - 1; "
                              "IF (SELECT n FROM orv_fault) = 0 THEN RAISE EXCEPTION 'schijf vol'; END IF; "
                              "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$"));
    for (const data::TableDef* t : tables) {
        const QString table = t->name();
        if (pg) {
            c.exec(QStringLiteral("CREATE TRIGGER orv_fault_%1 BEFORE INSERT OR UPDATE OR DELETE ON %1 "
                                  "FOR EACH ROW EXECUTE FUNCTION orv_fault()")
                       .arg(table));
            continue;
        }
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            c.exec(QStringLiteral("CREATE TRIGGER orv_fault_%1_%2 BEFORE %2 ON %1 BEGIN "
                                  "UPDATE orv_fault SET n = n - 1; "
                                  "SELECT RAISE(ABORT, 'schijf vol') WHERE (SELECT n FROM orv_fault) = 0; END")
                       .arg(table, QString::fromLatin1(op)));
    }
}

inline void installFaults(data::Database& db, const data::Dictionary& dictionary)
{
    installFaults(db, dictionary.tables());
}

// The n-th write from now fails; -1: none does.
inline void failWrite(data::Database& db, int n)
{
    db.connection().exec(QStringLiteral("UPDATE orv_fault SET n = %1").arg(n));
}

// Every column of every row of the tables as one text: two snapshots are equal when a failed write left
// the tables wholly as they were.
inline QString snapshot(data::Database& db, const std::vector<const data::TableDef*>& tables)
{
    QString out;
    for (const data::TableDef* t : tables) {
        data::Query q(db);
        q.select(q.from(*t).all());
        auto c = q.run(QStringLiteral("_snapshot"));
        for (c->goTop(); !c->eof(); c->skip())
            for (int i = 0; i < c->table().fieldCount(); ++i)
                out += c->current().value(i).debugText() + u'|';
    }
    return out;
}

} // namespace orv::test
