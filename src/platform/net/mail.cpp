#include "platform/net/mail.h"

#include "platform/base/error.h"
#include "platform/net/curl.h"
#include "platform/os/files.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>

namespace orv::net {

namespace {

struct Address {
    QString name;
    QString address;
};

// Line breaks would start a new header or an SMTP command: they become blanks before anything is built.
QString flat(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    }
    return out;
}

QStringList splitEntries(const QString& entry)
{
    QStringList out;
    QString current;
    bool quoted = false;
    int angle = 0;
    for (const QChar c : flat(entry)) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('<'))
            ++angle;
        else if (!quoted && c == QLatin1Char('>') && angle > 0)
            --angle;
        if (!quoted && angle == 0 && (c == QLatin1Char(';') || c == QLatin1Char(','))) {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

bool plausibleAddress(const QString& a)
{
    const qsizetype at = a.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == a.size() - 1)
        return false;
    return std::none_of(a.begin(), a.end(), [](QChar c) {
        return c.unicode() <= 32 || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"')
            || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('(') || c == QLatin1Char(')');
    });
}

Address parseAddress(const QString& text)
{
    Address out;
    const QString t = flat(text).trimmed();
    const qsizetype open = t.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && t.endsWith(QLatin1Char('>'))) {
        out.address = t.mid(open + 1, t.size() - open - 2).trimmed();
        out.name = t.left(open).trimmed();
        if (out.name.size() >= 2 && out.name.startsWith(QLatin1Char('"')) && out.name.endsWith(QLatin1Char('"')))
            out.name = out.name.mid(1, out.name.size() - 2);
    } else {
        out.address = t;
    }
    if (!plausibleAddress(out.address))
        throw Error(ErrorKind::Invalid, QStringLiteral("Ongeldig e-mailadres: %1").arg(t));
    return out;
}

std::vector<Address> parseList(const QStringList& entries)
{
    std::vector<Address> out;
    for (const QString& entry : entries) {
        for (const QString& one : splitEntries(entry))
            out.push_back(parseAddress(one));
    }
    return out;
}

bool plainAscii(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; });
}

// A header text in encoded words (base64 of UTF-8), folded so that no line grows long, and never cutting a
// character in two.
QByteArray encodedWords(const QString& text)
{
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        i += n - 1;
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return out;
}

QByteArray headerText(const QString& text)
{
    if (plainAscii(text) && !text.contains(QLatin1String("=?")))
        return text.toLatin1();
    return encodedWords(text);
}

QByteArray formatAddress(const Address& a)
{
    if (a.name.isEmpty())
        return a.address.toUtf8();
    QByteArray name;
    if (!plainAscii(a.name)) {
        name = encodedWords(a.name);
    } else {
        QString quoted = a.name;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        name = '"' + quoted.toLatin1() + '"';
    }
    return name + " <" + a.address.toUtf8() + '>';
}

QByteArray addressHeader(const char* field, const std::vector<Address>& list)
{
    if (list.empty())
        return {};
    QByteArray line = field;
    line += ": ";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            line += ",\r\n ";
        line += formatAddress(list[i]);
    }
    return line + "\r\n";
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray crlf(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

QByteArray fileNameParameters(const QString& rawName)
{
    QString name = flat(rawName).trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name.isEmpty())
        name = QStringLiteral("bijlage");
    if (plainAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\')))
        return "filename=\"" + name.toLatin1() + '"';
    // The encoded-word form for older readers, the standard parameter form for the others.
    QByteArray encoded = name.toUtf8().toPercentEncoding();
    return "filename=\"=?UTF-8?B?" + name.toUtf8().toBase64() + "?=\";\r\n filename*=UTF-8''" + encoded;
}

QByteArray randomToken()
{
    QByteArray bytes(12, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 3);
    return bytes.toHex();
}

QByteArray textPart(const MailMessage& m)
{
    return QByteArray("Content-Type: text/") + (m.html ? "html" : "plain")
        + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64Lines(crlf(m.body));
}

MailResult failed(const QString& text)
{
    return MailResult {false, QStringLiteral("Verzenden mislukt: %1").arg(text)};
}

} // namespace

MailAttachment MailAttachment::fromFile(const QString& path)
{
    MailAttachment a;
    a.fileName = QFileInfo(path).fileName();
    a.data = os::readFile(path);
    return a;
}

QStringList mailAddresses(const QStringList& entries)
{
    QStringList out;
    for (const Address& a : parseList(entries))
        out << a.address;
    return out;
}

QByteArray buildMail(const MailMessage& m, const QDateTime& date, const QByteArray& messageId)
{
    const Address from = parseAddress(m.from);
    QByteArray out;
    out += "Date: " + (date.isValid() ? date : QDateTime::currentDateTime()).toString(Qt::RFC2822Date).toLatin1()
        + "\r\n";
    out += addressHeader("From", {from});
    out += addressHeader("To", parseList(m.to));
    out += addressHeader("Cc", parseList(m.cc));
    if (!m.replyTo.trimmed().isEmpty())
        out += addressHeader("Reply-To", parseList({m.replyTo}));
    out += "Subject: " + headerText(flat(m.subject)) + "\r\n";
    const QByteArray domain = from.address.mid(from.address.lastIndexOf(QLatin1Char('@')) + 1).toUtf8();
    out += "Message-ID: <" + (messageId.isEmpty() ? randomToken() : messageId) + '@' + domain + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    if (m.attachments.empty())
        return out + textPart(m);

    const QByteArray boundary = "=_orv_" + randomToken();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + textPart(m);
    const QMimeDatabase mimes;
    for (const MailAttachment& a : m.attachments) {
        QString type = flat(a.contentType).trimmed();
        if (type.isEmpty())
            type = mimes.mimeTypeForFile(a.fileName, QMimeDatabase::MatchExtension).name();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + type.toLatin1() + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + fileNameParameters(a.fileName) + "\r\n\r\n";
        out += base64Lines(a.data);
    }
    return out + "--" + boundary + "--\r\n";
}

MailResult sendMail(const MailServer& server, const MailMessage& message)
{
    const QString host = server.host.trimmed();
    if (!detail::validHost(host))
        return failed(QStringLiteral("ongeldige servernaam \"%1\"").arg(flat(server.host)));
    QByteArray data;
    QStringList recipients;
    QString sender;
    try {
        sender = parseAddress(message.from).address;
        for (const QString& a : mailAddresses(message.to + message.cc + message.bcc)) {
            if (!recipients.contains(a, Qt::CaseInsensitive))
                recipients << a;
        }
        if (recipients.isEmpty())
            return failed(QStringLiteral("geen geadresseerde"));
        data = buildMail(message);
    } catch (const Error& e) {
        return failed(e.message());
    }

    const bool implicitTls = server.security == MailSecurity::Tls;
    int port = server.port;
    if (port <= 0)
        port = implicitTls ? 465 : (server.security == MailSecurity::StartTls && !server.user.isEmpty() ? 587 : 25);

    detail::Easy easy(detail::Transport {server.timeoutMs, server.caFile});
    easy.setText(
        CURLOPT_URL,
        QStringLiteral("%1://%2:%3").arg(implicitTls ? QLatin1String("smtps") : QLatin1String("smtp"), host).arg(port));
    easy.setText(CURLOPT_PROTOCOLS_STR, implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    if (!implicitTls) {
        long use = CURLUSESSL_NONE;
        if (server.secure)
            use = CURLUSESSL_ALL; // STARTTLS or nothing
        else if (server.security == MailSecurity::StartTls)
            use = CURLUSESSL_TRY;
        easy.set(CURLOPT_USE_SSL, use);
    }
    if (!server.user.isEmpty()) {
        easy.setText(CURLOPT_USERNAME, server.user);
        easy.setText(CURLOPT_PASSWORD, server.password);
    }
    easy.setBytes(CURLOPT_MAIL_FROM, '<' + sender.toUtf8() + '>');
    QList<QByteArray> rcpt;
    for (const QString& r : recipients)
        rcpt << '<' + r.toUtf8() + '>';
    easy.setList(CURLOPT_MAIL_RCPT, rcpt);

    detail::Source source {data};
    easy.set(CURLOPT_UPLOAD, 1L);
    easy.set(CURLOPT_READFUNCTION, &detail::Source::read);
    easy.set(CURLOPT_READDATA, static_cast<void*>(&source));
    easy.set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));

    const CURLcode code = easy.perform();
    if (code != CURLE_OK) {
        QString text = easy.errorText(code);
        if (const long reply = easy.responseCode(); reply >= 400 && !text.contains(QString::number(reply)))
            text += QStringLiteral(" (antwoord %1)").arg(reply);
        return failed(text);
    }
    return MailResult {true, QString()};
}

} // namespace orv::net
