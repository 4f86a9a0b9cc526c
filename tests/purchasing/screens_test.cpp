// The purchasing road by keys: the proposal is made from minimum stock, becomes an order for the supplier,
// and the goods arrive in two receipts, the second one more than was ordered. Stock, the quantity on order,
// the order line and the movements are compared with figures worked out by hand.
#include "sales/support/salesdb.h"

#include "driver.h"

#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "purchasing/module.h"
#include "routines/numbering.h"
#include "schema/articles.h"
#include "schema/purchasing.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QApplication>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

class PurchasingRoad : public test::SalesDatabase {
protected:
    void SetUp() override
    {
        SalesDatabase::SetUp();
        auto& app = session::app();
        app.setDatabase(db);
        app.user = QStringLiteral("JD");
        clock::set(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        framework::KeyInput::drawNumber = routines::drawKey;
        framework::KeyInput::giveBackNumber = routines::giveBackKey;
        framework::KeyInput::registerNumber = routines::registerTypedKey;
        session::setMessageHook([](const session::MessageRequest& r) {
            return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
        });
        auto& ms = session::msys();
        ms.define();
        ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
        ms.set(session::ms.ms_prtdec, Decimal(2));
        purchasing::registerForms();
        add(lvpx, {{"lv_cod", "000001"}, {"lv_nam", "Houthandel Peeters"}, {"lv_mnt", "EUR"}, {"lv_t", "N"}});
        // Minimum 10, maximum 25, book stock 4, on order 3, reserved 2: free 5, so 20 to order at 2.50.
        add(f_arpx,
            {{"ar_grc", "HOU"},
             {"ar_cod", "PLAAT"},
             {"ar_omn", "Multiplex plaat"},
             {"ar_nve", "ST"},
             {"ar_munt", "EUR"},
             {"ar_voorraad", true},
             {"ar_lev", "000001"},
             {"ar_min", 10},
             {"ar_max", 25},
             {"ar_vor", 4},
             {"ar_ilb", 3},
             {"ar_ibo", 2},
             {"ar_actvr", d("4")},
             {"ar_akpvv", d("2.5")}});
    }
    void TearDown() override
    {
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            f->close();
        test::Driver::settle();
        clock::reset();
        SalesDatabase::TearDown();
    }
    data::Record article() const
    {
        return first(f_arpx, [](const auto& t) { return t.col(f_arpx.ar_cod) == Value(QStringLiteral("PLAAT")); });
    }
    ui::FormWindow& open(const QString& name, std::vector<Value> args = {})
    {
        ui::FormWindow* f = ui::FormRegistry::instance().open(name, std::move(args));
        EXPECT_NE(f, nullptr) << name.toStdString();
        test::Driver::activate(*f);
        return *f;
    }
    // A receipt of the quantity on the order's first open line, typed into the receipt dialog.
    void receive(test::Driver& drive, const QString& number, const char* quantity)
    {
        ui::FormWindow& screen = open(QStringLiteral("afboek"), {Value(number)});
        test::ModalScript dialog([&](ui::FormWindow& f) {
            drive.type(f, QString::fromLatin1(quantity));
            drive.key(f, Qt::Key_Return);
        });
        auto* grid = screen.findChild<ui::Grid*>(QStringLiteral("lijnen"));
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        drive.key(screen, Qt::Key_Return);
        EXPECT_EQ(dialog.seen, QStringList({QStringLiteral("afbart")}));
        screen.close();
        test::Driver::settle();
    }
};

TEST_P(PurchasingRoad, AProposalFromMinimumStockIsOrderedAndReceivedInTwoParts)
{
    test::Driver drive;
    // The proposal from minimum stock, for every supplier.
    ui::FormWindow& make = open(QStringLiteral("bstvst"));
    drive.key(make, Qt::Key_Return); // group and supplier left empty: Enter presses OK
    test::Driver::settle();
    ASSERT_EQ(count(f_bvsdpx), 1);
    EXPECT_EQ(rows(f_bvsdpx, QStringLiteral("vd_lev"), QStringLiteral("000001"))[0][f_bvsdpx.vd_aant], d("20"));

    // The proposal becomes an order of 20 at 2.50, wanted in week 11.
    ui::FormWindow& proposal = open(QStringLiteral("bstvsupd"));
    drive.expectMessage(QStringLiteral("Wenst u zeker bestellingen aan te maken uit dit voorstel ?"), ui::AnswerYes);
    drive.click(proposal, QStringLiteral("bestelling"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::Driver::settle();
    drive.verifyMessages();
    EXPECT_EQ(count(f_bvsdpx), 0);
    const auto orders = rows(f_bshpx, QStringLiteral("bh_lev"), QStringLiteral("000001"));
    ASSERT_EQ(orders.size(), 1U);
    const QString number = orders[0][f_bshpx.bh_nr];
    EXPECT_EQ(orders[0][f_bshpx.bh_gevww], Decimal(11));
    EXPECT_EQ(article()[f_arpx.ar_ilb], d("23")); // 3 + 20 on order

    // 12.5 arrive, then 9: the second receipt books only the 7.5 still open.
    receive(drive, number, "12.5");
    receive(drive, number, "9");
    const auto line = rows(f_bsdpx, QStringLiteral("bd_nr"), number);
    ASSERT_EQ(line.size(), 1U);
    EXPECT_EQ(line[0][f_bsdpx.bd_gelev], d("21.5"));
    EXPECT_TRUE(line[0][f_bsdpx.bd_annul]);
    EXPECT_EQ(article()[f_arpx.ar_actvr], d("24")); // 4 + 12.5 + 7.5
    EXPECT_EQ(article()[f_arpx.ar_vor], d("4"));
    EXPECT_EQ(article()[f_arpx.ar_ilb], d("23"));
    const auto moved = rows(f_bvpx, QStringLiteral("bv_dok"), QStringLiteral("AB"));
    ASSERT_EQ(moved.size(), 2U);
    EXPECT_EQ(moved[0][f_bvpx.bv_aant], d("12.5"));
    EXPECT_EQ(moved[1][f_bvpx.bv_aant], d("7.5"));
    EXPECT_TRUE(rows(f_bshpx, QStringLiteral("bh_nr"), number)[0][f_bshpx.bh_afboek]);
    drive.verifyMessages();
}

INSTANTIATE_TEST_SUITE_P(Engines, PurchasingRoad, ::testing::ValuesIn(test::engines()));

} // namespace
