// Parameterised queries over the dictionary's tables, with outer joins, run into an in-memory cursor;
// and updatable views over such a query (write-through or working copy, also over a join).
//
//     Query q(db);
//     auto h = q.from(f_hfpx);
//     auto k = q.leftJoin(klpx, q.col(klpx.kl_cod) == h.col(f_hfpx.hf_klt));
//     q.where(h.col(f_hfpx.hf_dat) >= Param("van")).orderBy(h.col(f_hfpx.hf_nr));
//     q.select(h.all()).select(k.col(klpx.kl_naam));
//     auto cursor = q.bind("van", QDate(2026, 1, 1)).run("lijst");
#pragma once

#include "platform/data/database.h"
#include "platform/data/stream.h"

#include <functional>
#include <memory>

namespace orv::data {

class DataSession;

// A column of a table in a query: the table's alias there and the field.
struct Col {
    QString alias;
    const TableDef* table = nullptr;
    int field = -1;
    bool upper = false;
    [[nodiscard]] const FieldDef& def() const { return table->field(field); }
    [[nodiscard]] Col upperCased() const
    {
        Col c = *this;
        c.upper = true;
        return c;
    }
};

// A named parameter, bound when the query runs.
struct Param {
    explicit Param(QString n) : name(std::move(n)) { }
    QString name;
};

// A condition over columns, constants and parameters; rendered to SQL with bound values.
class Cond {
public:
    Cond() = default;
    // A condition written in SQL by the program (never with user text in it).
    static Cond raw(QString sql);
    [[nodiscard]] bool empty() const { return !node_; }

    friend Cond operator&&(const Cond& a, const Cond& b);
    friend Cond operator||(const Cond& a, const Cond& b);
    friend Cond operator!(const Cond& a);

    struct Node;
    explicit Cond(std::shared_ptr<Node> n) : node_(std::move(n)) { }
    [[nodiscard]] const std::shared_ptr<Node>& node() const { return node_; }

private:
    std::shared_ptr<Node> node_;
};

struct Cond::Node {
    enum Kind { Raw, Compare, And, Or, Not, In, Prefix, Match, Contains } kind = Raw;
    QString op; // Raw: the SQL; Compare: =, <>, <, <=, >, >=
    Col left;
    std::optional<Col> rightCol;
    std::optional<Value> rightValue;
    std::optional<QString> rightParam;
    std::vector<Value> list; // In
    std::shared_ptr<Node> a, b;
};

Cond operator==(const Col& a, const Col& b);
Cond operator==(const Col& a, const Value& v);
Cond operator==(const Col& a, const Param& p);
Cond operator!=(const Col& a, const Value& v);
Cond operator!=(const Col& a, const Param& p);
Cond operator<(const Col& a, const Value& v);
Cond operator<(const Col& a, const Param& p);
Cond operator<=(const Col& a, const Value& v);
Cond operator<=(const Col& a, const Param& p);
Cond operator>(const Col& a, const Value& v);
Cond operator>(const Col& a, const Param& p);
Cond operator>=(const Col& a, const Value& v);
Cond operator>=(const Col& a, const Param& p);
Cond in(const Col& a, std::vector<Value> values);
// Text that begins with the value (the value is a parameter, never a pattern).
Cond beginsWith(const Col& a, const Value& v);
Cond beginsWith(const Col& a, const Param& p);
// Text that matches a pattern: "*" any run of characters, "?" any one, every other character itself.
// The pattern is a parameter. On an upper-cased column an upper-cased pattern matches in any letter case.
Cond matches(const Col& a, const Value& pattern);
// Text that holds the value anywhere, in its letter case (a plain substring: the value is a parameter, never a
// pattern). An empty value is held by every text.
Cond contains(const Col& a, const Value& v);

class Query {
public:
    explicit Query(Database& db) : db_(&db) { }

    // A table of the query; returns a handle to name its columns.
    class TableRef {
    public:
        TableRef() = default;
        TableRef(const TableDef* t, QString alias) : table_(t), alias_(std::move(alias)) { }
        template <class T> [[nodiscard]] Col col(const Field<T>& f) const { return Col {alias_, table_, f.index}; }
        [[nodiscard]] Col col(const QString& field) const;
        [[nodiscard]] std::vector<Col> all() const;
        [[nodiscard]] const TableDef& table() const { return *table_; }
        [[nodiscard]] const QString& alias() const { return alias_; }

    private:
        const TableDef* table_ = nullptr;
        QString alias_;
    };

    TableRef from(const TableDef& t, const QString& alias = {});
    TableRef join(const TableDef& t, const Cond& on, const QString& alias = {});
    TableRef leftJoin(const TableDef& t, const Cond& on, const QString& alias = {});
    Query& where(const Cond& c);
    // A routine as a predicate: evaluated per row in C++ on the result (after the SQL part).
    Query& where(std::function<bool(const Record&)> routine);
    Query& select(const Col& c, const QString& as = {});
    Query& select(const std::vector<Col>& cols);
    Query& orderBy(const Col& c, bool ascending = true);
    Query& showDeleted(bool on = true);
    // At most `n` rows, the first in the query's order (0: all).
    Query& limit(int n);
    Query& bind(const QString& name, const Value& v);

    // Runs the query into a new cursor of that name. Rows of an outer join without a partner give blanks.
    // The statement and the cursor's definition are made at the first run and kept for the next ones, with
    // only the parameters bound anew; changing the query (its tables, conditions, columns, order, limit)
    // makes them again, as does a change of structure in the database for the statement.
    std::unique_ptr<Cursor> run(const QString& cursorName);
    // The query as a cursor that reads its rows while it is walked (see StreamCursor), on a statement of its
    // own, standing on its first row: for a print of more rows than are to be held.
    std::unique_ptr<StreamCursor> stream(const QString& cursorName);
    // The SQL text and parameters as they would run (for tests and diagnostics).
    QString sql(std::vector<SqlValue>* params = nullptr) const;

    struct Selected {
        Col col;
        QString as;
    };
    [[nodiscard]] const std::vector<Selected>& selected() const { return selected_; }
    [[nodiscard]] const TableRef& main() const { return tables_.front().ref; }
    [[nodiscard]] const std::vector<std::pair<QString, const TableDef*>> tableAliases() const;

private:
    struct Joined {
        TableRef ref;
        enum Kind { From, Inner, Left } kind;
        Cond on;
    };
    // The condition's SQL, its parameters added to `params`; without `withText` the parameters alone.
    QString render(const Cond::Node& n, std::vector<SqlValue>& params, bool withText = true) const;
    // The parameters of the statement, in the order of its marks.
    std::vector<SqlValue> parameters() const;
    SqlValue bound(const Col& c, const Value& v) const;
    [[nodiscard]] std::vector<Selected> columns() const;
    // The FROM and WHERE clauses, their parameters added to `params`; without the joins marked in `left`.
    QString fromWhere(std::vector<SqlValue>& params, const std::vector<bool>& left = {}) const;
    // The statement; of the selected columns only those marked in `read` when that is given (the others
    // give NULL), and without the outer joins that then add nothing.
    QString statement(std::vector<SqlValue>& params, const std::vector<bool>* read) const;
    // Whether the outer join at that place finds at most one row for each and nothing but its columns names
    // it (nor, with `ordered`, the order): without it the rows stay the same, less those columns.
    [[nodiscard]] bool addsOnlyColumns(size_t table, bool ordered) const;
    // Makes the SQL and the cursor's definition when they are not made yet; the parameters to run them with.
    std::vector<SqlValue> plan(const QString& cursorName);
    Query& changed()
    {
        plan_.reset();
        return *this;
    }

    // What a run makes once: the SQL, the definition of its cursors and the prepared statement.
    struct Plan {
        QString sql;
        QString cursorName;
        std::shared_ptr<const CursorDef> definition;
        std::vector<const FieldDef*> sources; // the dictionary field of each selected column
        Statement* statement = nullptr;
        quint64 generation = 0; // the database's statement generation `statement` belongs to
    };

    Database* db_;
    std::vector<Joined> tables_;
    std::vector<Cond> where_;
    std::vector<std::function<bool(const Record&)>> routines_;
    std::vector<Selected> selected_;
    std::vector<std::pair<Col, bool>> order_;
    std::map<QString, Value> params_;
    bool showDeleted_ = false;
    int limit_ = 0;
    std::shared_ptr<Plan> plan_;
    friend class View;
};

// An updatable view: a query whose rows can be changed, added and deleted, and written back to the
// tables they came from. Write-through writes each change at once; a working copy keeps the changes
// until commit(), which writes them all in one transaction and refuses rows that others changed meanwhile.
class View {
public:
    enum class Mode { WriteThrough, WorkingCopy };
    // `updatable`: the aliases of the tables whose fields may be written; the first is where new rows go.
    View(DataSession& session, Query query, const QString& alias, Mode mode, std::vector<QString> updatable = {});
    ~View();

    // Binds the parameter and runs the query again; the cursor under the alias holds the rows.
    Cursor& requery();
    Query& query() { return query_; }
    [[nodiscard]] Cursor& cursor() const { return *cursor_; }
    // Writes the working copy's changes. On an error nothing is written and the changes stay.
    void commit(bool force = false);
    void revert();

private:
    void writeRow(const Record& before, const Record& after, const Record* original);
    struct Mapping {
        int cursorField;
        QString alias;
        const TableDef* table;
        int field;
    };

    DataSession* session_;
    Query query_;
    QString alias_;
    Mode mode_;
    std::vector<QString> updatable_;
    std::vector<Mapping> mappings_;
    std::map<QString, int> recnoFields_; // alias -> cursor field holding that table's record number
    Cursor* cursor_ = nullptr;
};

} // namespace orv::data
