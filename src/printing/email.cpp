/*
 * Prepares and sends one mail at a time for a print form. getemail() fills the sender's public
 * fields from the workstation row, the document code's master row in nrpx and the addressee's
 * tables, and lets the user complete them in the compose dialog. sendmail() then waits for the
 * attachment and chooses between a draft for the user's mail program and SMTP. Both ways leave a
 * failure text in lastError_. The fields are shared state that outlives a mail, so reset() belongs
 * before the next addressee, and a cancelled dialog makes sendmail() return false until getemail()
 * or reset() runs again.
 */
#include "printing/email.h"

#include "printing/compose.h"
#include "printing/config.h"
#include "printing/printform.h"

#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "platform/script/data_context.h"
#include "platform/script/template.h"
#include "platform/ui/messages.h"
#include "routines/files.h"
#include "routines/fileuse.h"
#include "routines/registry.h"
#include "routines/scoped.h"
#include "routines/text.h"
#include "routines/translation.h"
#include "routines/workareas.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/sysvar.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

namespace orv::printing {

using schema::f_kplvpx;
using schema::f_kppx;
using schema::f_usset;
using schema::klpx;
using schema::lvpx;
using schema::nrpx;
using session::sv;
using session::sysvar;

namespace {

QString trimmed(const QString& s)
{
    return text::trim(s);
}

// Brings back the current folder and the caller's current work area, and lets input through again, on
// every way out of a send.
class SendScope {
public:
    explicit SendScope(data::DataSession& s) : state_(routines::setDBF(s)), folder_(QDir::currentPath())
    {
        // Without a graphical application, as in a console run, there is no cursor to override.
        // The destructor makes the same test, so each override is matched by one restore; Qt keeps
        // these cursors on a stack.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~SendScope()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        QDir::setCurrent(folder_);
        // A destructor that lets an exception out ends the program, so a failing restore is
        // swallowed here.
        try {
            routines::RestDBF(state_);
        } catch (...) { // the caller's area may be gone; nothing to bring back then
        }
    }
    SendScope(const SendScope&) = delete;
    SendScope& operator=(const SendScope&) = delete;

private:
    routines::DbfState state_;
    QString folder_;
};

// The file can be read and written: the program that makes it has finished.
bool fileReady(const QString& path)
{
    // Existence alone is not enough: a file shows up in the folder as soon as its maker opens it,
    // long before its last byte is written.
    return QFileInfo::exists(path) && !routines::isInUse(path);
}

// Removes a header and its folded continuation lines from the head of a message.
QByteArray withoutHeader(const QByteArray& message, const QByteArray& name)
{
    // The head ends at the first blank line. Only that part is filtered and the rest is appended
    // unchanged, so a line in the body that looks like the header stays. The message must contain
    // that blank line, as a built mail does.
    const qsizetype end = message.indexOf("\r\n\r\n");
    QList<QByteArray> lines = message.left(end).split('\n');
    QList<QByteArray> kept;
    bool skipping = false;
    for (const QByteArray& line : lines) {
        // A line that begins with a blank or tab belongs to the header above it and shares its
        // fate. Removing "From" from the lines "From: a", " b", "To: c" drops the first two: " b"
        // leaves skipping as it was, and "To: c" switches it off.
        const bool continuation = line.startsWith(' ') || line.startsWith('\t');
        if (!continuation)
            skipping = line.toLower().startsWith(name.toLower() + ':');
        if (!skipping)
            kept << line;
    }
    return kept.join('\n') + message.mid(end);
}

} // namespace

// A line break inside a header value would end that header and start another one. Each break
// character becomes one blank, so CR LF gives two blanks and the length does not change.
QString mailLine(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return out;
}

// Empty pieces vanish, so "a; ;b;" gives "a" and "b", and a list of only separators gives an empty
// result. Callers use that emptiness to decide whether there is an addressee or a copy at all. The
// second trim removes blanks that stood behind a mailto prefix.
QStringList addressPieces(const QString& addresses)
{
    QStringList out;
    for (const QString& piece : addresses.split(u';')) {
        const QString t = trimmed(routines::Remove_Mailto(trimmed(piece)));
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

EmailSender::EmailSender()
{
    // A print form may replace this with its own log. The function is called without a test for
    // emptiness, so it must always hold something callable.
    log_error = [](const Error& e) { session::logError(QStringLiteral("E-mail: ") + e.message()); };
}

EmailSender::~EmailSender() = default;

// The static lives as long as the program and is handed out by reference: assigning to it changes
// the dialog for every sender at once. The same holds for the certificate file and the pause
// below.
std::function<bool(EmailSender&)>& EmailSender::composeDialog()
{
    static std::function<bool(EmailSender&)> dialog = [](EmailSender& s) { return composeMail(s); };
    return dialog;
}

QString& EmailSender::trustedCertificates()
{
    static QString file;
    return file;
}

int& EmailSender::attachmentPauseMs()
{
    static int ms = 1000;
    return ms;
}

// The session is looked up at each call, so a print form may set it after constructing the sender.
data::DataSession& EmailSender::data() const
{
    return session ? *session : routines::defaultSession();
}

QString EmailSender::getemail_body_custom(const QString& text)
{
    return text;
}

// Fields not cleared here, such as contact, bijlage, bestandscode and showdlg, keep their values
// for the next addressee. Clearing `to` and `subject` matters most: getemail() keeps a filled
// subject, and looks up the addressee's own address only while `to` is empty.
void EmailSender::reset()
{
    klt.clear();
    lev.clear();
    to.clear();
    cc.clear();
    bcc.clear();
    emailnaam.clear();
    subject.clear();
    body.clear();
    cancelled_ = false;
}

void EmailSender::getemail()
{
    cancelled_ = false;
    email_van_contact = false;
    data::DataSession& s = data();

    // 1. The workstation's sign-on.
    {
        routines::PrivateArea a(s, f_usset);
        // These are the fields that the EML page of the e-mail settings form edits. Without a row
        // for this machine, login, user and pw stay as they were.
        if (a->seek(f_usset.code, machine() + QStringLiteral("EML"), true)) {
            login = a->current()[f_usset.uss_rvl1];
            user = trimmed(a->current()[f_usset.uss_rvc1]);
            try {
                pw = os::decryptSecret(trimmed(a->current()[f_usset.uss_rvc2]));
            } catch (const Error& e) {
                // An unreadable password does not stop the preparation: it is logged and left
                // empty, and the rest of the mail is still made up.
                pw.clear();
                log_error(e);
            }
        }
    }

    // 2. The addressee's language.
    QString language;
    if (!trimmed(klt).isEmpty()) {
        routines::PrivateArea a(s, klpx);
        if (a->seek(klpx.code, klt, true))
            language = trimmed(a->current()[klpx.kl_t]);
    } else if (!trimmed(lev).isEmpty()) {
        routines::PrivateArea a(s, lvpx);
        if (a->seek(lvpx.code, lev, true))
            language = trimmed(a->current()[lvpx.lv_t]);
    }
    // An unknown addressee, or one without a language, gets "N". The upper case lets a code typed
    // in small letters match too.
    if (language.isEmpty())
        language = QStringLiteral("N");
    language = text::upper(language);

    // 3. Subject, body and the dialog switch of the document code.
    const bool ownCode = !trimmed(bestandscode).isEmpty();
    // The sender's own document code goes before the print form's. Which of the two it was also
    // decides below whether subject templates pass through getemail_body_custom().
    const QString code = text::upper(trimmed(ownCode ? bestandscode : ownerCode));
    std::optional<data::Record> master;
    if (!code.isEmpty()) {
        routines::PrivateArea a(s, nrpx);
        if (a->seek(nrpx.NrCod, code, true)) {
            // Several rows can carry the same code. The walk starts at the first one found and
            // stops at the first master, at another code or at the end. Without a master, subject,
            // body and showdlg remain as the caller left them.
            for (; !a->eof() && text::upper(trimmed(a->current()[nrpx.nr_cod])) == code; a->skip(1)) {
                if (a->current()[nrpx.nr_master]) {
                    master = a->current();
                    break;
                }
            }
        }
    }
    if (master) {
        // Templates can read the session's open tables and call registered routines by name, so
        // the print's cursor has to be in place when getemail() is called.
        script::DataContext context(s);
        context.routines
            = [](const QString& name, std::span<const Value> args) { return routines::registry().call(name, args); };
        const auto fill = [&](const QString& t) { return script::fillTemplate(t, context); };
        data::Database& db = s.database();
        // The presence of the French column stands for the whole set of language columns; without
        // it only the base column is read.
        const bool subjectLanguages = db.hasColumn(nrpx, nrpx.nr_emailsubject_fr.index);
        const bool bodyLanguages = db.hasColumn(nrpx, nrpx.nr_emailbody_fr.index);
        const data::Record& m = *master;
        const auto text = [&](const data::TextField& f) { return m[f]; };

        // A subject that the caller has set is kept, while the body below is always replaced once
        // a master row is found.
        if (subject.trimmed().isEmpty()) {
            if (!subjectLanguages) {
                subject = fill(text(nrpx.nr_emailsubject));
            } else {
                const auto one = [&](const data::TextField& f) {
                    QString t = text(f);
                    if (ownCode)
                        t = getemail_body_custom(t);
                    return fill(t);
                };
                // C++ evaluates all arguments before the call, so every language's template is
                // filled in although one text is used. An expression must therefore be valid in
                // each of them.
                subject = routines::Kt(language, one(nrpx.nr_emailsubject), one(nrpx.nr_emailsubject_fr),
                                       one(nrpx.nr_emailsubject_en), one(nrpx.nr_emailsubject_de),
                                       one(nrpx.nr_emailsubject_sp), one(nrpx.nr_emailsubject_it));
            }
        }
        const auto oneBody = [&](const data::TextField& f) { return fill(getemail_body_custom(text(f))); };
        if (!bodyLanguages) {
            body = oneBody(nrpx.nr_emailbody);
        } else {
            // As with the subject, all six bodies are filled first. The hook runs before filling,
            // so a specialised sender sees the bracketed expressions and not their results.
            body = routines::Kt(language, oneBody(nrpx.nr_emailbody), oneBody(nrpx.nr_emailbody_fr),
                                oneBody(nrpx.nr_emailbody_en), oneBody(nrpx.nr_emailbody_de),
                                oneBody(nrpx.nr_emailbody_sp), oneBody(nrpx.nr_emailbody_it));
        }
        showdlg = m[nrpx.nr_emaildlg];
    }

    // 4. The address: the contact's first, else the customer's or supplier's own.
    if (!trimmed(klt).isEmpty()) {
        if (!trimmed(contact).isEmpty()) {
            routines::PrivateArea a(s, f_kppx);
            // The key is two fields of six characters: customer "K12" with contact "JAN" is sought
            // as "K12   JAN   ". Without the padding the contact would start in the wrong
            // position. A contact without an address is passed over in favour of the customer's
            // own.
            if (a->seek(f_kppx.klant, text::padRight(klt, 6) + text::padRight(contact, 6), true)
                && !trimmed(a->current()[f_kppx.kp_email]).isEmpty()) {
                emailnaam = trimmed(a->current()[f_kppx.kp_nam]);
                to = trimmed(a->current()[f_kppx.kp_email]);
                email_van_contact = true;
            }
        }
        // This is reached with a filled `to` when the contact supplied it or the caller did; the
        // customer is then not looked up, and klt is not checked either.
        if (trimmed(to).isEmpty()) {
            routines::PrivateArea a(s, klpx);
            if (a->seek(klpx.code, klt, true)) {
                emailnaam = trimmed(a->current()[klpx.kl_nam]);
                to = trimmed(a->current()[klpx.kl_email]);
            } else {
                klt.clear();
            }
        }
    } else if (!trimmed(lev).isEmpty()) {
        // The supplier's side follows the same order with its own contact table: contact first,
        // then the supplier's address, and lev is cleared when that last lookup fails.
        if (!trimmed(contact).isEmpty()) {
            routines::PrivateArea a(s, f_kplvpx);
            if (a->seek(f_kplvpx.lev, text::padRight(lev, 6) + text::padRight(contact, 6), true)
                && !trimmed(a->current()[f_kplvpx.kp_email]).isEmpty()) {
                emailnaam = trimmed(a->current()[f_kplvpx.kp_nam]);
                to = trimmed(a->current()[f_kplvpx.kp_email]);
                email_van_contact = true;
            }
        }
        if (trimmed(to).isEmpty()) {
            routines::PrivateArea a(s, lvpx);
            if (a->seek(lvpx.code, lev, true)) {
                emailnaam = trimmed(a->current()[lvpx.lv_nam]);
                to = trimmed(a->current()[lvpx.lv_email]);
            } else {
                lev.clear();
            }
        }
    }

    // 5.
    to = routines::Remove_Mailto(trimmed(to));

    // 6. The compose dialog, unless the mail program shows the mail itself.
    if (!sysvar()[sv.email_outlook] && (showdlg || trimmed(to).isEmpty() || trimmed(subject).isEmpty())) {
        const auto& dialog = composeDialog();
        // An empty dialog function counts as agreement. After a refusal the address is cleared as
        // well, and cancelled_ keeps sendmail() quiet.
        if (dialog && !dialog(*this)) {
            to.clear();
            cancelled_ = true;
        }
    }
}

bool EmailSender::mailProgramRoute() const
{
    return sysvar()[sv.email_outlook] || useoutlook;
}

net::MailServer dossierMailServer()
{
    const auto& v = sysvar();
    net::MailServer m;
    m.host = trimmed(v[sv.email_cdo_server]);
    m.port = static_cast<int>(v[sv.email_cdo_port].toInt());
    // TLS is required unless the administrator let this host go without it.
    m.secure = v[sv.email_cdo_secure] || !session::hostListed(v[sv.smtp_plaintext_hosts], m.host);
    m.security = m.secure && m.port == 465 ? net::MailSecurity::Tls : net::MailSecurity::StartTls;
    if (v[sv.email_cdo_authenticate].toInt() == 2) {
        m.user = trimmed(v[sv.email_cdo_user]);
        m.password = v[sv.email_cdo_password];
    }
    m.timeoutMs = 10000;
    m.caFile = EmailSender::trustedCertificates();
    return m;
}

net::MailServer EmailSender::server() const
{
    net::MailServer m = dossierMailServer();
    // The workstation's sign-on replaces user and password together; host, port and security
    // remain the dossier's.
    if (login) {
        m.user = user;
        m.password = pw;
    }
    return m;
}

// Nothing is contacted here: a filled server name is enough, and a wrong one only shows when the
// mail is sent.
bool EmailSender::signon()
{
    if (!trimmed(sysvar()[sv.email_cdo_server]).isEmpty())
        return true;
    ui::showMessage(QStringLiteral("Er is geen mailserver ingesteld (Email configuratie). E-mail kan niet worden "
                                   "verstuurd."),
                    ui::MessageType::Warning);
    return false;
}

bool EmailSender::deliver(const QString& subjectText, const QString& bodyText, const QString& from,
                          const QString& toList, const QString& ccList, const QString& bccList,
                          const QStringList& files)
{
    lastError_.clear();
    net::MailMessage m;
    m.from = mailLine(trimmed(from.isEmpty() ? sysvar()[sv.email_cdo_from] : from));
    // The addresses go in as one string joined by ";", in lower case and without line breaks.
    m.to = {mailLine(text::lower(addressPieces(toList).join(u';')))};
    if (!addressPieces(ccList).isEmpty())
        m.cc = {mailLine(text::lower(addressPieces(ccList).join(u';')))};
    if (!addressPieces(bccList).isEmpty())
        m.bcc = {mailLine(text::lower(addressPieces(bccList).join(u';')))};
    m.subject = mailLine(trimmed(subjectText));
    m.body = trimmed(bodyText);
    try {
        // One unreadable attachment stops the whole mail before the server is contacted, so no
        // mail leaves incomplete.
        for (const QString& f : files)
            m.attachments.push_back(net::MailAttachment::fromFile(f));
    } catch (const Error& e) {
        lastError_ = e.message();
        return false;
    }
    const net::MailResult r = net::sendMail(server(), m);
    if (!r)
        lastError_ = r.error;
    return r.ok;
}

bool EmailSender::sendmail_cdo(const QString& subjectText, const QString& bodyText, const QString& from,
                               const QString& toList, const QString& ccList, const QString& bccList,
                               const QString& file1, const QString& file2)
{
    QStringList files;
    for (const QString& f : {file1, file2}) {
        if (!trimmed(f).isEmpty())
            files << trimmed(f);
    }
    if (deliver(subjectText, bodyText, from, toList, ccList, bccList, files))
        return true;
    // Failures go to the log and not to a message box, which suits callers that send without a
    // user watching.
    log_error(Error(ErrorKind::Io, lastError_));
    return false;
}

bool EmailSender::writeDraft(const QStringList& files)
{
    lastError_.clear();
    net::MailMessage m;
    // The user's mail program puts in its own sender; the address only makes the message complete.
    const QString from = mailLine(trimmed(sysvar()[sv.email_cdo_from]));
    m.from = from.isEmpty() ? QStringLiteral("concept@localhost") : from;
    m.to = {mailLine(addressPieces(to).join(u';'))};
    if (!addressPieces(cc).isEmpty())
        m.cc = {mailLine(addressPieces(cc).join(u';'))};
    m.subject = mailLine(trimmed(subject));
    m.body = body;
    try {
        for (const QString& f : files)
            m.attachments.push_back(net::MailAttachment::fromFile(f));
        QByteArray message = net::buildMail(m);
        // The mail gets its identity when the user's program sends it, so the draft carries none.
        // The sender is dropped too when the settings name none and the placeholder above was
        // used.
        message = withoutHeader(message, "Message-ID");
        if (from.isEmpty())
            message = withoutHeader(message, "From");
        // The draft takes the first attachment's name without its last extension: "offerte.v2.pdf"
        // becomes "offerte.v2.eml". Without attachments a unique name is made.
        const QString name = files.isEmpty() ? routines::UniqueFileName(QStringLiteral("mail"))
                                             : QFileInfo(files.front()).completeBaseName();
        const QString path = QDir(tempFolder()).filePath(name + QStringLiteral(".eml"));
        // This header asks mail programs to open the file as a message still to be sent, with
        // editing and a send button, instead of as a received one.
        QByteArray head = "X-Unsent: 1\r\n";
        if (!addressPieces(bcc).isEmpty())
            head += "Bcc: " + mailLine(addressPieces(bcc).join(QStringLiteral(", "))).toUtf8() + "\r\n";
        os::writeFile(path, head + message);
        const auto& open = config().openFile;
        if (!open || !open(path)) {
            lastError_ = QStringLiteral("geen e-mailprogramma voor ") + path;
            return false;
        }
    } catch (const Error& e) {
        lastError_ = e.message();
        return false;
    }
    return true;
}

bool EmailSender::sendmail(const QString& file)
{
    if (cancelled_)
        return false;
    SendScope scope(data());

    // 2. The attachment may still be being written.
    if (!file.isEmpty()) {
        int pauses = 0;
        // The file is looked at before each pause, so a finished one costs no time. With the
        // default of 1000 ms the user is told after 31 pauses, about half a minute.
        while (!fileReady(file)) {
            if (pauses > 30) {
                ui::showMessage(QStringLiteral("Bestand bestaat niet of kan niet worden aangemaakt : ") + file,
                                ui::MessageType::Warning);
                return false;
            }
            QThread::msleep(static_cast<unsigned long>(attachmentPauseMs()));
            ++pauses;
        }
    }

    // The result is always false, so "send || refused()" shows the reason only after a failure and
    // still yields the outcome of the send.
    const auto refused = [this] {
        ui::showMessage(QStringLiteral("Email kan niet worden verstuurd : \r\n") + lastError_, ui::MessageType::Stop);
        return false;
    };

    // 4. The mail program's route: every attachment that exists; shown first when incomplete or asked for.
    if (mailProgramRoute()) {
        QStringList files;
        if (!file.isEmpty() && QFileInfo::exists(file))
            files << file;
        // Extra attachments that do not exist are left out without a message.
        for (const QString& extra : bijlage.split(u';')) {
            if (!trimmed(extra).isEmpty() && QFileInfo::exists(trimmed(extra)))
                files << trimmed(extra);
        }
        if (showdlg || trimmed(subject).isEmpty() || addressPieces(to).isEmpty())
            return writeDraft(files) || refused();
        // Only this branch needs a mail server; a draft can be made without one.
        if (!signon())
            return false;
        return deliver(subject, body, {}, to, cc, bcc, files) || refused();
    }

    // 5. Straight to the server, with the one file.
    if (!signon()) {
        ui::showMessage(QStringLiteral("fout bij verzenden e-mail"), ui::MessageType::Warning);
        return false;
    }
    // This route takes no mail without a document, and bijlage is not looked at.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        ui::showMessage(QStringLiteral("Bestand bestaat niet : ") + file, ui::MessageType::Information);
        return false;
    }
    return deliver(subject, body, {}, to, cc, bcc, {file}) || refused();
}

} // namespace orv::printing
