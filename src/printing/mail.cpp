#include "printing/mail.h"

#include "platform/ui/messages.h"

#include <QFileInfo>

namespace orv::printing {

void PrintMail::getEmail(data::DataSession& s, const QString& code)
{
    const bool hadSubject = !subject.trimmed().isEmpty();
    session = &s;
    ownerCode = code;
    getemail();
    if (!hadSubject && !subject.trimmed().isEmpty())
        subjectTaken_ = true;
    show = showdlg || to.trimmed().isEmpty() || subject.trimmed().isEmpty();
}

void PrintMail::endRun()
{
    to.clear();
    if (subjectTaken_)
        subject.clear();
    subjectTaken_ = false;
}

bool PrintMail::sendMail(const QString& file)
{
    if (!hook)
        return sendmail(file);
    if (cancelled())
        return false;
    if (!QFileInfo(file).isFile()) {
        ui::showMessage(QStringLiteral("Bestand bestaat niet of kan niet worden aangemaakt : ") + file,
                        ui::MessageType::Warning);
        return false;
    }
    MailRequest r;
    r.to = addressPieces(to);
    r.subject = subject;
    r.body = body;
    r.attachment = file;
    r.show = show;
    return hook(r);
}

} // namespace orv::printing
