#include "claims/outgoing.h"

#include "platform/base/error.h"
#include "platform/data/session.h"
#include "routines/files.h"
#include "routines/host.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "routines/text.h"
#include "schema/claims.h"
#include "session/app.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>

namespace orv::claims {

namespace {

const QString crlf = QStringLiteral("\r\n");

QString digits(long long n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

QString pad(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

std::vector<data::Record> rowsOf(data::DataSession& session, const data::TableDef& table, const data::Tag& tag,
                                 const QString& dossier)
{
    routines::PrivateArea own(session, table);
    auto& area = *own;
    area.setOrder(tag.index);
    const QString key = pad(dossier, 6);
    area.setRange(key, key);
    std::vector<data::Record> rows;
    for (area.goTop(); !area.eof(); area.skip())
        rows.push_back(area.current());
    return rows;
}

bool saveText(const QString& path, const QString& text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toLatin1());
    return f.commit();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString itemValue(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('@'), QLatin1Char('^'));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString item(const QString& code, const QString& value)
{
    return code + QLatin1Char('@') + itemValue(value) + QLatin1Char('@');
}

QString fieldValue(const Value& v)
{
    switch (v.type()) {
    case ValueType::Number:
        return routines::xSTR(v.number());
    case ValueType::Date:
        return v.date().isValid() ? v.date().toString(QStringLiteral("ddMMyy")) : QString();
    case ValueType::DateTime:
        return v.dateTime().isValid() ? v.dateTime().date().toString(QStringLiteral("ddMMyy")) : QString();
    case ValueType::Logical:
        return v.logical() ? QStringLiteral("Y") : QStringLiteral("N");
    case ValueType::Null:
        return {};
    default:
        return itemValue(routines::clearText(v.text(), 2).toUpper().trimmed());
    }
}

QString batchHeader(const LinkSettings& s, const QString& station, long long sendingNumber)
{
    return QStringLiteral("@H@INF") + pad(s.bemiddelaar, 9) + pad(s.paswoord, 5) + pad(s.goedkNr, 3) + pad(station, 4)
        + digits(sendingNumber % 1000000, 6) + QLatin1Char('@');
}

QString messageLines(const QString& batch)
{
    QString out;
    qsizetype at = 0;
    while (batch.size() - at > 80) {
        out += batch.mid(at, 80) + crlf;
        at += 80;
    }
    return out + batch.mid(at);
}

Outgoing::Outgoing(data::DataSession& session, LinkSettings settings, QString dossierFolder, FieldMap map)
    : session_(session), settings_(std::move(settings)), dossierFolder_(std::move(dossierFolder)), map_(std::move(map))
{
    photoRoot = claims::photoRoot(dossierFolder_);
    language = session::app().language;
}

void Outgoing::show(const QString& text)
{
    shown_.push_back(text);
    routines::message(text, 1);
}

QString Outgoing::key(const ClaimRecord& dossier, bool withRepertory) const
{
    const long long order = dossier.value(QStringLiteral("ds_uinformopdrnr")).number().toInt();
    QString k = order != 0
        ? digits(order, 7)
        : dossier.text(QStringLiteral("ds_ibstexp")) + dossier.code().rightJustified(6, QLatin1Char('0'));
    if (withRepertory) {
        const QString repertory = dossier.text(QStringLiteral("ds_arepertorium"));
        if (!repertory.isEmpty())
            k += repertory;
        else if (dossier.text(QStringLiteral("ds_iaudatex")) == QLatin1String("J"))
            k += QLatin1Char('N');
    }
    return itemValue(k);
}

bool Outgoing::checkFields(const ClaimRecord& dossier)
{
    const QString head = QStringLiteral("Dossier : ") + dossier.code() + QLatin1Char('/')
        + dossier.text(QStringLiteral("ds_lnaam")) + crlf + crlf;
    const auto shown = [this](const QString& text) { show(text); };
    return fieldsFilled(map_, dossier, head, shown, shown);
}

QString calculationItems(data::DataSession& session, const QString& code, QChar separator)
{
    const auto amount = [separator](const QString& value) {
        QString v = value.trimmed();
        return v.replace(QLatin1Char('.'), separator);
    };
    QString out;
    const schema::Dosauxgb& gb = schema::dosauxgb;
    for (const data::Record& r : rowsOf(session, gb, gb.code, code))
        if (!r[gb.au_code].trimmed().isEmpty())
            out += item(QStringLiteral("M5"), pad(r[gb.au_code], 2) + amount(r[gb.au_waarde]));
    const auto units
        = [](const QString& ae, const QString& empty) { return ae.trimmed().isEmpty() ? empty : pad(ae.trimmed(), 4); };
    const auto wear = [](const QString& sleet) {
        return sleet.trimmed().isEmpty() ? QStringLiteral("  0") : pad(sleet.trimmed(), 3);
    };
    const schema::Dosauxst& st = schema::dosauxst;
    for (const data::Record& r : rowsOf(session, st, st.code, code)) {
        if (r[st.au_bewerking].trimmed().isEmpty() || r[st.au_index].trimmed().isEmpty())
            continue;
        const QString ae = r[st.au_ae];
        out += item(QStringLiteral("N1"),
                    pad(r[st.au_bewerking], 3) + pad(r[st.au_index], 4) + units(ae, QStringLiteral("    "))
                        + QLatin1Char(' ') + wear(r[st.au_sleet]));
        if (!r[st.au_prond].trimmed().isEmpty())
            out += item(QStringLiteral("N3"), amount(r[st.au_prond]));
        if (!r[st.au_prperc].trimmed().isEmpty())
            out += item(QStringLiteral("N4"), amount(r[st.au_prperc]));
        if (ae.trimmed().isEmpty() && !r[st.au_prae].trimmed().isEmpty())
            out += item(QStringLiteral("N5"), amount(r[st.au_prae]));
    }
    const schema::Dosauxns& ns = schema::dosauxns;
    for (const data::Record& r : rowsOf(session, ns, ns.code, code)) {
        if (r[ns.au_bewerking].trimmed().isEmpty() || r[ns.au_index].trimmed().isEmpty())
            continue;
        out += item(QStringLiteral("P1"),
                    pad(r[ns.au_bewerking], 3) + pad(r[ns.au_index], 4) + pad(amount(r[ns.au_prijs]), 8));
        out += item(QStringLiteral("P2"), r[ns.au_oms].trimmed().toUpper());
        out += item(QStringLiteral("P4"), pad(r[ns.au_ref], 15));
        out += item(QStringLiteral("P5"),
                    units(r[ns.au_ae], QStringLiteral("   0")) + QLatin1Char(' ') + wear(r[ns.au_sleet])
                        + r[ns.au_aeklas].trimmed());
    }
    return out;
}

QString Outgoing::makeDossierMessage(const ClaimRecord& dossier, bool fromDossierScreen)
{
    if (const QString bad = checkSettings(settings_); !bad.isEmpty())
        return bad;
    if (!checkFields(dossier))
        return QStringLiteral("Niet doorgestuurd");
    QString text;
    if (!settings_.winform2 && batch_.isEmpty()) {
        routines::notice(QStringLiteral("aanmaken header .."));
        if (fromDossierScreen)
            text = batchHeader(settings_, settings_.stationNr2, routines::NieuwNummer(session_, QStringLiteral("VIN")));
        else
            text = batchHeader(settings_, settings_.stationNr,
                               nextSendingNumber(settings_.clientFolder(), std::nullopt, false));
    }
    text += QStringLiteral("A@504@K@") + key(dossier, true) + QLatin1Char('@');

    routines::notice(QStringLiteral("select informex .."));
    ClaimRecord copy = dossier;
    Evaluator eval(copy);
    for (const FieldMapRow& row : map_) {
        if (!row.exportRow || row.expr.trimmed().isEmpty() || row.informnr.trimmed().isEmpty())
            continue;
        Value v;
        try {
            if (!eval.holds(row.expiff))
                continue;
            v = eval.evaluate(row.expr);
        } catch (const std::exception&) {
            show(QStringLiteral("Ongeldige expressie : ") + row.expr);
            continue;
        }
        if ((v.isNull() || v.isEmpty()) && !row.doorsturenleeg)
            continue;
        QString value = fieldValue(v);
        if (row.maxlen > 0)
            value = value.left(row.maxlen);
        text += item(row.informnr.trimmed(), value);
    }
    if (dossier.text(QStringLiteral("ds_iaudatex")) == QLatin1String("J"))
        text += calculationItems(session_, dossier.code());
    batch_ += text;
    return {};
}

bool Outgoing::writeFile(const QString& path, const QString& text, bool ask)
{
    if (ask && QFile::exists(path)
        && routines::message(QStringLiteral("Exportbestand bestaat reeds, wenst u het te overschrijven ?"), 3) != 6)
        return false;
    return saveText(path, text);
}

QString Outgoing::makeVinRequest(const ClaimRecord& dossier)
{
    if (const QString bad = checkSettings(settings_); !bad.isEmpty())
        return bad;
    QString text;
    if (batch_.isEmpty())
        text = batchHeader(settings_, settings_.stationNr2, routines::NieuwNummer(session_, QStringLiteral("VIN")));
    text += QStringLiteral("A@504@K@") + key(dossier, false) + QStringLiteral("N@60@")
        + itemValue(dossier.text(QStringLiteral("ds_vchassisnr"))) + QStringLiteral("@L9@999999@2C@1V@X0@014@");
    QString name = QFileInfo(settings_.bestand).fileName();
    if (!routines::validFileName(name))
        return QStringLiteral("Exportbestand : ongeldige bestandsnaam");
    if (QFile::exists(settings_.bestand)
        && routines::message(QStringLiteral("Exportbestand bestaat reeds, wenst u het te overschrijven ?"), 3) != 6)
        return QStringLiteral("Bestand bestaat reeds");
    const QFileInfo target(settings_.bestand);
    const QString lines = messageLines(text);
    if (!saveText(settings_.bestand, lines)
        || !saveText(target.dir().filePath(target.completeBaseName() + QStringLiteral(".xa4")), lines))
        return QStringLiteral("Fout bij het aanmaken van het exportbestand");
    return {};
}

void Outgoing::makeWreckOffer(long long orderNumber, const QString& intermediary, const QString& amount,
                              const QString& margin, const QString& remark)
{
    batch_ = QStringLiteral("A@524@") + item(QStringLiteral("K"), digits(orderNumber, 7) + QLatin1Char(' '))
        + item(QStringLiteral("05"), pad(intermediary, 9))
        + item(QStringLiteral("06"), amount.trimmed().rightJustified(7, QLatin1Char('0')))
        + item(QStringLiteral("07"), margin) + item(QStringLiteral("10"), remark.toUpper());
}

QString Outgoing::makeLetter(const ClaimRecord& dossier, const QString& recipient, const QString& text, int messageCode)
{
    const long long order = dossier.value(QStringLiteral("ds_uinformopdrnr")).number().toInt();
    if (order == 0)
        return QStringLiteral("Dossier heeft geen informexnr");
    const auto keyOf = [&](int line) { return pad(recipient, 9) + digits(messageCode, 3) + digits(line, 2); };
    const QStringList lines = text.split(crlf);
    QString out = QStringLiteral("A@900@") + item(QStringLiteral("K"), keyOf(1))
        + item(QStringLiteral("17"), digits(order, 7)) + QStringLiteral("16@Y@06@Y@")
        + item(QStringLiteral("07"), lines.value(0).left(132).toUpper());
    for (int i = 1; i < lines.size(); ++i) {
        out += item(QStringLiteral("K"), keyOf(i + 1));
        if (!lines[i].isEmpty())
            out += item(QStringLiteral("07"), lines[i].left(132).toUpper());
    }
    batch_ = out;
    compphot_.clear();
    return {};
}

QString Outgoing::addPhotos(const ClaimRecord& dossier)
{
    const QString type = dossier.text(QStringLiteral("ds_ifototype"));
    if (type.isEmpty())
        return QStringLiteral("Type foto's niet gedefineerd");
    const QDir source(QDir(photoRoot).filePath(QStringLiteral("A") + dossier.code() + QStringLiteral("/Dossier")));
    const long long order = dossier.value(QStringLiteral("ds_uinformopdrnr")).number().toInt();
    if (!source.exists() || order == 0)
        return QStringLiteral("Geen foto's of informexnr");
    const QStringList photos = source.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (photos.isEmpty())
        return QStringLiteral("Geen foto's bij dossier");
    const QDir client(settings_.clientFolder());
    if (compphot_.isEmpty() && client.exists(QStringLiteral("fotos")))
        QDir(client.filePath(QStringLiteral("fotos"))).removeRecursively();
    const QString platform = digits(order, 7);
    const QDir target(client.filePath(QStringLiteral("fotos/") + platform));
    target.mkpath(QStringLiteral("."));
    int copied = 0;
    int leftOut = 0;
    for (const QString& photo : photos) {
        if (!photoMaySend(QFileInfo(photo).completeBaseName()))
            continue;
        if (copied == 99) {
            ++leftOut;
            continue;
        }
        const QString from = source.filePath(photo);
        const QString to = target.filePath(digits(copied + 1, 2) + QStringLiteral(".jpg"));
        QFile::remove(to);
        if (!QFile::copy(from, to)) {
            show(QStringLiteral("Probleem bij kopieren van ") + QDir::toNativeSeparators(from)
                 + QStringLiteral(" naar ") + QDir::toNativeSeparators(to));
            continue;
        }
        ++copied;
    }
    if (leftOut > 0)
        show(QString::number(leftOut) + QStringLiteral(" foto's niet doorgestuurd: hoogstens 99 per dossier"));
    QString clientText = QDir::toNativeSeparators(settings_.clientFolder());
    while (clientText.endsWith(QLatin1Char('\\')) || clientText.endsWith(QLatin1Char('/')))
        clientText.chop(1);
    if (compphot_.isEmpty())
        compphot_ = QStringLiteral("[OPTIONS]") + crlf + QStringLiteral("ID=") + pad(settings_.bemiddelaar, 9)
            + pad(settings_.paswoord, 5) + language + crlf + QStringLiteral("SOURCE=") + clientText
            + QStringLiteral(".\\fotos") + crlf + QStringLiteral("MODE=TXD");
    if (sendimag_.isEmpty())
        sendimag_ = QStringLiteral("@") + pad(settings_.bemiddelaar, 9) + pad(settings_.paswoord, 5) + crlf;
    sendimag_ += platform + QStringLiteral("      ") + type + QLatin1Char(' ') + digits(copied, 2) + crlf;
    return {};
}

namespace {

// Remembers the last key pressed anywhere in the program while the link waits for the client.
class LastKey final : public QObject {
public:
    explicit LastKey(QEventLoop& loop) : loop_(loop)
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~LastKey() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        key = static_cast<QKeyEvent*>(e)->key();
        loop_.quit();
        return true;
    }
    int key = 0;

private:
    QEventLoop& loop_;
};

} // namespace

bool Outgoing::runProgram(const QString& program, const QStringList& arguments, bool waitForEnd, QString* error)
{
    QProcess process;
    process.setWorkingDirectory(settings_.clientFolder());
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted()) {
        *error = process.errorString();
        return false;
    }
    if (!waitForEnd)
        return true;
    // Each pass waits up to three seconds for the program or a key; Escape asks whether to stop waiting.
    QEventLoop loop;
    LastKey keys(loop);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer pass;
    pass.setSingleShot(true);
    QObject::connect(&pass, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (process.state() != QProcess::NotRunning) {
        pass.start(3000);
        loop.exec();
        pass.stop();
        if (process.state() == QProcess::NotRunning)
            break;
        routines::notice(QStringLiteral("Waiting for Informex ..."));
        if (std::exchange(keys.key, 0) != Qt::Key_Escape)
            continue;
        if (routines::message(QStringLiteral("Afsluiten ?"), 3) == 6) {
            process.kill();
            process.waitForFinished(3000);
            break;
        }
    }
    return true;
}

QString Outgoing::write()
{
    QString name = QFileInfo(settings_.bestand).fileName();
    if (!routines::validFileName(name))
        return QStringLiteral("Exportbestand : ongeldige bestandsnaam");
    const QString lines = messageLines(batch_);
    if (!writeFile(settings_.bestand, lines, true))
        return QStringLiteral("Fout bij het aanmaken van het exportbestand");

    const QString stamp
        = makeStampFolder(QDir(dossierFolder_).filePath(QStringLiteral("Informex/Send")), QDateTime::currentDateTime());
    if (!stamp.isEmpty()) {
        QString copy = lines;
        // The copy keeps no password.
        if (copy.startsWith(QLatin1String("@H@INF")) && copy.size() >= 20)
            copy.replace(15, 5, QStringLiteral("     "));
        saveText(QDir(stamp).filePath(QFileInfo(settings_.bestand).fileName()), copy);
    }
    batch_.clear();

    if (!compphot_.isEmpty()) {
        const QDir client(settings_.clientFolder());
        saveText(client.filePath(QStringLiteral("compphot.ini")), compphot_);
        saveText(client.filePath(QStringLiteral("sendimag")), sendimag_);
        const QString program = client.filePath(settings_.compressProgram);
        if (QFile::exists(program)) {
            QString error;
            if (!runProgram(program, {}, true, &error))
                show(error);
        } else {
            show(QStringLiteral("CompPhot locatie niet gedefineerd"));
        }
        // The next batch starts a package of its own.
        compphot_.clear();
        sendimag_.clear();
    }
    return {};
}

bool Outgoing::send()
{
    LinkLock lock(dossierFolder_);
    if (!lock.take()) {
        shown_.push_back(QStringLiteral("Informex is in gebruik"));
        routines::message(QStringLiteral("Informex is in gebruik"), 6);
        return false;
    }
    const QDir client(settings_.clientFolder());
    const QString program = client.filePath(settings_.transferProgram);
    const QString jcl = client.filePath(QStringLiteral("JCL"));
    bool result = false;
    if (QFile::exists(program) && QFile::exists(jcl) && QFile::exists(settings_.bestand)) {
        QFile probe(program);
        if (!probe.open(QIODevice::ReadWrite | QIODevice::Append)) {
            show(QStringLiteral("Programa in gebruik : ") + QDir::toNativeSeparators(program));
            return false;
        }
        probe.close();
        QFile data(client.filePath(QStringLiteral("Data.snd")));
        if (!data.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            show(data.errorString());
            return false;
        }
        const QByteArray message = readBytes(settings_.bestand);
        data.write(readBytes(jcl) + message);
        data.close();

        // Only a reply that appears or changes during this transfer counts: an old one is not read again.
        const QFileInfo before(settings_.importBestand);
        const bool existed = before.exists();
        const qint64 size = before.size();
        const QDateTime modified = before.lastModified();
        QString error;
        if (!runProgram(program, {}, true, &error)) {
            show(error);
            return false;
        }
        QFileInfo after(settings_.importBestand);
        after.refresh();
        result = after.exists() && (!existed || after.size() != size || after.lastModified() != modified);
        // The message file is shared by the dossier's workstations: one that wrote its own message into it
        // while this transfer ran finds it there for its next send.
        if (result && readBytes(settings_.bestand) == message)
            QFile::remove(settings_.bestand);
    } else {
        shown_.push_back(QStringLiteral("WinFTRF locatie niet gedefineerd"));
        routines::message(QStringLiteral("WinFTRF locatie niet gedefineerd"), 6);
    }
    return result;
}

} // namespace orv::claims
