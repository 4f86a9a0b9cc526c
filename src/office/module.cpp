#include "office/module.h"

#include "office/automation.h"
#include "office/letterform.h"
#include "office/mailmerge.h"
#include "office/officeautomation.h"
#include "platform/os/process.h"
#include "platform/ui/form.h"
#include "printing/email.h"
#include "routines/host.h"

#include <QStandardPaths>

namespace orv::office {

namespace {

// A merged letter is printed by the word processor of the workstation when it can print without a window;
// otherwise it opens there, to be printed by the user.
bool printDocument(const QString& path, int copies)
{
    for (const char* program : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (found.isEmpty())
            continue;
        for (int i = 0; i < copies; ++i)
            if (os::runProgram(found, {QStringLiteral("--headless"), QStringLiteral("-p"), path}, 120000) != 0)
                return false;
        return true;
    }
    if (!os::openWithProgram(path))
        return false;
    routines::notice(QStringLiteral("Het document werd geopend om af te drukken"), 0);
    return true;
}

bool mailDocument(const MergeServices::Mail& m)
{
    printing::EmailSender sender;
    if (m.send)
        return sender.sendmail_cdo(m.subject, m.body, QString(), m.to, m.cc, m.attachment);
    sender.to = m.to;
    sender.subject = m.subject;
    sender.body = m.body;
    sender.showdlg = true;
    return sender.sendmail(m.attachment);
}

} // namespace

void registerForms()
{
    MergeServices& s = mergeServices();
    s.open = [](const QString& path) { return os::openWithProgram(path); };
    s.print = printDocument;
    s.mail = mailDocument;

    ui::FormRegistry& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("wrddossierauto"), [] { return std::make_unique<ClaimLetterForm>(); });
    r.add(QStringLiteral("kivautoexp"), [] { return std::make_unique<AutomationVariables>(); });
    r.add(QStringLiteral("kivautodocs"), [] { return std::make_unique<AutomationDocuments>(); });
    r.add(QStringLiteral("klantbrieven"), [] { return std::make_unique<CustomerLetterLibrary>(); });
}

} // namespace orv::office
