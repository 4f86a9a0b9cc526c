#include "printing/mailjobs.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "printing/email.h"
#include "routines/text.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace orv::printing {

using namespace ui::layout;
using session::sv;

namespace {

QString trimmed(const QString& s)
{
    return text::trim(s);
}

void attachIfThere(net::MailMessage& m, const QString& file)
{
    if (!trimmed(file).isEmpty() && QFileInfo::exists(trimmed(file)))
        m.attachments.push_back(net::MailAttachment::fromFile(trimmed(file)));
}

void restoreDefaultFolder()
{
    QDir::setCurrent(session::app().progdir());
}

} // namespace

bool MailSession::signon()
{
    signedOn_ = !trimmed(session::sysvar()[sv.email_cdo_server]).isEmpty();
    return signedOn_;
}

bool MailSession::send(net::MailMessage message)
{
    error_.clear();
    if (!signedOn_) {
        error_ = QStringLiteral("geen verbinding met de mailserver");
        return false;
    }
    if (trimmed(message.from).isEmpty())
        message.from = mailLine(trimmed(session::sysvar()[sv.email_cdo_from]));
    message.subject = mailLine(message.subject);
    const net::MailResult r = net::sendMail(dossierMailServer(), message);
    error_ = r.error;
    return r.ok;
}

std::unique_ptr<MailControls> MailControls::create()
{
    if (!session::sysvar()[sv.mailmapi])
        return nullptr;
    return std::make_unique<MailControls>();
}

bool MailJob::open(const QString& addresses, const QString& subject, const QString& body, const QString& file1,
                   const QString& file2)
{
    par_email = text::lower(routines::Remove_Mailto(trimmed(addresses)));
    par_subject = subject;
    par_body = body;
    par_filename = file1;
    par_filename2 = file2;
    return session_.signon();
}

void MailJob::doemail()
{
    lasterrormessage.clear();
    for (const QString& raw : text::lower(trimmed(par_email)).split(u';')) {
        const QString piece = trimmed(raw);
        const bool address = piece.contains(u'@') && piece.contains(u'.');
        if (!address && !piece.contains(QStringLiteral("fax")))
            continue;
        net::MailMessage m;
        m.to = {mailLine(piece)};
        m.subject = par_subject;
        m.body = par_body;
        QString error;
        try {
            attachIfThere(m, par_filename);
            attachIfThere(m, par_filename2);
            if (!session_.send(m))
                error = session_.lastError();
        } catch (const Error& e) {
            error = e.message();
        }
        if (error.isEmpty())
            continue;
        if (silentmode)
            lasterrormessage = error;
        else
            ui::showMessage(QStringLiteral("Email kon niet worden verzonden : ") + error, ui::MessageType::Warning);
    }
    session_.signoff();
    restoreDefaultFolder();
}

ErrorMailDialog::ErrorMailDialog() : Dialog(QStringLiteral("kivemailerror"))
{
    setCaption(QStringLiteral("Email errorgegevens"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    build(Column {
        Widget([](QWidget* p) {
            auto* l = new QLabel(QStringLiteral("Wenst u de errorgegevens door te sturen naar Orvanda ?"), p);
            l->setMinimumWidth(360);
            l->setWordWrap(true);
            return l;
        }),
        okCancel(true),
    });
}

bool ErrorMailDialog::init()
{
    par_email = parameter(0).text();
    par_filename = parameter(1).text();
    par_subject = parameter(2).text();
    return session_.signon();
}

net::MailMessage ErrorMailDialog::message(const QString& to, bool withAddition) const
{
    const QString user = session::app().userName;
    net::MailMessage m;
    m.to = {mailLine(to)};
    m.subject = trimmed(session::msys()[session::ms.ms_fnaam]) + QStringLiteral(" - ") + user;
    if (withAddition && !trimmed(par_subject).isEmpty())
        m.subject += QStringLiteral(" - ") + trimmed(par_subject);
    m.body = clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + user;
    attachIfThere(m, par_filename);
    return m;
}

void ErrorMailDialog::accept()
{
    try {
        if (!session_.send(message(trimmed(par_email), false)))
            ui::showMessage(QStringLiteral("Email kon niet worden verstuurd : ") + session_.lastError(),
                            ui::MessageType::Warning);
    } catch (const Error& e) {
        ui::showMessage(QStringLiteral("Email kon niet worden verstuurd : ") + e.message(), ui::MessageType::Warning);
    }
    session_.signoff();
    requestClose();
}

void ErrorMailDialog::doemail()
{
    for (const QString& raw : trimmed(par_email).split(u';')) {
        const QString piece = trimmed(raw);
        if (!piece.contains(u'@') || !piece.contains(u'.'))
            continue;
        bool sent = false;
        try {
            sent = session_.send(message(piece, true));
        } catch (const Error&) {
            sent = false;
        }
        if (!sent)
            ui::showMessage(QStringLiteral("Email kon niet worden verstuurd"), ui::MessageType::Warning);
    }
    session_.signoff();
    restoreDefaultFolder();
    requestClose();
}

void offerErrorMail(const QString& addresses, const QString& file, const QString& subjectAddition)
{
    auto* d = new ErrorMailDialog;
    d->parameters = {Value(addresses), Value(file), Value(subjectAddition)};
    if (!d->start()) {
        delete d;
        return;
    }
    d->exec();
}

} // namespace orv::printing
