// What both engines must answer alike, and how they behave between processes.
#include "fixture.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/query.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <functional>
#include <optional>
#include <sqlite3.h>

using namespace orv;
using namespace orv::data;
using orv::test::addKlant;
using orv::test::addOrder;
using orv::test::klant;
using orv::test::order;
using orv::test::scalar;

namespace {

class EngineAgreementTest : public orv::test::EngineTest { };

// Starts the lock holder and gives its answer, "locked" or "refused" (empty when it said neither in time).
QByteArray startHolder(QProcess& holder, const QStringList& arguments)
{
    holder.start(QStringLiteral(ORV_LOCK_HOLDER), arguments);
    if (!holder.waitForStarted(5000))
        return {};
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains('\n') && waited.elapsed() < 20000) {
        if (holder.state() != QProcess::Running && holder.bytesAvailable() == 0)
            break;
        holder.waitForReadyRead(100);
        said += holder.readAllStandardOutput();
    }
    return said.trimmed();
}

// Tries for a while a lock that a dead process held: the server notices the dead connection a moment later,
// the lock file at once.
bool tryFor(const std::function<bool()>& attempt)
{
    for (int i = 0; i < 100; ++i) {
        if (attempt())
            return true;
        QThread::msleep(50);
    }
    return false;
}

TEST_P(EngineAgreementTest, SqlUpperCaseIsTheProgramsUpperCase)
{
    QString all;
    for (char16_t c = 1; c < 0x250; ++c)
        all += QChar(c);
    all += QStringLiteral("€‘’“ ﬀ İ ı ſ ẞ Ω");
    Statement& st = db->statement(QStringLiteral("SELECT orv_upper(?)"));
    st.execute({all});
    ASSERT_TRUE(st.next());
    EXPECT_EQ(std::get<QString>(st.column(0)), text::upper(all));
    st.finish();
}

TEST_P(EngineAgreementTest, OnlyBareQuestionMarksTakeParameters)
{
    auto st = db->connection().prepare(QStringLiteral("SELECT ? || '?''?' || \"a?\" || ? -- ?\n"
                                                      "FROM (SELECT 'x' AS \"a?\") t /* ? */ WHERE ? = 1"));
    st->execute({QStringLiteral("<"), QStringLiteral(">"), qint64(1)});
    ASSERT_TRUE(st->next());
    EXPECT_EQ(std::get<QString>(st->column(0)), QStringLiteral("<?'?x>"));
    EXPECT_THROW(st->execute({QStringLiteral("<")}), Error); // too few values
}

TEST_P(EngineAgreementTest, AMissingPartnerOfAnOuterJoinSortsBelowEveryValue)
{
    addKlant(*session, "000010", "Bakker");
    addKlant(*session, "000020", "aldi");
    for (const auto& [nr, code] : {std::pair {"1", "000020"}, {"2", "000099"}, {"3", "000010"}})
        addOrder(*session, nr, code);
    for (bool ascending : {true, false}) {
        Query q(*db);
        auto h = q.from(order(), QStringLiteral("o"));
        auto k = q.leftJoin(klant(), h.col(order().klant) == Col {QStringLiteral("k"), &klant(), klant().code.index},
                            QStringLiteral("k"));
        q.select(h.col(order().nr)).orderBy(k.col(klant().naam), ascending);
        auto c = q.run(QStringLiteral("lijst"));
        QStringList nrs;
        for (c->goTop(); !c->eof(); c->skip())
            nrs << c->value(QStringLiteral("nr")).text();
        // Bytewise: the blank of the missing customer, then "Bakker", then "aldi".
        EXPECT_EQ(nrs, ascending ? QStringList({"2", "3", "1"}) : QStringList({"1", "3", "2"}));
    }
}

// Every type comes back as stored and sorts in SQL as the program compares its values (new rows and
// cursors are placed by that comparison).
TEST_P(EngineAgreementTest, EveryTypeComesBackAndSortsAsTheProgramComparesIt)
{
    struct Mix : TableDef {
        Mix() : TableDef("tst_mix") { }
        TextField t = text("t", 10);
        NumField n = number("n", 8, 2);
        NumField i = integer("i");
        DateField d = date("d");
        DateTimeField dt = dateTime("dt");
        BoolField l = logical("l");
        BlobField b = blob("b");
        Tag byT = tag("t", {t});
        Tag byN = tag("n", {n});
        Tag byI = tag("i", {i});
        Tag byD = tag("d", {d});
        Tag byDt = tag("dt", {dt});
        Tag byL = tag("l", {l});
    };
    static const Mix mix;
    Dictionary dict;
    dict.add(mix);
    auto mdb = Database::open(target(), dict);
    mdb->updateAll();
    DataSession s(mdb);
    auto& a = s.select(mix);
    const QDateTime noon(QDate(2026, 1, 1), QTime(12, 0, 0));
    const std::vector<std::tuple<const char*, const char*, int, QDate, QDateTime, bool>> rows {
        {"a", "-10.5", -5, QDate(2026, 1, 1), noon, true},
        {"", "0", 0, QDate(), QDateTime(), false},
        {"Z", "99.99", 1000000, QDate(1999, 12, 31), noon.addSecs(-1), true},
        {"\xc3\x89", "-2", 7, QDate(2026, 1, 1), noon.addDays(400), false},
        {"\xe2\x82\xac", "0.01", -1, QDate(), QDateTime(), true},
        {"a b", "100", 3, QDate(2000, 2, 29), noon, false},
        {"ab", "-0.01", 0, QDate(1900, 1, 1), noon.addYears(-100), true},
        {"\xc3\xa9", "0", 12, QDate(2026, 12, 31), noon, false},
    };
    std::vector<Record> stored;
    for (const auto& [t, n, i, d, dt, l] : rows) {
        Record r(mix);
        r.set(mix.t, QString::fromUtf8(t));
        r.set(mix.n, Decimal::of(n));
        r.set(mix.i, i);
        r.set(mix.d, d);
        r.set(mix.dt, dt);
        r.set(mix.l, l);
        r.set(mix.b, QByteArray(t) + QByteArray("\0\xff\\x'", 5)); // bytes, not text
        a.appendRecord(r);
        r.setRecno(a.recno());
        stored.push_back(r);
    }
    for (const Tag* tag : {&mix.byT, &mix.byN, &mix.byI, &mix.byD, &mix.byDt, &mix.byL}) {
        const int field = tag->def().segments.front().field;
        std::vector<Record> expected = stored;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const Record& x, const Record& y) { return compare(x.value(field), y.value(field)) < 0; });
        std::vector<qint64> want, got;
        for (const auto& r : expected)
            want.push_back(r.recno());
        a.setOrder(*tag);
        for (a.goTop(); !a.eof(); a.skip()) {
            got.push_back(a.recno());
            EXPECT_EQ(compare(a.current().value(field), stored[static_cast<size_t>(a.recno() - 1)].value(field)), 0)
                << "field " << mix.field(field).name.toStdString() << " came back changed";
            EXPECT_EQ(a[mix.b], stored[static_cast<size_t>(a.recno() - 1)][mix.b]);
        }
        EXPECT_EQ(got, want) << "order by " << mix.field(field).name.toStdString();
    }
}

// A failure caught inside a transaction leaves the rest of it to be committed: each write of a work area
// is its own savepoint.
TEST_P(EngineAgreementTest, AFailedWriteInsideATransactionLeavesTheRestToCommit)
{
    {
        Transaction tx(*db);
        addKlant(*session, "000001", "eerste");
        EXPECT_THROW(addKlant(*session, "000001", "dubbel"), Error);
        addKlant(*session, "000002", "tweede");
        tx.commit();
    }
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    QStringList names;
    for (k.goTop(); !k.eof(); k.skip())
        names << k[klant().naam];
    EXPECT_EQ(names, (QStringList {"eerste", "tweede"}));
}

// A transaction undone as a whole runs no statement beyond its writes, its begin and its commit: the
// nested transactions of its writes take no savepoints. A failure inside gives the whole of it up.
TEST_P(EngineAgreementTest, AWholeTransactionTakesNoSavepointsAndAFailureInsideGivesItUp)
{
    addKlant(*session, "000001", "000001"); // the area's first read
    auto& counts = db->connection().activity;
    Statement& read = db->statement(QStringLiteral("SELECT 1"));
    qint64 before = counts.statements;
    {
        // One statement in it: a transaction with nothing done in it may cost nothing.
        Transaction one(*db, Transaction::Whole);
        read.execute({});
        read.finish();
        one.commit();
    }
    const qint64 beginAndCommit = counts.statements - before - 1;
    before = counts.statements;
    {
        Transaction tx(*db, Transaction::Whole);
        for (const char* code : {"000002", "000003"}) {
            Transaction one(*db);
            addKlant(*session, QString::fromLatin1(code), QString::fromLatin1(code));
            one.commit();
        }
        tx.commit();
    }
    EXPECT_EQ(counts.statements - before, beginAndCommit + 2) << "the two inserts and no savepoint";
    {
        Transaction tx(*db, Transaction::Whole);
        addKlant(*session, "000004", "000004");
        EXPECT_THROW(addKlant(*session, "000001", "dubbel"), Error);
        // The run gives the document up: the transaction ends unfinished.
    }
    {
        Transaction tx(*db, Transaction::Whole);
        {
            Transaction inner(*db);
            addKlant(*session, "000005", "000005");
            // left without a commit: undone, which only the whole can be
        }
        EXPECT_THROW(tx.commit(), Error) << "a part undone makes the whole fail";
    }
    addKlant(*session, "000006", "000006");
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    QStringList names;
    for (k.goTop(); !k.eof(); k.skip())
        names << k[klant().naam];
    EXPECT_EQ(names, (QStringList {"000001", "000002", "000003", "000006"}));
}

// A transaction joined to the one around it adds no statement to it; left undone, it gives that one up whole.
// Alone it is a transaction of its own.
TEST_P(EngineAgreementTest, AJoinedTransactionTakesNoSavepointAndItsFailureGivesTheEnclosingOneUp)
{
    addKlant(*session, "000001", "000001"); // the area's first read
    {
        Transaction alone(*db, Transaction::Joined);
        addKlant(*session, "000002", "000002");
        alone.commit();
    }
    const auto& counts = db->connection().activity;
    const auto statementsOf = [&](const char* code, bool joined) {
        const qint64 before = counts.statements;
        Transaction tx(*db);
        if (joined) {
            Transaction part(*db, Transaction::Joined);
            addKlant(*session, QString::fromLatin1(code), QString::fromLatin1(code));
            part.commit();
        } else {
            addKlant(*session, QString::fromLatin1(code), QString::fromLatin1(code));
        }
        tx.commit();
        return counts.statements - before;
    };
    EXPECT_EQ(statementsOf("000003", true), statementsOf("000004", false));
    {
        Transaction tx(*db);
        addKlant(*session, "000005", "000005");
        {
            Transaction part(*db, Transaction::Joined);
            addKlant(*session, "000006", "000006");
            // left without a commit
        }
        {
            Transaction after(*db);
            addKlant(*session, "000007", "000007");
            after.commit();
        }
        EXPECT_THROW(tx.commit(), Error) << "a part undone gives the whole up";
    }
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    QStringList names;
    for (k.goTop(); !k.eof(); k.skip())
        names << k[klant().naam];
    EXPECT_EQ(names, (QStringList {"000001", "000002", "000003", "000004"}));
}

// What must follow a durable change runs once its transaction is committed as a whole, with no transaction
// open; a rollback of the whole, or of the savepoint it was asked in, drops it.
TEST_P(EngineAgreementTest, AnActionAfterTheCommitRunsOnlyWhenTheWholeIsCommitted)
{
    QStringList ran;
    const auto note = [&](const char* what) {
        return [&ran, what] {
            EXPECT_EQ(Database::openTransactions(), 0) << what;
            ran << QString::fromLatin1(what);
        };
    };
    db->afterCommit(note("alone"));
    EXPECT_EQ(ran, QStringList {"alone"}) << "outside a transaction at once";
    {
        Transaction tx(*db);
        db->afterCommit(note("outer"));
        {
            Transaction inner(*db);
            db->afterCommit(note("undone inner"));
            // left without a commit: its savepoint is rolled back
        }
        {
            Transaction inner(*db);
            db->afterCommit(note("inner"));
            inner.commit();
        }
        EXPECT_EQ(ran.size(), 1) << "nothing before the whole is committed";
        tx.commit();
    }
    EXPECT_EQ(ran, (QStringList {"alone", "outer", "inner"}));
    {
        Transaction tx(*db);
        db->afterCommit(note("rolled back"));
    }
    EXPECT_EQ(ran.size(), 3);
}

// Work in progress commits without waiting for the disk, and another program sees it at once; a transaction
// begun outside such work, and a write that commits itself, wait for the disk again.
TEST_P(EngineAgreementTest, WorkInProgressIsSeenAtOnceAndWaitsForTheDiskOnlyFromTheNextDurableCommit)
{
    const bool sqlite = db->dialect() == Dialect::Sqlite;
    auto waitsForTheDisk = [&] {
        auto show = db->connection().prepare(sqlite ? QStringLiteral("PRAGMA synchronous")
                                                    : QStringLiteral("SHOW synchronous_commit"));
        show->execute({});
        EXPECT_TRUE(show->next());
        const SqlValue v = show->column(0);
        show->finish();
        if (sqlite)
            return std::get<qint64>(v) == 2; // FULL
        return std::get<QString>(v) == QLatin1String("on");
    };
    auto other = Database::open(target(), orv::test::testDictionary());
    DataSession otherSession(other);
    auto& counts = db->connection().activity;
    qint64 durable = counts.durableCommits;
    {
        Provisional typing(*db);
        Transaction tx(*db);
        addKlant(*session, "000001", "getypt");
        EXPECT_FALSE(waitsForTheDisk());
        tx.commit();
    }
    EXPECT_EQ(counts.durableCommits, durable) << "work in progress is no durable commit";
    auto& seen = otherSession.select(klant());
    seen.setOrder(klant().byCode);
    EXPECT_TRUE(seen.seek(QStringLiteral("000001"), true)) << "another program sees it at once";
    {
        Transaction tx(*db);
        addKlant(*session, "000002", "bewaard");
        EXPECT_TRUE(waitsForTheDisk());
        // Taken inside a transaction that waits, it changes nothing for it.
        Provisional late(*db);
        tx.commit();
    }
    EXPECT_EQ(counts.durableCommits, durable + 1);
    if (sqlite) {
        // A write outside a transaction commits itself, and waits as every commit outside such work does,
        // prepared or run as a text.
        const QString update = QStringLiteral("UPDATE tst_klant SET rec_deleted = 0 WHERE rec_no = 0");
        const auto typed = [&](const char* code) {
            Provisional typing(*db);
            Transaction tx(*db);
            addKlant(*session, code, "getypt");
            tx.commit();
            return !waitsForTheDisk();
        };
        EXPECT_TRUE(typed("000003"));
        auto write = db->connection().prepare(update);
        write->execute({});
        write->finish();
        EXPECT_TRUE(waitsForTheDisk());
        EXPECT_TRUE(typed("000004"));
        db->connection().exec(update);
        EXPECT_TRUE(waitsForTheDisk());
    }
}

// A code table finds a row it found before from memory; a write through the database, from any session of
// the program, makes it read again, and a change undone with its transaction is not kept.
TEST_P(EngineAgreementTest, ACodeTableFindsItsRowsFromMemoryUntilItIsWritten)
{
    using orv::test::land;
    for (const auto& [code, name] : {std::pair {"BE", "Belgie"}, std::pair {"NL", "Nederland"}}) {
        data::Record r(land());
        r.set(land().code, QString::fromLatin1(code));
        r.set(land().naam, QString::fromLatin1(name));
        db->insertRow(land(), r);
    }
    auto& a = session->select(land());
    a.setOrder(land().byCode);
    ASSERT_TRUE(a.seek(QStringLiteral("BE")));
    const qint64 before = db->connection().activity.statements;
    ASSERT_TRUE(a.seek(QStringLiteral("BE")));
    EXPECT_EQ(a[land().naam], QStringLiteral("Belgie"));
    EXPECT_EQ(db->connection().activity.statements, before) << "found from memory";
    a.skip();
    EXPECT_EQ(a[land().code], QStringLiteral("NL")) << "the area stands on the row found";

    data::DataSession other(db);
    auto& o = other.select(land());
    o.setOrder(land().byCode);
    ASSERT_TRUE(o.seek(QStringLiteral("BE")));
    o.set(land().naam, QStringLiteral("Belgique"));
    ASSERT_TRUE(a.seek(QStringLiteral("BE")));
    EXPECT_EQ(a[land().naam], QStringLiteral("Belgique"));
    ASSERT_EQ(db->rowsOf(land()).size(), 2u);
    const qint64 read = db->connection().activity.statements;
    EXPECT_EQ(db->rowsOf(land()).front()[land().naam], QStringLiteral("Belgique"));
    EXPECT_EQ(db->connection().activity.statements, read) << "the whole table from memory";
    {
        Transaction tx(*db);
        o.set(land().naam, QStringLiteral("undone"));
        ASSERT_TRUE(a.seek(QStringLiteral("BE")));
        EXPECT_EQ(a[land().naam], QStringLiteral("undone"));
    }
    ASSERT_TRUE(a.seek(QStringLiteral("BE")));
    EXPECT_EQ(a[land().naam], QStringLiteral("Belgique"));
    EXPECT_EQ(db->rowsOf(land()).front()[land().naam], QStringLiteral("Belgique"));
}

// Another program holds a record lock: this one is refused at once, and gets the lock when the holder dies.
TEST_P(EngineAgreementTest, ALockHeldByAnotherProcessIsRefusedAndFreedWhenItDies)
{
    addKlant(*session, "000010", "Bakker");
    QProcess holder;
    const QByteArray said = startHolder(holder, {target(), QStringLiteral("000010")});
    ASSERT_EQ(said, "locked") << holder.readAllStandardError().constData();

    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    ASSERT_TRUE(k.seek(QStringLiteral("000010")));
    QElapsedTimer asked;
    asked.start();
    EXPECT_FALSE(k.tryLock());
    EXPECT_LT(asked.elapsed(), 1000); // refused, not waited for
    EXPECT_FALSE(k.tryLockTable());

    holder.kill(); // SIGKILL: the holder gets no chance to let go itself
    ASSERT_TRUE(holder.waitForFinished(5000));
    EXPECT_TRUE(tryFor([&] { return k.tryLock(); }));
}

// A row that another program holds is refused without keeping a share of its table: that program may then
// lock the table whole. A row's lock let go lets go of the table's share with it.
TEST_P(EngineAgreementTest, ARefusedRowKeepsNoHoldOnItsTable)
{
    const qint64 recno = addKlant(*session, "000010", "Bakker");
    const auto elsewhere = openDb(); // another program
    DataSession there(elsewhere);
    const LockOwner mine = session.get();
    ASSERT_TRUE(elsewhere->tryLockRecord(&there, klant(), recno));
    EXPECT_FALSE(db->tryLockRecord(mine, klant(), recno));
    elsewhere->unlockRecord(&there, klant(), recno);
    EXPECT_TRUE(elsewhere->tryLockTable(&there, klant()));
    EXPECT_FALSE(db->tryLockRecord(mine, klant(), recno)) << "the table is held whole";
    elsewhere->unlockTable(&there, klant());

    ASSERT_TRUE(db->tryLockRecord(mine, klant(), recno));
    EXPECT_FALSE(elsewhere->tryLockTable(&there, klant()));
    db->unlockRecord(mine, klant(), recno);
    EXPECT_TRUE(elsewhere->tryLockTable(&there, klant()));
    elsewhere->unlockTable(&there, klant());
}

// A lock let go inside a transaction stays held for other programs until the transaction ends: they would
// read the row as it was before and write over what was written under the lock. Other sessions of this
// program share the transaction and may take it at once.
TEST_P(EngineAgreementTest, ALockLetGoInsideATransactionIsFreedForOtherProgramsWhenItEnds)
{
    const qint64 recno = addKlant(*session, "000010", "Bakker");
    const auto elsewhere = openDb(); // another program
    DataSession there(elsewhere);
    DataSession beside(db);
    const LockOwner mine = session.get();
    const struct {
        const char* way;
        std::function<void()> take, letGo;
        bool commit;
    } cases[] = {
        {"record, unlocked", [&] { ASSERT_TRUE(db->tryLockRecord(mine, klant(), recno)); },
         [&] { db->unlockRecord(mine, klant(), recno); }, true},
        {"record, all released", [&] { ASSERT_TRUE(db->tryLockRecord(mine, klant(), recno)); },
         [&] { db->releaseAll(mine); }, false},
        {"table", [&] { ASSERT_TRUE(db->tryLockTable(mine, klant())); }, [&] { db->unlockTable(mine, klant()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        {
            Transaction tx(*db);
            c.take();
            c.letGo();
            EXPECT_FALSE(elsewhere->tryLockRecord(&there, klant(), recno));
            EXPECT_FALSE(elsewhere->tryLockTable(&there, klant()));
            ASSERT_TRUE(db->tryLockRecord(&beside, klant(), recno));
            db->unlockRecord(&beside, klant(), recno);
            EXPECT_FALSE(elsewhere->tryLockRecord(&there, klant(), recno)) << "let go again inside";
            if (c.commit)
                tx.commit();
            else
                tx.rollback();
        }
        EXPECT_TRUE(elsewhere->tryLockRecord(&there, klant(), recno));
        elsewhere->unlockRecord(&there, klant(), recno);
        EXPECT_TRUE(elsewhere->tryLockTable(&there, klant()));
        elsewhere->unlockTable(&there, klant());
    }
    // Outside a transaction a lock is let go at once.
    ASSERT_TRUE(db->tryLockRecord(mine, klant(), recno));
    db->unlockRecord(mine, klant(), recno);
    EXPECT_TRUE(elsewhere->tryLockRecord(&there, klant(), recno));
    elsewhere->unlockRecord(&there, klant(), recno);
}

// The dossier is used shared by every session and alone by one: within the program as between programs.
TEST_P(EngineAgreementTest, DossierUseIsSharedByAllOrExclusiveToOne)
{
    DataSession other(db);
    const LockOwner mine = session.get();
    EXPECT_TRUE(db->tryLockDossier(mine, false));
    EXPECT_TRUE(db->tryLockDossier(&other, false));
    EXPECT_FALSE(db->tryLockDossier(&other, true));
    db->unlockDossier(&other);
    EXPECT_TRUE(db->tryLockDossier(mine, true)); // the only user takes it alone
    EXPECT_FALSE(db->tryLockDossier(&other, false));
    db->releaseAll(mine); // record locks only: the dossier stays taken
    EXPECT_TRUE(db->holdsDossier(mine, true));
    db->unlockDossier(mine);
    EXPECT_TRUE(db->holdsDossier(mine, true)); // taken twice, given back once
    db->unlockDossier(mine);
    EXPECT_FALSE(db->holdsDossier(mine));

    QProcess sharer;
    ASSERT_EQ(startHolder(sharer, {target(), QStringLiteral("--dossier"), QStringLiteral("shared")}), "locked")
        << sharer.readAllStandardError().constData();
    EXPECT_TRUE(db->tryLockDossier(mine, false));
    QElapsedTimer asked;
    asked.start();
    EXPECT_FALSE(db->tryLockDossier(mine, true));
    EXPECT_LT(asked.elapsed(), 1000); // refused, not waited for
    EXPECT_TRUE(db->holdsDossier(mine)); // the refused change keeps the shared hold
    db->unlockDossier(mine);
    EXPECT_FALSE(db->tryLockDossier(mine, true));

    sharer.kill();
    ASSERT_TRUE(sharer.waitForFinished(5000));
    ASSERT_TRUE(tryFor([&] { return db->tryLockDossier(mine, true); }));
    QProcess second;
    EXPECT_EQ(startHolder(second, {target(), QStringLiteral("--dossier"), QStringLiteral("shared")}), "refused");
    second.waitForFinished(5000);
    db->unlockDossier(mine);
    QProcess third;
    EXPECT_EQ(startHolder(third, {target(), QStringLiteral("--dossier"), QStringLiteral("exclusive")}), "locked");
    third.kill();
    third.waitForFinished(5000);
}

// A table of another dossier is reached by the dossier's name.
// A table once found is known without asking the engine again, until a structure changes or a transaction
// that made one is undone.
TEST_P(EngineAgreementTest, AKnownTableFollowsTheChangesOfStructure)
{
    Connection& c = db->connection();
    ASSERT_TRUE(c.tableExists(QStringLiteral("tst_klant")));
    const qint64 before = c.activity.statements;
    EXPECT_TRUE(c.tableExists(QStringLiteral("TST_KLANT")));
    EXPECT_EQ(c.activity.statements, before) << "known";

    c.exec(QStringLiteral("CREATE TABLE tst_later (n integer)"));
    EXPECT_TRUE(c.tableExists(QStringLiteral("tst_later")));
    c.exec(QStringLiteral("DROP TABLE tst_later"));
    EXPECT_FALSE(c.tableExists(QStringLiteral("tst_later")));
    {
        Transaction tx(*db);
        c.exec(QStringLiteral("CREATE TABLE tst_later (n integer)"));
        EXPECT_TRUE(c.tableExists(QStringLiteral("tst_later")));
    } // undone
    EXPECT_FALSE(c.tableExists(QStringLiteral("tst_later")));
    {
        Transaction tx(*db);
        {
            Transaction inner(*db);
            c.exec(QStringLiteral("CREATE TABLE tst_later (n integer)"));
            EXPECT_TRUE(c.tableExists(QStringLiteral("tst_later")));
        } // the savepoint undone
        EXPECT_FALSE(c.tableExists(QStringLiteral("tst_later")));
        tx.commit();
    }
}

// A select of many columns from tst_n, each a product of n, different for each `i`: a statement of some weight.
QString longSelect(int columns, int i, const QString& rest)
{
    QStringList list;
    for (int k = 0; k < columns; ++k)
        list << QStringLiteral("n * %1 + %2 AS c%1").arg(k + 1).arg(i);
    return QStringLiteral("SELECT %1 FROM tst_n %2").arg(list.join(u','), rest);
}

// A session keeps in memory the statements it is using, not every one it ran: on SQLite those run longest ago
// give up their programs and are prepared again when they next run, and a walk keeps its statement through
// any number of others.
TEST_P(EngineAgreementTest, StatementsRunLongAgoArePreparedAgainAndAWalkKeepsItsOwn)
{
    Connection& c = db->connection();
    // An integer as the engine gives it: a number, or its digits.
    const auto number = [](const SqlValue& v) {
        return std::holds_alternative<qint64>(v) ? std::get<qint64>(v) : std::get<QString>(v).toLongLong();
    };
    const bool sqlite = db->dialect() == Dialect::Sqlite;
    c.exec(QStringLiteral("CREATE TABLE tst_n (n integer)"));
    c.exec(QStringLiteral("INSERT INTO tst_n (n) VALUES (1), (2), (3)"));
    auto first = c.prepare(QStringLiteral("SELECT n FROM tst_n WHERE n >= ? ORDER BY n"));
    first->execute({qint64(2)});
    ASSERT_TRUE(first->next());
    first->finish();
    auto walk = c.prepare(QStringLiteral("SELECT n FROM tst_n ORDER BY n"));
    walk->execute({});
    ASSERT_TRUE(walk->next());
    EXPECT_EQ(number(walk->column(0)), 1);

    // Statements of some weight each: a program for every column of a long select list.
    const sqlite3_int64 memoryBefore = sqlite3_memory_used();
    std::vector<std::unique_ptr<Statement>> others;
    for (int i = 0; i < 300; ++i) {
        others.push_back(c.prepare(longSelect(40, i, QStringLiteral("WHERE n = ?"))));
        others.back()->execute({qint64(3)});
        ASSERT_TRUE(others.back()->next());
        EXPECT_EQ(number(others.back()->column(39)), 3 * 40 + i);
        others.back()->finish();
    }
    if (sqlite)
        EXPECT_LT(sqlite3_memory_used() - memoryBefore, 4 << 20) << "the programs of 300 statements are kept";

    // The walk goes on from the row it stood on.
    ASSERT_TRUE(walk->next());
    EXPECT_EQ(number(walk->column(0)), 2);
    ASSERT_TRUE(walk->next());
    EXPECT_EQ(number(walk->column(0)), 3);
    EXPECT_FALSE(walk->next());

    // The first statement and the oldest of the others run as before, prepared anew on SQLite.
    const qint64 prepares = c.activity.prepares;
    others.front()->execute({qint64(3)});
    EXPECT_EQ(others.front()->columnName(39), QStringLiteral("c40"));
    ASSERT_TRUE(others.front()->next());
    EXPECT_EQ(number(others.front()->column(39)), 3 * 40);
    others.front()->finish();
    first->execute({qint64(2)});
    ASSERT_TRUE(first->next());
    EXPECT_EQ(number(first->column(0)), 2);
    ASSERT_TRUE(first->next());
    EXPECT_EQ(number(first->column(0)), 3);
    EXPECT_FALSE(first->next());
    EXPECT_EQ(c.activity.prepares - prepares, sqlite ? 2 : 0);
}

// Walks that stand on rows keep their statements whatever these weigh; the statements run beside them are not
// prepared again at every run for that. On SQLite a text without a statement is refused, not run.
TEST_P(EngineAgreementTest, WalksHeavierThanTheBoundLeaveTheOtherStatementsPreparedAndAnEmptyTextIsRefused)
{
    Connection& c = db->connection();
    c.exec(QStringLiteral("CREATE TABLE tst_n (n integer)"));
    c.exec(QStringLiteral("INSERT INTO tst_n (n) VALUES (1), (2)"));
    std::vector<std::unique_ptr<Statement>> walks;
    for (int i = 0; i < 40; ++i) {
        walks.push_back(c.prepare(longSelect(150, i, QStringLiteral("ORDER BY n"))));
        walks.back()->execute({});
        ASSERT_TRUE(walks.back()->next());
    }
    auto one = c.prepare(QStringLiteral("SELECT n FROM tst_n WHERE n = ?"));
    auto two = c.prepare(QStringLiteral("SELECT count(*) FROM tst_n WHERE n <= ?"));
    const qint64 prepares = c.activity.prepares;
    for (int i = 0; i < 100; ++i) {
        one->execute({qint64(1)});
        one->finish();
        two->execute({qint64(2)});
        two->finish();
    }
    EXPECT_LE(c.activity.prepares - prepares, 2);
    for (auto& walk : walks) {
        ASSERT_TRUE(walk->next()) << "the walk goes on to its second row";
        EXPECT_FALSE(walk->next());
    }

    if (db->dialect() == Dialect::Sqlite)
        EXPECT_THROW(c.prepare(QStringLiteral("  -- nothing\n")), Error);
}

// Past a thousand pages the log is copied into the database file without anyone asking, also while another
// program reads: after work in progress while the program goes on, and after commits that wait for the disk;
// the rows are all there when the database is opened again.
TEST_P(EngineAgreementTest, ALongLogIsCopiedIntoTheFileWhileTheProgramGoesOn)
{
    if (db->dialect() != Dialect::Sqlite)
        GTEST_SKIP() << "the server keeps its log itself";
    const QString file = db->connection().description();
    Connection& c = db->connection();
    const qint64 page = scalar(*db, QStringLiteral("PRAGMA page_size"));
    ASSERT_GT(page, 0);
    const QString filler(page * 3 / 4, u'x'); // a row a page
    constexpr int commits = 14;
    constexpr int rows = 100;
    for (const bool waitsForTheDisk : {false, true}) {
        SCOPED_TRACE(waitsForTheDisk ? "commits that wait for the disk" : "work in progress");
        const QString table = waitsForTheDisk ? QStringLiteral("tst_log_durable") : QStringLiteral("tst_log");
        c.exec(QStringLiteral("CREATE TABLE %1 (n integer, t text)").arg(table));
        const qint64 before = QFileInfo(file).size();
        auto reader = openDb();
        auto insert = c.prepare(QStringLiteral("INSERT INTO %1 (n, t) VALUES (?, ?)").arg(table));
        for (int k = 0; k < commits; ++k) {
            std::optional<Provisional> typing;
            if (!waitsForTheDisk)
                typing.emplace(*db);
            Transaction tx(*db);
            for (int i = 0; i < rows; ++i) {
                insert->execute({qint64(k * rows + i), filler});
                insert->finish();
            }
            tx.commit();
            // Another program walks the rows meanwhile.
            EXPECT_EQ(scalar(*reader, QStringLiteral("SELECT count(*) FROM %1").arg(table)), (k + 1) * rows);
        }
        EXPECT_TRUE(tryFor([&] { return QFileInfo(file).size() > before + qint64(commits - 5) * rows * page; }))
            << "the file is " << QFileInfo(file).size() << " bytes";
    }
    session.reset();
    db.reset();
    auto again = openDb();
    EXPECT_EQ(scalar(*again, QStringLiteral("SELECT count(*) FROM tst_log")), commits * rows);
    EXPECT_EQ(scalar(*again, QStringLiteral("SELECT count(*) FROM tst_log_durable")), commits * rows);
}

// A row written again and again, each time through other fields, checked against what was read or not, writes
// the fields of that write and refuses only a checked one that another wrote meanwhile.
TEST_P(EngineAgreementTest, EachWriteOfARowWritesItsOwnFields)
{
    const qint64 recno = addKlant(*session, QStringLiteral("K1"), QStringLiteral("Eerste"), "10");
    const auto& k = klant();
    struct Step {
        const char* naam;
        const char* saldo;
        bool checked;
        bool staleOriginal;
    };
    const Step steps[] = {
        {"Tweede", nullptr, false, false}, {nullptr, "20", true, false},     {"Derde", "30", true, false},
        {"Vierde", nullptr, true, true},   {"Vijfde", nullptr, false, true}, {nullptr, "40", false, false},
    };
    for (const Step& step : steps) {
        const Record before = *db->readRow(k, recno);
        Record original = before;
        if (step.staleOriginal)
            original.load(k.naam.index, Value(QStringLiteral("Anders")));
        Record row = before;
        row.clearChanges();
        if (step.naam)
            row.set(k.naam, QString::fromLatin1(step.naam));
        if (step.saldo)
            row.set(k.saldo, Decimal::of(step.saldo));
        const bool refused = step.checked && step.staleOriginal;
        try {
            db->updateRow(k, row, step.checked ? &original : nullptr);
            EXPECT_FALSE(refused) << (step.naam ? step.naam : step.saldo);
        } catch (const Error& e) {
            EXPECT_TRUE(refused && e.kind() == ErrorKind::Conflict) << e.message().toStdString();
        }
        const Record after = *db->readRow(k, recno);
        const Record& expected = refused ? before : row;
        EXPECT_EQ(after[k.naam], expected[k.naam]) << (step.naam ? step.naam : step.saldo);
        EXPECT_EQ(after[k.saldo], expected[k.saldo]) << (step.naam ? step.naam : step.saldo);
    }
    EXPECT_EQ((*db->readRow(k, recno))[k.naam], QStringLiteral("Vijfde"));
    EXPECT_EQ((*db->readRow(k, recno))[k.saldo], Decimal(40));
}

TEST_P(EngineAgreementTest, TablesOfAnotherDossierByItsName)
{
    addKlant(*session, "000010", "Bakker");
    Dossiers::setResolver([this](const QString& name) {
        return name.compare(QLatin1String("ander"), Qt::CaseInsensitive) == 0 ? target() : QString();
    });
    auto ander = Dossiers::open(QStringLiteral("Ander"), orv::test::testDictionary());
    EXPECT_EQ(Dossiers::open(QStringLiteral(" ANDER ")), ander); // opened once
    DataSession there(ander);
    Area& k = there.select(QStringLiteral("tst_klant"));
    k.goTop();
    ASSERT_FALSE(k.eof());
    EXPECT_EQ(k.current()[klant().naam], QStringLiteral("Bakker"));
    try {
        Dossiers::open(QStringLiteral("onbekend"));
        ADD_FAILURE() << "an unknown dossier opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Missing);
        EXPECT_TRUE(e.message().contains(QLatin1String("onbekend"))) << e.message().toStdString();
    }
    Dossiers::forget();
    Dossiers::setResolver({});
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineAgreementTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
