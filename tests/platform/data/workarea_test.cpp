/*
 * Drives a WorkArea through walking, seeking, filtering, buffering, locking and appending, and
 * takes a Cursor through part of the same, once for each engine the fixture lists. Many tests call
 * fill() to store four customers, set an order, and compare the list that codes() collects with
 * the expected one. Where it matters what was really stored, a second DataSession or a direct read
 * of the row checks it from outside the area. The position of an area is state that the steps of a
 * test share: a walk leaves it at the end of file, so a row is sought again before it is used.
 */
#include "fixture.h"

#include "platform/base/error.h"
#include "platform/data/cursor.h"

using namespace orv;
using namespace orv::data;
using orv::test::addKlant;
using orv::test::klant;

namespace {

class WorkAreaTest : public orv::test::EngineTest {
protected:
    // The rows go in as 40, 20, 30, 10, so record order differs from every order tested and a walk
    // that ignores its tag shows up. The values matter too: one name in lower case, one negative
    // and one zero balance, one inactive customer, two equal dates and one empty date. Changing
    // any of them changes the expected lists below.
    void fill()
    {
        addKlant(*session, "000040", "Delhaize", "10.50", true, QDate(2026, 3, 1));
        addKlant(*session, "000020", "aldi", "-2.5", false, QDate(2026, 1, 15));
        addKlant(*session, "000030", "Colruyt", "0", true, QDate(2026, 1, 15));
        addKlant(*session, "000010", "Bakker Émile", "1234567.89", true, QDate());
    }
    // Walks in whatever order, filter and range the area has at that moment, and leaves the
    // pointer at the end of file.
    QStringList codes(Area& a)
    {
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip())
            out << a[klant().code];
        return out;
    }
};

TEST_P(WorkAreaTest, ValuesOfEveryTypeComeBackAsStored)
{
    // No commit follows the changes, yet another session must find them: without buffering,
    // append() and set() store at once.
    auto& k = session->select(klant());
    k.append();
    // The blanks at the end of a character field are dropped on the way back, those at the end of
    // the memo are kept.
    k.set(klant().code, QStringLiteral("A1   "));
    k.set(klant().naam, QStringLiteral("Café 'O' \"Bar\" [x] 100%"));
    k.set(klant().saldo, Decimal::of("1.005"));
    k.set(klant().datum, QDate(2026, 12, 28));
    k.set(klant().actief, true);
    k.set(klant().memo_, QStringLiteral("lijn 1\nlijn 2   "));
    const qint64 recno = k.recno();

    // A second database handle is used so that the values come from storage and not from what this
    // session still holds in memory.
    DataSession other(openDb());
    auto& o = other.select(klant());
    ASSERT_TRUE(o.goTo(recno));
    EXPECT_EQ(o[klant().code], QStringLiteral("A1"));
    EXPECT_EQ(o[klant().naam], QStringLiteral("Café 'O' \"Bar\" [x] 100%"));
    EXPECT_EQ(o[klant().saldo], Decimal::of("1.01")); // rounded half away from zero to the field
    EXPECT_EQ(o[klant().datum], QDate(2026, 12, 28));
    EXPECT_TRUE(o[klant().actief]);
    EXPECT_EQ(o[klant().memo_], QStringLiteral("lijn 1\nlijn 2   "));
    EXPECT_THROW(o.set(klant().saldo, Decimal::of("1e12")), Error); // too wide for N(12,2)
}

TEST_P(WorkAreaTest, OrdersSeekAndSkipBothWays)
{
    fill();
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    EXPECT_EQ(codes(k), (QStringList {"000010", "000020", "000030", "000040"}));
    k.setOrder(klant().byNaam); // upper-cased: aldi sorts among the capitals
    EXPECT_EQ(codes(k), (QStringList {"000020", "000010", "000030", "000040"}));
    k.goBottom();
    EXPECT_EQ(k[klant().code], QStringLiteral("000040"));
    k.skip(-1);
    EXPECT_EQ(k[klant().code], QStringLiteral("000030"));
    // Two rows precede 000030 in this order, so five steps back overshoot; the area then reports
    // the beginning of file and raises no error.
    k.skip(-5);
    EXPECT_TRUE(k.bof());
    k.goBottom();
    k.skip(1);
    EXPECT_TRUE(k.eof());
    // The end of file counts as a position after the last row: one step back from it is the last
    // row itself.
    k.skip(-1);
    EXPECT_EQ(k[klant().code], QStringLiteral("000040"));

    // Dates with codes as a second segment; the empty date sorts lowest.
    k.setOrder(klant().byDatum);
    EXPECT_EQ(codes(k), (QStringList {"000010", "000020", "000030", "000040"}));
    // The key of a two-segment tag is its segments joined: the date as eight digits, 20260115,
    // then the six characters of the code.
    EXPECT_TRUE(k.seek(QStringLiteral("20260115000030")));
    EXPECT_EQ(k[klant().code], QStringLiteral("000030"));

    // Conditional tag: only active customers.
    k.setOrder(klant().actieven);
    EXPECT_EQ(codes(k), (QStringList {"000010", "000030", "000040"}));
}

TEST_P(WorkAreaTest, SeekExactPrefixAndNear)
{
    fill();
    addKlant(*session, "000100", "Aldi Noord", "0");
    auto& k = session->select(klant());
    // A seek that fails still moves the pointer, to the first row whose key is not below the one
    // sought. So 000025 is not found but stands on 000030, and 00002 sought exactly is not found
    // but stands on 000020. With 000999 no key is left and the area is at the end of file.
    struct Case {
        const char* key;
        bool exact;
        bool found;
        const char* standsOn;
    } cases[] = {
        {"00002", false, true, "000020"},   {"00002", true, false, "000020"}, {"000020", true, true, "000020"},
        {"000025", false, false, "000030"}, {"000999", false, false, ""},     {"00010", false, true, "000100"},
    };
    k.setOrder(klant().byCode);
    for (const auto& c : cases) {
        EXPECT_EQ(k.seek(QString::fromLatin1(c.key), c.exact), c.found) << c.key << " exact " << c.exact;
        // The end of file is asked first, because there is no row to read the code from there.
        EXPECT_EQ(k.eof() ? QString() : k[klant().code], QString::fromLatin1(c.standsOn)) << c.key;
    }
    k.setOrder(klant().byNaam);
    // Two names begin with ALDI. The key of the shorter one is filled up with blanks, which sort
    // before the N of ALDI NOORD, so 000020 comes first.
    EXPECT_TRUE(k.seek(QStringLiteral("ALDI")));
    EXPECT_EQ(k[klant().code], QStringLiteral("000020"));
    EXPECT_TRUE(k.seek(QStringLiteral("aldi n"))); // the key is upper-cased as the tag is
    EXPECT_EQ(k[klant().code], QStringLiteral("000100"));
    EXPECT_TRUE(k.seek(QStringLiteral("BAKKER É")));
}

TEST_P(WorkAreaTest, DeletedRowsHiddenShownAndRecalled)
{
    fill();
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    ASSERT_TRUE(k.seek(QStringLiteral("000020")));
    // Removing marks the row and leaves the pointer on it, which is why isDeleted() can be asked
    // right after. The next walk and the count leave the row out.
    k.remove();
    EXPECT_TRUE(k.isDeleted());
    EXPECT_EQ(codes(k), (QStringList {"000010", "000030", "000040"}));
    EXPECT_EQ(k.count(), 3);
    // The setting belongs to the session, not to the area. It is switched on here so that the seek
    // can reach the deleted row, since recall() works on the row the pointer stands on.
    session->setShowDeleted(true);
    EXPECT_EQ(codes(k), (QStringList {"000010", "000020", "000030", "000040"}));
    ASSERT_TRUE(k.seek(QStringLiteral("000020")));
    k.recall();
    session->setShowDeleted(false);
    EXPECT_EQ(k.count(), 4);
    // The unique tag holds against deleted rows too.
    k.seek(QStringLiteral("000020"));
    k.remove();
    EXPECT_THROW(addKlant(*session, "000020", "again"), Error);
    // Packing takes the marked rows out of the table for good, and with them their keys, so the
    // same code can be added again.
    db->pack(klant());
    addKlant(*session, "000020", "again");
}

TEST_P(WorkAreaTest, ScanThatDeletesAndAppendsAsItGoes)
{
    fill();
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    // The rows are added through a second area on the same table, because appendRecord() moves the
    // area it is called on to the new row and the scan would lose its place.
    WorkArea& writer = session->open(klant(), QStringLiteral("writer"));
    int seen = 0;
    for (k.goTop(); !k.eof(); k.skip()) {
        ++seen;
        // The row under the pointer is deleted in the middle of the walk. Its code can still be
        // read in the next test, and skip() must go on from its key to 000030.
        if (k[klant().code] == QLatin1String("000020"))
            k.remove();
        if (k[klant().code] == QLatin1String("000030")) {
            Record r(klant());
            r.set(klant().code, QStringLiteral("000035")); // lands after the pointer: is seen
            writer.appendRecord(r);
            r.set(klant().code, QStringLiteral("000005")); // lands before it: is not
            writer.appendRecord(r);
        }
    }
    // Seen are 000010, 000020, 000030, 000035 and 000040. The deleted row was counted before it
    // went, and 000005 came too late to be met.
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(codes(k), (QStringList {"000005", "000010", "000030", "000035", "000040"}));
}

TEST_P(WorkAreaTest, FilterRangeAndSavedState)
{
    fill();
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    // The text beside the predicate is what filter().text gives back further down. The limit
    // itself passes, so 000030 with balance 0 stays and 000020 with -2.5 drops out.
    k.setFilter(Filter::predicate([](const Record& r) { return r[klant().saldo] >= Decimal(0); },
                                  QStringLiteral("saldo >= 0")));
    EXPECT_EQ(codes(k), (QStringList {"000010", "000030", "000040"}));
    {
        // Takes note of the order, the filter and the range, and puts them back at the end of the
        // block, whatever was changed in between.
        SavedState keep(k);
        k.clearFilter();
        k.setOrder(klant().byNaam);
        // The bounds compare as prefixes. COLRUYT begins with C and so still falls within the
        // upper bound, while ALDI lies below the range and DELHAIZE above it.
        k.setRange(QStringLiteral("B"), QStringLiteral("C"));
        EXPECT_EQ(codes(k), (QStringList {"000010", "000030"}));
        k.goBottom();
    }
    EXPECT_EQ(k.order(), klant().byCode.index);
    EXPECT_EQ(k.filter().text, QStringLiteral("saldo >= 0"));
    EXPECT_FALSE(k.range());
    EXPECT_EQ(codes(k), (QStringList {"000010", "000030", "000040"}));

    // A filter in SQL with its parameters.
    Filter f;
    f.sql = QStringLiteral("naam >= ?");
    f.params = {QStringLiteral("C")};
    k.setFilter(f);
    EXPECT_EQ(codes(k), (QStringList {"000020", "000030", "000040"})); // bytewise: "aldi" > "C"
}

// A key range on an order of two segments (a date, then the code): moving from a row inside the range in
// either direction, and seeks below, inside and above it.
TEST_P(WorkAreaTest, ARangeOnTwoSegmentsIsWalkedBothWaysAndSeekedIn)
{
    fill();
    addKlant(*session, "000035", "Eurospar", "1", true, QDate(2026, 1, 15));
    addKlant(*session, "000025", "Lidl", "1", true, QDate(2026, 1, 15));
    addKlant(*session, "000015", "Match", "1", true, QDate(2026, 1, 14));
    auto& k = session->select(klant());
    k.setOrder(klant().byDatum);
    // Lower and upper bound are the same date without a code, which takes in all codes of that
    // day. Customer 000015, a day earlier, and 000040, in March, are there to be stepped on if a
    // bound is ignored.
    k.setRange(QStringLiteral("20260115"), QStringLiteral("20260115"));
    EXPECT_EQ(codes(k), (QStringList {"000020", "000025", "000030", "000035"}));
    QStringList back;
    for (k.goBottom(); !k.bof(); k.skip(-1))
        back << k[klant().code];
    EXPECT_EQ(back, (QStringList {"000035", "000030", "000025", "000020"}));

    struct Case {
        const char* key;
        bool found;
        const char* on; // the row it stands on; empty: end of file
        const char* next; // the row after it
    };
    // The keys 20260114 and 20260301 do match rows of the table, 000015 and 000040, but these lie
    // outside the range. The first must therefore report not found and stand on 000020, the second
    // must end at the end of file.
    for (const Case& c :
         {Case {"20260115000030", true, "000030", "000035"}, Case {"20260115000022", false, "000025", "000030"},
          Case {"20260114", false, "000020", "000025"}, // below the range: its first row
          Case {"20260301", false, "", ""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(k.seek(QString::fromLatin1(c.key), false), c.found);
        EXPECT_EQ(k.eof() ? QString() : QString(k[klant().code]), QString::fromLatin1(c.on));
        if (!k.eof()) {
            k.skip(1);
            EXPECT_EQ(k.eof() ? QString() : QString(k[klant().code]), QString::fromLatin1(c.next));
        }
    }
    // From the first row of the range backwards, and from its last onwards, the range ends.
    ASSERT_TRUE(k.seek(QStringLiteral("20260115000020"), true));
    // In the full order 000015 comes before this row; the range must stop the step before it gets
    // there.
    k.skip(-1);
    EXPECT_TRUE(k.bof());
    ASSERT_TRUE(k.seek(QStringLiteral("20260115000035"), true));
    k.skip(1);
    EXPECT_TRUE(k.eof());
}

TEST_P(WorkAreaTest, TemporaryOrderIsPrivateToTheArea)
{
    fill();
    auto& k = session->select(klant());
    TagDef bySaldo;
    bySaldo.name = QStringLiteral("tmp_saldo");
    bySaldo.segments = {{klant().saldo.index, false}};
    // addTemporaryOrder() returns the number under which the area knows the new order, and
    // setOrder() takes that number like the index of a stored tag.
    k.setOrder(k.addTemporaryOrder(bySaldo));
    EXPECT_EQ(codes(k), (QStringList {"000020", "000030", "000040", "000010"}));
    WorkArea& other = session->open(klant(), QStringLiteral("other"));
    // An area opened later starts with no order at all, -1, although the first area on the same
    // table has the temporary one active.
    EXPECT_EQ(other.order(), -1);
    k.goTop();
    // The key is worked out from the tag that is passed, not from the active order. The lowest
    // balance, -2.5, belongs to 000020.
    EXPECT_EQ(k.keyOf(klant().byCode, k.current()), QStringLiteral("000020"));
    Record loose(klant()); // a record object that is no row of the table
    loose.set(klant().naam, QStringLiteral("Bäkker"));
    // Upper-casing covers the accented letter too, and the key is filled up to the full 30
    // characters of the name.
    EXPECT_EQ(k.keyOf(klant().byNaam, loose), QStringLiteral("BÄKKER").leftJustified(30));
}

TEST_P(WorkAreaTest, RowBufferingKeepsChangesUntilCommitAndChecksConflicts)
{
    fill();
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    // From here changes stay with the area, for several rows at once: the changed row is still
    // pending after append() has moved away from it.
    k.setBuffering(Buffering::Table);
    ASSERT_TRUE(k.seek(QStringLiteral("000030")));
    k.set(klant().naam, QStringLiteral("Colruyt NV"));
    EXPECT_TRUE(k.current().changed(klant().naam.index));
    EXPECT_FALSE(k.current().changed(klant().saldo.index));
    EXPECT_EQ(k.original()[klant().naam], QStringLiteral("Colruyt"));
    k.append();
    k.set(klant().code, QStringLiteral("000025"));
    // The walk merges the pending row into the stored ones at the place its code gives it, between
    // 000020 and 000030.
    EXPECT_EQ(codes(k), (QStringList {"000010", "000020", "000025", "000030", "000040"}));

    DataSession other(openDb());
    auto& o = other.select(klant());
    o.setOrder(klant().byCode);
    EXPECT_EQ(codes(o).size(), 4); // nothing stored yet
    ASSERT_TRUE(o.seek(QStringLiteral("000030")));
    o.set(klant().naam, QStringLiteral("Colruyt Group")); // somebody else wrote meanwhile

    try {
        // The plain commit compares what was read with what is stored now. The name of 000030 has
        // become Colruyt Group since then, so it refuses, and it keeps both the change and the new
        // row pending for another try.
        k.commit(false);
        FAIL() << "a conflict must be reported";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Conflict);
    }
    EXPECT_TRUE(k.hasPending());
    EXPECT_EQ(codes(o).size(), 4); // nothing half written
    // Forcing writes over the change made elsewhere. The row added under buffering is stored in
    // the same go, which makes five.
    k.commit(true);
    EXPECT_FALSE(k.hasPending());
    ASSERT_TRUE(o.seek(QStringLiteral("000030")));
    o.skip(0);
    EXPECT_EQ(o[klant().naam], QStringLiteral("Colruyt NV"));
    EXPECT_EQ(codes(o).size(), 5);

    k.seek(QStringLiteral("000040"));
    k.set(klant().naam, QStringLiteral("weg"));
    // The commit did not end the buffering, so this change is again only pending and revert() can
    // drop it. The pointer stays on 000040.
    k.revert();
    EXPECT_EQ(k[klant().naam], QStringLiteral("Delhaize"));
}

// Within a turn a code sought twice is read once; under the table's lock it is read afresh: another program may
// have stored it meanwhile, and a program that then adds it as missing would store it twice.
TEST_P(WorkAreaTest, WhatIsSoughtUnderTheTablesLockIsReadAfresh)
{
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    // As long as this object lives, a repeated seek for the same key may be answered from what was
    // read before, and that includes the answer that there is no such row.
    const Turn turn;
    EXPECT_FALSE(k.seek(QStringLiteral("000077"), true));
    const auto elsewhere = openDb(); // another program
    DataSession there(elsewhere);
    addKlant(there, "000077", "Colruyt");
    EXPECT_FALSE(k.seek(QStringLiteral("000077"), true)) << "read once within the turn";
    // Taking the table lock is what makes the next seek go to the table again. Anyone who adds a
    // missing code has to lock first and seek after that, in this order.
    ASSERT_TRUE(k.tryLockTable());
    EXPECT_TRUE(k.seek(QStringLiteral("000077"), true));
    k.unlockTable();
}

TEST_P(WorkAreaTest, RecordLocksAreSeenByOtherSessionsAndReleased)
{
    fill();
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    ASSERT_TRUE(k.seek(QStringLiteral("000020")));
    ASSERT_TRUE(k.tryLock());
    EXPECT_TRUE(k.tryLock()); // re-entrant

    // It shares the database object with the first session, so this shows that locks belong to a
    // session and not to a connection.
    DataSession other(db); // another session of the same program
    auto& o = other.select(klant());
    o.setOrder(klant().byCode);
    ASSERT_TRUE(o.seek(QStringLiteral("000020")));
    EXPECT_FALSE(o.tryLock());
    try {
        o.set(klant().naam, QStringLiteral("x"));
        FAIL() << "writing a row locked elsewhere must be refused";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Locked);
    }
    // A table lock and a record lock of different sessions exclude each other both ways: here the
    // record lock stands in the way of the table lock, further down it is the reverse.
    EXPECT_FALSE(o.tryLockTable());
    // Locks are counted. Two successful calls of tryLock() need two calls of unlock() before
    // another session gets the row.
    k.unlock();
    EXPECT_FALSE(o.tryLock()); // still held once
    k.unlock();
    EXPECT_TRUE(o.tryLock());
    EXPECT_FALSE(k.tryLockTable());
    o.unlock();
    EXPECT_TRUE(k.tryLockTable());
    EXPECT_FALSE(o.tryLock());
    k.unlockTable();
    {
        // The returned object holds the lock and gives it up when the block ends, which is why the
        // last tryLock() succeeds without an unlock().
        auto lock = o.lockWaiting();
        EXPECT_TRUE(lock.held());
        EXPECT_FALSE(k.tryLock());
    }
    EXPECT_TRUE(k.tryLock());
}

TEST_P(WorkAreaTest, NestedTransactionsAndTypedErrors)
{
    auto& k = session->select(klant());
    {
        Transaction outer(*db);
        addKlant(*session, "000001", "kept");
        {
            // It goes out of scope without commit(), which undoes its own row and leaves that of
            // the outer transaction alone.
            Transaction inner(*db);
            addKlant(*session, "000002", "dropped");
        } // rolled back to its savepoint
        outer.commit();
    }
    k.setOrder(klant().byCode);
    EXPECT_EQ(codes(k), QStringList {"000001"});
    try {
        addKlant(*session, "000001", "twice");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
    }
    // The session goes on after the error.
    addKlant(*session, "000003", "next");
    EXPECT_EQ(k.count(), 2);
}

// A payment with a field rule and a table rule, each with its own text.
struct Betaling : TableDef {
    // The fields below are initialised before this body runs, so the rules can refer to them. The
    // table rule keeps a pointer to this object, which must therefore outlive every use of the
    // rule and stay where it is.
    Betaling() : TableDef("tst_betaling")
    {
        fieldRule(
            bedrag, [](const Value& v) { return v.number() > Decimal(0); },
            QStringLiteral("Het bedrag moet positief zijn"));
        // An amount of 99.99 passes without a reference, 100 does not.
        tableRule([this](const Record& r) { return !r[ref].isEmpty() || r[bedrag] < Decimal(100); },
                  QStringLiteral("Een bedrag vanaf 100 heeft een referentie"));
    }
    TextField ref = text("ref", 10);
    NumField bedrag = number("bedrag", 10, 2);
};

TEST_P(WorkAreaTest, FieldAndTableRulesRefuseWithTheirTextAndStoreNothing)
{
    // Static because the rule holds on to the object, which has to stay alive as long as the table
    // definition is in use.
    static const Betaling b;
    db->updateStructure(b);
    auto& a = session->select(b);
    // Gives the text of the refusal, or "stored" if the write went through, so that a rule that
    // does not fire fails the comparison instead of passing unnoticed.
    const auto refusal = [&](const std::function<void()>& write) {
        try {
            write();
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::RuleRefused);
            return e.message();
        }
        return QStringLiteral("stored");
    };
    Record r(b);
    // Zero breaks the field rule alone: it is below 100, so the table rule has nothing against the
    // missing reference.
    r.set(b.bedrag, Decimal(0));
    EXPECT_EQ(refusal([&] { a.appendRecord(r); }), QStringLiteral("Het bedrag moet positief zijn"));
    r.set(b.bedrag, Decimal(250));
    EXPECT_EQ(refusal([&] { a.appendRecord(r); }), QStringLiteral("Een bedrag vanaf 100 heeft een referentie"));
    EXPECT_EQ(a.count(), 0);

    r.set(b.ref, QStringLiteral("F1"));
    a.appendRecord(r);
    // Emptying the reference of a stored row checks the table rule again with the amount of 250
    // already there. Afterwards both the stored row and the copy in the area must still say F1.
    EXPECT_EQ(refusal([&] { a.set(b.ref, QString()); }), QStringLiteral("Een bedrag vanaf 100 heeft een referentie"));
    auto stored = db->readRow(b, a.recno());
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[b.ref], QStringLiteral("F1"));
    EXPECT_EQ(a[b.ref], QStringLiteral("F1"));
}

TEST_P(WorkAreaTest, RowsAppendedTogetherAreStoredInTheirOrderAllOrNone)
{
    using orv::test::order;
    auto& a = session->select(order());
    // More rows than one statement takes parameters for.
    const auto rows = [](int count, int duplicateAt) {
        std::vector<Record> out;
        for (int i = 0; i < count; ++i) {
            Record r(order());
            r.set(order().nr, QString::number(i == duplicateAt ? 0 : i));
            r.set(order().klant, QStringLiteral("0000100")); // a character more than the field holds
            r.set(order().bedrag, Decimal(i));
            out.push_back(r);
        }
        return out;
    };
    EXPECT_THROW(a.appendRecords(rows(600, 550)), Error);
    EXPECT_EQ(a.count(), 0) << "a refused row in the last statement stores none";

    // Counts the statements the connection has run, to make sure that 600 rows do not take 600
    // inserts.
    const qint64 before = db->connection().activity.statements;
    a.appendRecords(rows(600, -1));
    EXPECT_LE(db->connection().activity.statements - before, 5);
    EXPECT_TRUE(a.eof());
    qint64 previous = 0;
    int i = 0;
    for (a.goTop(); !a.eof(); a.skip(), ++i) {
        EXPECT_EQ(a[order().bedrag], Decimal(i));
        EXPECT_EQ(a[order().klant], QStringLiteral("000010"));
        EXPECT_GT(a.recno(), previous) << "record order is the order given";
        previous = a.recno();
    }
    // Without this an empty walk would pass, as the checks inside the loop would not run once.
    EXPECT_EQ(i, 600);
}

TEST_P(WorkAreaTest, CursorsSortStablyAndSeek)
{
    fill();
    auto def = CursorDef::like(klant(), QStringLiteral("c_klant"), true);
    auto cursor = std::make_unique<Cursor>(std::move(def), QStringLiteral("c_klant"));
    auto& k = session->select(klant());
    // No order is set, so the cursor gets the rows in record order: 000040, 000020, 000030,
    // 000010.
    for (k.goTop(); !k.eof(); k.skip())
        cursor->addRow(k.current());
    // The session takes over the cursor; from here it is reached through the returned reference,
    // as the pointer has been moved from.
    Cursor& c = session->addCursor(std::move(cursor));
    TagDef byDatum;
    byDatum.name = QStringLiteral("d");
    byDatum.segments = {{klant().datum.index, false}};
    c.setOrder(c.addTemporaryOrder(byDatum));
    QStringList seen;
    for (c.goTop(); !c.eof(); c.skip())
        seen << c[klant().code];
    // Equal dates keep record order: 000020 was added before 000030.
    EXPECT_EQ(seen, (QStringList {"000010", "000020", "000030", "000040"}));
    c.setOrder(klant().byCode);
    EXPECT_TRUE(c.seek(QStringLiteral("00003")));
    EXPECT_EQ(c[klant().naam], QStringLiteral("Colruyt"));
    c.set(klant().saldo, 5);
    EXPECT_TRUE(c.hasPending());
    c.revert();
    EXPECT_FALSE(c.hasPending());
}

TEST_P(WorkAreaTest, RowsThatShareAKeyStepInRecordOrderBothWays)
{
    using orv::test::order;
    auto& a = session->select(order());
    // Customers 000010 (four orders), 000020 (one) and 000030 (three), stored mixed.
    const char* customers[] = {"000010", "000030", "000010", "000020", "000030", "000010", "000030", "000010"};
    for (int i = 0; i < 8; ++i) {
        a.append();
        a.set(order().nr, QString::number(i + 1));
        a.set(order().klant, QString::fromLatin1(customers[i]));
        a.commit();
    }
    a.setOrder(order().byKlant);
    // Walks from either end and stops at the opposite one: going back it must watch bof(), since
    // eof() would not come.
    const auto walk = [&a](bool forward) {
        QStringList seen;
        for (forward ? a.goTop() : a.goBottom(); !(forward ? a.eof() : a.bof()); a.skip(forward ? 1 : -1))
            seen << a[order().nr].trimmed();
        return seen;
    };
    // Orders 1, 3, 6 and 8 are of customer 000010, 4 is of 000020, and 2, 5 and 7 are of 000030.
    const QStringList byCustomer {"1", "3", "6", "8", "4", "2", "5", "7"};
    EXPECT_EQ(walk(true), byCustomer);
    QStringList backwards = byCustomer;
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(walk(false), backwards);

    // In a range of one key, and from a row in the middle of its key.
    a.setRange(QStringLiteral("000030"), QStringLiteral("000030"));
    EXPECT_EQ(walk(true), QStringList({"2", "5", "7"}));
    EXPECT_EQ(walk(false), QStringList({"7", "5", "2"}));
    a.clearRange();
    ASSERT_TRUE(a.seek(QStringLiteral("000010")));
    // The seek stands on order 1, the first of its key. Two steps give 3 and 6; three more cross
    // two key borders over 8 and 4 to 2; four back pass 4, 8 and 6 and end on 3.
    a.skip(2);
    EXPECT_EQ(a[order().nr].trimmed(), QStringLiteral("6"));
    a.skip(3);
    EXPECT_EQ(a[order().nr].trimmed(), QStringLiteral("2"));
    a.skip(-4);
    EXPECT_EQ(a[order().nr].trimmed(), QStringLiteral("3"));
}

TEST_P(WorkAreaTest, ACursorRevertsToTheRowsItLoaded)
{
    fill();
    auto cursor = std::make_unique<Cursor>(CursorDef::like(klant(), QStringLiteral("c_klant"), true),
                                           QStringLiteral("c_klant"));
    auto& k = session->select(klant());
    for (k.goTop(); !k.eof(); k.skip())
        cursor->addRow(k.current());
    Cursor& c = session->addCursor(std::move(cursor));
    // Reads the rows straight from the cursor, deleted ones included and marked with a star,
    // without moving its pointer.
    const auto names = [&c] {
        QStringList out;
        for (const Record& r : c.rows())
            out << r[klant().naam] + (r.deleted() ? QStringLiteral("*") : QString());
        return out;
    };
    const QStringList loaded = names();
    ASSERT_EQ(loaded.size(), 4);

    // A value filled in without a change mark is no pending change, but revert takes it back too.
    c.loadValue(0, klant().naam.index, Value(QStringLiteral("Ingevuld")));
    EXPECT_FALSE(c.hasPending());
    c.goTo(2);
    c.set(klant().naam, QStringLiteral("Gewijzigd"));
    EXPECT_EQ(c.original()[klant().naam], loaded[1]);
    c.goTo(3);
    c.remove();
    c.append();
    // An appended row has nothing it was loaded from, which shows as record number -1.
    EXPECT_EQ(c.original().recno(), -1);
    EXPECT_TRUE(c.hasPending());

    c.revert();
    EXPECT_EQ(names(), loaded);
    EXPECT_FALSE(c.hasPending());
    c.goTo(2);
    c.set(klant().naam, QStringLiteral("Bewaard"));
    // The present values become the ones a later revert() would return to; original() now gives
    // the new name.
    c.acceptChanges();
    EXPECT_FALSE(c.hasPending());
    EXPECT_EQ(c.original()[klant().naam], QStringLiteral("Bewaard"));

    // The rows taken are those of now, a deleted one among them; the cursor is left empty.
    c.goTo(4);
    c.remove();
    const std::vector<Record> taken = c.takeRows();
    ASSERT_EQ(taken.size(), 4U);
    EXPECT_EQ(taken[1][klant().naam], QStringLiteral("Bewaard"));
    EXPECT_TRUE(taken[3].deleted());
    EXPECT_EQ(c.rowCount(), 0);
    c.goTop();
    EXPECT_TRUE(c.eof());
    EXPECT_FALSE(c.hasPending());
}

// The engine's own name becomes the suffix of each test, so it may hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, WorkAreaTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
