// Mail without the document texts of the print forms: a session on the dossier's mail server, one mail
// with up to two attachments to a list of addresses (each address a mail of its own), and the dialog that
// offers to mail an error data file to support.
//
//     MailJob job;
//     if (job.open("klant@x.be;fax 093334455", "Onderwerp", "Tekst", pdf)) {   // false: no mail server
//         job.silentmode = true;
//         job.doemail();
//         if (!job.lasterrormessage.isEmpty()) ...   // the last failure of the run
//     }
#pragma once

#include "platform/net/mail.h"
#include "platform/ui/dialogs.h"

#include <QString>
#include <memory>

namespace orv::printing {

// A session on the dossier's mail server (the settings of "Email configuratie").
class MailSession {
public:
    // False when the settings name no server.
    bool signon();
    void signoff() { signedOn_ = false; }
    [[nodiscard]] bool signedOn() const { return signedOn_; }
    // Sends one message; false with the reason in lastError().
    bool send(net::MailMessage message);
    [[nodiscard]] const QString& lastError() const { return error_; }

private:
    bool signedOn_ = false;
    QString error_;
};

// The mail controls a form may hold; only made while the setting `mailmapi` is on.
class MailControls {
public:
    static std::unique_ptr<MailControls> create();
    MailSession session;
};

// One mail to each address of a list, with up to two attachments, and no window.
class MailJob {
public:
    // Takes the addresses (lower case, without a leading "mailto:") and texts, and signs on; false when
    // the server cannot be used, and the job must not go on.
    bool open(const QString& addresses, const QString& subject, const QString& body, const QString& file1 = {},
              const QString& file2 = {});
    // Sends to every piece of the list that holds an at sign and a full stop, or "fax" (a fax service);
    // others are passed over. A failure is shown, or in silent mode kept in lasterrormessage, and the next
    // address is tried. Afterwards lasterrormessage holds the last failure of the run, or nothing.
    void doemail();

    QString par_email, par_subject, par_body, par_filename, par_filename2;
    bool silentmode = false;
    QString lasterrormessage;

private:
    MailSession session_;
};

// "Email errorgegevens": offers to mail the error data file to support.
class ErrorMailDialog : public ui::Dialog {
public:
    ErrorMailDialog();
    // OK: one mail to the whole address list. Cancel closes without sending.
    void accept() override;
    // Sends one mail to every address of the list, without asking, with the subject addition.
    void doemail();

    QString par_email, par_filename, par_subject;

protected:
    // Takes the parameters (addresses, file, subject addition) and signs on; refuses without a server.
    bool init() override;

private:
    net::MailMessage message(const QString& to, bool withAddition) const;
    MailSession session_;
};

// Opens the dialog modally on the support addresses and the error data file.
void offerErrorMail(const QString& addresses, const QString& file, const QString& subjectAddition = {});

} // namespace orv::printing
