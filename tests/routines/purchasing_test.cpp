/*
 * Tests copying a purchase order and turning the material of a composition into price requests.
 * Both write new rows, so the tests read the tables back and check what was taken over, what was
 * cleared and which numbers were given. The clock is stopped because a copied order gets the
 * current day. The question to the user and the source of new order numbers are passed in as
 * functions, which lets a test refuse, agree or count.
 */
#include "firm.h"

#include "platform/base/clock.h"
#include "routines/purchasing.h"
#include "schema/articles.h"
#include "schema/purchasing.h"

using namespace orv;
using namespace orv::routines;
using namespace orv::schema;
using orv::test::num;
using orv::test::txt;

namespace {

class PurchasingTest : public orv::test::FirmTest {
protected:
    void SetUp() override
    {
        FirmTest::SetUp();
        clock::set(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    }
    void TearDown() override
    {
        clock::reset();
        FirmTest::TearDown();
    }
    // Walks through the whole table and keeps the order in which rows() returns the lines, which
    // is why index 0 can be used for the first line.
    std::vector<data::Record> linesOf(const char* number)
    {
        std::vector<data::Record> out;
        for (const data::Record& r : rows(f_bsdpx))
            if (txt(r, "bd_nr") == QLatin1String(number))
                out.push_back(r);
        return out;
    }
};

TEST_P(PurchasingTest, ACopiedOrderHasANewNumberAndNothingReceived)
{
    add(f_bshpx,
        {{"bh_nr", "00000004"},
         {"bh_lev", "000009"},
         {"bh_dat", QDate(2026, 8, 1)},
         {"bh_datc", QDate(2026, 7, 30)},
         {"bh_gekeurd", true},
         {"bh_afboek", true},
         {"bh_detail", true},
         {"bh_afroepnr", 3},
         {"bh_interv", "I1"},
         {"bh_klacht", "K1"}});
    // Takes the first number that draw will offer, so the copy has to ask for another.
    add(f_bshpx, {{"bh_nr", "00000005"}});
    for (const char* det : {"000020", "000040", "000060"})
        add(f_bsdpx, {{"bd_nr", "00000004"}, {"bd_det", det}, {"bd_grc", "AAA"}, {"bd_art", "PLAAT"}, {"bd_aant", 10}});
    auto& lines = session->select(f_bsdpx);
    // Puts the area on the first line of order 00000004. Only that line gets deliveries and
    // invoice data, the other two stay as added.
    lines.goTop();
    for (const auto& [field, value] :
         std::initializer_list<std::pair<const char*, Value>> {{"bd_gelev", 4},
                                                               {"bd_nugelev", 4},
                                                               {"bd_afb", true},
                                                               {"bd_annul", true},
                                                               {"bd_faktnr", "F12"},
                                                               {"bd_facstat", "D"},
                                                               {"bd_datlev", QDate(2026, 8, 20)},
                                                               {"bd_gefact", 4},
                                                               {"bd_intern", "X"}})
        lines.setValue(QString::fromLatin1(field), value);
    add(f_bsdpx, {{"bd_nr", "00000006"}, {"bd_det", "000020"}}); // left behind by an order of that number

    int draws = 0;
    // Gives 5, then 6, and counts how often it was asked.
    auto draw = [&] { return qint64(5 + draws++); };
    // A refusal returns an empty number and comes before any number is drawn, so none is lost.
    EXPECT_EQ(CopyBest(
                  *session, QStringLiteral("00000004"), [](const QString&) { return false; }, draw),
              QString());
    EXPECT_EQ(draws, 0);
    QString asked;
    const QString copy = CopyBest(
        *session, QStringLiteral("00000004"),
        [&](const QString& q) {
            // Kept to check the wording after the call, since the answer has to be given at once.
            asked = q;
            return true;
        },
        draw);
    EXPECT_EQ(asked, QStringLiteral("Wenst u zeker deze bestelling te copieren"));
    EXPECT_EQ(copy, QStringLiteral("00000006")) << "5 is taken";

    // The supplier and bh_gekeurd are taken over. The order date is left empty, while bh_datc
    // becomes the clock's 1 September.
    const data::Record h = row(f_bshpx, f_bshpx.bhnr, copy);
    EXPECT_EQ(txt(h, "bh_lev"), QStringLiteral("000009"));
    EXPECT_TRUE(h.value(QStringLiteral("bh_gekeurd")).logical());
    EXPECT_FALSE(h.value(QStringLiteral("bh_dat")).date().isValid());
    EXPECT_EQ(h.value(QStringLiteral("bh_datc")).date(), QDate(2026, 9, 1));
    EXPECT_EQ(num(h, "bh_afroepnr"), Decimal(0));
    EXPECT_FALSE(h.value(QStringLiteral("bh_afboek")).logical());
    EXPECT_FALSE(h.value(QStringLiteral("bh_detail")).logical());
    EXPECT_EQ(txt(h, "bh_interv") + txt(h, "bh_klacht"), QString());

    const auto copied = linesOf("00000006");
    // Three, not four: the line left behind under 00000006 is gone. Otherwise the copy would hold
    // an extra line without a quantity.
    ASSERT_EQ(copied.size(), 3U);
    for (const data::Record& l : copied) {
        EXPECT_EQ(num(l, "bd_aant"), Decimal(10));
        for (const char* f : {"bd_gelev", "bd_nugelev", "bd_gefact"})
            EXPECT_EQ(num(l, f), Decimal(0)) << f;
        EXPECT_FALSE(l.value(QStringLiteral("bd_afb")).logical());
        EXPECT_FALSE(l.value(QStringLiteral("bd_annul")).logical());
        EXPECT_EQ(txt(l, "bd_faktnr") + txt(l, "bd_facstat") + txt(l, "bd_intern"), QString());
        EXPECT_FALSE(l.value(QStringLiteral("bd_datlev")).date().isValid());
    }
    // Clearing the fields must happen on the copies alone.
    EXPECT_EQ(num(linesOf("00000004")[0], "bd_gelev"), Decimal(4)) << "the order copied from keeps what it received";
    // An order that does not exist gives an empty number, even when the question is answered with
    // yes.
    EXPECT_EQ(CopyBest(
                  *session, QStringLiteral("00000099"), [](const QString&) { return true; }, draw),
              QString());
}

TEST_P(PurchasingTest, TheMaterialOfACompositionBecomesPriceRequests)
{
    // PLAAT has ar_voorraad and a supplier, DIENST has neither and yields no request. DEUR is made
    // from the composition _DEUR, so its parts are requested and not the door itself.
    add(f_arpx, {{"ar_grc", "AAA"}, {"ar_cod", "PLAAT"}, {"ar_voorraad", true}, {"ar_lev", "000009"}});
    add(f_arpx, {{"ar_grc", "AAA"}, {"ar_cod", "DIENST"}});
    add(f_arpx, {{"ar_grc", "BBB"}, {"ar_cod", "DEUR"}, {"ar_bvkp", true}});
    // Adds one line of a composition. A link names another composition to open, and a reference
    // stands for material that has no group and article.
    auto line = [&](const char* code, const char* grc, const char* art, const char* quantity, const char* link = "",
                    const char* reference = "") {
        add(f_sarpx,
            {{"sar_cod", code},
             {"sar_grc", grc},
             {"sar_art", art},
             {"sar_aant", Decimal::of(quantity)},
             {"sar_link", link},
             {"sar_trefcode", reference},
             {"sar_omn", QStringLiteral("lijn ") + art}});
    };
    line("_KAST", "AAA", "PLAAT", "2");
    line("_KAST", "AAA", "PLAAT", "3");
    line("_KAST", "AAA", "DIENST", "1");
    line("_KAST", "BBB", "DEUR", "1", "_DEUR");
    line("_KAST", "", "", "2", "", "SCHARNIER");
    line("_DEUR", "AAA", "PLAAT", "1");
    line("_DEUR", "", "", "1", "_KAST"); // a composition that holds itself is opened once
    // Exists already in the same project under code 000040, which the new requests have to count
    // on from.
    add(f_papx, {{"pa_pj", "P0000001"}, {"pa_code", "000040"}, {"pa_grc", "CCC"}, {"pa_art", "ANDER"}});

    QString code = QStringLiteral("000040");
    const QString description = QStringLiteral("Renovatie keuken en badkamer, eerste verdieping");
    // The code goes in as the last one used and comes back as the last one given. It rises by 20
    // for each request: 000060 for the plate and 000080 for the hinge.
    Bestel(*session, QStringLiteral("_KAST"), code, Decimal(4), QStringLiteral("P0000001"), description);
    EXPECT_EQ(code, QStringLiteral("000080"));
    // Keyed by group and article, so the tests do not depend on the order of the rows. Two rows
    // for one article would fall together here, which the quantity of 24 would then show.
    std::map<QString, data::Record> requests;
    for (const data::Record& r : rows(f_papx))
        requests[txt(r, "pa_grc") + QLatin1Char('/') + txt(r, "pa_art")] = r;
    // Stops here on a wrong count, since operator[] below would add a blank record for a missing
    // key. The references stay valid through later inserts because std::map does not move its
    // elements.
    ASSERT_EQ(requests.size(), 3U);
    const data::Record& plaat = requests[QStringLiteral("AAA/PLAAT")];
    EXPECT_EQ(num(plaat, "pa_aant"), Decimal(24)); // 4 x (2 + 3) and 4 x 1 through the door
    EXPECT_EQ(txt(plaat, "pa_code"), QStringLiteral("000060"));
    EXPECT_EQ(txt(plaat, "pa_lev1"), QStringLiteral("000009"));
    // The first 30 characters end in the blank after "badkamer,", so 29 are left after trimming.
    EXPECT_EQ(txt(plaat, "pa_omspj"), description.left(30).trimmed());
    // Without an article the reference takes the place of pa_art, the group stays empty and there
    // is no supplier to fill in. The quantity is 4 x 2 = 8.
    const data::Record& hinge = requests[QStringLiteral("/SCHARNIER")];
    EXPECT_EQ(num(hinge, "pa_aant"), Decimal(8));
    EXPECT_EQ(txt(hinge, "pa_code"), QStringLiteral("000080"));
    EXPECT_EQ(txt(hinge, "pa_lev1"), QString());

    OffBestel(*session, QStringLiteral("_DEUR"), code, Decimal(1), QStringLiteral("00000077"),
              QStringLiteral("Offerte"));
    // Two more rows: the plate, and the hinge that is reached through the link from _DEUR to
    // _KAST. The plate is not added to the request of project P0000001.
    EXPECT_EQ(rows(f_papx).size(), 5U);
}

INSTANTIATE_TEST_SUITE_P(Engines, PurchasingTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace
