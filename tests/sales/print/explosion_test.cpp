#include "platform/data/fixture.h"

#include "sales/print/explosion.h"
#include "schema/articles.h"

using namespace orv;
using namespace orv::schema;
using namespace orv::sales::print;

namespace orv {
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toStdString();
}
} // namespace orv

namespace {

Decimal d(const char* text)
{
    return Decimal::of(text);
}

const data::Dictionary& compositions()
{
    static const data::Dictionary dictionary = [] {
        data::Dictionary dict;
        dict.add(f_sarpx);
        return dict;
    }();
    return dictionary;
}

class Explosion : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        session.reset();
        db = data::Database::open(target(), compositions());
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
    }
    // A component: a plain one by its purchase price, or one with its own composition.
    void component(const char* code, const char* line, const char* text, const char* quantity, const char* purchase,
                   const char* link = "", bool detail = true, bool prices = true)
    {
        data::Record r(f_sarpx);
        r.set(f_sarpx.sar_cod, QString::fromLatin1(code));
        r.set(f_sarpx.sar_lnr, QString::fromLatin1(line));
        r.set(f_sarpx.sar_omn, QString::fromLatin1(text));
        r.set(f_sarpx.sar_aant, d(quantity));
        r.set(f_sarpx.sar_akp, d(purchase));
        r.set(f_sarpx.sar_link, QString::fromLatin1(link));
        r.set(f_sarpx.sar_afddet, detail);
        r.set(f_sarpx.sar_afdpr, prices);
        db->insertRow(f_sarpx, r);
    }
    QStringList descriptions(const std::vector<ExplodedComponent>& rows)
    {
        QStringList out;
        for (const auto& r : rows)
            out << r.description + u'=' + r.price.toString(2);
        return out;
    }
    ExplosionRates rates;
};

// Two plain components of 2 x 10.00 and 3 x 5.00 make 35.00; a nested composite prints its rolled-up price,
// its components one level deeper; without its detail flag they are not printed and still count.
TEST_P(Explosion, PricesAndLevels)
{
    component("_A", "000020", "Kraan", "2", "10");
    component("_A", "000040", "Slang", "3", "5");
    std::vector<ExplodedComponent> rows;
    EXPECT_EQ(DetailLijn(*session, QStringLiteral("_A"), 1, true, false, rates, &rows), d("35"));
    EXPECT_EQ(descriptions(rows), QStringList({"  Kraan=0.00", "  Slang=0.00"}));

    component("_B", "000020", "Douchekit", "2", "0", "_A");
    component("_B", "000040", "Bak", "1", "100");
    component("_B", "000060", "Stop", "0", "9"); // quantity 0 adds nothing here
    rows.clear();
    EXPECT_EQ(DetailLijn(*session, QStringLiteral("_B"), 1, true, true, rates, &rows), d("170"));
    EXPECT_EQ(descriptions(rows),
              QStringList({"  Douchekit=35.00", "    Kraan=10.00", "    Slang=5.00", "  Bak=100.00", "  Stop=9.00"}));

    component("_C", "000020", "Douchekit", "1", "0", "_A", false);
    rows.clear();
    EXPECT_EQ(DetailLijn(*session, QStringLiteral("_C"), 1, true, true, rates, &rows), d("35"));
    EXPECT_EQ(descriptions(rows), QStringList({"  Douchekit=35.00"}));

    // The document variants count a quantity of 0 as one.
    PrintRow line;
    line.rnr = QStringLiteral("000020");
    line.det = QStringLiteral("000040");
    line.btw = QStringLiteral("3");
    std::vector<PrintRow> printed;
    EXPECT_EQ(fkDetailLijn(*session, QStringLiteral("_B"), 1, true, true, rates, DescriptionOnly, line, &printed),
              d("179"));
    ASSERT_EQ(printed.size(), 5u);
    EXPECT_EQ(printed[1].det, u"000040000020"); // under its top component
    EXPECT_EQ(printed[1].doms, u"    Kraan");
    EXPECT_EQ(printed[1].btw, u"3");
    EXPECT_TRUE(printed[1].klein);
}

// Mark-ups: material and accessories each their own, a purchase price counted as accessory takes the
// accessories' mark-up; labour at (30 + 0.5 x 20 x 2) x 1.1 an hour.
TEST_P(Explosion, MarkUpsAndLabour)
{
    component("_M", "000020", "Buis", "1", "10");
    data::Record r(f_sarpx);
    r.set(f_sarpx.sar_cod, QStringLiteral("_M"));
    r.set(f_sarpx.sar_lnr, QStringLiteral("000040"));
    r.set(f_sarpx.sar_akp, d("10"));
    r.set(f_sarpx.sar_prtoeb, true);
    r.set(f_sarpx.sar_aant, d("1"));
    r.set(f_sarpx.sar_mon, d("60"));
    db->insertRow(f_sarpx, r);
    rates.markUpMaterial = d("50");
    rates.markUpAccessories = d("20");
    rates.markUpLabour = d("10");
    rates.hourCost = d("30");
    rates.kmCost = d("0.5");
    rates.distance = d("20");
    // 15.00 for the tube; 12.00 + 55.00 for the second.
    EXPECT_EQ(DetailLijn(*session, QStringLiteral("_M"), 1, false, false, rates, nullptr), d("82"));
}

// A composition that contains itself is walked once; the way back counts 0. The project variant lists
// the plain components multiplied out.
TEST_P(Explosion, ACycleEndsAndTheProjectListMultiplies)
{
    component("_X", "000020", "Onderdeel", "2", "4");
    component("_X", "000040", "Terug", "1", "0", "_Y");
    component("_Y", "000020", "Weer X", "3", "0", "_X");
    component("_Y", "000040", "Schroef", "5", "1");
    std::vector<ExplodedComponent> rows;
    // _X = 2 x 4 + 1 x _Y; _Y = 3 x 0 (back to _X) + 5 x 1.
    EXPECT_EQ(DetailLijn(*session, QStringLiteral("_X"), 1, true, true, rates, &rows), d("13"));
    EXPECT_EQ(rows.size(), 4u);

    std::vector<ProjectComponent> parts;
    EXPECT_EQ(PRJDetailLijn(*session, QStringLiteral("_X"), d("2"), &parts), Decimal());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].quantity, d("4"));
    EXPECT_EQ(parts[1].description, u"Schroef");
    EXPECT_EQ(parts[1].quantity, d("10"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Explosion, ::testing::ValuesIn(test::engines()));

} // namespace
