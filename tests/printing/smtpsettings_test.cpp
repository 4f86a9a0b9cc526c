// The mail server settings: edited in memory, stored by OK only, the port at most four digits, the
// password never stored in the clear.
#include "driver.h"
#include "mail_support.h"
#include "platform/os/secrets.h"
#include "platform/ui/controls.h"
#include "printing/smtpsettings.h"
#include "routines/records.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QComboBox>
#include <QLineEdit>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;
using session::sv;

namespace {

using SmtpSettings = MailDossier;

// Looks the setting up by its upper-cased code, so email_cdo_server is sought as EMAIL_CDO_SERVER.
// Reading the table instead of session::sysvar() tells a stored value from one that is only
// pending.
QString storedText(const QString& name)
{
    return routines::GetDataField(session::app().data(), QStringLiteral("f_sysvar"), QStringLiteral("code"),
                                  Value(name.toUpper()), QStringLiteral("sv_valuec"))
        .text()
        .trimmed();
}

TEST_F(SmtpSettings, OkStoresTheEditedSettingsAndCancelOnlyKeepsThemInMemory)
{
    Driver drive;
    {
        // The script has to exist before editSmtpSettings() runs, because its function works the
        // dialog while that call is busy.
        ModalScript script({[&](ui::FormWindow& f) {
            auto* combo = static_cast<ui::ComboBox*>(f.control(QStringLiteral("authenticatie")))->combo();
            EXPECT_EQ(combo->currentIndex(), -1); // never chosen
            snapshot(f, QStringLiteral("smtp-settings"));
            drive.click(f, QStringLiteral("poort"));
            drive.type(f, QStringLiteral("58725"));
            // Five digits were typed and the fifth is refused: 58725 leaves 5872, the number
            // expected after OK.
            EXPECT_EQ(drive.text(f, QStringLiteral("poort")), QStringLiteral("5872"));
            drive.click(f, QStringLiteral("password"));
            drive.type(f, QStringLiteral("geheim"));
            EXPECT_EQ(static_cast<ui::TextBox*>(f.control(QStringLiteral("password")))->edit()->echoMode(),
                      QLineEdit::Password);
            drive.click(f, QStringLiteral("authenticatie"));
            // The setting holds the index plus one: index 1 is expected as 2 here, and index 0 as
            // 1 in the second round.
            combo->setCurrentIndex(1);
            static_cast<SmtpSettingsDialog&>(f).buttons()->pressOk();
        }});
        editSmtpSettings();
    }
    EXPECT_EQ(session::sysvar()[sv.email_cdo_port].toInt(), 5872);
    EXPECT_EQ(session::sysvar()[sv.email_cdo_authenticate].toInt(), 2);
    EXPECT_FALSE(session::sysvar().pending(sv.email_cdo_authenticate.index));
    // The stored text is checked as encrypted first and then decrypted, since it can't be compared
    // with the typed password directly.
    const QString password = storedText(QStringLiteral("email_cdo_password"));
    EXPECT_TRUE(os::isEncrypted(password));
    EXPECT_EQ(os::decryptSecret(password), QStringLiteral("geheim"));

    {
        ModalScript script({[&](ui::FormWindow& f) {
            drive.click(f, QStringLiteral("authenticatie"));
            static_cast<ui::ComboBox*>(f.control(QStringLiteral("authenticatie")))->combo()->setCurrentIndex(0);
            drive.click(f, QStringLiteral("server"));
            drive.type(f, QStringLiteral("smtp.firma.be"));
            // Escape comes while the server field still has the focus, so the text just typed must
            // reach the settings without leaving the field first.
            drive.key(f, Qt::Key_Escape);
        }});
        editSmtpSettings();
    }
    EXPECT_EQ(session::sysvar()[sv.email_cdo_authenticate].toInt(), 1);
    EXPECT_EQ(session::sysvar()[sv.email_cdo_server], QStringLiteral("smtp.firma.be"));
    // Both checks are needed: the new server is pending in memory, while the table still has no
    // value for it.
    EXPECT_TRUE(session::sysvar().pending(sv.email_cdo_server.index));
    EXPECT_TRUE(storedText(QStringLiteral("email_cdo_server")).isEmpty());
}

} // namespace
