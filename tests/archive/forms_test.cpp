// The archive's screens by keys: what the search form asks and refuses, the relation that follows the
// document type, the options dialog and the check list's question.
#include "archive/dialogs.h"
#include "archive/listforms.h"
#include "archive/module.h"
#include "archive/searchform.h"
#include "platform/base/clock.h"
#include "platform/ui/form.h"
#include "printing/config.h"
#include "routines/register.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "shell/admin/formhost.h"
#include "support.h"

#include <QDir>

using namespace orv;
using namespace orv::archive;
using orv::archive::test::ArchiveTest;
using session::sv;
using session::sysvar;

namespace {

// With ORV_SCREENSHOTS naming a folder, the form is kept there as a picture.
void screenshot(QWidget& form, const QString& name)
{
    const QByteArray where = qgetenv("ORV_SCREENSHOTS");
    if (where.isEmpty())
        return;
    form.resize(form.sizeHint().expandedTo(form.minimumSizeHint()));
    form.grab().save(QDir(QString::fromLocal8Bit(where)).filePath(name + QStringLiteral(".png")));
}

class ArchiveForms : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        if (HasFatalFailure())
            return;
        saved = printing::config();
        printing::config().layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        printing::config().tempDir = dir.filePath(QStringLiteral("tmp"));
        archive::registerForms();
        shell::admin::installFormHost();
    }
    void TearDown() override
    {
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        sysvar().set(sv.digitaal_archief_directory, QString());
        routines::setFormHost(nullptr);
        printing::config() = saved;
        ArchiveTest::TearDown();
    }
    SearchForm* openSearch()
    {
        return dynamic_cast<SearchForm*>(
            ui::FormRegistry::instance().open(QStringLiteral("kivdigitaal_archief_zoeken")));
    }
    printing::PrintConfig saved;
};

} // namespace

// Opening: the temporary folder stands in for a document folder that is gone, the kinds follow the
// switches and the counter of orders; without a connection string the form does not open.
TEST_P(ArchiveForms, TheSearchFormOpensWithItsChoices)
{
    sysvar().set(sv.digitaal_archief_directory, dir.filePath(QStringLiteral("weg")));
    sysvar().set(sv.digitaal_archief_retourbons, false);
    add(schema::nrpx, {{"nr_cod", "ORD"}, {"nr_master", true}, {"nr_quorvel_output", true}});
    SearchForm* f = openSearch();
    ASSERT_TRUE(f);
    screenshot(*f, QStringLiteral("kivdigitaal_archief_zoeken"));
    EXPECT_EQ(f->documentFolder(), session::app().tempFolder);
    QStringList codes;
    for (const auto& [caption, code] : f->sel_doctypes)
        codes << code;
    EXPECT_EQ(
        codes,
        (QStringList {QStringLiteral("AKF"), QStringLiteral("AKN"), QStringLiteral("LVB"), QStringLiteral("VKF"),
                      QStringLiteral("VKN"), QStringLiteral("IVF"), QStringLiteral("WKF"), QStringLiteral("ORD")}));
    EXPECT_EQ(f->sel[archiveFields().sel_operator], u">=");
    sysvar().set(sv.digitaal_archief_retourbons, true);
    delete f;

    session::app().sqlConnectionString.clear();
    drive.expectMessage(QStringLiteral("Geen digitaal archief connectiestring in de kiv.ini file"));
    EXPECT_FALSE(openSearch());
}

// GO without a document type or relation asks for a selection; nothing found is said; the relation type
// follows the document type and a wrong pair is put right.
TEST_P(ArchiveForms, TheSearchFormAsksForASelectionAndChecksTheRelation)
{
    SearchForm* f = openSearch();
    ASSERT_TRUE(f);
    const auto& F = archiveFields();
    drive.click(*f, QStringLiteral("txtDocumentNr"));
    drive.type(*f, QStringLiteral("12"));
    drive.expectMessage(QStringLiteral("Geef een selectie in"));
    f->own_zoeken();

    f->sel.set(F.sel_documenttype, QStringLiteral("AKF"));
    f->documentTypeChanged();
    EXPECT_EQ(f->sel[F.sel_relatietypevalue], u"Leverancier");
    f->sel.set(F.sel_documenttype, QStringLiteral("ORD"));
    f->documentTypeChanged();
    EXPECT_EQ(f->sel[F.sel_relatietypevalue], u"Klant");
    f->sel.set(F.sel_documenttype, QStringLiteral("VKF"));
    f->documentTypeChanged();
    f->sel.set(F.sel_relatietypevalue, QStringLiteral("Leverancier"));
    drive.expectMessage(QStringLiteral("Verkeerde derde - document relatie !"));
    EXPECT_FALSE(f->relationTypeChecked());
    EXPECT_EQ(f->sel[F.sel_relatietypevalue], u"Klant");

    drive.expectMessage(QStringLiteral("Geen resultaten gevonden"));
    f->own_zoeken();
    EXPECT_EQ(f->keywordGrid()->area()->count(), 0);

    // The free-text page lists every stored document for an empty term; Reset clears it all.
    storeLogged(QStringLiteral("_F1"), QStringLiteral("VKF"), QStringLiteral("1"), QDate(2026, 3, 1),
                QStringLiteral("000001"), QStringLiteral("tekst"));
    f->chooseMethod(2);
    f->own_zoeken();
    EXPECT_EQ(f->freeGrid()->area()->count(), 1);
    screenshot(*f, QStringLiteral("kivdigitaal_archief_zoeken_vrij"));
    f->own_reset();
    EXPECT_EQ(f->freeGrid()->area()->count(), 0);
    EXPECT_TRUE(f->sel[F.sel_documenttype].isEmpty());
    EXPECT_TRUE(f->sel[F.sel_documentno].isEmpty());
}

// A full-text term whose store query fails ends the search with its message and an empty list; it does not
// go on to say that nothing was found.
TEST_P(ArchiveForms, AFailedFullTextQueryEndsTheKeywordSearch)
{
    logRow(QStringLiteral("_K1"), QStringLiteral("VKF"), QStringLiteral("1"), QDate(2026, 3, 1),
           QStringLiteral("000001"));
    SearchForm* f = openSearch();
    ASSERT_TRUE(f);
    const auto& F = archiveFields();
    f->sel.set(F.sel_documenttype, QStringLiteral("VKF"));
    f->documentTypeChanged();
    f->sel.set(F.sel_keysearchvalue, QStringLiteral("tekst"));
    openStore()->exec(QStringLiteral("DROP TABLE fileindex"));
    drive.expectMessage(QStringLiteral("Fout tijdens het verwerken van de gegevens !"));
    drive.expectMessage(QStringLiteral("Fout tijdens het opzoeken van de gegevens ?"));
    f->own_zoeken();
    drive.verifyMessages();
    EXPECT_EQ(f->keywordGrid()->area()->count(), 0);
}

// F9 opens the options; they refuse without the general connection string, tell when the store does not
// answer, and OK makes the folders (telling which could not be made) and stores the settings.
TEST_P(ArchiveForms, TheOptionsMakeTheirFoldersAndStoreTheSettings)
{
    SearchForm* f = openSearch();
    ASSERT_TRUE(f);
    drive.key(*f, Qt::Key_F9);
    auto* o
        = dynamic_cast<OptionsDialog*>(ui::FormRegistry::instance().find(QStringLiteral("kivdigitaalarchiefopties")));
    ASSERT_TRUE(o);
    screenshot(*o, QStringLiteral("kivdigitaalarchiefopties"));
    const QString docs = dir.filePath(QStringLiteral("docs/archief"));
    o->chooseFolder = [&](const QString&) { return docs; };
    o->browse(sv.digitaal_archief_directory);
    o->chooseFolder = [](const QString&) { return QString(); };
    o->browse(sv.digitaal_archief_input_directory);
    EXPECT_TRUE(sysvar()[sv.digitaal_archief_input_directory].isEmpty());
    drive.expectMessage(QStringLiteral("Fout tijdens de creatie van de afdruk directory"));
    o->accept();
    EXPECT_TRUE(QDir(docs).exists());
    sysvar().load();
    EXPECT_EQ(QDir::fromNativeSeparators(sysvar()[sv.digitaal_archief_directory]), docs);
    delete f;

    session::app().sqlConnectionStringQuorvel = storeConnection;
    session::app().sqlConnectionString.clear();
    drive.expectMessage(QStringLiteral("Geen digitaal_archief connectie string in de kiv.ini file"));
    EXPECT_FALSE(ui::FormRegistry::instance().open(QStringLiteral("kivdigitaalarchiefopties")));
    session::app().sqlConnectionString = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("nergens/a.db"));
    drive.expectMessage(QStringLiteral("Geen verbinding met de server"));
    EXPECT_TRUE(ui::FormRegistry::instance().open(QStringLiteral("kivdigitaalarchiefopties")));
}

// The check list asks before it prints the missing documents; No prints nothing and the list stays open.
TEST_P(ArchiveForms, TheCheckListAsksBeforeItPrints)
{
    logRow(QStringLiteral("_C1"), QStringLiteral("VKF"), QStringLiteral("1"), clock::today(), QStringLiteral("000001"));
    auto* c = dynamic_cast<CheckListPrint*>(
        ui::FormRegistry::instance().open(QStringLiteral("digitaal_archief_controlelijst")));
    ASSERT_TRUE(c);
    screenshot(*c, QStringLiteral("digitaal_archief_controlelijst"));
    EXPECT_EQ(c->sel[archiveFields().sel_datumvan], clock::today());
    drive.expectMessage(QStringLiteral("Volgende docuemten werden niet terug gevonden : '_C1'"), ui::AnswerNo);
    EXPECT_FALSE(c->ok());
    EXPECT_TRUE(ui::FormRegistry::instance().isOpen(QStringLiteral("digitaal_archief_controlelijst")));
    storeLogged(QStringLiteral("_C1"), QStringLiteral("VKF"), QStringLiteral("1"), clock::today(),
                QStringLiteral("000001"));
    drive.expectMessage(QStringLiteral("Niets af te drukken"));
    EXPECT_FALSE(c->ok());

    // The number lists: the store must hold documents of the kind.
    auto* n = dynamic_cast<NumberListPrint*>(ui::FormRegistry::instance().open(QStringLiteral("quorvelprint")));
    ASSERT_TRUE(n);
    screenshot(*n, QStringLiteral("quorvelprint"));
    drive.expectMessage(QStringLiteral("Niets af te drukken !"));
    EXPECT_FALSE(n->ok());
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveForms, ::testing::ValuesIn(orv::archive::test::engines()),
                         [](const auto& info) { return info.param; });
