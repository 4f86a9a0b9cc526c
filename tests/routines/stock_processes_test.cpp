#include "firm.h"

#include "schema/articles.h"
#include "schema/stock.h"

#include <QProcess>
#include <map>
#include <memory>

using namespace orv;
using namespace orv::schema;
using orv::test::num;
using orv::test::txt;

namespace {

class StockProcessesTest : public orv::test::FirmTest { };

// Eight workstations book at once on four articles, one of them a set of the others: no change of any
// counter is lost, and each article's book stock is its opening stock plus its movement rows.
TEST_P(StockProcessesTest, EightProcessesBookingTheSameArticlesLoseNoChange)
{
    const std::map<QString, int> opening = {{QStringLiteral("AAA1"), 100},
                                            {QStringLiteral("AAA2"), 50},
                                            {QStringLiteral("AAA3"), 0},
                                            {QStringLiteral("BBBSET"), 7}};
    for (const auto& [key, stock] : opening)
        add(f_arpx,
            {{"ar_grc", key.left(3)}, {"ar_cod", key.mid(3)}, {"ar_vor", stock}, {"ar_ilb", 20}, {"ar_ibo", 30}});
    add(f_sarpx, {{"sar_cod", "_SET"}, {"sar_lnr", "000020"}, {"sar_grc", "AAA"}, {"sar_art", "1"}, {"sar_aant", 2}});
    add(f_sarpx, {{"sar_cod", "_SET"}, {"sar_lnr", "000040"}, {"sar_grc", "AAA"}, {"sar_art", "2"}, {"sar_aant", 1}});

    std::vector<std::unique_ptr<QProcess>> bookers;
    for (int i = 1; i <= 8; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(ORV_STOCK_BOOKER), {target(), QString::number(i), QStringLiteral("100")});
        bookers.push_back(std::move(p));
    }
    std::map<QString, std::pair<Decimal, Decimal>> changed;
    for (auto& p : bookers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 3)
                continue;
            auto& [ilb, ibo] = changed[QString::fromLatin1(parts[0])];
            ilb += Decimal::of(parts[1].toStdString());
            ibo += Decimal::of(parts[2].toStdString());
        }
    }

    std::map<QString, Decimal> moved;
    for (const data::Record& r : rows(f_bvpx))
        moved[txt(r, "bv_grc") + txt(r, "bv_art")] += num(r, "bv_aant");
    for (const auto& [key, stock] : opening) {
        SCOPED_TRACE(key.toStdString());
        const data::Record a = row(f_arpx, f_arpx.artikel, key);
        const QString name = key == QLatin1String("BBBSET") ? QStringLiteral("SET") : key;
        EXPECT_FALSE(moved[key].isZero());
        EXPECT_EQ(num(a, "ar_vor"), Decimal(stock) + moved[key]);
        EXPECT_EQ(num(a, "ar_ilb"), Decimal(20) + changed[name].first);
        EXPECT_EQ(num(a, "ar_ibo"), Decimal(30) + changed[name].second);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StockProcessesTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace
