// A data session: a set of work areas by alias, with its own exact and deleted settings and its own
// record locks. A form with a private data session has one of its own.
#pragma once

#include "platform/data/area.h"
#include "platform/data/database.h"
#include "platform/data/workarea.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace orv::data {

class Cursor;

// One turn of the user's work: the handling of a key or a click, or the typing of one document line. Within
// a turn a row sought twice by the same key is read once, unless this program wrote its table meanwhile
// (a row read under a record lock is always read afresh); outside a turn every seek reads. Turns that overlap
// are one turn, which ends with the last of them, whatever the order they end in.
class Turn {
public:
    Turn();
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    // The turn in progress; 0 outside any.
    [[nodiscard]] static quint64 current();
};

class DataSession {
public:
    explicit DataSession(std::shared_ptr<Database> db);
    ~DataSession();
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;

    [[nodiscard]] Database& database() const { return *db_; }
    [[nodiscard]] const std::shared_ptr<Database>& databasePtr() const { return db_; }

    // The table's work area, opened when it is not open yet; it becomes the current area.
    WorkArea& select(const TableDef& table);
    template <class T> WorkArea& select(const T& table) requires std::is_base_of_v<TableDef, T>
    {
        return select(static_cast<const TableDef&>(table));
    }
    // By alias: an open area, else a dictionary table of that name. Throws Missing when neither.
    Area& select(const QString& alias);
    // A second work area on a table under another alias.
    WorkArea& open(const TableDef& table, const QString& alias);
    // Adds a cursor under its alias (replacing one of the same alias); the session owns it.
    Cursor& addCursor(std::unique_ptr<Cursor> cursor);
    // Adds any area under its alias in the same way (a cursor that streams its rows).
    Area& addArea(std::unique_ptr<Area> area);
    [[nodiscard]] Area* find(const QString& alias) const;
    [[nodiscard]] Area* current() const { return current_; }
    void close(const QString& alias);
    void closeAll();
    [[nodiscard]] std::vector<QString> aliases() const;

    // SET EXACT and SET DELETED: exact comparison off and deleted rows hidden by default.
    void setExact(bool on) { exact_ = on; }
    [[nodiscard]] bool exact() const { return exact_; }
    void setShowDeleted(bool on) { showDeleted_ = on; }
    [[nodiscard]] bool showDeleted() const { return showDeleted_; }
    [[nodiscard]] const bool& exactRef() const { return exact_; }
    [[nodiscard]] const bool& showDeletedRef() const { return showDeleted_; }

    // Called by an area after it wrote rows; other areas on the same table re-read their current row.
    void tableWritten(const TableDef& table, const WorkArea* writer);

    // The exact seeks of the turn in areas without filter or key range, by table, order and key.
    [[nodiscard]] SoughtRow& sought(const TableDef& table, int order, const QString& key);

private:
    std::shared_ptr<Database> db_;
    std::map<QString, std::unique_ptr<Area>> areas_; // by lower-case alias
    Area* current_ = nullptr;
    bool exact_ = false;
    bool showDeleted_ = false;
    quint64 soughtTurn_ = 0;
    std::map<std::tuple<const TableDef*, int, QString>, SoughtRow> sought_;
};

// Finds a dossier's database by its name, for tables of another dossier. The shell registers how names
// resolve to connection texts; opened databases are kept for the run.
class Dossiers {
public:
    static void setResolver(std::function<QString(const QString& dossier)> resolver);
    // The dossier's database, opened once per run (names in any letter case). An unknown name raises Missing.
    static std::shared_ptr<Database> open(const QString& dossier, const Dictionary& dictionary = Dictionary::program());
    static void forget();
};

} // namespace orv::data
