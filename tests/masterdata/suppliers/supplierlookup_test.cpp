/*
 * Opens the supplier lookup by its registered name and works it as a user would, from inside a
 * modal handler. The handler must be set before openModal, which hands it the window; pressing
 * Return there ends the choice, and openModal gives back the code of the chosen row. Handlers
 * capture the test's locals by reference and are therefore cleared once the call has returned.
 */
#include "fixture.h"

#include "masterdata/suppliers/module.h"
#include "masterdata/suppliers/supplierlookup.h"
#include "platform/ui/grid.h"

#include <QComboBox>

using namespace orv;
using orv::masterdata::suppliers::SupplierLookup;

namespace {

class SupplierLookupTest : public test::SupplierDossier { };

TEST_F(SupplierLookupTest, OpensOnTheOrdinarySuppliersAndTheStatusListShowsThoseOutOfUse)
{
    supplier("000001", "ALFA");
    code(schema::lvpx, {{"lv_cod", "000002"}, {"lv_opv", "BETA"}, {"lv_lvstatus", ""}});
    code(schema::lvpx, {{"lv_cod", "000003"}, {"lv_opv", "GAMMA"}, {"lv_lvstatus", "B"}});
    masterdata::suppliers::registerSupplierForms();
    QStringList ordinary, outOfUse;
    // The texts are only collected here and are checked after the window has closed. Casting to a
    // reference throws if the registry opened another kind of window.
    ui::setModalHandler([&](ui::FormWindow& w) {
        auto& l = dynamic_cast<SupplierLookup&>(w);
        test::Driver::activate(l);
        ordinary = l.grid()->visibleTexts();
        l.statusList()->setCurrentIndex(1);
        outOfUse = l.grid()->visibleTexts();
        // Return is pressed while the second status is showing, so the code handed back must be
        // GAMMA's.
        drive.key(l, Qt::Key_Return);
    });
    const Value chosen = ui::FormRegistry::instance().openModal(QStringLiteral("serlev"));
    ui::setModalHandler({});
    ASSERT_EQ(ordinary.size(), 2);
    EXPECT_TRUE(ordinary[0].startsWith(QStringLiteral("ALFA"))) << ordinary[0].toStdString();
    EXPECT_TRUE(ordinary[1].startsWith(QStringLiteral("BETA"))) << "a supplier without status is ordinary";
    ASSERT_EQ(outOfUse.size(), 1);
    EXPECT_TRUE(outOfUse[0].startsWith(QStringLiteral("GAMMA")));
    EXPECT_EQ(chosen.text().trimmed(), QStringLiteral("000003"));
}

// The VAT-number column is searched by typing, as the lookup name and the number are.
TEST_F(SupplierLookupTest, TheVatNumberColumnIsSearchedByTyping)
{
    code(schema::lvpx, {{"lv_cod", "000001"}, {"lv_opv", "ALFA"}, {"lv_nbtw", "0999.111.222"}, {"lv_lvstatus", "G"}});
    code(schema::lvpx, {{"lv_cod", "000002"}, {"lv_opv", "BETA"}, {"lv_nbtw", "0412.398.765"}, {"lv_lvstatus", "G"}});
    masterdata::suppliers::registerSupplierForms();
    ui::setModalHandler([&](ui::FormWindow& w) {
        auto& l = dynamic_cast<SupplierLookup&>(w);
        test::Driver::activate(l);
        // Five steps to the right end in column 6, so the lookup opens on column 1. BETA comes
        // second by code and by name but first by VAT number.
        for (int i = 0; i < 5; ++i)
            drive.key(l, Qt::Key_Right);
        EXPECT_EQ(l.column(), 6);
        drive.type(l, QStringLiteral("0412"));
        drive.key(l, Qt::Key_Return);
    });
    const Value chosen = ui::FormRegistry::instance().openModal(QStringLiteral("serlev"));
    ui::setModalHandler({});
    EXPECT_EQ(chosen.text().trimmed(), QStringLiteral("000002"));
}

} // namespace
