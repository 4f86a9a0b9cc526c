#include "fixture.h"

#include "masterdata/codetables.h"
#include "masterdata/grouplist.h"
#include "masterdata/propdef.h"
#include "platform/ui/grid.h"
#include "schema/articles.h"
#include "schema/codes.h"

#include <QListWidget>

using namespace orv;
using namespace orv::schema;
using orv::test::Driver;

namespace {

class Variants : public test::Dossier {
protected:
    QStringList lineCodes(const QString& group)
    {
        data::DataSession s(db);
        auto& a = s.select(f_pdefpx);
        a.setOrder(f_pdefpx.groep);
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip())
            if (a[f_pdefpx.wk_groep] == group)
                out << a[f_pdefpx.wk_code];
        return out;
    }
};

// Variants get line codes in steps of 20 within their group; a deleted highest code is given again; the
// article chosen gives the variant its description; another group shows only its own variants.
TEST_F(Variants, AGroupsVariantsAreNumberedAndDescribedByTheirArticle)
{
    add(f_proppx, {{"pr_cod", "000020"}, {"pr_oms", "Deuren"}, {"pr_artoms", "Standaarddeur"}});
    add(f_proppx, {{"pr_cod", "000040"}, {"pr_oms", "Ramen"}});
    add(f_pdefpx, {{"wk_groep", "000040"}, {"wk_code", "000020"}, {"wk_oms", "Dubbel glas"}});
    add(f_arpx, {{"ar_grc", "DEU"}, {"ar_cod", "EIK-90"}, {"ar_omn", "Eiken deur 90 cm"}});
    add(f_grpx, {{"gr_cod", "DEU"}, {"gr_oms", "Deuren"}});
    auto& f = dynamic_cast<masterdata::VariantsForm&>(*open("propdef", {Value("000020")}));
    EXPECT_EQ(f.group(), QStringLiteral("000020"));
    EXPECT_EQ(f.variants()->count(), 0);
    EXPECT_EQ(drive.text(f, "pr_artoms"), QStringLiteral("Standaarddeur"));

    ASSERT_TRUE(f.newVariant());
    EXPECT_EQ(drive.focused(f), QStringLiteral("wk_grc"));
    ASSERT_TRUE(f.newVariant());
    EXPECT_EQ(lineCodes("000020"), (QStringList {"000020", "000040"}));
    drive.expectMessage("schrappen", ui::AnswerYes);
    ASSERT_TRUE(f.deleteVariant());
    ASSERT_TRUE(f.newVariant());
    EXPECT_EQ(lineCodes("000020"), (QStringList {"000020", "000040"}));

    // The article: the group from the list, the code typed; a code the group lacks is refused.
    drive.key(f, Qt::Key_Down); // the group list: "DEUREN"
    drive.key(f, Qt::Key_Tab);
    drive.type(f, "GEEN");
    drive.expectMessage("Ongeldige invoer !");
    drive.key(f, Qt::Key_Tab);
    drive.type(f, "EIK-90");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(f, "wk_oms"), QStringLiteral("Eiken deur 90 cm"));
    EXPECT_EQ(f.variants()->item(f.variants()->currentRow())->text(), QStringLiteral("Eiken deur 90 cm"));

    f.chooseGroup(1);
    ASSERT_EQ(f.variants()->count(), 1);
    EXPECT_EQ(f.variants()->item(0)->text(), QStringLiteral("Dubbel glas"));
}

// The list lookup of article groups orders by the table's tags, or under a filter by an order of its own.
TEST_F(Variants, TheGroupListOrdersByCodeOrDescription)
{
    add(f_grpx, {{"gr_cod", "BOU"}, {"gr_oms", "ZZ BOUTEN"}});
    add(f_grpx, {{"gr_cod", "MOE"}, {"gr_oms", "AA MOEREN"}});
    add(f_grpx, {{"gr_cod", "VIJ"}, {"gr_oms", "MM VIJZEN"}});
    ui::setModalHandler([](ui::FormWindow& w) {
        auto& l = dynamic_cast<masterdata::GroupList&>(w);
        Driver::activate(l);
        EXPECT_EQ(l.area()->order(), f_grpx.grcod.index);
        EXPECT_TRUE(l.grid()->visibleTexts().front().startsWith(QStringLiteral("BOU")));
        l.setOrder(2);
        EXPECT_EQ(l.area()->order(), f_grpx.groms.index);
        l.search(QStringLiteral("mm"));
        l.accept();
    });
    EXPECT_EQ(ui::FormRegistry::instance().openModal(QStringLiteral("opzgrp")).text(), QStringLiteral("VIJ"));

    ui::setModalHandler([](ui::FormWindow& w) {
        auto& l = dynamic_cast<masterdata::GroupList&>(w);
        Driver::activate(l);
        EXPECT_GE(l.area()->order(), static_cast<int>(f_grpx.tags().size())); // an order of its own
        EXPECT_EQ(l.grid()->visibleTexts().size(), 2);
        l.accept();
    });
    EXPECT_EQ(ui::FormRegistry::instance()
                  .openModal(QStringLiteral("opzgrp"), {Value(), Value(), Value(), Value(), Value("gr_cod <> 'MOE'")})
                  .text(),
              QStringLiteral("BOU"));
}

// Due dates under payment terms: the last day of the month counted on, a fixed day that the month lacks
// on its last day.
TEST_F(Variants, PaymentTermsGiveTheDueDate)
{
    struct Case {
        const char* periode;
        int dagen;
        int dag;
        QDate document;
        QDate due;
    };
    const std::vector<Case> cases {
        {"E", 30, 0, QDate(2025, 1, 15), QDate(2025, 2, 28)},  {"E", 30, 0, QDate(2024, 1, 15), QDate(2024, 2, 29)},
        {"E", 0, 0, QDate(2025, 1, 15), QDate(2025, 1, 31)},   {"E", 45, 0, QDate(2025, 1, 15), QDate(2025, 3, 17)},
        {"E", 360, 0, QDate(2025, 1, 15), QDate(2026, 1, 31)}, {"N", 30, 10, QDate(2025, 3, 5), QDate(2025, 4, 10)},
        {"N", 30, 10, QDate(2025, 3, 20), QDate(2025, 5, 10)}, {"N", 10, 31, QDate(2025, 2, 1), QDate(2025, 2, 28)},
    };
    for (const auto& c : cases) {
        db->zap(bwpx);
        add(bwpx, {{"bw_cod", "000020"}, {"bw_periode", c.periode}, {"bw_dagen", c.dagen}, {"bw_rvn1", c.dag}});
        EXPECT_EQ(masterdata::dueDate(*db, "000020", c.document), c.due) << c.periode << c.dagen << " " << c.dag;
    }
    EXPECT_EQ(masterdata::dueDate(*db, "999999", QDate(2025, 1, 15)), QDate(2025, 1, 15));
}

} // namespace
