/*
 * Checks that several dossiers can sell from one central stock kept in a single dossier, with real
 * databases on each engine under test. A sale goes through UpdVrr, which books the dossier's own
 * article and then hands the movement to a CentralStock through the centralStock hook; some tests
 * call update_voorraad directly to leave the local booking out. The recurring rule is that the
 * central article's stock equals the sum of its movement rows, also after a lock, a refused write
 * or two simultaneous sellers. The last test covers the quantities in order and on purchase, which
 * are summed over the dossiers.
 */
#include "firm.h"

#include "platform/base/clock.h"
#include "platform/data/connection.h"
#include "routines/centralstock.h"
#include "routines/host.h"
#include "routines/stock.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "schema/suppliers.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <atomic>
#include <map>
#include <thread>

using namespace orv;
using namespace orv::routines;
using namespace orv::schema;
using orv::test::num;
using orv::test::txt;

namespace {

// Appends one record with the given fields set. The area is opened under an alias of its own and
// closed again, so consecutive calls can reuse that alias for other tables.
void put(data::DataSession& s, const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(table);
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    auto& area = s.open(table, QStringLiteral("_put"));
    area.appendRecord(r);
    s.close(QStringLiteral("_put"));
}

// Copies the whole table out, so that the area can be closed before the caller looks at the
// records. In dossier B the tests take front() of the articles as BOUPLAAT, the one that starts at
// 40.
std::vector<data::Record> all(data::DataSession& s, const data::TableDef& table)
{
    std::vector<data::Record> out;
    auto& area = s.open(table, QStringLiteral("_all"));
    for (area.goTop(); !area.eof(); area.skip())
        out.push_back(area.current());
    s.close(QStringLiteral("_all"));
    return out;
}

// Dossier A keeps the stock; B and C sell. Group "BOU" of B is central as "CEN" in A; "LOC" is not central.
class CentralStockTest : public orv::test::FirmTest {
protected:
    // The base SetUp comes first because it provides the session of dossier A that is used below.
    // The clock is fixed because the movement row is later compared with 14 March 2026.
    void SetUp() override
    {
        FirmTest::SetUp();
        clock::set(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
        second = openDossier("b");
        b = std::make_shared<data::DataSession>(second);
        for (data::DataSession* s : {session.get(), b.get()}) {
            put(*s, f_grpx, {{"gr_cod", "CEN"}, {"gr_oms", "Centraal"}});
            put(*s, f_grpx, {{"gr_cod", "BOU"}, {"gr_voorraad_centraal", true}, {"gr_voorraad_centraal_groep", "CEN"}});
            put(*s, f_grpx, {{"gr_cod", "HAL"}, {"gr_voorraad_centraal", true}}); // no central group: not central
            put(*s, f_grpx, {{"gr_cod", "LOC"}});
        }
        // The articles are put in B alone. A starts without CENPLAAT, so the first central
        // movement has to create it, and its stock counts from 0 while B's own article counts from
        // 40.
        put(*b, f_arpx,
            {{"ar_grc", "BOU"}, {"ar_cod", "PLAAT"}, {"ar_omn", "Plaat"}, {"ar_nve", "stuk"}, {"ar_vor", Decimal(40)}});
        put(*b, f_arpx, {{"ar_grc", "LOC"}, {"ar_cod", "PLAAT"}, {"ar_omn", "Plaat lokaal"}});
        put(*b, klpx, {{"kl_cod", "000007"}, {"kl_nam", "Bouwwerken Peeters"}, {"kl_mnt", "EUR"}});
        messages.clear();
        // Collects the messages instead of showing them, so that a test can count and read them.
        // It captures this, which is why TearDown removes it again.
        routines::host().message = [this](const QString& text, int, const QString&) {
            messages << text;
            return 1;
        };
    }
    // Undoes SetUp in reverse: the handler that points into this object goes first, then B's
    // session, then its database, and after that the server databases can be dropped.
    void TearDown() override
    {
        routines::host().message = {};
        clock::reset();
        b.reset();
        second.reset();
        for (const QString& name : serverDatabases_) {
            // A failed drop is swallowed, so that the remaining databases still get their turn and
            // the base TearDown still runs.
            try {
                data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                    ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            } catch (...) { }
        }
        FirmTest::TearDown();
    }

    // Another dossier of the installation, beside this test's own: a file beside it, or a database on the server.
    std::shared_ptr<data::Database> openDossier(const char* name)
    {
        QString t;
        if (GetParam() == "sqlite") {
            t = QStringLiteral("sqlite:") + dir_.filePath(QString::fromLatin1(name) + QStringLiteral(".db"));
        } else {
            // The random number in the name keeps runs that share a server from meeting each
            // other's databases. The name is noted after the CREATE has succeeded, so TearDown
            // drops what was really made.
            const QString base = qEnvironmentVariable("ORV_TEST_PG");
            const QString database = QStringLiteral("orvt_%1%2")
                                         .arg(QString::fromLatin1(name))
                                         .arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
            data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(database));
            serverDatabases_ << database;
            QString info = base;
            // ORV_TEST_PG has to contain a dbname= part. Without one nothing is replaced, and the
            // target would lead to the base connection instead of the new database.
            info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + database);
            t = QStringLiteral("postgres:") + info;
        }
        auto opened = data::Database::open(t, orv::test::firmDictionary());
        opened->updateAll();
        return opened;
    }
    // A connection of its own to this test's dossier, as another workstation has.
    std::shared_ptr<data::Database> openThisAgain() const
    {
        return data::Database::open(target(), orv::test::firmDictionary());
    }

    // The central stock as dossier `current` sees it; A is this test's database, B the second one.
    std::unique_ptr<CentralStock> centralFor(const QString& current, data::DataSession& local,
                                             const QString& dossiers = QStringLiteral("A;B:2"))
    {
        // Hands out the databases the fixture already holds, so the central stock and the checks
        // look at the same data. A name other than A or B gives null.
        auto c = std::make_unique<CentralStock>(local, [this](const QString& name) -> std::shared_ptr<data::Database> {
            opened << name;
            if (name == QLatin1String("A"))
                return db;
            if (name == QLatin1String("B"))
                return second;
            return nullptr;
        });
        c->user = QStringLiteral("JV");
        // Three attempts 1 ms apart let the lock tests reach their question almost at once.
        c->lockAttempts = 3;
        c->lockPauseMs = 1;
        // The stock dossier is given as "a" while the list says "A", so the tests also rely on
        // names being matched without regard to case.
        c->init_voorraaddossiers({dossiers, QStringLiteral("a"), current});
        return c;
    }

    // Builds a movement of B's article for customer 000007. The quantity goes in without a sign:
    // the type decides whether stock goes up or down.
    StockMovement sale(const char* type, const char* quantity)
    {
        StockMovement m;
        m.article = QStringLiteral("BOUPLAAT");
        m.type = QString::fromLatin1(type);
        m.quantity = Decimal::of(quantity);
        m.document = QStringLiteral("00000042");
        m.customer = QStringLiteral("000007");
        return m;
    }

    // The central article in A and the sum of its movement rows there.
    std::pair<Decimal, Decimal> centralFigures()
    {
        // Expects CENPLAAT to exist, so a test calls this after a first central movement. Both
        // figures are read from the tables of A, not through CentralStock, so they check its work
        // independently.
        const data::Record a = row(f_arpx, f_arpx.artikel, QStringLiteral("CENPLAAT"));
        Decimal sum;
        for (const data::Record& r : rows(f_bvpx))
            if (txt(r, "bv_grc") == QLatin1String("CEN") && txt(r, "bv_art") == QLatin1String("PLAAT"))
                sum += num(r, "bv_aant");
        return {num(a, "ar_vor"), sum};
    }

    std::shared_ptr<data::Database> second;
    std::shared_ptr<data::DataSession> b;
    QStringList messages;
    QStringList opened;

private:
    QTemporaryDir dir_;
    // Stays empty with sqlite, where the extra dossiers are files in dir_.
    QStringList serverDatabases_;
};

TEST_P(CentralStockTest, TheSettingsFixWhoTakesPartAndWhereTheStockIs)
{
    // The three settings go in; the two flags and the table of other dossiers come out. The rows
    // and options run in parallel: the first option belongs to the first name.
    struct Case {
        const char* dossiers;
        const char* stock;
        const char* current;
        bool centraal;
        bool stockdossier;
        QStringList rows;
        std::vector<int> options;
    };
    // A dossier without a number gets option 3, and the current dossier is left out of the table.
    // So "A;B:2" seen from B leaves A with 3, and seen from "a.dos", which counts as A, it leaves
    // B with 2. A current dossier that is not listed still gets the table, but voorraad_centraal
    // is false. In the last row an empty current name stands for ".F.".
    const Case cases[] = {
        {"A;B:2", "A", "B", true, false, {"A"}, {3}},
        {"A;B:2", "A", "a.dos", true, true, {"B"}, {2}},
        {"A;B:2", "A", "C", false, false, {"A", "B"}, {3, 2}}, // a third dossier takes no part
        {"A:1;B:0;C", "A", "C", true, false, {"A", "B"}, {1, 0}},
        {"A;B", "", "B", false, false, {}, {}}, // one setting empty: off
        {".F.;B", ".F.", "", true, true, {"B"}, {3}},
    };
    for (const Case& c : cases) {
        // The opener is empty, since these cases look only at what the settings yield and read no
        // other dossier.
        CentralStock central(*session, {});
        central.init_voorraaddossiers(
            {QString::fromLatin1(c.dossiers), QString::fromLatin1(c.stock), QString::fromLatin1(c.current)});
        QStringList names;
        std::vector<int> options;
        for (const auto& d : central.tvoorraad_dossiers) {
            names << d.name;
            options.push_back(d.options);
        }
        EXPECT_EQ(central.voorraad_centraal, c.centraal) << c.dossiers << " in " << c.current;
        EXPECT_EQ(central.voorraad_is_stockdossier, c.stockdossier) << c.dossiers << " in " << c.current;
        EXPECT_EQ(names, c.rows) << c.dossiers << " in " << c.current;
        EXPECT_EQ(options, c.options) << c.dossiers << " in " << c.current;
        EXPECT_EQ(central.voorraad_dossiers_aantal(), int(c.rows.size()));
    }
}

TEST_P(CentralStockTest, ASaleInEachDossierMovesTheOneCentralStockByItsRows)
{
    auto inB = centralFor(QStringLiteral("B"), *b);
    // The key is the group padded to 3 characters and the code padded to 25, so BOUPLAAT in B
    // leads to CEN and PLAAT with 20 blanks behind it.
    EXPECT_EQ(inB->get_artikel_voorraad_centraal(QStringLiteral("BOUPLAAT")),
              QStringLiteral("CEN").leftJustified(3) + QStringLiteral("PLAAT").leftJustified(25));
    // HAL carries the central flag but names no group, LOC lacks the flag; both conditions are
    // needed.
    EXPECT_FALSE(inB->is_artikel_centraal(QStringLiteral("HAL"), QStringLiteral("PLAAT"))) << "no central group";
    EXPECT_FALSE(inB->is_artikel_centraal(QStringLiteral("LOC"), QStringLiteral("PLAAT")));

    // B sells 3 through its own stock booking: its article and the central one (made by this first movement).
    StockSettings settings;
    settings.user = QStringLiteral("JV");
    // UpdVrr has no use for the result of the central booking, so the hook drops it.
    settings.centralStock = [&](const StockMovement& m) { inB->update_voorraad(m); };
    ASSERT_TRUE(UpdVrr(*b, sale("F", "3"), settings));
    // B's own article goes from 40 to 37, while the new central article goes from 0 to -3.
    EXPECT_EQ(num(all(*b, f_arpx).front(), "ar_vor"), Decimal(37));
    auto [stock, movements] = centralFigures();
    EXPECT_EQ(stock, Decimal(-3));
    EXPECT_EQ(movements, stock);
    const data::Record r = rows(f_bvpx).back();
    EXPECT_EQ(txt(r, "bv_bew"), QStringLiteral("O"));
    EXPECT_EQ(txt(r, "bv_dok"), QStringLiteral("F"));
    EXPECT_EQ(txt(r, "bv_oms"), QStringLiteral("Plaat"));
    EXPECT_EQ(txt(r, "bv_ehc"), QStringLiteral("stuk"));
    EXPECT_EQ(txt(r, "bv_munt"), QStringLiteral("EUR"));
    // Joins the user, the selling dossier and the customer's name, which comes from B's customer
    // table; A has no customer 000007.
    EXPECT_EQ(txt(r, "bv_inf"), QStringLiteral("JV/B/Bouwwerken Peeters"));
    EXPECT_EQ(r.value(QStringLiteral("bv_dat")).date(), QDate(2026, 3, 14));

    // A, the stock dossier, sells 2 of the central article: booked there once, nothing forwarded.
    auto inA = centralFor(QStringLiteral("A"), *session);
    StockSettings here;
    here.centralStock = [&](const StockMovement& m) { inA->update_voorraad(m); };
    StockMovement local = sale("L", "2");
    local.article = QStringLiteral("CENPLAAT");
    // Customer 000007 exists in B alone, so the sale in A goes without one.
    local.customer.clear();
    ASSERT_TRUE(UpdVrr(*session, local, here));
    std::tie(stock, movements) = centralFigures();
    // From -3 to -5. Had the hook booked the sale a second time, this would be -7.
    EXPECT_EQ(stock, Decimal(-5));
    EXPECT_EQ(movements, stock);
    EXPECT_EQ(inA->get_invoorraad(QStringLiteral("CEN"), QStringLiteral("PLAAT")), Decimal(-5));
    // B asks with its own group BOU and gets the figure of CEN in A, not the 37 of its own
    // article.
    EXPECT_EQ(inB->get_invoorraad(QStringLiteral("BOU"), QStringLiteral("PLAAT")), Decimal(-5)) << "B reads A's stock";
    EXPECT_EQ(inB->get_invoorraad(QStringLiteral("LOC"), QStringLiteral("PLAAT")), Decimal());
}

TEST_P(CentralStockTest, EachKindMovesTheCentralStockAsItsRowSays)
{
    auto inB = centralFor(QStringLiteral("B"), *b);
    // The sign in change is the expected effect. The movement itself is made without it.
    struct Case {
        const char* type;
        const char* change; // of the central stock, and the row's quantity
        const char* kind; // of the row
    };
    // Running through the cases the central stock goes 2, 3, 2, 1, 6, 1, 0, -1, 0, 1, so a wrong
    // sign in one of them also shows in the total.
    const Case cases[] = {{"K", "2", "O"},   {"KL", "1", "O"}, {"L", "-1", "O"},  {"KK", "-1", "O"}, {"A", "5", "I"},
                          {"KA", "-5", "I"}, {"W", "-1", "K"}, {"FL", "-1", "K"}, {"HA", "1", "I"},  {"R", "1", "I"}};
    Decimal expected;
    for (const Case& c : cases) {
        const size_t before = rows(f_bvpx).size();
        // Skips a leading minus: "-5" is booked as a quantity of 5, and type KA has to turn it
        // into -5.
        ASSERT_TRUE(inB->update_voorraad(sale(c.type, c.change[0] == '-' ? c.change + 1 : c.change)));
        expected += Decimal::of(c.change);
        const auto now = rows(f_bvpx);
        // Exactly one row more, which also makes back() below the row of this movement.
        ASSERT_EQ(now.size(), before + 1) << c.type;
        EXPECT_EQ(num(now.back(), "bv_aant"), Decimal::of(c.change)) << c.type;
        EXPECT_EQ(txt(now.back(), "bv_bew"), QString::fromLatin1(c.kind)) << c.type;
        auto [stock, movements] = centralFigures();
        EXPECT_EQ(stock, expected) << c.type;
        EXPECT_EQ(movements, stock) << c.type;
    }
    // Orders and reservations stay in their dossiers; a quantity of 0 writes nothing.
    const size_t before = rows(f_bvpx).size();
    // These return true although no row is written: having nothing to book centrally is not a
    // failure.
    for (const char* type : {"B", "KB", "O", "KO"})
        EXPECT_TRUE(inB->update_voorraad(sale(type, "4")));
    EXPECT_TRUE(inB->update_voorraad(sale("F", "0")));
    EXPECT_EQ(rows(f_bvpx).size(), before);
    EXPECT_EQ(centralFigures().first, expected);
}

TEST_P(CentralStockTest, ALockedCentralArticleIsAskedForAndGivingUpWritesNothing)
{
    auto inB = centralFor(QStringLiteral("B"), *b);
    // Creates CENPLAAT in A, since the other session can only lock an article that exists.
    ASSERT_TRUE(inB->update_voorraad(sale("F", "3")));
    // Another workstation of A holds the central article.
    data::DataSession other(db);
    auto& holder = other.select(f_arpx);
    ASSERT_TRUE(holder.seek(f_arpx.artikel, QStringLiteral("CENPLAAT"), true));
    ASSERT_TRUE(holder.tryLock());
    const QString question = QStringLiteral("Artikel CENPLAAT in gebruik, Opnieuw proberen ?");
    QStringList asked;
    // Answering no ends the attempt, so the question is expected once.
    inB->ask = [&](const QString& q) {
        asked << q;
        return false;
    };
    EXPECT_FALSE(inB->update_voorraad(sale("F", "4")));
    EXPECT_EQ(asked, QStringList {question});
    // The other session still holds its lock at this point; it does not keep the figures from
    // being read.
    auto [stock, movements] = centralFigures();
    EXPECT_EQ(stock, Decimal(-3));
    EXPECT_EQ(movements, stock) << "no row for a booking given up";
    // Yes tries again; the other workstation lets go meanwhile.
    inB->ask = [&](const QString& q) {
        asked << q;
        // Letting go inside the question makes the next round of attempts succeed. Without it each
        // yes would lead to the same question again.
        holder.unlock();
        return true;
    };
    EXPECT_TRUE(inB->update_voorraad(sale("F", "4")));
    // One question from the refusal above and one from this booking.
    EXPECT_EQ(asked.size(), 2);
    std::tie(stock, movements) = centralFigures();
    EXPECT_EQ(stock, Decimal(-7));
    EXPECT_EQ(movements, stock);
}

TEST_P(CentralStockTest, ABookingGivenUpInTheDossierMovesNothingCentrally)
{
    auto inB = centralFor(QStringLiteral("B"), *b);
    // Calls the central booking directly, so B's own article stays at 40 while the central one
    // stands at -3.
    ASSERT_TRUE(inB->update_voorraad(sale("F", "3")));
    StockSettings settings;
    settings.user = QStringLiteral("JV");
    settings.centralStock = [&](const StockMovement& m) { inB->update_voorraad(m); };
    // Another workstation of B holds B's own article, and the clerk gives up waiting.
    data::DataSession other(second);
    auto& holder = other.select(f_arpx);
    ASSERT_TRUE(holder.seek(f_arpx.artikel, QStringLiteral("BOUPLAAT"), true));
    ASSERT_TRUE(holder.tryLock());
    // The last argument answers UpdVrr's own question with no. The hook must not have run by then,
    // or the central stock would be at -7 with no local sale behind it.
    EXPECT_FALSE(UpdVrr(*b, sale("F", "4"), settings, [](const QString&) { return false; }));
    EXPECT_EQ(num(all(*b, f_arpx).front(), "ar_vor"), Decimal(40));
    auto [stock, movements] = centralFigures();
    EXPECT_EQ(stock, Decimal(-3)) << "the central stock moved for a booking the dossier gave up";
    EXPECT_EQ(movements, stock);
    // Booked once it is free: both move, once.
    holder.unlock();
    ASSERT_TRUE(UpdVrr(*b, sale("F", "4"), settings));
    // 40 less 4 in B, and -3 less 4 in the central stock: the earlier attempt has left nothing
    // behind in either.
    EXPECT_EQ(num(all(*b, f_arpx).front(), "ar_vor"), Decimal(36));
    std::tie(stock, movements) = centralFigures();
    EXPECT_EQ(stock, Decimal(-7));
    EXPECT_EQ(movements, stock);
}

TEST_P(CentralStockTest, AFaultAtTheCentralWriteLeavesStockAndRowsTogether)
{
    auto inB = centralFor(QStringLiteral("B"), *b);
    ASSERT_TRUE(inB->update_voorraad(sale("F", "3")));
    // The movement table of the stock dossier refuses every new row, as a full disk would.
    if (GetParam() == "sqlite") {
        // A trigger makes the insert of the movement row fail inside the database itself, so the
        // change of the stock figure has to be undone together with it.
        db->connection().exec(
            QStringLiteral("CREATE TRIGGER vol BEFORE INSERT ON f_bvpx BEGIN SELECT RAISE(ABORT, 'schijf vol'); END"));
    } else {
        // PostgreSQL triggers run a function, so that has to be created before the trigger.
        db->connection().exec(QStringLiteral("CREATE FUNCTION vol() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                             "'schijf vol'; END $$ LANGUAGE plpgsql"));
        db->connection().exec(
            QStringLiteral("CREATE TRIGGER vol BEFORE INSERT ON f_bvpx FOR EACH ROW EXECUTE FUNCTION vol()"));
    }
    StockSettings settings;
    settings.centralStock = [&](const StockMovement& m) { inB->update_voorraad(m); };
    // The central fault does not travel back through the hook: the local booking returns true and
    // stands at 36, and the clerk is told by a single message.
    EXPECT_TRUE(UpdVrr(*b, sale("F", "4"), settings)) << "the dossier's own booking still stands";
    EXPECT_EQ(num(all(*b, f_arpx).front(), "ar_vor"), Decimal(36));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("De centrale voorraad van artikel CENPLAAT")))
        << messages.front().toStdString();
    auto [stock, movements] = centralFigures();
    EXPECT_EQ(stock, Decimal(-3));
    EXPECT_EQ(movements, stock);
    // PostgreSQL wants the table named when a trigger is dropped; SQLite does not accept that
    // part.
    db->connection().exec(QStringLiteral("DROP TRIGGER vol")
                          + (GetParam() == "sqlite" ? QString() : QStringLiteral(" ON f_bvpx")));
    // Booked directly and not through UpdVrr, because B's own article already has this sale. The
    // central stock now catches up from -3 to -7.
    EXPECT_TRUE(inB->update_voorraad(sale("F", "4")));
    std::tie(stock, movements) = centralFigures();
    EXPECT_EQ(stock, Decimal(-7));
    EXPECT_EQ(movements, stock);
}

// B and C sell articles that A has not seen yet, at the same moment: each central article comes into being once,
// and both sales are booked on it with their rows.
TEST_P(CentralStockTest, TwoDossiersBringingInTheSameCentralArticleAtOnceBothBookOnIt)
{
    auto third = openDossier("c");
    const int articles = 25;
    // Pads to two digits, so 1 gives NIEUW01 and 25 gives NIEUW25.
    const auto codeOf = [](int n) { return QStringLiteral("NIEUW%1").arg(n, 2, 10, QLatin1Char('0')); };
    {
        // The session on the third dossier lives in this block only and is gone before the threads
        // start.
        data::DataSession c(third);
        put(c, f_grpx, {{"gr_cod", "BOU"}, {"gr_voorraad_centraal", true}, {"gr_voorraad_centraal_groep", "CEN"}});
        // The articles exist in B and C but not in A, so each of the 25 central articles is a
        // fresh race to create it.
        for (int n = 1; n <= articles; ++n)
            for (data::DataSession* s : {b.get(), &c})
                put(*s, f_arpx, {{"ar_grc", "BOU"}, {"ar_cod", codeOf(n)}, {"ar_omn", "Nieuw"}});
    }
    std::atomic<int> ready {0};
    // Runs on a thread of its own with its own connection to A and its own local session, as a
    // separate workstation would. The opener knows A alone. Returns how many sales were booked.
    const auto sell = [&](std::shared_ptr<data::Database> own, QString dossier, const char* quantity) {
        auto stockDossier = openThisAgain();
        data::DataSession local(own);
        CentralStock central(local, [&](const QString& name) {
            return name == QLatin1String("A") ? stockDossier : std::shared_ptr<data::Database>();
        });
        central.lockAttempts = 1000; // 5 ms apart: the other holds an article only while it books
        central.lockPauseMs = 25;
        central.init_voorraaddossiers({QStringLiteral("A;B;C"), QStringLiteral("A"), dossier});
        // Both threads wait here until the other is set up as well. Otherwise the first could be
        // through the list before the second begins, and the race would not take place.
        ++ready;
        while (ready < 2)
            std::this_thread::yield();
        int booked = 0;
        for (int n = 1; n <= articles; ++n) {
            StockMovement m = sale("F", quantity);
            m.article = QStringLiteral("BOU") + codeOf(n);
            // Dossier C was given no customers, so the sales name none.
            m.customer.clear();
            booked += central.update_voorraad(m) ? 1 : 0;
        }
        return booked;
    };
    int inB = 0;
    int inC = 0;
    std::thread first([&] { inB = sell(second, QStringLiteral("B"), "2"); });
    std::thread other([&] { inC = sell(third, QStringLiteral("C"), "3"); });
    // The counters belong to one thread each and are read after both joins, so they need no lock.
    first.join();
    other.join();
    EXPECT_EQ(inB, articles);
    EXPECT_EQ(inC, articles);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // Counts the central records by code; a count of 2 would mean that both dossiers created the
    // article.
    std::map<QString, int> made;
    std::map<QString, Decimal> stock, moved;
    for (const data::Record& r : rows(f_arpx))
        if (txt(r, "ar_grc") == QLatin1String("CEN")) {
            ++made[txt(r, "ar_cod")];
            stock[txt(r, "ar_cod")] = num(r, "ar_vor");
        }
    // The movement table of A holds nothing but the rows of these sales, so there is no need to
    // filter on the group.
    for (const data::Record& r : rows(f_bvpx))
        moved[txt(r, "bv_art")] += num(r, "bv_aant");
    for (int n = 1; n <= articles; ++n) {
        const QString code = codeOf(n);
        EXPECT_EQ(made[code], 1) << code.toStdString();
        // B sells 2 and C sells 3 of each article. A lost update would leave -2 or -3 here, even
        // with both rows present.
        EXPECT_EQ(stock[code], Decimal(-5)) << code.toStdString();
        EXPECT_EQ(moved[code], Decimal(-5)) << code.toStdString();
    }
}

TEST_P(CentralStockTest, ReservedAndOrderedQuantitiesAreSummedOverTheDossiersTheirOptionsName)
{
    // In A (options 3), under its group that is central as "CEN": an order line of the article, one written off, one
    // without header; a purchase line, one closed, one of a reference order. In B (options 2 in the settings, but the
    // current dossier).
    put(*session, f_hopx, {{"ho_nr", "00000001"}});
    // The 4 is the one order quantity of A that counts. The lines that must be skipped carry much
    // larger amounts, 50 and 60, so including one by mistake is plain from the sum.
    put(*session, f_dopx,
        {{"do_det", "000020"}, {"do_nr", "00000001"}, {"do_grc", "BOU"}, {"do_art", "PLAAT"}, {"do_aant", 4}});
    put(*session, f_dopx,
        {{"do_det", "000040"},
         {"do_nr", "00000001"},
         {"do_grc", "BOU"},
         {"do_art", "PLAAT"},
         {"do_aant", 50},
         {"do_afboekcode", "J"}});
    put(*session, f_dopx,
        {{"do_det", "000060"}, {"do_nr", "00000009"}, {"do_grc", "BOU"}, {"do_art", "PLAAT"}, {"do_aant", 60}});
    put(*session, f_bshpx, {{"bh_nr", "00000001"}});
    put(*session, f_bshpx, {{"bh_nr", "00000002"}, {"bh_referentie_bestelling", true}});
    // Ordered 10 and delivered 3, so 7 are still to come. The 70 is cancelled and the 80 belongs
    // to a reference order; neither counts.
    put(*session, f_bsdpx,
        {{"bd_nr", "00000001"}, {"bd_grc", "BOU"}, {"bd_art", "PLAAT"}, {"bd_aant", 10}, {"bd_gelev", 3}});
    put(*session, f_bsdpx,
        {{"bd_nr", "00000001"}, {"bd_grc", "BOU"}, {"bd_art", "PLAAT"}, {"bd_aant", 70}, {"bd_annul", true}});
    put(*session, f_bsdpx, {{"bd_nr", "00000002"}, {"bd_grc", "BOU"}, {"bd_art", "PLAAT"}, {"bd_aant", 80}});
    put(*b, f_hopx, {{"ho_nr", "00000005"}});
    put(*b, f_dopx,
        {{"do_det", "000080"}, {"do_nr", "00000005"}, {"do_grc", "BOU"}, {"do_art", "PLAAT"}, {"do_aant", 2}});
    put(*b, f_dopx,
        {{"do_det", "000100"}, {"do_nr", "00000005"}, {"do_grc", "LOC"}, {"do_art", "PLAAT"}, {"do_aant", 1}});
    put(*b, f_bshpx, {{"bh_nr", "00000007"}});
    put(*b, f_bsdpx, {{"bd_nr", "00000007"}, {"bd_grc", "BOU"}, {"bd_art", "PLAAT"}, {"bd_aant", 5}});

    auto inB = centralFor(QStringLiteral("B"), *b);
    // 4 in A and 2 in B make 6 in order; 7 still to come in A and 5 in B make 12 on purchase.
    EXPECT_EQ(inB->get_voorraad(QStringLiteral("O"), QStringLiteral("BOU"), QStringLiteral("PLAAT")), Decimal(6));
    EXPECT_EQ(inB->get_voorraad(QStringLiteral("B"), QStringLiteral("BOU"), QStringLiteral("PLAAT")), Decimal(12));
    EXPECT_EQ(inB->get_voorraad(QStringLiteral("O"), QStringLiteral("LOC"), QStringLiteral("PLAAT")), Decimal(1))
        << "an article that is not central counts its own dossier";
    // A kind other than O or B, here X, gives 0 and no error.
    EXPECT_EQ(inB->get_voorraad(QStringLiteral("X"), QStringLiteral("BOU"), QStringLiteral("PLAAT")), Decimal());

    // A counted with options 1: its orders count, its purchases not; B, the current dossier, always.
    auto onlyOrders = centralFor(QStringLiteral("B"), *b, QStringLiteral("A:1;B"));
    // Orders still add up to 4 and 2, but of the purchases only B's own 5 remain.
    EXPECT_EQ(onlyOrders->get_inorder(QStringLiteral("BOU"), QStringLiteral("PLAAT")), Decimal(6));
    EXPECT_EQ(onlyOrders->get_inbestelling(QStringLiteral("BOU"), QStringLiteral("PLAAT")), Decimal(5));
    auto neither = centralFor(QStringLiteral("B"), *b, QStringLiteral("A:0;B"));
    // With options 0 nothing of A counts, which leaves the 2 of B.
    EXPECT_EQ(neither->get_inorder(QStringLiteral("BOU"), QStringLiteral("PLAAT")), Decimal(2));
}

// Runs each test once per engine; GetParam() is the engine's name.
INSTANTIATE_TEST_SUITE_P(Engines, CentralStockTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace
