// The e-mail sender that every print form carries: it mails one document at a time to one addressee.
//
//     sender.reset();
//     sender.klt = customer;                 // or lev = supplier, and optionally contact
//     sender.getemail();                     // login, subject, body, address; the compose dialog when needed
//     if (sender.sendmail(pdf)) ...          // false: not sent (the reason was shown), or cancelled
//
// Subject and body come from the document code's master row in nrpx, in the addressee's language; their
// bracketed parts are expressions over the data session of the print (the print cursor, the document's
// tables), evaluated once: what they insert is plain text.
//
// Mail goes out over SMTP with the dossier's mail settings (the "Email configuratie" dialog). The two
// routes of the workstation's mail program are kept: with the workstation option (or `useoutlook`) a
// mail that the user must see first (the document kind asks for it, or address or subject is missing) is
// written as a draft (.eml) and opened in the user's mail program, which counts as sent; otherwise the
// mail is sent at once. With the workstation's "e-mail log-in" its user and password sign on to the server
// instead of the dossier's.
#pragma once

#include "platform/base/error.h"
#include "platform/net/mail.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace orv::data {
class DataSession;
}

namespace orv::printing {

class EmailSender {
public:
    EmailSender();
    virtual ~EmailSender();
    EmailSender(const EmailSender&) = delete;
    EmailSender& operator=(const EmailSender&) = delete;

    // --- the addressee and the mail ---
    QString klt; // customer code; cleared by getemail when there is no such customer
    QString lev; // supplier code, used when klt is empty; cleared when there is no such supplier
    QString contact; // contact code within that customer or supplier
    QString to; // addresses separated by ";"
    QString cc; // copies, addresses separated by ";"
    QString bcc; // blind copies: on the envelope only, never in the mail's headers
    QString emailnaam; // the addressee's name, shown in the compose dialog's caption
    QString subject;
    QString body;
    bool login = false; // sign on with `user` and `pw` of the workstation
    QString user;
    QString pw;
    bool showdlg = false; // let the user see and edit the mail first
    bool useoutlook = false; // the mail program's route whatever the workstation says
    QString bijlage; // further attachments separated by ";" (mail program route)
    QString bestandscode; // document code of the texts; empty: the print form's
    bool email_van_contact = false; // the address came from the contact

    // --- what the print form provides ---
    QString ownerCode; // the print form's document code
    data::DataSession* session = nullptr; // where templates are evaluated and tables read; null: the program's
    // Records an SMTP failure (the print form's error log); the default writes the program's error log.
    std::function<void(const Error& error)> log_error;

    // Prepares the mail for the addressee set in klt or lev (and contact): login, subject, body, showdlg,
    // to and emailnaam; opens the compose dialog when the mail is incomplete or to be edited.
    void getemail();
    // Sends the prepared mail with `file` attached (waiting while the file is still being written). False
    // when nothing was sent: after a cancelled compose dialog (silently), when the file never came, when
    // the server could not be reached or refused the mail. A draft shown to the user counts as sent.
    bool sendmail(const QString& file);
    // Clears klt, lev, to, cc, bcc, emailnaam, subject and body, before the next addressee.
    void reset();
    // Whether the mail server can be used: the settings name one. Tells the user when they do not.
    bool signon();
    // One mail over SMTP with up to two attachments: true when the server took it. `from` empty: the
    // settings' sender. A failure goes to log_error; the text is in lastError().
    bool sendmail_cdo(const QString& subject, const QString& body, const QString& from, const QString& to,
                      const QString& cc, const QString& bcc, const QString& file1 = {}, const QString& file2 = {});

    // Whether the last getemail ended in a cancelled compose dialog.
    [[nodiscard]] bool cancelled() const { return cancelled_; }
    [[nodiscard]] const QString& lastError() const { return lastError_; }

    // Body templates (and subject templates of the sender's own document code) pass through here before
    // they are filled in; a specialised sender may rewrite them.
    virtual QString getemail_body_custom(const QString& text);

    // --- seams ---
    // The compose dialog; false when the user cancelled. Set by the dialog's module; tests drive it.
    static std::function<bool(EmailSender&)>& composeDialog();
    // Extra trusted certificates of the mail server (an own certificate authority); empty: the system's.
    static QString& trustedCertificates();
    // The pause between two looks at an attachment that is still being written.
    static int& attachmentPauseMs();

private:
    [[nodiscard]] data::DataSession& data() const;
    bool mailProgramRoute() const;
    [[nodiscard]] net::MailServer server() const;
    // Sends; false with the reason in lastError_.
    bool deliver(const QString& subject, const QString& body, const QString& from, const QString& to, const QString& cc,
                 const QString& bcc, const QStringList& files);
    // The mail as a draft (.eml) in the temporary folder, named after the attachment, opened with the
    // mail program (the print configuration's openFile). The blind copies go in its Bcc header, which the
    // mail program takes off when it sends.
    bool writeDraft(const QStringList& files);

    bool cancelled_ = false;
    QString lastError_;
};

// The dossier's mail server as "Email configuratie" sets it: TLS required and the certificate verified when
// "Secure (SSL)" is on (from the first byte on port 465, else by STARTTLS), a login only with "Basic".
net::MailServer dossierMailServer();

// A text that goes into a mail header or address: line breaks become blanks.
QString mailLine(const QString& text);
// The non-empty trimmed pieces of a list separated by ";".
QStringList addressPieces(const QString& addresses);

} // namespace orv::printing
