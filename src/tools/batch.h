// Many rows into one table fast: multi-row prepared INSERT statements, one transaction per batch.
//
//     BatchInsert in(db, schema::f_arpx, {f_arpx.ar_grc.index, f_arpx.ar_cod.index});
//     in.add({in.encode(0, Value("KRA")), in.encode(1, Value("EH-100"))});
//     in.finish();
#pragma once

#include "platform/data/database.h"

#include <map>
#include <memory>
#include <vector>

namespace orv::tools {

class BatchInsert {
public:
    // The rows give one value per field of `fields`, in the engine's stored form; with `recordNumbers` two
    // values come first: the record number and the deletion mark (0/1). Columns left out take their blanks.
    BatchInsert(data::Database& db, const data::TableDef& table, std::vector<int> fields, bool recordNumbers = false,
                int rowsPerTransaction = 20000);
    // Rolls back the batch that was not finished.
    ~BatchInsert();
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    // The stored form of a value for the n-th field of `fields`.
    [[nodiscard]] data::SqlValue encode(int n, const Value& v) const;
    void add(std::vector<data::SqlValue>&& row);
    // Writes what is left and commits.
    void finish();
    [[nodiscard]] qint64 rows() const { return rows_; }

private:
    data::Statement& statementFor(int rows);
    void runPending();

    data::Database& db_;
    const data::TableDef& table_;
    std::vector<int> fields_;
    bool recordNumbers_;
    int rowsPerTransaction_;
    int rowsPerStatement_;
    int columns_;
    std::vector<data::SqlValue> pending_;
    int pendingRows_ = 0;
    int inTransaction_ = 0; // rows written in the open transaction
    bool open_ = false;
    qint64 rows_ = 0;
    std::map<int, std::unique_ptr<data::Statement>> statements_;
};

} // namespace orv::tools
