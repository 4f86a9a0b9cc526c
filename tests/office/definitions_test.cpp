/*
 * Tests the rules for defining a letter and the search for templates to start one from.
 * checkDefinition is called on records that differ from a valid one in a few fields; it answers
 * with a message, or with an empty text when the record is accepted, and it also corrects the
 * record it is given. letterTemplates is called on small folders made for the occasion. No
 * database is needed: a lambda stands in for the search for existing codes.
 */
#include "office/definitions.h"
#include "schema/letters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using schema::autodocs;

namespace {

// Makes an empty file, since these tests look at names and not at contents. A failed assertion
// ends this helper but not the test that called it.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Starts from a valid letter, EXPERT with document Verslag, and applies the given values
// afterwards, so they replace the defaults.
data::Record definition(std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(autodocs);
    r.set(autodocs.ad_code, QStringLiteral("EXPERT"));
    r.set(autodocs.ad_file, QStringLiteral("Verslag"));
    for (const auto& [f, v] : values)
        r.setValue(QString::fromLatin1(f), v);
    return r;
}

TEST(LetterDefinitionTest, OkRefusesWhatWouldBreakTheLibrary)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    touch(folder + QStringLiteral("/Bestaand.docx"));
    // Knows the code in capitals only. The case with "bezet" is therefore refused only if the code
    // is put in capitals before it is looked up.
    const auto exists = [](const QString& code) { return code == QLatin1String("BEZET"); };
    struct Case {
        const char* what;
        bool creating;
        std::vector<std::pair<const char*, Value>> fields;
        // The document name before the change, empty for a new letter. It lets a letter keep its
        // own file: "Bestaand" is refused when the old name was "Verslag" but accepted when it was
        // "Bestaand", and a change of case alone also passes.
        const char* oldFile;
        const char* message;
    };
    const Case cases[] = {
        {"an existing code", true, {{"ad_code", "bezet"}}, "", "Bestandscode bestaat al of ongeldig"},
        {"an empty code", true, {{"ad_code", ""}}, "", "Bestandscode bestaat al of ongeldig"},
        {"in edit mode the code is not tested", false, {{"ad_code", "BEZET"}}, "Verslag", ""},
        {"a name with a slash", true, {{"ad_file", "a/b"}}, "", "Bestandsnaam ongeldig, naam werd aangepast"},
        {"its own follow-up",
         true,
         {{"ad_volgdoc2", "EXPERT"}},
         "",
         "Vervolgdocument mag niet hetzelfde zijn als het hoofddocument"},
        {"follow-ups without a mode",
         true,
         {{"ad_volgdoc1", "BIJLAGE"}, {"ad_volgtype", Decimal(0)}},
         "",
         "Vul eerst het type van de vervolgbrieven in"},
        {"a list with follow-ups",
         true,
         {{"ad_volgdoc1", "BIJLAGE"}, {"ad_volgtype", Decimal(1)}, {"ad_typedoc", "L"}},
         "",
         "Een document met vervolgbrieven mag geen lijst zijn"},
        {"a new letter onto an existing document", true, {{"ad_file", "Bestaand"}}, "", "Documentnaam bestaat reeds !"},
        {"a rename onto an existing document",
         false,
         {{"ad_file", "Bestaand"}},
         "Verslag",
         "Documentnaam bestaat reeds !"},
        {"a letter keeping its document", false, {{"ad_file", "Bestaand"}}, "Bestaand", ""},
        {"a rename in letter case only", false, {{"ad_file", "BESTAAND"}}, "bestaand", ""},
    };
    for (const Case& c : cases) {
        // A new record for each case, because the check writes corrections into it.
        data::Record r = definition({});
        for (const auto& [f, v] : c.fields)
            r.setValue(QString::fromLatin1(f), v);
        EXPECT_EQ(office::checkDefinition(r, c.creating, exists, folder, QString::fromLatin1(c.oldFile)),
                  QString::fromLatin1(c.message))
            << c.what;
    }
    // The cleaned name is put back; a type other than a list has no list type; the code is upper case.
    data::Record r = definition({{"ad_file", "Brief: \"nieuw\""}});
    // The message is not compared here; what counts is that the colon and the quotes are gone from
    // the record afterwards.
    office::checkDefinition(r, true, exists, folder, {});
    EXPECT_EQ(r[autodocs.ad_file], QStringLiteral("Brief nieuw"));
    r = definition({{"ad_code", "nieuw"}, {"ad_typedoc", "B"}, {"ad_typelijst", "K"}});
    EXPECT_EQ(office::checkDefinition(r, true, exists, folder, {}), QString());
    EXPECT_EQ(r[autodocs.ad_typelijst], QString());
    EXPECT_EQ(r[autodocs.ad_code], QStringLiteral("NIEUW"));
}

TEST(LetterDefinitionTest, TemplatesComeFromBothFoldersWithTheBaseDocumentsBetween)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    d.mkpath(QStringLiteral("t1"));
    d.mkpath(QStringLiteral("t2"));
    d.mkpath(QStringLiteral("docs"));
    touch(d.filePath(QStringLiteral("t1/Perolix brief.dotx")));
    touch(d.filePath(QStringLiteral("t1/Algemeen.dotx")));
    touch(d.filePath(QStringLiteral("t1/notitie.txt")));
    touch(d.filePath(QStringLiteral("t2/Ander.dotx")));
    touch(d.filePath(QStringLiteral("docs/_basis.docx")));
    touch(d.filePath(QStringLiteral("docs/Gewoon.docx")));
    // A value the function does not return itself: it gives an index, or -1 when there is nothing
    // to propose. The checks below thus show that it was really written.
    int proposed = -2;
    const auto list = office::letterTemplates(d.filePath(QStringLiteral("t1")), d.filePath(QStringLiteral("docs")),
                                              d.filePath(QStringLiteral("t2")), &proposed);
    QStringList names;
    for (const auto& t : list)
        names << t.name;
    // The first folder comes in order of name, then the documents, then the second folder. From
    // the documents only _basis is taken, the one with a leading underscore; the text file is
    // ignored.
    EXPECT_EQ(names, (QStringList {"Algemeen", "Perolix brief", "_basis", "Ander"}));
    EXPECT_EQ(proposed, 1);
    EXPECT_EQ(list[2].path, d.filePath(QStringLiteral("docs/_basis.docx")));
    // Here t1 is passed as the folder of documents. It holds no base document, so the list is
    // empty, and the index left at 1 by the previous call must become -1.
    EXPECT_TRUE(office::letterTemplates({}, d.filePath(QStringLiteral("t1")), {}, &proposed).empty());
    EXPECT_EQ(proposed, -1);
}

} // namespace
