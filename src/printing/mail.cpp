#include "printing/mail.h"

#include "platform/base/error.h"
#include "platform/os/files.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/suppliers.h"

#include <QDir>
#include <QFileInfo>

namespace orv::printing {

MailHook& defaultMailHook()
{
    static MailHook hook = sendThroughSmtp;
    return hook;
}

bool sendThroughSmtp(const MailRequest& mail)
{
    net::MailMessage m;
    m.from = config().mailFrom;
    m.to = mail.to;
    m.subject = mail.subject;
    m.body = mail.body;
    try {
        m.attachments.push_back(net::MailAttachment::fromFile(mail.attachment));
    } catch (const Error& e) {
        ui::showMessage(QStringLiteral("Email kan niet worden verstuurd : ") + e.message(), ui::MessageType::Warning);
        return false;
    }
    if (mail.show) {
        // A draft for the mail program: the user completes and sends it there.
        const QFileInfo info(mail.attachment);
        const QString draft = QDir(tempFolder()).filePath(info.completeBaseName() + QStringLiteral(".eml"));
        try {
            os::writeFile(draft, QByteArrayLiteral("X-Unsent: 1\r\n") + net::buildMail(m));
        } catch (const Error& e) {
            ui::showMessage(QStringLiteral("Email kan niet worden verstuurd : ") + e.message(),
                            ui::MessageType::Warning);
            return false;
        }
        if (!config().openFile || !config().openFile(draft)) {
            ui::showMessage(QStringLiteral("Email kan niet worden verstuurd : geen e-mailprogramma voor ") + draft,
                            ui::MessageType::Warning);
            return false;
        }
        return true;
    }
    const net::MailResult r = net::sendMail(config().smtp, m);
    if (!r.ok)
        ui::showMessage(QStringLiteral("Email kan niet worden verstuurd : ") + r.error, ui::MessageType::Warning);
    return r.ok;
}

void PrintMail::reset()
{
    to.clear();
    subject.clear();
    body.clear();
    subjectTaken_ = false;
}

void PrintMail::getEmail(data::DataSession& session, const QString& code)
{
    using namespace orv::schema;
    QString language = QStringLiteral("N");
    QString address;
    if (!klt.trimmed().isEmpty()) {
        auto& a = session.select(klpx);
        data::SavedState keep(a);
        a.setOrder(klpx.code);
        if (a.seek(klt.trimmed(), true)) {
            language = a[klpx.kl_t];
            address = a[klpx.kl_email];
        }
    } else if (!lev.trimmed().isEmpty()) {
        auto& a = session.select(lvpx);
        data::SavedState keep(a);
        a.setOrder(lvpx.code);
        if (a.seek(lev.trimmed(), true)) {
            language = a[lvpx.lv_t];
            address = a[lvpx.lv_email];
        }
    }
    bool dialog = false;
    {
        auto& n = session.select(nrpx);
        data::SavedState keep(n);
        n.setOrder(nrpx.NrCod);
        bool found = false;
        for (bool more = n.seek(code.trimmed().toUpper(), true); more && !n.eof(); n.skip(1)) {
            if (n[nrpx.nr_cod].trimmed().compare(code.trimmed(), Qt::CaseInsensitive) != 0)
                break;
            if (n[nrpx.nr_master]) {
                found = true;
                break;
            }
        }
        if (found) {
            const QString l = language.trimmed().toUpper();
            const auto pick = [&](const data::TextField& nl, const data::TextField& fr, const data::TextField& en,
                                  const data::TextField& de) {
                const data::TextField& f = l == u"F" ? fr : l == u"E" ? en : l == u"D" ? de : nl;
                QString v = n[f].trimmed();
                return v.isEmpty() ? n[nl].trimmed() : v;
            };
            if (subject.trimmed().isEmpty()) {
                subject = pick(nrpx.nr_emailsubject, nrpx.nr_emailsubject_fr, nrpx.nr_emailsubject_en,
                               nrpx.nr_emailsubject_de);
                subjectTaken_ = !subject.isEmpty();
            }
            body = pick(nrpx.nr_emailbody, nrpx.nr_emailbody_fr, nrpx.nr_emailbody_en, nrpx.nr_emailbody_de);
            dialog = n[nrpx.nr_emaildlg];
        }
    }
    if (to.trimmed().isEmpty()) {
        QString a = address.trimmed();
        if (a.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
            a = a.mid(7);
        to = a;
    }
    show = dialog || to.trimmed().isEmpty() || subject.trimmed().isEmpty();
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
    if (!QFileInfo(file).isFile()) {
        ui::showMessage(QStringLiteral("Bestand bestaat niet of kan niet worden aangemaakt : ") + file,
                        ui::MessageType::Warning);
        return false;
    }
    if (!hook)
        return false;
    MailRequest r;
    r.to = to.trimmed().isEmpty() ? QStringList() : QStringList {to.trimmed()};
    r.subject = subject;
    r.body = body;
    r.attachment = file;
    r.show = show;
    return hook(r);
}

} // namespace orv::printing
