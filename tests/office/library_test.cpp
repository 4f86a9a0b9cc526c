/*
 * Takes one letter library through its life in a temporary folder: document types first, then new
 * letters, imports, a copy, changes and a removal. A call that succeeds answers with an empty
 * string, and a refused one with the Dutch text for the user. The steps lean on each other, since
 * the codes and files left by one step are what a later step is refused on, so their order
 * matters. At the end a second library reads the same folder, which shows that the entries and
 * types live on disk and not just in the first object.
 */
#include "office/library.h"
#include "platform/files/worddoc.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using office::LetterLibrary;
using office::LibraryEntry;

namespace {

// Document types are kept padded with spaces to 20 characters, so "BRIEVEN" is compared as those 7
// letters and 13 spaces. A bare "BRIEVEN" would not equal the stored value.
QString type(const char* t)
{
    return QString::fromLatin1(t).leftJustified(20);
}

// QDir::Hidden is needed because the first letter's file starts with dots, which makes it a hidden
// file on Unix; without the flag it would be missing from the list.
QStringList files(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.docx")}, QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(LetterLibraryTest, TypesAndLettersAreCheckedKeptOnDiskAndReadBack)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("@Office/KLANTEN/Klanten"));
    LetterLibrary lib(folder);
    // Nothing in the test has made this folder, yet reading must succeed and give an empty list.
    ASSERT_TRUE(lib.read());
    EXPECT_TRUE(lib.entries.empty());

    EXPECT_EQ(lib.addDocumentType(QStringLiteral(" brieven ")), QString());
    // The first type was trimmed and put in upper case before it was stored, so this spelling
    // meets the same padded value and is a duplicate.
    EXPECT_EQ(lib.addDocumentType(QStringLiteral("Brieven")), QStringLiteral("Documenttype bestaat reeds"));
    EXPECT_EQ(lib.addDocumentType(QString(21, u'x')),
              QStringLiteral("Documenttype mag niet langer zijn dan 20 karakters"));
    EXPECT_EQ(lib.documentTypes, QStringList {type("BRIEVEN")});

    // New: a clean file name inside the folder; an existing file or code is refused.
    EXPECT_EQ(lib.addNew({QStringLiteral("promo"), QStringLiteral("..\\..\\Promo: lente"), 0, type("BRIEVEN")}),
              QString());
    // The backslashes and the colon are dropped and the dots stay, so "..\..\Promo: lente" becomes
    // "....Promo lente". With no separators left, the file cannot land outside the folder.
    EXPECT_EQ(files(folder), QStringList {"....Promo lente.docx"});
    EXPECT_EQ(lib.entries[0].code, QStringLiteral("PROMO"));
    EXPECT_EQ(lib.addNew({QStringLiteral("ANDER"), QStringLiteral("....Promo lente"), 1, type("BRIEVEN")}),
              QStringLiteral("Dit bestand bestaat reeds"));
    EXPECT_EQ(lib.addNew({QStringLiteral("Promo"), QStringLiteral("Nieuw"), 1, type("BRIEVEN")}),
              QStringLiteral("Documentcode bestaat reeds"));

    // Import: onto an existing file is refused and changes nothing; the destination itself is only listed.
    files::WordDocumentBuilder()
        .line(QStringLiteral("Beste «kl_nam»"))
        .save(dir.filePath(QStringLiteral("Aanbod.docx")));
    EXPECT_EQ(lib.importFile({QStringLiteral("AANBOD"), QStringLiteral("....Promo lente"), 1, type("BRIEVEN")},
                             dir.filePath(QStringLiteral("Aanbod.docx"))),
              QStringLiteral("Dit bestand bestaat reeds"));
    // A new letter holds a single empty line. Finding it still here proves that the refused import
    // did not write Aanbod.docx over it.
    EXPECT_EQ(files::WordDocument::open(folder + QStringLiteral("/....Promo lente.docx")).plainText(),
              QStringLiteral("\n"));
    EXPECT_EQ(lib.importFile({QStringLiteral("AANBOD"), QStringLiteral("Aanbod"), 2, type("BRIEVEN")},
                             dir.filePath(QStringLiteral("Aanbod.docx"))),
              QString());
    EXPECT_EQ(lib.importFile({QStringLiteral("HIER"), QStringLiteral("Aanbod"), 1, type("BRIEVEN")},
                             folder + QStringLiteral("/Aanbod.docx")),
              QString());
    EXPECT_EQ(lib.entries.size(), 3U);

    // Copy, then a double click that would give the copy another letter's code.
    EXPECT_EQ(lib.copy(QStringLiteral("AANBOD"),
                       {QStringLiteral("AANBOD"), QStringLiteral("Kopie Aanbod"), 1, type("BRIEVEN")}),
              QStringLiteral("Documentcode bestaat reeds"));
    EXPECT_EQ(lib.copy(QStringLiteral("AANBOD"),
                       {QStringLiteral("KOPIE"), QStringLiteral("Kopie Aanbod"), 1, type("BRIEVEN")}),
              QString());
    EXPECT_EQ(lib.update(QStringLiteral("KOPIE"),
                         {QStringLiteral("PROMO"), QStringLiteral("Kopie Aanbod"), 1, type("BRIEVEN")}),
              QStringLiteral("Documentcode bestaat reeds"));
    EXPECT_EQ(lib.update(QStringLiteral("KOPIE"),
                         {QStringLiteral("KOPIE"), QStringLiteral("Andere naam"), 3, type("BRIEVEN")}),
              QString());
    // The update to "Andere naam" changes the entry alone: the copy's file keeps the name Kopie
    // Aanbod.docx.
    EXPECT_EQ(files(folder), (QStringList {"....Promo lente.docx", "Aanbod.docx", "Kopie Aanbod.docx"}));

    EXPECT_EQ(lib.remove(QStringLiteral("PROMO")), QString());
    EXPECT_EQ(lib.remove(QStringLiteral("PROMO")), QStringLiteral("Document niet gevonden"));

    LetterLibrary again(folder);
    ASSERT_TRUE(again.read());
    // PROMO, AANBOD, HIER and KOPIE were added and PROMO was removed, which leaves three, with
    // KOPIE last at index 2.
    ASSERT_EQ(again.entries.size(), 3U);
    EXPECT_EQ(again.entries[2].file, QStringLiteral("Andere naam"));
    EXPECT_EQ(again.entries[2].copies, 3);
    EXPECT_EQ(again.lettersOf(type("BRIEVEN")).size(), 3U);
    EXPECT_EQ(again.documentTypes, QStringList {type("BRIEVEN")});
    EXPECT_EQ(LetterLibrary::newCode().size(), 10);
    EXPECT_TRUE(LetterLibrary::newCode().startsWith(u'_'));
}

} // namespace
