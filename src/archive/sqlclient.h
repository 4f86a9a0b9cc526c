// A small client of an outside SQL database for screens that need one: it reads statements into named
// results, inserts and updates from records of column values and runs commands. Like the archive
// connector it holds a connection string and opens one connection per operation; no operation shows a
// message: a failure answers -1 or false and says why in `sql_errormessage`. Table names, column lists and
// conditions are statement text of the calling code; the values of records are always parameters.
#pragma once

#include "archive/store.h"
#include "platform/base/value.h"

#include <QMap>

namespace orv::archive {

// A record: column name and value, in order. A column named "id" (in any case) is the identity column and
// is never written.
using SqlRecord = std::vector<std::pair<QString, data::SqlValue>>;

class SqlClient {
public:
    explicit SqlClient(QString connectionString, QString baseFolder = {});

    QString connectionstring;
    int connection = -1; // the handle of the last connection opened
    QString sql_errormessage;
    qint64 insert_id = 0;
    Value sql_par_1, sql_par_2, sql_par_3, sql_par_4; // free for the caller

    // Runs the statement into the result `name`; the number of its rows, or -1.
    int query(const QString& statement, const QString& name);
    // An empty result with the table's columns under `name`.
    bool cursor(const QString& table, const QString& name);
    // Inserts the record; the rows inserted (insert_id takes the new row's identity), or -1.
    int insert(const QString& table, const SqlRecord& record);
    // With a record: sets its columns where the condition holds. Without: "UPDATE table " + the condition,
    // which then holds the SET clause too. The rows changed, or -1.
    int update(const QString& table, const QString& condition, const std::optional<SqlRecord>& record = {});
    bool exec(const QString& statement);

    // A result by its name (any case); null when there is none.
    [[nodiscard]] const StoreRows* result(const QString& name) const;

private:
    template <class F> auto guarded(F&& body, decltype(body()) failed) -> decltype(body());
    QString target_;
    std::unique_ptr<data::Connection> open_;
    int handles_ = 0;
    QMap<QString, StoreRows> results_;
};

} // namespace orv::archive
