/*
 * Exercises the helpers that save and restore a work area, select and search tables, switch
 * session settings and ask about rows without moving the pointer. Each database test starts from
 * the same four customers and one order, and the tests count on the record numbers that follow
 * from the order of adding. Much of the checking concerns what must stay as it was: the current
 * area, order, filter, range and pointer. The last test needs no database and scans a plain vector
 * of rows.
 */
#include "platform/base/error.h"
#include "platform/data/fixture.h"
#include "routines/workareas.h"

using namespace orv;
using namespace orv::data;
using namespace orv::routines;
using orv::test::addKlant;
using orv::test::klant;
using orv::test::order;

namespace {

class WorkAreasTest : public orv::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Record numbers 1 to 4 are Delhaize, Aldi, Colruyt and Bakker. By code the order is 10,
        // 100, 20, 30, since codes sort as text; by name it is Aldi, Bakker, Colruyt, Delhaize.
        addKlant(*session, "10", "Delhaize");
        addKlant(*session, "100", "Aldi");
        addKlant(*session, "20", "Colruyt", "0", true, QDate(2026, 1, 15));
        addKlant(*session, "30", "Bakker");
        Record r(order());
        r.set(order().nr, QStringLiteral("1"));
        session->select(order()).appendRecord(r);
    }
};

TEST_P(WorkAreasTest, RestDbfBringsBackTheCallersAreaWithItsWholeState)
{
    auto& k = session->select(klant());
    k.setOrder(klant().byNaam);
    // A filter longer than any fixed-width state could hold is kept whole.
    const QString longText = QStringLiteral("naam <> 'Aldi'") + QString(250, QLatin1Char(' ')) + QStringLiteral(".T.");
    // The predicate does the filtering and the text travels with it. Aldi would be first by name,
    // so with the filter the top is Bakker, code 30, and one skip leads to Colruyt.
    k.setFilter(Filter::predicate([](const Record& r) { return r[klant().naam] != QStringLiteral("Aldi"); }, longText));
    k.goTop();
    ASSERT_EQ(k[klant().code], QStringLiteral("30"));
    k.skip();
    const qint64 colruyt = k.recno();

    const DbfState saved = setDBF(*session, order().name());
    EXPECT_EQ(session->current(), session->find(order().name()));
    // Order, filter and pointer are all changed after saving, so each of them has to come from the
    // saved state.
    k.setOrder(klant().byCode);
    k.clearFilter();
    k.goTop();
    RestDBF(saved);

    EXPECT_EQ(session->current(), &k);
    EXPECT_EQ(k.order(), klant().byNaam.index);
    EXPECT_EQ(k.filter().text, longText);
    EXPECT_EQ(k.recno(), colruyt);
    // By name only Delhaize, code 10, follows Colruyt, so the second skip reaches the end.
    k.skip();
    EXPECT_EQ(k[klant().code], QStringLiteral("10")); // Aldi is still filtered out
    k.skip();
    EXPECT_TRUE(k.eof());

    // End of file comes back as end of file.
    const DbfState atEnd = setDBF(*session);
    k.goTop();
    RestDBF(atEnd);
    EXPECT_TRUE(k.eof());
}

TEST_P(WorkAreasTest, RestDbfLeavesWhatItCannotBringBack)
{
    auto& k = session->select(klant());
    k.goTo(2);
    const DbfState saved = setDBF(*session); // record order, no filter
    k.setOrder(klant().byCode);
    k.setFilter(Filter::predicate([](const Record&) { return true; }, QStringLiteral(".T.")));
    k.goTo(2);
    k.remove();
    // A row that is merely deleted could still be returned to; packing makes the saved record
    // number useless.
    db->pack(klant());
    k.goTo(3);
    session->select(order());

    RestDBF(saved); // the saved row was packed away: no error, the pointer stays
    EXPECT_EQ(session->current(), &k);
    EXPECT_EQ(k.recno(), 3);
    EXPECT_EQ(k.order(), klant().byCode.index); // a saved record order leaves the present order
    EXPECT_TRUE(k.filter().empty()); // a saved empty filter removes the present one

    session->close(klant().name());
    RestDBF(saved); // closed meanwhile: nothing to bring back, nothing opened
    EXPECT_EQ(session->find(klant().name()), nullptr);
    // A state that was never filled names no area, and restoring it has to pass without an error.
    RestDBF(DbfState {});
}

TEST_P(WorkAreasTest, RestDbfReturnsToTheSessionOfTheState)
{
    DataSession other(db);
    other.select(order());
    session->select(klant()).goTo(3);
    const DbfState saved = setDBF(*session);
    // Both sessions now have the customer table open at different rows. RestDBF receives only the
    // state, so the state itself must lead to the right session.
    xSELECT(other, klant().name()).goTop();
    session->select(order());
    RestDBF(saved);
    EXPECT_EQ(session->current(), session->find(klant().name()));
    EXPECT_EQ(session->current()->recno(), 3);
    EXPECT_EQ(other.current(), other.find(klant().name())); // the other session is left alone
}

TEST_P(WorkAreasTest, XSelectOpensOnceAndRefusesUnknownNames)
{
    // The name is padded and in capitals but leads to the same area: the second call returns the
    // same address with the pointer still on record 2.
    Area& a = xSELECT(*session, QStringLiteral(" TST_KLANT "));
    a.goTo(2);
    session->select(order());
    EXPECT_EQ(&xSELECT(*session, klant().name()), &a);
    EXPECT_EQ(a.recno(), 2);
    EXPECT_EQ(session->current(), &a);
    EXPECT_THROW(xSELECT(*session, QStringLiteral("bestaatniet")), Error);
}

TEST_P(WorkAreasTest, XSeekChoosesExactnessPerCallAndLiftsTheRange)
{
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    // The session is set to exact so that the call with false proves that its own argument
    // decides. An exact search for "1" fails, while an inexact one accepts the first key that
    // begins with it, "10".
    session->setExact(true);
    EXPECT_FALSE(xSEEK(*session, QStringLiteral("1"), true));
    EXPECT_TRUE(xSEEK(*session, QStringLiteral("10"), true));
    EXPECT_TRUE(xSEEK(*session, QStringLiteral("1"), false));
    EXPECT_EQ(k[klant().code], QStringLiteral("10"));
    EXPECT_TRUE(session->exact()); // the session's setting is untouched

    // A miss stands on the next higher key.
    EXPECT_FALSE(xSEEK(*session, QStringLiteral("25"), true));
    EXPECT_EQ(k[klant().code], QStringLiteral("30"));

    // A grid limited to a key range finds a key outside it and keeps its range.
    k.setRange(QStringLiteral("2"), QStringLiteral("3"));
    // As text, "100" sorts before "2" and so lies outside the range from "2" to "3".
    EXPECT_TRUE(xSEEK(*session, QStringLiteral("100"), true));
    EXPECT_EQ(k[klant().code], QStringLiteral("100"));
    EXPECT_EQ(k.range(), std::make_optional(std::make_pair(QStringLiteral("2"), QStringLiteral("3"))));
}

TEST_P(WorkAreasTest, XSeekInAnotherTableKeepsItsOrderAndTheCurrentArea)
{
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    auto& o = session->select(order());
    // The order by name serves this one search; the table keeps its order by code and the order
    // table stays current. The lower case "aldi" matches Aldi.
    EXPECT_TRUE(xSEEK(*session, QStringLiteral("aldi"), true, klant().name(), QStringLiteral("naam")));
    EXPECT_EQ(k[klant().code], QStringLiteral("100"));
    EXPECT_EQ(k.order(), klant().byCode.index);
    EXPECT_EQ(session->current(), &o);
    EXPECT_TRUE(xSEEK(*session, QStringLiteral("30"), true, klant().name()));
    EXPECT_EQ(k[klant().naam], QStringLiteral("Bakker"));
    // A date is the first segment of the key.
    EXPECT_TRUE(xSEEK(*session, QDate(2026, 1, 15), false, klant().name(), QStringLiteral("datum")));
    EXPECT_EQ(k[klant().code], QStringLiteral("20"));
    // The date fills only part of the key, so an exact search for it finds nothing.
    EXPECT_FALSE(xSEEK(*session, QDate(2026, 1, 15), true, klant().name(), QStringLiteral("datum")));

    session->close(klant().name());
    // A named table has to be open already: unlike xSELECT, this call does not open it.
    EXPECT_THROW(xSEEK(*session, QStringLiteral("30"), true, klant().name()), Error);
}

TEST_P(WorkAreasTest, XSetSwitchesSettingsAndGivesThePreviousValue)
{
    EXPECT_EQ(xSet(*session, QStringLiteral("exact"), QStringLiteral("on")), QStringLiteral("OFF"));
    EXPECT_TRUE(session->exact());
    EXPECT_EQ(xSet(*session, QStringLiteral("EXACT"), QStringLiteral("OFF")), QStringLiteral("ON"));
    EXPECT_FALSE(session->exact());
    // DELETED ON hides deleted rows, so it is the opposite of showDeleted: switching it OFF makes
    // them visible.
    EXPECT_EQ(xSet(*session, QStringLiteral("DELETED"), QStringLiteral("OFF")), QStringLiteral("ON"));
    EXPECT_TRUE(session->showDeleted());
    EXPECT_EQ(xSet(*session, QStringLiteral("DELETED"), QStringLiteral("ON")), QStringLiteral("OFF"));
    EXPECT_FALSE(session->showDeleted());
    EXPECT_THROW(xSet(*session, QStringLiteral("SAFETY"), QStringLiteral("ON")), Error);
}

TEST_P(WorkAreasTest, IfRecordLeavesThePointerExactlyWhereItWas)
{
    auto& k = session->select(klant());
    k.goTo(4);
    k.remove();
    k.setOrder(klant().byNaam);

    struct Case {
        const char* where;
        std::function<void()> place;
    };
    // The flags are compared beside the record number, because a number alone does not tell the
    // end or beginning of the file from an ordinary row. Record 1 is last by name.
    const std::vector<Case> places {
        {"on record 1, not first in the order", [&] { k.goTo(1); }},
        {"at end of file", [&] { k.goBottom(), k.skip(); }},
        {"at beginning of file", [&] { k.goTop(), k.skip(-1); }},
    };
    for (const auto& c : places) {
        SCOPED_TRACE(c.where);
        c.place();
        const qint64 recno = k.recno();
        const bool eof = k.eof(), bof = k.bof();
        EXPECT_TRUE(IfRecord(*session, 2));
        EXPECT_TRUE(IfRecord(*session, 4)); // deleted rows exist until packed
        EXPECT_FALSE(IfRecord(*session, 0));
        EXPECT_FALSE(IfRecord(*session, 99));
        EXPECT_EQ(k.recno(), recno);
        EXPECT_EQ(k.eof(), eof);
        EXPECT_EQ(k.bof(), bof);
    }

    // A row added in a buffered area exists before it is committed.
    k.setBuffering(Buffering::Table);
    k.append();
    EXPECT_TRUE(IfRecord(k, k.recno()));
    // The number just below that of the new row belongs to no row, so the check does not simply
    // accept numbers near it.
    EXPECT_FALSE(IfRecord(k, k.recno() - 1));
    k.revert();
}

TEST_P(WorkAreasTest, TableEmptyLooksUnderFilterAndDeletedSetting)
{
    auto& o = session->select(order());
    EXPECT_FALSE(TableEmpty(*session, klant().name()));
    // A table that is not open is reported as not empty.
    EXPECT_FALSE(TableEmpty(*session, QStringLiteral("nietopen")));
    o.goTop();
    o.remove();
    auto& k = session->select(klant());
    k.goTo(3);
    // The only order is deleted but not packed; under the default setting it is hidden, and the
    // table counts as empty.
    EXPECT_TRUE(TableEmpty(*session, order().name()));
    EXPECT_EQ(session->current(), &k);
    EXPECT_EQ(k.recno(), 3);
    k.setFilter(Filter::predicate([](const Record& r) { return r[klant().code] == QStringLiteral("99"); }));
    EXPECT_TRUE(TableEmpty(*session, klant().name()));
    k.clearFilter();
    EXPECT_FALSE(TableEmpty(*session, klant().name()));
}

TEST(XScan, FindsTheFirstRowWhoseCellIsExactlyTheValue)
{
    // The last row has a single cell, so a scan of column 2 has to pass over it.
    const std::vector<std::vector<Value>> btw {
        {Value(Decimal(21)), Value("1")},
        {Value(Decimal(6)), Value("2 ")},
        {Value(Decimal(6)), Value("2")},
        {Value(Decimal(0))},
    };
    struct Case {
        Value value;
        int column;
        int row;
    };
    // Columns and rows count from 1, and 0 means not found. Type and length must both match: "2"
    // passes over "2 " in row 2 and is found in row 3. Column 0 and a column beyond the cells give
    // 0.
    const std::vector<Case> cases {
        {Value("2"), 2, 3}, // "2 " has another length
        {Value("2 "), 2, 2},       {Value("1"), 2, 1},        {Value("9"), 2, 0},
        {Value(Decimal(6)), 1, 2}, {Value("6"), 1, 0}, // another type
        {Value("1"), 3, 0},        {Value(Decimal(0)), 1, 4}, {Value(Decimal(21)), 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xSCAN(btw, c.value, c.column), c.row) << c.value.debugText().toStdString() << " col " << c.column;
}

INSTANTIATE_TEST_SUITE_P(Engines, WorkAreasTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
