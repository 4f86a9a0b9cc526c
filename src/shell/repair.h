// The check and repair of one dossier's database while nobody works in it: each table brought up to the
// dictionary, its indexes rebuilt, its deleted rows packed away, and the rows of a primary key that is empty,
// malformed or doubled offered for deletion. The engine's own integrity check stands for an outside repair
// program of table files.
#pragma once

#include "platform/data/database.h"

#include <QString>
#include <functional>
#include <vector>

namespace orv::shell {

struct RepairOptions {
    bool repair = true; // rebuild the indexes of every table
    bool control = false; // full key check of every table
    bool pack = false; // remove the deleted rows
};

// The rows of a key check: every column of the table, then the record number and the deletion mark.
struct DoubtfulRows {
    QStringList headers;
    std::vector<QStringList> rows;
    std::vector<qint64> recnos;
};

class DatabaseRepair {
public:
    explicit DatabaseRepair(data::Database& db);

    // Told each step ("updating klpx..", "reparatie klpx..", "packing klpx..", "checking klpx..").
    std::function<void(const QString&)> status;
    // Shown to the user (a pack that failed).
    std::function<void(const QString&)> message;
    // Asks which doubtful rows to delete: the marks, or nullopt when the user cancelled.
    std::function<std::optional<std::vector<bool>>(const DoubtfulRows&)> pick;

    // Repairs one table; false when it is still not in line with the dictionary.
    bool table(const data::TableDef& t, const RepairOptions& options);
    // The live rows whose primary key is empty, holds a character that is not allowed, or is doubled (all
    // of a run of equal keys among the rows the tag's condition keeps). A table without a primary tag, or
    // whose key is one number, has none.
    DoubtfulRows doubtfulRows(const data::TableDef& t);
    // The key check: offers the doubtful rows and deletes those the user marks; true when it deleted any.
    bool keyCheck(const data::TableDef& t);

private:
    [[nodiscard]] bool current(const data::TableDef& t);
    void say(const QString& s) const;
    void tell(const Error& e) const;
    void update(const data::TableDef& t);

    data::Database& db_;
};

} // namespace orv::shell
