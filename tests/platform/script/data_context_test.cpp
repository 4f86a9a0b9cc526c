/*
 * Runs script filters and commands on the rows of a real database, once on SQLite and, when
 * ORV_TEST_PG is set, once more on PostgreSQL. The fixture makes a new database for each test, has
 * its tables brought up to date from the dictionary, adds four rows through a session and lays a
 * script context over that session. The tests then compare the codes of the rows that a filter
 * lets through, or the result of a script.
 */
#include "platform/base/error.h"
#include "platform/data/cursor.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/script/data_context.h"
#include "platform/script/script.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// The tag is built from `code`, so that member must be declared before it.
struct Art : data::TableDef {
    Art() : TableDef("tst_sart") { }
    data::TextField code = text("code", 8);
    data::TextField naam = text("naam", 30);
    data::NumField prijs = number("prijs", 10, 2);
    data::DateField datum = date("datum");
    data::Tag byCode = uniqueTag("code", {code});
};

// There is one definition, made at the first call; the dictionary, the session and the records all
// refer to this same object.
const Art& art()
{
    static const Art a;
    return a;
}

class DataContextTest : public ::testing::TestWithParam<std::string> {
protected:
    // The order matters: the dictionary knows the table before the database opens with it,
    // updateAll comes before the first row is added, and the context needs the finished session.
    void SetUp() override
    {
        dict.add(art());
        QString target;
        if (GetParam() == "sqlite") {
            target = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("s.db"));
        } else {
            const QString base = qEnvironmentVariable("ORV_TEST_PG");
            // A random number below 1,000,000,000 keeps the databases of different runs on one
            // server apart.
            pgName = QStringLiteral("orvs_%1").arg(QRandomGenerator::global()->generate64() % 1000000000ULL);
            data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(pgName));
            QString info = base;
            // The connection text must contain a dbname entry, for that is the part replaced by
            // the new name; the rest, such as host and user, stays.
            info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgName);
            target = QStringLiteral("postgres:") + info;
        }
        db = data::Database::open(target, dict);
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
        auto& a = session->select(art());
        // The rows carry what the filters look for: B1 has no date and has brackets in its name,
        // and B2 has an apostrophe.
        const struct {
            const char* code;
            const char* naam;
            const char* prijs;
            QDate datum;
        } rows[] = {{"A1", "Bout M8", "0.25", QDate(2026, 1, 5)},
                    {"A2", "Moer M8", "0.10", QDate(2026, 2, 1)},
                    {"B1", "Boor 8 mm [HSS]", "12.50", QDate()},
                    {"B2", "O'Neill zaag", "24.99", QDate(2026, 12, 28)}};
        for (const auto& r : rows) {
            data::Record rec(art());
            rec.set(art().code, QString::fromLatin1(r.code));
            rec.set(art().naam, QString::fromUtf8(r.naam));
            rec.set(art().prijs, Decimal::of(r.prijs));
            rec.set(art().datum, r.datum);
            a.appendRecord(rec);
        }
        context = std::make_shared<script::DataContext>(*session);
    }
    // The objects are released in the reverse order of their making, so that this test's own
    // connection is gone before its database is dropped. Dropping goes through the base
    // connection, as a database cannot be dropped from within.
    void TearDown() override
    {
        context.reset();
        session.reset();
        db.reset();
        if (!pgName.isEmpty())
            data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName));
    }
    // Gives the codes in the order set on the area, without the rows its filter hides, and leaves
    // the area at its end.
    QStringList codes(data::Area& a)
    {
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip())
            out << a.value(QStringLiteral("code")).text();
        return out;
    }

    QTemporaryDir dir;
    QString pgName;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    std::unique_ptr<data::DataSession> session;
    std::shared_ptr<script::DataContext> context;
};

TEST_P(DataContextTest, TypedFiltersSelectTheRightRows)
{
    auto& a = session->select(art());
    // Without this order the lists of codes below could come out in another sequence.
    a.setOrder(art().byCode);
    // The first filter compares a field with this variable, so names of both kinds meet in one
    // expression.
    context->setVariable(QStringLiteral("lcmin"), Value(Decimal::of("0.20")));
    // Comparing text with a single = matches the beginning, so 'Bo' finds both Bout and Boor. In
    // the last case B1 passes with a name of 15 characters and a price of 12.50, while B2 is long
    // enough but costs 24.99.
    const struct {
        const char* filter;
        QStringList codes;
    } cases[] = {
        {"prijs >= lcmin", {"A1", "B1", "B2"}},
        {"naam = 'Bo'", {"A1", "B1"}},
        {"'[HSS]' $ naam", {"B1"}},
        {"EMPTY(datum) .OR. datum >= {^2026-12-01}", {"B1", "B2"}},
        {"UPPER(naam) = \"O'NEILL\"", {"B2"}},
        {"LEN(ALLTRIM(naam)) > 10 .AND. prijs < 20", {"B1"}},
    };
    for (const auto& c : cases) {
        a.setFilter(script::makeFilter(a, QString::fromLatin1(c.filter), context));
        EXPECT_EQ(codes(a), c.codes) << c.filter;
    }
    // A filter with a syntax error is refused when it is made, before a row is read.
    EXPECT_THROW(script::makeFilter(a, QStringLiteral("prijs >"), context), Error);
}

TEST_P(DataContextTest, CommandsScanRowsAndReadFields)
{
    auto& a = session->select(art());
    a.setOrder(art().byCode);
    script::Script s = script::Script::parse(QStringLiteral("lnTotal = 0\n"
                                                            "SELECT tst_sart\n"
                                                            "SCAN FOR prijs > 1\n"
                                                            "  lnTotal = lnTotal + prijs\n"
                                                            "ENDSCAN\n"
                                                            "RETURN lnTotal"));
    // Two prices are above 1: 12.50 + 24.99 = 37.49.
    EXPECT_EQ(s.run(*context).number(), Decimal::of("37.49"));
    // The condition of the SCAN must not stay behind as a filter on the area.
    EXPECT_TRUE(a.filter().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, DataContextTest, ::testing::ValuesIn([] {
                             // SQLite needs no server, so it is in the list whatever the
                             // environment holds. The names also become part of the test names,
                             // where GoogleTest accepts just letters, digits and underscores.
                             std::vector<std::string> e {"sqlite"};
                             if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
                                 e.emplace_back("postgres");
                             return e;
                         }()),
                         [](const auto& info) { return info.param; });

} // namespace
