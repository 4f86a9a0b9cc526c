/*
 * Sends, delivers and clears messages that travel as rows of one shared table. Writers append rows
 * addressed to a user, to everybody or to the system name, and leesbericht polls for them,
 * broadcasts before personal messages. All of them reach the table through openfile, which opens
 * it on first use and keeps the work area until close. A personal message is marked in its row
 * once delivered, while a broadcast stays unmarked for the other sessions and is remembered in
 * lastsystemmessage instead.
 */
#include "routines/messagestore.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "routines/dates.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/messages.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSysInfo>
#include <atomic>

namespace orv::routines {

using schema::berichten;

namespace {

// The addressee of answers to a session search, and the sender shown on broadcasts.
const QString systemName = QStringLiteral("_SYSTEEM");
const QString everybody = QStringLiteral("*");

QString hhmm(const QDateTime& t)
{
    return t.time().toString(QStringLiteral("HH:mm"));
}

// A name as the 20 characters of the table hold it.
QString cut(const QString& name)
{
    return text::trimRight(name.left(berichten.br_voor.def().width));
}

// The record numbers of the rows not delivered yet for one addressee, in the order they were written.
std::vector<qint64> openRows(data::WorkArea& a, const QString& to)
{
    data::SavedState keep(a);
    a.setOrder(berichten.Open);
    // Callers mark or remove the rows they get, which changes what counts as open. Gathering the
    // numbers first keeps the walk independent of that, but a row may have changed by the time it
    // is visited, so callers look at it again.
    std::vector<qint64> out;
    const QString name = cut(to);
    // The key is padded to the full column width so that a search for "Jan" does not settle on
    // "Janssens"; the comparison ends the walk at the first row of another name.
    for (a.seek(text::padRight(name, berichten.br_voor.def().width), true);
         !a.eof() && text::trimRight(a[berichten.br_voor]) == name; a.skip())
        out.push_back(a.recno());
    return out;
}

// The delivery moment of a repeating message moved on: first the days, then the calendar months (onto
// the last day of a month that lacks the day).
QDate nextOccurrence(const QDate& from, int months, int days)
{
    // The order matters: 30 January plus 1 day and 1 month gives 31 January and then the last day
    // of February, whereas months first would end on 1 March in a common year.
    return from.addDays(days).addMonths(months);
}

} // namespace

MessageStore::MessageStore() = default;
MessageStore::~MessageStore() = default;

QString MessageStore::newId()
{
    // Milliseconds since 2000 in base 36 (eight characters until 2089), the next value when the clock has
    // not moved, and one character per process against another program writing in the same millisecond.
    static std::atomic<long long> last {0};
    static const QChar salt = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                  .at(static_cast<qsizetype>(QRandomGenerator::global()->bounded(36)));
    constexpr long long epoch = 946684800000LL;
    const long long now = clock::now().toMSecsSinceEpoch() - epoch;
    long long previous = last.load();
    long long next = 0;
    // A failed exchange loads the value another thread stored into previous, and the next try
    // counts on from there. With last at 1000 and a clock at 1000 or set back to 990, the result
    // is 1001.
    do {
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    // The fixed length of ten characters comes from the padding: 1001 is RT in base 36 and becomes
    // 000000RT between the underscore and the process character.
    return QLatin1Char('_') + QString::number(next, 36).toUpper().rightJustified(8, QLatin1Char('0')).right(8) + salt;
}

QString MessageStore::workstationId()
{
    QString user = qEnvironmentVariable("USERNAME");
    // USERNAME is the Windows variable; USER is the one set on Unix systems.
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    return text::upper(QSysInfo::machineHostName()) + QStringLiteral(" # ") + user;
}

data::WorkArea& MessageStore::openfile()
{
    if (area_)
        return *area_;
    session::App& app = session::app();
    std::shared_ptr<data::Database> db;
    if (!app.messageDossier.trimmed().isEmpty()) {
        // The completed name is written back to the application object, so other readers of
        // messageDossier see it with the ending. The test is case-sensitive.
        if (!app.messageDossier.contains(QLatin1String(".DOS")))
            app.messageDossier += QStringLiteral(".DOS");
        const QString path = QDir::toNativeSeparators(
            QDir(app.programFolder).filePath(app.messageDossier + QStringLiteral("/data/") + berichten.name()));
        try {
            db = data::Dossiers::open(app.messageDossier);
            // A dossier without the table and one that fails to open both end with an empty db,
            // which brings up the message and then the fallback to the session's own database.
            if (!db->tableExists(berichten))
                db.reset();
        } catch (const Error&) {
            db.reset();
        }
        if (!db)
            session::Dsp_Message(QStringLiteral("Berichten bestand niet gevonden : ") + path);
    }
    if (!db)
        db = app.databasePtr();
    if (!db)
        throw Error(ErrorKind::Missing, QStringLiteral("Geen dossier geopend"));
    // The data session owns the work area; area_ only points into it and must not outlive it. That
    // is why close clears the pointer before it drops the session.
    session_ = std::make_unique<data::DataSession>(db);
    area_ = &session_->select(berichten);
    return *area_;
}

void MessageStore::close()
{
    area_ = nullptr;
    session_.reset();
    // Another table may be opened next, so its first broadcast has to count as new. Reopening the
    // same table hands out a broadcast that is still there once more.
    lastsystemmessage.clear();
}

QString MessageStore::zendbericht(const QString& from, const QString& to, const QString& subject, const QString& text,
                                  const QDate& deliveryDate, const QString& deliveryTime, int everyMonths,
                                  int everyDays)
{
    data::WorkArea& a = openfile();
    QStringList addressees;
    if (text::trim(to).isEmpty()) {
        // The users come from the session's own database, even when the messages are kept in a
        // separate message dossier.
        data::Query q(session::app().database());
        auto u = q.from(schema::users);
        q.select(u.col(schema::users.us_naam));
        auto rows = q.run(QStringLiteral("berichten_users"));
        for (rows->goTop(); !rows->eof(); rows->skip())
            addressees << rows->current()[schema::users.us_naam];
    } else {
        addressees << to;
    }
    const QDateTime now = clock::now();
    QString id;
    // All rows of one sending are written together or not at all. Without any addressee nothing is
    // appended and the returned identifier stays empty.
    data::Transaction t(a.database());
    for (const QString& who : addressees) {
        id = newId();
        data::Record r(berichten);
        r.set(berichten.br_type, QStringLiteral("B"));
        r.set(berichten.br_van, from);
        r.set(berichten.br_voor, who);
        r.set(berichten.br_onderwerp, subject);
        r.set(berichten.br_bericht, text);
        r.set(berichten.br_levdat, deliveryDate);
        r.set(berichten.br_levuur, deliveryTime);
        // Negative intervals are stored as 0, which leesbericht takes as not repeating.
        r.set(berichten.br_hhmaand, Decimal(std::max(everyMonths, 0)));
        r.set(berichten.br_hhdagen, Decimal(std::max(everyDays, 0)));
        r.set(berichten.br_datzend, now.date());
        r.set(berichten.br_uurzend, hhmm(now));
        r.set(berichten.br_id, id);
        a.appendRecord(r);
    }
    t.commit();
    return id;
}

std::optional<MessageStore::Message> MessageStore::leesbericht()
{
    data::WorkArea& a = openfile();
    data::Database& db = a.database();

    // A broadcast first: only the first one, once per session.
    const std::vector<qint64> broadcasts = openRows(a, everybody);
    if (!broadcasts.empty() && a.goTo(broadcasts.front()) && !a.isDeleted()) {
        const QString id = text::trim(a[berichten.br_id]);
        if (id != text::trim(lastsystemmessage)) {
            // The row itself is not marked, because every other session still has to find it. Only
            // this session's memory keeps it from coming back at the next poll.
            lastsystemmessage = id;
            return Message {systemName, a[berichten.br_onderwerp], a[berichten.br_bericht], a[berichten.br_id]};
        }
    }

    const QString user = session::app().userName;
    if (text::trim(user).isEmpty())
        return std::nullopt;
    for (qint64 recno : openRows(a, user)) {
        if (!a.goTo(recno) || a.isDeleted())
            continue;
        const QDate date = a[berichten.br_levdat];
        // Without a valid date the message is due at once, whatever its delivery time says.
        if (date.isValid() && MinutesFromNow(date, a[berichten.br_levuur]) > Decimal())
            continue; // not due yet
        // Another session of the user may be delivering it: pass it over until the next poll.
        if (!a.tryLock())
            continue;
        // The lock of this row goes at the end, also when the next occurrence was appended meanwhile.
        struct Unlock {
            data::WorkArea& area;
            qint64 recno;
            // Appending the next occurrence moves the work area to the new row, so it first
            // returns to the locked one. This object is declared before the transaction and
            // therefore destroyed after it: the lock lasts until the transaction has ended.
            ~Unlock()
            {
                if (area.recno() != recno)
                    area.goTo(recno);
                area.unlock();
            }
        } unlock {a, recno};
        // The row was listed before the lock was taken, so another session may have delivered or
        // deleted it in between.
        if (a.isDeleted() || a[berichten.br_getoond])
            continue; // delivered meanwhile
        // Copied before the marks are set; both the next occurrence and the returned message are
        // built from this copy.
        const data::Record row = a.current();
        const QDateTime now = clock::now();
        const int months = static_cast<int>(row[berichten.br_hhmaand].toInt());
        const int days = static_cast<int>(row[berichten.br_hhdagen].toInt());
        data::Transaction t(db);
        a.set(berichten.br_getoond, true);
        a.set(berichten.br_datontvang, now.date());
        a.set(berichten.br_uurontvang, hhmm(now));
        // The series counts on from the delivery date, not from today. A monthly message of 1
        // March first read on 10 May is followed by one for 1 April, which is due at the next
        // poll, until the date lies ahead.
        if (months > 0 || days > 0) {
            data::Record next = row;
            next.setRecno(0);
            next.set(berichten.br_getoond, false);
            next.set(berichten.br_datontvang, QDate());
            next.set(berichten.br_uurontvang, QString());
            // Without a delivery date the series counts from today, so that its next one lies ahead.
            next.set(berichten.br_levdat, nextOccurrence(date.isValid() ? date : now.date(), months, days));
            a.appendRecord(next);
        }
        t.commit();
        return Message {text::trimRight(row[berichten.br_van]), row[berichten.br_onderwerp], row[berichten.br_bericht],
                        row[berichten.br_id]};
    }
    return std::nullopt;
}

void MessageStore::writeSystemRow(const QString& to, const QString& subject, const QString& text, const QString& id)
{
    data::WorkArea& a = openfile();
    data::Record r(berichten);
    // An answer carries the user's name, so the asking session can tell who replied; other system
    // rows come from the system name.
    r.set(berichten.br_van, to == systemName ? session::app().userName : systemName);
    r.set(berichten.br_voor, to);
    r.set(berichten.br_onderwerp, subject);
    r.set(berichten.br_bericht, text);
    r.set(berichten.br_id, id);
    a.appendRecord(r);
}

void MessageStore::sendid(const QString& id)
{
    // The identifier of the request is reused for the answer, which ties the two together.
    writeSystemRow(systemName, QStringLiteral("*ID"), workstationId(), id);
}

QString MessageStore::askid()
{
    data::WorkArea& a = openfile();
    // Marking the old answers and writing the new request succeed or fail as one, so answers to an
    // earlier search do not mix with the new ones.
    data::Transaction t(a.database());
    for (qint64 recno : openRows(a, systemName))
        if (a.goTo(recno) && text::trim(a[berichten.br_onderwerp]) == QLatin1String("*ID"))
            a.set(berichten.br_getoond, true);
    const QString id = newId();
    writeSystemRow(everybody, QStringLiteral("*ID"), QString(), id);
    t.commit();
    return id;
}

void MessageStore::sendsystemmessage(const QString& text)
{
    writeSystemRow(everybody, QStringLiteral("*MS"), text, newId());
}

void MessageStore::sendclose()
{
    writeSystemRow(everybody, QStringLiteral("*CL"), QString(), newId());
}

void MessageStore::removesystemmessages()
{
    data::WorkArea& a = openfile();
    data::Transaction t(a.database());
    for (const QString& to : {systemName, everybody})
        for (qint64 recno : openRows(a, to))
            if (a.goTo(recno) && !a.isDeleted())
                a.remove();
    t.commit();
}

bool MessageStore::delmessage(const QString& id)
{
    data::WorkArea& a = openfile();
    // The work area is left in this order afterwards; openRows sets its own order and does not
    // depend on it.
    a.setOrder(berichten.Id);
    if (!a.seek(text::padRight(id, berichten.br_id.def().width), true) || !a.tryLock())
        return false;
    a.remove();
    a.unlock();
    return true;
}

MessageStore& messageStore()
{
    // Created at the first call and shared by the whole process, so the open table and the last
    // handled broadcast are common to all callers.
    static MessageStore store;
    return store;
}

} // namespace orv::routines
