/*
 * Checks where KiesTaal and the related routines find a text, by running them on real tables once
 * for each engine in dossierEngines(). The tests write rows with put() and inspect them with
 * rows(), which go straight to the tables, while KiesTaal answers from texts read earlier. A row
 * changed after its language was read therefore shows up only once refreshTranslations() has run.
 * The modes and the application object are shared with other tests, so the fixture sets them
 * before each test. The last test covers the choice by language letter and needs no tables.
 */
#include "dossier.h"
#include "platform/base/text.h"
#include "routines/translation.h"
#include "schema/codes.h"
#include "schema/translation.h"
#include "session/app.h"

using namespace orv;
using namespace orv::routines;
using schema::vertaal;
using schema::vertaalu;
using schema::vertaalx;

namespace {

// Gives each test its own dossier with the translation, language and unit tables, Dutch as the
// current language and table reading switched on. DossierTest supplies the dossier and the session
// s().
class Translation : public test::DossierTest {
protected:
    void SetUp() override
    {
        // Must come first, since the next line already uses the dossier.
        DossierTest::SetUp();
        dossier->create({&vertaal, &vertaalu, &vertaalx, &schema::taal, &schema::f_ehpx});
        // The modes outlive a test, so a setup or create mode left on would change what the next
        // one reads and writes.
        translationModes() = TranslationModes {};
        translationModes().tables = true;
        session::app().language = QStringLiteral("N");
        // Drops texts kept in memory from the database of an earlier test.
        refreshTranslations();
    }
    void TearDown() override
    {
        // Modes and kept texts go back before the base class takes the dossier down, so nothing
        // read from it reaches a later test.
        translationModes() = TranslationModes {};
        refreshTranslations();
        DossierTest::TearDown();
    }

    // Writes a text as the translation editor does, adding the row when it is missing.
    void put(const schema::TranslationTable& t, const char* language, const char* key, const char* text)
    {
        auto& a = s().select(t);
        a.setOrder(t.code);
        // The index key is the language letter followed by the code. Padded to 200 the key is
        // complete, so FORM.LABEL1 cannot stop at a longer code such as FORM.LABEL10.
        const QString k = QString::fromLatin1(language) + text::padRight(QString::fromLatin1(key), 200);
        if (!a.seek(k, true)) {
            data::Record r(t);
            r.set(t.vt_taal, QString::fromLatin1(language));
            r.set(t.vt_code, QString::fromLatin1(key));
            a.appendRecord(r);
        }
        // Writes to the row the seek found or the append just added, so nothing may move the work
        // area in between.
        a.set(t.vt_oms, QString::fromUtf8(text));
    }

    // "language key=text" of every row of a table, in key order.
    QStringList rows(const schema::TranslationTable& t)
    {
        QStringList out;
        auto& a = s().select(t);
        a.setOrder(t.code);
        // A default is shown behind a slash only when filled: "F FORM.TITEL=/Titel" has an empty
        // text and the default Titel. The walk leaves the shared work area at its end.
        for (a.goTop(); !a.eof(); a.skip(1))
            out << a[t.vt_taal] + QLatin1Char(' ') + a[t.vt_code] + QLatin1Char('=') + a[t.vt_oms]
                    + (a[t.vt_default].isEmpty() ? QString() : QLatin1Char('/') + a[t.vt_default]);
        return out;
    }
};

TEST_P(Translation, BuiltInTextsNeedNoTable)
{
    // Before any database: the start-up messages and the document words.
    session::app().closeDatabase();
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral(" _systeem.Update1 "), false, {}, true),
              QString::fromUtf8("Base de données est à adapter. Tout le monde doit quitter le paquet"));
    // German has no interface text of its own here and gets the English one.
    EXPECT_EQ(KiesTaal(QStringLiteral("Duits"), QStringLiteral("acties.bewaren")), QStringLiteral("Save"));
    EXPECT_EQ(KiesTaal(QStringLiteral("E"), QStringLiteral("COPY")), QStringLiteral(" (copy)"));
    EXPECT_EQ(KiesTaal(QStringLiteral("D"), QStringLiteral("VKX")), QStringLiteral("VKP EXCL."));
    // The language letter respects case: "f" is not taken for French and ends at the Dutch word,
    // while "F" gives Facture in the next test. The case of the key does not matter.
    EXPECT_EQ(KiesTaal(QStringLiteral("f"), QStringLiteral("FAK")), QStringLiteral("Factuur"));
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("ONBEKEND")), QString());
}

TEST_P(Translation, TablesComeBetweenTheInterfaceTextsAndTheDocumentWords)
{
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("fak")), QStringLiteral("Facture"));

    // A row in the tables beats a document word, never an interface text; the user's row beats the standard.
    put(vertaal, "F", "FAK", "Facture standard");
    put(vertaal, "F", "ACTIES.BEWAREN", "Sauver");
    put(vertaal, "F", "KLT", "Client standard");
    // The trailing blanks must be gone from the text that comes back.
    put(vertaalu, "F", "KLT", "Client maison   ");
    refreshTranslations();
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("FAK")), QStringLiteral("Facture standard"));
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("ACTIES.BEWAREN")), QString::fromUtf8("Mémoriser"));
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("KLT")), QStringLiteral("Client maison"));

    // An empty user row hides the standard row: the search goes on with the words, then Dutch.
    put(vertaal, "F", "FORM.LABEL1", "Nom");
    put(vertaalu, "F", "FORM.LABEL1", "");
    put(vertaal, "N", "FORM.LABEL1", "Naam");
    // DAT is a document word, so with its user row empty the search ends at Date. FORM.LABEL1 is
    // not, so it goes on to the Dutch row Naam.
    put(vertaalu, "F", "DAT", "");
    refreshTranslations();
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("form.label1")), QStringLiteral("Naam"));
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("DAT")), QStringLiteral("Date"));

    // The current language comes before Dutch.
    session::app().language = QStringLiteral("E");
    // German, the language asked for, has no row, so both rows below can answer and the current
    // language E must win.
    put(vertaal, "E", "FORM.LABEL2", "Name");
    put(vertaal, "N", "FORM.LABEL2", "Naam");
    refreshTranslations();
    EXPECT_EQ(KiesTaal(QStringLiteral("D"), QStringLiteral("FORM.LABEL2")), QStringLiteral("Name"));
}

TEST_P(Translation, MissingKeysAreAddedForTheTranslators)
{
    session::app().language = QStringLiteral("N");
    // A miss returns nothing but leaves an empty row for the language asked and one for Dutch,
    // with the key in capitals.
    EXPECT_EQ(KiesTaal(QStringLiteral("E"), QStringLiteral("Klanten.Lbl1.Caption")), QString());
    EXPECT_EQ(rows(vertaal),
              (QStringList {QStringLiteral("E KLANTEN.LBL1.CAPTION="), QStringLiteral("N KLANTEN.LBL1.CAPTION=")}));
    // With true as third argument a miss adds no row, so the count stays at two.
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("Andere.Sleutel"), true), QString());
    EXPECT_EQ(rows(vertaal).size(), 2);
    EXPECT_TRUE(rows(vertaalu).isEmpty());

    // In setup mode a missing text comes back as its key behind a dollar sign. IsVertaald counts
    // such a text as untranslated, so a caller can tell it from a real one.
    translationModes().setup = true;
    EXPECT_EQ(KiesTaal(QStringLiteral("E"), QStringLiteral("Klanten.Lbl1.Caption")),
              QStringLiteral("$KLANTEN.LBL1.CAPTION"));
    EXPECT_FALSE(IsVertaald(KiesTaal(QStringLiteral("E"), QStringLiteral("x"), true)));
    // Even in setup mode a caption without translation gives an empty text, neither the marked key
    // nor the caption passed in.
    EXPECT_EQ(translateCaption(QStringLiteral("x"), QStringLiteral("Klant")), QString());
}

TEST_P(Translation, WithoutLanguagesTheTablesAreLeftAlone)
{
    // An empty language table makes loadLanguages() switch table reading off again, although SetUp
    // had switched it on.
    EXPECT_TRUE(loadLanguages().isEmpty());
    EXPECT_FALSE(translationModes().tables);
    put(vertaal, "F", "FORM.X", "Texte");
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("FORM.X")), QString());
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("FORM.Y")), QString());
    // The one row is the one put() wrote: with the tables off, the miss on FORM.Y has added
    // nothing.
    EXPECT_EQ(rows(vertaal).size(), 1);

    for (const char* l : {"N", "F"}) {
        data::Record r(schema::taal);
        r.set(schema::taal.tl_cod, QString::fromLatin1(*l == 'N' ? "000001" : "000002"));
        r.set(schema::taal.tl_taal, QString::fromLatin1(l));
        r.set(schema::taal.tl_oms, QString::fromLatin1(*l == 'N' ? "Nederlands" : "Frans"));
        s().select(schema::taal).appendRecord(r);
    }
    // With languages present the same call switches the tables back on, and FORM.X is found
    // without a separate refresh.
    EXPECT_EQ(loadLanguages().size(), 2);
    EXPECT_EQ(translationModes().languages, (QStringList {QStringLiteral("N"), QStringLiteral("F")}));
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("FORM.X")), QStringLiteral("Texte"));
}

TEST_P(Translation, CreationModeRegistersEveryLanguageWithTheDefault)
{
    translationModes().create = true;
    translationModes().languages = {QStringLiteral("N"), QStringLiteral("F")};
    // The default is stored with the key but is no translation, so the result stays empty. The key
    // gets a row in each language of the modes, and vertaalx a single one under N.
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("FORM.TITEL"), false, QStringLiteral("Titel")), QString());
    EXPECT_EQ(rows(vertaal),
              (QStringList {QStringLiteral("F FORM.TITEL=/Titel"), QStringLiteral("N FORM.TITEL=/Titel")}));
    EXPECT_EQ(rows(vertaalx), QStringList {QStringLiteral("N FORM.TITEL=/Titel")});

    // Creation mode writes even while the tables are not in use for reading.
    translationModes().tables = false;
    // The keys exist already, so the new default replaces Titel in both rows and no row is added.
    KiesTaal(QStringLiteral("N"), QStringLiteral("FORM.TITEL"), false, QStringLiteral("Hoofding"));
    EXPECT_EQ(rows(vertaal),
              (QStringList {QStringLiteral("F FORM.TITEL=/Hoofding"), QStringLiteral("N FORM.TITEL=/Hoofding")}));
}

// Opening a form asks one text per caption: the tables of a language are read once, and the editor's
// refresh brings what it wrote.
TEST_P(Translation, TablesAreReadOnceUntilRefreshed)
{
    put(vertaal, "F", "FORM.OK", "D'accord");
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("FORM.OK")), QStringLiteral("D'accord"));
    // A second session on the same dossier plays the other workstation. Its change must stay
    // unseen at first, because the French texts are already in memory.
    auto other = dossier->openAgain();
    data::DataSession editor(other);
    auto& a = editor.select(vertaal);
    a.setOrder(vertaal.code);
    // Has to stop the test on failure, since the next line writes to whatever row the area stands
    // on.
    ASSERT_TRUE(a.seek(QStringLiteral("FFORM.OK"), false));
    a.set(vertaal.vt_oms, QStringLiteral("Bien"));
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("FORM.OK")), QStringLiteral("D'accord"));
    refreshTranslations();
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("FORM.OK")), QStringLiteral("Bien"));

    // A key another workstation added meanwhile is not added twice.
    data::Record r(vertaal);
    r.set(vertaal.vt_taal, QStringLiteral("F"));
    r.set(vertaal.vt_code, QStringLiteral("FORM.NIEUW"));
    editor.select(vertaal).appendRecord(r);
    // The texts in memory do not know this row, so the lookup misses and would add the key. It has
    // to look in the table itself first, or the count below would be two.
    EXPECT_EQ(KiesTaal(QStringLiteral("F"), QStringLiteral("FORM.NIEUW")), QString());
    EXPECT_EQ(rows(vertaal).filter(QStringLiteral("F FORM.NIEUW")).size(), 1);
}

TEST_P(Translation, UnitTextsByTheirDutchText)
{
    using schema::f_ehpx;
    data::Record r(f_ehpx);
    r.set(f_ehpx.eh_omn, QStringLiteral("Stuks"));
    r.set(f_ehpx.eh_omf, QStringLiteral("Pièces"));
    s().select(f_ehpx).appendRecord(r);
    // The Dutch text is the key. A language without its own text and an unknown unit both give
    // that Dutch text back unchanged.
    EXPECT_EQ(TaalEH(QStringLiteral("F"), QStringLiteral("Stuks")), QString::fromUtf8("Pièces"));
    EXPECT_EQ(TaalEH(QStringLiteral("E"), QStringLiteral("Stuks")), QStringLiteral("Stuks"));
    EXPECT_EQ(TaalEH(QStringLiteral("F"), QStringLiteral("Doos")), QStringLiteral("Doos"));
}

// The engine name becomes part of the test name, so googletest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, Translation, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

TEST(TextChoice, ByLanguageLetterWithDutchAsFallBack)
{
    const QString n = QStringLiteral("nl"), f = QStringLiteral("fr"), e = QStringLiteral("en"),
                  d = QStringLiteral("de");
    struct Case {
        const char* letter;
        const char* expected;
    };
    // The first letter decides, so "Frans" gives the French text, but only as a capital: "f" falls
    // back to Dutch. S does too, as no Spanish text is passed here.
    for (const Case& c : {Case {"F", "fr"}, Case {"E", "en"}, Case {"D", "de"}, Case {"N", "nl"}, Case {"S", "nl"},
                          Case {"f", "nl"}, Case {"", "nl"}, Case {"Frans", "fr"}})
        EXPECT_EQ(Kt(QString::fromLatin1(c.letter), n, f, e, d), QString::fromLatin1(c.expected)) << c.letter;
    EXPECT_EQ(Kt(QStringLiteral("I"), n, f, e, d, QStringLiteral("es"), QStringLiteral("it")), QStringLiteral("it"));
    // An empty text for the chosen language also falls back to Dutch, so a gap never shows as a
    // blank.
    EXPECT_EQ(Kt(QStringLiteral("E"), n, f, QString(), d), n);

    // Blank texts and those starting with a dollar sign count as untranslated; a dollar sign
    // further on, as in "a$", does no harm.
    for (const char* no : {"", "   ", "$KLANT", "$"})
        EXPECT_FALSE(IsVertaald(QString::fromLatin1(no))) << no;
    for (const char* yes : {"Klant", " Klant", "a$"})
        EXPECT_TRUE(IsVertaald(QString::fromLatin1(yes))) << yes;
}

} // namespace
