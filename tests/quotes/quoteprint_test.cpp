/*
 * Checks the printed quote and the pick note of an older order, from the computed rows to the text
 * of the finished PDF. The fixture stores one French quote whose prices can be worked out by hand,
 * and points the shared session, clock and print configuration at a temporary folder. One test
 * compares the rows of quotePrintRows; the other two open a form through the registry and read the
 * resulting file back with pdfText. Since that state is shared by the whole process, TearDown has
 * to put it back before the next test.
 */
#include "sales/support/salesdb.h"

#include "driver.h"
#include "platform/base/clock.h"
#include "platform/data/workarea.h"
#include "printing/config.h"
#include "quotes/module.h"
#include "quotes/oldorderforms.h"
#include "quotes/quoteprint.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/quotes.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::schema;

namespace {

using test::d;

// Runs the external pdftotext, which must be on the path; the final "-" sends the text to standard
// output. If the tool does not start, the result is an empty string, so the checks for expected
// text fail.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class QuotePrintTest : public test::SalesDatabase {
protected:
    void SetUp() override
    {
        SalesDatabase::SetUp();
        // A fatal failure here makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        // Pins the time so that nothing printed depends on the day of the run.
        clock::set(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        auto& app = session::app();
        app.setDatabase(db);
        app.dossierFolder = dir.path();
        app.workstation = QStringLiteral("WS1");
        auto& m = session::msys();
        m.define();
        m.set(session::ms.ms_prtdec, Decimal(2));
        m.set(session::ms.ms_prtdechoofd, Decimal(2));
        // The copy must be taken before the lines below, which change the shared configuration
        // through a reference.
        saved = printing::config();
        auto& c = printing::config();
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        c.values = {{"firm_name", Value("Scheldeland Sanitair bv")},
                    {"firm_street", Value("Industrieweg 42")},
                    {"firm_zip", Value("9000")},
                    {"firm_city", Value("Gent")},
                    {"firm_phone", Value("09 216 40 40")},
                    {"firm_vat", Value("BE 0456.789.133")},
                    {"firm_iban", Value("BE73 7350 1234 5660")}};
        // Reports success without starting a viewer, so the tests run unattended.
        c.openFile = [](const QString&) { return true; };
        // Stands in for the file dialog and always answers the same path, where the pick note test
        // looks for its PDF. It captures the fixture, so it must not stay in the configuration
        // after the test.
        c.chooseFile = [this](const QString&, const QString&) { return dir.filePath(QStringLiteral("gekozen.pdf")); };
        // The forms have to be registered before a test can open them by name.
        quotes::registerForms();

        // Hand figures: labour 30 an hour and 10 km at 1.00 make a rate of 50.
        add(f_ofhpx,
            {{"oh_nr", "00000005"},
             {"oh_naam1", "Chauffage Lambert srl"},
             {"oh_straat", "Rue Saint-Gilles 45"},
             {"oh_pnr", "4000"},
             {"oh_wpl", "Liège"},
             {"oh_taal", "F"},
             {"oh_dat", QDate(2026, 3, 2)},
             {"oh_oms", "Rénovation salle de bains"},
             {"oh_uurkost", d("30")},
             {"oh_kmkost", d("1")},
             {"oh_afst", d("10")},
             {"oh_omskort", "Remise chantier"},
             {"oh_perkor", d("10")}});
        add(f_ofrpx, {{"or_nr", "00000005"}, {"or_rnr", "000020"}, {"or_oms", "Démolition"}});
        add(f_ofrpx,
            {{"or_nr", "00000005"},
             {"or_rnr", "000040"},
             {"or_oms", "Sanitaire"},
             {"or_afdtot", true},
             {"or_omstot", "Total sanitaire"}});
        // The composite line: 2 x (5.00 and 3 minutes) and 1 x 4.00 counted as accessories.
        add(f_sarpx,
            {{"sar_cod", "_KOPIE0001WS1"},
             {"sar_lnr", "000020"},
             {"sar_omn", "Robinet"},
             {"sar_aant", d("2")},
             {"sar_akp", d("5")},
             {"sar_mon", d("3")}});
        add(f_sarpx,
            {{"sar_cod", "_KOPIE0001WS1"},
             {"sar_lnr", "000040"},
             {"sar_omn", "Joints"},
             {"sar_aant", d("1")},
             {"sar_akp", d("4")},
             {"sar_prtoeb", true}});
        // The lines are stored out of code order on purpose: rows printed in order of storage
        // would begin with Pose and fail the test.
        line("000040", "Pose", "2", "0", "0", "30");
        line("000020", "Mitigeur complet", "1", "0", "0", "0", "_KOPIE0001WS1");
        line("000030", "Siphon", "3", "10", "2", "6"); // inserted between the two others
    }
    void TearDown() override
    {
        // Forms a test left open are deleted first, while the session still has its database.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        drive.verifyMessages();
        // Also drops the chooseFile function that points to this fixture.
        printing::config() = saved;
        clock::reset();
        session::app().setDatabase(nullptr);
        // Set ORV_KEEP_PRINTS to an existing folder to look at the PDFs afterwards; they are
        // copied before the temporary folder disappears. QFile::copy does not overwrite, so a file
        // of the same name from an earlier run or engine stays.
        const QString keep = qEnvironmentVariable("ORV_KEEP_PRINTS");
        if (!keep.isEmpty())
            for (const QFileInfo& f : QDir(dir.path()).entryInfoList({QStringLiteral("*.pdf")}))
                QFile::copy(f.filePath(), QDir(keep).filePath(f.fileName()));
        SalesDatabase::TearDown();
    }
    // Stores a line in rubric 000040, which leaves 000020 without lines. No selling price is
    // filled in: it has to follow from purchase, accessories, minutes and the mark-ups of 25, 10
    // and 20 %. For Pose, 30 minutes at 50 an hour is 25, with 20 % up 30.00.
    void line(const char* code, const char* text, const char* quantity, const char* purchase, const char* accessories,
              const char* minutes, const char* link = "")
    {
        add(f_ofdpx,
            {{"od_nr", "00000005"},
             {"od_rnr", "000040"},
             {"od_lnr", code},
             {"od_oms", text},
             {"od_aant", d(quantity)},
             {"od_vke", "pc"},
             {"od_akp", d(purchase)},
             {"od_toeb", d(accessories)},
             {"od_mont", d(minutes)},
             {"od_verhmat", d("25")},
             {"od_verhtoe", d("10")},
             {"od_verhwer", d("20")},
             {"od_link", link},
             {"od_afd", true},
             {"od_prijzen", true}});
    }

    QTemporaryDir dir;
    printing::PrintConfig saved;
    test::Driver drive;
};

// A component carries the rubric and line code of its parent, is indented by two spaces and has a
// total of 0.00, so adding up the totals does not count it twice. Robinet is 5 x 1.25 = 6.25 plus
// 3 minutes at 50 an hour with 20 % up, 3.00, together 9.25.
TEST_P(QuotePrintTest, LinesComeInCodeOrderEachComponentUnderItsLine)
{
    const auto rows = quotes::quotePrintRows(*session, QStringLiteral("00000005"), {2, 2});
    QStringList got;
    for (const auto& r : rows)
        got << QStringLiteral("%1 %2|%3|%4|%5")
                   .arg(r.rubric, r.line, r.description, r.price.toString(2), r.total.toString(2));
    // The rubric without lines prints nothing. 22.90 = 2 x 9.25 + 4.40; the siphon 12.50 + 2.20 + 6.00.
    EXPECT_EQ(got,
              (QStringList {"000040 000020|Mitigeur complet|22.90|22.90", "000040 000020|  Robinet|9.25|0.00",
                            "000040 000020|  Joints|4.40|0.00", "000040 000030|Siphon|20.70|62.10",
                            "000040 000040|Pose|30.00|60.00"}));

    // Without the components' prices they print at 0; without the detail the line prints alone, priced the same.
    auto& lines = session->select(f_ofdpx);
    lines.setOrder(f_ofdpx.code.index);
    ASSERT_TRUE(lines.seek(QStringLiteral("00000005000040000020"), true));
    lines.set(f_ofdpx.od_prijzen, false);
    auto noPrices = quotes::quotePrintRows(*session, QStringLiteral("00000005"), {2, 2});
    EXPECT_EQ(noPrices[1].price, Decimal());
    // Hiding the components' prices leaves the price of the line itself as it was.
    EXPECT_EQ(noPrices[0].price, d("22.90"));
}

TEST_P(QuotePrintTest, TheQuotePrintsInTheCustomersLanguageWithItsTotals)
{
    // Quotes print on the firm's letterhead (the document settings' "Afdruk van hoofdgegevens").
    session::msys().set(session::ms.ms_hdoff, true);
    const QString file = dir.filePath(QStringLiteral("offerte.pdf"));
    // Opening the form with a quote number and a file name is enough to print: the PDF is read
    // right after, without a call to ok().
    ui::FormRegistry::instance().open(QStringLiteral("prtofferte"), {Value(QStringLiteral("00000005")), Value(file)});
    const QString page = pdfText(file);
    EXPECT_TRUE(page.contains(u"OFFRE DE PRIX")) << page.toStdString();
    EXPECT_TRUE(page.contains(u"Rénovation salle de bains"));
    EXPECT_FALSE(page.contains(u"Démolition")); // a rubric without lines
    // 22.90 + 62.10 + 60.00 = 145.00; 10 % off is 14.50, leaving 130.50.
    EXPECT_TRUE(page.contains(u"Total sanitaire"));
    EXPECT_TRUE(page.contains(u"145,00"));
    EXPECT_TRUE(page.contains(u"-14,50"));
    EXPECT_TRUE(page.contains(u"130,50"));
    EXPECT_TRUE(page.contains(u"Tel. 09 216 40 40")) << "the letterhead";
}

// The pick note of an older order, opened with its number: a last number below the first prints the first alone.
TEST_P(QuotePrintTest, APickNotePrintsTheOrderInItsCustomersLanguage)
{
    // The language and country are reached in steps: the order names customer 000003, whose kl_t
    // is F and whose kl_lnd 000020 leads to Belgique.
    add(ldpx, {{"ld_cod", "000020"}, {"ld_oms", "Belgique"}});
    add(klpx, {{"kl_cod", "000003"}, {"kl_nam", "Chauffage Lambert srl"}, {"kl_t", "F"}, {"kl_lnd", "000020"}});
    add(f_hopx, {{"ho_nr", "00000003"}, {"ho_klt", "000003"}, {"ho_dat", QDate(2026, 3, 2)}, {"ho_ref", "Chantier"}});
    add(f_ropx, {{"ro_nr", "00000003"}, {"ro_rnr", "000020"}, {"ro_oms", "Robinetterie"}, {"ro_afdhf", true}});
    add(f_dopx,
        {{"do_nr", "00000003"},
         {"do_rnr", "000020"},
         {"do_det", "000020"},
         {"do_grc", "KRA"},
         {"do_art", "EH-200"},
         {"do_oms", "Mitigeur évier"},
         {"do_aant", d("2")},
         {"do_vke", "pc"}});
    const QString file = dir.filePath(QStringLiteral("gekozen.pdf"));
    auto* form = ui::FormRegistry::instance().open(QStringLiteral("prtmag"), {Value(QStringLiteral("3"))});
    ASSERT_NE(form, nullptr);
    // The registry returns the general form type; the cast gives access to the print's own fields.
    auto* print = dynamic_cast<quotes::PickNotePrint*>(form);
    ASSERT_NE(print, nullptr);
    // The number passed as 3 is filled up with zeros to the eight digits of an order number.
    EXPECT_EQ(print->vanbon, QStringLiteral("00000003"));
    print->totbon = QStringLiteral("00000001");
    print->output_type = printing::FileOutput;
    print->sel_outputtype = QStringLiteral("PDF");
    print->sel_outputdestination = QStringLiteral("B");
    // The message has to be announced before ok(), which brings it up while it runs.
    drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
    EXPECT_TRUE(print->ok());
    drive.verifyMessages();
    const QString page = pdfText(file);
    for (const char* text :
         {"BON DE PRÉPARATION", "00000003", "Lambert srl", "Belgique", "Robinetterie", "Mitigeur évier"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, QuotePrintTest, ::testing::ValuesIn(test::engines()));

} // namespace
