#include "office/module.h"

#include "office/automation.h"
#include "office/letterform.h"
#include "office/lookups.h"
#include "office/mailmerge.h"
#include "office/officeautomation.h"
#include "platform/os/process.h"
#include "platform/ui/form.h"
#include "printing/email.h"
#include "routines/host.h"
#include "session/sysvar.h"

namespace orv::office {

namespace {

// A merged letter is printed with the system's print command for its kind; where the system has none, it
// opens in its program, to be printed there.
bool printDocument(const QString& path, int copies)
{
    bool printed = true;
    for (int i = 0; i < copies && printed; ++i)
        printed = os::printWithProgram(path);
    if (printed)
        return true;
    if (!os::openWithProgram(path))
        return false;
    routines::notice(QStringLiteral("Het document werd geopend om af te drukken"), 0);
    return true;
}

} // namespace

bool mailDocument(const MergeServices::Mail& m)
{
    printing::EmailSender sender;
    if (m.send)
        return sender.sendmail_cdo(m.subject, m.body, QString(), m.to, m.cc, m.bcc, m.attachment);
    sender.to = m.to;
    sender.cc = m.cc;
    sender.bcc = m.bcc;
    sender.subject = m.subject;
    sender.body = m.body;
    sender.showdlg = true;
    // The mail program shows its draft itself; over the mail server the clerk sees the mail before it goes.
    if (!session::sysvar()[session::sv.email_outlook]) {
        const auto& dialog = printing::EmailSender::composeDialog();
        if (dialog && !dialog(sender))
            return false;
    }
    return sender.sendmail(m.attachment);
}

void registerForms()
{
    MergeServices& s = mergeServices();
    s.open = [](const QString& path) { return os::openWithProgram(path); };
    s.print = printDocument;
    s.mail = mailDocument;

    ui::FormRegistry& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("wrddossierauto"), [] { return std::make_unique<ClaimLetterForm>(); });
    r.add(QStringLiteral("serdossier"), [] { return std::make_unique<controls::LookupForm>(dossierLookupDef()); });
    r.add(QStringLiteral("wrddossierauto_brieven_search"),
          [] { return std::make_unique<controls::LookupForm>(letterLookupDef()); });
    r.add(QStringLiteral("kivautoexp"), [] { return std::make_unique<AutomationVariables>(); });
    r.add(QStringLiteral("kivautodocs"), [] { return std::make_unique<AutomationDocuments>(); });
    r.add(QStringLiteral("klantbrieven"), [] { return std::make_unique<CustomerLetterLibrary>(); });
}

} // namespace orv::office
