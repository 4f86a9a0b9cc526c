/*
 * Builds small Word and OpenDocument packages in a temporary folder, runs them through the merge,
 * and checks both the text that comes out and the package as saved. WordDocumentBuilder writes the
 * simple letters, while writeRaw and writeOdt put in XML the builder is not asked for. A test then
 * opens the file, asks for its fields, merges it with a MergeTable and reads plainText. What plain
 * text can't show, such as sections, run properties and entry order, is read back from the saved
 * file with libzip.
 */
#include "platform/base/error.h"
#include "platform/files/worddoc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace orv;
using files::MergeLayout;
using files::MergeTable;
using files::WordDocument;
using files::WordDocumentBuilder;

namespace {

// The document part of a package, as the merge wrote it.
QByteArray documentXml(const QString& path)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    // An unreadable package gives an empty array, so a contains or count check on it fails as a
    // normal test failure instead of crashing.
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, "word/document.xml", 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(z, "word/document.xml", 0)) {
            // The size in zip_stat is the unpacked size, so the buffer has to be grown to it
            // before zip_fread fills it.
            out.resize(static_cast<qsizetype>(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    // Closes the archive without writing anything back, which suits a package that was only read.
    zip_discard(z);
    return out;
}

// A package whose body is the given XML: for the ways other programs write their fields.
void writeRaw(const QString& path, const QString& bodyXml)
{
    // The builder first saves a complete package, because a document part alone can't be opened as
    // a docx. Only word/document.xml is swapped below; the other parts stay as the builder made
    // them.
    WordDocumentBuilder().line(QStringLiteral("x")).save(path);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &code);
    // The body takes the place of %1 and the section properties follow it, as they must come last
    // in w:body.
    const QByteArray xml
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
                         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>%1"
                         "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>")
              .arg(bodyXml)
              .toUtf8();
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so xml has
    // to live until then.
    zip_source_t* src = zip_source_buffer(z, xml.constData(), static_cast<zip_uint64_t>(xml.size()), 0);
    // Without ZIP_FL_OVERWRITE the add would fail, since the builder's package already has an
    // entry of this name.
    zip_file_add(z, "word/document.xml", src, ZIP_FL_OVERWRITE);
    zip_close(z);
}

// An open document text with the given paragraphs, as a word processor writes it.
void writeOdt(const QString& path, const QString& paragraphs, bool asTemplate = false)
{
    // The same string goes into the mimetype entry and the manifest, so the two agree on whether
    // this is a template or a document.
    const QByteArray mime
        = asTemplate ? "application/vnd.oasis.opendocument.text-template" : "application/vnd.oasis.opendocument.text";
    // The sequence declarations stand before the first paragraph, inside office:text. They must
    // add nothing to the plain text, which the test expects to begin with the first paragraph.
    const QByteArray content
        = QStringLiteral(
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
              "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
              "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\">"
              "<office:body><office:text><text:sequence-decls><text:sequence-decl text:display-outline-level=\"0\" "
              "text:name=\"Table\"/></text:sequence-decls>%1</office:text></office:body></office:document-content>")
              .arg(paragraphs)
              .toUtf8();
    const QByteArray manifest
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
          "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
          "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\""
        + mime
        + "\"/><manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
          "</manifest:manifest>";
    int code = 0;
    // ZIP_TRUNCATE drops the entries of a file already at this path, so the package holds just the
    // three added below.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // The list fixes the order of the entries, with mimetype first as the OpenDocument packaging
    // rules ask. It holds pointers and not copies, because libzip reads the bytes in zip_close and
    // the three arrays outlive that call.
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, const QByteArray*>> {
             {"mimetype", &mime}, {"content.xml", &content}, {"META-INF/manifest.xml", &manifest}}) {
        zip_source_t* src = zip_source_buffer(z, bytes->constData(), static_cast<zip_uint64_t>(bytes->size()), 0);
        zip_file_add(z, name, src, ZIP_FL_OVERWRITE);
    }
    zip_close(z);
}

// GoogleTest makes a new fixture for each test, so each has its own empty folder and names such as
// brief.docx can be used again without clashing.
class WordDocumentTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Removes the folder and what was saved in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(WordDocumentTest, FieldsAreFoundWhicheverWayTheyAreWritten)
{
    WordDocumentBuilder()
        .line(QStringLiteral("Geachte «aanhef» «naam»,"))
        .line(QStringLiteral("Uw saldo op «datum» is «saldo» EUR."))
        .line(QStringLiteral("Nogmaals «NAAM»"))
        .save(path("brief.docx"));
    const WordDocument letter = WordDocument::open(path("brief.docx"));
    // Five placeholders give four names: «NAAM» matches «naam» without regard to case, and the
    // spelling and place of the first one are kept.
    EXPECT_EQ(letter.mergeFields(), (QStringList {"aanhef", "naam", "datum", "saldo"}));

    // A simple field, a field whose instruction is split over runs and quoted, and a field of another kind.
    writeRaw(
        path("raw.docx"),
        QStringLiteral("<w:p><w:fldSimple w:instr=\" MERGEFIELD klant \\* MERGEFORMAT \"><w:r><w:t>«klant»</w:t>"
                       "</w:r></w:fldSimple><w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
                       "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> MERGE</w:instrText></w:r>"
                       "<w:r><w:instrText>FIELD \"post code\" </w:instrText></w:r>"
                       "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>x</w:t></w:r>"
                       "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
                       "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
                       "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
                       "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"));
    const WordDocument raw = WordDocument::open(path("raw.docx"));
    // The instruction is joined from its runs before it is read, so " MERGE" and "FIELD \"post
    // code\" " make one merge field, and the quotes keep the space in its name. The PAGE field is
    // left out.
    EXPECT_EQ(raw.mergeFields(), (QStringList {"klant", "post code"}));
    // The column KLANT has to fill the field klant, and the value holds characters that XML needs
    // escaped.
    const MergeTable table {{"KLANT", "post code"}, {{"Peeters & Zn <bv>", "3000"}}};
    const WordDocument merged = raw.merged(table, MergeLayout::FormLetters);
    // The pieces are the first value, the space run between the fields, 3000, and then the 1 that
    // the PAGE field already showed, which a merge leaves alone. The paragraph ends in a line
    // break.
    EXPECT_EQ(merged.plainText(), QStringLiteral("Peeters & Zn <bv> 30001\n"));
    merged.save(path("raw-merged.docx"));
    // The bold property sits only on the run between separate and end, so finding it before 3000
    // shows that the value took its formatting from there.
    EXPECT_TRUE(
        documentXml(path("raw-merged.docx")).contains("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">3000"))
        << "the value keeps the look of the field's result";
    // With klant as the only column, post code is the one field without a source. The table needs
    // no rows for this question.
    EXPECT_EQ(raw.unknownFields({{"klant"}, {}}), QStringList {"post code"});
}

// Merges one letter both ways and tells the layouts apart by counting section properties in the
// saved XML, as the plain text has no mark for a page or section.
TEST_F(WordDocumentTest, FormLettersStartOnNewPagesAndCataloguesRunOn)
{
    WordDocumentBuilder()
        .line(QStringLiteral("«naam»"))
        .line(QStringLiteral("«adres»"))
        .line(QStringLiteral("Beste «voornaam» «naam»,"))
        .footer(QStringLiteral("Firma «naam»"))
        .save(path("brief.docx"));
    const WordDocument letter = WordDocument::open(path("brief.docx"));
    // The columns stand in another order than the fields in the letter, so values must be found by
    // name. Each address has a line break inside one value.
    const MergeTable table {
        {"naam", "voornaam", "adres"},
        {{"Peeters", "Jan", "Kerkstraat 1\n3000 Leuven"}, {"Janssens", "An", "Markt 2\n9000 Gent"}}};

    const WordDocument letters = letter.merged(table, MergeLayout::FormLetters);
    // Each record gives four lines from three paragraphs, because the break inside the address
    // counts as a line of its own. The footer text is not part of plainText.
    EXPECT_EQ(letters.plainText(),
              QStringLiteral("Peeters\nKerkstraat 1\n3000 Leuven\nBeste Jan Peeters,\n"
                             "Janssens\nMarkt 2\n9000 Gent\nBeste An Janssens,\n"));
    letters.save(path("letters.docx"));
    const QByteArray xml = documentXml(path("letters.docx"));
    EXPECT_EQ(xml.count("<w:sectPr>"), 2) << "each letter is a section of its own";
    // Two letters, two references: each section names its footer itself.
    EXPECT_EQ(xml.count("footerReference"), 2);

    const WordDocument catalogue = letter.merged(table, MergeLayout::Catalogue);
    catalogue.save(path("catalogue.docx"));
    // The records share a single section here, so nothing between them starts a new page.
    EXPECT_EQ(documentXml(path("catalogue.docx")).count("<w:sectPr>"), 1);
    // Without rows no copy of the letter is made at all, so the result is empty and not a letter
    // with blank fields.
    EXPECT_EQ(letter.merged({table.columns, {}}, MergeLayout::FormLetters).plainText(), QString());

    WordDocument combined = WordDocument::open(path("letters.docx"));
    combined.append(catalogue);
    EXPECT_TRUE(combined.plainText().endsWith(
        QStringLiteral("Beste Jan Peeters,\nJanssens\nMarkt 2\n9000 Gent\nBeste An Janssens,\n")));
}

TEST_F(WordDocumentTest, OpenDocumentTextsTakeTheirDatabaseFields)
{
    // The first field stands directly in a paragraph and the second inside a span, so the search
    // has to go below the top level. The text inside each element is what the field shows until it
    // is merged.
    writeOdt(path("brief.ott"),
             QStringLiteral(
                 "<text:p>Beste <text:database-display text:table-name=\"klanten\" text:table-type=\"table\" "
                 "text:column-name=\"naam\" text:database-name=\"db\">&lt;naam&gt;</text:database-display>,</text:p>"
                 "<text:p><text:span>Adres: <text:database-display text:column-name=\"adres\">x</text:database-display>"
                 "</text:span></text:p>"),
             true);
    const WordDocument letter = WordDocument::open(path("brief.ott"));
    EXPECT_TRUE(letter.isOpenDocument());
    EXPECT_EQ(letter.mergeFields(), (QStringList {"naam", "adres"}));
    // The first name has two spaces in a row, which OpenDocument readers collapse when they stand
    // as plain characters, so the text must still show both after saving and reopening.
    const WordDocument merged
        = letter.merged({{"naam", "adres"}, {{"Peeters  & Zn", "Kerkstraat 1\n3000 Leuven"}, {"Janssens", "Markt 2"}}},
                        MergeLayout::FormLetters);
    // The second letter is preceded by an empty line, which the Word letters in the test above do
    // not have.
    EXPECT_EQ(merged.plainText(),
              QStringLiteral("Beste Peeters  & Zn,\nAdres: Kerkstraat 1\n3000 Leuven\n"
                             "\nBeste Janssens,\nAdres: Markt 2\n"));
    merged.save(path("brief.odt"));
    // Written as a document, its media type first and stored as it is.
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path("brief.odt")).constData(), ZIP_RDONLY, &code);
    // An assertion that ends the test, since the libzip calls below need an open archive.
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    // Index 0 is the first entry in the package, so this checks the order as well as the presence
    // of mimetype.
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_STREQ(st.name, "mimetype");
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    QByteArray mime(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    zip_file_t* f = zip_fopen_index(z, 0, 0);
    zip_fread(f, mime.data(), st.size);
    zip_fclose(f);
    zip_discard(z);
    // The input was a template, so its media type ended in -template; the saved letter must have
    // lost that.
    EXPECT_EQ(mime, QByteArray("application/vnd.oasis.opendocument.text"));
    const WordDocument reopened = WordDocument::open(path("brief.odt"));
    EXPECT_EQ(reopened.plainText(), merged.plainText());
    // A merge puts text in place of the field elements, so a reopened letter has nothing left to
    // fill in.
    EXPECT_TRUE(reopened.mergeFields().isEmpty());
}

TEST_F(WordDocumentTest, BlankDocumentsTemplatesAndBadFiles)
{
    WordDocument::writeBlank(path("leeg.docx"));
    // A blank document still has one empty paragraph, hence a single line break and not an empty
    // string.
    EXPECT_EQ(WordDocument::open(path("leeg.docx")).plainText(), QStringLiteral("\n"));
    WordDocumentBuilder().line(QStringLiteral("Sjabloon «naam»")).save(path("sjabloon.dotx"));
    WordDocument::writeFromTemplate(path("sjabloon.dotx"), path("nieuw.docx"));
    // The new document keeps the fields of its template unfilled, ready for a later merge.
    EXPECT_EQ(WordDocument::open(path("nieuw.docx")).mergeFields(), QStringList {"naam"});

    EXPECT_THROW(WordDocument::open(path("geen.docx")), Error);
    QFile bad(path("bad.docx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a package");
    // Closing flushes the bytes to disk before open reads them through a separate handle.
    bad.close();
    // EXPECT_THROW can't look at the kind of the error, so it is caught by hand, and FAIL covers
    // the case that nothing is thrown.
    try {
        WordDocument::open(path("bad.docx"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Corrupt);
    }
}

} // namespace
