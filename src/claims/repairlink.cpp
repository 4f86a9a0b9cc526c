#include "claims/repairlink.h"

#include "claims/link.h"
#include "claims/outgoing.h"
#include "platform/base/error.h"
#include "platform/data/session.h"
#include "platform/os/secrets.h"
#include "platform/ui/form.h"
#include "platform/ui/progress.h"
#include "routines/host.h"
#include "routines/scoped.h"
#include "schema/claims.h"
#include "schema/customers.h"
#include "schema/projects.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace orv::claims {

namespace {

const QString crlf = QStringLiteral("\r\n");
const schema::FPjhpx& pj = schema::f_pjhpx;

QString padded(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Empties a folder, making it when it is missing.
bool emptyFolder(const QString& path)
{
    QDir dir(path);
    if (dir.exists() && !dir.removeRecursively())
        return false;
    return QDir().mkpath(path);
}

bool hasValue(const Value& v)
{
    return !v.isNull() && !v.isEmpty();
}

} // namespace

ToolboxSettings toolboxSettings()
{
    session::Sysvar& s = session::sysvar();
    const session::SysvarDef& sv = session::sv;
    return {s[sv.winformex2_map_communicatie], s[sv.winformex2_map_toolbox], s[sv.winformex2_omgeving],
            s[sv.winformex2_goedkeurings_nummer], s[sv.winformex2_java]};
}

QString platformLogin(data::DataSession& session, const QString& intermediary, PlatformLogin& login)
{
    const schema::InformexLogins& il = schema::informex_logins;
    routines::PrivateArea logins(session, il);
    logins->setOrder(il.code);
    bool found = false;
    if (intermediary.trimmed().isEmpty()) {
        for (logins->goTop(); !logins->eof(); logins->skip())
            if (logins->current()[il.il_eigen]) {
                found = true;
                break;
            }
    } else {
        found = logins->seek(padded(intermediary.trimmed(), 10), true);
    }
    if (!found)
        return intermediary.trimmed().isEmpty()
            ? QStringLiteral("Geen eigen login voor Informex")
            : QStringLiteral("Geen login voor Informex voor hersteller ") + intermediary.trimmed();
    if (!logins->tryLock())
        return QStringLiteral("Login voor Informex in gebruik : ") + logins->current()[il.il_intermed].trimmed();
    const data::Record& r = logins->current();
    try {
        login.accessNr = r[il.il_access_nr].trimmed();
        login.accessPw = os::decryptSecret(r[il.il_access_pw].trimmed());
        login.intermediary = r[il.il_intermed].trimmed();
        login.intermediaryPw = os::decryptSecret(r[il.il_intermed_pw].trimmed());
        const long long next = r[il.il_nr].toInt() + 1;
        logins->set(il.il_nr, next);
        logins->commit();
        login.counter = QStringLiteral("%1").arg(next % 1000000, 6, 10, QLatin1Char('0'));
    } catch (const Error& e) {
        logins->revert();
        logins->unlock();
        return e.message();
    }
    logins->unlock();
    return {};
}

QString zeroPadded(const QString& number, int width)
{
    return number.trimmed().rightJustified(width, QLatin1Char('0')).right(width);
}

QString projectValue(const Value& v)
{
    if ((v.type() == ValueType::Date && !v.date().isValid())
        || (v.type() == ValueType::DateTime && !v.dateTime().isValid()))
        return QStringLiteral("  /  /  ");
    return fieldValue(v);
}

RepairLink::RepairLink(data::DataSession& session, ToolboxSettings settings, QString dossierFolder, FieldMap map)
    : session_(session), settings_(std::move(settings)), dossierFolder_(std::move(dossierFolder)), map_(std::move(map)),
      datarecord_(pj), record_(data::Record(pj))
{
    showResult = [](const QString& file) {
        auto& forms = ui::FormRegistry::instance();
        if (forms.has(QStringLiteral("informex_resultaat")))
            forms.open(QStringLiteral("informex_resultaat"), {Value(file)});
    };
    printLists = [](const std::vector<ListLine>& lines, bool direct, const QString&) {
        return printListLines(lines, 1, direct);
    };
}

void RepairLink::note(const QString& text, const QString& project)
{
    shown_.push_back(text);
    routines::message(text, 1);
    // The dossier log keeps what went wrong, under the project when there is one.
    try {
        logDossier(session_, project, QStringLiteral("P"), text, userName, now());
    } catch (const Error&) { // the message was shown: a log that cannot be written loses nothing stored
    }
}

QString RepairLink::exchangeFolder(const QString& kind, const QString& way) const
{
    return QDir(settings_.communicationFolder)
        .filePath(QStringLiteral("Communicatie/") + kind + QLatin1Char('/') + way);
}

QString RepairLink::takeLogin(const QString& intermediary)
{
    PlatformLogin fresh;
    if (QString refused = platformLogin(session_, intermediary, fresh); !refused.isEmpty())
        return refused;
    login_ = fresh;
    return {};
}

QString RepairLink::stepCounter()
{
    const schema::InformexLogins& il = schema::informex_logins;
    routines::PrivateArea logins(session_, il);
    logins->setOrder(il.code);
    // A number that the login's row does not keep could be sent twice: then nothing is drawn.
    if (!logins->seek(padded(login_.intermediary, 10), true))
        return QStringLiteral("Login voor Informex niet gevonden : ") + login_.intermediary.trimmed();
    if (!logins->tryLock())
        return QStringLiteral("Login voor Informex in gebruik : ") + login_.intermediary.trimmed();
    logins->set(il.il_nr, logins->current()[il.il_nr].toInt() + 1);
    logins->commit();
    logins->unlock();
    login_.counter = QStringLiteral("%1").arg((login_.counter.toLongLong() + 1) % 1000000, 6, 10, QLatin1Char('0'));
    return {};
}

QString RepairLink::readMailbox(const QDate& date)
{
    batch_.clear();
    dossiernr_.clear();
    if (QString refused = takeLogin({}); !refused.isEmpty())
        return refused;
    batch_ = QStringLiteral("@A@000@K@09");
    if (date.isValid()) {
        const QString d = date.toString(QStringLiteral("ddMMyy"));
        batch_ += QStringLiteral("@05@") + d + QStringLiteral("@06@") + d;
    }
    batch_ += QLatin1Char('@');
    return {};
}

QString RepairLink::readInsurers()
{
    batch_.clear();
    dossiernr_.clear();
    if (QString refused = takeLogin({}); !refused.isEmpty())
        return refused;
    batch_ = QStringLiteral("@A@903@K@001@");
    return {};
}

bool RepairLink::checkFields()
{
    const QString head = QStringLiteral("Dossier : ") + dossiernr_ + QLatin1Char('/') + crlf + crlf;
    return fieldsFilled(
        map_, ClaimRecord(datarecord_), head, [this](const QString& text) { note(text, dossiernr_); },
        [this](const QString& text) {
            shown_.push_back(text);
            routines::message(text, 1);
        });
}

std::optional<QString> RepairLink::makeProjectMessage(const data::Record& project)
{
    // The reply of a send is read into the one project it carried.
    if (!batch_.isEmpty())
        return QStringLiteral("Niet doorgestuurd");
    datarecord_ = project;
    dossiernr_ = project[pj.ph_nr].trimmed();
    if (!checkFields())
        return QStringLiteral("Niet doorgestuurd");
    if (login_.intermediary.isEmpty()) {
        if (QString refused = takeLogin(project[pj.ph_hersteller]); !refused.isEmpty())
            return refused;
    } else if (QString refused = stepCounter(); !refused.isEmpty()) {
        return refused;
    }
    const QString number = project[pj.ph_inform_nr].trimmed();
    QString text = QStringLiteral("@A@504@K@")
        + itemValue(number.isEmpty() ? QStringLiteral("D") + dossiernr_ + QLatin1Char('N')
                                     : zeroPadded(number, 7) + QLatin1Char('N'))
        + QLatin1Char('@');

    // The map's expressions may name the stored project, its customer and its vehicle.
    routines::PrivateArea projects(session_, pj);
    projects->setOrder(pj.code);
    routines::PrivateArea customers(session_, schema::klpx);
    customers->setOrder(schema::klpx.code);
    routines::PrivateArea vehicles(session_, schema::f_plpx);
    vehicles->setOrder(schema::f_plpx.code);
    const auto refuse = [this](const QString& why) -> std::optional<QString> {
        note(why, dossiernr_);
        return std::nullopt;
    };
    if (!projects->seek(padded(dossiernr_, 8), true))
        return refuse(QStringLiteral("Ongeldige dossier"));
    if (!customers->seek(padded(project[pj.ph_klt], 6), true))
        return refuse(QStringLiteral("Ongeldige klant"));
    if (!vehicles->seek(padded(project[pj.ph_wagen], 6), true))
        return refuse(QStringLiteral("Ongeldige wagen"));
    ClaimRecord record(datarecord_);
    Evaluator eval(record);
    eval.addRow(QStringLiteral("f_pjhpx"), projects->current());
    eval.addRow(QStringLiteral("klpx"), customers->current());
    eval.addRow(QStringLiteral("f_plpx"), vehicles->current());
    for (const FieldMapRow& row : map_) {
        if (!row.exportRow || row.expr.trimmed().isEmpty() || row.informnr.trimmed().isEmpty())
            continue;
        Value v;
        try {
            if (!eval.holds(row.expiff))
                continue;
            v = eval.evaluate(row.expr);
        } catch (const std::exception&) {
            note(QStringLiteral("Ongeldige expressie : ") + row.expr, dossiernr_);
            continue;
        }
        if (!hasValue(v) && !row.doorsturenleeg)
            continue;
        QString value = projectValue(v);
        if (row.maxlen > 0)
            value = value.left(row.maxlen);
        text += item(row.informnr.trimmed(), value);
    }
    const QString infopad = project[pj.ph_infopad_gegevens];
    if (!infopad.trimmed().isEmpty()) {
        qsizetype at = -1;
        for (int n = 0; n < 3 && (at = infopad.indexOf(QLatin1Char('@'), at + 1)) >= 0; ++n) { }
        text += (at < 0 ? infopad : infopad.mid(at + 1)).trimmed();
    }
    batch_ += text;
    return QString();
}

bool RepairLink::runToolbox(const QString& archive, const QString& in, const QString& out)
{
    const auto folder
        = [](const QString& path) { return QDir::toNativeSeparators(QDir(path).absolutePath() + QLatin1Char('/')); };
    const QStringList arguments {
        QStringLiteral("-jar"),
        QDir(settings_.toolboxFolder).filePath(archive),
        QStringLiteral("-accessNr=") + login_.accessNr,
        QStringLiteral("-accessPass=") + login_.accessPw,
        QStringLiteral("-intermediary=") + login_.intermediary,
        QStringLiteral("-password=") + login_.intermediaryPw,
        QStringLiteral("-environment=") + settings_.environment.trimmed().toLower(),
        QStringLiteral("-agreement=") + settings_.agreement.trimmed(),
        QStringLiteral("-checkDigit=") + login_.counter,
        QStringLiteral("-inputPath=") + folder(in),
        QStringLiteral("-outputPath=") + folder(out),
    };
    QProcess process;
    process.setProgram(settings_.java.trimmed().isEmpty() ? QStringLiteral("java") : settings_.java.trimmed());
    process.setArguments(arguments);
    process.setWorkingDirectory(settings_.toolboxFolder);
    process.start();
    if (!process.waitForStarted()) {
        note(QStringLiteral("Informex toolbox kan niet starten : ") + process.errorString(), dossiernr_);
        return false;
    }
    ui::Progress progress(QStringLiteral("Bezig met Informex ..."));
    while (!process.waitForFinished(100))
        progress.step();
    return true;
}

QString RepairLink::inUse()
{
    shown_.push_back(QStringLiteral("Informex is in gebruik"));
    routines::message(shown_.back(), 6);
    return shown_.back();
}

QString RepairLink::write()
{
    // One workstation at a time empties, fills and reads the exchange folders.
    LinkLock lock(dossierFolder_);
    if (!lock.take())
        return inUse();
    const QString in = exchangeFolder(QStringLiteral("Data"), QStringLiteral("In"));
    const QString out = exchangeFolder(QStringLiteral("Data"), QStringLiteral("Out"));
    const QString data = QDir(in).filePath(QStringLiteral("data.txt"));
    {
        QSaveFile file(data);
        if (!emptyFolder(in) || !emptyFolder(out) || !file.open(QIODevice::WriteOnly)) {
            note(QStringLiteral("Fout bij het aanmaken van het exportbestand"), dossiernr_);
            return QStringLiteral("Fout bij het aanmaken van het exportbestand");
        }
        file.write(messageLines(batch_).toLatin1());
        if (!file.commit()) {
            note(QStringLiteral("Fout bij het aanmaken van het exportbestand"), dossiernr_);
            return QStringLiteral("Fout bij het aanmaken van het exportbestand");
        }
    }
    const QString archive = makeStampFolder(QDir(dossierFolder_).filePath(QStringLiteral("Informex/Send")), now());
    if (!archive.isEmpty())
        QFile::copy(data, QDir(archive).filePath(QStringLiteral("data.txt")));
    batch_.clear();
    const QString result = QDir(out).filePath(QStringLiteral("result.txt"));
    if (!runToolbox(QStringLiteral("HTB-data.jar"), in, out) || !QFile::exists(result)) {
        lock.release();
        note(QStringLiteral("mislukt"), dossiernr_);
        return QStringLiteral("mislukt");
    }
    readReply(result, false, false);
    lock.release();
    if (showResult)
        showResult(result);
    return {};
}

QString RepairLink::sendPhotos(const data::Record& project)
{
    const QString code = project[pj.ph_nr].trimmed();
    // While a project's message waits, its reply belongs to that project.
    if (batch_.isEmpty())
        dossiernr_ = code;
    const QDir photos(QDir(dossierFolder_).filePath(QStringLiteral("fotos/") + code));
    const QString number = project[pj.ph_inform_nr].trimmed();
    const QString in = exchangeFolder(QStringLiteral("Fotos"), QStringLiteral("In"));
    const QString out = exchangeFolder(QStringLiteral("Fotos"), QStringLiteral("Out"));
    LinkLock lock(dossierFolder_);
    if (!lock.take())
        return inUse();
    if (!emptyFolder(in) || !emptyFolder(out)) {
        note(QStringLiteral("Fout bij het aanmaken van het exportbestand"), code);
        return QStringLiteral("Fout bij het aanmaken van het exportbestand");
    }
    if (login_.intermediary.isEmpty())
        if (QString refused = takeLogin(project[pj.ph_hersteller]); !refused.isEmpty())
            return refused;
    if (!photos.exists() || number.isEmpty())
        return QStringLiteral("Geen foto's of informexnr");
    const QStringList files = photos.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
        return QStringLiteral("Geen foto's bij dossier");
    const QDir target(QDir(in).filePath(zeroPadded(number, 8) + QStringLiteral(".004")));
    QDir().mkpath(target.path());
    int copied = 0;
    int leftOut = 0;
    for (const QString& photo : files) {
        // Two digits name a photo: a number is never used twice.
        if (copied == 99) {
            ++leftOut;
            continue;
        }
        const QString from = photos.filePath(photo);
        const QString to = target.filePath(QStringLiteral("%1.jpg").arg(copied + 1, 2, 10, QLatin1Char('0')));
        if (!QFile::copy(from, to)) {
            note(QStringLiteral("Probleem bij kopieren van ") + QDir::toNativeSeparators(from)
                     + QStringLiteral(" naar ") + QDir::toNativeSeparators(to),
                 code);
            continue;
        }
        ++copied;
    }
    if (leftOut > 0)
        note(QString::number(leftOut) + QStringLiteral(" foto's niet doorgestuurd: hoogstens 99 per dossier"), code);
    const bool sent = runToolbox(QStringLiteral("HTB-pictures.jar"), in, out)
        && QFile::exists(QDir(out).filePath(QStringLiteral("result.txt")));
    lock.release();
    if (!sent) {
        note(QStringLiteral("mislukt"), code);
        return QStringLiteral("mislukt");
    }
    shown_.push_back(QStringLiteral("fotos zijn doorgestuurd"));
    routines::message(shown_.back(), 2);
    return {};
}

std::optional<office::ClaimsLink::Read> RepairLink::getrecord(int n)
{
    if (n < 1 || n > static_cast<int>(records_.size()))
        return std::nullopt;
    const ReplyRecord& r = records_[static_cast<size_t>(n - 1)];
    return Read {r.dossier, r.data};
}

void RepairLink::removerecord(int n)
{
    if (n >= 1 && n <= static_cast<int>(records_.size()))
        records_.erase(records_.begin() + (n - 1));
}

} // namespace orv::claims
