// The follow-up of the orders' components and the bins' values, on each engine, over a small workshop seen
// on Wednesday 4 March 2026 (week 10: weeks begin on Sunday).
#include "sales/support/salesdb.h"

#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "production/bins.h"
#include "production/followup.h"
#include "schema/orders.h"
#include "schema/purchasing.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

// Seeds a small workshop in each engine's database and checks what the production module derives
// from it: follow-up rows, supplier reminders and bin values. The follow-up fixture writes its
// orders and purchases in SetUp, and shown() flattens the rows that followUp returns into strings,
// so a test can state a whole result as one list. The bin fixture seeds products and bin lines the
// same way, but revalueBins writes to the tables, so its tests read the records back through
// stored() and lineValues(). The date below is passed to followUp as the current day, which keeps
// the results independent of the clock.
const QDate today(2026, 3, 4);

// The expected lists of the tests rest on the records of SetUp taken together, so a record added
// or changed there shifts several lists and the row indexes used with them.
class FollowUpTest : public test::SalesDatabase {
protected:
    FollowUpTest() : SalesDatabase({&f_ordpx, &f_orddpx, &f_bshpx, &f_bsdpx, &f_kbpx, &f_bakpx}) { }
    void SetUp() override
    {
        // The base goes first: the helpers called below write through the database and tables it
        // provides.
        SalesDatabase::SetUp();
        // A punctual order promised for week 11, planned in week 10.
        order(
            "00000001", "000001", "De Smet",
            {{"or_punctueel", true}, {"or_bllevw", 11}, {"or_bllevj", 2026}, {"or_actlevw", 10}, {"or_actlevj", 2026}});
        line("00000001", "000020", "Kraan ontvangen");
        line("00000001", "000040", "Kraan te laat");
        line("00000001", "000060", "Kraan niet bevestigd");
        line("00000001", "000080", "Kraan deze week");
        // This line gets no purchase line of its own. Header 00000101 names order 00000001, so the
        // row shows that purchase order with an empty line part: "00000101/".
        line("00000001", "000100", "Kraan op de bestelbon van het order");
        header("00000101", "000002", "Beslag Claes", "00000001");
        header("00000102", "000001", "Houthandel Peeters", "");
        // All 8 pieces ordered are delivered, so the line counts as received and drops out of the
        // default selection; only notReceived = false brings it back.
        purchase("00000101", "000020", "00000001", "000020",
                 {{"bd_bevww", 9}, {"bd_levdat", QDate(2026, 3, 3)}, {"bd_gelev", d("8")}});
        // Delivered 3 of 8 and confirmed for week 9, one week before the current one: this is the
        // overdue line, and its balance is 8 - 3 = 5.
        purchase("00000101", "000040", "00000001", "000040", {{"bd_gevww", 8}, {"bd_bevww", 9}, {"bd_gelev", d("3")}});
        // A wanted week without a confirmed one makes this the unconfirmed line. It sits on the
        // purchase order of supplier 000001, which puts its reminder before that of 000002.
        purchase("00000102", "000020", "00000001", "000060", {{"bd_gevww", 11}});
        // Confirmed for week 10, the week of `today` itself. It marks the boundary: the line is
        // neither overdue nor a reminder.
        purchase("00000101", "000060", "00000001", "000080", {{"bd_bevww", 10}});
        // An order planned in week 12: one line not ordered at all, one confirmed for week 14. A purchase line
        // and a purchase order that name no order match none.
        order("00000002", "000002", "Lambert", {{"or_actlevw", 12}, {"or_actlevj", 2026}});
        // Neither a purchase line nor a purchase order refers to this one, hence status B with
        // both purchase parts empty.
        line("00000002", "000020", "Greep niet besteld");
        line("00000002", "000040", "Greep bevestigd");
        // Confirmed for week 14 although the order is planned in week 12. The line still has no
        // status, as overdue is judged against the current week and not against the planning.
        purchase("00000102", "000040", "00000002", "000040", {{"bd_bevww", 14}});
        purchase("00000102", "000060", "", "", {});
        // A blanket order never appears; a delivered order without a planning week does.
        order("00000003", "000001", "De Smet", {{"or_afroepparent", true}});
        line("00000003", "000020", "Raamorder");
        order("00000004", "000002", "Lambert", {{"or_afboek", true}});
        line("00000004", "000020", "Scharnier");
    }
    // Adds an order with the common fields, then finds it again by number and lays `more` over the
    // stored record, so an entry can replace a common value as well as add a field. A failing
    // ASSERT leaves only this helper; SetUp goes on with the failure recorded.
    void order(const char* number, const char* customer, const char* name, test::Fields more)
    {
        add(f_ordpx,
            {{"or_cod", number},
             {"or_klt", customer},
             {"or_klnaam", name},
             {"or_keyboard", "DS 01 0100"},
             {"or_besteld", d("4")}});
        data::DataSession s(db);
        auto& a = s.select(f_ordpx);
        // The seek searches along the chosen index, so the order is set before it.
        a.setOrder(f_ordpx.code.index);
        ASSERT_TRUE(a.seek(QString::fromLatin1(number), true));
        for (const auto& [field, value] : more)
            a.setValue(QString::fromLatin1(field), value);
        // The fields were set in the session of this helper while the tests read through another
        // one; the commit stores them for it.
        a.commit();
    }
    // Order lines are for 2 pieces and purchase lines for 8, so a row that shows 8 ordered took
    // its quantity from the purchase line.
    void line(const char* order, const char* det, const char* description)
    {
        add(f_orddpx, {{"ord_code", order}, {"ord_det", det}, {"ord_oms", description}, {"ord_aant", d("2")}});
    }
    void header(const char* number, const char* supplier, const char* name, const char* order)
    {
        add(f_bshpx,
            {{"bh_nr", number},
             {"bh_lev", supplier},
             {"bh_levnaam", name},
             {"bh_ordernr", order},
             {"bh_datc", QDate(2026, 2, 20)}});
    }
    // Adds a purchase line of 8 pieces with 2026 as the year of both the wanted and the confirmed
    // week, then applies `more`. Callers therefore give only week numbers, and a week they leave
    // out loses its year again below.
    void purchase(const char* number, const char* det, const char* order, const char* orderLine, test::Fields more)
    {
        add(f_bsdpx,
            {{"bd_nr", number},
             {"bd_det", det},
             {"bd_ordernr", order},
             {"bd_orderdet", orderLine},
             {"bd_aant", d("8")},
             {"bd_gevjj", 2026},
             {"bd_bevjj", 2026}});
        data::DataSession s(db);
        auto& a = s.select(f_bsdpx);
        // Walks the table and stops on the line whose number and code both match, which leaves the
        // area positioned on the record to change. Reaching the end means it was not stored.
        for (a.goTop(); !a.eof(); a.skip())
            if (text::trim(a[f_bsdpx.bd_nr]) == QLatin1String(number)
                && text::trim(a[f_bsdpx.bd_det]) == QLatin1String(det))
                break;
        ASSERT_FALSE(a.eof());
        // The overrides come before the tests for week 0, since the weeks are filled in only here.
        for (const auto& [field, value] : more)
            a.setValue(QString::fromLatin1(field), value);
        // A week of 0 is no week, whatever its year says.
        if (Decimal(a[f_bsdpx.bd_gevww]).isZero())
            a.set(f_bsdpx.bd_gevjj, Decimal(0));
        if (Decimal(a[f_bsdpx.bd_bevww]).isZero())
            a.set(f_bsdpx.bd_bevjj, Decimal(0));
        a.commit();
    }
    // Each kept row as "order/line status delivery purchase-order/line".
    QStringList shown(const production::FollowUpSelection& s)
    {
        QStringList out;
        // The last argument is the number of weeks within which a punctual order counts as near:
        // with 2, week 10 reaches up to week 12. The loop runs over a member of the returned
        // temporary, which keeps the whole result alive until the loop ends. An empty purchase
        // status prints as "-", so "-P" is a punctual order whose line has no status of its own.
        for (const auto& r : production::followUp(*session, s, today, 2).rows)
            out << QStringLiteral("%1/%2 %3%4 %5/%6")
                       .arg(r.order, r.line, r.purchaseStatus.isEmpty() ? QStringLiteral("-") : r.purchaseStatus,
                            r.deliveryStatus, r.purchaseOrder, r.purchaseLine);
        return out;
    }
};

TEST_P(FollowUpTest, EachLineTellsWhereItStandsAtItsSupplier)
{
    // The same selection as shown({}) below, so the indexes into found.rows follow the order of
    // that list.
    const production::FollowUp found = production::followUp(*session, {}, today, 2);
    // Received lines are left out by default; lines without a purchase line stay.
    EXPECT_EQ(shown({}),
              (QStringList {
                  "00000001/000040 VP 00000101/000040",
                  "00000001/000060 O 00000102/000020",
                  "00000001/000080 -P 00000101/000060",
                  "00000001/000100 - 00000101/",
                  "00000002/000020 B /",
                  "00000002/000040 - 00000102/000040",
                  "00000004/000020 B /",
              }));
    const production::FollowUpRow& late = found.rows[0];
    EXPECT_EQ(late.ordered, d("8"));
    EXPECT_EQ(late.received, d("3"));
    // Weeks are padded with a blank to two places: week 8 reads " 8/2026".
    EXPECT_EQ(late.wanted, QStringLiteral(" 8/2026"));
    EXPECT_EQ(late.confirmed, QStringLiteral(" 9/2026"));
    EXPECT_EQ(late.supplier, QStringLiteral("000002"));
    EXPECT_EQ(late.supplierName, QStringLiteral("Beslag Claes"));
    EXPECT_EQ(late.purchaseDate, QDate(2026, 2, 20));
    EXPECT_EQ(late.customerName, QStringLiteral("De Smet"));
    // The line covered by the order's purchase order alone has its supplier, and no quantities.
    EXPECT_EQ(found.rows[3].supplier, QStringLiteral("000002"));
    // The quantities stay zero because they belong to a purchase line, and this row has only a
    // purchase order.
    EXPECT_TRUE(found.rows[3].ordered.isZero());

    // The unconfirmed and the late line are reminders, by supplier.
    ASSERT_EQ(found.reminders.size(), 2U);
    EXPECT_EQ(found.reminders[0].supplier, QStringLiteral("000001"));
    EXPECT_EQ(found.reminders[0].reason, QStringLiteral("Nog niet bevestigd"));
    EXPECT_EQ(found.reminders[0].balance, d("8"));
    EXPECT_EQ(found.reminders[1].purchaseOrder, QStringLiteral("00000101"));
    EXPECT_EQ(found.reminders[1].reason, QStringLiteral("Bevestigde levertermijn overschreden"));
    // Ordered 8 less received 3.
    EXPECT_EQ(found.reminders[1].balance, d("5"));
    EXPECT_EQ(found.reminders[1].confirmed, QStringLiteral(" 9/2026"));
}

// Runs one selection per case over the same records and compares which lines remain, in their
// order.
TEST_P(FollowUpTest, EachChoiceNarrowsTheLines)
{
    using S = production::FollowUpSelection;
    // In the week 11 case order 00000002, planned in week 12, falls away while order 00000004
    // stays. With year 0 even order 00000001, planned in week 10 of 2026, falls away and only the
    // order without a planning week is left.
    const struct {
        const char* what;
        S selection;
        QStringList lines;
    } cases[] = {
        {"open orders",
         S {.openOrders = true},
         {"00000001/000040", "00000001/000060", "00000001/000080", "00000001/000100", "00000002/000020",
          "00000002/000040"}},
        {"received too",
         S {.notReceived = false},
         {"00000001/000020", "00000001/000040", "00000001/000060", "00000001/000080", "00000001/000100",
          "00000002/000020", "00000002/000040", "00000004/000020"}},
        {"not confirmed", S {.unconfirmed = true}, {"00000001/000060"}},
        // A confirmed week equal to this week is not overdue.
        {"overdue", S {.overdue = true}, {"00000001/000040"}},
        {"ordered",
         S {.ordered = true},
         {"00000001/000040", "00000001/000060", "00000001/000080", "00000001/000100", "00000002/000040"}},
        // An order without a planning week passes every limit.
        {"up to week 11",
         S {.week = 11, .year = 2026},
         {"00000001/000040", "00000001/000060", "00000001/000080", "00000001/000100", "00000004/000020"}},
        {"week with year 0", S {.week = 11, .year = 0}, {"00000004/000020"}},
        {"one order typed short", S {.order = QStringLiteral("2")}, {"00000002/000020", "00000002/000040"}},
    };
    for (const auto& c : cases) {
        QStringList lines;
        // Keeps the "order/line" part before the first blank; the statuses are checked in the test
        // above.
        for (const QString& row : shown(c.selection))
            lines << row.section(u' ', 0, 0);
        // The case's name is printed on failure, as the line number is the same for the whole
        // table.
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST_P(FollowUpTest, APunctualOrderIsNearForTheWeeksOfTheSetting)
{
    // Promised in week 11, 12 and 13 of 2026 with two weeks: near for 11 and 12, not for 13.
    for (const auto& [week, near] : {std::pair {11, true}, {12, true}, {13, false}}) {
        // Each pass changes the promised week in the stored order and commits it before the
        // follow-up reads it.
        data::DataSession s(db);
        auto& a = s.select(f_ordpx);
        a.setOrder(f_ordpx.code.index);
        ASSERT_TRUE(a.seek(QStringLiteral("00000001"), true));
        a.set(f_ordpx.or_bllevw, Decimal(week));
        a.commit();
        // Two weeks on from week 10 is week 12, so 11 and 12 fall inside and 13 falls outside.
        const auto rows = production::followUp(*session, {.order = QStringLiteral("00000001")}, today, 2).rows;
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].deliveryStatus, near ? production::punctual : QString()) << week;
        // Only a confirmed line is judged.
        EXPECT_EQ(rows[1].deliveryStatus, QString()) << week;
    }
}

TEST_P(FollowUpTest, TheRowsPrintInTheChosenSortThenByOrder)
{
    // The rows are fetched once and handed to each cursor, so the differences between the lists
    // come from the sort alone.
    const auto rows = production::followUp(*session, {}, today, 2).rows;
    auto orders = [&](int sort) {
        QStringList out;
        auto c = production::followUpCursor(rows, sort);
        for (c->goTop(); !c->eof(); c->skip())
            out << text::trim(c->value(QStringLiteral("or_cod")).text()) + QLatin1Char('/')
                    + text::trim(c->value(QStringLiteral("or_det")).text());
        return out;
    };
    // By planning week the delivered order without a week comes first; a sort keeps each order's lines.
    EXPECT_EQ(orders(1).mid(0, 3), (QStringList {"00000004/000020", "00000001/000040", "00000001/000060"}));
    // Planning weeks run none, 10 and 12 for orders 00000004, 00000001 and 00000002, so the last
    // line of 00000002 closes the list.
    EXPECT_EQ(orders(1).last(), QStringLiteral("00000002/000040"));
    EXPECT_EQ(orders(2).first(), QStringLiteral("00000001/000040"));
    // A new cursor stands on its first row, here the late line, so its values can be read without
    // goTop.
    auto c = production::followUpCursor(rows, 2);
    EXPECT_EQ(c->value(QStringLiteral("or_bststatus")).text(), QStringLiteral("V"));
    EXPECT_EQ(c->value(QStringLiteral("or_gelev")).number(), d("3"));
    EXPECT_TRUE(text::trim(c->value(QStringLiteral("or_nr")).text()).isEmpty());
}

// The planning-week sort compares weeks as the other order lists do: a week 54 lies between weeks 1 and 2
// of the next year, a week 53 before week 1, and no week before all.
TEST(FollowUpSort, WeeksSortInTimeAsInTheOtherLists)
{
    // Given out of order on purpose, so that the expected list cannot come from leaving the rows
    // as they are.
    const std::pair<int, int> weeks[] = {{2, 2027}, {54, 2026}, {1, 2027}, {53, 2026}, {0, 0}, {55, 2026}};
    std::vector<production::FollowUpRow> rows;
    for (const auto& [week, year] : weeks) {
        production::FollowUpRow r;
        // The order number carries the week and year as a label, which lets the output show where
        // each row landed.
        r.order = QStringLiteral("%1/%2").arg(week).arg(year);
        r.planWeek = week;
        r.planYear = year;
        rows.push_back(r);
    }
    QStringList out;
    auto c = production::followUpCursor(rows, 1);
    for (c->goTop(); !c->eof(); c->skip())
        out << text::trim(c->value(QStringLiteral("or_cod")).text());
    // Week 55 follows the same pattern one week further than 54: it lands after week 2 of 2027.
    EXPECT_EQ(out, (QStringList {"0/0", "53/2026", "1/2027", "54/2026", "2/2027", "55/2026"}));
}

TEST_P(FollowUpTest, TheRemindersFileOpensInASpreadsheetProgram)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(production::remindersFile);
    ASSERT_TRUE(production::writeReminders(path, production::followUp(*session, {}, today, 2).reminders));
    // Written again over the first.
    ASSERT_TRUE(production::writeReminders(path, production::followUp(*session, {}, today, 2).reminders));
    // The skip comes after both writes, so those are checked on machines without the program as
    // well.
    if (QStandardPaths::findExecutable(QStringLiteral("libreoffice")).isEmpty())
        GTEST_SKIP() << "no spreadsheet program to read it back";
    QProcess convert;
    // A profile folder inside the temporary directory keeps the conversion apart from the user's
    // own profile and from an instance that is already running.
    convert.start(QStringLiteral("libreoffice"),
                  {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + dir.filePath("lo"),
                   QStringLiteral("--convert-to"), QStringLiteral("csv"), QStringLiteral("--outdir"), dir.path(),
                   path});
    // Allows two minutes, as the program starts on an empty profile and has to create it first.
    ASSERT_TRUE(convert.waitForFinished(120000));
    // The converter keeps the base name of its input, so this name depends on
    // production::remindersFile.
    QFile csv(dir.filePath(QStringLiteral("Aanmaning.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The heading and the two reminders.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("am_lev,am_levnaam,am_bhnr,am_oms,am_saldo,am_reden,am_bevterm"));
    // trimmed() strips only the ends of the line, so the blank inside the last field, " 9/2026",
    // remains.
    EXPECT_EQ(
        lines[2].trimmed(),
        QStringLiteral("000002,Beslag Claes,00000101,Kraan te laat,5,Bevestigde levertermijn overschreden, 9/2026"));
}

// Runs the TEST_P cases of this fixture once per engine; the plain TEST on the sort needs no
// database and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, FollowUpTest, ::testing::ValuesIn(test::engines()));

// ---------------------------------------------------------------- bins

class BinTest : public test::SalesDatabase {
protected:
    BinTest() : SalesDatabase({&f_kbpx, &f_bakpx}) { }
    void SetUp() override
    {
        SalesDatabase::SetUp();
        // The stored value of 9 differs from the 0.02 its lines give, so a test can tell a written
        // product from one left alone.
        add(f_kbpx,
            {{"kb_cod", "AA 01 0001"},
             {"kb_bak", "B2"},
             {"kb_swtoms", "Paneel"},
             {"kb_coef", d("50")},
             {"kb_vcoeff", d("50")},
             {"kb_waarde", d("9")}});
        // kb_bew marks this product as in work, which the contents list can leave out. It starts
        // without a stored value.
        add(f_kbpx, {{"kb_cod", "BB 01 0001"}, {"kb_bak", "B1"}, {"kb_coef", d("40")}, {"kb_bew", true}});
        // Has an old value of 3 but no lines, so a revaluation has to bring it to 0.
        add(f_kbpx, {{"kb_cod", "CC 01 0001"}, {"kb_coef", d("40")}, {"kb_waarde", d("3")}});
        // At 50 % each of these lines is worth 0.005, rounded to 0.01, together 0.02. Rounding
        // their sum just once would give 0.01.
        bin("AA 01 0001", "000020", "1", "0.01");
        bin("AA 01 0001", "000040", "1", "0.01");
        // 3 x 12.35 = 37.05, at 40 % 14.82. The next line is 7 x 1.13 = 7.91, at 40 % 3.164,
        // rounded to 3.16.
        bin("BB 01 0001", "000020", "3", "12.35");
        bin("BB 01 0001", "000040", "7", "1.13");
        bin("ZZ 99 9999", "000020", "5", "1"); // its product is gone
    }
    void bin(const char* product, const char* code, const char* quantity, const char* price)
    {
        add(f_bakpx,
            {{"bk_kb", product},
             {"bk_code", code},
             {"bk_oms", "Toetsen"},
             {"bk_aant", d(quantity)},
             {"bk_prijs", d(price)}});
    }
    Decimal stored(const char* product) const
    {
        return rows(f_kbpx, QStringLiteral("kb_cod"), QString::fromLatin1(product)).at(0)[f_kbpx.kb_waarde];
    }
    // Adds up the stored line totals. bin() leaves the total unset, so a sum of 0 means that no
    // line was valued.
    Decimal lineValues(const char* product) const
    {
        Decimal sum;
        for (const auto& r : rows(f_bakpx, QStringLiteral("bk_kb"), QString::fromLatin1(product)))
            sum += r[f_bakpx.bk_totaal];
        return sum;
    }
    // Rewinds before it reads, so one cursor can be asked for several columns in turn.
    static QStringList column(data::Cursor& c, const char* field)
    {
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << text::trim(c.value(QString::fromLatin1(field)).text());
        return out;
    }
};

TEST_P(BinTest, TheContentsListSortsByBinThenProductAndLeavesOutGoodsInWork)
{
    // An empty product code selects all products.
    auto byProduct = production::binContents(*session, {}, false, production::ByProduct);
    EXPECT_EQ(column(*byProduct, "bk_kb"),
              (QStringList {"AA 01 0001", "AA 01 0001", "BB 01 0001", "BB 01 0001", "ZZ 99 9999"}));
    // By bin: the line of the missing product (no bin) first, then bin B1 before B2.
    auto byBin = production::binContents(*session, {}, false, production::ByBin);
    EXPECT_EQ(column(*byBin, "bk_kb"),
              (QStringList {"ZZ 99 9999", "BB 01 0001", "BB 01 0001", "AA 01 0001", "AA 01 0001"}));
    EXPECT_EQ(column(*byBin, "kb_bak").mid(0, 2), (QStringList {"", "B1"}));
    // Drops the lines of BB 01 0001, which is in work, and keeps those of ZZ 99 9999, which has no
    // product record to say so.
    auto notInWork = production::binContents(*session, {}, true, production::ByProduct);
    EXPECT_EQ(column(*notInWork, "bk_kb"), (QStringList {"AA 01 0001", "AA 01 0001", "ZZ 99 9999"}));
    auto one = production::binContents(*session, QStringLiteral("BB 01 0001"), false, production::ByProduct);
    EXPECT_EQ(column(*one, "bk_code"), (QStringList {"000020", "000040"}));
}

TEST_P(BinTest, TheValueListValuesAndWritesEveryBin)
{
    const production::BinValues valued = production::revalueBins(*session);
    // CC 01 0001 has no lines and ZZ 99 9999 has no product, so neither gives a row.
    ASSERT_EQ(valued.rows.size(), 2U);
    EXPECT_TRUE(valued.locked.isEmpty());
    const production::BinValue& small = valued.rows[0];
    EXPECT_EQ(small.product, QStringLiteral("AA 01 0001"));
    EXPECT_EQ(small.value, d("0.02")); // 0.01 a line, each rounded on its own
    EXPECT_EQ(small.secondValue, d("0.01")); // 0.02 x 50 %, rounded once
    EXPECT_EQ(small.cost, d("0.02"));
    EXPECT_EQ(valued.rows[1].value, d("17.98")); // 14.82 + 3.16 at 40 %
    EXPECT_EQ(valued.rows[1].cost, d("44.96"));
    EXPECT_EQ(stored("AA 01 0001"), d("0.02"));
    EXPECT_EQ(stored("BB 01 0001"), d("17.98"));
    // The lines add up exactly to the product's value because each one is rounded before they are
    // summed.
    EXPECT_EQ(lineValues("BB 01 0001"), d("17.98"));
    // A product without lines is worth nothing and is not listed; the lines of a missing product are left.
    EXPECT_EQ(stored("CC 01 0001"), d("0"));
    EXPECT_EQ(lineValues("ZZ 99 9999"), d("0"));

    // Bin B1 belongs to BB and B2 to AA, so this sort turns the order of the rows around.
    auto byBin = production::binValueCursor(valued.rows, production::ByBin);
    EXPECT_EQ(column(*byBin, "cur_keyboard"), (QStringList {"BB 01 0001", "AA 01 0001"}));
}

TEST_P(BinTest, AProductHeldElsewhereIsListedButLeftAsItWas)
{
    // Another workstation edits the first product, a third one a bin line of the second.
    data::DataSession other(openAgain());
    auto& products = other.select(f_kbpx);
    products.setOrder(f_kbpx.code.index);
    ASSERT_TRUE(products.seek(QStringLiteral("AA 01 0001"), true));
    ASSERT_TRUE(products.tryLock());
    data::DataSession third(openAgain());
    auto& lines = third.select(f_bakpx);
    lines.setOrder(f_bakpx.code.index);
    // The key of this index is the ten characters of the product followed by the six of the line
    // code.
    ASSERT_TRUE(lines.seek(QStringLiteral("BB 01 0001000040"), true));
    ASSERT_TRUE(lines.tryLock());

    const production::BinValues valued = production::revalueBins(*session);
    EXPECT_EQ(valued.locked, (QStringList {"AA 01 0001", "BB 01 0001"}));
    ASSERT_EQ(valued.rows.size(), 2U);
    // Values are still worked out and listed for held products; only the writing is left out.
    EXPECT_EQ(valued.rows[0].value, d("0.02"));
    EXPECT_EQ(valued.rows[1].value, d("17.98"));
    EXPECT_EQ(stored("AA 01 0001"), d("9"));
    EXPECT_EQ(stored("BB 01 0001"), d("0"));
    EXPECT_EQ(lineValues("BB 01 0001"), d("0")) << "no line of a held product is written";
    EXPECT_EQ(stored("CC 01 0001"), d("0")) << "the run goes on with the next product";

    // Once they are free, the next run writes them.
    products.unlock();
    lines.unlock();
    EXPECT_TRUE(production::revalueBins(*session).locked.isEmpty());
    EXPECT_EQ(stored("BB 01 0001"), d("17.98"));
}

INSTANTIATE_TEST_SUITE_P(Engines, BinTest, ::testing::ValuesIn(test::engines()));

} // namespace
