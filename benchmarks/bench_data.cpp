// Seeks and steps through a work area on 200,000 rows, in a plain tag, an upper-cased tag and a conditional
// tag, each next to the same prepared statement run directly through SQLite. At the end the ratios are
// printed: what the work area costs on top of the query it runs.
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <random>

using namespace orv;
using namespace orv::data;

namespace {

// Serves as both the number of rows and the modulus of the generated codes, so it must not be a
// multiple of 7919 or codes would repeat under the unique tag.
constexpr int kRows = 200000;

// Fields come before the tags because the tag initialisers use them. The order of the fields also
// matters to Direct::fetch, which reads code, naam, prijs and actief by position after the record
// number and the deleted mark.
struct Artikel : TableDef {
    Artikel() : TableDef("bench_artikel") { where(actieven, actief, TagCondition::Op::Equal, true); }
    TextField code = text("code", 8); // the keys seek whole codes
    TextField naam = text("naam", 40);
    NumField prijs = number("prijs", 10, 2);
    BoolField actief = logical("actief");
    Tag byCode = uniqueTag("code", {code});
    Tag byNaam = tag("naam", {upper(naam)});
    Tag actieven = tag("actief", {upper(naam)});
};

const Artikel& artikel()
{
    static const Artikel a;
    return a;
}

const Dictionary& dictionary()
{
    static const Dictionary d = [] {
        Dictionary dict;
        dict.add(artikel());
        return dict;
    }();
    return d;
}

// One plain row as the direct statements decode it.
struct Plain {
    qint64 recno = 0;
    bool deleted = false;
    QString code, naam;
    qint64 prijs = 0;
    bool actief = false;
};

// Gives SQL the same folding as text::upper, which also folds the keys the direct statements bind;
// if the two differed, seeks would land on the wrong row. NULL stays NULL. The result is passed as
// SQLITE_TRANSIENT because the buffer dies on return.
void upperFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!bytes) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray out = text::upper(QString::fromUtf8(bytes, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// Owns one prepared statement, finalized in the destructor and therefore not copyable. The
// connection is only borrowed and must outlive it.
class Direct {
public:
    Direct(sqlite3* db, const QString& sql) : db_(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &st_,
                               nullptr)
            != SQLITE_OK)
            throw Error(ErrorKind::Internal, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Direct() { sqlite3_finalize(st_); }
    Direct(const Direct&) = delete;
    Direct& operator=(const Direct&) = delete;

    // Parameters count from 1. SQLite takes its own copy of the text, since the UTF-8 buffer is
    // gone when this returns.
    void bind(int i, const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        sqlite3_bind_text(st_, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, qint64 n) { sqlite3_bind_int64(st_, i, n); }
    // Runs the statement and decodes its one row.
    bool fetch(Plain& out)
    {
        // Without a row, out keeps its old contents and the result is false.
        const bool row = sqlite3_step(st_) == SQLITE_ROW;
        if (row) {
            out.recno = sqlite3_column_int64(st_, 0);
            out.deleted = sqlite3_column_int(st_, 1) != 0;
            out.code = textAt(2);
            out.naam = textAt(3);
            out.prijs = sqlite3_column_int64(st_, 4);
            out.actief = sqlite3_column_int(st_, 5) != 0;
        }
        // The reset comes after decoding, because it invalidates the column text, and also runs
        // when there was no row: a statement that has been stepped refuses new bindings until it
        // is reset.
        sqlite3_reset(st_);
        return row;
    }
    [[nodiscard]] QString plan() const
    {
        // Explains the statement's own text with its placeholders left unbound; the fourth column
        // of each result row holds the readable description.
        const QByteArray sql = QByteArray("EXPLAIN QUERY PLAN ") + sqlite3_sql(st_);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr);
        QStringList lines;
        while (sqlite3_step(st) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return lines.join(QStringLiteral("; "));
    }

private:
    QString textAt(int i) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                 sqlite3_column_bytes(st_, i));
    }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// The database, built once: 200,000 articles with codes in scattered order, mixed-case names and two
// thirds of them active.
struct Fixture {
    // Declared first so that it is destroyed last: the destructor body closes the raw connection,
    // then the session and the database go, and only then is the folder with the file removed.
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    std::unique_ptr<DataSession> session;
    sqlite3* raw = nullptr;
    std::vector<QString> codes; // keys to seek, in random order
    std::vector<QString> prefixes; // the beginnings of names, typed in lower case

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        db = Database::open(QStringLiteral("sqlite:") + path, dictionary());
        db->updateAll();
        const Artikel& t = artikel();
        static const char* words[] = {"schroef", "Moer", "BOUT",  "ring", "Plaat", "buis", "Kabel", "lamp",
                                      "Émail",   "zaag", "hamer", "Tang", "lijm",  "verf", "Kwast", "ladder"};
        // The fixed seed repeats the same names and keys on every run with the same standard
        // library, so that runs can be compared.
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> word(0, 15), size(1, 999);
        {
            // One transaction around all inserts; otherwise SQLite would commit, and wait for the
            // disk, once per row.
            Transaction tx(*db);
            for (int i = 0; i < kRows; ++i) {
                Record r(t);
                // 7919 is prime and does not divide 200,000, so each code from 0 to 199,999 occurs
                // exactly once, in scattered order: row 0 gets 00000000, row 1 gets 00007919 and
                // row 26 gets 00005894 (205,894 modulo 200,000).
                r.set(t.code, QStringLiteral("%1").arg((qint64(i) * 7919) % kRows, 8, 10, QLatin1Char('0')));
                r.set(t.naam,
                      QStringLiteral("%1 %2 %3")
                          .arg(QString::fromUtf8(words[word(rng)]), QString::fromUtf8(words[word(rng)]))
                          .arg(size(rng)));
                r.set(t.prijs, Decimal::fromScaled(size(rng) * 7, 2));
                // Rows 0, 3, 6 and so on are inactive, which leaves 133,333 active ones.
                r.set(t.actief, i % 3 != 0);
                db->insertRow(t, r);
            }
            tx.commit();
        }
        session = std::make_unique<DataSession>(db);
        std::uniform_int_distribution<int> any(0, kRows - 1);
        for (int i = 0; i < 4096; ++i) {
            // Drawn from the range of codes that were inserted, so each of these keys exists.
            codes.push_back(QStringLiteral("%1").arg(any(rng), 8, 10, QLatin1Char('0')));
            // At most five characters of one of the sixteen words: "schroef" gives "schro", while
            // "ring" stays whole.
            prefixes.push_back(text::lower(QString::fromUtf8(words[word(rng)])).left(5));
        }
        const QByteArray file = QFile::encodeName(path);
        sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // SQL functions belong to a connection, so this one needs its own orv_upper before it can
        // prepare statements that name it. SQLite accepts only deterministic functions in index
        // expressions.
        sqlite3_create_function_v2(raw, "orv_upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   upperFunction, nullptr, nullptr, nullptr);
    }
    ~Fixture() { sqlite3_close_v2(raw); }

    WorkArea& area() { return session->select(artikel()); }

    // The statements a work area runs for a seek and for a step, in the same form.
    QString select(const QString& where, const QString& orderBy) const
    {
        // All three texts go in with one arg call, so a percent sign inside one of them is not
        // taken for a placeholder of the next.
        return QStringLiteral("SELECT %1 FROM \"bench_artikel\" WHERE %2 ORDER BY %3 LIMIT 1")
            .arg(db->selectList(artikel()), where, orderBy);
    }
};

// Built on the first call. main makes that call before any benchmark runs, which keeps the inserts
// out of the measurements.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

struct Shape {
    const char* name;
    int tag;
    // SQLite uses an index on an expression only where the query repeats that expression, so this
    // must match the tag's SQL.
    QString segment; // the SQL of the tag's one segment
    // Starts with " AND " because it is pasted directly after "rec_deleted = 0".
    QString condition; // the tag's fixed condition, if any
    bool prefix; // seeks with the beginning of a name rather than a whole code
};

std::vector<Shape> shapes()
{
    const Artikel& t = artikel();
    return {
        {"plain", t.byCode.index, QStringLiteral("\"code\""), QString(), false},
        {"upper", t.byNaam.index, QStringLiteral("orv_upper(\"naam\")"), QString(), true},
        {"conditional", t.actieven.index, QStringLiteral("orv_upper(\"naam\")"), QStringLiteral(" AND \"actief\" = 1"),
         true},
    };
}

void areaSeek(benchmark::State& state, Shape s)
{
    Fixture& f = fixture();
    WorkArea& a = f.area();
    // The order is set before the loop and so is not timed; the loop then cycles through the 4096
    // keys.
    a.setOrder(s.tag);
    const auto& keys = s.prefix ? f.prefixes : f.codes;
    size_t i = 0;
    for (auto _ : state) {
        bool found = a.seek(keys[i++ % keys.size()], false);
        benchmark::DoNotOptimize(found);
    }
}

void directSeek(benchmark::State& state, Shape s)
{
    Fixture& f = fixture();
    // A whole key stands before (key, 0); the beginning of a key before every row that begins with it.
    const QString where
        = QStringLiteral("rec_deleted = 0%1 AND %2 >= ? AND (%2%3) %4 (?%5)")
              .arg(s.condition, s.segment, s.prefix ? QString() : QStringLiteral(", rec_no"),
                   s.prefix ? QStringLiteral(">=") : QStringLiteral(">"), s.prefix ? QString() : QStringLiteral(", ?"));
    // For the plain shape the condition reads rec_deleted = 0 AND "code" >= ? AND ("code", rec_no)
    // > (?, ?), with three parameters. For a prefix shape the last term becomes
    // (orv_upper("naam")) >= (?), with two.
    Direct st(f.raw, f.select(where, s.segment + QStringLiteral(", rec_no")));
    // The query plan appears beside the result, which shows whether the statement ran through an
    // index.
    state.SetLabel(st.plan().toStdString());
    const auto& keys = s.prefix ? f.prefixes : f.codes;
    size_t i = 0;
    Plain row;
    for (auto _ : state) {
        const QString key = keys[i++ % keys.size()];
        // The segment yields upper-cased text, so "schro" has to be bound as "SCHRO". The folding
        // happens inside the loop and counts in the time.
        const QString bound = s.prefix ? text::upper(key) : key;
        st.bind(1, bound);
        st.bind(2, bound);
        // Only the whole-code form has a third placeholder, the record number.
        if (!s.prefix)
            st.bind(3, qint64(0));
        benchmark::DoNotOptimize(st.fetch(row));
    }
}

void areaSkip(benchmark::State& state, Shape s)
{
    WorkArea& a = fixture().area();
    a.setOrder(s.tag);
    a.goTop();
    for (auto _ : state) {
        a.skip(1);
        // Starts again at the top after the last row, so the loop can run for more steps than the
        // tag has rows. directSkip wraps round in the same way, and both count it in their time.
        if (a.eof())
            a.goTop();
    }
}

void directSkip(benchmark::State& state, Shape s)
{
    Fixture& f = fixture();
    const QString order = s.segment + QStringLiteral(", rec_no");
    // Names repeat, so the key alone cannot say where to go on; the record number breaks the tie.
    // After record 5 with a given name comes record 9 with the same name, then the next name. The
    // >= term excludes nothing the pair comparison would let through.
    Direct next(
        f.raw,
        f.select(QStringLiteral("rec_deleted = 0%1 AND %2 >= ? AND (%2, rec_no) > (?, ?)").arg(s.condition, s.segment),
                 order));
    Direct top(f.raw, f.select(QStringLiteral("rec_deleted = 0%1").arg(s.condition), order));
    state.SetLabel(next.plan().toStdString());
    Plain row;
    // Fills row before the loop, since each step takes its starting point from the row read
    // before.
    top.fetch(row);
    for (auto _ : state) {
        // The key of the row just read, as the tag holds it.
        const QString key = s.prefix ? text::upper(row.naam) : row.code;
        next.bind(1, key);
        next.bind(2, key);
        next.bind(3, row.recno);
        // Past the last row nothing is fetched and row still holds that last one, so the first row
        // is read again to go round.
        if (!next.fetch(row))
            top.fetch(row);
    }
}

// Keeps every result and prints the work area's cost against the direct statement at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Stored by full name, so a later run under the same name replaces the earlier one.
        for (const auto& r : runs)
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void printRatios() const
    {
        std::printf("\nwork area / direct statement (at most 3 wanted):\n");
        for (const auto& s : shapes())
            for (const char* op : {"seek", "skip"}) {
                // Rebuilds the names main registers, such as "area_seek/plain"; a change to either
                // side must be made in both. A pair of which one half did not run, for instance
                // through a benchmark filter, is left out.
                auto a = times_.find(std::string("area_") + op + "/" + s.name);
                auto d = times_.find(std::string("direct_") + op + "/" + s.name);
                if (a == times_.end() || d == times_.end())
                    continue;
                // The stored times are nanoseconds per iteration, the library's default unit,
                // hence the division by 1000 for microseconds.
                std::printf("  %-5s %-12s %9.2f us  %9.2f us  ratio %.2f\n", op, s.name, a->second / 1000.0,
                            d->second / 1000.0, a->second / d->second);
            }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv, so whatever remains is unknown and ends the
    // program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("building %d rows...\n", kRows);
    // Shows the message before the long build even when the output is buffered.
    std::fflush(stdout);
    fixture();
    for (const auto& s : shapes()) {
        benchmark::RegisterBenchmark((std::string("area_seek/") + s.name).c_str(), areaSeek, s);
        benchmark::RegisterBenchmark((std::string("direct_seek/") + s.name).c_str(), directSeek, s);
        benchmark::RegisterBenchmark((std::string("area_skip/") + s.name).c_str(), areaSkip, s);
        benchmark::RegisterBenchmark((std::string("direct_skip/") + s.name).c_str(), directSkip, s);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to follow the run, which fills the reporter's times.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
