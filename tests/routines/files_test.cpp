/*
 * Checks the routines that read and write text records, convert price file fields, load delimited
 * files, ask for files, make file names and handle folders. Readers run on byte buffers in memory,
 * while the file and folder tests work in temporary directories that vanish with the test.
 * Expected texts are written in UTF-8 and the file bytes in code page 1252, so a wrong conversion
 * shows up as a difference.
 */
#include "routines/files.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::routines;

namespace {

// Needed for texts beyond ASCII: the literal "€" is three bytes in UTF-8 but must become one
// character.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Every piece a reader gives, read the way the callers read: while more than two bytes remain.
template <typename Reader> QStringList readAll(const QByteArray& bytes, int maxLength, Reader reader)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QStringList pieces;
    // A tail of one or two bytes is not read, so the test data end in at least three bytes or in a
    // line or record end. For "aaa\r\nbbb" the second round starts at 5, and 5 + 2 < 8 lets "bbb"
    // through.
    while (buffer.pos() + 2 < buffer.size())
        pieces.append(reader(buffer, maxLength));
    return pieces;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // reads them. A failed open ends this helper only, not the calling test.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(TextFiles, ReadLnGivesLinesAndPiecesOfLongLines)
{
    // These two meet the maximum of 600 at the line end. After 600 bytes the CR LF still has to be
    // swallowed, or an empty piece would follow; after 599 the CR is byte 600 and the LF lies
    // beyond it, yet neither may show up in the text.
    const QByteArray x600(600, 'x'), x599(599, 'x');
    struct Case {
        const char* name;
        QByteArray bytes;
        int maxLength;
        QStringList expected;
    };
    // A line over the maximum comes in pieces, 700 as 600 and 100, with nothing to tell the caller
    // that they belong together. Empty lines do count as pieces.
    const Case cases[] = {
        {"last line without line end", "aaa\r\nbbb", 600, {s("aaa"), s("bbb")}},
        {"long line in pieces",
         QByteArray(700, 'y') + "\r\nzzz",
         600,
         {QString(600, 'y'), QString(100, 'y'), s("zzz")}},
        {"line end right after the bytes read", x600 + "\r\nbbb", 600, {QString(x600), s("bbb")}},
        {"line end cut in half by the maximum", x599 + "\r\nbbb", 600, {QString(x599), s("bbb")}},
        {"a lone CR or LF ends no line", "a\rb\nc\r\nddd", 600, {s("a\rb\nc"), s("ddd")}},
        {"empty lines", "\r\n\r\nxyz", 600, {QString(), QString(), s("xyz")}},
        {"code page 1252", "caf\xE9 \x80\r\nend", 600, {s("café €"), s("end")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readAll(c.bytes, c.maxLength, F_ReadLn), c.expected) << c.name;

    QBuffer buffer;
    buffer.setData("a\r\n");
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(F_ReadLn(buffer, 500), s("a"));
    // At the end a reader gives an empty text, just as for an empty line, so callers have to watch
    // the position.
    EXPECT_EQ(F_ReadLn(buffer, 500), QString()); // the end of the file
}

TEST(TextFiles, RecordsKeepTheirLineBreaksAndRoundTrip)
{
    // A record ends in the bytes 4 and 5, which leaves CR LF free to be part of its text.
    EXPECT_EQ(readAll("one\r\ntwo\x04\x05three\x04\x05", 800, F_ReadLnX), (QStringList {s("one\r\ntwo"), s("three")}));
    // With a maximum of 10 the byte 4 is the tenth and the byte 5 falls outside, the same split as
    // for lines.
    EXPECT_EQ(readAll(QByteArray(9, 'r') + "\x04\x05next\x04\x05", 10, F_ReadLnX),
              (QStringList {QString(9, 'r'), s("next")}));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    F_WriteLnX(buffer, s("F1;12,50;Café\r\nregel 2"));
    F_WriteLnX(buffer, s("F2;€"));
    // The literal is in two parts because "\x05F2" would be read as one long hexadecimal escape.
    EXPECT_EQ(buffer.data(),
              QByteArray("F1;12,50;Caf\xE9\r\nregel 2\x04\x05"
                         "F2;\x80\x04\x05"));
    // Writing left the position at the end of the buffer, so reading has to go back to the start.
    buffer.seek(0);
    EXPECT_EQ(F_ReadLnX(buffer, 800), s("F1;12,50;Café\r\nregel 2"));
    EXPECT_EQ(F_ReadLnX(buffer, 800), s("F2;€"));

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // A record that can't be written must raise an error, or it would be lost unnoticed.
    EXPECT_THROW(F_WriteLnX(readOnly, s("lost")), Error);
}

TEST(PriceFiles, ReadVarConvertsByTheFieldTypeOrGivesTheDefault)
{
    // In a fixed layout the two numbers are the first and last column, counted from 1 and both
    // included: 8 to 15 cuts "1.234,56" from the line. Columns 0 to 0, or a start beyond the end,
    // give the field's default.
    const PriceFileField layout[] = {
        {s("AR_COD"), ValueType::Text, 1, 6, Value(s("?"))},
        {s("AR_PRIJS"), ValueType::Number, 8, 15, Value(Decimal(0))},
        {s("AR_DATUM"), ValueType::Date, 17, 26, Value(QDate())},
        {s("AR_OMS"), ValueType::Text, 0, 0, Value(s("Geen omschrijving"))},
        {s("AR_EH"), ValueType::Text, 9, 3, Value(s("ST"))},
        {s("ar_prijs2"), ValueType::Number, 1, 1, Value()},
        {s("AR_PRIJS2"), ValueType::Number, 8, 12, Value()},
    };
    const QString fixed = s("ART001 1.234,56 15/03/2024");
    EXPECT_EQ(Read_Var(s("AR_COD"), fixed, false, layout), Value(s("ART001")));
    // Field names match regardless of case. With a decimal comma present the point separates
    // thousands, so this is 1234.56; without one, as in "1.234" further on, the point is the
    // decimal sign.
    EXPECT_EQ(Read_Var(s("ar_prijs"), fixed, false, layout), Value(Decimal::of("1234.56")));
    EXPECT_EQ(Read_Var(s("AR_DATUM"), fixed, false, layout), Value(QDate(2024, 3, 15)));
    EXPECT_EQ(Read_Var(s("AR_OMS"), fixed, false, layout), Value(s("Geen omschrijving")));
    EXPECT_EQ(Read_Var(s("AR_EH"), fixed, false, layout), Value(s("ST"))); // start beyond the end
    EXPECT_EQ(Read_Var(s("AR_PRIJS2"), fixed, false, layout), Value(Decimal::of("1.234"))); // the last row counts
    // A name that the layout doesn't hold gives empty text, not an error.
    EXPECT_EQ(Read_Var(s("AR_XYZ"), fixed, false, layout), Value(QString()));
    EXPECT_EQ(Read_Var(s(""), fixed, false, layout), Value(QString()));

    const QString delimited = s("ART001;\"Schroef M6\"  ;12,50;01/02/2024;x;y;z;w;\"Ç\"");
    // In a delimited line the first number is the position of the field, counted from 1, and these
    // rows leave the second at 0.
    const PriceFileField fields[] = {
        {s("AR_OMS"), ValueType::Text, 2, 0, Value()},
        {s("AR_PRIJS"), ValueType::Number, 3, 0, Value()},
        {s("AR_DATUM"), ValueType::Date, 4, 0, Value()},
        {s("AR_EH"), ValueType::Text, 20, 0, Value(s("ST"))},
    };
    // The quotes go, and so do the blanks after the closing quote.
    EXPECT_EQ(Read_Var(s("AR_OMS"), delimited, true, fields), Value(s("Schroef M6")));
    EXPECT_EQ(Read_Var(s("AR_PRIJS"), delimited, true, fields), Value(Decimal::of("12.5")));
    EXPECT_EQ(Read_Var(s("AR_DATUM"), delimited, true, fields), Value(QDate(2024, 2, 1)));
    // The line has nine fields, so field 20 is missing and gives empty text; the default ST is not
    // used here, unlike in a fixed layout.
    EXPECT_EQ(Read_Var(s("AR_EH"), delimited, true, fields), Value(QString())); // no such field in the line
}

TEST(DelimitedFiles, CsvToArrayMakesOneRowPerLineAndOneColumnPerField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(s("lijst.csv"));
    writeFile(path, "a;b\r\n1;2;3;4\r\n\"x\";y;z\r\n   \r\nend;\r\n;;;\r\n;;\r\n\r\n  ");

    QList<QStringList> rows;
    QStringList notices;
    ASSERT_TRUE(csvToArray(path, rows, {}, 120, [&](const QString& n) { notices.append(n); }));
    // The widest line sets four columns and shorter rows are filled up with empty texts. The blank
    // line in the middle stays as an empty row, while the blank and separator-only lines at the
    // end are dropped.
    const QList<QStringList> expected = {
        {s("a"), s("b"), s(""), s("")}, {s("1"), s("2"), s("3"), s("4")}, {s("x"), s("y"), s("z"), s("")},
        {s(""), s(""), s(""), s("")},   {s("end"), s(""), s(""), s("")},
    };
    EXPECT_EQ(rows, expected);
    // Progress counts the five rows that remain, so the first notice is 1 of 5, or 20%. An empty
    // notice closes the series.
    EXPECT_EQ(notices.first(), s("reading file 20%"));
    EXPECT_EQ(notices.at(notices.size() - 2), s("reading file 100%"));
    EXPECT_EQ(notices.last(), QString());

    // Without a maximum width the lines of separators stay; "a;b;" counts two columns, not three.
    writeFile(path, "a;b;\r\n;;\r\n");
    // The list still holds the rows of the previous call; they are replaced, not added to.
    ASSERT_TRUE(csvToArray(path, rows));
    EXPECT_EQ(rows, (QList<QStringList> {{s("a"), s("b")}, {s(""), s("")}}));

    writeFile(path, "a,b;c\r\nd");
    ASSERT_TRUE(csvToArray(path, rows, s(",")));
    EXPECT_EQ(rows, (QList<QStringList> {{s("a"), s("b;c")}, {s("d"), s("")}}));
    ASSERT_TRUE(csvToArray(path, rows, s(",;"))); // not one character: ";"
    EXPECT_EQ(rows, (QList<QStringList> {{s("a,b"), s("c")}, {s("d"), s("")}}));
}

TEST(DelimitedFiles, CsvToArrayLeavesTheRowsAloneWithoutAFileOrLines)
{
    QTemporaryDir dir;
    // The list is filled beforehand to show that a failed call doesn't clear it.
    QList<QStringList> rows = {{s("keep")}};
    EXPECT_FALSE(csvToArray(dir.filePath(s("missing.csv")), rows));
    writeFile(dir.filePath(s("empty.csv")), "\r\n\r\n   ");
    EXPECT_FALSE(csvToArray(dir.filePath(s("empty.csv")), rows));
    writeFile(dir.filePath(s("seps.csv")), ";;\r\n;");
    // Given a maximum width, lines of nothing but separators are dropped, which leaves no rows and
    // so gives false.
    EXPECT_FALSE(csvToArray(dir.filePath(s("seps.csv")), rows, {}, 100));
    EXPECT_EQ(rows, (QList<QStringList> {{s("keep")}}));
}

TEST(FileDialogs, xGetFilePassesFiltersAndJoinsTheChosenPaths)
{
    FileDialogRequest asked;
    int restored = 0;
    auto dialog = [&](const FileDialogRequest& r) {
        asked = r;
        return FileDialogAnswer {s("/data/out"), {s("a.pdf"), s("b.pdf")}};
    };
    // No start folder is passed, so the request must fall back on /prog. In the filter text "|"
    // parts the filters and ";" parts a description from its pattern, which may be absent.
    const QString result
        = xGetFile({}, s("PDF;*.pdf|Alles"), true, s(";"), true, s("/prog"), dialog, [&] { ++restored; });
    EXPECT_EQ(asked.folder, s("/prog"));
    EXPECT_TRUE(asked.multiple);
    EXPECT_TRUE(asked.save);
    ASSERT_EQ(asked.filters.size(), 2);
    EXPECT_EQ(asked.filters[0].description, s("PDF"));
    EXPECT_EQ(asked.filters[0].pattern, s("*.pdf"));
    EXPECT_EQ(asked.filters[1].description, s("Alles"));
    EXPECT_EQ(asked.filters[1].pattern, QString());
    const QString sep = QDir::separator();
    // Each chosen name gets the whole folder in front, so every part of the joined result is a
    // full path.
    EXPECT_EQ(result,
              QDir::toNativeSeparators(s("/data/out")) + sep + s("a.pdf;") + QDir::toNativeSeparators(s("/data/out"))
                  + sep + s("b.pdf"));
    EXPECT_EQ(restored, 1);

    // An answer without files stands for a cancelled dialog: the result is empty, but the restore
    // callback must still run.
    auto cancelled = [](const FileDialogRequest&) { return FileDialogAnswer {}; };
    EXPECT_EQ(xGetFile(s("/start"), {}, false, {}, false, s("/prog"), cancelled, [&] { ++restored; }), QString());
    EXPECT_EQ(restored, 2);
}

TEST(FileNames, ValidFileNameCleansAndReports)
{
    struct Case {
        const char* name;
        bool valid;
        const char* cleaned;
    };
    const Case cases[] = {
        {"rapport?.pdf", false, "rapport.pdf"},          {"", false, ""},   {"factuur 12.pdf", true, "factuur 12.pdf"},
        {"a:b\\c/d*e<f>g|h\ti\"j", false, "abcdefghij"}, {"::", false, ""},
    };
    for (const Case& c : cases) {
        // The name is cleaned in place, so each case needs its own copy. A name with nothing left,
        // such as "::", is invalid, as is an empty one.
        QString name = s(c.name);
        EXPECT_EQ(validFileName(name), c.valid) << c.name;
        EXPECT_EQ(name, s(c.cleaned)) << c.name;
    }
}

TEST(FileNames, UniqueFileNameDiffersOnEveryCallEvenOnAStoppedClock)
{
    // With the time standing still, two equal names would show that uniqueness hangs on the clock
    // alone.
    clock::set(QDateTime(QDate(2026, 12, 28), QTime(10, 0), Qt::UTC));
    const QString a = UniqueFileName(), b = UniqueFileName();
    clock::reset();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(s("tmp_")));
    // Four characters of prefix and eight of digits or capitals make 12.
    EXPECT_EQ(a.size(), 12);
    for (QChar c : a.mid(4))
        EXPECT_TRUE((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')));
    // A prefix is cleaned like a file name, so "a:b" gives "ab_".
    EXPECT_TRUE(UniqueFileName(s("a:b")).startsWith(s("ab_")));
    EXPECT_TRUE(UniqueFileName(s("user")).startsWith(s("user_")));
}

TEST(Folders, EmptyCreateAndCopyTrees)
{
    QTemporaryDir root;
    const QString src = root.filePath(s("src"));
    EXPECT_EQ(CreateDir(src), src);
    // Creating a folder that is already there is no error and gives the same path.
    EXPECT_EQ(CreateDir(src), src);
    EXPECT_TRUE(QDir(src).exists());
    EXPECT_TRUE(EmptyDir(src + s("/"), false));

    QDir().mkpath(src + s("/one/two"));
    writeFile(src + s("/top.txt"), "top");
    writeFile(src + s("/one/mid.txt"), "mid");
    writeFile(src + s("/one/two/deep.txt"), "deep");
    writeFile(src + s("/.hidden"), "h");
    EXPECT_FALSE(EmptyDir(src, false));

    const QString dst = root.filePath(s("dst"));
    QDir().mkpath(dst);
    // An older file waits in the target, and QFile::copy doesn't overwrite, so the copy has to
    // replace it explicitly.
    writeFile(dst + s("/top.txt"), "old");
    EXPECT_TRUE(XCopy(src + s("/"), dst));
    for (const char* f : {"/top.txt", "/one/mid.txt", "/one/two/deep.txt"}) {
        QFile a(src + s(f)), b(dst + s(f));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << f;
        EXPECT_EQ(a.readAll(), b.readAll()) << f;
    }
    // A source that doesn't exist counts as success and leaves no target folder behind.
    EXPECT_TRUE(XCopy(root.filePath(s("nothing")), root.filePath(s("never"))));
    EXPECT_FALSE(QDir(root.filePath(s("never"))).exists());

    // The second call gives true although the folder "one" is still there: sub-folders don't count
    // as content.
    EXPECT_TRUE(EmptyDir(src, true));
    EXPECT_TRUE(EmptyDir(src, false));
    EXPECT_TRUE(QFile::exists(src + s("/one/mid.txt"))); // sub-folders are not emptied
}
