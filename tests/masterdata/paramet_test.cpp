#include "fixture.h"

#include "masterdata/codetables.h"
#include "masterdata/paramet.h"
#include "platform/ui/theme.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/translation.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>

using namespace orv;
using namespace orv::schema;
using orv::test::Driver;

namespace {

class Paramet : public test::Dossier {
protected:
    masterdata::ParametForm& form()
    {
        if (!form_)
            form_ = dynamic_cast<masterdata::ParametForm*>(open("paramet"));
        return *form_;
    }
    // The texts of a page's list.
    QStringList listed(const QString& page)
    {
        QStringList out;
        QListWidget* l = form().page(page)->list;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    QStringList codes(const data::TableDef& table, const data::TextField& code)
    {
        data::DataSession s(db);
        s.setShowDeleted(true);
        auto& a = s.select(table);
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip())
            out << a[code] + (a.isDeleted() ? QStringLiteral("*") : QString());
        return out;
    }
    masterdata::ParametForm* form_ = nullptr;
};

// New gives the highest code of all rows, deleted ones included, plus 20; the focus goes to the row's main
// field, and the list follows what is typed there.
TEST_F(Paramet, NewRowsTakeTheHighestCodePlusTwenty)
{
    auto& f = form();
    f.showPage("talen");
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(codes(taal, taal.tl_cod), QStringList {"000020"});
    EXPECT_EQ(drive.focused(f), QStringLiteral("tl_oms"));
    drive.type(f, "Frans");
    drive.key(f, Qt::Key_Tab);
    drive.type(f, "f");
    drive.key(f, Qt::Key_Tab);
    f.page("talen")->newRow();
    drive.type(f, "Duits");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(listed("talen"), (QStringList {"Frans", "Duits"}));
    EXPECT_EQ(f.page("talen")->list->currentRow(), 1);

    // The highest code was deleted: it stays blocked until packing, so New passes it by.
    f.page("talen")->selectRow(1);
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(listed("talen"), QStringList {"Frans"});
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(codes(taal, taal.tl_cod), (QStringList {"000020", "000040*", "000060"}));

    // Once the tables are packed the code is handed out again.
    db->pack(taal);
    db->setDeleted(taal, f.page("talen")->area.recno(), true);
    db->pack(taal);
    f.showPage("Page1");
    f.showPage("talen");
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(codes(taal, taal.tl_cod), (QStringList {"000020", "000040"}));

    // The price-category page has no rows: the line keys do nothing there.
    f.showPage("Page10");
    EXPECT_EQ(f.pageControl(), nullptr);
    EXPECT_FALSE(f.navState()[ui::NavAction::LineNew]);
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(count(taal), 2);
}

// The delete rules: a code that a live row holds stays, with the database's message; units have none.
TEST_F(Paramet, CodesInUseAreNotDeleted)
{
    add(ldpx, {{"ld_cod", "000020"}, {"ld_oms", "België"}});
    add(f_ehpx, {{"eh_code", "000020"}, {"eh_omn", "ST"}});
    add(klpx, {{"kl_cod", "000001"}, {"kl_lnd", "000020"}});
    auto& f = form();
    f.showPage("Page1");
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.expectMessage("Record heeft nog referentie's. Het kan niet worden geschrapt !");
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(listed("Page1"), QStringList {"België"});

    f.showPage("Eenheid");
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(count(f_ehpx), 0);
}

// A currency code that another currency holds: a currency that New just added goes again; an existing
// currency gets its previous code back. A currency with rates is not deleted.
TEST_F(Paramet, CurrencyCodesStayUnique)
{
    add(mntpx, {{"mt_cod", "000020"}, {"mt_munt", "EUR"}, {"mt_oms", "Euro"}});
    add(mntpx, {{"mt_cod", "000040"}, {"mt_munt", "USD"}, {"mt_oms", "Dollar"}});
    masterdata::addRate(*db, "000040", QDate(2026, 1, 1), Decimal::of("1.1"));
    auto& f = form();
    f.showPage("Munten");
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(drive.focused(f), QStringLiteral("mt_munt"));
    drive.type(f, "usd");
    drive.expectMessage("Deze muntcode bestaat reeds");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(codes(mntpx, mntpx.mt_cod), (QStringList {"000020", "000040", "000060*"}));
    EXPECT_EQ(listed("Munten"), (QStringList {"EUR", "USD"}));

    f.page("Munten")->selectRow(0);
    drive.click(f, "mt_munt");
    drive.type(f, "usd");
    drive.expectMessage("Deze muntcode bestaat reeds");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ((*find(mntpx, mntpx.mntcod, "000020"))[mntpx.mt_munt], QStringLiteral("EUR"));
    EXPECT_EQ(drive.text(f, "mt_munt"), QStringLiteral("EUR"));
    EXPECT_EQ(listed("Munten"), (QStringList {"EUR", "USD"}));

    f.page("Munten")->selectRow(1);
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.expectMessage("Record heeft nog referentie's");
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(find(mntpx, mntpx.mntcod, "000040"));
}

// The unit boxes take four characters as typed, and leave a longer stored unit whole until it is changed.
TEST_F(Paramet, AUnitLongerThanTheBoxIsKept)
{
    add(f_ehpx, {{"eh_code", "000020"}, {"eh_omn", "STUKS6"}, {"eh_omf", "PIECE"}});
    auto& f = form();
    f.showPage("Eenheid");
    EXPECT_EQ(drive.text(f, "eh_omn"), QStringLiteral("STUKS6"));
    drive.click(f, "eh_omn");
    drive.key(f, Qt::Key_Tab);
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ((*find(f_ehpx, f_ehpx.ehcode, "000020"))[f_ehpx.eh_omn], QStringLiteral("STUKS6"));
    drive.click(f, "eh_omf");
    drive.type(f, "stuks");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ((*find(f_ehpx, f_ehpx.ehcode, "000020"))[f_ehpx.eh_omf], QStringLiteral("STUK"));
}

// OK writes the price-category names into the settings file.
TEST_F(Paramet, OkWritesTheCategoryNames)
{
    auto& f = form();
    f.showPage("Page10");
    drive.click(f, "ms_pgkoms1");
    drive.type(f, "Particulieren");
    drive.key(f, Qt::Key_Tab);
    f.showPage("Page11");
    EXPECT_EQ(drive.text(f, "pgk_naam1"), QStringLiteral("PARTICULIEREN"));
    f.ok();
    QFile file(session::SystemSettings::filePath(dir.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("PARTICULIEREN")));
}

// In bookkeeping-only use the pages of units, work types, price categories, price groups and price
// layouts are not there; the others keep their order.
TEST_F(Paramet, BookkeepingOnlyLeavesTheArticlePagesOut)
{
    session::app().boek = true;
    auto& f = form();
    session::app().boek = false;
    QStringList shown;
    for (int i = 0; i < f.tabs()->count(); ++i)
        shown << f.tabs()->widget(i)->objectName();
    EXPECT_EQ(shown,
              (QStringList {"Page1", "Page2", "Page3", "Page4", "Page5", "Titels", "Munten", "Page13", "talen"}));
}

// The form at the size of a small laptop screen, for a look (ORV_SHOTS names a folder to write it to).
TEST_F(Paramet, Picture)
{
    const QString folder = qEnvironmentVariable("ORV_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP();
    add(ldpx, {{"ld_cod", "000020"}, {"ld_oms", "België"}, {"ld_btw", "BE"}});
    add(agpx, {{"ag_cod", "000020"}, {"ag_naam", "JANSSENS"}});
    add(mntpx, {{"mt_cod", "000020"}, {"mt_munt", "EUR"}, {"mt_oms", "Euro"}});
    add(f_artpg, {{"ap_cod", "000020"}, {"ap_oms", "STANDAARD"}});
    ui::theme::apply(*qApp);
    auto& f = form();
    f.resize(1366 - 40, 768 - 120);
    for (const char* page : {"Page1", "Page3", "Page5", "Munten", "Page10", "Page11", "Page12", "talen"}) {
        f.showPage(page);
        Driver::settle();
        f.grab().save(QDir(folder).filePath(QStringLiteral("paramet_%1.png").arg(page)));
    }
}

} // namespace
