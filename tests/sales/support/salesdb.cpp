/*
 * Backs sales tests with a database opened on the engine's target and brought up to date before
 * each test. Setup picks a dictionary, opens the database, starts a session on it and diverts
 * messages into a list. The helpers that add, read and count rows work on that same database, so
 * they need setup to have run.
 */
#include "salesdb.h"

#include "schema/all.h"

#include <map>
#include <mutex>

namespace orv::test {

namespace {

// One dictionary per list of tables, kept for the run: databases hold on to theirs.
const data::Dictionary& dictionaryOf(const std::vector<const data::TableDef*>& tables)
{
    if (tables.empty())
        return schema::allTables();
    static std::mutex guard;
    // The key is the pointer sequence, so {A, B} and {B, A} get separate dictionaries. Returned
    // references stay valid as the map grows, since entries are never erased.
    static std::map<std::vector<const data::TableDef*>, std::unique_ptr<data::Dictionary>> kept;
    const std::lock_guard lock(guard);
    auto& d = kept[tables];
    if (!d) {
        d = std::make_unique<data::Dictionary>();
        for (const data::TableDef* t : tables)
            d->add(*t);
    }
    return *d;
}

} // namespace

void SalesDatabase::SetUp()
{
    EngineTest::SetUp();
    session.reset();
    dictionary_ = &dictionaryOf(tables_);
    db = data::Database::open(target(), *dictionary_);
    db->updateAll();
    session = std::make_unique<data::DataSession>(db);
    // The hook captures this fixture and answers Ok at once, so TearDown must put the previous one
    // back before the fixture is destroyed.
    previousHook_ = session::setMessageHook([this](const session::MessageRequest& m) {
        const std::lock_guard<std::mutex> hold(messagesLock_); // workstations on threads of their own
        messages.append(m.text);
        return session::AnswerOk;
    });
}

void SalesDatabase::TearDown()
{
    session::setMessageHook(previousHook_);
    EngineTest::TearDown();
}

std::shared_ptr<data::Database> SalesDatabase::openAgain() const
{
    return data::Database::open(target(), *dictionary_);
}

void SalesDatabase::add(const data::TableDef& table, Fields values)
{
    data::Record r(table);
    // Fields left out of `values` keep whatever a new Record holds.
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    db->insertRow(table, r);
}

std::vector<data::Record> SalesDatabase::rows(const data::TableDef& table, const QString& field,
                                              const Value& value) const
{
    data::Query q(*db);
    auto a = q.from(table);
    q.where(a.col(field) == value).select(a.all());
    auto c = q.run(QStringLiteral("_t"));
    std::vector<data::Record> out;
    for (c->goTop(); !c->eof(); c->skip())
        out.push_back(c->current());
    return out;
}

data::Record SalesDatabase::first(const data::TableDef& table,
                                  const std::function<data::Cond(const data::Query::TableRef&)>& where) const
{
    data::Query q(*db);
    auto t = q.from(table);
    q.where(where(t)).select(t.all());
    auto rows = q.run(QStringLiteral("t"));
    rows->goTop();
    // No match gives a newly built record, not an error; with several matches, only the first is
    // returned.
    return rows->eof() ? data::Record(table) : rows->current();
}

qint64 SalesDatabase::count(const data::TableDef& table) const
{
    data::DataSession s(db);
    return s.select(table).count();
}

} // namespace orv::test
