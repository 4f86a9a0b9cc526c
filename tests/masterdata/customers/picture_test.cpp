// Pictures of every page at the size the form has in a 1366x768 main window, for a look (ORV_SHOTS names the
// folder; skipped without it). Every optional field is switched on, so that nothing clipped goes unseen.
#include "fixture.h"

#include "platform/ui/theme.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

using namespace orv;
using orv::masterdata::customers::CustomerForm;

namespace {

// Fills one customer with an address and a contact, opens the form with its optional parts
// switched on and saves a picture of each tab page. The pictures are for the eye; the one thing
// checked is that the form's preferred height fits the space it gets.
class CustomerPictures : public test::CustomerDossier { };

TEST_P(CustomerPictures, EveryPage)
{
    // An unset variable and an empty one both read as an empty string, so either skips the test
    // before any data is written.
    const QString folder = qEnvironmentVariable("ORV_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP();
    auto& sv = session::sv;
    for (const auto* s : {&sv.optie_vatservice, &sv.optie_vatservice_log, &sv.klant_straat2, &sv.postadres,
                          &sv.kltextra, &sv.kortmatrix, &sv.babelway})
        session::sysvar().set(*s, true);
    session::msys().set(session::ms.ms_twbet, true);
    row(schema::klpx,
        {{"kl_cod", "000001"},
         {"kl_opv", "DE SMET INSTALLATIES"},
         {"kl_nam", "INSTALLATIES DE SMET BV"},
         {"kl_nam2", "AFDELING NOORD"},
         {"kl_str", "BRUSSELSESTEENWEG 512"},
         {"kl_pnr", "9050"},
         {"kl_wpl", "Gentbrugge"},
         {"kl_lnd", "000020"},
         {"kl_eeg", "BE"},
         {"kl_nbtw", "0812.345.603"},
         {"kl_t", "N"},
         {"kl_tel", "09 231 44 10"},
         {"kl_email", "info@desmet-installaties.example"},
         {"kl_klstatus", "G"},
         {"kl_srt", "B"},
         {"kl_namext", "INSTALLATIES DE SMET BV"}});
    // ka_ref here and kp_ref below carry the customer's kl_cod, 000001; that ties both rows to
    // this customer.
    row(schema::f_kapx,
        {{"ka_ref", "000001"},
         {"ka_cod", "000020"},
         {"ka_nam", "Werf residentie Scheldezicht"},
         {"ka_str", "Hundelgemsesteenweg 220"},
         {"ka_pnr", "9820"},
         {"ka_gem", "Merelbeke"}});
    row(schema::f_kppx,
        {{"kp_ref", "000001"},
         {"kp_cod", "000020"},
         {"kp_nam", "Bart De Smet"},
         {"kp_funktie", "Zaakvoerder"},
         {"kp_email", "bart@desmet-installaties.example"}});
    // Applied before the form is opened, so that its layout is measured in the theme the pictures
    // show.
    ui::theme::apply(*qApp);
    CustomerForm::Switches all;
    all.showDossieropties2 = all.showDossieropties3 = all.showTaalLeveradres = true;
    auto f = open(all);
    // What remains of the window for the form: 1366 - 40 = 1326 wide and 768 - 150 = 618 high.
    f->resize(1366 - 40, 768 - 150);
    QTabWidget* tabs = f->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Lets the page change be worked off before the grab, which would otherwise risk catching
        // a half-drawn page.
        test::Driver::settle();
        // The page's object name makes the file name, so it must differ from page to page or a
        // later picture replaces an earlier one.
        f->grab().save(QDir(folder).filePath(QStringLiteral("klanten_%1.png").arg(tabs->widget(i)->objectName())));
    }
    EXPECT_LE(f->sizeHint().height(), 768 - 150) << "the form opens whole in the main window";
}

INSTANTIATE_TEST_SUITE_P(Sqlite, CustomerPictures, ::testing::Values(std::string("sqlite")));

} // namespace
