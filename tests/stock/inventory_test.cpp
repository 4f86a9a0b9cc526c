// Inventories: the snapshot of the stock, typed lines and the print rows; an inventory books nothing.
#include "counterdb.h"

#include "routines/currency.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "schema/stock.h"
#include "stock/inventory.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

// The five articles set up here differ in what decides whether the snapshot takes them: stock
// above zero, none, below zero, or not kept in stock at all.
class Inventories : public test::CounterDatabase {
protected:
    void SetUp() override
    {
        CounterDatabase::SetUp();
        // The last two prices are the same for every article, 0.80 in ar_akp and 0.90 in ar_gak,
        // so a price found on a line tells which field it came from.
        auto art = [&](const char* code, const char* name, bool kept, const char* stock, const char* price,
                       const char* currency, const char* discount) {
            add(f_arpx,
                {{"ar_grc", "DRK"},
                 {"ar_cod", code},
                 {"ar_omn", name},
                 {"ar_mer", "Brouwerij"},
                 {"ar_voorraad", kept},
                 {"ar_vor", d(stock)},
                 {"ar_akpvv", d(price)},
                 {"ar_munt", currency},
                 {"ar_kort", d(discount)},
                 {"ar_akp", d("0.80")},
                 {"ar_gak", d("0.90")}});
        };
        // 1.00 less the 10 % discount gives the 0.90 that the snapshot is expected to hold.
        art("BIER", "Bier 33 cl", true, "24", "1.00", "EUR", "10");
        art("ALE", "Zware ale", true, "6", "2.20", "USD", "0"); // 2.20 USD at 1.10: 2.00 EUR
        art("LEEG", "Uitverkocht", true, "0", "1", "EUR", "0");
        art("MIN", "Tekort", true, "-2", "1", "EUR", "0");
        art("DIENST", "Levering", false, "5", "1", "EUR", "0");
    }
    std::vector<data::Record> lines(const QString& link) { return rows(f_ivdpx, "ivd_link", Value(link)); }
};

TEST_P(Inventories, TheSnapshotCopiesTheStockKeptArticlesInStockAndBooksNothing)
{
    const QDateTime at(QDate(2026, 3, 2), QTime(14, 5, 9));
    const QString link = stock::createInventory(*session, routines::systemCurrencySettings(), at);
    // The key is ten characters long and starts with an underscore; the header and its lines share
    // it.
    EXPECT_EQ(link.size(), 10);
    EXPECT_TRUE(link.startsWith(QLatin1Char('_')));
    const auto h = rows(f_ivhpx, "ivh_link", Value(link));
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0][f_ivhpx.ivh_dat], QDate(2026, 3, 2));
    EXPECT_EQ(h[0][f_ivhpx.ivh_tijd], "14:05:09");

    // LEEG has no stock, MIN is at -2 and DIENST is not kept in stock, which leaves two lines. ALE
    // comes first although BIER was added before it, so the checks by index rest on the order of
    // the codes.
    const auto l = lines(link);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0][f_ivdpx.ivd_art], "ALE");
    EXPECT_EQ(l[0][f_ivdpx.ivd_akp], d("2.00"));
    EXPECT_EQ(l[1][f_ivdpx.ivd_art], "BIER");
    EXPECT_EQ(l[1][f_ivdpx.ivd_oms], "Bier 33 cl");
    EXPECT_EQ(l[1][f_ivdpx.ivd_mer], "Brouwerij");
    EXPECT_EQ(l[1][f_ivdpx.ivd_aant], d("24"));
    EXPECT_EQ(l[1][f_ivdpx.ivd_akp], d("0.90"));
    // At the snapshot both pairs are equal; they part when somebody counts a different figure.
    for (const data::Record& r : l) {
        EXPECT_EQ(r[f_ivdpx.ivd_waant], r[f_ivdpx.ivd_aant]);
        EXPECT_EQ(r[f_ivdpx.ivd_wakp], r[f_ivdpx.ivd_akp]);
    }
    EXPECT_EQ(count(f_bvpx), 0);
    EXPECT_EQ(stock("BIER"), d("24"));

    // A second inventory in the same second gets a key of its own.
    EXPECT_NE(stock::createInventory(*session, routines::systemCurrencySettings(), at), link);
}

TEST_P(Inventories, TypedLinesTakeTheArticlesProposalAndPrintInEitherOrder)
{
    const QString link = stock::createInventory(*session, routines::systemCurrencySettings(),
                                                QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    EXPECT_TRUE(stock::holdsArticle(*db, link, "DRK", "BIER"));
    // DIENST has a stock of 5 but is not marked as kept, so the snapshot passed it by and it can
    // still be typed in below.
    EXPECT_FALSE(stock::holdsArticle(*db, link, "DRK", "DIENST"));

    const auto kept = stock::proposeLine(*session, "DRK", "BIER");
    EXPECT_EQ(kept.price, d("0.90")); // the average price of a stock-kept article
    const auto service = stock::proposeLine(*session, "DRK", "DIENST");
    EXPECT_EQ(service.price, d("0.80"));
    EXPECT_EQ(service.description, "Levering");
    // An unknown code yields an empty proposal, not an error.
    EXPECT_EQ(stock::proposeLine(*session, "DRK", "NIETS").description, QString());

    stock::addInventoryLine(
        *session, link,
        {.group = "DRK", .code = "DIENST", .description = "Levering", .quantity = d("3"), .price = d("0.80")});
    // A line needs no article: group and code stay empty here and the description alone names the
    // goods.
    stock::addInventoryLine(*session, link, {.description = "aardappelen", .quantity = d("7.5"), .price = d("1.25")});
    const auto l = lines(link);
    // Two lines come from the snapshot and two were typed. A typed line fills both pairs with the
    // same figures, as the last one shows.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[3][f_ivdpx.ivd_waant], d("7.5"));
    EXPECT_EQ(l[3][f_ivdpx.ivd_wakp], d("1.25"));

    // The print rows carry the description in capitals, whatever the case it was stored in.
    auto order = [&](bool byDescription) {
        const auto rows = stock::inventoryPrintRows(*db, link, byDescription);
        QStringList out;
        for (const data::Record& r : rows->rows())
            out << r.value(QStringLiteral("oms")).text();
        return out;
    };
    // By code, the line without a group comes first, then ALE, BIER and DIENST; by description,
    // ZWARE ALE moves from second place to last.
    EXPECT_EQ(order(false), QStringList({"AARDAPPELEN", "ZWARE ALE", "BIER 33 CL", "LEVERING"}));
    EXPECT_EQ(order(true), QStringList({"AARDAPPELEN", "BIER 33 CL", "LEVERING", "ZWARE ALE"}));
    EXPECT_EQ(stock::inventoryPrintRows(*db, link, false)->rows()[1].value(QStringLiteral("gr_oms")).text(), "Dranken");

    stock::deleteInventory(*session, link);
    EXPECT_TRUE(lines(link).empty());
    EXPECT_TRUE(rows(f_ivhpx, "ivh_link", Value(link)).empty());
}

TEST_P(Inventories, ACodeThatBeginsWithABlankIsAnArticleOfItsOwn)
{
    add(f_arpx, {{"ar_grc", "DRK"}, {"ar_cod", " ZAP"}, {"ar_voorraad", true}, {"ar_vor", d("1")}});
    const QString link = stock::createInventory(*session, routines::systemCurrencySettings(),
                                                QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    // The leading blank is part of the code, so " ZAP" is found and "ZAP" is not. Trimming both
    // ends on the way in or in the search would make the two one article.
    EXPECT_TRUE(stock::holdsArticle(*db, link, "DRK", " ZAP")) << "typed again, it is refused";
    EXPECT_FALSE(stock::holdsArticle(*db, link, "DRK", "ZAP"));
    // No article " ZIP" exists; the typed line is stored all the same, with its blank in place.
    stock::addInventoryLine(*session, link, {.group = "DRK", .code = " ZIP", .quantity = d("1")});
    EXPECT_EQ(rows(f_ivdpx, "ivd_art", Value(" ZIP")).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, Inventories, ::testing::ValuesIn(test::engines()));

} // namespace
