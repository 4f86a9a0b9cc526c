/*
 * Drives the account form, the account lookup and the chart print by simulated keys and calls,
 * then checks the rows, messages and printed text that result. The fixture base supplies the
 * database, the driver and the helpers that add and find rows. An expected message is announced
 * before the key or call that raises it.
 */
#include "fixture.h"

#include "controls/lookup.h"
#include "masterdata/accounts.h"
#include "masterdata/codetables.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "schema/bookkeeping.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>

using namespace orv;
using namespace orv::schema;
using orv::test::Driver;

namespace {

class Accounts : public test::Dossier { };

// A new account takes its class from its first digit; a class outside the four is refused at the save.
TEST_F(Accounts, ANewAccountTakesItsFiscalClassFromItsNumber)
{
    // The last pair covers a number without a leading digit: X12 falls to A, the same class as
    // 400000.
    for (auto [number, fis] :
         {std::pair {"700000", "O"}, {"604000", "K"}, {"100000", "P"}, {"400000", "A"}, {"X12", "A"}})
        EXPECT_EQ(masterdata::fiscalClassOf(QString::fromLatin1(number)), QString::fromLatin1(fis)) << number;

    session::app().bevcre = false;
    auto* f = open("impu");
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "604100");
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.type(*f, "Huur");
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    // Neither the class nor the N was typed. K follows from the leading 6, and the typed Huur is
    // stored in capitals.
    const auto row = find(rkpx, rkpx.code, "604100");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[rkpx.rk_fis], QStringLiteral("K"));
    EXPECT_EQ((*row)[rkpx.rk_oms], QStringLiteral("HUUR"));
    EXPECT_EQ((*row)[rkpx.rk_kop], QStringLiteral("N"));

    // Writes class X straight into the table, past the form. The lambda copies the found row
    // first, so every other field keeps its value.
    db->updateRow(
        rkpx,
        [&] {
            data::Record r = *row;
            r.set(rkpx.rk_fis, QStringLiteral("X"));
            return r;
        }(),
        nullptr, false);
    dynamic_cast<ui::Navigable&>(*f).perform(ui::NavAction::Last);
    drive.key(*f, Qt::Key_F6);
    drive.expectMessage("Code fiskale balans foutief ingebracht");
    // The refused save leaves the form in Edit, where the accepted one above ended in Browse.
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Edit);
}

// The bookkeeping's uses of an account keep it: VAT codes, financial journals and the postings of the
// last eleven years.
TEST_F(Accounts, AnAccountInUseByTheBookkeepingStays)
{
    session::msys().set(session::ms.ms_lbj, QStringLiteral("2026"));
    struct Case {
        const char* what;
        std::function<void()> use;
        bool inUse;
    };
    // The lambdas write nothing while the list is built; each runs when the loop calls it. With
    // 2026 as current year, a posting of 2016 (2026 - 10) still counts and one of 2015 does not. A
    // journal's db_bko counts for type F, not for type V.
    const std::vector<Case> cases {
        {"nothing", [] {}, false},
        {"sales VAT code",
         [&] {
             add(btwvk, {{"btwv_cod", "21"}, {"btwv_rk2", "451000"}});
         },
         true},
        {"purchase VAT code",
         [&] {
             add(btwak, {{"btwa_cod", "21"}, {"btwa_rf1", "451000"}});
         },
         true},
        {"financial journal",
         [&] {
             add(dbpx, {{"db_typ", "F"}, {"db_cod", "BNK"}, {"db_bko", "451000"}});
         },
         true},
        {"sales journal",
         [&] {
             add(dbpx, {{"db_typ", "V"}, {"db_cod", "VKF"}, {"db_bko", "451000"}});
         },
         false},
        {"posted ten years back",
         [&] {
             add(hipx, {{"hi_bkj", 2016}, {"hi_cde", "A"}, {"hi_drk", "451000"}});
         },
         true},
        {"posted eleven years back",
         [&] {
             add(hipx, {{"hi_bkj", 2015}, {"hi_cde", "A"}, {"hi_drk", "451000"}});
         },
         false},
    };
    for (const auto& c : cases) {
        // Emptied before each case, or the row of an earlier one would keep the account in use.
        // The casts give the braced list one element type, which the loop needs to deduce it.
        for (const data::TableDef* t :
             {static_cast<const data::TableDef*>(&btwak), static_cast<const data::TableDef*>(&btwvk),
              static_cast<const data::TableDef*>(&dbpx), static_cast<const data::TableDef*>(&hipx)})
            db->zap(*t);
        c.use();
        EXPECT_EQ(masterdata::accountInUse(*db, "451000", "2026"), c.inUse) << c.what;
    }
    // Without a current bookkeeping year the postings are not looked at.
    EXPECT_FALSE(masterdata::accountInUse(*db, "451000", ""));

    add(rkpx, {{"rk_cod", "451000"}, {"rk_oms", "BTW"}, {"rk_fis", "P"}});
    add(hipx, {{"hi_bkj", 2026}, {"hi_cde", "A"}, {"hi_drk", "451000"}});
    auto* f = open("impu");
    drive.expectMessage("Dit rekeningnummer wordt nog gebruikt en \nkan niet geschrapt worden!");
    drive.key(*f, Qt::Key_F7);
    EXPECT_TRUE(find(rkpx, rkpx.code, "451000"));
}

// The account lookup opens on the accounts in use; the status choice shows the others.
TEST_F(Accounts, TheLookupShowsTheAccountsOfAStatus)
{
    add(rkpx, {{"rk_cod", "550000"}, {"rk_oms", "BANK"}});
    add(rkpx, {{"rk_cod", "550100"}, {"rk_oms", "OUDE BANK"}, {"rk_rvl2", true}});
    // Installed before openModal, which hands the lookup to it; the checks run inside that call
    // and accept() ends it.
    ui::setModalHandler([](ui::FormWindow& w) {
        auto& lookup = dynamic_cast<masterdata::AccountLookup&>(w);
        Driver::activate(lookup);
        EXPECT_EQ(lookup.grid()->visibleTexts().size(), 1);
        lookup.status()->setCurrentIndex(1);
        // Guards front() below, which may not be called on an empty list. A failure here leaves
        // the handler, not the test.
        ASSERT_EQ(lookup.grid()->visibleTexts().size(), 1);
        EXPECT_TRUE(lookup.grid()->visibleTexts().front().contains(QStringLiteral("OUDE BANK")));
        lookup.status()->setCurrentIndex(2);
        EXPECT_EQ(lookup.grid()->visibleTexts().size(), 2);
        lookup.accept();
    });
    EXPECT_FALSE(ui::FormRegistry::instance().openModal(QStringLiteral("serimp")).text().isEmpty());
}

// The print of the chart leaves out the accounts of one or two characters and keeps number order.
TEST_F(Accounts, ThePrintListsTheChartInNumberOrder)
{
    // Added out of number order, so the order of entry cannot pass for a sorted print. 400000
    // carries the rk_rvl2 mark and must still be listed.
    add(rkpx, {{"rk_cod", "700000"}, {"rk_oms", "OMZET"}});
    add(rkpx, {{"rk_cod", "60"}, {"rk_oms", "KLASSE ZES"}});
    add(rkpx, {{"rk_cod", "400000"}, {"rk_oms", "KLANTEN"}, {"rk_rvl2", true}});
    printing::config().layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
    const QString file = dir.filePath(QStringLiteral("rekplan"));
    // Stands in for the file dialog. The name is captured by value because the configuration can
    // outlive this local, and it has no extension: the result is read from rekplan.pdf.
    printing::config().chooseFile = [file](const QString&, const QString&) { return file; };
    auto* f = dynamic_cast<masterdata::AccountsPrint*>(open("prtreknr"));
    ASSERT_NE(f, nullptr);
    f->output_type = printing::FileOutput;
    f->sel_outputtype = QStringLiteral("PDF");
    f->sel_outputdestination = QStringLiteral("B");
    drive.expectMessage("Bestand aangemaakt");
    ASSERT_TRUE(f->ok());
    QProcess text;
    // Needs pdftotext on the machine; the final dash sends the text to standard output.
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), file + QStringLiteral(".pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // indexOf gives -1 for a missing text, which would count as coming before 700000; hence the
    // separate test for >= 0.
    EXPECT_TRUE(page.indexOf(QStringLiteral("400000")) >= 0
                && page.indexOf(QStringLiteral("400000")) < page.indexOf(QStringLiteral("700000")));
    EXPECT_FALSE(page.contains(QStringLiteral("KLASSE ZES")));
}

} // namespace
