// What only the server engine has: a server that is down or goes away gives a clear error, no crash and
// nothing half written; a transaction that the server threw away is never reported as saved.
#include "fixture.h"

#include "platform/base/error.h"
#include "platform/data/query.h"

#include <QDir>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace orv;
using namespace orv::data;
using orv::test::addKlant;
using orv::test::klant;
using orv::test::scalar;

namespace {

// A loopback port on which nothing listens.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), len);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

class PostgresTest : public orv::test::EngineTest {
protected:
    void SetUp() override
    {
        if (GetParam() != "postgres")
            GTEST_SKIP() << "PostgreSQL only";
        EngineTest::SetUp();
        admin = openPostgres(target().mid(9));
    }
    // Ends a session from outside, as an administrator or a restarting server does, and waits until it is gone.
    void terminate(qint64 pid) { admin->exec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid)); }
    qint64 storedRows()
    {
        auto st = admin->prepare(QStringLiteral("SELECT count(*) FROM tst_klant"));
        st->execute({});
        st->next();
        return std::get<QString>(st->column(0)).toLongLong();
    }

    // The customers' codes in their order.
    Query codes()
    {
        Query q(*db);
        auto t = q.from(klant());
        q.select(t.col(klant().code)).orderBy(t.col(klant().code));
        return q;
    }

    std::unique_ptr<Connection> admin;
};

TEST_P(PostgresTest, AServerThatIsDownIsUnavailableAndNamed)
{
    QString info = target().mid(9);
    const QString port = QString::number(freePort());
    info.replace(QRegularExpression(QStringLiteral("port=\\d+")), QStringLiteral("port=") + port);
    try {
        Database::open(QStringLiteral("postgres:") + info + QStringLiteral(" connect_timeout=3"),
                       orv::test::testDictionary());
        FAIL() << "opening must fail";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Unavailable);
        EXPECT_TRUE(e.message().contains(QStringLiteral("127.0.0.1:") + port)) << e.message().toStdString();
    }
}

// The session's server process ends in the middle of a transaction: the next statement or the commit says
// so, and after connecting again none of the transaction's rows are there.
TEST_P(PostgresTest, ASessionEndedInATransactionLosesTheWholeTransaction)
{
    for (const bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "at commit" : "at the next statement");
        const qint64 pid = scalar(*db, QStringLiteral("SELECT pg_backend_pid()"));
        try {
            Transaction tx(*db);
            addKlant(*session, "000001", "eerste");
            terminate(pid);
            if (!atCommit)
                addKlant(*session, "000002", "tweede");
            tx.commit();
            FAIL() << "a lost transaction must not be reported as saved";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Unavailable);
            EXPECT_TRUE(e.message().contains(db->connection().description())) << e.message().toStdString();
        }
        EXPECT_EQ(storedRows(), 0);
        // The next call connects again and the program goes on.
        auto& k = session->select(klant());
        EXPECT_EQ(k.count(), 0);
        addKlant(*session, "000003", "derde");
        EXPECT_EQ(k.count(), 1);
        db->zap(klant());
    }
}

// A statement that fails spoils the server's transaction: the commit must say so, not report success.
TEST_P(PostgresTest, ACommitAfterACaughtFailureFailsWithThatFailure)
{
    Statement& insert = db->statement(QStringLiteral("INSERT INTO tst_klant (code) VALUES (?)"));
    try {
        Transaction tx(*db);
        insert.execute({QStringLiteral("000001")});
        EXPECT_THROW(insert.execute({QStringLiteral("000001")}), Error);
        tx.commit();
        FAIL() << "the commit must fail";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
    }
    EXPECT_EQ(storedRows(), 0);
    insert.execute({QStringLiteral("000002")}); // and the connection goes on
    EXPECT_EQ(storedRows(), 1);
}

// BEGIN and the savepoints go to the server with the statement after them, in one round trip; a write that
// fails among them is undone to its savepoint alone and the transaction goes on; a transaction or a
// savepoint with nothing done in it costs no round trip at all.
TEST_P(PostgresTest, TransactionControlTravelsWithTheNextStatement)
{
    const auto& activity = db->connection().activity;
    Statement& insert = db->statement(QStringLiteral("INSERT INTO tst_klant (code) VALUES (?)"));
    insert.execute({QStringLiteral("000001")});
    qint64 before = activity.roundTrips;
    {
        Transaction tx(*db);
        Transaction(*db).commit(); // nothing under it
        {
            Transaction write(*db);
            insert.execute({QStringLiteral("000002")});
            write.commit();
        }
        EXPECT_EQ(activity.roundTrips - before, 1) << "BEGIN, the savepoint and the write";
        {
            Transaction write(*db);
            try {
                insert.execute({QStringLiteral("000001")});
                ADD_FAILURE() << "a duplicate key must fail";
            } catch (const Error& e) {
                EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
            }
        } // rolled back to its savepoint
        insert.execute({QStringLiteral("000003")});
        tx.commit();
        // The failed write with the release before it, the rollback to its savepoint, the last write, the commit.
        EXPECT_EQ(activity.roundTrips - before, 5);
    }
    EXPECT_EQ(storedRows(), 3);

    before = activity.roundTrips;
    {
        Transaction tx(*db);
        Transaction(*db).commit();
        tx.commit();
    }
    {
        Transaction tx(*db);
        Transaction inner(*db);
    } // both rolled back
    EXPECT_EQ(activity.roundTrips, before) << "nothing was done";
    EXPECT_EQ(storedRows(), 3);
}

// A table with a column that a dossier may lack: its columns are read from the server at its first write.
struct Extended : TableDef {
    Extended() : TableDef("tst_ext")
    {
        setOptional(extra);
        tableRule([this](const Record& r) { return r.value(code.index).text().trimmed() != QLatin1String("X"); },
                  QStringLiteral("Code X is niet toegelaten"));
    }
    TextField code = text("code", 6);
    TextField extra = text("extra", 10);
    Tag byCode = uniqueTag("code", {code});
};

// A transaction's last insert takes its COMMIT along: BEGIN, the insert and the COMMIT are one exchange, and
// the commit after it sends nothing. An insert that fails there stores nothing and leaves no transaction open;
// a read of the server's catalogue before the insert, or a transaction nested before it, does not take the
// COMMIT; and nothing runs between the insert and the commit.
TEST_P(PostgresTest, ATransactionsLastInsertTakesItsCommitAlong)
{
    const auto row = [](const char* code) {
        Record r(klant());
        r.set(klant().code, QString::fromLatin1(code));
        return r;
    };
    db->insertRow(klant(), row("000001")); // prepares the statement
    const auto& activity = db->connection().activity;
    const auto before = activity;
    {
        Transaction tx(*db);
        tx.endsWithInsert();
        db->insertRow(klant(), row("000002"));
        EXPECT_EQ(storedRows(), 2) << "committed with the insert";
        tx.commit();
    }
    EXPECT_EQ(activity.roundTrips - before.roundTrips, 1);
    EXPECT_EQ(activity.statements - before.statements, 2) << "the insert and its commit";
    EXPECT_EQ(activity.durableCommits - before.durableCommits, 1);

    {
        Transaction tx(*db);
        tx.endsWithInsert();
        try {
            db->insertRow(klant(), row("000001"));
            ADD_FAILURE() << "a duplicate key must fail";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey) << e.message().toStdString();
        }
    }
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(Database::openTransactions(), 0);
    EXPECT_EQ(storedRows(), 2);
    addKlant(*session, "000003", "derde");
    EXPECT_EQ(storedRows(), 3);

    // A write, then the last insert into a table whose columns this program has not read yet.
    const Extended extended;
    Dictionary dictionary;
    dictionary.add(klant());
    dictionary.add(extended);
    db->updateStructure(extended);
    const auto fresh = Database::open(target(), dictionary);
    {
        Transaction tx(*fresh);
        fresh->insertRow(klant(), row("000004"));
        tx.endsWithInsert();
        Record e(extended);
        e.set(extended.code, QStringLiteral("A1"));
        fresh->insertRow(extended, e);
        tx.commit();
    }
    EXPECT_EQ(storedRows(), 4);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT count(*) FROM tst_ext")), 1);

    // The insert refused before it is sent takes the wish with it: a later insert is an ordinary one.
    {
        Transaction tx(*fresh);
        tx.endsWithInsert();
        Record refused(extended);
        refused.set(extended.code, QStringLiteral("X"));
        EXPECT_THROW(fresh->insertRow(extended, refused), Error);
        fresh->insertRow(klant(), row("000005"));
        fresh->insertRow(klant(), row("000006"));
        tx.rollback();
    }
    EXPECT_EQ(storedRows(), 4);

    for (const bool nestedBefore : {false, true}) {
        SCOPED_TRACE(nestedBefore ? "nested before the insert" : "nested around the insert");
        {
            Transaction outer(*db);
            if (nestedBefore)
                outer.endsWithInsert();
            Transaction inner(*db);
            inner.endsWithInsert();
            db->insertRow(klant(), row("000005"));
            inner.commit();
            EXPECT_EQ(storedRows(), 4) << "the outer transaction is still open";
        } // and rolled back
        EXPECT_EQ(storedRows(), 4);
    }

    {
        Transaction tx(*db);
        tx.endsWithInsert();
        db->insertRow(klant(), row("000005"));
        try {
            db->insertRow(klant(), row("000006"));
            ADD_FAILURE() << "a statement after the last one must be refused";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Internal) << e.message().toStdString();
        }
        tx.commit();
    }
    EXPECT_EQ(storedRows(), 5);
}

// The connection goes while a transaction's last insert and its COMMIT are on their way. The server may have
// committed (here it has): the program says that the connection went while saving, not that nothing was saved.
TEST_P(PostgresTest, AConnectionLostWithTheCommitOnItsWayIsToldAsLostWhileSaving)
{
    const qint64 port = scalar(*db, QStringLiteral("SELECT inet_client_port()"));
    if (port <= 0)
        GTEST_SKIP() << "the server is not reached over TCP";
    const qint64 pid = scalar(*db, QStringLiteral("SELECT pg_backend_pid()"));
    // The program's socket to the server, by its port on this side.
    int socket = -1;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        sockaddr_storage a {};
        socklen_t len = sizeof a;
        if (::getsockname(name.toInt(), reinterpret_cast<sockaddr*>(&a), &len) != 0)
            continue;
        const in_port_t own = a.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&a)->sin_port
            : a.ss_family == AF_INET6                ? reinterpret_cast<sockaddr_in6*>(&a)->sin6_port
                                                     : 0;
        if (own != 0 && ntohs(own) == port)
            socket = name.toInt();
    }
    ASSERT_GE(socket, 0);
    db->insertRow(klant(), [] {
        Record r(klant());
        r.set(klant().code, QStringLiteral("000001"));
        return r;
    }());
    db->connection().exec(QStringLiteral("CREATE FUNCTION tst_slow() RETURNS trigger LANGUAGE plpgsql AS "
                                         "$$ BEGIN PERFORM pg_sleep(1); RETURN NEW; END $$"));
    db->connection().exec(
        QStringLiteral("CREATE TRIGGER tst_slow BEFORE INSERT ON tst_klant FOR EACH ROW EXECUTE FUNCTION tst_slow()"));
    // Cut while the server sleeps in the insert, with the COMMIT behind it already sent.
    std::thread cut([socket] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ::shutdown(socket, SHUT_RDWR);
    });
    try {
        Transaction tx(*db);
        tx.endsWithInsert();
        Record r(klant());
        r.set(klant().code, QStringLiteral("000002"));
        db->insertRow(klant(), r);
        tx.commit();
        ADD_FAILURE() << "the lost connection must be told";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Unavailable);
        EXPECT_TRUE(e.message().contains(QStringLiteral("bij het bewaren"))) << e.message().toStdString();
    }
    cut.join();
    // The server ends the insert and the commit, and the session, after the cut.
    auto ended = admin->prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"));
    for (int i = 0; i < 100; ++i) {
        ended->execute({pid});
        ended->next();
        const bool gone = std::get<QString>(ended->column(0)) == QLatin1String("0");
        ended->finish();
        if (gone)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(storedRows(), 2);
    EXPECT_EQ(db->transactionDepth(), 0);
}

// A row's lock is one exchange with the server, the table's share taken with it, and letting both go is one.
TEST_P(PostgresTest, ARowsLockAndItsReleaseAreOneExchangeEach)
{
    const qint64 recno = addKlant(*session, "000001", "eerste");
    const auto& activity = db->connection().activity;
    qint64 before = activity.roundTrips;
    ASSERT_TRUE(db->tryLockRecord(session.get(), klant(), recno));
    EXPECT_EQ(activity.roundTrips - before, 1);
    before = activity.roundTrips;
    db->unlockRecord(session.get(), klant(), recno);
    EXPECT_EQ(activity.roundTrips - before, 1);
}

// In a transaction that any failure undoes whole, writes whose answer nobody reads go to the server with what
// follows them; one that fails makes that statement or the commit fail, and nothing of the whole is stored.
TEST_P(PostgresTest, WritesOfAWholeTransactionTravelWithWhatFollowsAndFailThere)
{
    const auto rowsOf = [](const char* code) {
        Record r(klant());
        r.set(klant().code, QString::fromLatin1(code));
        return std::vector<Record> {r};
    };
    addKlant(*session, "000001", "eerste");
    db->insertRows(klant(), rowsOf("000002")); // prepares the statement
    const auto& activity = db->connection().activity;
    const qint64 before = activity.roundTrips;
    {
        Transaction tx(*db, Transaction::Whole);
        db->insertRows(klant(), rowsOf("000003"));
        db->insertRows(klant(), rowsOf("000004"));
        tx.commit();
    }
    EXPECT_EQ(activity.roundTrips - before, 1) << "BEGIN, both writes and the commit";
    EXPECT_EQ(storedRows(), 4);

    Statement& read = db->statement(QStringLiteral("SELECT count(*) FROM tst_klant"));
    const struct {
        const char* where;
        std::function<void()> next;
    } cases[] = {
        {"the commit", [] {}},
        {"the next statement",
         [&] {
             read.execute({});
             read.finish();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        try {
            Transaction tx(*db, Transaction::Whole);
            db->insertRows(klant(), rowsOf("000005"));
            db->insertRows(klant(), rowsOf("000001"));
            c.next();
            tx.commit();
            ADD_FAILURE() << "a duplicate key must fail";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey) << e.message().toStdString();
        }
        EXPECT_EQ(storedRows(), 4) << "nothing of the whole";
    }
    addKlant(*session, "000006", "zesde");
    EXPECT_EQ(storedRows(), 5);
}

// The connection of the locks goes away: it comes back with the locks this program held.
TEST_P(PostgresTest, LocksAreTakenAgainWhenTheirConnectionComesBack)
{
    addKlant(*session, "000001", "eerste");
    addKlant(*session, "000002", "tweede");
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    ASSERT_TRUE(k.seek(QStringLiteral("000001")));
    ASSERT_TRUE(k.tryLock());
    terminate(scalar(
        *db,
        QStringLiteral("SELECT pid FROM pg_locks WHERE locktype = 'advisory' "
                       "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()) LIMIT 1")));

    ASSERT_TRUE(k.seek(QStringLiteral("000002")));
    EXPECT_TRUE(k.tryLock());
    DataSession other(openDb());
    auto& o = other.select(klant());
    o.setOrder(klant().byCode);
    ASSERT_TRUE(o.seek(QStringLiteral("000001")));
    EXPECT_FALSE(o.tryLock());
}

// The server's cursor of a streamed list goes with its session, or with the transaction it was made in that is
// rolled back: the next walk makes it again, and the list going does not spoil the transaction then open.
TEST_P(PostgresTest, AStreamedQueryOutlivesTheServerCursorItWasReadThrough)
{
    addKlant(*session, "000001", "eerste");
    addKlant(*session, "000002", "tweede");
    Query q = codes();
    const auto rowsOf = [](Area& a) {
        QStringList rows;
        for (a.goTop(); !a.eof(); a.skip())
            rows << a.value(QStringLiteral("code")).text();
        return rows;
    };
    const QStringList both {QStringLiteral("000001"), QStringLiteral("000002")};

    auto s = q.stream(QStringLiteral("lijst"));
    ASSERT_EQ(rowsOf(*s), both);
    terminate(scalar(*db, QStringLiteral("SELECT pg_backend_pid()")));
    EXPECT_EQ(rowsOf(*s), both);

    std::unique_ptr<StreamCursor> inside;
    {
        Transaction tx(*db);
        inside = q.stream(QStringLiteral("binnen"));
        ASSERT_EQ(rowsOf(*inside), both);
        tx.rollback();
    }
    EXPECT_EQ(rowsOf(*inside), both);
    {
        Transaction tx(*db);
        std::unique_ptr<StreamCursor> part;
        {
            Transaction inner(*db);
            part = q.stream(QStringLiteral("deel"));
            ASSERT_EQ(rowsOf(*part), both);
            inner.rollback();
        }
        addKlant(*session, "000003", "derde");
        part.reset();
        // A cursor made before a savepoint that is rolled back is still there: walked again, it stays whole.
        auto before = q.stream(QStringLiteral("voor"));
        const QStringList three {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")};
        ASSERT_EQ(rowsOf(*before), three);
        {
            Transaction inner(*db);
            addKlant(*session, "000004", "vierde");
            inner.rollback();
        }
        EXPECT_EQ(rowsOf(*before), three);
        before.reset();
        tx.commit();
    }
    EXPECT_EQ(storedRows(), 3);
}

// A list walked to its end and left open holds no lock on what it read: the tags of the table can be made
// again meanwhile, here and on another workstation.
TEST_P(PostgresTest, AListLeftOpenHoldsNoLockOnTheTableItRead)
{
    addKlant(*session, "000001", "eerste");
    addKlant(*session, "000002", "tweede");
    Query q = codes();
    auto s = q.stream(QStringLiteral("lijst"));
    int rows = 0;
    for (s->goTop(); !s->eof(); s->skip())
        ++rows;
    ASSERT_EQ(rows, 2);
    admin->exec(QStringLiteral("SET lock_timeout = '2s'"));
    EXPECT_NO_THROW(admin->exec(QStringLiteral("ALTER TABLE tst_klant ADD COLUMN tst_later text")));
    EXPECT_NO_THROW(db->reindex(klant()));
}

// A statement run many times is prepared again now and then, so that the server plans it for its table as
// it is; the one it replaces goes from the server. A write still waiting to be sent keeps its statement.
TEST_P(PostgresTest, AStatementRunManyTimesIsPreparedAgainAndLeavesNothingBehind)
{
    addKlant(*session, "000001", "eerste");
    Connection& c = db->connection();
    auto find = c.prepare(QStringLiteral("SELECT count(*) FROM tst_klant WHERE code >= ?"));
    auto kept = c.prepare(QStringLiteral("SELECT count(*) FROM pg_prepared_statements"));
    const auto count = [](Statement& st, std::vector<SqlValue> params) {
        st.execute(params);
        EXPECT_TRUE(st.next());
        const qint64 n = std::get<QString>(st.column(0)).toLongLong();
        st.finish();
        return n;
    };
    const qint64 statements = count(*kept, {});
    const qint64 prepares = c.activity.prepares;
    for (int i = 0; i < 350; ++i)
        ASSERT_EQ(count(*find, {QStringLiteral("000001")}), 1) << "run " << i;
    EXPECT_EQ(c.activity.prepares - prepares, 3);
    EXPECT_EQ(count(*kept, {}), statements);

    std::vector<Record> rows;
    for (int i = 2; i < 300; ++i) {
        Record r(klant());
        r.set(klant().code, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        rows.push_back(std::move(r));
    }
    {
        Transaction tx(*db, Transaction::Whole);
        for (Record& r : rows)
            db->insertRows(klant(), {r});
        tx.commit();
    }
    EXPECT_EQ(storedRows(), 299);
    EXPECT_EQ(count(*find, {QStringLiteral("000001")}), 299);
    const qint64 withInsert = count(*kept, {});
    EXPECT_EQ(withInsert, statements + 1) << "the insert's statement";

    // In a transaction that a failure spoiled nothing is prepared again: the statement fails as it would.
    // Its run there is the first that would prepare it again.
    for (const qint64 before = c.activity.prepares; c.activity.prepares == before;)
        count(*find, {QStringLiteral("000001")});
    for (int i = 0; i < 100; ++i)
        count(*find, {QStringLiteral("000001")});
    {
        Transaction tx(*db);
        EXPECT_THROW(c.exec(QStringLiteral("SELECT 1/0")), Error);
        EXPECT_THROW(count(*find, {QStringLiteral("000001")}), Error);
        tx.rollback();
    }
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(count(*find, {QStringLiteral("000001")}), 299);
    EXPECT_EQ(count(*kept, {}), withInsert);
}

// Stepped past, the rest of a long walk counts the portion already fetched ahead too.
TEST_P(PostgresTest, TheRestOfALongWalkCountsThePortionFetchedAhead)
{
    auto walk = db->connection().prepareStream(QStringLiteral("SELECT g FROM generate_series(1, ?) g ORDER BY g"));
    walk->execute({qint64(2500)});
    for (int i = 0; i < 1001; ++i)
        ASSERT_TRUE(walk->next());
    EXPECT_EQ(walk->passRest(), 1499);
    EXPECT_FALSE(walk->next());
    walk->execute({qint64(2500)});
    ASSERT_TRUE(walk->next());
    EXPECT_EQ(std::get<QString>(walk->column(0)), QStringLiteral("1"));
    walk->finish();
}

INSTANTIATE_TEST_SUITE_P(Engines, PostgresTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
