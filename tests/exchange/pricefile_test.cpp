// Supplier price files: the layout and its file, how a field is read from a line, and the run that brings a
// file into the articles and supplier articles in one transaction, on each engine.
#include "exchange/pricefile.h"
#include "fixture.h"
#include "platform/base/text.h"
#include "schema/articles.h"

#include <iostream>

#include <QElapsedTimer>

namespace orv::test {
namespace {

using namespace orv::exchange;
using schema::f_arpx;
using schema::f_larpx;

// The layout tests need no database, so they are plain tests that run once and not per engine.
TEST(PriceLayoutTest, AFieldIsReadFromItsColumnsOrItsDefault)
{
    PriceLayout l;
    l.setValue(QStringLiteral("ML_VNArt"), 1);
    l.setValue(QStringLiteral("ML_TTArt"), 5);
    // A from column of 0 means that the field is not in the line, so the default is read instead.
    l.setValue(QStringLiteral("ML_VNOmNl"), 0);
    l.setValue(QStringLiteral("ML_DFOmNl"), QStringLiteral("Standaard"));
    // Columns count from 1 and both ends belong to the field: 6 to 13 is the eight characters
    // after "AB12 ".
    l.setValue(QStringLiteral("ML_VNAkp"), 6);
    l.setValue(QStringLiteral("ML_TTAkp"), 13);
    l.setValue(QStringLiteral("ML_VNKor"), 9);
    l.setValue(QStringLiteral("ML_TTKor"), 8); // from above to: the default
    l.setValue(QStringLiteral("ML_DFKor"), 7);
    l.setValue(QStringLiteral("ML_VNBtw"), 5);
    l.setValue(QStringLiteral("ML_TTBtw"), 5);
    struct Case {
        const char* line;
        const char* field;
        Value expected;
    };
    // Text keeps its blanks, as "AB12 " shows. In a number the comma is the decimal sign and the
    // point separates thousands, so "1.250,00" is 1250. ar_akpvv and lar_btp both read the Akp
    // columns. A line too short to reach the price gives 0.
    const Case cases[] {
        {"AB12 12,50   ", "ar_cod", Value("AB12 ")},
        {"AB12 12,50   ", "ar_omn", Value("Standaard")},
        {"AB12 12,50   ", "ar_akpvv", Value(Decimal::of("12.5"))},
        {"AB12 1.250,00", "lar_btp", Value(Decimal::of("1250"))},
        {"AB12 12,50   ", "lar_kor", Value(Decimal(7))},
        {"AB12X", "ar_btw", Value("X")},
        {"AB", "ar_akpvv", Value(Decimal(0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " " + c.field);
        // The padding gives a short line such as "AB" blanks in all the columns used here.
        const QString line = text::padRight(QString::fromLatin1(c.line), 500);
        EXPECT_TRUE(l.read(QString::fromLatin1(c.field), line) == c.expected)
            << l.read(QString::fromLatin1(c.field), line).text().toStdString();
    }
}

TEST(PriceLayoutTest, TheSelectionPicksTheGroupCharacterForCharacter)
{
    PriceLayout l;
    l.setValue(QStringLiteral("ML_Groep"), QStringLiteral("GEN"));
    // Without selection columns the line does not matter: every line belongs to the fixed group.
    EXPECT_EQ(l.groupOf(QStringLiteral("xx")), std::optional<QString>(QStringLiteral("GEN")));
    l.setValue(QStringLiteral("ML_Van"), 1);
    l.setValue(QStringLiteral("ML_Tot"), 2);
    l.setValue(QStringLiteral("ML_Sel1"), QStringLiteral("A"));
    l.setValue(QStringLiteral("ML_SelGroep1"), QStringLiteral("AAA"));
    l.setValue(QStringLiteral("ML_Sel2"), QStringLiteral("BB"));
    l.setValue(QStringLiteral("ML_SelGroep2"), QStringLiteral("BBB"));
    // Columns 1 to 2 hold "A " with a blank, which is not the selection "A". Nothing is trimmed to
    // make them match, and once there are selection columns the fixed group GEN is not used as a
    // fallback.
    EXPECT_EQ(l.groupOf(QStringLiteral("A rest")), std::nullopt);
    EXPECT_EQ(l.groupOf(QStringLiteral("BBrest")), std::optional<QString>(QStringLiteral("BBB")));
}

TEST(PriceLayoutTest, ALayoutIsKeptInDataUnderAValidName)
{
    QTemporaryDir dir;
    // The name is put in upper case, and the extension is added only where it is not there yet.
    EXPECT_EQ(layoutPath(dir.path(), QStringLiteral("supplier")), dir.filePath(QStringLiteral("SUPPLIER.LEV")));
    EXPECT_EQ(layoutPath(dir.path(), QStringLiteral("acme.lev")), dir.filePath(QStringLiteral("ACME.LEV")));
    // An empty path means that the name is refused. Separators, a drive or a parent directory
    // would lead out of the data directory, and a wildcard is no file name.
    for (const char* bad : {"", "../ACME", "C:\\ACME", "a/b", "x*"})
        EXPECT_EQ(layoutPath(dir.path(), QString::fromLatin1(bad)), QString()) << bad;

    PriceLayout l;
    // The quotes inside the text must come back unchanged from the file.
    l.setValue(QStringLiteral("ML_Oms"), QStringLiteral("Groothandel \"Noord\""));
    l.setValue(QStringLiteral("ML_VNArt"), 3);
    l.setValue(QStringLiteral("ML_UDAkp"), true);
    l.setValue(QStringLiteral("ML_Sel20"), QStringLiteral("Z"));
    const QString path = layoutPath(dir.path(), QStringLiteral("acme"));
    l.save(path);
    PriceLayout back;
    back.setValue(QStringLiteral("ML_Groep"), QStringLiteral("KEEP")); // not in the file? it is: every value is written
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.text(QStringLiteral("ML_Oms")), QStringLiteral("Groothandel \"Noord\""));
    EXPECT_EQ(back.value(QStringLiteral("ML_VNArt")).number(), Decimal(3));
    EXPECT_TRUE(back.value(QStringLiteral("ML_UDAkp")).logical());
    EXPECT_EQ(back.text(QStringLiteral("ML_Sel20")), QStringLiteral("Z"));
    // The saved layout had no group, and that empty value is written as well, so loading replaces
    // KEEP and does not merge the two layouts.
    EXPECT_EQ(back.text(QStringLiteral("ML_Groep")), QString());
}

TEST(PriceLayoutTest, LinesEndAtCrLfAndALongLineIsCutOnce)
{
    const QByteArray long700 = QByteArray(700, 'x');
    // Of the 700 characters the first 600 are kept and the other 100 are dropped, not passed on as
    // a line of their own, which would be read as an article. The unfinished "ab" at the end is no
    // line, while "laatste" below, also without a line end, is one.
    const QStringList lines = priceFileLines("een\r\n" + long700 + "\r\ntwee\r\nab");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].size(), 600);
    EXPECT_EQ(lines[2], QStringLiteral("twee"));
    EXPECT_EQ(priceFileLines("een\r\nlaatste").size(), 2);
}

// Keeps the layout and the lines that fit it side by side: the widths in line() must follow the
// columns in layout(), or each field after the changed one is read from the wrong place.
class PriceFileTest : public ExchangeTest {
protected:
    // Code in 1-8, description 9-28, price 29-36, reference 37-44, discount 45-49.
    PriceLayout layout(const QString& file)
    {
        PriceLayout l;
        l.setValue(QStringLiteral("ML_Bestand"), file);
        l.setValue(QStringLiteral("ML_Type"), QStringLiteral("A"));
        // The group goes before the code to make the article's key, so EH-100 is known as
        // KRAEH-100 when a reference is assigned.
        l.setValue(QStringLiteral("ML_Groep"), QStringLiteral("KRA"));
        l.setValue(QStringLiteral("ML_Lev"), QStringLiteral("000001"));
        for (const auto& [suffix, from, to] : std::initializer_list<std::tuple<const char*, int, int>> {
                 {"Art", 1, 8}, {"OmNl", 9, 28}, {"Akp", 29, 36}, {"Ref", 37, 44}, {"Kor", 45, 49}}) {
            l.setValue(QStringLiteral("ML_VN") + QString::fromLatin1(suffix), from);
            l.setValue(QStringLiteral("ML_TT") + QString::fromLatin1(suffix), to);
        }
        // Only the price has its update flag, so a line for an existing article changes the price
        // and leaves the other article fields, such as the description, as they are.
        l.setValue(QStringLiteral("ML_UDAkp"), true);
        return l;
    }
    static QByteArray line(const char* code, const char* name, const char* price, const char* ref,
                           const char* discount = "")
    {
        // The widths 8, 20, 8, 8 and 5 make 49 characters, and 51 bytes with the line end. The
        // price is padded on the left, the other fields on the right.
        return text::padRight(QString::fromLatin1(code), 8).toLatin1()
            + text::padRight(QString::fromLatin1(name), 20).toLatin1()
            + text::padLeft(QString::fromLatin1(price), 8).toLatin1()
            + text::padRight(QString::fromLatin1(ref), 8).toLatin1()
            + text::padRight(QString::fromLatin1(discount), 5).toLatin1() + "\r\n";
    }
};

TEST_P(PriceFileTest, LinesMakeAndUpdateArticlesAndTheirSupplierArticles)
{
    // The third line repeats the code of the first, so it updates the article added two lines
    // earlier in the same run: three lines, two added, one updated.
    write(QStringLiteral("p.txt"),
          line("EH-100", "Kraan", "12,50", "R100", "10") + line("EH-200", "Bad", "100", "R200")
              + line("EH-100", "Kraan nieuw", "13,00", "R100", "10"));
    const PriceLayout l = layout(path(QStringLiteral("p.txt")));
    PriceFileImport run(*session, l, QStringLiteral("JAN"));
    EXPECT_EQ(run.run(), QString());
    EXPECT_EQ(run.counts().lines, 3);
    EXPECT_EQ(run.counts().added, 2);
    EXPECT_EQ(run.counts().updated, 1);
    const auto arts = rows(f_arpx);
    ASSERT_EQ(arts.size(), 2u);
    EXPECT_EQ(arts[0][f_arpx.ar_omn], QStringLiteral("Kraan")) << "the description has no update flag";
    EXPECT_EQ(arts[0][f_arpx.ar_akpvv], Decimal(13));
    EXPECT_EQ(arts[0][f_arpx.ar_creatie], QStringLiteral("JAN"));
    const auto sups = rows(f_larpx);
    ASSERT_EQ(sups.size(), 2u);
    // The first supplier article of an article is numbered 000020.
    EXPECT_EQ(sups[0][f_larpx.lar_det], QStringLiteral("000020"));
    EXPECT_EQ(sups[0][f_larpx.lar_btp], Decimal(13));
    // The net price is the gross price less the discount of the line: 13.00 less 10 percent is
    // 11.70.
    EXPECT_EQ(sups[0][f_larpx.lar_ntp], Decimal::of("11.7"));

    // A file of the same prices changes nothing; one changed price updates exactly that article.
    write(QStringLiteral("p.txt"),
          line("EH-100", "Kraan", "13,00", "R100", "10") + line("EH-200", "Bad", "100", "R200"));
    // Each run has its own import object, and the counts checked here are those of this run alone.
    // The layout can be used again because only the contents of p.txt change.
    PriceFileImport again(*session, l, QStringLiteral("JAN"));
    EXPECT_EQ(again.run(), QString());
    // Equal prices must not count as an update, even though the price has its update flag.
    EXPECT_EQ(again.counts().updated, 0);
    write(QStringLiteral("p.txt"),
          line("EH-100", "Kraan", "13,00", "R100", "10") + line("EH-200", "Bad", "99,99", "R200"));
    PriceFileImport changed(*session, l, QStringLiteral("JAN"));
    EXPECT_EQ(changed.run(), QString());
    EXPECT_EQ(changed.counts().updated, 1);
    EXPECT_EQ(rows(f_larpx)[1][f_larpx.lar_btp], Decimal::of("99.99"));
}

TEST_P(PriceFileTest, ANewReferenceIsAssignedOnceOrStopsTheRun)
{
    // The article must exist before the run, since the answer for R1 below names it by its key.
    add(f_arpx, {{"ar_grc", "KRA"}, {"ar_cod", "EH-100"}, {"ar_omn", "Kraan"}});
    // None of the lines has a code, so only the reference can lead to an article. R1 comes twice
    // to show that the answer to the first is used for the second.
    write(QStringLiteral("r.txt"),
          line("", "Kraan", "5", "R1") + line("", "Kraan", "6", "R1") + line("", "Bad", "7", "R2")
              + line("", "Douche", "8", "R3"));
    const PriceLayout l = layout(path(QStringLiteral("r.txt")));
    PriceFileImport run(*session, l, QStringLiteral("JAN"));
    QStringList asked;
    // Stands in for the user who is asked about an unknown reference, and gives each of the three
    // answers once. The texts are trimmed before they are compared because they may carry the
    // padding of their columns.
    run.assign = [&](const QString& reference, const QString& description) {
        asked << text::trim(reference) + QLatin1Char('/') + text::trim(description);
        if (text::trim(reference) == QLatin1String("R1"))
            return Assignment {Assignment::Article, QStringLiteral("KRAEH-100")};
        if (text::trim(reference) == QLatin1String("R2"))
            return Assignment {Assignment::Skip, {}};
        return Assignment {Assignment::Stop, {}};
    };
    // Stopping is a choice and not a failure: the run returns no message, and the supplier article
    // made before the stop is kept.
    EXPECT_EQ(run.run(), QString());
    EXPECT_EQ(asked, (QStringList {QStringLiteral("R1/Kraan"), QStringLiteral("R2/Bad"), QStringLiteral("R3/Douche")}));
    // The line on which the run stopped is counted as well.
    EXPECT_EQ(run.counts().lines, 4);
    const auto sups = rows(f_larpx);
    ASSERT_EQ(sups.size(), 1u);
    EXPECT_EQ(sups[0][f_larpx.lar_btp], Decimal(6)) << "the second line found the supplier article of the first";
    // Assigning a reference makes a supplier article only; no new article is added for it.
    EXPECT_EQ(rows(f_arpx).size(), 1u);
}

TEST_P(PriceFileTest, EveryFailedWriteLeavesTheTablesUntouched)
{
    // The price starts at 1 and the file brings 2, so the first line really has to write the
    // article.
    add(f_arpx, {{"ar_grc", "KRA"}, {"ar_cod", "EH-100"}, {"ar_akpvv", 1}});
    write(QStringLiteral("f.txt"), line("EH-100", "Kraan", "2", "R100") + line("EH-300", "Nieuw", "3", "R300"));
    const PriceLayout l = layout(path(QStringLiteral("f.txt")));
    // The text holds every field of every row, so a changed price shows up as well as an extra
    // row.
    const QString before = dump(f_arpx) + dump(f_larpx);
    installFaults({&f_arpx, &f_larpx});
    // Each write failed in turn: the tables stay as they were, until the run that no write fails.
    int failed = 0;
    // The first four passes each fail one write: the update of EH-100, its supplier article, the
    // new EH-300 and its supplier article. The fifth pass gets through and leaves the loop. The
    // limit of 20 only ends the loop if no run succeeds.
    for (int n = 1; n < 20; ++n) {
        failWrite(n);
        PriceFileImport run(*session, l, QStringLiteral("JAN"));
        const QString result = run.run();
        // Disarmed before anything else is done, so that no count is left over from this pass.
        failWrite(-1);
        if (result.isEmpty())
            break;
        ++failed;
        // The message goes on with the number of the line at which the run broke off.
        EXPECT_TRUE(result.startsWith(QStringLiteral("Inlezen afgebroken op regel")));
        EXPECT_EQ(dump(f_arpx) + dump(f_larpx), before);
    }
    EXPECT_EQ(failed, 4) << "an update and three new rows";
    EXPECT_EQ(rows(f_arpx).size(), 2u);
}

TEST_P(PriceFileTest, AMissingFileSaysSo)
{
    // The file is not written first, so the run has to report its full path in place of the empty
    // text of a good run.
    const PriceLayout l = layout(path(QStringLiteral("weg.txt")));
    PriceFileImport run(*session, l, QStringLiteral("JAN"));
    EXPECT_EQ(run.run(), QStringLiteral("Bestand %1 Kan niet worden gevonden ! ").arg(path(QStringLiteral("weg.txt"))));
}

// A large file made here: ORV_PRICEFILE_LINES lines (1000 by default; 200000 for the measure on the release
// build), imported twice, the second time with every tenth price changed.
TEST_P(PriceFileTest, ALargeFileAndItsChangedPrices)
{
    const int n
        = qEnvironmentVariableIsSet("ORV_PRICEFILE_LINES") ? qEnvironmentVariableIntValue("ORV_PRICEFILE_LINES") : 1000;
    auto make = [&](int changedEvery) {
        QByteArray bytes;
        // A line is 51 bytes, so 52 for each leaves the array no need to grow.
        bytes.reserve(n * 52);
        for (int i = 0; i < n; ++i) {
            const QByteArray code = QByteArray::number(i).rightJustified(8, '0');
            // Prices run from 10,00 to 14,99 and start again after 500 lines; a changed line costs
            // one cent more. The test on changedEvery comes first because make(0) would otherwise
            // divide by zero.
            const int cents = 1000 + i % 500 + (changedEvery && i % changedEvery == 0 ? 1 : 0);
            // The cents are padded to two digits: 1005 gives "10,05" and not "10,5".
            const QByteArray price
                = QByteArray::number(cents / 100) + ',' + QByteArray::number(cents % 100).rightJustified(2, '0');
            // The line number is both code and reference, so no two lines share an article and all
            // n are added.
            bytes += line(code.constData(), "Artikel", price.constData(), code.constData());
        }
        write(QStringLiteral("big.txt"), bytes);
    };
    const PriceLayout l = layout(path(QStringLiteral("big.txt")));
    make(0);
    QElapsedTimer t;
    t.start();
    PriceFileImport first(*session, l, QStringLiteral("JAN"));
    EXPECT_EQ(first.run(), QString());
    EXPECT_EQ(first.counts().added, n);
    // Only the first import is timed. The time is printed and not checked, so a slow machine does
    // not fail the test.
    std::cout << "[ measure  ] " << GetParam() << ": " << n << " lines in " << t.elapsed() << " ms\n";
    make(10);
    PriceFileImport second(*session, l, QStringLiteral("JAN"));
    EXPECT_EQ(second.run(), QString());
    EXPECT_EQ(second.counts().updated, (n + 9) / 10);
}

} // namespace

// Runs only the PriceFileTest cases for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, PriceFileTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace orv::test
