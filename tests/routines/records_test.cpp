/*
 * Tests the routines that read, write, count and copy rows by table name, with two customers and
 * two orders as data. Two things return in most tests: the result itself, and whether the caller's
 * current area, order, row and locks are as they were. A second DataSession on the same database
 * plays the other user, holding a lock or changing a row between a read and a commit. The customer
 * table has no primary index and the order table has one on nr, which decides what
 * UpdateDataRecord can do.
 */
#include "platform/base/error.h"
#include "platform/data/fixture.h"
#include "routines/records.h"
#include "routines/report.h"

using namespace orv;
using namespace orv::data;
using namespace orv::routines;
using orv::test::addKlant;
using orv::test::addOrder;
using orv::test::klant;
using orv::test::order;

namespace {

class RecordsTest : public orv::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        clearReported();
        addKlant(*session, "000010", "Bakker", "12.50");
        // Has to come right after the first addKlant, while the area still stands on that row;
        // after the second one the text would land with Colruyt.
        session->select(klant()).set(klant().memo_, QStringLiteral("lange tekst"));
        addKlant(*session, "000020", "Colruyt", "-3");
        addOrder(*session, "1", "000010", "100");
        addOrder(*session, "2", "000020", "20.5");
    }
    // Also makes the customer table the current area, which the routines that take no table name
    // work on.
    WorkArea& klanten() { return session->select(klant()); }
};

TEST_P(RecordsTest, GetDataFieldReadsOneValueAndDisturbsNothing)
{
    // Sets an order and a row that differ from what the call needs, and then makes another table
    // current. Any of the three left changed by the call shows up at the end.
    auto& k = klanten();
    k.setOrder(klant().byNaam);
    k.goTop();
    k.skip(); // Colruyt
    auto& o = session->select(order());
    o.goTop();

    bool found = false;
    EXPECT_EQ(GetDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000010"),
                           QStringLiteral("naam"), &found)
                  .text(),
              QStringLiteral("Bakker").leftJustified(30)); // as stored, with its trailing blanks
    EXPECT_TRUE(found);
    EXPECT_EQ(GetDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000010"),
                           QStringLiteral("saldo")),
              Value(Decimal::of("12.5")));

    // "0000" is the start of an existing code; it must not be found, because the whole key is
    // compared.
    const Value missingText = GetDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("0000"),
                                           QStringLiteral("naam"), &found);
    EXPECT_FALSE(found);
    // A missing row still gives a value of the field's own type, empty text, zero or an invalid
    // date, so a caller can use it without a check. The found flag tells the difference from a
    // stored empty value.
    EXPECT_EQ(missingText.type(), ValueType::Text);
    EXPECT_TRUE(missingText.text().isEmpty());
    const Value missingNumber = GetDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000099"),
                                             QStringLiteral("saldo"), &found);
    EXPECT_EQ(missingNumber.type(), ValueType::Number);
    EXPECT_TRUE(missingNumber.number().isZero());
    EXPECT_EQ(
        GetDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("0000"), QStringLiteral("datum")),
        Value(QDate()));

    EXPECT_EQ(session->current(), &o);
    EXPECT_EQ(k.order(), klant().byNaam.index);
    EXPECT_EQ(k[klant().code], QStringLiteral("000020"));
    // A missing row is a normal answer, but an unknown field name throws.
    EXPECT_THROW(GetDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000010"),
                              QStringLiteral("geenveld")),
                 Error);
}

TEST_P(RecordsTest, RecordObjectsOfFoundAndMissingRows)
{
    bool found = false;
    Record r = GetDataRecord(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000010"), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(r[klant().memo_], QStringLiteral("lange tekst"));

    Record blank = GetDataRecord(*session, klant().name(), QStringLiteral("code"), QStringLiteral("9"), &found);
    EXPECT_FALSE(found);
    // Goes by field number so that a field added to the table later is covered too.
    for (int i = 0; i < klant().fieldCount(); ++i)
        EXPECT_TRUE(blank.value(i).isEmpty()) << klant().field(i).name.toStdString();

    Record shown;
    EXPECT_TRUE(RecordExists(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000010"), shown));
    EXPECT_EQ(shown[klant().naam], QStringLiteral("Bakker"));
    // RecordExists leaves out what GetDataRecord does read, so a caller that needs the long text
    // must use the latter.
    EXPECT_TRUE(shown[klant().memo_].isEmpty()); // without its long texts
    EXPECT_FALSE(RecordExists(*session, klant().name(), QStringLiteral("code"), QStringLiteral("9"), shown));
}

TEST_P(RecordsTest, UpdateDataFieldWritesUnderOneLockAttempt)
{
    auto& o = session->select(order());
    EXPECT_TRUE(UpdateDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000020"),
                                QStringLiteral("saldo"), Decimal::of("7.25")));
    // No row with that key: nothing is added, the answer is false.
    EXPECT_FALSE(UpdateDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000099"),
                                 QStringLiteral("saldo"), Decimal(1)));
    EXPECT_EQ(session->current(), &o);

    DataSession other(openDb());
    auto& theirs = other.select(klant());
    // Record 2 is customer 000020, the second one added in SetUp. Reading 7.25 in another session
    // shows that the value was written at once.
    ASSERT_TRUE(theirs.goTo(2));
    EXPECT_EQ(theirs[klant().saldo], Decimal::of("7.25"));
    ASSERT_TRUE(theirs.tryLock());
    // Gives up when the row is locked elsewhere, so false can mean a missing row as well as a
    // locked one.
    EXPECT_FALSE(UpdateDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000020"),
                                 QStringLiteral("saldo"), Decimal(1)));
    theirs.unlock();
    EXPECT_FALSE(klanten().isLocked()); // the lock is not kept
}

TEST_P(RecordsTest, UpdateDataRecordWritesTheRowOfThePrimaryKey)
{
    Record r(order());
    // The key value in the record decides which row is overwritten; no recno is passed.
    r.set(order().nr, QStringLiteral("2"));
    r.set(order().klant, QStringLiteral("000010"));
    r.set(order().bedrag, Decimal::of("99.99"));
    EXPECT_EQ(UpdateDataRecord(*session, order().name(), r), UpdateResult::Written);
    bool found = false;
    EXPECT_EQ(GetDataField(*session, order().name(), QStringLiteral("nr"), QStringLiteral("2"),
                           QStringLiteral("bedrag"), &found),
              Value(Decimal::of("99.99")));

    r.set(order().nr, QStringLiteral("3"));
    // A key that is not there is not added; xInsert is the routine for that.
    EXPECT_EQ(UpdateDataRecord(*session, order().name(), r), UpdateResult::NoRow);

    DataSession other(openDb());
    auto& theirs = other.select(order());
    // The first row is order 1, so it is the one locked, and r is given that number next.
    theirs.goTop();
    ASSERT_TRUE(theirs.tryLock());
    r.set(order().nr, QStringLiteral("1"));
    EXPECT_EQ(UpdateDataRecord(*session, order().name(), r), UpdateResult::Locked);
    theirs.unlock();

    Record k(klant());
    k.set(klant().code, QStringLiteral("000010"));
    k.set(klant().naam, QStringLiteral("Anders"));
    // Without a primary index there is no way to tell which row is meant, so nothing is written
    // although the code 000010 exists.
    EXPECT_EQ(UpdateDataRecord(*session, klant().name(), k), UpdateResult::NoPrimaryTag);
    EXPECT_EQ(GetDataField(*session, klant().name(), QStringLiteral("code"), QStringLiteral("000010"),
                           QStringLiteral("naam")),
              Value("Bakker"));

    EXPECT_EQ(GetPrimaryIndex(*session, order().name()), QStringLiteral("nr"));
    EXPECT_EQ(GetPrimaryIndex(*session, klant().name()), QString());
}

TEST_P(RecordsTest, XInsertAddsTheRecordAndKeepsTheCurrentArea)
{
    auto& k = klanten();
    Record r(order());
    r.set(order().nr, QStringLiteral("7"));
    r.set(order().bedrag, Decimal(5));
    xInsert(*session, order().name(), r);
    EXPECT_EQ(session->current(), &k);
    EXPECT_EQ(xReccount(*session, order().name()), 3);
}

TEST_P(RecordsTest, CommitsReportARefusalAndKeepTheRowsPending)
{
    auto& k = klanten();
    // Holds changes of several rows back until a commit, so the refusal comes from xTableUpdate
    // and not from set.
    k.setBuffering(Buffering::Table);
    k.append();
    k.set(klant().code, QStringLiteral("000010")); // the unique key is taken
    EXPECT_FALSE(xTableUpdate(*session));
    ASSERT_TRUE(lastError().has_value());
    EXPECT_EQ(lastError()->kind(), ErrorKind::DuplicateKey);
    // The refused row is kept, which lets the code be corrected and the same commit tried again.
    EXPECT_TRUE(k.hasPending());
    k.set(klant().code, QStringLiteral("000030"));
    EXPECT_TRUE(xTableUpdate(*session));
    EXPECT_FALSE(k.hasPending());

    // Somebody else changes a row that is pending here: UpdData refuses, xTableUpdate overwrites.
    ASSERT_TRUE(k.goTo(1));
    k.set(klant().naam, QStringLiteral("Hier"));
    {
        // The inner block ends the other session before the commit, so its change is stored and
        // its hold on the row is over.
        DataSession other(openDb());
        auto& theirs = other.select(klant());
        theirs.goTo(1);
        theirs.set(klant().naam, QStringLiteral("Daar"));
    }
    std::vector<ErrorKind> handled;
    setErrorHandler([&](const Error& e) { handled.push_back(e.kind()); });
    EXPECT_FALSE(UpdData(*session));
    // Takes the handler away again because it refers to the local vector handled.
    setErrorHandler({});
    EXPECT_EQ(handled, std::vector<ErrorKind> {ErrorKind::Conflict});
    EXPECT_TRUE(k.hasPending());
    // The same pending row that UpdData refused is now stored, so the other user's "Daar" is lost.
    EXPECT_TRUE(xTableUpdate(*session));
    DataSession check(openDb());
    auto& c = check.select(klant());
    c.goTo(1);
    EXPECT_EQ(c[klant().naam], QStringLiteral("Hier"));

    // Unbuffered, or nothing pending: nothing to store, nothing refused.
    k.setBuffering(Buffering::None);
    EXPECT_TRUE(UpdData(*session));
    EXPECT_TRUE(xTableUpdate(*session));
}

TEST_P(RecordsTest, UpdatedFieldsNamesTheChangedFields)
{
    auto& k = klanten();
    EXPECT_EQ(UpdatedFields(*session, klant().name()), QStringLiteral("GEEN")); // unbuffered
    k.setBuffering(Buffering::Row);
    k.goTo(1);
    EXPECT_EQ(UpdatedFields(*session, klant().name()), QStringLiteral("GEEN"));
    k.set(klant().saldo, Decimal(1));
    k.set(klant().naam, QStringLiteral("Nieuw"));
    // The names come in the order of the table, not of the changes: saldo was set first but stands
    // second. Each name is followed by the separator, the last one too.
    EXPECT_EQ(UpdatedFields(*session, klant().name()), QStringLiteral("naam ; saldo ; "));
    // Drops the two pending changes, so nothing of them is written when the session closes.
    k.revert();
}

TEST_P(RecordsTest, XRecallBringsBackDeletedRowsWithoutALiveTwin)
{
    addOrder(*session, "3", "000010", "1"); // a live twin exists (order 1)
    addOrder(*session, "4", "000030", "2"); // two deleted rows of one key: the later comes back
    addOrder(*session, "5", "000030", "3");
    addOrder(*session, "6", "", "4"); // an empty key stays deleted
    addOrder(*session, "7", "000040", "5"); // refused by the filter
    auto& o = session->select(order());
    // Rows were added in turn from an empty table, so the record number is the same as the order
    // number.
    for (qint64 recno : {3, 4, 5, 6, 7}) {
        ASSERT_TRUE(o.goTo(recno));
        o.remove();
    }
    auto& k = klanten();
    // Compares rows by the key of the index klant. The function returns true for rows that may
    // come back, so it keeps order 7 deleted.
    xRecall(*session, order().name(), QStringLiteral("klant"), {},
            [](const Record& r) { return r[order().klant] != QStringLiteral("000040"); });
    EXPECT_EQ(session->current(), &k);
    // Deleted rows have to be visible for a while to be recalled; the setting must be off again
    // afterwards, or other code would read them.
    EXPECT_FALSE(session->showDeleted());

    QStringList live;
    // Order -1 follows no index, so the rows come by record number. Order 3 stays away for order 1
    // with the same customer, and order 4 for order 5.
    for (o.setOrder(-1), o.goTop(); !o.eof(); o.skip())
        live << o[order().nr];
    EXPECT_EQ(live, (QStringList {"1", "2", "5"}));
}

TEST_P(RecordsTest, CheckFieldExistOpensNothingAndSelectsAnOpenTable)
{
    session->close(order().name());
    auto& k = klanten();
    // Names of tables and fields match in any case.
    EXPECT_TRUE(CheckFieldExist(*session, QStringLiteral("TST_ORDER"), QStringLiteral("BEDRAG")));
    EXPECT_FALSE(CheckFieldExist(*session, order().name(), QStringLiteral("op_einddatum")));
    // The answer came without opening the table, so the session has no area for it and the current
    // one has not changed.
    EXPECT_EQ(session->find(order().name()), nullptr);
    EXPECT_EQ(session->current(), &k);

    session->select(order());
    // Here the table is open already, and the call leaves it as the current area instead of the
    // orders. A caller that still needs its own area has to select it again.
    EXPECT_TRUE(CheckFieldExist(*session, klant().name(), QStringLiteral("naam")));
    EXPECT_EQ(session->current(), &k);

    EXPECT_FALSE(CheckFieldExist(*session, QString(), QStringLiteral("naam")));
    EXPECT_EQ(lastMessage(), QStringLiteral("Geen file"));
    // A name of blanks counts as empty.
    EXPECT_FALSE(CheckFieldExist(*session, klant().name(), QStringLiteral(" ")));
    EXPECT_EQ(lastMessage(), QStringLiteral("Geen veld"));
}

TEST_P(RecordsTest, CountsAndCursorsOfTheWholeTable)
{
    auto& k = klanten();
    addKlant(*session, "000030", "Weg");
    // Deletes the customer just added, on which the area still stands.
    k.remove();
    // Lets one of the two live customers through, so a count of 1 would mean that the filter was
    // applied.
    k.setFilter(Filter::predicate([](const Record& r) { return r[klant().code] == QStringLiteral("000010"); }));
    EXPECT_EQ(xReccount(*session, klant().name()), 2); // deleted rows not counted, the area's filter not applied

    auto& o = session->select(order());
    // The copy is opened under its own name beside the other tables, and the current area stays
    // the orders.
    Cursor& c = CreateCursor(*session, klant().name(), QStringLiteral("kopie"));
    EXPECT_EQ(session->current(), &o);
    EXPECT_EQ(session->find(QStringLiteral("kopie")), &c);
    EXPECT_EQ(c.table().fieldCount(), klant().fieldCount());
    QStringList rows;
    for (c.goTop(); !c.eof(); c.skip())
        rows << c[klant().code] + QLatin1Char('|') + c[klant().memo_];
    // The memo field exists in the copy but is empty, and both the deleted row and the filter are
    // treated as in the count.
    EXPECT_EQ(rows, (QStringList {"000010|", "000020|"}));
    EXPECT_EQ(xReccount(*session, QStringLiteral("kopie")), 2);
}

TEST(SmallRoutines, ZeroIsOneAndTheSwitch)
{
    EXPECT_EQ(ZeroIsOne(Decimal(0)), Decimal(1));
    EXPECT_EQ(ZeroIsOne(Decimal::of("0.5")), Decimal::of("0.5"));
    EXPECT_EQ(ZeroIsOne(Decimal(-2)), Decimal(-2));
    // Each call returns the other value and the first gives false. The state lives outside the
    // test, so an earlier call in the same program would turn these three round.
    EXPECT_FALSE(Switch());
    EXPECT_TRUE(Switch());
    EXPECT_FALSE(Switch());
}

// Uses the engine's name as the ending of the test name. GoogleTest accepts only letters, digits
// and underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(Engines, RecordsTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
