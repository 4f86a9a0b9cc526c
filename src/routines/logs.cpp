/*
 * Writes and reads the shared logs and bookkeeping records through a data session, next to some
 * pure text matching on interest strings. The overloads without a session pass defaultSession() to
 * the full versions. Table work mostly runs in a PrivateArea that ends with the call, with its
 * order set before the seek that depends on it. A journal claim is the exception that outlives its
 * area: Logging_Dagboek leaves the row locked and releaseDagboek must find the same row again to
 * free it. Labels, kinds and settings come from the host's hooks.
 */
#include "routines/logs.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/storage.h"
#include "routines/host.h"
#include "routines/scoped.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/logs.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>

namespace orv::routines {

using schema::archief_log;
using schema::klant_log;
using schema::logging_boekingen;

namespace {

// Adds 20 to the highest code and fills with zeros to six characters: "000040" gives "000060". A
// blank or non-numeric code counts as 0, so the first line gets "000020". The leading zeros make
// text order agree with numeric order, which both searches for the highest code need.
QString nextDetail(const QString& highest)
{
    bool ok = false;
    const int n = text::trim(highest).toInt(&ok);
    return text::padLeft(QString::number((ok ? n : 0) + 20), 6).replace(QLatin1Char(' '), QLatin1Char('0'));
}

QString highestLineInTable(data::Database& db, const QString& customer)
{
    // Rows marked as deleted do not count, so the code of a deleted last line can be given out
    // again.
    data::Statement& st = db.statement(QStringLiteral("SELECT MAX(kl_det) FROM klant_log WHERE rec_deleted = 0 AND "
                                                      "kl_klant = ?"));
    st.execute({data::storage::encode(db.dialect(), klant_log.kl_klant.def(), Value(customer))});
    QString highest;
    if (st.next())
        highest = data::storage::decode(db.dialect(), klant_log.kl_det.def(), st.column(0)).text();
    st.finish();
    return highest;
}

// Reads past the end and blanks as "0", so strings of different lengths can be compared position
// by position: position 3 of "1" is not "1".
bool digit(const QString& s, qsizetype i, QChar c)
{
    const QChar have = i < s.size() ? s.at(i) : QLatin1Char('0');
    return (have == QLatin1Char(' ') ? QLatin1Char('0') : have) == c;
}

bool customerKind(const QString& kind)
{
    static const QStringList kinds {QStringLiteral("LVB"), QStringLiteral("IVF"), QStringLiteral("VKF"),
                                    QStringLiteral("VKN"), QStringLiteral("WKF"), QStringLiteral("ORD")};
    return kinds.contains(text::upper(text::trim(kind)));
}

// Draws nine characters at random and does not check that the result is unused; the caller has to
// do that.
QString newArchiveId()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString id = QStringLiteral("_");
    for (int i = 0; i < 9; ++i)
        id += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return id;
}

QString loginName()
{
    // Windows sets USERNAME; other systems usually set USER.
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    return QSysInfo::machineHostName() + QLatin1Char('#') + user;
}

} // namespace

void KlantLog_Add(data::DataSession& session, int kind, const QString& customer, const QString& text)
{
    data::Record row(klant_log);
    row.set(klant_log.kl_klant, customer);
    row.set(klant_log.kl_type, QStringLiteral("I"));
    row.set(klant_log.kl_user, session::app().userName);
    const QDateTime now = clock::now();
    row.set(klant_log.kl_datum, now.date());
    row.set(klant_log.kl_uur, now.time().toString(QStringLiteral("HH:mm:ss")));
    row.set(klant_log.kl_oms, text);
    if (kind == 0 || kind == 1) {
        row.set(klant_log.kl_det, nextDetail(highestLineInTable(session.database(), customer)));
        auto& table = session.select(klant_log);
        table.appendRecord(row);
        table.commit();
        table.goTop();
        return;
    }
    // The row goes into the view the form already has open, so it is not committed here.
    data::Area* view = session.find(QStringLiteral("vwklant_log"));
    if (!view)
        throw Error(ErrorKind::Missing, "Tabel vwklant_log is niet geopend");
    QString highest;
    {
        data::SavedState keep(*view);
        // The search must see every row of the view, since a line hidden by a filter could hold
        // the highest code. The block ends the life of `keep` before the new row is appended.
        view->setOrder(-1);
        view->clearFilter();
        for (view->goTop(); !view->eof(); view->skip(1)) {
            const QString det = view->value(QStringLiteral("kl_det")).text();
            if (text::comparePadded(det, highest) > 0)
                highest = det;
        }
    }
    row.set(klant_log.kl_det, nextDetail(highest));
    view->appendRecord(row);
}

void KlantLog_Add(int kind, const QString& customer, const QString& text)
{
    KlantLog_Add(defaultSession(), kind, customer, text);
}

// With selection "110" and customer "100", option 1 is true at position 0, option 2 fails at
// position 1, option 3 fails at position 0 and option 4 fails at position 1. A selection without
// any "1" gives true for options 2 and 3 but false for option 1. An unknown option number works as
// option 1.
bool intresseSelect(const QString& customer, const QString& selection, int option)
{
    const qsizetype n = std::max(customer.size(), selection.size());
    const QChar one = QLatin1Char('1');
    switch (option) {
    case 2:
    case 3:
        for (qsizetype i = 0; i < n; ++i) {
            const bool wanted = digit(selection, i, one);
            const bool has = digit(customer, i, one);
            // Option 2 fails on a wanted interest the customer lacks, option 3 on a wanted
            // interest the customer has; unwanted positions do not matter.
            if (wanted && has != (option == 2))
                return false;
        }
        return true;
    case 4:
        for (qsizetype i = 0; i < n; ++i) {
            if (digit(selection, i, one) != digit(customer, i, one))
                return false;
        }
        return true;
    default:
        for (qsizetype i = 0; i < n; ++i) {
            if (digit(selection, i, one) && digit(customer, i, one))
                return true;
        }
        return false;
    }
}

QString Oms_Interesse(const QString& interests, const QStringList& labels)
{
    QStringList names;
    // Positions without a label are skipped: "101" with the labels A, B and C gives "A+C".
    for (qsizetype i = 0; i < interests.size() && i < labels.size(); ++i) {
        if (interests.at(i) == QLatin1Char('1'))
            names << text::trim(labels.at(i));
    }
    return text::padRight(names.join(QLatin1Char('+')), 200);
}

QString Oms_Interesse(const QString& interests)
{
    // Without the hook the label list is empty and the result is 200 blanks.
    return Oms_Interesse(interests, host().interestLabels ? host().interestLabels() : QStringList());
}

QString logTypeOms(const QString& kind)
{
    if (!host().logTypes)
        return {};
    const QString k = text::trim(kind);
    for (const auto& [label, code] : host().logTypes()) {
        // A blank kind matches nothing, even when the list holds an entry with a blank code.
        if (text::trim(code) == k && !k.isEmpty())
            return label;
    }
    return {};
}

QString Update_Archief_Log(data::DataSession& session, const QString& kind, const QString& number,
                           const QString& relation, const QDate& date, const QString& journal, const Decimal& amount,
                           const QString& id)
{
    PrivateArea a(session, archief_log);
    a->setOrder(archief_log.code);
    if (text::trim(id).isEmpty()) {
        QString fresh;
        // Draws again while the identifier is already in the table, so the new row cannot take
        // over an existing one's identifier.
        do {
            fresh = newArchiveId();
        } while (a->seek(fresh, true));
        data::Record row(archief_log);
        row.set(archief_log.al_id, fresh);
        row.set(archief_log.al_document_type, kind);
        row.set(archief_log.al_document_nr, number);
        row.set(archief_log.al_document_datum, date);
        row.set(archief_log.al_relatie_soort, customerKind(kind) ? QStringLiteral("K") : QStringLiteral("L"));
        row.set(archief_log.al_relatie_nr, relation);
        row.set(archief_log.al_dagboek, journal);
        row.set(archief_log.al_bedrag, amount);
        a->appendRecord(row);
        return fresh;
    }
    // An identifier that is not found adds no row and is still returned as given. On a found row
    // the relation kind stays as it was when the row was added.
    if (a->seek(id, true)) {
        // With row buffering the six changes are held together until the commit.
        a->setBuffering(data::Buffering::Row);
        a->set(archief_log.al_document_type, kind);
        a->set(archief_log.al_document_nr, number);
        a->set(archief_log.al_document_datum, date);
        a->set(archief_log.al_relatie_nr, relation);
        a->set(archief_log.al_dagboek, journal);
        a->set(archief_log.al_bedrag, amount);
        a->commit();
    }
    return id;
}

QString Update_Archief_Log(const QString& kind, const QString& number, const QString& relation, const QDate& date,
                           const QString& journal, const Decimal& amount, const QString& id)
{
    return Update_Archief_Log(defaultSession(), kind, number, relation, date, journal, amount, id);
}

bool digitaal_archief_log(const QString& message)
{
    QString folder = text::trim(setting(QStringLiteral("digitaal_archief_logging_directory")).text());
    if (folder.isEmpty())
        folder = QDir::rootPath();
    folder = QDir::fromNativeSeparators(folder);
    if (!QDir().mkpath(folder)) {
        // The parameter `message` hides the function of that name, hence the qualified call.
        routines::message(QStringLiteral("Problemen tijdens het aanmaken van de log directory"));
        return false;
    }
    const QDateTime now = clock::now();
    const QString line = now.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ")
        + now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + loginName() + QStringLiteral(" - ")
        + text::trim(message) + QStringLiteral("\r\n");
    QFile f(QDir(folder).filePath(QStringLiteral("digitaalArchief.txt")));
    // Append mode keeps the earlier lines and creates the file when it is missing.
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly))
        return false;
    f.write(text::toCp1252(line));
    return true;
}

// The lock on the journal's row is the claim itself; the user and time stored in it only tell
// others who holds it. An empty result means the caller may go on.
QString Logging_Dagboek(data::DataSession& session, const QString& journal)
{
    PrivateArea a(session, logging_boekingen);
    a->setOrder(logging_boekingen.code);
    const QString user = session::app().user;
    if (!a->seek(journal, true)) {
        data::Record row(logging_boekingen);
        row.set(logging_boekingen.lb_dagboek, journal);
        row.set(logging_boekingen.lb_user, user);
        row.set(logging_boekingen.lb_datetime, clock::now());
        a->appendRecord(row);
        a->tryLock();
        return {};
    }
    // A refused lock means the journal is claimed elsewhere; the name shown is the one the holder
    // stored in the row.
    if (!a->tryLock()) {
        return QStringLiteral("Gebruiker ")
            + text::padRight(a->current()[logging_boekingen.lb_user], logging_boekingen.lb_user.def().width)
            + QStringLiteral(" is aan het boeken");
    }
    // The lock is kept, for the data session, after this area is gone.
    a->set(logging_boekingen.lb_user, user);
    // Written only once the lock is held, so a refused attempt never replaces the holder's name
    // and time.
    a->set(logging_boekingen.lb_datetime, clock::now());
    return {};
}

QString Logging_Dagboek(const QString& journal)
{
    return Logging_Dagboek(defaultSession(), journal);
}

void releaseDagboek(data::DataSession& session, const QString& journal)
{
    PrivateArea a(session, logging_boekingen);
    a->setOrder(logging_boekingen.code);
    if (!a->seek(journal, true))
        return;
    // Unlocks until the row no longer counts as locked, so one release also ends a claim made
    // several times. A journal without a row has nothing to release.
    while (a->isLocked())
        a->unlock();
}

void releaseDagboek(const QString& journal)
{
    releaseDagboek(defaultSession(), journal);
}

QString Bepaal_Btw_Info_Aankoop(data::DataSession& session, const QString& account)
{
    using schema::rkpx;
    {
        PrivateArea a(session, rkpx);
        a->setOrder(rkpx.code);
        if (a->seek(account, true)) {
            const QString info = text::trim(a->current()[rkpx.rk_btwinfo]);
            if (!info.isEmpty())
                return info;
        }
    }
    // Reached when the account is unknown or its own VAT information is blank. The first two
    // characters decide: "604000" gives "H", "240000" gives "I", "280000" falls through to "B".
    const QString first = text::trim(account).left(2);
    if (first == QLatin1String("60"))
        return QStringLiteral("H");
    if (first >= QLatin1String("20") && first <= QLatin1String("27") && first.size() == 2)
        return QStringLiteral("I");
    if (first == QLatin1String("61"))
        return QStringLiteral("D");
    return QStringLiteral("B");
}

QString Bepaal_Btw_Info_Aankoop(const QString& account)
{
    return Bepaal_Btw_Info_Aankoop(defaultSession(), account);
}

bool KlantInBoekhouding(data::DataSession& session, const QString& customer)
{
    using schema::hipx;
    const Value setting = routines::setting(QStringLiteral("ms_lbj"));
    // The year may be stored as a number or as text; text that is not a number gives year 0.
    const int year = setting.type() == ValueType::Number ? static_cast<int>(setting.number().toInt())
                                                         : text::trim(setting.text()).toInt();
    PrivateArea a(session, hipx);
    a->setOrder(hipx.HI_I2);
    // Starts with the current bookkeeping year and stops at the first hit: for 2026 it tries 2026
    // down to 2021.
    for (int back = 0; back <= 5; ++back) {
        // The key follows the segments of the order HI_I2: the year in the field's own key form,
        // "K", then the trimmed customer.
        const QString key = data::keys::segmentText(hipx.hi_bkj.def(), false, Value(year - back)) + QStringLiteral("K")
            + text::trim(customer);
        if (a->seek(key, false))
            return true;
    }
    return false;
}

bool KlantInBoekhouding(const QString& customer)
{
    return KlantInBoekhouding(defaultSession(), customer);
}

} // namespace orv::routines
