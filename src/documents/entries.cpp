#include "documents/entries.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "schema/documents.h"
#include "session/app.h"

#include <map>
#include <optional>

namespace orv::documents {

using data::Record;
using schema::docentry;

namespace {
// The row under a note's record number may be a newer note's: a removed row's number can be handed out again.
bool sameEntry(const Record& a, const Record& b)
{
    for (const auto* f : {&docentry.de_table, &docentry.de_kind, &docentry.de_number, &docentry.de_series})
        if (text::trim(a[*f]) != text::trim(b[*f]))
            return false;
    return true;
}

std::map<QString, EntryUndo>& undos()
{
    static std::map<QString, EntryUndo> all;
    return all;
}
} // namespace

Entry::Entry(data::DataSession& session, QString table) : session_(&session), table_(std::move(table)) { }

void Entry::begin(const QString& kind, const QString& number, const QString& series, const QString& customer)
{
    if (active() && number_ == text::trim(number))
        return;
    end();
    data::Database& db = session_->database();
    Record note(docentry);
    note.set(docentry.de_table, table_);
    note.set(docentry.de_kind, kind);
    note.set(docentry.de_number, text::trim(number));
    note.set(docentry.de_series, series);
    note.set(docentry.de_customer, customer);
    note.set(docentry.de_station, session::app().workstation);
    note.set(docentry.de_started, clock::now());
    // The lock says the entry is alive; it goes with the program, however that ends. It is taken before the
    // note can be seen, so that no start elsewhere takes a live entry for a dead one.
    data::Transaction tx(db);
    const qint64 recno = db.insertRow(docentry, note);
    db.tryLockRecord(session_, docentry, recno);
    tx.commit();
    recno_ = recno;
    number_ = text::trim(number);
    customer_ = text::trim(customer);
}

void Entry::setCustomer(const QString& customer)
{
    const QString now = text::trim(customer);
    if (!active() || customer_ == now)
        return;
    data::Database& db = session_->database();
    Record row(docentry);
    row.setRecno(recno_);
    row.set(docentry.de_customer, now);
    // Often inside the transaction of a line: the note knows the customer once that is committed.
    data::SingleWrite tx(db);
    db.updateRow(docentry, row, nullptr, true);
    tx.commit();
    db.afterCommit([this, now] { customer_ = now; });
}

void Entry::end()
{
    if (!active())
        return;
    data::Database& db = session_->database();
    data::Transaction tx(db);
    db.deleteRowForGood(docentry, recno_);
    tx.commit();
    db.unlockRecord(session_, docentry, recno_);
    recno_ = 0;
    number_.clear();
}

void Entry::drop()
{
    if (active())
        session_->database().deleteRowForGood(docentry, recno_);
}

void Entry::released()
{
    if (!active())
        return;
    session_->database().unlockRecord(session_, docentry, recno_);
    recno_ = 0;
    number_.clear();
}

void registerEntryUndo(const QString& table, EntryUndo undo)
{
    undos()[table] = std::move(undo);
}

int recoverEntries(data::DataSession& session)
{
    data::Database& db = session.database();
    if (!db.tableExists(docentry))
        return 0;
    std::vector<Record> notes;
    {
        auto& a = session.open(docentry, QStringLiteral("_entries"));
        for (a.goTop(); !a.eof(); a.skip())
            notes.push_back(a.current());
        session.close(QStringLiteral("_entries"));
    }
    int undone = 0;
    for (const Record& note : notes) {
        const auto it = undos().find(text::trim(note[docentry.de_table]));
        if (it == undos().end())
            continue;
        // A note whose lock is held belongs to a workstation that is still entering.
        if (db.isLockedBy(&session, docentry, note.recno()) || !db.tryLockRecord(&session, docentry, note.recno()))
            continue;
        // Read again under the lock: a start elsewhere may have undone it since the notes were read, and its
        // number may be in use again.
        const std::optional<Record> current = db.readRow(docentry, note.recno());
        if (!current || current->deleted() || !sameEntry(*current, note)) {
            db.unlockRecord(&session, docentry, note.recno());
            continue;
        }
        // One that cannot be undone now (an article held elsewhere) keeps its note for the next start; the
        // others go on.
        try {
            it->second(session, *current, [&db, &note] { db.deleteRowForGood(docentry, note.recno()); });
            ++undone;
        } catch (const Error&) { }
        db.unlockRecord(&session, docentry, note.recno());
    }
    return undone;
}

} // namespace orv::documents
