#include "firm.h"

#include "schema/articles.h"
#include "schema/stock.h"

#include <QProcess>
#include <QSet>
#include <map>
#include <memory>

using namespace orv;
using namespace orv::schema;
using orv::test::num;
using orv::test::txt;

namespace {

class StockProcessesTest : public orv::test::FirmTest { };

// Eight workstations each draw 500 document numbers and book a movement under each on four articles, one of
// them a set of the others: no number is handed out twice, no change of any counter is lost, and each
// article's book stock is its opening stock plus its movement rows.
TEST_P(StockProcessesTest, EightProcessesDrawingNumbersAndBookingTheSameArticlesLoseNothing)
{
    constexpr int processes = 8;
    constexpr int each = 500;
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
    for (int i = 1; i <= processes; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(ORV_STOCK_BOOKER), {target(), QString::number(i), QString::number(each)});
        ASSERT_TRUE(p->waitForStarted(5000));
        bookers.push_back(std::move(p));
    }
    for (auto& p : bookers) {
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(10000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("ready"));
    }
    // The word reaches a process only while it is waited on: hand it to all before waiting for any.
    for (auto& p : bookers)
        p->write("go\n");
    for (auto& p : bookers)
        ASSERT_TRUE(p->waitForBytesWritten(5000));
    std::map<QString, std::pair<Decimal, Decimal>> changed;
    QSet<qint64> drawn;
    for (auto& p : bookers) {
        ASSERT_TRUE(p->waitForFinished(300000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        int mine = 0;
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2 && parts[0] == "N") {
                const qint64 n = parts[1].toLongLong();
                EXPECT_FALSE(drawn.contains(n)) << n;
                drawn.insert(n);
                ++mine;
                continue;
            }
            if (parts.size() != 3)
                continue;
            auto& [ilb, ibo] = changed[QString::fromLatin1(parts[0])];
            ilb += Decimal::of(parts[1].toStdString());
            ibo += Decimal::of(parts[2].toStdString());
        }
        EXPECT_EQ(mine, each);
    }
    EXPECT_EQ(drawn.size(), processes * each);
    EXPECT_TRUE(drawn.contains(1) && drawn.contains(processes * each));

    std::map<QString, Decimal> moved;
    QSet<qint64> booked; // the numbers the movement rows carry (orders and reservations write no row)
    for (const data::Record& r : rows(f_bvpx)) {
        moved[txt(r, "bv_grc") + txt(r, "bv_art")] += num(r, "bv_aant");
        booked.insert(txt(r, "bv_nrd").toLongLong());
    }
    EXPECT_TRUE(drawn.contains(booked));
    EXPECT_GT(booked.size(), processes * each / 2);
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
