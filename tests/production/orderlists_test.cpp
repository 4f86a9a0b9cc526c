// The order lists and the production sheet against figures worked out by hand on the small firm of
// orderfirm.h, on each engine.
#include "production/orderfirm.h"

#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "production/orderlists.h"
#include "production/productionsheet.h"
#include "schema/customers.h"
#include "schema/orders.h"

using namespace orv;
using namespace orv::production;
using namespace orv::schema;
using test::d;

namespace {

// One field of every row, in the order the layout prints them.
QStringList column(const data::Cursor& rows, const QString& field)
{
    QStringList out;
    for (const data::Record& r : rows.rows())
        out << text::trim(r.value(field).text());
    return out;
}

// The last two digits of each row's order number.
std::string orderNumbers(const data::Cursor& rows)
{
    QStringList out;
    for (const QString& nr : column(rows, QStringLiteral("or_cod")))
        out << nr.right(2);
    return out.join(u' ').toStdString();
}

QStringList split(const char* list)
{
    return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
}

class OrderListsTest : public test::OrderFirm {
protected:
    OrderListSelection defaults() const
    {
        OrderListSelection s;
        s.year = 2026;
        return s;
    }
    const QDate today {2026, 3, 20};
};

TEST(WeekKeys, TheCurrentWeekBeginsOnSundayAndWeek1HoldsTheFirstOfJanuary)
{
    EXPECT_EQ(weekKey(QDate(2026, 3, 20)), 12 * 7 + 2026 * 365);
    // 2028 begins on a Saturday: its first Sunday starts week 2, and its last day lies in week 54.
    EXPECT_EQ(weekKey(QDate(2028, 1, 1)), 1 * 7 + 2028 * 365);
    EXPECT_EQ(weekKey(QDate(2028, 1, 2)), 2 * 7 + 2028 * 365);
    EXPECT_EQ(weekKey(QDate(2028, 12, 31)), 54 * 7 + 2028 * 365);
}

TEST_P(OrderListsTest, TheOrderListTakesThePlanningLimitAndEachChoice)
{
    const struct {
        const char* what;
        std::function<void(OrderListSelection&)> choose;
        OrderSort sort;
        const char* orders;
    } cases[] = {
        // Week 55 reaches week 2 of next year, not week 3; no planning week comes first, week 54 after
        // week 1 of the next year; tooling and delivered orders stay out.
        {"defaults", [](OrderListSelection&) {}, OrderSort::Week, "02 09 01 08 07 03"},
        {"by order", [](OrderListSelection&) {}, OrderSort::Order, "01 02 03 07 08 09"},
        {"by product", [](OrderListSelection&) {}, OrderSort::Product, "02 08 09 01 07 03"},
        {"tooling too", [](OrderListSelection& s) { s.tooling = true; }, OrderSort::Week, "02 05 09 01 08 07 03"},
        // The delivered ones too, among them the blanket order and its call-offs, none planned.
        {"delivered too", [](OrderListSelection& s) { s.undelivered = false; }, OrderSort::Week,
         "12 02 10 11 06 09 01 08 07 03"},
        {"one product", [](OrderListSelection& s) { s.product = QStringLiteral("KK 02 0200"); }, OrderSort::Week,
         "07 03"},
        {"one customer", [](OrderListSelection& s) { s.customer = QStringLiteral("000002"); }, OrderSort::Week,
         "02 08"},
        // The promised week has passed when it lies before this week: no promised week has passed too.
        {"promised passed", [](OrderListSelection& s) { s.promisedPassed = true; }, OrderSort::Week, "02 09 01"},
        {"up to week 10", [](OrderListSelection& s) { s.week = 10; }, OrderSort::Week, "02 09 01"},
        {"up to week 1 of 2027", [](OrderListSelection& s) { s.week = 1, s.year = 2027; }, OrderSort::Week,
         "02 09 01 08"},
    };
    for (const auto& c : cases) {
        OrderListSelection s = defaults();
        c.choose(s);
        const auto rows = plannedOrders(*session, s, c.sort, today);
        EXPECT_EQ(orderNumbers(*rows), c.orders) << c.what;
    }
    // Each row has its product's fields; an order of a product that does not exist has them blank.
    const auto rows = plannedOrders(*session, defaults(), OrderSort::Order, today);
    EXPECT_EQ(column(*rows, QStringLiteral("kb_swtoms")),
              QStringList({"Paneel 4 toetsen", "Paneel 4 toetsen", "", "", "Paneel 4 toetsen", "Paneel 4 toetsen"}));
}

TEST_P(OrderListsTest, PerCustomerAndThePurchaseOrdersOfTheComponents)
{
    // Per customer: the orders with a balance, whether marked delivered or not.
    const auto perCustomer = ordersPerCustomer(*session, defaults(), OrderSort::Week);
    EXPECT_EQ(orderNumbers(*perCustomer), "09 01 07 03 02 06 08");
    EXPECT_EQ(column(*perCustomer, QStringLiteral("kl_wpl")).first(), QStringLiteral("Gentbrugge"));

    // A line's own purchase line first, then a purchase order for its order as a whole, else nothing.
    const auto numbers = purchaseNumbers(*session, defaults(), OrderSort::Week);
    // The orders with a balance: order 06 too, marked delivered with 3 still open.
    EXPECT_EQ(orderNumbers(*numbers), "02 06 09 01 01");
    EXPECT_EQ(column(*numbers, QStringLiteral("or_det")),
              QStringList({"000020", "000020", "000020", "000020", "000040"}));
    EXPECT_EQ(column(*numbers, QStringLiteral("or_bhnr")), QStringList({"00000101", "", "", "00000100", "00000100"}));
    EXPECT_EQ(column(*numbers, QStringLiteral("or_bhdet")), QStringList({"", "", "", "000020", "000060"}));
    EXPECT_EQ(column(*numbers, QStringLiteral("or_oms")).first(), QStringLiteral("Onderdeel TH-300"));

    // Still to order: every order not marked delivered, tooling and planned beyond any limit included.
    const auto toOrder = componentsToOrder(*session, OrderSort::Week);
    EXPECT_EQ(orderNumbers(*toOrder), "01 02 04 05");
    EXPECT_EQ(column(*toOrder, QStringLiteral("ord_det")), QStringList({"000040", "000020", "000020", "000020"}));
}

TEST_P(OrderListsTest, TheCallOffsOfABlanketOrder)
{
    const auto rows = callOffs(*session, QStringLiteral("00000010"));
    ASSERT_TRUE(rows);
    const data::Cursor& c = **rows;
    // Call-off 12 has no lines: it counts in what was called off, but gives no row.
    EXPECT_EQ(column(c, QStringLiteral("cur_orderchild")), QStringList({"00000011", "00000011"}));
    EXPECT_EQ(column(c, QStringLiteral("cur_art")), QStringList({"TH-300", "DR-10"}));
    EXPECT_EQ(column(c, QStringLiteral("cur_bestnr")), QStringList({"00000100", ""}));
    EXPECT_EQ(column(c, QStringLiteral("cur_levnaam")), QStringList({"Kraanland nv", ""}));
    for (const data::Record& r : c.rows()) {
        EXPECT_EQ(r.value(QStringLiteral("cur_afgeroepen")).number(), d("160"));
        EXPECT_EQ(r.value(QStringLiteral("cur_besteld")).number(), d("500"));
        EXPECT_EQ(r.value(QStringLiteral("cur_besteldchild")).number(), d("100"));
        EXPECT_EQ(r.value(QStringLiteral("cur_klnaam")).text(), QStringLiteral("Installaties De Smet bv"));
    }
    EXPECT_EQ(c.rows()[0].value(QStringLiteral("cur_aant")).number(), d("0.25"));
    EXPECT_EQ(c.rows()[0].value(QStringLiteral("cur_bestaant")).number(), d("25"));
    EXPECT_EQ(c.rows()[1].value(QStringLiteral("cur_bestaant")).number(), d("0"));

    // An order without call-offs gives an empty list; no order, or one that does not exist, no list.
    ASSERT_TRUE(callOffs(*session, QStringLiteral("00000001")));
    EXPECT_EQ((*callOffs(*session, QStringLiteral("00000001")))->rowCount(), 0);
    EXPECT_FALSE(callOffs(*session, QStringLiteral("00000099")));
    EXPECT_FALSE(callOffs(*session, QString()));
}

TEST_P(OrderListsTest, TheProductionSheetOfAnOrder)
{
    const auto sheet = productionSheet(*session, QStringLiteral("00000001"));
    ASSERT_TRUE(sheet);
    const data::Cursor& rows = *sheet->rows;
    // The product's other open orders (not this one, no tooling, none delivered), its component lines,
    // its bins.
    EXPECT_EQ(column(rows, QStringLiteral("cur_type")), split("O O O O T T B B"));
    EXPECT_EQ(column(rows, QStringLiteral("cur_ordnr")).mid(0, 4),
              QStringList({"00000002", "00000004", "00000008", "00000009"}));
    EXPECT_EQ(column(rows, QStringLiteral("cur_lev")).mid(0, 4), QStringList({"", "3/2027", "53/2026", "10/2026"}));
    // The delivery address the order names, else the customer's own, also when the named one is missing.
    EXPECT_EQ(
        column(rows, QStringLiteral("cur_lanam")).mid(0, 4),
        QStringList({"Werf Peeters Zuid", "Bouwbedrijf Peeters", "Bouwbedrijf Peeters", "Installaties De Smet bv"}));
    EXPECT_EQ(column(rows, QStringLiteral("cur_lagem")).mid(0, 2), QStringList({"Antwerpen", "Antwerpen"}));
    EXPECT_EQ(column(rows, QStringLiteral("cur_info1"))[3], QStringLiteral("Verpakken per 2"));

    // A quarter per product stays a quarter; the purchase line shows only for a line put in a proposal,
    // its confirmed week year first.
    const data::Record& first = rows.rows()[4];
    EXPECT_EQ(first.value(QStringLiteral("cur_toebaant")).number(), d("0.25"));
    EXPECT_EQ(first.value(QStringLiteral("cur_gelev")).number(), d("12.5"));
    EXPECT_EQ(first.value(QStringLiteral("cur_bstnr")).text(), QStringLiteral("00000100"));
    EXPECT_EQ(first.value(QStringLiteral("cur_levt")).text(), QStringLiteral("2026/14"));
    EXPECT_EQ(first.value(QStringLiteral("cur_toebprod")).text(), QStringLiteral("Sanitair"));
    const data::Record& second = rows.rows()[5];
    EXPECT_EQ(second.value(QStringLiteral("cur_bstnr")).text(), QString());
    EXPECT_EQ(second.value(QStringLiteral("cur_gelev")).number(), d("0"));
    EXPECT_EQ(second.value(QStringLiteral("cur_toebprod")).text(), QString());
    EXPECT_EQ(column(rows, QStringLiteral("cur_bakoms")).mid(6), QStringList({"Schroeven M4 inox", "O-ringen 12 mm"}));
    EXPECT_EQ(rows.rows()[6].value(QStringLiteral("cur_bakaant")).number(), d("200"));

    // The order names no delivery address: the sheet's address is blank, not another order's.
    EXPECT_EQ(sheet->product[f_kbpx.kb_swtoms], QStringLiteral("Paneel 4 toetsen"));
    EXPECT_EQ(sheet->customer[klpx.kl_nam], QStringLiteral("Installaties De Smet bv"));
    EXPECT_EQ(sheet->address[f_kapx.ka_nam], QString());
    EXPECT_EQ(sheetValues(*sheet).value(QStringLiteral("ka_nam")).text(), QString());
    EXPECT_EQ(productionSheet(*session, QStringLiteral("00000002"))->address[f_kapx.ka_nam],
              QStringLiteral("Werf Peeters Zuid"));
    EXPECT_EQ(productionSheet(*session, QStringLiteral("00000004"))->address[f_kapx.ka_nam], QString());

    // A product that does not exist: its fields are blank, its other orders still show.
    const auto unknown = productionSheet(*session, QStringLiteral("00000003"));
    EXPECT_EQ(unknown->product[f_kbpx.kb_swtoms], QString());
    EXPECT_EQ(column(*unknown->rows, QStringLiteral("cur_ordnr")), QStringList({"00000007"}));

    // Nothing else for the product, no lines, no bins: one empty row, so that the header prints.
    const auto bare = productionSheet(*session, QStringLiteral("00000012"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(column(*bare->rows, QStringLiteral("cur_type")), QStringList({""}));
    EXPECT_FALSE(productionSheet(*session, QStringLiteral("00000098")));

    // The older sheet: the same rows without the addresses, order types and information lines.
    const auto older = productionSheet(*session, QStringLiteral("00000001"), false);
    EXPECT_EQ(older->rows->table().fieldIndex(QStringLiteral("cur_lanam")), -1);
    EXPECT_EQ(column(*older->rows, QStringLiteral("cur_type")), split("O O O O T T B B"));
    EXPECT_EQ(sheetValues(*older).value(QStringLiteral("cur_lanam")).text(), QString());

    // A customer no longer on file leaves both blank, though an address of its code is left over.
    add(f_kapx, {{"ka_ref", "000099"}, {"ka_cod", "000001"}, {"ka_nam", "Oude werf"}});
    order("00000013", "000099", "DS 01 0100", "G", 0, 0, 0, 0, 0, "1", false, {{"or_levad", "000001"}});
    const auto orphan = productionSheet(*session, QStringLiteral("00000013"));
    EXPECT_EQ(orphan->customer[klpx.kl_nam], QString());
    EXPECT_EQ(orphan->address[f_kapx.ka_nam], QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderListsTest, ::testing::ValuesIn(test::engines()));

} // namespace
