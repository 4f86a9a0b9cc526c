/*
 * Checks how detail lines under one header key are numbered, edited, stored and deleted, by
 * comparing the rows in memory and the hook calls with what the database holds afterwards. Each
 * test builds a controller, sets its mode and hooks, loads the lines with requery, edits whichever
 * row is current and, unless the lines are live, stores them with storeview or store. The hooks
 * read the header and section from variables of the fixture or the test, so assigning such a
 * variable and querying again moves the controller to other lines. The last part runs random edits
 * in four storing modes and keeps comparing a stock book with the stored quantities.
 */
#include "doc_tables.h"
#include "driver.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"

#include <random>

using namespace orv;
using namespace orv::framework;
using orv::test::DocDossier;
using orv::test::docLine;
using orv::test::Driver;

namespace {

// The header key the fixture starts with; tests with a second document use 00000002 beside it.
const QString kDoc = QStringLiteral("00000001");

class LineControllerTest : public ::testing::Test {
protected:
    // Each call replaces the controller, so references from an earlier call dangle and hooks set
    // on it are gone. Tests that loop over modes call it once per round for a fresh start.
    LineController& make(bool offline = true)
    {
        c = std::make_unique<LineController>(*d.session, docLine());
        c->offline = offline;
        c->detail = QStringLiteral("l_det");
        c->ordered = true;
        // The lambda reads header when it is called, not when it is linked. A test changes
        // document by assigning header and calling requery.
        c->link({QStringLiteral("l_nr")}, [this] { return std::vector<Value> {header}; });
        c->setkey = [this](data::Record& line) { line.set(docLine().nr, header); };
        return *c;
    }
    // Lists the detail codes in the order the controller shows them. The walk leaves the cursor
    // past the end, so the saved state is there for callers that go on working with their current
    // line.
    QStringList codes() const
    {
        QStringList out;
        data::SavedState keep(c->lines());
        for (c->lines().goTop(); !c->lines().eof(); c->lines().skip())
            out << c->line()[docLine().det];
        return out;
    }
    // Writes to the row the cursor stands on, so the caller has to position it first. The value
    // goes through the line cursor and not straight to the database; with live lines it is stored
    // at once.
    void setCurrent(const data::NumField& f, const Decimal& v) { c->lines().setValue(f.index, Value(v)); }
    void setCurrent(const data::TextField& f, const QString& v) { c->lines().setValue(f.index, Value(v)); }
    // The form's way of saving: store() reports a refusal by throwing, where storeview() returns
    // false. The transaction lives inside the try block, so it has ended without a commit before
    // the handler returns false. An exception of another type passes through to the test.
    bool storeInTransaction()
    {
        try {
            data::Transaction tx(*d.db);
            c->store();
            tx.commit();
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    // The declaration order matters: members are destroyed from last to first, so the controller
    // goes before the header its lambdas read and before the dossier whose session it was built
    // on.
    DocDossier d;
    Driver drive;
    QString header = kDoc;
    std::unique_ptr<LineController> c;
};

// ---------------------------------------------------------------- codes

TEST_F(LineControllerTest, NewLinesStepBy20AndInsertsTakeTheMidpointUntilThereIsNoRoom)
{
    auto& lines = make();
    // Counts the calls of the hook over two new lines; the second finds a line present and must
    // not call it.
    int flagged = 0;
    lines.hoofddetail = [&] { ++flagged; };
    lines.requery(true);
    // Without lines the first code is 000020, and the next is the last plus 20.
    EXPECT_TRUE(lines.newLine());
    EXPECT_TRUE(lines.newLine());
    EXPECT_EQ(codes(), (QStringList {"000020", "000040"}));
    EXPECT_EQ(flagged, 1) << "the has-lines flag is set by the first line only";
    EXPECT_EQ(lines.line()[docLine().nr], kDoc) << "setkey fills the link fields";

    // An inserted line becomes the current one, so each round inserts above the line made just
    // before. The code is half of the current one, rounded down: 20 gives 10, then 5, 2 and 1.
    // Between 0 and 1 no whole number is left.
    lines.lines().goTop();
    for (const char* expected : {"000010", "000005", "000002", "000001"}) {
        EXPECT_TRUE(lines.insertLine());
        EXPECT_EQ(lines.line()[docLine().det], QString::fromLatin1(expected));
    }
    EXPECT_FALSE(lines.insertLine()) << "no room above 000001";
    // The bottom is 000040, so one step back stands on 000020. Its upper neighbour is now 000010,
    // and the midpoint is 000015.
    lines.lines().goBottom();
    lines.lines().skip(-1);
    EXPECT_TRUE(lines.insertLine());
    EXPECT_EQ(codes(), (QStringList {"000001", "000002", "000005", "000010", "000015", "000020", "000040"}));
}

TEST_F(LineControllerTest, NoCodeIsMadeBeyond999999)
{
    // One step of 20 still fits, 999960 to 999980. The next would be 1000000, which has seven
    // digits where a code has six.
    d.storeLine(kDoc, {}, QStringLiteral("999960"), QStringLiteral("A"), 1);
    auto& lines = make();
    lines.requery(true);
    EXPECT_TRUE(lines.newLine());
    EXPECT_EQ(lines.line()[docLine().det], QStringLiteral("999980"));
    EXPECT_FALSE(lines.newLine());
    // Pasting needs a new code as well, so both ways of pasting must leave the two lines as they
    // are.
    lines.copyLines();
    lines.pasteLineNew();
    data::Record one(docLine());
    lines.pasteLineRecord(one);
    EXPECT_EQ(codes(), (QStringList {"999960", "999980"}));
}

TEST_F(LineControllerTest, UnorderedLinesContinueAfterTheHighestCode)
{
    // The highest code is deliberately not stored last. Counting on from the last row would give
    // 000060; counting on from the highest gives 000120.
    for (const char* det : {"000020", "000100", "000040"})
        d.storeLine(kDoc, {}, QString::fromLatin1(det), QStringLiteral("A"), 1);
    auto& lines = make();
    lines.ordered = false;
    lines.requery(true);
    EXPECT_EQ(codes(), (QStringList {"000020", "000100", "000040"}));
    lines.newLine();
    EXPECT_EQ(lines.line()[docLine().det], QStringLiteral("000120"));
}

TEST_F(LineControllerTest, PastedLinesKeepTheirOrderAboveTheCurrentLine)
{
    // The outer lines X and Y stay in place and mark the gap; A, B and C are cut and pasted back
    // between them.
    const char* dets[] = {"000020", "000040", "000060", "000080", "000100"};
    const char* arts[] = {"X", "A", "B", "C", "Y"};
    for (int i = 0; i < 5; ++i)
        d.storeLine(kDoc, {}, QString::fromLatin1(dets[i]), QString::fromLatin1(arts[i]), 1);
    auto& lines = make();
    lines.requery(true);
    // The numbers are row positions, not codes: rows 2 to 4 hold A, B and C.
    lines.copyLines({2, 3, 4});
    EXPECT_EQ(lines.reccount(), 3);
    EXPECT_TRUE(lines.bufferOk());
    // Deleting moves the cursor on to the next line, so three deletions from row 2 take A, B and
    // C.
    lines.lines().goTo(2);
    for (int i = 0; i < 3; ++i)
        lines.deleteLine(true);
    lines.lines().goBottom(); // 000100
    // The free range runs from 000020 to 000100. The codes follow from placing the last line
    // first: C gets the midpoint 60, B the midpoint of 20 and 60, which is 40, and A the midpoint
    // of 20 and 40, which is 30. Working upwards like this keeps the copied order.
    lines.pasteLine();
    EXPECT_EQ(codes(), (QStringList {"000020", "000030", "000040", "000060", "000100"}));
    QStringList arts2;
    for (lines.lines().goTop(); !lines.lines().eof(); lines.lines().skip())
        arts2 << lines.line()[docLine().art];
    EXPECT_EQ(arts2, (QStringList {"X", "A", "B", "C", "Y"}));
}

// ---------------------------------------------------------------- storing and its hooks

TEST_F(LineControllerTest, TheQuantityHookGetsEveryChangeOfQuantityInTableOrder)
{
    d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
    d.storeLine(kDoc, {}, QStringLiteral("000040"), QStringLiteral("Q"), 2);
    d.storeLine(kDoc, {}, QStringLiteral("000060"), QStringLiteral("S"), 4);
    auto& lines = make();
    lines.updatefield = QStringLiteral("l_aant");
    std::vector<std::pair<QString, Decimal>> calls;
    // The hook receives the change in quantity, not the new quantity, together with the line. For
    // a deleted line the record still names its old article.
    lines.updatefieldproc
        = [&](const Decimal& change, const data::Record& line) { calls.emplace_back(line[docLine().art], change); };
    bool stockQuestion = false;
    lines.stockQuestion = [&] { return stockQuestion; };
    lines.requery(true);
    // The new line is made first on purpose: its call must still come last, because the hook
    // follows the table and not the order of the edits.
    lines.newLine();
    setCurrent(docLine().art, QStringLiteral("R"));
    setCurrent(docLine().aant, 7);
    lines.lines().goTop();
    setCurrent(docLine().aant, 8);
    lines.lines().skip();
    lines.deleteLine(true); // Q, without the stock question
    stockQuestion = true;
    // The two questions are expected in this order: first whether to delete, then whether the
    // goods return to stock.
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Wenst u de goederen terug in voorraad te brengen"), ui::AnswerNo);
    EXPECT_TRUE(lines.deleteLine(false)); // S, its goods stay out
    drive.verifyMessages();
    ASSERT_TRUE(lines.storeview());
    // P went from 5 to 8, so +3. Q left with its 2, so -2. S has no call because the second
    // question was answered with No. R is new with 7.
    const std::vector<std::pair<QString, Decimal>> expected = {{"P", 3}, {"Q", -2}, {"R", 7}};
    EXPECT_EQ(calls, expected);
    // Of the three stored lines only P remains, and R is added.
    EXPECT_EQ(d.storedLines(kDoc).size(), 2u);
}

TEST_F(LineControllerTest, DeletingAllLinesReversesEachUnlessTold)
{
    // The first round empties the document, so the second can store the same two lines again under
    // the same codes.
    for (bool noStock : {true, false}) {
        d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
        d.storeLine(kDoc, {}, QStringLiteral("000040"), QStringLiteral("Q"), 2);
        auto& lines = make();
        lines.updatefield = QStringLiteral("l_aant");
        std::vector<Decimal> changes;
        int recordCalls = 0;
        lines.updatefieldproc = [&](const Decimal& change, const data::Record&) { changes.push_back(change); };
        // For a deleted line the hook gets a blank current record and the record as it was loaded,
        // so the old values can only be taken from the second argument.
        lines.updaterecproc = [&](data::Record& line, const data::Record& loaded) {
            EXPECT_TRUE(line[docLine().art].isEmpty());
            EXPECT_FALSE(loaded[docLine().art].isEmpty());
            ++recordCalls;
            return false;
        };
        lines.requery(true);
        EXPECT_TRUE(lines.deleteall(noStock));
        EXPECT_TRUE(d.storedLines(kDoc).empty());
        // Reversing means a negative change of the whole quantity: 5 and 2 become -5 and -2. With
        // noStock neither hook is called.
        const std::vector<Decimal> expected = noStock ? std::vector<Decimal>() : std::vector<Decimal>({-5, -2});
        EXPECT_EQ(changes, expected) << noStock;
        EXPECT_EQ(recordCalls, noStock ? 0 : 2);
    }
}

TEST_F(LineControllerTest, PerLineStoringStampsCreatedUpdatedAndDeleted)
{
    // A fixed clock makes the stamps comparable for equality.
    clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
    auto& lines = make();
    lines.sqlupdate = true;
    lines.detmainindex = QStringLiteral("code");
    lines.requery(true);
    lines.newLine();
    setCurrent(docLine().art, QStringLiteral("R"));
    ASSERT_TRUE(lines.storeview());
    auto stored = d.storedLines(kDoc);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1][docLine().created], clock::now());
    EXPECT_EQ(stored[1][docLine().createdUser], QStringLiteral("TST"));
    EXPECT_EQ(stored[0][docLine().updated], clock::now()) << "unchanged lines are written again";

    // An hour later, so that stamps of the second save can be told from those of the first.
    clock::set(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    lines.lines().goTop();
    // The row number is kept from before the deletion: storedLines no longer returns the row
    // afterwards, while readRow still does.
    const qint64 first = stored[0].recno();
    lines.deleteLine(true);
    ASSERT_TRUE(lines.storeview());
    auto gone = d.db->readRow(docLine(), first);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->deleted());
    EXPECT_EQ((*gone)[docLine().deleted], clock::now());
    // The remaining line is R, created at nine. The second save at ten must leave that creation
    // stamp alone.
    EXPECT_EQ(d.storedLines(kDoc)[0][docLine().created], QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    clock::reset();
}

TEST_F(LineControllerTest, ChangedFieldsModeWritesOnlyWhatChanged)
{
    const qint64 recno = d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
    d.storeLine(kDoc, {}, QStringLiteral("000040"), QStringLiteral("Q"), 1);
    auto& lines = make();
    lines.sqlupdate = true;
    lines.sqlupdatenewfields = true;
    lines.requery(true);
    // After requery the cursor stands on the first line, so this changes P.
    setCurrent(docLine().oms, QStringLiteral("nieuw"));
    // Somebody else sets the price meanwhile.
    auto other = *d.db->readRow(docLine(), recno);
    // The price is written past the controller, whose loaded copy of P still has the old one.
    // Writing the whole line would put that old price back over 12.
    other.set(docLine().vkp, Decimal(12));
    d.db->updateRow(docLine(), other, nullptr, true);
    ASSERT_TRUE(lines.storeview());
    auto row = *d.db->readRow(docLine(), recno);
    EXPECT_EQ(row[docLine().oms], QStringLiteral("nieuw"));
    EXPECT_EQ(row[docLine().vkp], Decimal(12)) << "a field that did not change here is not written";
    EXPECT_FALSE(row[docLine().updated].isNull());
    EXPECT_TRUE(d.storedLines(kDoc)[1][docLine().updated].isNull()) << "an unchanged line is passed over";

    // After an insert whole lines are written.
    other.set(docLine().vkp, Decimal(20));
    // The price becomes 20 in the database while the controller holds 12, the value it picked up
    // with the first save.
    d.db->updateRow(docLine(), other, nullptr, true);
    lines.lines().goTop();
    lines.lines().skip();
    lines.insertLine();
    ASSERT_TRUE(lines.storeview());
    // The insert makes the controller write P as a whole, so its own 12 replaces the 20.
    EXPECT_EQ((*d.db->readRow(docLine(), recno))[docLine().vkp], Decimal(12));
}

TEST_F(LineControllerTest, ARefusedLockedOrMissingLineStoresNothingAndKeepsTheLines)
{
    // One way to make a save fail: mode picks how lines are stored, spoil sets up the cause just
    // before the save, and mend removes it so that the same lines can be tried again.
    struct Case {
        const char* name;
        std::function<void(LineController&)> mode;
        std::function<void(LineController&, qint64 recno)> spoil; // makes the save fail
        std::function<void(qint64 recno)> mend;
        const char* message;
    };
    // The variable's own address serves as identity, so this owner cannot coincide with the
    // session that does the saving.
    const data::LockOwner stranger = &stranger;
    const std::vector<Case> cases = {
        {"refused line, delete and insert", [](LineController&) {},
         [this](LineController&, qint64) {
             // The lambda works on the fixture's controller, which is the one made for the current
             // round. The quantity of 20000 is one the table refuses.
             c->lines().goTo(2); // Q
             setCurrent(docLine().aant, 20000);
         },
         [this](qint64) {
             c->lines().goTo(2);
             setCurrent(docLine().aant, 2);
         },
         "Een detaillijn kon niet worden weggeschreven : \nbasisbestand : tst_lijn detailcode   : 000040"},
        {"locked line, per line", [](LineController& l) { l.sqlupdate = true; },
         [&](LineController&, qint64 recno) { d.db->tryLockRecord(stranger, docLine(), recno); },
         [&](qint64 recno) { d.db->unlockRecord(stranger, docLine(), recno); },
         "lijn in gebruik - Storeview() : update lijn : "},
        {"missing line, per line", [](LineController& l) { l.sqlupdate = true; },
         [&](LineController&, qint64 recno) {
             // The row is deleted in the database only; the controller still shows the line and
             // tries to update it.
             data::Transaction tx(*d.db);
             d.db->setDeleted(docLine(), recno, true);
             tx.commit();
         },
         [&](qint64 recno) { d.db->setDeleted(docLine(), recno, false); },
         "lijn niet gevonden - Storeview() : update lijn : "},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one database, and a finished case leaves three lines and their stock
        // behind.
        d.db->zap(docLine());
        d.db->zap(orv::test::stockBook());
        d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
        const qint64 second = d.storeLine(kDoc, {}, QStringLiteral("000040"), QStringLiteral("Q"), 2);
        auto& lines = make();
        k.mode(lines);
        // The booking hooks are in place before the lines are loaded and changed, so that the save
        // books P +4 and R +1.
        orv::test::bookStockOnStore(lines, d);
        lines.requery(true);
        lines.lines().goTop();
        setCurrent(docLine().aant, 9); // P 5 -> 9
        lines.newLine();
        setCurrent(docLine().art, QStringLiteral("R"));
        setCurrent(docLine().aant, 1);
        lines.lines().goBottom();
        lines.lines().skip(-1); // Q
        k.spoil(lines, second);
        // Both are copies taken before the save, for comparison with what the controller holds
        // after the refusal.
        const auto rowsBefore = lines.lines().rows();
        const auto snapshotBefore = lines.snapshot();

        drive.expectMessage(QString::fromUtf8(k.message));
        EXPECT_FALSE(lines.storeview());
        drive.verifyMessages();
        // These are the quantities the two lines were stored with. P comes before the failing Q in
        // the table, so its change of +4 must be undone together with the rest.
        EXPECT_EQ(d.stock(), (std::map<QString, Decimal> {{"P", 5}, {"Q", 2}})) << "no booking stays";
        ASSERT_EQ(lines.lines().rows().size(), rowsBefore.size());
        for (size_t i = 0; i < rowsBefore.size(); ++i)
            EXPECT_TRUE(sameValues(lines.lines().rows()[i], rowsBefore[i])) << i;
        EXPECT_EQ(lines.snapshot().size(), snapshotBefore.size());
        // The cause has to go before the rows are counted: in the third case Q is deleted in the
        // database until it is mended, and the count would be one.
        k.mend(second);
        EXPECT_EQ(d.storedLines(kDoc).size(), 2u);
        EXPECT_EQ(d.storedQuantities(), d.stock());

        // Once the cause is gone the same lines are stored, once each.
        EXPECT_TRUE(lines.storeview());
        EXPECT_EQ(d.storedLines(kDoc).size(), 3u);
        EXPECT_EQ(d.storedQuantities(), d.stock());
        // The retry books P's change a single time, 5 + 4 = 9. A booking left over from the
        // refused save would show here.
        EXPECT_EQ(d.stock()[QStringLiteral("P")], Decimal(9));
    }
}

TEST_F(LineControllerTest, AnEmptyHeaderKeyShowsNoLinesAndStoresNothing)
{
    d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
    d.storeLine(QStringLiteral("00000002"), {}, QStringLiteral("000020"), QStringLiteral("Q"), 1);
    auto& lines = make();
    lines.requery(false);
    EXPECT_EQ(lines.lines().count(), 1);
    // The empty key differs from the one loaded, so an unforced requery is enough to drop the
    // lines.
    header.clear();
    lines.requery(false);
    EXPECT_EQ(lines.lines().count(), 0);
    EXPECT_TRUE(lines.viewpar1().empty());
    EXPECT_TRUE(lines.snapshot().empty());
    // Nothing to store counts as success. The empty list must not be taken for deleted lines: both
    // documents keep their row.
    EXPECT_TRUE(lines.storeview());
    EXPECT_EQ(d.storedLines(kDoc).size(), 1u);
    EXPECT_EQ(d.storedLines(QStringLiteral("00000002")).size(), 1u);
}

TEST_F(LineControllerTest, TheSameHeaderIsNotLoadedAgainUnlessForced)
{
    d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
    auto& lines = make();
    lines.requery(false);
    // An unsaved 7 over the stored 5 shows which requery reads the database: the unforced one
    // keeps the edit, the forced one discards it.
    setCurrent(docLine().aant, 7);
    lines.requery(false);
    EXPECT_EQ(lines.line()[docLine().aant], Decimal(7));
    lines.requery(true);
    EXPECT_EQ(lines.line()[docLine().aant], Decimal(5));
}

TEST_F(LineControllerTest, SectionsShowTheirOwnLinesAndAllAreStoredWithTheirStamps)
{
    clock::set(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
    d.storeLine(kDoc, QStringLiteral("000020"), QStringLiteral("000020"), QStringLiteral("P"), 5);
    d.storeLine(kDoc, QStringLiteral("000100"), QStringLiteral("000020"), QStringLiteral("K"), 2);
    {
        // The stored lines get a creation stamp of the day before the save, so that a later
        // overwrite of it would be visible.
        data::Transaction tx(*d.db);
        for (auto r : d.storedLines(kDoc)) {
            r.set(docLine().created, clock::now());
            d.db->updateRow(docLine(), r, nullptr, true);
        }
        tx.commit();
    }
    clock::set(QDateTime(QDate(2026, 1, 6), QTime(8, 0)));
    QString section = QStringLiteral("000020");
    auto& lines = make();
    lines.sqlupdate = true;
    // The section is read through the variable at each call; rubriekcode names the field that is
    // compared with it and that new lines are filled with.
    lines.rubriek = [&] { return Value(section); };
    lines.rubriekcode = QStringLiteral("l_rnr");
    lines.requery(true);
    EXPECT_EQ(lines.lines().count(), 1);
    EXPECT_EQ(lines.line()[docLine().art], QStringLiteral("P"));
    lines.newLine();
    EXPECT_EQ(lines.line()[docLine().rnr], QStringLiteral("000020"));
    EXPECT_EQ(lines.line()[docLine().det], QStringLiteral("000040"));
    section = QStringLiteral("000100");
    // Changes the visible section without losing the unsaved line of the other one, which
    // storeview below still has to store.
    lines.requeryrubriek(false);
    EXPECT_EQ(lines.lines().count(), 1);
    EXPECT_EQ(lines.line()[docLine().art], QStringLiteral("K"));
    lines.newLine();
    // Codes are numbered per section: this one also goes from 000020 to 000040, although the other
    // section has that code already.
    EXPECT_EQ(lines.line()[docLine().det], QStringLiteral("000040"));
    ASSERT_TRUE(lines.storeview());
    const auto stored = d.storedLines(kDoc);
    ASSERT_EQ(stored.size(), 4u);
    // The rows come back by section and then by code: P, its new neighbour, K and the new line of
    // the second section.
    EXPECT_EQ(stored[0][docLine().created], QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
    EXPECT_EQ(stored[2][docLine().created], QDateTime(QDate(2026, 1, 5), QTime(8, 0)))
        << "a stored line of another section keeps its creation stamp";
    EXPECT_EQ(stored[3][docLine().created], clock::now());
    EXPECT_EQ(lines.lines().count(), 2) << "the selected section is shown again";
    clock::reset();
}

TEST_F(LineControllerTest, ReentryInAWorkingCopyUpdatesTheSameStoredLine)
{
    for (bool perLine : {false, true}) {
        SCOPED_TRACE(perLine ? "per line" : "delete and insert");
        d.db->zap(docLine());
        d.db->zap(orv::test::stockBook());
        d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
        auto& lines = make();
        lines.sqlupdate = perLine;
        orv::test::bookStockOnStore(lines, d);
        lines.requery(true);
        // The id ties the emptied line to its stored row. Keeping it makes the save a change of
        // that row instead of a second line.
        const QString id = lines.line().value(lines.idField()).text();
        lines.reenterLine();
        EXPECT_EQ(lines.line()[docLine().det], QStringLiteral("000020"));
        EXPECT_TRUE(lines.line()[docLine().art].isEmpty());
        EXPECT_EQ(lines.line().value(lines.idField()).text(), id);
        setCurrent(docLine().art, QStringLiteral("Q"));
        setCurrent(docLine().aant, 3);
        ASSERT_TRUE(lines.storeview());
        ASSERT_EQ(d.storedLines(kDoc).size(), 1u);
        EXPECT_EQ(d.storedLines(kDoc)[0][docLine().art], QStringLiteral("Q"));
        // The save takes back P's 5 and books Q's 3. P is then at zero and no longer appears in
        // the stock.
        EXPECT_EQ(d.stock(), (std::map<QString, Decimal> {{"Q", 3}}));
    }
}

TEST_F(LineControllerTest, LiveLinesAreWrittenAtOnceAndReentryReversesTheOldLineFirst)
{
    d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
    auto& lines = make(false);
    QStringList reversed;
    // The hook reads the current line, so the controller has to call it while the old article and
    // quantity are still there.
    lines.upddel = [&] {
        reversed << lines.line()[docLine().art];
        d.book(lines.line()[docLine().art], -lines.line()[docLine().aant]);
    };
    lines.requery(true);
    lines.reenterLine();
    EXPECT_EQ(reversed, QStringList {"P"});
    EXPECT_TRUE(d.stock().empty());
    // Re-entry empties the stored row but keeps it and its code; only its contents go.
    ASSERT_EQ(d.storedLines(kDoc).size(), 1u);
    EXPECT_TRUE(d.storedLines(kDoc)[0][docLine().art].isEmpty());
    EXPECT_EQ(d.storedLines(kDoc)[0][docLine().det], QStringLiteral("000020"));

    setCurrent(docLine().art, QStringLiteral("Q"));
    lines.newLine();
    EXPECT_EQ(d.storedLines(kDoc).size(), 2u);
    EXPECT_EQ(d.storedLines(kDoc)[0][docLine().art], QStringLiteral("Q")) << "a typed field is written at once";
    lines.lines().goTop();
    lines.deleteLine(true);
    EXPECT_EQ(reversed, (QStringList {"P", "Q"}));
    EXPECT_EQ(d.storedLines(kDoc).size(), 1u);

    // Deleting the header's lines reverses each of them, and stores that at once.
    lines.lines().goTop();
    // The one line left is the blank one added above.
    setCurrent(docLine().art, QStringLiteral("R"));
    setCurrent(docLine().aant, 2);
    // The controller does not book typed values of live lines, so the test books them itself. The
    // reversal in deleteall then brings R from 2 back to zero.
    d.book(QStringLiteral("R"), 2);
    EXPECT_TRUE(lines.deleteall(false));
    EXPECT_EQ(reversed, (QStringList {"P", "Q", "R"}));
    EXPECT_TRUE(d.storedLines(kDoc).empty());
    EXPECT_TRUE(d.stock().empty());
}

TEST_F(LineControllerTest, TheLinesOfADeletedSectionGoThroughTheLiveRemover)
{
    d.storeLine(kDoc, QStringLiteral("000020"), QStringLiteral("000020"), QStringLiteral("P"), 5);
    d.storeLine(kDoc, QStringLiteral("000100"), QStringLiteral("000020"), QStringLiteral("K"), 2);
    d.storeLine(kDoc, QStringLiteral("000100"), QStringLiteral("000040"), QStringLiteral("L"), 1);
    QString section = QStringLiteral("000020");
    // Live lines, with the first section selected: the lines to be deleted are in the other
    // section and not on screen.
    auto& lines = make(false);
    lines.rubriek = [&] { return Value(section); };
    lines.rubriekcode = QStringLiteral("l_rnr");
    QStringList removed, upddel;
    lines.upddel = [&] { upddel << lines.line()[docLine().art]; };
    // The one deletion path: the line's reversal and its deletion in one transaction.
    lines.liveRemover = [&](const data::Record& line, const std::function<void()>& remove) {
        // The remover gets the line and a callback that deletes it, and has to call that callback
        // itself. Booking and deletion thus share one transaction, and upddel is not called for
        // these lines.
        removed << line[docLine().art];
        data::Transaction tx(*d.db);
        d.book(line[docLine().art], -line[docLine().aant]);
        remove();
        tx.commit();
    };
    lines.requery(true);
    lines.deleteLinesWhere([](const data::Record& l) { return l[docLine().rnr] == QStringLiteral("000100"); });
    EXPECT_EQ(removed, (QStringList {"K", "L"}));
    EXPECT_TRUE(upddel.isEmpty());
    ASSERT_EQ(d.storedLines(kDoc).size(), 1u);
    EXPECT_EQ(d.storedLines(kDoc)[0][docLine().art], QStringLiteral("P"));
    // K and L are reversed to zero and drop out; P was not touched.
    EXPECT_EQ(d.stock(), (std::map<QString, Decimal> {{"P", 5}}));
    EXPECT_EQ(lines.lines().count(), 1) << "the current section shows its own lines again";
}

TEST_F(LineControllerTest, ADeletedLineIsWrittenToTheHistory)
{
    d.storeLine(kDoc, {}, QStringLiteral("000020"), QStringLiteral("P"), 5);
    auto& lines = make();
    lines.deleteHistArt = QStringLiteral("l_art");
    lines.deleteHistAant = QStringLiteral("l_aant");
    lines.deleteHistFilter = [](const data::Record& l) { return !l[docLine().art].isEmpty(); };
    lines.requery(true);
    lines.newLine(); // without article: no history
    // The new line is current and has no article, so the filter keeps it out of the history. The
    // cursor then falls back to P, which the second call deletes.
    lines.deleteLine(true);
    lines.deleteLine(true);
    // No store has taken place: the history row is written when the line is deleted, even for a
    // working copy.
    data::Query q(*d.db);
    q.from(orv::test::deleteHistory());
    auto rows = q.run(QStringLiteral("h"))->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][orv::test::deleteHistory().artikel], QStringLiteral("P"));
    EXPECT_EQ(rows[0][orv::test::deleteHistory().aant], Decimal(5));
    EXPECT_EQ(rows[0][orv::test::deleteHistory().key], kDoc);
    EXPECT_EQ(rows[0][orv::test::deleteHistory().user], QStringLiteral("TST"));
}

TEST_F(LineControllerTest, AnEmptyLastLineIsNotStored)
{
    auto& lines = make();
    // True marks a line as empty. The second new line is left without article, so only P is
    // stored.
    lines.lastlinefilter = [](const data::Record& l) { return l[docLine().art].isEmpty(); };
    lines.requery(true);
    lines.newLine();
    setCurrent(docLine().art, QStringLiteral("P"));
    lines.newLine();
    ASSERT_TRUE(lines.storeview());
    EXPECT_EQ(d.storedLines(kDoc).size(), 1u);
}

// ---------------------------------------------------------------- stock agrees with the stored lines

// A clerk's random day over two documents with sections: typing, changing, re-entering, inserting and
// deleting lines, deleting a section, saving (sometimes refused by a locked or impossible line) and
// undoing. After every save or undo the stock book holds exactly what the stored lines hold.
class StockScenario : public LineControllerTest, public ::testing::WithParamInterface<int> { };

TEST_P(StockScenario, StockAgreesWithTheStoredLines)
{
    const int mode = GetParam(); // 0 delete and insert, 1 per line, 2 changed fields, 3 live
    // A fixed seed per mode repeats the same day on each run. The generator's output is laid down
    // by the C++ standard, and pick takes a plain remainder, so the sequence is also the same on
    // each platform.
    std::mt19937 rng(20260302u + static_cast<unsigned>(mode));
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const QStringList articles = {"A", "B", "C", "D"};
    const QStringList sections = {"000020", "000040", "000100"};
    QString section = sections[0];

    auto& lines = make(mode != 3);
    lines.sqlupdate = mode == 1 || mode == 2;
    lines.sqlupdatenewfields = mode == 2;
    lines.detmainindex = mode == 2 ? QStringLiteral("code") : QString();
    lines.rubriek = [&] { return Value(section); };
    lines.rubriekcode = QStringLiteral("l_rnr");
    if (mode == 3) {
        // Live lines: the form books each typed change at once and reverses a line before it goes.
        lines.upddel = [&] { d.book(lines.line()[docLine().art], -lines.line()[docLine().aant]); };
    } else {
        // Either the typing helpers book or the save does. Doing both would count each change
        // twice.
        orv::test::bookStockOnStore(lines, d);
    }
    auto typeQuantity = [&](const Decimal& q) {
        // The old quantity is read before it is overwritten, and only the difference is booked:
        // from 4 to 9 books 5.
        const Decimal before = lines.line()[docLine().aant];
        setCurrent(docLine().aant, q);
        if (mode == 3)
            d.book(lines.line()[docLine().art], q - before);
    };
    auto typeArticle = [&](const QString& a) {
        const QString before = lines.line()[docLine().art];
        setCurrent(docLine().art, a);
        // A new article moves the whole quantity: a line of 3 changed from A to B books A -3 and B
        // +3. On a fresh line the article is typed first, while the quantity is still zero.
        if (mode == 3) {
            d.book(before, -lines.line()[docLine().aant]);
            d.book(a, lines.line()[docLine().aant]);
        }
    };
    const data::LockOwner stranger = &stranger;
    int saves = 0, refusals = 0;

    // A failed assertion returns from the lambda only, so the day goes on and later steps report
    // as well.
    auto check = [&](const char* after, int step) {
        ASSERT_EQ(d.storedQuantities(), d.stock()) << after << " at step " << step;
    };
    lines.requery(true);
    for (int step = 0; step < 400; ++step) {
        // About one step in twelve picks a document, possibly the same one, which then keeps its
        // edits. Unsaved edits of the document left behind are dropped; outside live mode they
        // have not been booked yet, so the stock needs no correction.
        if (pick(12) == 0) {
            header = pick(2) ? kDoc : QStringLiteral("00000002");
            lines.requery(false);
        }
        const bool any = lines.lines().count() > 0;
        // New lines have two of the eleven numbers, so they come up twice as often as the other
        // steps.
        switch (pick(11)) {
        case 0:
        case 1:
            if (lines.newLine()) {
                typeArticle(articles[pick(4)]);
                typeQuantity(1 + pick(9));
            }
            break;
        case 2:
            if (any) {
                // Rows count from 1 and may include deleted ones, hence the check before typing.
                lines.lines().goTo(1 + pick(static_cast<int>(lines.lines().rowCount())));
                if (!lines.lines().isDeleted())
                    typeQuantity(pick(20));
            }
            break;
        case 3:
            if (any && !lines.lines().eof())
                typeArticle(articles[pick(4)]);
            break;
        case 4:
            if (any) {
                lines.reenterLine();
                typeArticle(articles[pick(4)]);
                typeQuantity(1 + pick(5));
            }
            break;
        case 5:
            if (any && lines.insertLine()) {
                typeArticle(articles[pick(4)]);
                typeQuantity(1 + pick(5));
            }
            break;
        case 6:
            if (any)
                lines.deleteLine(true);
            break;
        case 7:
            section = sections[pick(3)];
            lines.requeryrubriek(false);
            break;
        case 8:
            if (pick(4) == 0) {
                // The section may be the one on screen or another. With the extra draw this
                // happens in about one step in 44.
                const QString gone = sections[pick(3)];
                lines.deleteLinesWhere([&](const data::Record& l) { return l[docLine().rnr] == gone; });
            }
            break;
        case 9: {
            // Save, now and then against a locked stored line or an impossible quantity.
            const int spoil = mode == 3 ? 0 : pick(6);
            const auto stored = d.storedLines(header);
            qint64 locked = 0;
            // Two of six saves are prepared to fail, one by a lock and one by a quantity; live
            // lines are left out.
            if (spoil == 1 && !stored.empty()) {
                const auto& victim = stored[static_cast<size_t>(pick(static_cast<int>(stored.size())))];
                locked = victim.recno();
                d.db->tryLockRecord(stranger, docLine(), locked);
            }
            bool impossible = false;
            if (spoil == 2 && any && !lines.lines().eof()) {
                setCurrent(docLine().aant, 20000);
                impossible = true;
            }
            if (mode == 3) {
                lines.requery(true); // live lines are stored already
            } else if (storeInTransaction()) {
                // The result of the save decides, not the preparation: a locked line that the mode
                // does not need to write lets the save succeed.
                ++saves;
                lines.requery(false);
            } else {
                ++refusals;
                // A refused save keeps the lines as typed, so the impossible quantity has to be
                // replaced or the following saves would be refused too.
                if (impossible)
                    typeQuantity(1);
            }
            // Zero means that no lock was taken. The lock is released after either outcome, so it
            // cannot disturb later steps.
            if (locked)
                d.db->unlockRecord(stranger, docLine(), locked);
            check("a save", step);
            break;
        }
        case 10:
            lines.requery(true); // an undo: the lines are read again
            check("an undo", step);
            break;
        }
    }
    lines.requery(true);
    check("the end", 400);
    if (mode != 3) {
        // Guards the scenario itself: without enough saves and at least one refusal the
        // comparisons above would prove little.
        EXPECT_GT(saves, 10);
        EXPECT_GT(refusals, 0);
    }
}

std::string modeName(const ::testing::TestParamInfo<int>& info)
{
    // Indexed by the mode number, so the order has to match the modes of the scenario. The names
    // become part of the test names, for which GoogleTest wants letters and digits without spaces.
    static const char* names[] = {"deleteAndInsert", "perLine", "changedFields", "live"};
    return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Modes, StockScenario, ::testing::Values(0, 1, 2, 3), modeName);

} // namespace
