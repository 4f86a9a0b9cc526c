// Sending mail over SMTP: a MIME message with UTF-8 texts and attachments.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace orv::net {

enum class MailSecurity {
    Plain, // no TLS (refused when `secure` is on)
    StartTls, // plain connection upgraded by STARTTLS
    Tls, // TLS from the first byte (port 465)
};

struct MailServer {
    QString host;
    int port = 0; // 0: 25, 587 for StartTls with a login, 465 for Tls
    MailSecurity security = MailSecurity::StartTls;
    // TLS is required and the certificate verified; no fall-back to plain text. Off, StartTls upgrades only when
    // the server offers it (a certificate is still verified once TLS is on).
    bool secure = true;
    QString user; // empty: no login
    QString password;
    int timeoutMs = 30000;
    QString caFile; // extra trusted certificates; empty: the system's
};

struct MailAttachment {
    QString fileName; // as the receiver sees it
    QByteArray data;
    QString contentType; // empty: from the file name's extension
    // Reads the file; throws Error Io when it cannot.
    static MailAttachment fromFile(const QString& path);
};

struct MailMessage {
    QString from; // "Naam <adres>" or "adres"
    QStringList to, cc, bcc; // each entry may hold several addresses separated by ';' or ','
    QString replyTo;
    QString subject;
    QString body;
    bool html = false;
    std::vector<MailAttachment> attachments;
};

struct MailResult {
    bool ok = false;
    QString error; // empty on success
    explicit operator bool() const { return ok; }
};

// The bare addresses of a list as the envelope needs them ("Jan <j@x.be>; k@y.be" -> j@x.be, k@y.be).
QStringList mailAddresses(const QStringList& entries);
// The message as it travels, with CRLF line ends. `date` and `messageId` are fixed by tests.
QByteArray buildMail(const MailMessage& message, const QDateTime& date = QDateTime(), const QByteArray& messageId = {});
MailResult sendMail(const MailServer& server, const MailMessage& message);

} // namespace orv::net
