#include "fixture.h"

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
    }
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

INSTANTIATE_TEST_SUITE_P(Engines, FetchTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
