// The mail of a print form: to whom a document goes, with which subject and text, and the hook that sends
// one mail with its attachment. The print run fills it, writes the attachment and hands it to the hook.
#pragma once

#include "platform/data/session.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace orv::printing {

// One mail with one attachment. `show`: the mail is to be shown to the user before it goes.
struct MailRequest {
    QStringList to;
    QString subject;
    QString body;
    QString attachment; // the file's path
    bool show = false;
};

// Sends one mail; true when it went (or, shown first, was put before the user). Shows its own messages.
using MailHook = std::function<bool(const MailRequest& mail)>;

// The hook every new print form starts with. By default: a mail to be shown first becomes a draft (an
// .eml file in the temporary folder, opened with the mail program); any other mail is sent through the
// SMTP server of the settings. A failure shows "Email kan niet worden verstuurd : " and the reason.
MailHook& defaultMailHook();
bool sendThroughSmtp(const MailRequest& mail);

class PrintMail {
public:
    // The customer or the supplier the document is for; their address and language are taken.
    QString klt;
    QString lev;
    QString to;
    QString subject;
    QString body;
    bool show = false; // set by getEmail: the mail is shown before it goes

    // Clears addressee, subject and text, before a new addressee.
    void reset();

    // Takes subject (while empty) and text from the counter row of `code` in the addressee's language
    // (Dutch when there is none), and the addressee (while empty) from the customer or supplier. The mail
    // is shown first when the counter row asks for it or when addressee or subject is missing.
    void getEmail(data::DataSession& session, const QString& code);
    // Whether the subject was filled by getEmail (or the user), and not by the print form beforehand.
    [[nodiscard]] bool subjectTakenInRun() const { return subjectTaken_; }
    // After a run: the addressee goes, and so does a subject that the run took.
    void endRun();

    // Mails the file as attachment through the hook. False when the file is missing or the hook failed.
    bool sendMail(const QString& file);

    MailHook hook = defaultMailHook();

private:
    bool subjectTaken_ = false;
};

} // namespace orv::printing
