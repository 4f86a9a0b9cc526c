#include "claims/link.h"

#include "claims/record.h"
#include "platform/base/error.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/os/filelock.h"
#include "routines/scoped.h"
#include "schema/claims.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>

namespace orv::claims {

namespace {

const QString crlf = QStringLiteral("\r\n");

QString readAll(const QString& path, bool* ok = nullptr)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? QString::fromLatin1(f.readAll()) : QString();
}

bool writeAll(const QString& path, const QString& text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toLatin1());
    return f.commit();
}

} // namespace

QString LinkSettings::clientFolder() const
{
    return QFileInfo(QDir::fromNativeSeparators(bestand)).absolutePath();
}

LinkSettings linkSettings()
{
    session::Sysvar& s = session::sysvar();
    const session::SysvarDef& sv = session::sv;
    LinkSettings out;
    out.bemiddelaar = s[sv.infbemiddelaar];
    out.paswoord = s[sv.infpaswoord];
    out.goedkNr = s[sv.infgoedknr];
    out.stationNr = s[sv.infstationnr];
    out.bestand = s[sv.infbestand];
    out.stationNr2 = s[sv.informex_stationnr2];
    out.winform2 = s[sv.informex_winform2];
    out.importBestand = s[sv.informex_importbestand];
    out.printBerekening = s[sv.informex_printberekening];
    out.standaardExpert = s[sv.standaard_expert];
    return out;
}

QString photoRoot(const QString& dossierFolder)
{
    const QString set = session::app().photoFolder.trimmed();
    if (!set.isEmpty())
        return QDir::fromNativeSeparators(set);
    return QDir(dossierFolder).filePath(QStringLiteral("fotos")) + QLatin1Char('/');
}

QString checkSettings(const LinkSettings& s)
{
    if (s.bemiddelaar.trimmed().isEmpty())
        return QStringLiteral("Bemiddelaarsnummer ongeldig");
    if (s.paswoord.trimmed().isEmpty() || s.paswoord.trimmed().size() > 5)
        return QStringLiteral("Paswoord bemiddelaar ongeldig");
    if (s.goedkNr.trimmed().isEmpty() || s.goedkNr.trimmed().size() > 3)
        return QStringLiteral("Goedkeuringsnummer ongeldig");
    if (s.stationNr.trimmed().size() != 4)
        return QStringLiteral("Stationnummer ongeldig");
    if (s.bestand.trimmed().isEmpty())
        return QStringLiteral("Export bestand ongeldig");
    return {};
}

QString lockLine(const QString& word, const QDateTime& when)
{
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return QStringLiteral("INFORMEX ") + word + QStringLiteral(" ") + QStringLiteral(" - ")
        + QSysInfo::machineHostName() + QStringLiteral(" ") + user + QStringLiteral(" - ")
        + when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - ")
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

LinkLock::LinkLock(QString dossierFolder) : folder_(std::move(dossierFolder)) { }

LinkLock::~LinkLock()
{
    release();
}

QString LinkLock::path() const
{
    return QDir(folder_).filePath(QStringLiteral("Id/Informex.Id"));
}

bool LinkLock::take()
{
    if (held_)
        return true;
    if (!QDir(folder_).mkpath(QStringLiteral("Id")))
        return false;
    // The guard is what another workstation cannot take while this one holds it; the Id file says who. The
    // system holds the guard for this process, so a workstation that dies leaves nothing behind.
    auto guard = std::make_unique<os::LockFile>();
    try {
        guard->open(path() + QStringLiteral(".lock"));
    } catch (const Error&) {
        return false;
    }
    if (!guard->lockWhole(os::LockMode::Exclusive))
        return false;
    if (!writeAll(path(), lockLine(QStringLiteral("STARTUP"), QDateTime::currentDateTime())))
        return false;
    guard_ = std::move(guard);
    held_ = true;
    return true;
}

void LinkLock::release()
{
    if (!held_)
        return;
    const QString text = readAll(path()) + crlf + lockLine(QStringLiteral("SHUTDOWN"), QDateTime::currentDateTime());
    writeAll(path(), text);
    guard_.reset();
    held_ = false;
}

long long nextSendingNumber(const QString& clientFolder, std::optional<long long> given, bool update)
{
    const QDir dir(clientFolder);
    bool ok = false;
    const QString text = readAll(dir.filePath(QStringLiteral("winform.ini")), &ok);
    const long long fallback = given.value_or(1);
    if (!ok)
        return fallback;
    QStringList lines = text.split(crlf);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    bool inLot = true;
    std::optional<long long> result;
    for (QString& line : lines) {
        if (line.contains(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            inLot = line.contains(QLatin1String("[LOT]"));
            continue;
        }
        if (!inLot || !line.startsWith(QLatin1String("NUMBER")) || result)
            continue;
        const long long current = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed().toLongLong();
        result = given ? *given : current + 1;
        line = QStringLiteral("NUMBER=") + QString::number(*result);
    }
    if (!result)
        return fallback;
    if (update) {
        writeAll(dir.filePath(QStringLiteral("LOTNUMBR")), QString::number(*result));
        writeAll(dir.filePath(QStringLiteral("winform.ini")), lines.join(crlf) + crlf);
    }
    return *result;
}

void removeForGood(data::DataSession& session, data::WorkArea& area)
{
    std::vector<qint64> removed;
    for (area.goTop(); !area.eof(); area.goTop()) {
        removed.push_back(area.recno());
        area.remove();
    }
    for (const qint64 recno : removed)
        session.database().deleteRowForGood(area.table(), recno);
}

QString nextLogLine(data::DataSession& session, const QString& dossier)
{
    const schema::Doslog& dl = schema::doslog;
    routines::PrivateArea own(session, dl);
    auto& area = *own;
    area.setOrder(dl.dosdet);
    int last = 0;
    area.setRange(dossier.leftJustified(6), dossier.leftJustified(6));
    for (area.goTop(); !area.eof(); area.skip())
        last = std::max(last, area.current()[dl.dl_det].trimmed().toInt());
    return QStringLiteral("%1").arg(last + 20, 6, 10, QLatin1Char('0'));
}

void logDossier(data::DataSession& session, const QString& dossier, const QString& type, const QString& text,
                const QString& userName, const QDateTime& now)
{
    const schema::Doslog& dl = schema::doslog;
    data::Record r(dl);
    r.set(dl.dl_dossier, dossier);
    r.set(dl.dl_type, type);
    r.set(dl.dl_typeinfo, QStringLiteral("I"));
    r.set(dl.dl_user, userName);
    r.set(dl.dl_datum, now);
    r.set(dl.dl_uur, now.toString(QStringLiteral("HH:mm")));
    r.set(dl.dl_oms, text);
    r.set(dl.dl_det, nextLogLine(session, dossier));
    routines::PrivateArea own(session, dl);
    auto& area = *own;
    area.appendRecord(r);
}

void logCalculationRequest(data::DataSession& session, const ClaimRecord& record, const QString& userName,
                           const QDateTime& now)
{
    if (record.text(QStringLiteral("ds_iaudatex")) != QLatin1String("J"))
        return;
    logDossier(session, record.code(), QStringLiteral("A"), QStringLiteral("Informex berekening aangevraagd"), userName,
               now);
}

QString makeStampFolder(const QString& parent, const QDateTime& when, const QString& prefix)
{
    const QString stamp = prefix + when.toString(QStringLiteral("yyyy-MM-dd 'om' HH'h'mm'm'ss"));
    QDir dir(parent);
    if (!dir.mkpath(QStringLiteral(".")))
        return {};
    QString name = stamp;
    for (int n = 2; dir.exists(name); ++n)
        name = stamp + QStringLiteral("_") + QString::number(n);
    if (!dir.mkdir(name))
        return {};
    return dir.filePath(name);
}

} // namespace orv::claims
