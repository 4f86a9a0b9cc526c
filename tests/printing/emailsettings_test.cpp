// "Instellingen e-mail": texts per document code in its master row, the workstation's sign-on.
#include "driver.h"
#include "mail_support.h"
#include "platform/os/secrets.h"
#include "printing/counters.h"
#include "printing/emailsettings.h"
#include "routines/records.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QFileInfo>
#include <QTabWidget>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

using EmailSettings = MailDossier;

// Fills in the sign-on, an existing text and a text for a code without a row, then reads the
// stored records back after Ok.
TEST_F(EmailSettings, EveryPageEditsTheMasterRowOfItsCodeAndTheWorkstationsSignOn)
{
    // Only FAK gets a master row, so the LST row checked at the end must come from the form.
    addMaster(QStringLiteral("FAK"), QStringLiteral("Uw factuur"), QStringLiteral("Beste klant"));
    Driver drive;
    auto* f = new EmailSettingsForm;
    ASSERT_TRUE(f->start());
    Driver::activate(*f);
    // The settings page first: this workstation's row is there now.
    drive.click(*f, QStringLiteral("eml_user"));
    drive.type(*f, QStringLiteral("kassa"));
    drive.click(*f, QStringLiteral("eml_paswoord"));
    drive.type(*f, QStringLiteral("geheim"));
    snapshot(*f, QStringLiteral("email-settings-eml"));

    f->showPage(5); // "Facturen"
    EXPECT_EQ(drive.text(*f, QStringLiteral("fak_onderwerp")), QStringLiteral("Uw factuur"));
    drive.click(*f, QStringLiteral("fak_onderwerp"));
    // The expression is stored as typed; it is expanded when a mail is prepared, not here.
    drive.type(*f, QStringLiteral("Uw factuur [ALLTRIM(f_hfpx.hf_nr)]"));
    f->showPage(6); // "Lijsten": the code has no master row yet
    drive.click(*f, QStringLiteral("lst_onderwerp"));
    drive.type(*f, QStringLiteral("Uw lijst"));
    snapshot(*f, QStringLiteral("email-settings-lst"));
    // Nothing is clicked after typing in lst_onderwerp, so Ok itself has to write the box that
    // still has the focus.
    f->ok();
    Driver::settle();

    data::WorkArea& n = session::app().data().select(schema::nrpx);
    ASSERT_GT(findMaster(n, QStringLiteral("FAK")), 0);
    EXPECT_EQ(n[schema::nrpx.nr_emailsubject], QStringLiteral("Uw factuur [ALLTRIM(f_hfpx.hf_nr)]"));
    ASSERT_GT(findMaster(n, QStringLiteral("LST")), 0);
    EXPECT_EQ(n[schema::nrpx.nr_emailsubject], QStringLiteral("Uw lijst"));
    // A master row made for its texts starts its series at 0.
    EXPECT_EQ(n[schema::nrpx.nr_laatste].toInt(), 0);

    // The key is fixed in width: the workstation padded to 15 characters, then the code. "WS1", 12
    // spaces and "EML" make 18 characters; without the padding the row isn't found.
    const data::Record eml
        = routines::GetDataRecord(session::app().data(), QStringLiteral("f_usset"), QStringLiteral("code"),
                                  Value(QStringLiteral("WS1").leftJustified(15) + "EML"));
    EXPECT_EQ(eml[schema::f_usset.uss_rvc1], QStringLiteral("kassa"));
    const QString stored = eml[schema::f_usset.uss_rvc2];
    // The password must be unreadable in the table and still give back exactly what was typed.
    EXPECT_TRUE(os::isEncrypted(stored));
    EXPECT_EQ(os::decryptSecret(stored), QStringLiteral("geheim"));
    EXPECT_TRUE(QFileInfo::exists(session::SystemSettings::filePath(session::app().progdir())));
}

} // namespace
