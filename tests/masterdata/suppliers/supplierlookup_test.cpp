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
    ui::setModalHandler([&](ui::FormWindow& w) {
        auto& l = dynamic_cast<SupplierLookup&>(w);
        test::Driver::activate(l);
        ordinary = l.grid()->visibleTexts();
        l.statusList()->setCurrentIndex(1);
        outOfUse = l.grid()->visibleTexts();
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

} // namespace
