/*
 * Hands the data-layer tests their shared table definitions, a database per test on each engine,
 * and helpers that write and count rows. The table objects are built once, at first use, and the
 * dictionary is filled from them, so a database, a record and a field reference in a test mean the
 * same definitions. SetUp picks the target, opens the database, brings the tables into it and then
 * starts the session; TearDown goes the other way. ORV_TEST_PG decides whether the server engine
 * takes part, and its text is the base for the connection.
 */
#include "fixture.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace orv::test {

const Klant& klant()
{
    static const Klant k;
    return k;
}

const Order& order()
{
    static const Order o;
    return o;
}

const Land& land()
{
    static const Land l;
    return l;
}

const data::Dictionary& testDictionary()
{
    static data::Dictionary d = [] {
        data::Dictionary dict;
        dict.add(klant());
        dict.add(order());
        dict.add(land());
        return dict;
    }();
    return d;
}

std::vector<std::string> engines()
{
    std::vector<std::string> out {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        out.emplace_back("postgres");
    return out;
}

void EngineTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    if (GetParam() == "sqlite") {
        target_ = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("test.db"));
    } else {
        // Each test gets a database of its own on the shared throw-away server.
        const QString base = qEnvironmentVariable("ORV_TEST_PG");
        // The name is orvt_ and up to 11 random digits, so tests side by side on one server are
        // unlikely to meet, and it needs no quotes in the SQL below.
        pgSchema_ = QStringLiteral("orvt_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
        auto admin = data::openPostgres(base);
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(pgSchema_));
        QString info = base;
        // ORV_TEST_PG has to carry a dbname= entry: its value, up to the next blank, is what gets
        // swapped.
        info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgSchema_);
        target_ = QStringLiteral("postgres:") + info;
    }
    db = openDb();
    db->updateAll();
    session = std::make_unique<data::DataSession>(db);
}

void EngineTest::TearDown()
{
    // The session goes first as it works on db, and both go before the drop.
    session.reset();
    db.reset();
    if (!pgSchema_.isEmpty()) {
        try {
            auto admin = data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"));
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgSchema_));
        } catch (...) { }
    }
}

std::shared_ptr<data::Database> EngineTest::openDb() const
{
    return data::Database::open(target_, testDictionary());
}

qint64 scalar(data::Database& db, const QString& sql)
{
    data::Statement& st = db.statement(sql);
    st.execute({});
    qint64 n = -1;
    if (st.next()) {
        // An integer, or its text from a server; a null is no number.
        const data::SqlValue v = st.column(0);
        if (const auto* i = std::get_if<qint64>(&v))
            n = *i;
        else if (const auto* t = std::get_if<QString>(&v))
            n = t->toLongLong();
    }
    st.finish();
    return n;
}

qint64 addKlant(data::DataSession& s, const QString& code, const QString& naam, const char* saldo, bool actief,
                QDate datum)
{
    auto& k = s.select(klant());
    data::Record r(klant());
    r.set(klant().code, code);
    r.set(klant().naam, naam);
    r.set(klant().saldo, Decimal::of(saldo));
    r.set(klant().actief, actief);
    r.set(klant().datum, datum);
    k.appendRecord(r);
    return k.recno();
}

void addOrder(data::DataSession& s, const QString& nr, const QString& klantCode, const char* bedrag)
{
    data::Record r(order());
    r.set(order().nr, nr);
    r.set(order().klant, klantCode);
    r.set(order().bedrag, Decimal::of(bedrag));
    s.select(order()).appendRecord(r);
}

} // namespace orv::test
