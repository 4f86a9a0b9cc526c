/*
 * Lets a test choose which write to a set of tables fails, using triggers inside the database, so
 * that the code under test runs unchanged. installWriteFaults must run before failWrite, which
 * sets the counter the triggers share.
 */
#include "faults.h"

#include "platform/data/database.h"

namespace orv::test {

void installWriteFaults(data::Database& db, const std::vector<const data::TableDef*>& tables)
{
    auto& c = db.connection();
    c.exec(QStringLiteral("CREATE TABLE orv_fault (n BIGINT)"));
    // From -1 the counter only moves further from 0, so nothing fails until a test sets it.
    c.exec(QStringLiteral("INSERT INTO orv_fault VALUES (-1)"));
    const bool pg = db.dialect() == data::Dialect::Postgres;
    if (pg)
        c.exec(QStringLiteral("CREATE FUNCTION orv_fault() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "UPDATE orv_fault SET n = n - 1; "
                              "IF (SELECT n FROM orv_fault) = 0 THEN RAISE EXCEPTION 'schijf vol'; END IF; "
                              "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$"));
    for (const data::TableDef* table : tables) {
        if (pg) {
            c.exec(QStringLiteral("CREATE TRIGGER orv_fault_%1 BEFORE INSERT OR UPDATE OR DELETE ON %1 "
                                  "FOR EACH ROW EXECUTE FUNCTION orv_fault()")
                       .arg(table->name()));
            continue;
        }
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            c.exec(QStringLiteral("CREATE TRIGGER orv_fault_%1_%2 BEFORE %2 ON %1 BEGIN "
                                  "UPDATE orv_fault SET n = n - 1; "
                                  "SELECT RAISE(ABORT, 'schijf vol') WHERE (SELECT n FROM orv_fault) = 0; END")
                       .arg(table->name(), QString::fromLatin1(op)));
    }
}

// A refused statement also takes back its own countdown. After a failure the next write is
// therefore refused too, until the counter is set anew.
void failWrite(data::Database& db, int n)
{
    db.connection().exec(QStringLiteral("UPDATE orv_fault SET n = %1").arg(n));
}

} // namespace orv::test
