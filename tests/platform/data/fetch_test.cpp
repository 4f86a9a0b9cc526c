#include "fixture.h"

#include "platform/data/storage.h"

using namespace orv;
using namespace orv::data;
using orv::test::addKlant;
using orv::test::klant;

namespace {

class FetchTest : public orv::test::EngineTest {
protected:
    static QStringList names(const std::vector<Record>& rows)
    {
        QStringList out;
        for (const auto& r : rows)
            out << r[klant().naam];
        return out;
    }
    static QStringList walked(Area& a)
    {
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip())
            out << a[klant().naam];
        return out;
    }
};

// Pages read in one statement each meet the same rows as skip(): pending new rows merged in key order,
// pending deletions and a filter evaluated per row left out, also across page boundaries.
TEST_P(FetchTest, PagesMeetTheRowsThatSkipMeets)
{
    const char* names_[] = {"Peeters", "Janssens", "Maes", "Jacobs", "Mertens", "Willems", "Claes", "Goossens"};
    for (int i = 0; i < 8; ++i)
        addKlant(*session, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QString::fromLatin1(names_[i]),
                 i % 3 == 0 ? "-1" : "5");
    auto& k = session->select(klant());
    k.setOrder(klant().byNaam);
    k.setBuffering(Buffering::Table);
    k.append();
    k.set(klant().code, QStringLiteral("000100"));
    k.set(klant().naam, QStringLiteral("Dubois"));
    k.set(klant().saldo, Decimal(7));
    k.seek(QStringLiteral("MAES"));
    k.remove();
    k.setFilter(Filter::predicate([](const Record& r) { return r[klant().saldo] >= Decimal(0); }));

    const QStringList all = walked(k);
    EXPECT_EQ(all, (QStringList {"Dubois", "Goossens", "Janssens", "Mertens", "Willems"}));
    for (int n : {1, 2, 3, 10}) {
        std::vector<Record> pages;
        for (auto page = k.fetch(nullptr, n, true); !page.empty(); page = k.fetch(&pages.back(), n, true))
            pages.insert(pages.end(), page.begin(), page.end());
        EXPECT_EQ(names(pages), all) << "page of " << n;
        std::vector<Record> back;
        for (auto page = k.fetch(nullptr, n, false); !page.empty(); page = k.fetch(&back.back(), n, false))
            back.insert(back.end(), page.begin(), page.end());
        QStringList reversed = names(back);
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(reversed, all) << "page of " << n << " backwards";
        EXPECT_EQ(names(k.visibleRows({}, n)), all) << "all rows, pages of " << n;
    }
    const auto notJ = [](const Record& r) { return !r[klant().naam].startsWith(u'J'); };
    EXPECT_EQ(names(k.visibleRows(notJ, 2)), (QStringList {"Dubois", "Goossens", "Mertens", "Willems"}));
    // From a row in the middle, and the pointer stays where it was.
    k.seek(QStringLiteral("GOOSSENS"));
    const Record at = k.current();
    EXPECT_EQ(names(k.fetch(&at, 2, true)), (QStringList {"Janssens", "Mertens"}));
    EXPECT_EQ(names(k.fetch(&at, 5, false)), (QStringList {"Dubois"}));
    EXPECT_EQ(k[klant().naam], QStringLiteral("Goossens"));

    // Record order: a blank row with a record number stands for that place.
    k.setOrder(-1);
    k.clearFilter();
    Record place(klant());
    place.setRecno(6);
    EXPECT_EQ(names(k.fetch(&place, 5, true)), (QStringList {"Claes", "Goossens", "Dubois"}));
}

// Under a filter that holds the leading segment of the order to one value, pages bound the segments behind
// it alone; from a position with another value there (a seek beside the filter's rows) they still meet
// every row of the filter, in both directions.
TEST_P(FetchTest, PagesUnderAnEqualityOnTheLeadingSegmentMeetEveryRowOfIt)
{
    const QDate days[] = {QDate(2026, 1, 5), QDate(2026, 2, 5), QDate(2026, 3, 5)};
    for (int i = 1; i <= 9; ++i)
        addKlant(*session, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("k%1").arg(i), "0",
                 true,
                 days[i <= 3       ? 0
                          : i <= 7 ? 1
                                   : 2]);
    auto& k = session->select(klant());
    k.setOrder(klant().byDatum);
    Filter f;
    f.text = QStringLiteral("datum = 2026-02-05");
    f.sql = QStringLiteral("\"datum\" = ?");
    f.params = {storage::encode(db->dialect(), klant().field(klant().datum.index), Value(days[1]))};
    f.pinned = {{klant().datum.index, Value(days[1])}};
    k.setFilter(f);
    const QStringList all {"k4", "k5", "k6", "k7"};
    ASSERT_EQ(walked(k), all);
    auto at = [&](int day, const char* code) {
        Record r(klant());
        r.set(klant().datum, days[day]);
        r.set(klant().code, QString::fromLatin1(code));
        r.setRecno(day == 0 ? 1 : 9);
        return r;
    };
    for (int n : {1, 3}) {
        std::vector<Record> pages;
        for (auto page = k.fetch(nullptr, n, true); !page.empty(); page = k.fetch(&pages.back(), n, true))
            pages.insert(pages.end(), page.begin(), page.end());
        EXPECT_EQ(names(pages), all) << "page of " << n;
        std::vector<Record> back;
        for (auto page = k.fetch(nullptr, n, false); !page.empty(); page = k.fetch(&back.back(), n, false))
            back.insert(back.end(), page.begin(), page.end());
        EXPECT_EQ(names(back), (QStringList {"k7", "k6", "k5", "k4"})) << "page of " << n << " backwards";
    }
    const Record before = at(0, "000009"), after = at(2, "000001");
    EXPECT_EQ(names(k.fetch(&before, 10, true)), all) << "from a day before, with a higher code";
    EXPECT_EQ(names(k.fetch(&after, 10, false)), (QStringList {"k7", "k6", "k5", "k4"}))
        << "from a day after, with a lower code";
}

INSTANTIATE_TEST_SUITE_P(Engines, FetchTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
