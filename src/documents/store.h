// The stored lines of one document kind, written with what they book: each write of a line and its booking
// is one short transaction, the articles' locks taken before it, so that a failure leaves the line and the
// stock wholly as they were before or wholly as after. A document form writes through its line grids and
// the same ledger; a routine without a form (a conversion, the undo of a dead workstation's entry) writes
// through this.
//
//     documents::LineStore store(ledger);
//     Record line = store.blank("A", "00000012");
//     line.set(receipt.rl_art, code);
//     line.set(receipt.rl_aant, Decimal(5));
//     const qint64 recno = store.insert(line);
//     store.arrived(store.lines("A", "00000012"));   // a receipt books when the goods arrive
#pragma once

#include "documents/ledger.h"
#include "platform/data/workarea.h"

#include <memory>
#include <optional>
#include <vector>

namespace orv::data {
class Query;
}

namespace orv::documents {

// The stored lines of one document of the kind (its kind when the table has one, its number), in section and
// code order, each with its record number.
[[nodiscard]] std::vector<data::Record> storedLines(data::Database& db, const LineFields& fields, const QString& kind,
                                                    const QString& number);

// The same for a reader that reads the lines of its documents again and again (a document form): the statement is
// made at the first read, and each read after it binds the kind and the number.
class StoredLines {
public:
    StoredLines(data::Database& db, const LineFields& fields);
    ~StoredLines();
    StoredLines(const StoredLines&) = delete;
    StoredLines& operator=(const StoredLines&) = delete;

    [[nodiscard]] std::vector<data::Record> of(const QString& kind, const QString& number);

private:
    LineFields fields_;
    std::unique_ptr<data::Query> query_;
    int recordColumn_ = -1;
};

class LineStore {
public:
    explicit LineStore(Ledger& ledger) : ledger_(&ledger) { }

    [[nodiscard]] Ledger& ledger() const { return *ledger_; }
    // A new line of the document: its kind (when the table has one) and number set.
    [[nodiscard]] data::Record blank(const QString& kind, const QString& number) const;
    // The document's stored lines, in section and code order.
    [[nodiscard]] std::vector<data::Record> lines(const QString& kind, const QString& number) const;
    // Stores a new line and books it; returns its record number.
    qint64 insert(const data::Record& line);
    // Writes the changed fields of a stored line (its change marks) and books the difference.
    void update(const data::Record& line);
    // Deletes a stored line and reverses what it booked, as told.
    void remove(const data::Record& line, const Ledger::Reversal& how = {});
    // Deletes every line of the document, each reversed as told, in one transaction, with `alongside` (the
    // document's other rows) inside it.
    void removeAll(const QString& kind, const QString& number, const Ledger::Reversal& how = {},
                   const std::function<void()>& alongside = {});
    // The event of an event-booking document happened for these lines: each books its difference now.
    void arrived(const std::vector<data::Record>& lines);

private:
    Ledger* ledger_;
};

} // namespace orv::documents
