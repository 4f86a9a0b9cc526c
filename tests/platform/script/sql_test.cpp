// Filters turned into SQL must select exactly the rows that evaluating them selects. Each filter runs on a real
// SQLite table (and on PostgreSQL when ORV_TEST_PG names a server), its residual is tested on the rows returned,
// and the outcome is compared with evaluating the whole filter on the same rows in memory.
#include "platform/base/text.h"
#include "platform/script/memory_context.h"
#include "platform/script/sql.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace orv;
using namespace orv::script;

namespace {

// saldo is kept as text so that Decimal::of reads the exact amount, without a detour through
// floating point.
struct Row {
    int nr;
    const char* naam;
    const char* saldo;
    QDate datum;
    bool actief;
    const char* memo;
};

// The order matters: nr is the index plus one, and the tests turn a record number back into a row
// index by subtracting 1. An invalid QDate() stands for the empty date. The rows sit close to the
// edges of the filters: 10.00 and 10.01 around 10.005, "Jan" beside "Janssen" and "jan", and a
// name with brackets and a star for LIKE.
const Row kRows[] = {
    {1, "Jan", "10.00", QDate(2026, 1, 15), true, "notitie"},
    {2, "Janssen", "10.01", QDate(2026, 6, 30), false, "  "},
    {3, "Jan Peeters", "-5.50", QDate(), true, ""},
    {4, "Maes", "0.00", QDate(2026, 7, 1), true, "x "},
    {5, "Émile", "25.00", QDate(2025, 12, 31), false, "lang\nverhaal"},
    {6, "jan", "100.00", QDate(2026, 3, 1), true, "x"},
    {7, "", "0", QDate(), false, ""},
    {8, "Ja[n]*", "7.25", QDate(2026, 2, 2), true, "x"},
};

// Same order as the values that fill() pushes for a row.
const QStringList kFields = {QStringLiteral("kl_nr"),    QStringLiteral("kl_naam"),   QStringLiteral("kl_saldo"),
                             QStringLiteral("kl_datum"), QStringLiteral("kl_actief"), QStringLiteral("kl_memo")};

// The rows as a work area shows them: the name padded to its width of 20.
void fill(MemoryContext& c)
{
    std::vector<std::vector<Value>> rows;
    for (const Row& r : kRows)
        rows.push_back({Value(r.nr), Value(text::padRight(QString::fromUtf8(r.naam), 20)), Value(Decimal::of(r.saldo)),
                        Value(r.datum), Value(r.actief), Value::memo(QString::fromUtf8(r.memo))});
    c.addAlias(QStringLiteral("klpx"), kFields, std::move(rows));
    c.setVariable(QStringLiteral("lnnr"), 3);
    c.setVariable(QStringLiteral("lczoek"), "Jan");
    c.setVariable(QStringLiteral("lckwaad"), "x' OR 1=1 --");
    c.setVariable(QStringLiteral("ldvan"), QDate(2026, 7, 1));
    // True for odd numbers. It exists only in the context and has no SQL form, so a filter that
    // calls it leaves a residual.
    c.addRoutine(QStringLiteral("ctrl"),
                 [](std::span<const Value> a) { return Value(a[0].number().toInt() % 2 == 1); });
}

// Tells the compiler which columns exist and how the table stores them. The context is borrowed,
// not owned, and may be null when a filter has no variables to look up.
class TestScope : public SqlScope {
public:
    TestScope(SqlDialect d, Context* values) : dialect_(d), values_(values) { }
    SqlDialect dialect() const override { return dialect_; }
    Context* values() const override { return values_; }
    std::optional<SqlColumn> column(const QString& alias, const QString& field) const override
    {
        if (!alias.isEmpty() && alias != QLatin1String("klpx"))
            return std::nullopt;
        // On SQLite the numbers are stored as integers scaled by the column's decimals, so a saldo
        // of 10.5 is 1050 there; on PostgreSQL they are plain NUMERIC values. This must agree with
        // the CREATE TABLE and INSERT statements of the two backends.
        const bool sqlite = dialect_ == SqlDialect::Sqlite;
        if (field == QLatin1String("kl_nr"))
            return SqlColumn {field, ValueType::Number, 0, sqlite};
        if (field == QLatin1String("kl_naam"))
            return SqlColumn {field, ValueType::Text, 0, false};
        if (field == QLatin1String("kl_saldo"))
            return SqlColumn {field, ValueType::Number, 2, sqlite};
        if (field == QLatin1String("kl_datum"))
            return SqlColumn {field, ValueType::Date, 0, false};
        if (field == QLatin1String("kl_actief"))
            return SqlColumn {field, ValueType::Logical, 0, false};
        if (field == QLatin1String("kl_memo"))
            return SqlColumn {field, ValueType::Memo, 0, false};
        return std::nullopt;
    }

private:
    SqlDialect dialect_;
    Context* values_;
};

// Runs a WHERE clause whose ? marks are filled from params in order. The record numbers come back
// in ascending order, the same order evaluated() uses, so the two lists can be compared directly.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::vector<int> select(const QString& where, const std::vector<Value>& params) = 0;
};

// SQLite's own upper() changes only ASCII letters, so the compiled filters call this function
// instead. A NULL argument counts as empty text. SQLITE_TRANSIENT makes SQLite copy the result,
// which is needed because up ends with this call.
void sqliteUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray up = text::upper(QString::fromUtf8(s ? s : "")).toUtf8();
    sqlite3_result_text(ctx, up.constData(), static_cast<int>(up.size()), SQLITE_TRANSIENT);
}

class Sqlite : public Backend {
public:
    Sqlite()
    {
        sqlite3_open(":memory:", &db_);
        sqlite3_create_function_v2(db_, "orv_upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteUpper,
                                   nullptr, nullptr, nullptr);
        exec("CREATE TABLE klpx (rec_no INTEGER PRIMARY KEY, kl_nr INTEGER, kl_naam TEXT, kl_saldo INTEGER, "
             "kl_datum TEXT, kl_actief INTEGER, kl_memo TEXT)");
        for (const Row& r : kRows) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db_, "INSERT INTO klpx VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
            // The name goes in without the padding that fill() gives it in memory, so a compiled
            // filter has to allow for the difference. ISO dates sort as text in date order, and an
            // invalid date becomes empty text, which sorts before them.
            const QByteArray naam = QByteArray(r.naam), datum = r.datum.toString(Qt::ISODate).toUtf8();
            sqlite3_bind_int(st, 1, r.nr);
            sqlite3_bind_int(st, 2, r.nr);
            sqlite3_bind_text(st, 3, naam.constData(), -1, SQLITE_TRANSIENT);
            // Stored in hundredths: 10.01 becomes 1001 and -5.50 becomes -550.
            sqlite3_bind_int64(st, 4, Decimal::of(r.saldo).toScaled(2));
            sqlite3_bind_text(st, 5, datum.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 6, r.actief ? 1 : 0);
            sqlite3_bind_text(st, 7, r.memo, -1, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
            sqlite3_finalize(st);
        }
    }
    ~Sqlite() override { sqlite3_close(db_); }

    std::vector<int> select(const QString& where, const std::vector<Value>& params) override
    {
        const QByteArray sql = ("SELECT rec_no FROM klpx WHERE " + where + " ORDER BY rec_no").toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql.constData();
            return {};
        }
        for (size_t i = 0; i < params.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            const Value& p = params[i];
            if (p.type() == ValueType::Number) {
                EXPECT_EQ(p.number(), p.number().truncate(0)) << "SQLite numbers go as scaled integers";
                sqlite3_bind_int64(st, at, p.number().toInt());
            } else {
                const QByteArray t = p.text().toUtf8();
                sqlite3_bind_text(st, at, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        std::vector<int> out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        return out;
    }

private:
    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK); }
    sqlite3* db_ = nullptr;
};

class Postgres : public Backend {
public:
    explicit Postgres(const char* conninfo) : conn_(PQconnectdb(conninfo))
    {
        // After a failed connection the object stays usable only for ok() and its destructor; the
        // caller must check ok() before select().
        ok_ = PQstatus(conn_) == CONNECTION_OK;
        if (!ok_)
            return;
        // The process id keeps test runs that share a server out of each other's tables. The
        // search path set below lets the unqualified names klpx and orv_upper resolve inside this
        // schema.
        schema_ = QStringLiteral("test_script_%1").arg(QCoreApplication::applicationPid());
        exec(QStringLiteral("SET client_min_messages = warning"));
        exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        exec("CREATE SCHEMA " + schema_);
        exec("SET search_path TO " + schema_);
        // Under the C collation upper() changes ASCII letters only, so translate() handles the
        // listed accented ones. The two strings must match letter by letter.
        exec(QStringLiteral("CREATE FUNCTION orv_upper(t text) RETURNS text LANGUAGE sql IMMUTABLE AS "
                            "$$ SELECT translate(upper(t COLLATE \"C\"), 'éèàçëïöüâêîôûùœšžÿ', "
                            "'ÉÈÀÇËÏÖÜÂÊÎÔÛÙŒŠŽŸ') $$"));
        exec("CREATE TABLE klpx (rec_no bigint PRIMARY KEY, kl_nr numeric(6,0), kl_naam text COLLATE \"C\", "
             "kl_saldo numeric(10,2), kl_datum date, kl_actief smallint, kl_memo text)");
        for (const Row& r : kRows) {
            // The empty date is stored as -infinity, which sorts before the real dates just as
            // empty text does on SQLite.
            const QString datum = r.datum.isValid() ? r.datum.toString(Qt::ISODate) : QStringLiteral("-infinity");
            QString naam = QString::fromUtf8(r.naam), memo = QString::fromUtf8(r.memo);
            naam.replace(QLatin1Char('\''), QStringLiteral("''"));
            // %1 occurs twice, so the number fills both rec_no and kl_nr. The three texts are
            // passed in one arg() call, so a percent sign in a name is not taken for a later
            // placeholder.
            exec(QStringLiteral("INSERT INTO klpx VALUES (%1, %1, '%2', %3, '%4', %5, '%6')")
                     .arg(r.nr)
                     .arg(naam, QString::fromLatin1(r.saldo), datum)
                     .arg(r.actief ? 1 : 0)
                     .arg(memo));
        }
    }
    ~Postgres() override
    {
        if (ok_)
            exec("DROP SCHEMA " + schema_ + " CASCADE");
        // Needed even when the connection failed, because PQconnectdb still allocated the object.
        PQfinish(conn_);
    }
    bool ok() const { return ok_; }

    std::vector<int> select(const QString& where, const std::vector<Value>& params) override
    {
        QString sql = "SELECT rec_no FROM klpx WHERE " + where + " ORDER BY rec_no";
        // PostgreSQL wants numbered parameters, so "a = ? AND b = ?" becomes "a = $1 AND b = $2".
        // The search knows nothing of quoting: a question mark inside an SQL literal would be
        // counted as well and shift the numbers.
        for (int i = 1, at = 0; (at = static_cast<int>(sql.indexOf(QLatin1Char('?'), at))) >= 0; ++i)
            sql.replace(at, 1, QStringLiteral("$%1").arg(i));
        // Owns the bytes that pointers refers to, so it has to live until PQexecParams returns.
        // Values go as text without types, which leaves the server to infer them from the
        // statement.
        std::vector<QByteArray> texts;
        for (const Value& p : params)
            texts.push_back(p.type() == ValueType::Number ? p.number().toString().toUtf8() : p.text().toUtf8());
        std::vector<const char*> pointers;
        for (const auto& t : texts)
            pointers.push_back(t.constData());
        PGresult* r = PQexecParams(conn_, sql.toUtf8().constData(), static_cast<int>(params.size()), nullptr,
                                   pointers.data(), nullptr, nullptr, 0);
        std::vector<int> out;
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << PQerrorMessage(conn_) << " in " << sql.toStdString();
        else
            for (int i = 0; i < PQntuples(r); ++i)
                out.push_back(std::atoi(PQgetvalue(r, i, 0)));
        PQclear(r);
        return out;
    }

private:
    // For statements that return no rows; a SELECT would report another status and fail the check.
    void exec(const QString& sql)
    {
        PGresult* r = PQexec(conn_, sql.toUtf8().constData());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(conn_) << " in " << sql.toStdString();
        PQclear(r);
    }
    PGconn* conn_;
    bool ok_ = false;
    QString schema_;
};

// PartialOnSqlite: scaled integers of different decimals are not compared in SQL; NUMERIC columns are.
enum class Outcome { Complete, Partial, Residual, PartialOnSqlite };

// Complete means the SQL decides alone, Partial that it narrows the rows and the residual decides
// the rest, Residual that there is no SQL at all.
struct FilterCase {
    const char* filter;
    Outcome outcome;
};

// An unsupported part of an AND can be left to the residual, but not one of an OR: row 5 is
// inactive yet 25.00 * 2 > 30, so sending just kl_actief would lose it. 'n ' $ kl_naam stays
// residual because "Jan" has a space after it in memory but not in the table. For kl_saldo > kl_nr
// SQLite would compare 725 with 8 in the last row and accept it, though 7.25 is less than 8.
const FilterCase kFilters[] = {
    {"kl_naam = 'Jan'", Outcome::Complete},
    {"kl_naam == 'Jan'", Outcome::Complete},
    {"kl_naam = 'Jan '", Outcome::Complete},
    {"kl_naam = ''", Outcome::Complete},
    {"UPPER(kl_naam) = 'JAN'", Outcome::Complete},
    {"UPPER(kl_naam) == 'ÉMILE'", Outcome::Complete},
    {"kl_naam >= 'Jan'", Outcome::Complete},
    {"kl_naam <= 'Jan'", Outcome::Complete},
    {"kl_naam > 'Jan' AND kl_naam < 'M'", Outcome::Complete},
    {"'an' $ kl_naam", Outcome::Complete},
    {"'n ' $ kl_naam", Outcome::Residual},
    {"LIKE('J*s?n', kl_naam)", Outcome::Complete},
    {"LIKE('Ja[n]*', kl_naam)", Outcome::Complete},
    {"LIKE('J_n%', kl_naam)", Outcome::Complete},
    {"LEFT(kl_naam, 3) == 'Jan'", Outcome::Complete},
    {"SUBSTR(kl_naam, 2, 2) = 'an'", Outcome::Complete},
    {"TRIM(SUBSTR(kl_naam, 4)) == 'Peeters' OR SUBSTR(kl_naam, 4) = ' P'", Outcome::Complete},
    {"ALLTRIM(kl_memo) == 'x'", Outcome::Complete},
    {"EMPTY(kl_memo)", Outcome::Complete},
    {"kl_memo = 'x'", Outcome::Complete},
    {"kl_memo == 'x'", Outcome::Complete},
    {"EMPTY(kl_naam) OR EMPTY(kl_datum)", Outcome::Complete},
    {"kl_saldo > 10.005", Outcome::Complete},
    {"kl_saldo = 10.005 OR kl_saldo <> 10.005", Outcome::Complete},
    {"kl_saldo <= 10.005 AND kl_saldo >= -5.5", Outcome::Complete},
    {"kl_saldo < 10.005 OR kl_saldo >= 100", Outcome::Complete},
    {"10 < kl_saldo", Outcome::Complete},
    {"BETWEEN(kl_datum, {^2026-01-01}, {^2026-06-30})", Outcome::Complete},
    {"kl_datum < {^2026-03-01}", Outcome::Complete},
    {"kl_datum = {}", Outcome::Complete},
    {"kl_datum >= GOMONTH(ldVan, -1)", Outcome::Complete},
    {"kl_actief AND kl_nr > 2", Outcome::Complete},
    {"!kl_actief", Outcome::Complete},
    {"kl_actief = .F.", Outcome::Complete},
    {"INLIST(kl_nr, 1, 3, 5)", Outcome::Complete},
    {"kl_nr = lnNr", Outcome::Complete},
    {"kl_naam = lcZoek", Outcome::Complete},
    {"kl_naam = lcKwaad", Outcome::Complete},
    {"'Jan' == kl_naam", Outcome::Complete},
    {"NOT (kl_naam = 'J')", Outcome::Complete},
    {".T.", Outcome::Complete},
    {"kl_saldo * 2 > 30 AND kl_actief", Outcome::Partial},
    {"ctrl(kl_nr) AND kl_nr < 5 AND kl_naam = 'J'", Outcome::Partial},
    {"kl_nr = kl_nr AND kl_saldo > kl_nr", Outcome::PartialOnSqlite},
    {"kl_saldo * 2 > 30 OR kl_actief", Outcome::Residual},
    {"'Jan' = kl_naam", Outcome::Residual},
    {"LEN(kl_naam) > 3", Outcome::Residual},
};

// The reference answer: the whole filter is tested on the rows in memory. It moves the current row
// of klpx, so a caller must not count on that row afterwards.
std::vector<int> evaluated(MemoryContext& c, const Expression& e)
{
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
        c.setRow(QStringLiteral("klpx"), i);
        if (e.test(c))
            out.push_back(i + 1);
    }
    return out;
}

void checkFilters(Backend& db, SqlDialect dialect, bool exact)
{
    MemoryContext c;
    fill(c);
    // Set before compiling and evaluating, because EXACT changes what = means for text. The same
    // context serves both sides, so they follow the same rule.
    c.setExact(exact);
    TestScope scope(dialect, &c);
    for (const FilterCase& k : kFilters) {
        SCOPED_TRACE(k.filter);
        const Expression e = Expression::parse(QString::fromUtf8(k.filter));
        const SqlFilter f = compileToSql(e, scope);
        // The expected outcomes describe EXACT off. With it on, just the selected rows are
        // compared.
        if (!exact) {
            const bool complete = k.outcome == Outcome::Complete
                || (k.outcome == Outcome::PartialOnSqlite && dialect == SqlDialect::Postgres);
            EXPECT_EQ(f.complete(), complete) << f.sql.toStdString();
            EXPECT_EQ(f.sql.isEmpty(), k.outcome == Outcome::Residual) << f.sql.toStdString();
        }
        EXPECT_FALSE(f.sql.contains(QLatin1String("OR 1=1"))) << "a user value reached the SQL text";
        std::vector<int> got;
        // A filter without SQL fetches the full table through 1=1. The row must be set before the
        // residual is tested, since its fields are read from the current row in memory; record
        // number 1 is index 0.
        for (int recNo : db.select(f.sql.isEmpty() ? QStringLiteral("1=1") : f.sql, f.params)) {
            c.setRow(QStringLiteral("klpx"), recNo - 1);
            if (f.complete() || f.residual.test(c))
                got.push_back(recNo);
        }
        EXPECT_EQ(got, evaluated(c, e)) << f.sql.toStdString();
    }
}

} // namespace

TEST(Sql, FiltersSelectTheSameRowsOnSqlite)
{
    Sqlite db;
    checkFilters(db, SqlDialect::Sqlite, false);
    checkFilters(db, SqlDialect::Sqlite, true);
}

TEST(Sql, FiltersSelectTheSameRowsOnPostgres)
{
    const char* conninfo = std::getenv("ORV_TEST_PG");
    if (!conninfo)
        GTEST_SKIP() << "ORV_TEST_PG is not set";
    Postgres db(conninfo);
    // Stops here when the server cannot be reached, before a query runs on a dead connection.
    ASSERT_TRUE(db.ok());
    checkFilters(db, SqlDialect::Postgres, false);
    checkFilters(db, SqlDialect::Postgres, true);
}

TEST(Sql, TextAndParametersOfACompiledFilter)
{
    MemoryContext c;
    fill(c);
    TestScope scope(SqlDialect::Sqlite, &c);
    const SqlFilter f = compileToSql(
        Expression::parse(QStringLiteral("kl_naam = lcZoek AND kl_saldo >= 10.5 AND kl_datum > {} AND ctrl(1)")),
        scope);
    // Equality with EXACT off tests a prefix, so it takes two parameters: the length 3 and then
    // "Jan". 10.5 is bound as 1050 and the empty date as empty text. ctrl(1) does not appear in
    // the SQL; it remains as the residual and is true because 1 is odd.
    EXPECT_EQ(f.sql.toStdString(), "(substr(kl_naam, 1, ?) = ?) AND (kl_saldo >= ?) AND (kl_datum > ?)");
    ASSERT_EQ(f.params.size(), 4U);
    EXPECT_EQ(f.params[0], Value(3));
    EXPECT_EQ(f.params[1], Value("Jan"));
    EXPECT_EQ(f.params[2], Value(1050));
    EXPECT_EQ(f.params[3], Value(QString()));
    ASSERT_FALSE(f.complete());
    EXPECT_TRUE(f.residual.test(c));

    // No context is needed, as this filter holds only columns and literals. The date travels as
    // text and is cast in the SQL, while EMPTY compares with a fixed -infinity and adds no
    // parameter.
    TestScope pg(SqlDialect::Postgres, nullptr);
    const SqlFilter g
        = compileToSql(Expression::parse(QStringLiteral("kl_datum >= {^2026-12-28} OR EMPTY(kl_datum)")), pg);
    EXPECT_EQ(g.sql.toStdString(), "(kl_datum >= CAST(? AS date)) OR (kl_datum = CAST('-infinity' AS date))");
    EXPECT_EQ(g.params, std::vector<Value> {Value("2026-12-28")});
}

// The columns a filter holds to one value: the equalities of plain columns in its outer AND, nothing under
// OR or NOT, nothing on a column inside a function or compared by prefix.
TEST(Sql, APinnedColumnIsAnEqualityOfThePlainColumnInTheOuterAnd)
{
    MemoryContext c;
    fill(c);
    TestScope scope(SqlDialect::Sqlite, &c);
    // The names are expected in the order of the filter, and an AND nested in brackets still
    // belongs to the outer one. EXACT is off here, so kl_naam = 'Ja' also matches "Jan" and pins
    // nothing, while == does pin the column.
    const std::pair<const char*, QStringList> cases[] = {
        {"kl_naam == 'Jan' AND kl_saldo > 3", {"kl_naam"}},
        {"kl_saldo = 10 AND (kl_naam == 'Jan' AND kl_datum > {})", {"kl_saldo", "kl_naam"}},
        {"kl_naam == 'Jan' OR kl_saldo = 3", {}},
        {"NOT kl_naam == 'Jan'", {}},
        {"UPPER(kl_naam) == 'JAN'", {}},
        {"kl_naam = 'Ja'", {}},
        {"kl_naam <> 'Jan'", {}},
    };
    for (const auto& [filter, pinned] : cases) {
        const SqlFilter f = compileToSql(Expression::parse(QString::fromLatin1(filter)), scope);
        QStringList got;
        for (const auto& [name, value] : f.pinned)
            got << name;
        EXPECT_EQ(got, pinned) << filter;
    }
}
