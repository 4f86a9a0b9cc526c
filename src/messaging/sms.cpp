/*
 * Carries an SMS to the gateway as an XML file and brings the gateway's answers back. A caller
 * runs checkSms before sendSms, since sendSms repeats none of those checks. sendSms draws a
 * number, writes the drop file and then appends a row to sms_out under that same number.
 * readSmsStatus later takes the SYNSMSID of an answer file, seeks that row and fills in its status
 * and stamps, so smsExternalId is the only link between the two directions.
 */
#include "messaging/sms.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/os/ioerror.h"
#include "routines/numbering.h"
#include "schema/sms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace orv::messaging {

using schema::sms_out;

namespace {

// The ampersand goes first: replaced last, it would also hit the entities just made and turn "<"
// into "&amp;lt;". Quotes stay as they are, because the values are used as element text and not in
// attributes.
QString escaped(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

// A character the single-byte encoding lacks becomes "?".
QByteArray latin1(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (QChar c : s)
        out += c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?';
    return out;
}

} // namespace

SmsCheck checkGsm(const QString& gsm)
{
    // Leading blanks do not count against the "+" test; dropFile and sendSms trim the number in
    // the same way.
    const QString n = text::trim(gsm);
    if (n.isEmpty())
        return {QStringLiteral("Gelieve een gsmnummer in te vullen !"), QStringLiteral("gsm")};
    if (!n.startsWith(QLatin1Char('+')))
        return {QStringLiteral("Het gsmnummer heeft het verkeerde formaat +99999999999"), QStringLiteral("gsm")};
    return {};
}

// The order decides which message the user sees when several things are wrong: customer, text,
// answer folder, drop folder, number, sender. A folder has to be filled in and to exist as a
// directory. The folder and sender failures carry no focus name, so the form leaves the cursor
// where it is.
SmsCheck checkSms(const SmsDraft& draft, const QString& answerFolder, const QString& dropFolder, const QString& sender)
{
    if (text::trim(draft.customer).isEmpty())
        return {QStringLiteral("Geleive een klant te selecteren !"), QStringLiteral("klant")};
    if (text::trim(draft.text).isEmpty())
        return {QStringLiteral("Gelieve een bericht in te vullen !"), QStringLiteral("bericht")};
    if (text::trim(answerFolder).isEmpty() || !QFileInfo(answerFolder).isDir())
        return {QStringLiteral("Gelieve een sms-in directory te selecteren (systeem/instellingen) !"), {}};
    if (text::trim(dropFolder).isEmpty() || !QFileInfo(dropFolder).isDir())
        return {QStringLiteral("Gelieve een sms-uit directory te selecteren (systeem/instellingen) !"), {}};
    if (SmsCheck g = checkGsm(draft.gsm); !g.message.isEmpty())
        return g;
    if (text::trim(sender).isEmpty())
        return {QStringLiteral("Gelieve een verzender in te vullen in systeem/instellingen"), {}};
    return {};
}

QString platePrefix(const SmsDraft& draft)
{
    // A plate of blanks counts as none. With plate "1-ABC-234", sendPlate set and the text
    // "Klaar", the message reads "Nrplt : 1-ABC-234, Klaar".
    const QString plate = text::trim(draft.plate);
    return draft.sendPlate && !plate.isEmpty() ? QStringLiteral("Nrplt : ") + plate + QStringLiteral(", ") : QString();
}

QByteArray dropFile(const QString& id, const SmsDraft& draft, const QString& sender)
{
    // Values are escaped one by one and the fixed tags are not, so a "<" typed in the message
    // cannot open an element. The encoding named in the first line has to agree with what latin1()
    // produces below.
    const QStringList lines {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"),
        QStringLiteral("<SMS>"),
        QStringLiteral("<ID>") + escaped(id) + QStringLiteral("</ID>"),
        QStringLiteral("<CONTENT>") + escaped(platePrefix(draft) + text::trim(draft.text))
            + QStringLiteral("</CONTENT>"),
        QStringLiteral("<RECIPIENT>") + escaped(text::trim(draft.gsm)) + QStringLiteral("</RECIPIENT>"),
        QStringLiteral("<SENDER>") + escaped(text::trim(sender)) + QStringLiteral("</SENDER>"),
        QStringLiteral("<SMSPORT />"),
        QStringLiteral("<SMSID />"),
        QStringLiteral("<STATUS />"),
        QStringLiteral("<SCSTAMP />"),
        QStringLiteral("<STAMP />"),
        QStringLiteral("</SMS>"),
    };
    QByteArray out;
    for (const QString& l : lines)
        out += latin1(l) + '\n';
    return out;
}

SmsSent sendSms(data::DataSession& session, const SmsDraft& draft, const QString& dropFolder, const QString& sender)
{
    SmsSent out;
    // Number 42 becomes "00000042"; a number of more than eight digits keeps them all. The same
    // text goes into the ID element, the file name and smsExternalId.
    out.id = QString::number(routines::NieuwNummer(session, QStringLiteral("SMS"))).rightJustified(8, QLatin1Char('0'));
    // One file per message: a file still waiting for the gateway is never replaced.
    const QString name = QStringLiteral("sms") + text::trim(draft.customer) + QLatin1Char('_') + out.id;
    const QDir dir(dropFolder);
    out.file = dir.filePath(name + QStringLiteral(".xml"));
    // The content is first written as ".tmp" and gets its ".xml" name only when complete, so a
    // reader looking for ".xml" files never meets half a message.
    const QString partial = dir.filePath(name + QStringLiteral(".tmp"));
    if (QFileInfo::exists(out.file)) {
        out.error = QStringLiteral("Het bestand %1 bestaat reeds").arg(QDir::toNativeSeparators(out.file));
        return out;
    }
    {
        // The block ends the life of f, and so closes the file, before the rename below; Windows
        // usually refuses to rename an open file.
        QFile f(partial);
        const QByteArray bytes = dropFile(out.id, draft, sender);
        // The flush is part of the test because Qt buffers writes: a full disk may show only
        // there, and an error at the closing would go unnoticed. Without QIODevice::Text the line
        // feeds are written as they are on every platform.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
            // The message is taken before close(), which can clear the error kept in f.
            out.error = os::fileError(f, QStringLiteral("schrijven")).message();
            f.close();
            QFile::remove(partial);
            return out;
        }
    }
    // QFile::rename does not overwrite, so a file that has taken the final name since the check
    // above makes this fail too.
    if (!QFile::rename(partial, out.file)) {
        QFile::remove(partial);
        out.error = QStringLiteral("Het bestand %1 kan niet geschreven worden").arg(QDir::toNativeSeparators(out.file));
        return out;
    }
    // Reached only with the drop file in place. Content holds the text without the plate prefix
    // that went into the file, and clientgsm keeps the number as typed while Recipient is trimmed.
    data::Record r(sms_out);
    r.set(sms_out.smsExternalId, out.id);
    r.set(sms_out.Content, text::trim(draft.text));
    r.set(sms_out.Recipient, text::trim(draft.gsm));
    r.set(sms_out.sender, text::trim(sender));
    r.set(sms_out.clientname, draft.customerName);
    r.set(sms_out.clientgsm, draft.gsm);
    r.set(sms_out.sms_message_code, draft.messageCode);
    r.set(sms_out.sms_message_title, draft.messageTitle);
    session.select(sms_out).appendRecord(r);
    out.ok = true;
    return out;
}

QString smsStatusText(int status)
{
    // Numbers without a case, such as 8, 9 or the -1 that readSmsStatus passes for an unreadable
    // status, end in the default.
    switch (status) {
    case 0:
        return QStringLiteral("Pending");
    case 1:
        return QStringLiteral("Sent");
    case 2:
        return QStringLiteral("Sent + waiting ack");
    case 3:
        return QStringLiteral("Incoming");
    case 4:
        return QStringLiteral("Ack ok");
    case 5:
        return QStringLiteral("Gateway status not ok");
    case 6:
        return QStringLiteral("Wait during retry");
    case 7:
        return QStringLiteral("Too many attemps");
    case 10:
        return QStringLiteral("License not valid");
    case 11:
        return QStringLiteral("License expired");
    case 12:
        return QStringLiteral("Xml not correctly formatted");
    case 13:
        return QStringLiteral("Unknow user");
    case 14:
        return QStringLiteral("User may not send alert");
    case 15:
        return QStringLiteral("Alert may not be received by this way");
    case 16:
        return QStringLiteral("Out of credit");
    case 98:
        return QStringLiteral("Blocked by gateway shutdown - https link failure");
    case 99:
        return QStringLiteral("Internal Error");
    default:
        return QStringLiteral("Unknow status");
    }
}

// Returns how many files were parsed to the end, including those whose identifier has no row. A
// file that cannot be opened or parsed keeps its name and is tried again at the next call.
int readSmsStatus(data::DataSession& session, const QString& answerFolder,
                  const std::function<void(const QString&)>& notice)
{
    if (text::trim(answerFolder).isEmpty())
        return 0;
    const QDir dir(answerFolder);
    int read = 0;
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("sms*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Names given by the rename below end in a date and time after ".xml", so they fail this
        // test.
        if (!info.fileName().endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            continue;
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The file is read whole and closed at once, so that it is no longer open when it is
        // renamed.
        QXmlStreamReader x(f.readAll());
        f.close();
        QMap<QString, QString> values;
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement) {
                // Upper case makes the tag names independent of case. If a tag comes twice, the
                // last one counts.
                const QString name = x.name().toString().toUpper();
                if (name == u"SYNSMSID" || name == u"STATUS" || name == u"SCSTAMP" || name == u"STAMP")
                    values[name] = x.readElementText().trimmed();
            }
        if (x.hasError())
            continue; // still being written: read at the next turn
        data::WorkArea& a = session.select(sms_out);
        data::SavedState keep(a);
        a.setOrder(sms_out.code);
        const QString id = values.value(QStringLiteral("SYNSMSID"));
        // An empty identifier is not sought: padded to the field width it would be a key of
        // blanks.
        if (!id.isEmpty() && a.seek(text::padRight(id, sms_out.smsExternalId.def().width), true)) {
            bool number = false;
            // A missing or non-numeric STATUS makes toInt return 0, which would read as "Pending";
            // the flag turns it into -1, and so into the unknown status text.
            const int status = values.value(QStringLiteral("STATUS")).toInt(&number);
            a.set(sms_out.status, smsStatusText(number ? status : -1));
            a.set(sms_out.scstamp, values.value(QStringLiteral("SCSTAMP")));
            a.set(sms_out.stamp, values.value(QStringLiteral("STAMP")));
            // The callback is optional, and calling an empty std::function throws.
            if (notice)
                notice(QStringLiteral("SMS Verzonden ") + text::trim(a[sms_out.Recipient]) + QLatin1Char(' ')
                       + text::trim(a[sms_out.Content]));
        }
        // Read once: the file keeps its text under a name the next turn passes over.
        const QString done
            = info.filePath() + QLatin1Char('_') + clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
        // Also done when no row matched, so an answer with an unknown identifier does not come
        // back every turn.
        QFile::rename(info.filePath(), done);
        ++read;
    }
    return read;
}

} // namespace orv::messaging
