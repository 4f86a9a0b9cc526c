/*
 * Checks the archive's rules below the screens: gaps in document numbers, the check list, both
 * searches, opening a stored document and loading the input folder. The numbering tests follow one
 * path, from index rows through documentsOf() and orderedNumbering() to numberGaps(). The other
 * tests set up log rows, stored documents or both, and compare what the archive functions make of
 * them. Except for the plain gap test, they run on the shared fixture, which supplies the session,
 * the store, a temporary folder and the script of expected messages. A message must be announced
 * before the call that raises it.
 */
#include "archive/checklist.h"
#include "archive/loader.h"
#include "archive/numbering.h"
#include "archive/search.h"
#include "printing/archivecopy.h"
#include "schema/customers.h"
#include "schema/logs.h"
#include "schema/suppliers.h"
#include "support.h"

#include <QDir>
#include <QFile>

using namespace orv;
using namespace orv::archive;
using orv::archive::test::ArchiveTest;

namespace {

// Keeps the numbers in the order given and leaves the relation empty, so a case can hand over an
// unsorted list.
std::vector<NumberedDocument> numbers(const char* firm, const char* kind, std::initializer_list<qint64> list)
{
    std::vector<NumberedDocument> out;
    for (qint64 n : list)
        out.push_back({QString::fromLatin1(firm), n, QString::fromLatin1(kind), {}});
    return out;
}

// Orders the documents before looking for gaps, as the numbering itself requires, and keeps just
// the first missing number of each gap.
std::vector<qint64> gapNumbers(const std::vector<NumberedDocument>& docs)
{
    std::vector<qint64> out;
    for (const auto& d : numberGaps(orderedNumbering(docs)))
        out.push_back(d.docno);
    return out;
}

// Reads one field of every row, without surrounding blanks. It leaves the cursor past the last
// row, so a caller that wants a current row afterwards must move first.
QStringList column(data::Cursor& c, const char* field)
{
    QStringList out;
    for (c.goTop(); !c.eof(); c.skip())
        out << c.current().value(QString::fromLatin1(field)).text().trimmed();
    return out;
}

} // namespace

// One row per gap with its first missing number; a number that comes twice is no gap; every dossier and
// kind is a numbering of its own and starts without a gap.
TEST(NumberGaps, OneRowPerGap)
{
    // For 1, 2, 3, 7 only 4 is given, not 5 and 6. The list 6, 5, 5, 8, 8, 12 is ordered to 5, 5,
    // 6, 8, 8, 12, which gives 7 and 9. A first number such as 5 or 40 opens the numbering, so
    // nothing before it is missing.
    const std::vector<std::pair<std::vector<NumberedDocument>, std::vector<qint64>>> cases {
        {numbers("DEMO", "AKF", {1, 2, 3, 7}), {4}}, {numbers("DEMO", "AKF", {5, 9}), {6}},
        {numbers("DEMO", "AKF", {5, 5, 6}), {}},     {numbers("DEMO", "AKF", {6, 5, 5, 8, 8, 12}), {7, 9}},
        {numbers("DEMO", "AKF", {40}), {}},
    };
    for (const auto& [docs, expected] : cases)
        EXPECT_EQ(gapNumbers(docs), expected);
    // Taken as one series, these would show jumps from 2 to 10 and from 2 to 50. They fall in
    // another dossier or another kind, so no gap may come out.
    auto two = numbers("DEMO", "AKF", {1, 2});
    const auto other = numbers("BASE", "AKF", {10, 11});
    const auto kind = numbers("DEMO", "ZND", {50});
    two.insert(two.end(), other.begin(), other.end());
    two.insert(two.end(), kind.begin(), kind.end());
    EXPECT_TRUE(gapNumbers(two).empty());
}

// The documents of a kind are read from their index rows in the store: dossiers that differ after the
// eighth character share a numbering, a missing relation leaves it empty, a missing number counts as 0.
TEST_P(ArchiveTest, TheNumberingIsReadFromTheStore)
{
    // An empty number or relation leaves its index row out altogether, instead of storing a row
    // with an empty value.
    const auto doc = [&](const char* firm, const char* kind, const char* number, const char* relation) {
        std::vector<std::pair<QString, QString>> index {{QStringLiteral("Maatschappij"), QString::fromLatin1(firm)},
                                                        {QStringLiteral("Document type"), QString::fromLatin1(kind)}};
        if (*number)
            index.emplace_back(QStringLiteral("Document"), QString::fromLatin1(number));
        if (*relation)
            index.emplace_back(QStringLiteral("Leverancier"), QString::fromLatin1(relation));
        store(QStringLiteral("x.pdf"), index);
    };
    // Both dossiers shorten to "DOSSIER.", so AK-0001, AK-0002 and AK-0005 form one series. The
    // letters before the number are dropped: AK-0001 counts as 1.
    doc("DOSSIER.ONE", "AKF", "AK-0001", "000010");
    doc("DOSSIER.TWO", "AKF", "AK-0002", "");
    doc("DOSSIER.ONE", "AKF", "AK-0005", "000011");
    doc("DOSSIER.ONE", "AKF", "", "");
    doc("DOSSIER.ONE", "ZND", "00000007", "");
    // A kind that merely begins with AKF must not be read along with it; the count of four below
    // would become five.
    doc("DOSSIER.ONE", "AKFX", "00000003", "");
    auto c = openStore();
    StoreRows index;
    ASSERT_TRUE(readKindIndex(*c, numberingKind(1), index));
    const auto docs = orderedNumbering(documentsOf(index));
    ASSERT_EQ(docs.size(), 4u);
    // The document without a number counts as 0 and so comes first. The series is then 0, 1, 2, 5,
    // with 3 as the one gap.
    EXPECT_EQ(docs[0], (NumberedDocument {QStringLiteral("DOSSIER."), 0, QStringLiteral("AKF"), {}}));
    EXPECT_EQ(docs[1],
              (NumberedDocument {QStringLiteral("DOSSIER."), 1, QStringLiteral("AKF"), QStringLiteral("000010")}));
    EXPECT_EQ(docs[2], (NumberedDocument {QStringLiteral("DOSSIER."), 2, QStringLiteral("AKF"), {}}));
    EXPECT_EQ(gapNumbers(docs), (std::vector<qint64> {3}));
    auto cursor = numberingCursor(numberGaps(docs), QStringLiteral("QryMissing"));
    ASSERT_EQ(cursor->rowCount(), 1);
    EXPECT_EQ(cursor->current().value(QStringLiteral("Docno")).number(), Decimal(3));
    EXPECT_EQ(cursor->current().value(QStringLiteral("Maatschappij")).text(), u"DOSSIER.");
    // The same row set is used again. Its one document shows that the rows of the first kind are
    // replaced, not added to.
    ASSERT_TRUE(readKindIndex(*c, numberingKind(2), index));
    EXPECT_EQ(documentsOf(index).size(), 1u);
}

// The check list names exactly the logged documents of the period whose PDF the store does not hold, with
// the relation's name and the kind's text.
TEST_P(ArchiveTest, TheCheckListNamesWhatTheStoreLacks)
{
    // Customer and supplier share the code 000001 on purpose: the name in the list then tells
    // which of the two tables was consulted.
    add(schema::klpx, {{"kl_cod", "000001"}, {"kl_nam", "Sanitair Peeters"}});
    add(schema::lvpx, {{"lv_cod", "000001"}, {"lv_nam", "Groothandel Verstraete"}});
    // The four log rows fall on 10, 11, 12 and 30 March.
    const QDate day(2026, 3, 10);
    logRow(QStringLiteral("_A00000001"), QStringLiteral("VKF"), QStringLiteral("00000001"), day,
           QStringLiteral("000001"));
    logRow(QStringLiteral("_A00000002"), QStringLiteral("AKF"), QStringLiteral("00000002"), day.addDays(1),
           QStringLiteral("000001"));
    logRow(QStringLiteral("_A00000003"), QStringLiteral("RTB"), QStringLiteral("00000003"), day.addDays(2),
           QStringLiteral("000001"));
    logRow(QStringLiteral("_A00000004"), QStringLiteral("VKF"), QStringLiteral("00000004"), day.addDays(20),
           QStringLiteral("000001"));
    // With the scan stored below, the first and third log rows have their PDF. The second and
    // fourth have none, and the fourth lies outside the period asked first.
    storeLogged(QStringLiteral("_A00000001"), QStringLiteral("VKF"), QStringLiteral("00000001"), day,
                QStringLiteral("000001"));
    // Found under an index row of any name.
    store(QStringLiteral("scan.pdf"), {{QStringLiteral("bestand"), QStringLiteral("_A00000003.pdf")}});

    ArchiveConnector c(storeConnection, dir.path());
    // Up to 15 March the row of 30 March drops out. The rest comes ordered by kind, AKF, RTB, VKF,
    // and not by date.
    auto logged = loggedDocuments(*session, {day.addDays(5), {}, DateOperator::OnOrBefore, 1});
    EXPECT_EQ(column(*logged, "al_id"),
              (QStringList {QStringLiteral("_A00000002"), QStringLiteral("_A00000003"), QStringLiteral("_A00000001")}));
    const auto missing = missingKeys(c, *logged);
    // An absent result is kept apart from an empty list, which would mean that no document is
    // missing.
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, QStringList {QStringLiteral("_A00000002")});
    EXPECT_EQ(missingQuestion({QStringLiteral("_A1"), QStringLiteral("_B2")}),
              u"Volgende docuemten werden niet terug gevonden : '_A1','_B2'");
    auto list = missingDocuments(*logged, *missing);
    EXPECT_EQ(column(*list, "al_relatie_naam"), QStringList {QStringLiteral("Groothandel Verstraete")});
    // column() left the cursor at the end, so it has to go back before the current row can be
    // read.
    list->goTop();
    EXPECT_EQ(list->current().value(QStringLiteral("al_document")).text(), u"Aankoopfactuur");

    // The other operators; "tussen" takes both ends; an empty from-date takes every row.
    const auto ids = [&](DateOperator op, QDate from, QDate to) {
        auto rows = loggedDocuments(*session, {from, to, op, 2});
        return column(*rows, "al_id").size();
    };
    // Counted against 10, 11, 12 and 30 March: only the 11th, then the 12th and 30th, then the
    // 10th to the 12th with both ends included. A range without an end date finds nothing, while
    // "on or before" without a date takes all four.
    EXPECT_EQ(ids(DateOperator::On, day.addDays(1), {}), 1);
    EXPECT_EQ(ids(DateOperator::OnOrAfter, day.addDays(2), {}), 2);
    EXPECT_EQ(ids(DateOperator::Between, day, day.addDays(2)), 3);
    EXPECT_EQ(ids(DateOperator::Between, day, {}), 0);
    EXPECT_EQ(ids(DateOperator::OnOrBefore, {}, {}), 4);
    // RTB has no text of its own and gets the general one. The texts are padded with trailing
    // blanks to one width, which callers must allow for when they compare.
    EXPECT_EQ(kindDescription(QStringLiteral("RTB")), u"Ongekend         ");
    EXPECT_EQ(kindDescription(QStringLiteral("LVB")), u"Leveringsbon     ");
}

// The keyword search over the log: the number as a number, the relation of its kind, a full-text term
// asked of the store; the free-text search joins the store's hits to their log rows.
TEST_P(ArchiveTest, TheSearchesFindLoggedAndStoredDocuments)
{
    add(schema::klpx, {{"kl_cod", "000001"}, {"kl_nam", "Sanitair Peeters"}});
    const QDate day(2026, 3, 10);
    logRow(QStringLiteral("_K00000001"), QStringLiteral("VKF"), QStringLiteral("00000123"), day,
           QStringLiteral("000001"), "121.00", QStringLiteral("VK1"));
    logRow(QStringLiteral("_K00000002"), QStringLiteral("VKF"), QStringLiteral("00000124"), day.addDays(3),
           QStringLiteral("000001"), "50.00");
    logRow(QStringLiteral("_K00000003"), QStringLiteral("LVB"), QStringLiteral("00000124"), day.addDays(1),
           QStringLiteral("000001"));
    // Only two of the three log rows get a stored document; the delivery note exists in the log
    // alone. The loose scan is the reverse, a stored document without a log row.
    storeLogged(QStringLiteral("_K00000001"), QStringLiteral("VKF"), QStringLiteral("00000123"), day,
                QStringLiteral("000001"), QStringLiteral("Douchebak 90x90 wit"));
    storeLogged(QStringLiteral("_K00000002"), QStringLiteral("VKF"), QStringLiteral("00000124"), day,
                QStringLiteral("000001"), QStringLiteral("Radiator 60 cm"));
    store(QStringLiteral("losse scan.pdf"), {}, QStringLiteral("Radiator zonder log"), "%PDF",
          QDateTime(QDate(2026, 1, 5), QTime(12, 0)));
    ArchiveConnector c(storeConnection, dir.path());

    // A failed search returns no cursor; the word "failed" keeps that from passing as an empty
    // result.
    const auto ids = [&](const KeywordCriteria& k) {
        auto rows = keywordSearch(*session, c, k);
        return rows ? column(*rows, "al_id") : QStringList {QStringLiteral("failed")};
    };
    KeywordCriteria k;
    k.relation = QStringLiteral("000001");
    // Newest first: 13, 11 and 10 March.
    EXPECT_EQ(ids(k),
              (QStringList {QStringLiteral("_K00000002"), QStringLiteral("_K00000003"), QStringLiteral("_K00000001")}));
    // Blanks around the typed number are dropped and the leading zeros of the logged 00000123 do
    // not count. Zeros that are typed do: "0123" finds nothing.
    k.documentNo = QStringLiteral(" 123 ");
    EXPECT_EQ(ids(k), QStringList {QStringLiteral("_K00000001")});
    k.documentNo = QStringLiteral("0123");
    EXPECT_TRUE(ids(k).isEmpty());
    k.documentNo.clear();
    // The code 000001 exists as a supplier too, but the logged kinds VKF and LVB belong to
    // customers, so this choice leaves nothing.
    k.relationType = QStringLiteral("Leverancier");
    EXPECT_TRUE(ids(k).isEmpty());
    k.relationType = QStringLiteral("Klant");
    k.documentType = QStringLiteral("VKF");
    // The criteria add up from here: relation, kind and amount must all fit. 121 equals the logged
    // 121.00.
    k.amount = Decimal::of("121");
    EXPECT_EQ(ids(k), QStringList {QStringLiteral("_K00000001")});
    // An empty amount is no criterion; it does not ask for documents of zero.
    k.amount = Decimal();
    k.from = day.addDays(1);
    // The operator applies to the from-date: up to 11 March the invoice of the 10th stays and that
    // of the 13th goes.
    k.op = QStringLiteral("<=");
    EXPECT_EQ(ids(k), QStringList {QStringLiteral("_K00000001")});
    k.from = {};
    // Upper and lower case do not matter. The loose scan holds the word as well, but this search
    // starts from the log, so it cannot appear.
    k.fullText = QStringLiteral("radiator");
    EXPECT_EQ(ids(k), QStringList {QStringLiteral("_K00000002")});
    // The percent sign is taken literally. As a wildcard it would have matched "Douchebak 90x90
    // wit".
    k.fullText = QStringLiteral("90%");
    EXPECT_TRUE(ids(k).isEmpty());
    auto first = keywordSearch(*session, c, KeywordCriteria {.relation = QStringLiteral("000001")});
    // With the newest first, the last row is _K00000001, the one logged with VK1.
    first->goBottom();
    EXPECT_EQ(first->current().value(QStringLiteral("al_document_type")).text(), u"VK1");
    EXPECT_EQ(first->current().value(QStringLiteral("relatie")).text(), u"Sanitair Peeters");
    // A document number alone is not enough to start a search.
    EXPECT_FALSE(searchable(KeywordCriteria {.documentNo = QStringLiteral("1")}));

    auto free = freeTextSearch(*session, c, QStringLiteral("RADIATOR"), QString(), false);
    ASSERT_TRUE(free);
    // The second hit has no log row, so its id is the stored file name in capitals and without
    // extension.
    EXPECT_EQ(column(*free, "cr_id"), (QStringList {QStringLiteral("_K00000002"), QStringLiteral("LOSSE SCAN")}));
    free->goTop();
    EXPECT_EQ(free->current().value(QStringLiteral("cr_nummer")).text(), u"00000124");
    EXPECT_EQ(free->current().value(QStringLiteral("cr_naam")).text(), u"Sanitair Peeters");
    free->skip();
    // Without a log row the date is the one the document was stored with, and the kind stays
    // empty.
    EXPECT_EQ(free->current().value(QStringLiteral("cr_datum")).date(), QDate(2026, 1, 5));
    EXPECT_TRUE(free->current().value(QStringLiteral("cr_soort")).text().isEmpty());
}

// Opening a logged document takes its newest stored copy; a stored name that would leave the folder is
// written under its last part, one with nothing left is refused and nothing is written.
TEST_P(ArchiveTest, OpeningTakesTheNewestCopyInsideTheFolder)
{
    const QString folder = dir.filePath(QStringLiteral("docs"));
    QDir().mkpath(folder);
    const auto index = [](const char* key) {
        return std::vector<std::pair<QString, QString>> {{QStringLiteral("indexkey"), QString::fromLatin1(key)}};
    };
    // Both copies share name and index key; only the date and the bytes tell them apart, so
    // reading "new" proves which one was taken.
    store(QStringLiteral("_N1.pdf"), index("_N1.pdf"), {}, "old", QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    store(QStringLiteral("_N1.pdf"), index("_N1.pdf"), {}, "new", QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    store(QStringLiteral("..\\..\\evil.pdf"), index("_N2.pdf"));
    // The last part of this name is "..", which is no file name. The id is kept to try the same
    // document by id as well as by key.
    const qint64 dots = store(QStringLiteral("sub/.."), index("_N3.pdf"));
    ArchiveConnector c(storeConnection, dir.path());
    QStringList opened;
    c.openFile = [&](const QString& p) {
        opened << QFileInfo(p).fileName();
        return true;
    };
    // The key is given with blanks and without extension, yet it must meet the index value
    // "_N1.pdf".
    ASSERT_TRUE(openLoggedDocument(c, QStringLiteral(" _N1 "), folder));
    QFile f(QDir(folder).filePath(QStringLiteral("_N1.pdf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    ASSERT_TRUE(openLoggedDocument(c, QStringLiteral("_N2"), folder));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("evil.pdf"))));
    // The document folder lies inside the temporary one, so a file written one level up would show
    // here.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("evil.pdf"))));
    // A name with nothing usable left is refused with the same message by either route, through
    // the key or straight by id.
    drive.expectMessage(QStringLiteral("Problemen tijdens het terug zetten van het document !"));
    EXPECT_FALSE(openLoggedDocument(c, QStringLiteral("_N3"), folder));
    drive.expectMessage(QStringLiteral("Problemen tijdens het terug zetten van het document !"));
    EXPECT_FALSE(openStoredDocument(c, QString::number(dots), QStringLiteral("sub/.."), folder));
    // An unknown key has its own message, apart from that of a document which exists but cannot be
    // written.
    drive.expectMessage(QStringLiteral("Geen Document gevonden in de archivering"));
    EXPECT_FALSE(openLoggedDocument(c, QStringLiteral("_N9"), folder));
    // The two counts go together: refused documents are neither handed to the viewer nor left
    // behind as files.
    EXPECT_EQ(opened, (QStringList {QStringLiteral("_N1.pdf"), QStringLiteral("evil.pdf")}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

// The input folder is loaded as the capture process does: a PDF with its index file becomes a document,
// both move aside; a PDF without one waits; a broken index file is told and left.
TEST_P(ArchiveTest, TheInputFolderIsLoadedIntoTheStore)
{
    const QString in = dir.filePath(QStringLiteral("input"));
    QDir().mkpath(in);
    // ASSERT_TRUE returns from the function it stands in and therefore needs one without a result.
    // A failure here leaves the lambda, not the test.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(in).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("_L1.pdf"), "%PDF one");
    // The index file is made by the printing side's own writer, so the test also holds writer and
    // loader to one format.
    write(QStringLiteral("_L1.idx"),
          printing::writeArchiveIndex({{{QStringLiteral("indexkey"), QStringLiteral("_L1.pdf")},
                                        {QStringLiteral("Datum"), QStringLiteral("01/03/2026")}},
                                       QStringLiteral("Regel een\nRegel twee")}));
    // _L2 has no index file and has to wait. _L3 has one that cannot be read and has to be
    // reported.
    write(QStringLiteral("_L2.pdf"), "%PDF two");
    write(QStringLiteral("_L3.pdf"), "%PDF three");
    write(QStringLiteral("_L3.idx"), "geen index\n");
    auto c = openStore();
    const LoadResult r = loadInputFolder(*c, in, QDateTime::currentDateTime());
    EXPECT_EQ(r.loaded, 1);
    EXPECT_EQ(r.waiting, 1);
    ASSERT_EQ(r.failed.size(), 1);
    // The entry begins with the name of the PDF, so the user can tell which file was left behind.
    EXPECT_TRUE(r.failed.at(0).startsWith(u"_L3.pdf"));
    // After loading, the index file sits in the subfolder "geladen" and the PDF is gone from the
    // input folder.
    EXPECT_TRUE(QFileInfo::exists(QDir(in).filePath(QStringLiteral("geladen/_L1.idx"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(in).filePath(QStringLiteral("_L1.pdf"))));
    ArchiveConnector a(storeConnection, dir.path());
    StoreRows rows;
    // The term stands on the second line of the text and in other case, so the whole text must
    // have been stored, not just its first line.
    ASSERT_TRUE(a.keysearch({}, rows, QStringLiteral("regel twee")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.bytes(0, QStringLiteral("data")), QByteArray("%PDF one"));
    EXPECT_EQ(rows.text(0, QStringLiteral("extension")), u"pdf");
    // A second run finds nothing to load: _L1 has moved away, _L2 still lacks its index file and
    // that of _L3 is still unreadable. Files must not be loaded twice.
    EXPECT_EQ(loadInputFolder(*c, in, QDateTime::currentDateTime()).loaded, 0);
}

// This covers the TEST_P cases. The NumberGaps test needs no store, so it is a plain TEST and runs
// once.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiveTest, ::testing::ValuesIn(orv::archive::test::engines()),
                         [](const auto& info) { return info.param; });
