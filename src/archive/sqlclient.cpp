/*
 * Runs SQL statements for screens against an outside database, opening a connection for each call
 * and dropping it afterwards. The operations hand their work as a lambda to guarded, which
 * connects, runs it and turns a thrown Error into a failure value plus sql_errormessage. Rows that
 * are read go into results_ under a trimmed, lower-case name and outlive the connection, so result
 * can be called at any later time.
 */
#include "archive/sqlclient.h"

#include "platform/base/error.h"
#include "platform/base/text.h"

namespace orv::archive {

namespace {

bool isIdentity(const QString& column)
{
    return column.trimmed().compare(QLatin1String("id"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The target is worked out once, here, from the member, because the parameter has already been
// moved from. Operations connect by target_, so assigning connectionstring afterwards does not
// redirect them.
SqlClient::SqlClient(QString connectionString, QString baseFolder)
    : connectionstring(std::move(connectionString)), target_(storeTarget(connectionstring, baseFolder))
{ }

// Clears the error, connects, runs the body and disconnects; a failure gives `failed` and its reason.
template <class F> auto SqlClient::guarded(F&& body, decltype(body()) failed) -> decltype(body())
{
    sql_errormessage.clear();
    if (target_.isEmpty()) {
        sql_errormessage = QStringLiteral("No connectionstring");
        return failed;
    }
    try {
        open_ = data::openConnection(target_);
        // Counts up with each successful connect, so the handle tells one connection from the
        // next; a failed connect leaves the previous number.
        connection = ++handles_;
        auto answer = body();
        open_.reset();
        return answer;
    } catch (const Error& e) {
        // Dropped on failure too, so that no connection stays open between operations.
        open_.reset();
        sql_errormessage = e.message();
        return failed;
    }
}

int SqlClient::query(const QString& statement, const QString& name)
{
    return guarded(
        [&] {
            StoreRows rows;
            runStatement(*open_, statement, {}, &rows);
            // Reached only when the statement succeeded: after a failure an earlier result of the
            // same name is still there.
            results_.insert(name.trimmed().toLower(), rows);
            return static_cast<int>(rows.size());
        },
        -1);
}

bool SqlClient::cursor(const QString& table, const QString& name)
{
    return guarded(
        [&] {
            StoreRows rows;
            // The condition is false for every row, so only the column names arrive.
            runStatement(*open_, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 2"), {}, &rows);
            results_.insert(name.trimmed().toLower(), rows);
            return true;
        },
        false);
}

int SqlClient::insert(const QString& table, const SqlRecord& record)
{
    if (record.empty()) {
        sql_errormessage = QStringLiteral("No record to insert");
        return -1;
    }
    return guarded(
        [&] {
            QStringList columns, marks;
            std::vector<data::SqlValue> params;
            for (const auto& [column, value] : record) {
                // The database numbers the row itself: a record of id = 7 and name = A becomes
                // INSERT INTO t (name) VALUES (?) with one parameter.
                if (isIdentity(column))
                    continue;
                columns << column;
                marks << QStringLiteral("?");
                params.push_back(value);
            }
            const qint64 n
                = runStatement(*open_,
                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                               params, nullptr);
            // The identity of the new row, on the same connection; a table without one leaves 0.
            insert_id = 0;
            // Both queries answer for the current connection only, so they must run before guarded
            // drops it. A failure here is swallowed because the row is already in; the insert
            // still counts as done.
            try {
                StoreRows id;
                runStatement(*open_,
                             open_->dialect() == data::Dialect::Postgres
                                 ? QStringLiteral("SELECT lastval() AS id")
                                 : QStringLiteral("SELECT last_insert_rowid() AS id"),
                             {}, &id);
                insert_id = id.text(0, QStringLiteral("id")).toLongLong();
            } catch (const Error&) { }
            return static_cast<int>(n);
        },
        -1);
}

int SqlClient::update(const QString& table, const QString& condition, const std::optional<SqlRecord>& record)
{
    return guarded(
        [&] {
            QString sql = QStringLiteral("UPDATE ") + table;
            std::vector<data::SqlValue> params;
            if (record) {
                QStringList sets;
                for (const auto& [column, value] : *record) {
                    if (isIdentity(column))
                        continue;
                    sets << column.trimmed().toLower() + QStringLiteral(" = ?");
                    // Only the record's values become parameters, in the order of their marks. The
                    // condition therefore has to carry its own values as text: naam = X with
                    // condition nr = 5 gives SET naam = ? WHERE nr = 5.
                    params.push_back(value);
                }
                sql += QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                    + condition;
            } else {
                sql += u' ' + condition;
            }
            return static_cast<int>(runStatement(*open_, sql, params, nullptr));
        },
        -1);
}

bool SqlClient::exec(const QString& statement)
{
    return guarded(
        [&] {
            open_->exec(statement);
            return true;
        },
        false);
}

const StoreRows* SqlClient::result(const QString& name) const
{
    const auto it = results_.find(name.trimmed().toLower());
    // Points into results_, so finish with it before the next query or cursor call, which may
    // replace the rows.
    return it == results_.end() ? nullptr : &it.value();
}

} // namespace orv::archive
