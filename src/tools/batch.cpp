/*
 * Collects encoded rows and writes them with multi-row INSERT statements inside transactions of a
 * set size. add() appends a row's values to one flat buffer; a full buffer goes through
 * runPending(), which opens a transaction if none is open, runs the statement prepared for that
 * row count and commits once enough rows are in it. finish() has to end the work: it writes the
 * incomplete last group and commits, while the destructor rolls back a transaction that is still
 * open.
 */
#include "tools/batch.h"

#include "platform/data/storage.h"

#include <QStringList>
#include <algorithm>

namespace orv::tools {

namespace {

// Well below the engines' limits on parameters per statement (SQLite 32766, PostgreSQL 65535).
constexpr int kMaxParameters = 30000;
constexpr int kMaxRowsPerStatement = 100;

} // namespace

BatchInsert::BatchInsert(data::Database& db, const data::TableDef& table, std::vector<int> fields, bool recordNumbers,
                         int rowsPerTransaction)
    : db_(db), table_(table), fields_(std::move(fields)), recordNumbers_(recordNumbers),
      rowsPerTransaction_(std::max(1, rowsPerTransaction)),
      columns_(static_cast<int>(fields_.size()) + (recordNumbers ? 2 : 0))
{
    // With 24 columns 30000 / 24 = 1250, cut to 100 rows; the parameter limit takes over above 300
    // columns, where 400 columns give 75 rows.
    rowsPerStatement_ = std::clamp(kMaxParameters / std::max(1, columns_), 1, kMaxRowsPerStatement);
    pending_.reserve(static_cast<size_t>(rowsPerStatement_ * columns_));
}

BatchInsert::~BatchInsert()
{
    if (!open_)
        return;
    // A destructor must not throw, least of all while another error unwinds the stack.
    try {
        db_.rollback();
    } catch (...) {
        // The connection is gone; so is its transaction.
    }
}

data::SqlValue BatchInsert::encode(int n, const Value& v) const
{
    return data::storage::encode(db_.dialect(), table_.field(fields_.at(static_cast<size_t>(n))), v);
}

data::Statement& BatchInsert::statementFor(int rows)
{
    // A full group and a shorter last one need different SQL text, so the prepared statements are
    // kept by row count.
    auto it = statements_.find(rows);
    if (it != statements_.end())
        return *it->second;
    QStringList cols;
    if (recordNumbers_)
        cols << QStringLiteral("rec_no") << QStringLiteral("rec_deleted");
    for (int f : fields_)
        cols << data::storage::quoteIdentifier(table_.field(f).name);
    QStringList marks;
    for (int i = 0; i < columns_; ++i)
        marks << QStringLiteral("?");
    const QString one = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList values;
    for (int r = 0; r < rows; ++r)
        values << one;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                            .arg(data::storage::quoteIdentifier(table_.name()), cols.join(QStringLiteral(", ")),
                                 values.join(QStringLiteral(", ")));
    return *statements_.emplace(rows, db_.connection().prepare(sql)).first->second;
}

void BatchInsert::runPending()
{
    if (pendingRows_ == 0)
        return;
    if (!open_) {
        db_.begin();
        open_ = true;
    }
    data::Statement& st = statementFor(pendingRows_);
    st.execute(pending_);
    st.finish();
    rows_ += pendingRows_;
    inTransaction_ += pendingRows_;
    pending_.clear();
    pendingRows_ = 0;
    if (inTransaction_ >= rowsPerTransaction_) {
        // Cleared before the commit, so that the destructor does not roll back after a commit that
        // threw.
        open_ = false;
        inTransaction_ = 0;
        db_.commit();
    }
}

void BatchInsert::add(std::vector<data::SqlValue>&& row)
{
    if (static_cast<int>(row.size()) != columns_)
        throw Error(
            ErrorKind::Internal,
            QStringLiteral("%1 waarden voor %2 kolommen van %3").arg(row.size()).arg(columns_).arg(table_.name()));
    for (auto& v : row)
        pending_.push_back(std::move(v));
    if (++pendingRows_ == rowsPerStatement_)
        runPending();
}

void BatchInsert::finish()
{
    runPending();
    if (open_) {
        open_ = false;
        inTransaction_ = 0;
        db_.commit();
    }
}

} // namespace orv::tools
