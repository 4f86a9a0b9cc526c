#include "claims.h"

#include "claims/dispatcher.h"
#include "claims/fieldmapeditor.h"
#include "driver.h"
#include "schema/claims.h"

#include <QPdfWriter>
#include <QTreeWidget>

namespace orv::test {
namespace {

class FieldMapEditorTest : public ClaimsTest {
protected:
    static void picture(QWidget& w, const QString& name)
    {
        const QString shots = qEnvironmentVariable("ORV_SHOTS");
        if (shots.isEmpty())
            return;
        Driver::settle();
        w.grab().save(shots + u'/' + name + QStringLiteral(".png"));
    }
};

TEST_P(FieldMapEditorTest, RowsAreAddedMovedFoundRemovedAndSavedInTheListOrder)
{
    claims::FieldMapRow kept = exported(QStringLiteral("05"), QStringLiteral(".ds_vplaat"));
    kept.mldleeg = true;
    claims::saveFieldMap(*session,
                         {kept, exported(QStringLiteral("06"), QStringLiteral(".ds_vmerk")),
                          exported(QStringLiteral("06"), QStringLiteral(".ds_vmodel"))});
    auto* list = new claims::FieldMapList(*session);
    ASSERT_TRUE(list->start());
    list->show();
    QTreeWidget* tree = list->list();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral(".ds_vplaat"));

    list->search(QStringLiteral("06"));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2));
    list->search(QStringLiteral("99"));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2));

    // A new row whose dialog is cancelled stays with number "0"; one that is filled in takes its values.
    list->edit = [](claims::FieldMapRow&, bool) { return false; };
    list->addRow();
    EXPECT_EQ(tree->topLevelItem(3)->text(2), QStringLiteral("0"));
    list->edit = [](claims::FieldMapRow& row, bool isNew) {
        EXPECT_TRUE(isNew);
        row.oms = QStringLiteral("Kilometerstand");
        row.expr = QStringLiteral(".ds_vkmstand");
        row.informnr = QStringLiteral("K1");
        return true;
    };
    list->addRow();
    picture(*list, QStringLiteral("kivinformexdefine"));

    // The model row dragged to the top; the cancelled row removed.
    tree->insertTopLevelItem(0, tree->takeTopLevelItem(2));
    tree->setCurrentItem(tree->topLevelItem(3));
    list->removeRow();
    list->save();

    const claims::FieldMap saved = claims::loadFieldMap(*session);
    QStringList order;
    for (const auto& r : saved)
        order.push_back(r.expr);
    EXPECT_EQ(order,
              (QStringList {QStringLiteral(".ds_vmodel"), QStringLiteral(".ds_vplaat"), QStringLiteral(".ds_vmerk"),
                            QStringLiteral(".ds_vkmstand")}));
    EXPECT_TRUE(saved[1].mldleeg);
    delete list;
}

TEST_P(FieldMapEditorTest, TheRowDialogOffersTheDossierFields)
{
    const QStringList names = claims::dossierFieldNames();
    EXPECT_EQ(names.first(), QStringLiteral(".ds_code"));
    EXPECT_TRUE(names.contains(QStringLiteral(".ds_uinformopdrnr")));
    auto row = std::make_shared<claims::FieldMapRow>(
        imported(QStringLiteral("12"), 3, 12, 0, QStringLiteral(".ds_bschlnaam")));
    row->maxlen = 6;
    auto* d = new claims::FieldMapDetail(row, names);
    ASSERT_TRUE(d->start());
    d->show();
    picture(*d, QStringLiteral("kivinformexdetail"));
    d->accept();
    EXPECT_EQ(row->informnr, QStringLiteral("12"));
    EXPECT_EQ(row->vanpos, 12);
    delete d;
}

TEST_P(FieldMapEditorTest, TheRepairProjectEditionEditsItsRowsWithTheProjectFieldsAndKeepsTheirRelationLetter)
{
    claims::FieldMapRow broker = imported(QStringLiteral("32"), 4, 12, 16, QStringLiteral(".ph_mak"));
    broker.infrelatie = QStringLiteral("M");
    claims::saveFieldMap(*session, {broker});
    auto list = claims::FieldMapList::forProjects(session.get());
    ASSERT_TRUE(list->start());
    EXPECT_EQ(list->objectName(), QStringLiteral("kivinformexdefine_rodaxis"));
    list->save();
    EXPECT_EQ(claims::loadFieldMap(*session).at(0).infrelatie, QStringLiteral("M"));

    const QStringList names = claims::projectFieldNames();
    EXPECT_TRUE(names.contains(QStringLiteral(".ph_inform_nr")));
    EXPECT_FALSE(names.contains(QStringLiteral(".ds_code")));
    auto row = std::make_shared<claims::FieldMapRow>(broker);
    auto* d = new claims::FieldMapDetail(row, names, QStringLiteral("kivinformexdetail_rodaxis"));
    ASSERT_TRUE(d->start());
    d->show();
    picture(*d, QStringLiteral("kivinformexdetail_rodaxis"));
    d->accept();
    EXPECT_EQ(row->infrelatie, QStringLiteral("M"));
    delete d;
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldMapEditorTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

TEST(ListPrint, EveryPageOfTheListsIsAPrintedPage)
{
    QTemporaryDir dir;
    const QString shots = qEnvironmentVariable("ORV_SHOTS");
    const QString path = (shots.isEmpty() ? dir.path() : shots) + QStringLiteral("/lists.pdf");
    {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        claims::printListPages({{1, QStringLiteral("BEREKENING 4711   ONDERDELEN      125,50")},
                                {1, QStringLiteral("                  LONEN            80,00")},
                                {2, QStringLiteral("INF504 VERWERKT")}},
                               pdf);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One page object per list page.
    EXPECT_EQ(f.readAll().count("/Type /Page\n"), 2);
}

} // namespace
} // namespace orv::test
