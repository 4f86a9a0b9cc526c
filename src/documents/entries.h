// Documents being entered. A workstation that draws a new document's number keeps a note of it
// (schema::docentry) under the note's record lock until the document is saved or undone, so that every drawn
// number is either used or given back, even when the workstation dies: at the next start the notes whose lock
// is free are found, and what their documents booked and stored is undone and their numbers given back.
//
//     documents::Entry entry(session, "f_hfpx");
//     entry.begin("F", number, "FAK"); // the number is drawn from its series
//     entry.setCustomer(customer);    // whose empties the lines book
//     entry.end();                    // saved, or undone
//
// Each kind of document says how its entry is undone (its lines reversed, its rows removed), by the name of its
// header table; `recoverEntries` runs them at start.
#pragma once

#include "platform/data/record.h"

#include <QString>
#include <functional>

namespace orv::data {
class DataSession;
}

namespace orv::documents {

class Entry {
public:
    Entry(data::DataSession& session, QString table);
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // Notes the document as being entered (a note of another number ends first); its lock is held.
    void begin(const QString& kind, const QString& number, const QString& series, const QString& customer = {});
    void setCustomer(const QString& customer);
    // The document was saved or undone: the note goes.
    void end();
    // The note goes inside the caller's transaction (the save of the document, a number given back), so that
    // the two never part; `released` lets its lock go once that transaction is committed.
    void drop();
    void released();
    [[nodiscard]] bool active() const { return recno_ > 0; }
    [[nodiscard]] const QString& number() const { return number_; }

private:
    data::DataSession* session_;
    QString table_;
    QString number_;
    QString customer_;
    qint64 recno_ = 0;
};

// Undoes the entry of a document whose workstation died: the note (table, kind, number, series, customer) as
// stored. It runs `dropNote` inside the transaction that removes the document's rows, so that the note goes
// with them.
using EntryUndo
    = std::function<void(data::DataSession& session, const data::Record& note, const std::function<void()>& dropNote)>;
void registerEntryUndo(const QString& table, EntryUndo undo);

// Undoes every entry whose note's lock is free; the number undone. A note of a table without an undo stays.
int recoverEntries(data::DataSession& session);

} // namespace orv::documents
