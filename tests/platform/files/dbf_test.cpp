/*
 * Checks the reader and writer of DBF tables and their memo files from three sides: what the
 * writer stores is read back, the Python package dbfread reads the same files as an independent
 * witness, and a table put together by hand tests the reader without the writer. The hand-made
 * table is also the base for damage: a test changes some of its bytes, writes it to a temporary
 * directory and reads all of it through readAll(). Refusals are told apart by the kind of the
 * Error thrown. A Writer puts its table on disk at close(), so each test closes it before reading.
 */
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/files/dbf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace orv {
// GoogleTest looks for this function in the namespace of the type it prints, so it has to stand in
// orv and not in the unnamed namespace.
void PrintTo(const Value& v, std::ostream* os)
{
    *os << v.debugText().toStdString();
}
} // namespace orv

// Qt can be built inside a namespace of its own. These macros put the function next to QString in
// either case, where GoogleTest finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

using namespace orv;
using dbf::Field;
using dbf::FieldType;

namespace {

// ASSERT_TRUE needs a function that returns void, and it leaves only this function: the calling
// test records the failure and runs on.
void save(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives an empty array, which the comparisons of size and content in
// the callers turn into a failure.
QByteArray load(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every record as dbfread sees it, one line each: values joined by '|', "*" in front of deleted ones.
QStringList readWithDbfread(const QString& path)
{
    // The deleted records come out after all the others, whatever their place in the table. Values
    // are shown with repr(), so an empty text '' and a missing value None stay distinct; dates and
    // times are shown in ISO form.
    const char* script = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict', load=True)
show = lambda v: v.isoformat() if hasattr(v, 'isoformat') else repr(v)
for r in t.records: print('|'.join(show(v) for v in r.values()))
for r in t.deleted: print('*' + '|'.join(show(v) for v in r.values()))
)";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Output to a pipe would otherwise follow the locale of the machine and could fail on the euro
    // sign.
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // The error text is returned as if it were a record, so the comparison in the test fails and
    // shows the cause at once.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("dbfread failed: ") + QString::fromUtf8(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Opening the table and reading each record may both throw. The damage tests depend on going
// through all records, because some damage shows only when the value itself is read.
std::vector<dbf::Record> readAll(const QString& path)
{
    dbf::Reader r(path);
    std::vector<dbf::Record> all;
    for (qint64 i = 0; i < r.recordCount(); ++i)
        all.push_back(r.record(i));
    return all;
}

// Has characters of code page 1252 that Latin-1 lacks, and 115 characters in all, so it needs more
// than one memo block of 64 bytes.
const QString kLongNote
    = QStringLiteral("Œuvre complète — prijs in € ") + QString(80, QLatin1Char('x')) + QStringLiteral("\r\neinde");

} // namespace

TEST(Dbf, EveryTypeRoundTripsThroughOurReaderAndDbfread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.dbf"));
    // The writer takes the date of last update from this clock. It is fixed here so that
    // lastUpdate() can be compared, and reset after writing so that other tests get the real time.
    clock::set(QDateTime(QDate(2026, 12, 28), QTime(9, 0)));
    const QDateTime moment(QDate(2026, 12, 28), QTime(14, 30, 15));
    {
        // The first name is given in lower case on purpose: it is stored as NAAM.
        dbf::Writer w(path,
                      {{QStringLiteral("naam"), FieldType::Character, 20},
                       {QStringLiteral("PRIJS"), FieldType::Numeric, 10, 2},
                       {QStringLiteral("KORTING"), FieldType::Float, 6, 3},
                       {QStringLiteral("DATUM"), FieldType::Date},
                       {QStringLiteral("ACTIEF"), FieldType::Logical},
                       {QStringLiteral("NOTA"), FieldType::Memo},
                       {QStringLiteral("AANTAL"), FieldType::Integer},
                       {QStringLiteral("TIJD"), FieldType::DateTime},
                       {QStringLiteral("BEDRAG"), FieldType::Currency},
                       {QStringLiteral("GEWICHT"), FieldType::Double, 0, 2}});
        w.append({QStringLiteral("Café € Œuvre"), Decimal::of("1234.5"), Decimal::of("-0.125"), QDate(2026, 12, 28),
                  true, Value::memo(kLongNote), -42, moment, Decimal::of("12.3456"), Decimal::of("0.1")});
        // Ten empty values give a blank record, which shows what each type makes of having no
        // value.
        w.append(std::vector<Value>(10));
        // Holds the limits: the largest number four bytes can hold, the smallest step of a
        // currency below zero, and a leap day.
        w.append({QStringLiteral("weg"), 7, 0, QDate(2000, 2, 29), false, Value::memo(QStringLiteral("tweede")),
                  2147483647LL, moment, Decimal::of("-0.0001"), 3});
        w.markDeleted(2);
        w.close();
    }
    clock::reset();

    const dbf::Reader r(path);
    EXPECT_EQ(r.codePageMark(), 0x57);
    EXPECT_EQ(r.lastUpdate(), QDate(2026, 12, 28));
    ASSERT_EQ(r.recordCount(), 3);
    ASSERT_EQ(r.fields().size(), 10u);
    EXPECT_EQ(r.fields()[0].name, QStringLiteral("NAAM"));
    EXPECT_EQ(r.fields()[1].width, 10);
    EXPECT_EQ(r.fields()[1].decimals, 2);

    const dbf::Record first = r.record(0);
    EXPECT_FALSE(first.deleted);
    const std::vector<Value> expected = {QStringLiteral("Café € Œuvre"),
                                         Decimal::of("1234.5"),
                                         Decimal::of("-0.125"),
                                         QDate(2026, 12, 28),
                                         true,
                                         Value::memo(kLongNote),
                                         -42,
                                         moment,
                                         Decimal::of("12.3456"),
                                         Decimal::of("0.1")};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(first.values[i], expected[i]) << "field " << i;
    EXPECT_EQ(first.values[5].type(), ValueType::Memo);

    const dbf::Record blank = r.record(1);
    // Our reader gives no separate sign for blank: it returns the empty or zero value of the type.
    const std::vector<Value> blanks = {QString(), 0, 0, QDate(), false, Value::memo(QString()), 0, QDateTime(), 0, 0};
    for (size_t i = 0; i < blanks.size(); ++i)
        EXPECT_EQ(blank.values[i], blanks[i]) << "field " << i;

    const dbf::Record last = r.record(2);
    EXPECT_TRUE(last.deleted);
    EXPECT_EQ(last.values[5], Value::memo(QStringLiteral("tweede")));
    EXPECT_EQ(last.values[6], Value(2147483647LL));

    const QString note = kLongNote;
    const QStringList lines = readWithDbfread(path);
    // Here the difference stays visible. Fields kept as text are None when blank, while the
    // integer, currency and double fields are stored in binary form and have no blank, so they
    // show zero. The line break of the note is escaped as repr() would do it.
    const QStringList want = {
        QStringLiteral(
            "'Café € Œuvre'|1234.5|-0.125|2026-12-28|True|'%1'|-42|2026-12-28T14:30:15|Decimal('12.3456')|0.1")
            .arg(QString(note).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"))),
        QStringLiteral("''|None|None|None|None|None|0|None|Decimal('0')|0.0"),
        QStringLiteral(
            "*'weg'|7.0|0.0|2000-02-29|False|'tweede'|2147483647|2026-12-28T14:30:15|Decimal('-0.0001')|3.0"),
    };
    EXPECT_EQ(lines.join(QLatin1Char('\n')), want.join(QLatin1Char('\n')));
}

TEST(Dbf, ClassicMemoTableIsFoundInAnyLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Import")));
    {
        dbf::Writer w(dir.filePath(QStringLiteral("Import/LIJST.DBF")),
                      {{QStringLiteral("CODE"), FieldType::Character, 6}, {QStringLiteral("TEKST"), FieldType::Memo}});
        w.append({QStringLiteral("A1"), Value::memo(kLongNote)});
        w.append({QStringLiteral("B2"), Value::memo(QStringLiteral("kort"))});
        w.close();
    }
    // The extension of the memo file follows the letter case of the table's own: DBF gives FPT,
    // and a table t.dbf elsewhere in these tests gets t.fpt.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Import/LIJST.FPT"))));

    // Both the directory and the file are spelled in another case, and with backslashes, as a path
    // from Windows would be. The reader has to match each part against what is on disk.
    const dbf::Reader r(dir.path() + QStringLiteral("\\import\\lijst.dbf"));
    EXPECT_EQ(r.version(), 0xF5);
    // In a table of this version a memo field holds its block number as ten characters of text.
    EXPECT_EQ(r.fields()[1].width, 10);
    EXPECT_TRUE(r.memoPath().endsWith(QStringLiteral("Import/LIJST.FPT")));
    EXPECT_EQ(r.record(0).values[1], Value::memo(kLongNote));
    EXPECT_EQ(r.record(1).values, (std::vector<Value> {QStringLiteral("B2"), Value::memo(QStringLiteral("kort"))}));

    // Takes the path the reader found, as Python would look for the name exactly as written.
    const QStringList lines = readWithDbfread(r.path());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("'B2'|'kort'"));
}

namespace {

// A table with a dBase III memo file, put together byte by byte so that the reader is checked
// against the file layout rather than against our own writer.
struct Fixture {
    QByteArray dbf;
    QByteArray dbt;
    // The deletion flag and then the widths of the five fields, 38 bytes in all.
    static constexpr int kRecordLength = 1 + 10 + 8 + 8 + 1 + 10;
    // The fixed part, 32 bytes for each of five fields and the closing carriage return: 193 bytes,
    // which is also where the first record starts.
    static constexpr int kHeaderLength = 32 + 5 * 32 + 1;

    Fixture()
    {
        dbf = QByteArray(32, '\0');
        // The year counts from 1900, so 126, 12 and 28 make 28 December 2026. The record count and
        // the two lengths after it are stored lowest byte first.
        dbf[0] = '\x83';
        dbf[1] = 126;
        dbf[2] = 12;
        dbf[3] = 28;
        dbf[4] = 3;
        dbf[8] = static_cast<char>(kHeaderLength);
        dbf[9] = static_cast<char>(kHeaderLength >> 8);
        dbf[10] = kRecordLength;
        dbf[29] = 0x03;
        // One field descriptor: the name from byte 0, filled up with zeros, the type at 11, the
        // width at 16 and the decimals at 17.
        const auto field = [&](const char* name, char type, int width, int decimals) {
            QByteArray d(32, '\0');
            d.replace(0, static_cast<qsizetype>(strlen(name)), name);
            d[11] = type;
            d[16] = static_cast<char>(width);
            d[17] = static_cast<char>(decimals);
            dbf += d;
        };
        field("NAAM", 'C', 10, 0);
        field("PRIJS", 'N', 8, 2);
        field("DATUM", 'D', 8, 0);
        field("OK", 'L', 1, 0);
        field("NOTA", 'M', 10, 0);
        dbf += '\r';
        // A plain record. The bytes E9 and 80 are é and € in code page 1252, and the last ten
        // characters point to memo block 1.
        dbf += QByteArray(" Caf\xE9 \x80    ") + "   12.50" + "20261228" + "T" + "         1";
        // A deleted record with a blank date and no memo block; its number is written without
        // decimals.
        dbf += QByteArray("*Weg       ") + "      -3" + "        " + "F" + "          ";
        // The odd forms that must read as empty: a name of zero bytes, a blank number, a date of
        // zeros and an unknown logical. The length is given because the text would otherwise end
        // at its first zero byte.
        dbf += QByteArray(" \0\0\0\0\0\0\0\0\0\0", 11) + "        " + "00000000" + "?" + "         2";
        dbf += '\x1A';

        // Four blocks of 512 bytes, the first of which is the header with the number of the next
        // free block.
        dbt = QByteArray(512 * 4, '\0');
        dbt[0] = 4;
        dbt.replace(512, 13, "Eerste nota\x1A\x1A");
        // Block 2 holds 600 characters and so runs on into block 3. The reader must go on to the
        // end mark at 1624 and not stop at the border of the block.
        dbt.replace(1024, 600, QByteArray(600, 'z'));
        dbt[1024 + 600] = '\x1A';
    }

    // The table and its memo file get names in different letter case, so each test that reads the
    // note also tests the search for the file. An emptied memo writes no file at all, which is how
    // the missing one is made.
    void write(const QString& dir) const
    {
        save(dir + QStringLiteral("/artikels.dbf"), dbf);
        if (!dbt.isEmpty())
            save(dir + QStringLiteral("/ARTIKELS.DBT"), dbt);
    }
};

} // namespace

TEST(Dbf, ReadsAHandMadeTable)
{
    QTemporaryDir dir;
    Fixture().write(dir.path());
    const dbf::Reader r(dir.filePath(QStringLiteral("Artikels.DBF")));
    EXPECT_EQ(r.lastUpdate(), QDate(2026, 12, 28));
    ASSERT_EQ(r.recordCount(), 3);
    EXPECT_EQ(r.fieldIndex(QStringLiteral("prijs")), 1);
    EXPECT_EQ(r.fieldIndex(QStringLiteral("GEEN")), -1);

    const auto all = readAll(r.path());
    EXPECT_EQ(all[0].values,
              (std::vector<Value> {QStringLiteral("Café €"), Decimal::of("12.50"), QDate(2026, 12, 28), true,
                                   Value::memo(QStringLiteral("Eerste nota"))}));
    EXPECT_TRUE(all[1].deleted);
    // The field has two decimals but the text has none; the number must be taken as written, as -3
    // and not as -0.03.
    EXPECT_EQ(all[1].values[1], Value(-3));
    EXPECT_EQ(all[2].values,
              (std::vector<Value> {QString(), 0, QDate(), false, Value::memo(QString(600, QLatin1Char('z')))}));
    // Records count from 0, so 3 is the first number past the end.
    EXPECT_THROW((void)r.record(3), Error);
}

TEST(Dbf, DamagedFilesAreRefused)
{
    // Writes the number lowest byte first, as the header holds it: 20 in two bytes becomes 14 00
    // in hexadecimal.
    const auto setLe = [](QByteArray& b, int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const int rec1 = Fixture::kHeaderLength; // first record
    struct Case {
        const char* what;
        std::function<void(Fixture&)> damage;
        ErrorKind kind;
    };
    // Offsets within a record count from its deletion flag: the number starts at 11, the date at
    // 19 and the memo block number at 28. The comma thus lands on the decimal point of 12.50.
    // Cutting six bytes takes the end mark and five bytes of the last record.
    const std::vector<Case> cases = {
        {"shorter than a header", [](Fixture& f) { f.dbf.truncate(20); }, ErrorKind::Corrupt},
        {"last record cut off", [](Fixture& f) { f.dbf.chop(6); }, ErrorKind::Corrupt},
        {"not a table", [](Fixture& f) { f.dbf.replace(0, 4, "%PDF"); }, ErrorKind::Corrupt},
        {"record length 0", [&](Fixture& f) { setLe(f.dbf, 10, 0, 2); }, ErrorKind::Corrupt},
        {"record length below the fields", [&](Fixture& f) { setLe(f.dbf, 10, 20, 2); }, ErrorKind::Corrupt},
        {"huge record count", [&](Fixture& f) { setLe(f.dbf, 4, 0xFFFFFFFF, 4); }, ErrorKind::Corrupt},
        {"header beyond the file", [&](Fixture& f) { setLe(f.dbf, 8, 0xFFFF, 2); }, ErrorKind::Corrupt},
        {"field of width 0", [](Fixture& f) { f.dbf[32 + 16] = 0; }, ErrorKind::Corrupt},
        {"no deletion flag", [&](Fixture& f) { f.dbf[rec1] = 'X'; }, ErrorKind::Corrupt},
        {"comma in a number", [&](Fixture& f) { f.dbf[rec1 + 11 + 5] = ','; }, ErrorKind::Corrupt},
        {"month 13", [&](Fixture& f) { f.dbf.replace(rec1 + 19, 8, "20261328"); }, ErrorKind::Corrupt},
        {"memo block beyond its file", [&](Fixture& f) { f.dbf.replace(rec1 + 28, 10, "       999"); },
         ErrorKind::Corrupt},
        {"memo file too short", [](Fixture& f) { f.dbt.truncate(100); }, ErrorKind::Corrupt},
        {"memo file missing", [](Fixture& f) { f.dbt.clear(); }, ErrorKind::Missing},
    };
    for (const Case& c : cases) {
        // A new directory for each case, or the memo file of an earlier case would still be there
        // when it should be missing.
        QTemporaryDir dir;
        Fixture f;
        c.damage(f);
        f.write(dir.path());
        try {
            (void)readAll(dir.filePath(QStringLiteral("artikels.dbf")));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.message().toStdString();
        }
    }
}

TEST(Dbf, NoByteOfHeaderOrRecordCrashesTheReader)
{
    // Any damage either reads or gives orv::Error; never a crash or a read out of range.
    QTemporaryDir dir;
    const Fixture good;
    // Covers the 193 bytes of the header and the 38 of the first record, with three values each:
    // 693 tables in all.
    for (qsizetype at = 0; at < Fixture::kHeaderLength + Fixture::kRecordLength; ++at)
        for (char b : {'\x00', '\xFF', '\x7F'}) {
            // Starts from the good table each time, so that one byte differs and damage does not
            // pile up.
            Fixture f = good;
            f.dbf[at] = b;
            f.write(dir.path());
            // Success and orv::Error are both accepted here. An exception of another type is not
            // caught and fails the test.
            try {
                (void)readAll(dir.filePath(QStringLiteral("artikels.dbf")));
            } catch (const Error&) { }
        }
}

TEST(Dbf, DamagedFoxProMemoIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    {
        dbf::Writer w(path, {{QStringLiteral("NOTA"), FieldType::Memo}});
        w.append({Value::memo(QStringLiteral("abc"))});
        w.close();
    }
    QByteArray fpt = load(dir.filePath(QStringLiteral("t.fpt")));
    // A header of 512 bytes and one block of 64, enough for three characters. The offset used next
    // depends on this layout.
    ASSERT_EQ(fpt.size(), 512 + 64);
    // The length stands after the four bytes of the block type, highest byte first, so the 3 turns
    // into 2130706435.
    fpt[512 + 4] = '\x7F'; // a length far beyond the file
    save(dir.filePath(QStringLiteral("t.fpt")), fpt);
    try {
        (void)readAll(path);
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Corrupt) << e.message().toStdString();
    }
}

TEST(Dbf, WriterRefusesValuesThatDoNotFit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    const std::vector<Field> fields = {{QStringLiteral("NAAM"), FieldType::Character, 5},
                                       {QStringLiteral("PRIJS"), FieldType::Numeric, 6, 2},
                                       {QStringLiteral("AANTAL"), FieldType::Integer}};
    struct Case {
        const char* what;
        std::vector<Value> values;
        ErrorKind kind;
    };
    // The number field has room for six characters with two decimals. 1000.5 would be written
    // 1000.50, which is seven; -99.995 fits as it is given but rounds to -100.00, also seven.
    const std::vector<Case> cases = {
        {"text too long", {QStringLiteral("abcdef"), 1, 1}, ErrorKind::Overflow},
        {"number too wide", {QStringLiteral("a"), Decimal::of("1000.5"), 1}, ErrorKind::Overflow},
        {"rounding makes it too wide", {QStringLiteral("a"), Decimal::of("-99.995"), 1}, ErrorKind::Overflow},
        {"beyond four bytes", {QStringLiteral("a"), 1, 2147483648LL}, ErrorKind::Overflow},
        {"outside code page 1252", {QStringLiteral("Łódź"), 1, 1}, ErrorKind::Invalid},
        {"number for text", {1, 1, 1}, ErrorKind::Invalid},
        {"text for number", {QStringLiteral("a"), QStringLiteral("1"), 1}, ErrorKind::Invalid},
        {"too few values", {QStringLiteral("a"), 1}, ErrorKind::Invalid},
    };
    {
        dbf::Writer w(path, fields);
        for (const Case& c : cases) {
            try {
                // The same writer takes all cases, so a refused record must leave it fit for use
                // and add nothing to its count.
                w.append(c.values);
                ADD_FAILURE() << c.what << ": accepted";
            } catch (const Error& e) {
                EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.message().toStdString();
            }
        }
        EXPECT_EQ(w.recordCount(), 0);
        w.append({QStringLiteral("abc  "), Decimal::of("-99.994"), -5}); // trailing blanks do not count
        // Dropped without close(): nothing reaches the disk.
    }
    // The writer above held a good record but was not closed, and that must leave no file, not
    // even an empty one.
    EXPECT_FALSE(QFile::exists(path));

    {
        // With these options the writer adapts the text instead of refusing it: Ł and ź each
        // become a question mark, ó exists in the code page and stays, and the result is cut to
        // five characters.
        dbf::Writer w(path, fields, {.cutText = true, .replaceUnmappable = true});
        w.append({QStringLiteral("Łódź-Zuid"), Decimal::of("1.005"), 3});
        w.close();
    }
    const auto all = readAll(path);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].values, (std::vector<Value> {QStringLiteral("?ód?-"), Decimal::of("1.01"), 3}));
}

TEST(Dbf, WriterRefusesAnUnfitStructure)
{
    QTemporaryDir dir;
    // In turn: no fields, a name of eleven characters, a name that starts with a digit, two names
    // that differ only in case, a text wider than 254, a number of width 5 that needs 6 for
    // 0.1234, a date that is not 8 wide, a date with decimals and an unknown type.
    const std::vector<std::vector<Field>> structures = {
        {},
        {{QStringLiteral("ELFLETTERSX"), FieldType::Character, 5}},
        {{QStringLiteral("1NAAM"), FieldType::Character, 5}},
        {{QStringLiteral("NAAM"), FieldType::Character, 5}, {QStringLiteral("naam"), FieldType::Numeric, 5}},
        {{QStringLiteral("NAAM"), FieldType::Character, 255}},
        {{QStringLiteral("PRIJS"), FieldType::Numeric, 5, 4}},
        {{QStringLiteral("DATUM"), FieldType::Date, 6}},
        {{QStringLiteral("DATUM"), FieldType::Date, 0, 2}},
        {{QStringLiteral("RAAR"), static_cast<FieldType>('Q'), 4}},
    };
    for (const auto& s : structures) {
        try {
            // The refusal has to come from the constructor, before any record is given.
            dbf::Writer w(dir.filePath(QStringLiteral("t.dbf")), s);
            ADD_FAILURE() << "accepted " << (s.empty() ? "no fields" : s[0].name.toStdString());
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Invalid);
        }
    }
}

// Records appended in place follow the table's own, which stay byte for byte; a value that does not fit
// appends nothing, and a table with memo fields is not appended to.
TEST(Dbf, AppendingInPlaceKeepsTheTablesOwnRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("JOURNAAL.DBF"));
    {
        dbf::Writer w(path,
                      {{QStringLiteral("NAAM"), FieldType::Character, 8},
                       {QStringLiteral("BEDRAG"), FieldType::Numeric, 8, 2},
                       {QStringLiteral("DATUM"), FieldType::Date},
                       {QStringLiteral("OK"), FieldType::Logical}});
        w.append({QStringLiteral("eerste"), Value(), Value(), true}); // a blank number stays blank
        // The second argument stores the record as deleted; appending must leave that mark alone.
        w.append({QStringLiteral("tweede"), Decimal::of("-1.5"), QDate(2026, 3, 14), false}, true);
        w.close();
    }
    const QByteArray before = load(path);
    // The name is given in another letter case than the file has, and the result is the number of
    // records added.
    EXPECT_EQ(dbf::Writer::appendTo(dir.filePath(QStringLiteral("journaal.dbf")),
                                    {{QStringLiteral("derde"), Decimal::of("12.345"), QDate(2026, 3, 15), true},
                                     {QStringLiteral("vierde"), 7, Value(), Value()}}),
              2);
    const QByteArray after = load(path);
    // Left out are the first 32 bytes, where the record count and the date change, and the last
    // byte, the end mark, which gives way to the first new record.
    EXPECT_EQ(after.mid(32, before.size() - 33), before.mid(32, before.size() - 33)) << "structure and records";
    EXPECT_EQ(after.size(), before.size() + 2 * 26); // records of 1 + 8 + 8 + 8 + 1 bytes
    EXPECT_EQ(after.back(), '\x1A');
    const auto all = readAll(path);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(all[1].deleted);
    EXPECT_EQ(all[2].values,
              (std::vector<Value> {QStringLiteral("derde"), Decimal::of("12.35"), QDate(2026, 3, 15), true}));
    EXPECT_EQ(all[3].values[1], Value(Decimal::of("7.00")));
    // Four lines include the deleted record, so another reader accepts the new count as well.
    EXPECT_EQ(readWithDbfread(path).size(), 4);

    const QByteArray whole = load(path);
    // The first record is fine and the second has twelve characters for a field of eight. All of
    // them must be checked before anything is written, or the first would stay behind.
    EXPECT_THROW(
        dbf::Writer::appendTo(
            path, {{QStringLiteral("vijfde"), 1, Value(), true}, {QStringLiteral("veel te lang"), 1, Value(), true}}),
        Error);
    EXPECT_EQ(load(path), whole) << "nothing of a refused append";

    const QString memo = dir.filePath(QStringLiteral("notes.dbf"));
    {
        dbf::Writer w(memo, {{QStringLiteral("NOTA"), FieldType::Memo}});
        w.append({Value::memo(QStringLiteral("tekst"))});
        w.close();
    }
    try {
        dbf::Writer::appendTo(memo, {{Value::memo(QStringLiteral("meer"))}});
        ADD_FAILURE() << "a memo table was appended to";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Invalid);
    }
    // The refusal also leaves the memo table readable with the one record it had.
    EXPECT_EQ(readAll(memo).size(), 1u);
}
