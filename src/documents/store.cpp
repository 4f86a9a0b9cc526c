/*
 * Writes a document's lines through the ledger, so that a line and its booking are committed
 * together or not at all. `update`, `remove` and `removeAll` hand their table write as a lambda to
 * the ledger, which takes the locks and runs it in its transaction; `insert` and `arrived` set up
 * locks and transaction here. Reading goes through a statement that `StoredLines` builds once and
 * binds anew for each document.
 */
#include "documents/store.h"

#include "platform/data/query.h"
#include "platform/data/session.h"
#include "routines/stock.h"

namespace orv::documents {

using data::Record;

Record LineStore::blank(const QString& kind, const QString& number) const
{
    const LineFields& f = ledger_->fields();
    Record line(*f.table);
    put(line, f.kind, kind);
    line.set(f.number, number);
    return line;
}

StoredLines::StoredLines(data::Database& db, const LineFields& fields)
    : fields_(fields), query_(std::make_unique<data::Query>(db))
{
    const LineFields& f = fields_;
    data::Query& q = *query_;
    auto l = q.from(*f.table);
    // The condition on the kind exists only for a table with a kind field, so `of` binds `kind`
    // under the same test.
    if (present(f.kind))
        q.where(l.col(f.kind) == data::Param(QStringLiteral("kind")));
    q.where(l.col(f.number) == data::Param(QStringLiteral("number")));
    if (present(f.section))
        q.orderBy(l.col(f.section));
    if (present(f.code))
        q.orderBy(l.col(f.code));
}

// Defined here because the header only forward declares `Query`, and `unique_ptr` needs the whole
// type to delete it.
StoredLines::~StoredLines() = default;

std::vector<Record> StoredLines::of(const QString& kind, const QString& number)
{
    const LineFields& f = fields_;
    data::Query& q = *query_;
    if (present(f.kind))
        q.bind(QStringLiteral("kind"), Value(kind));
    q.bind(QStringLiteral("number"), Value(number));
    auto result = q.run(QStringLiteral("_store_lines"));
    // Looked up after the first run and kept, since later reads run the same statement.
    if (recordColumn_ < 0)
        recordColumn_ = result->table().fieldIndex(QStringLiteral("_rec_") + q.main().alias());
    std::vector<Record> out;
    out.reserve(result->rows().size());
    for (const Record& r : result->rows()) {
        Record row(*f.table);
        for (int i = 0; i < f.table->fieldCount(); ++i)
            row.load(i, r.value(i));
        row.setRecno(r.value(recordColumn_).number().toInt());
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<Record> storedLines(data::Database& db, const LineFields& f, const QString& kind, const QString& number)
{
    return StoredLines(db, f).of(kind, number);
}

std::vector<Record> LineStore::lines(const QString& kind, const QString& number) const
{
    return storedLines(ledger_->session().database(), ledger_->fields(), kind, number);
}

qint64 LineStore::insert(const Record& line)
{
    data::Database& db = ledger_->session().database();
    // The order of locks, `keep` and transaction matters: an exception ends the transaction first,
    // then puts the ledger's memory back, and releases the locks last.
    const auto locks = ledger_->lockArticlesOf({line});
    Ledger::Keep keep(*ledger_);
    data::Transaction tx(db);
    Record row = line;
    const qint64 recno = db.insertRow(*ledger_->fields().table, row);
    row.setRecno(recno);
    // Entered as booking nothing, the line differs by all it says: under `onEveryChange` a
    // quantity of 5 books 5.
    ledger_->added(recno);
    ledger_->reconcile(row);
    tx.commit();
    keep.keep();
    return recno;
}

void LineStore::update(const Record& line)
{
    data::Database& db = ledger_->session().database();
    ledger_->writeAndBook(line, [&] { db.updateRow(*ledger_->fields().table, line, nullptr, true); });
}

void LineStore::remove(const Record& line, const Ledger::Reversal& how)
{
    data::Database& db = ledger_->session().database();
    ledger_->removeAndReverse({line}, how, [&] { db.setDeleted(*ledger_->fields().table, line.recno(), true); });
}

void LineStore::removeAll(const QString& kind, const QString& number, const Ledger::Reversal& how,
                          const std::function<void()>& alongside)
{
    const std::vector<Record> all = lines(kind, number);
    data::Database& db = ledger_->session().database();
    ledger_->removeAndReverse(all, how, [&] {
        for (const Record& l : all)
            db.setDeleted(*ledger_->fields().table, l.recno(), true);
        // Runs inside the same transaction, so a failure here undoes the deletions and reversals
        // too.
        if (alongside)
            alongside();
    });
}

void LineStore::arrived(const std::vector<Record>& lines)
{
    data::Database& db = ledger_->session().database();
    const auto locks = ledger_->lockArticlesOf(lines);
    const LineFields& f = ledger_->fields();
    Ledger::Keep keep(*ledger_);
    data::Transaction tx(db);
    for (const Record& l : lines) {
        ledger_->event(l);
        // What arrived is kept with the line.
        if (present(f.bookedQuantity)) {
            // With the change marks cleared, the booked quantity is the only field written. If 3
            // was booked and the line now says 5, `event` books 2 and the row keeps 5.
            Record row = l;
            row.clearChanges();
            row.set(f.bookedQuantity, ledger_->booked(storedRecno(l)).quantity);
            if (row.anyChanged())
                db.updateRow(*f.table, row, nullptr, true);
        }
    }
    tx.commit();
    keep.keep();
}

} // namespace orv::documents
