// The mail of a print form: the e-mail sender (email.h) as the print run drives it. The run names the
// addressee, writes the attachment, lets the sender prepare the mail from the document code's texts and
// hands it the file; after the run the addressee goes, and so does a subject the run prepared.
#pragma once

#include "platform/data/session.h"
#include "printing/email.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace orv::printing {

// One mail with one attachment, as a print form's own sender receives it. `show`: the mail is to be
// shown to the user before it goes.
struct MailRequest {
    QStringList to;
    QString subject;
    QString body;
    QString attachment; // the file's path
    bool show = false;
};

// Sends one mail; true when it went (or, shown first, was put before the user). Shows its own messages.
using MailHook = std::function<bool(const MailRequest& mail)>;

class PrintMail : public EmailSender {
public:
    bool show = false; // set by getEmail: the mail is to be seen before it goes

    // Prepares the mail (EmailSender::getemail) in the print's data session for the document code.
    void getEmail(data::DataSession& session, const QString& code);
    // Whether the subject was filled by getEmail or the compose dialog, and not by the print form beforehand.
    [[nodiscard]] bool subjectTakenInRun() const { return subjectTaken_; }
    // After a run: the addressee goes, and so does a subject that the run took.
    void endRun();

    // Mails the file as attachment: through `hook` when the print form set one, else the sender's route.
    // False when nothing was sent.
    bool sendMail(const QString& file);

    // A print form's own sender; empty: the e-mail sender's own route.
    MailHook hook;

private:
    bool subjectTaken_ = false;
};

} // namespace orv::printing
