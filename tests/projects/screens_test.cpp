// The project screens by keys: a project's price requests made, edited per line and printed per supplier; a line
// of extra work priced; project lines delivered on a note that opens in the delivery-note form.
#include "projects/deliveryform.h"
#include "projects/extrawork.h"
#include "projects/extraworkform.h"
#include "projects/module.h"
#include "projects/requestforms.h"

#include "driver.h"
#include "framework/dataform.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/choices.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "projectsfixture.h"
#include "sales/module.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace orv;
using namespace orv::schema;
using orv::test::d;

namespace {

// Literals go through UTF-8 here, so captions and messages can hold accented letters whatever
// encoding the platform uses for narrow strings.
QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// The final "-" sends the text to standard output instead of a file, and -layout keeps words on
// their place in the line. Pages come back separated by form feeds, which the price request test
// uses to tell letters apart. The pdftotext program must be on the path: without it the result is
// empty and the page count check fails.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Saves a picture only when ORV_SCREENSHOTS names a folder. Without it the call does nothing, so
// no check may depend on the file.
void shot(QWidget& f, const QString& name)
{
    const QString where = qEnvironmentVariable("ORV_SCREENSHOTS");
    if (!where.isEmpty())
        f.grab().save(QDir(where).filePath(name + QStringLiteral(".png")));
}

// Each test gets a fresh dossier with the same articles, suppliers and two projects of one
// customer, plus its own temporary folder. The project lines differ per test, so each test adds
// those itself before it opens a screen.
class ProjectScreens : public test::ProjectsTest {
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        // The tables must exist before the records below are added, and the screens also reach
        // tables outside the project subject.
        createAll();
        ASSERT_TRUE(dir.isValid());
        // QTemporaryDir creates just its own folder. The subfolder has to be made here because the
        // print configuration below points its temporary files to it.
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        auto& app = session::app();
        app.dossierFolder = dir.path();
        app.programFolder = dir.path();
        app.user = QStringLiteral("JDS");
        app.workstation = QStringLiteral("KANTOOR#JDS");
        app.language = QStringLiteral("N");
        auto& ms = session::msys();
        ms.define();
        ms.buildLists();
        // The print configuration is one object shared by the whole process. It is copied before
        // the first change so that TearDown can put it back for the next test.
        saved = printing::config();
        auto& c = printing::config();
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        c.values = {{"firm_name", Value(S("Scheldeland Sanitair bv"))}};
        // Reports success without starting a viewer, so a finished PDF does not open a program on
        // the machine that runs the tests.
        c.openFile = [](const QString&) { return true; };
        projects::registerForms();
        sales::registerForms();

        // Spelling out std::pair in the first element fixes the type, and the other braced pairs
        // follow it. The names matter as much as the codes: the tests choose a group by typing the
        // start of its name, such as "PAK" for Pakketten, whose code is SET.
        for (auto [code, name] :
             {std::pair {"SAN", "Sanitair"}, {"KRA", "Kranen"}, {"BUI", "Buizen"}, {"SET", "Pakketten"}}) {
            auto& g = s().select(f_grpx);
            g.append();
            g.set(f_grpx.gr_cod, S(code));
            g.set(f_grpx.gr_oms, S(name));
        }
        supplier("000001", "Aqualux Belgium nv", "Brussel");
        supplier("000003", "Buizenhandel Vlaanderen bv", "Aalst");
        supplier("000004", "Sanitair Centrale nv", "Gent");
        article("SAN", "WC", "Hangtoilet randloos", true, "000004");
        article("BUI", "ML16", "Meerlagenbuis 16 mm", true, "000003");
        // The last argument ties the tap to material SAN. The extra work test adds the record of
        // that material with its percentages, and the computed sales price depends on this tie.
        article("KRA", "TH", "Thermostatische douchekraan", true, "000001", "", "SAN");
        // The kit keeps no stock and has no supplier of its own. Its link _KIT leads to the two
        // components below, one tap and two pipes, so two kits ask for 2 taps and 4 pipes.
        article("SET", "KIT", "Douchekit", false, "", "_KIT");
        component("_KIT", "KRA", "TH", "1", "Thermostatische kraan");
        component("_KIT", "BUI", "ML16", "2", "Buis voor de kit");
        // The pipe is the one article with a supplier's reference, and the letter to supplier
        // 000003 is expected to show it.
        reference("BUI", "ML16", "000003", "ML-16-R50");
        customer("000040", "Maes Sonja");
        project("00000101", "Renovatie keuken", "000040");
        project("00000102", "Nieuwe badkamer Maes", "000040");
        for (const char* nr : {"00000101", "00000102"}) {
            section(nr, "000020", "Sanitair");
            section(nr, "000040", "Leidingen");
        }
    }
    // Forms are closed while the dossier and the configuration they were opened with still exist.
    // Settling the events then lets closed forms finish and delete themselves before the base
    // class takes the dossier down.
    void TearDown() override
    {
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            f->close();
        test::Driver::settle();
        printing::config() = saved;
        ProjectsTest::TearDown();
    }
    ui::FormWindow* find(const char* name) const
    {
        return ui::FormRegistry::instance().find(QString::fromLatin1(name));
    }
    // Replaces the content of a control as a user would and leaves it with Tab, so the check on
    // leaving the field runs inside this call. A message that check gives must therefore be
    // expected before fill is called. The ASSERT ends this helper, not the test that called it.
    void fill(ui::FormWindow& f, const char* control, const QString& text)
    {
        ui::Control* c = f.control(QString::fromLatin1(control));
        ASSERT_TRUE(c) << control;
        // A combo box adds keys typed within the keyboard input interval to the search text it
        // already has. Waiting a little longer than that interval starts a new search, so "KRA" is
        // not read as the tail of an earlier entry.
        if (dynamic_cast<ui::ComboBox*>(c)) {
            f.focusControl(c);
            QTest::qWait(QApplication::keyboardInputInterval() + 20);
        } else {
            // In a text field Ctrl+A selects the old value, so that typing replaces it instead of
            // adding to it.
            drive.click(f, QString::fromLatin1(control));
            drive.key(f, Qt::Key_A, Qt::ControlModifier);
        }
        drive.type(f, text);
        drive.key(f, Qt::Key_Tab);
    }
    // Compares captions without the & of the shortcut key and without regard to case, so "Ok" also
    // finds a button written "&OK". Hidden buttons are skipped and the first match is clicked. If
    // there is none, the test is marked as failed but goes on.
    void press(QWidget& w, const QString& caption)
    {
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove(u'&').compare(caption, Qt::CaseInsensitive) == 0) {
                QTest::mouseClick(b, Qt::LeftButton);
                test::Driver::settle();
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    // Reads the table again at each call, so it shows what has been written and not what a form
    // still holds. Sorting by pa_code gives fixed positions: in the price request test the pipe is
    // at index 1 and the line added later at index 3.
    std::vector<data::Record> requests(const char* project)
    {
        std::vector<data::Record> out;
        for (const data::Record& r : rows(f_papx))
            if (r[f_papx.pa_pj] == S(project))
                out.push_back(r);
        std::sort(out.begin(), out.end(),
                  [](const data::Record& a, const data::Record& b) { return a[f_papx.pa_code] < b[f_papx.pa_code]; });
        return out;
    }

    QTemporaryDir dir;
    printing::PrintConfig saved;
    test::Driver drive;
};

// The steps build on each other: the requests made by the dialog are edited next, and the edited
// lines are what gets printed. A change to an early step shifts the counts, positions and letters
// expected further on.
TEST_P(ProjectScreens, AProjectsPriceRequestsAreMadeEditedPerLineAndPrintedPerSupplier)
{
    line("00000102", "000020", "000020", "SAN", "WC", "1");
    line("00000102", "000040", "000020", "BUI", "ML16", "25");
    line("00000102", "000020", "000040", "SET", "KIT", "2", "_KIT");

    // Made: the project is the one the menu gives; Enter is OK.
    {
        // openModal returns when the dialog has closed, so the keys that answer it have to be set
        // up before the call.
        test::ModalScript script([&](ui::FormWindow& f) {
            EXPECT_EQ(f.name(), S("prijsav"));
            shot(f, S("prijsav"));
            drive.key(f, Qt::Key_Return);
        });
        ui::FormRegistry::instance().openModal(QStringLiteral("prijsav"), {Value(S("00000102"))});
    }
    auto made = requests("00000102");
    // Four quantities of three articles become three requests: one toilet, the pipe as 25 + 2 x 2
    // = 29 and the tap as 2 x 1. The kit itself is not asked for, but its components are.
    ASSERT_EQ(made.size(), 3U);
    EXPECT_EQ(made[1][f_papx.pa_art], S("ML16"));
    EXPECT_EQ(Decimal(made[1][f_papx.pa_aant]), d("29")) << "25 and 2 kits of 2";

    // Opened without a project, the screen shows no lines to edit.
    {
        projects::RequestEditor blank;
        ASSERT_TRUE(blank.start());
        EXPECT_TRUE(blank.lines()->texts().isEmpty());
        EXPECT_FALSE(blank.allowDelete());
        EXPECT_FALSE(blank.control(QStringLiteral("aantal"))->editable());
    }

    // Edited: the pipe is asked of a second supplier too; a line is added with Ctrl+PgUp.
    ui::FormRegistry::instance().open(QStringLiteral("prijsupd"), {Value(S("00000102"))});
    auto* editor = dynamic_cast<projects::RequestEditor*>(find("prijsupd"));
    ASSERT_NE(editor, nullptr);
    test::Driver::activate(*editor);
    editor->resize(900, 420);
    EXPECT_EQ(editor->lines()->texts(),
              (QStringList {S("Hangtoilet randloos"), S("Meerlagenbuis 16 mm"), S("Thermostatische kraan")}));
    // The list starts at the toilet, so one Down reaches the pipe. The fields follow the list,
    // which the quantity 29,000 confirms before anything is changed.
    editor->focusControl(editor->lines());
    drive.key(*editor, Qt::Key_Down);
    EXPECT_EQ(drive.text(*editor, "aantal"), S("29,000"));
    // A short code is filled up with zeros to six digits, so "1" becomes 000001, and the
    // supplier's name appears beside it.
    fill(*editor, "lev2", S("1"));
    EXPECT_EQ(drive.text(*editor, "lev2"), S("000001"));
    EXPECT_EQ(drive.text(*editor, "lvnam2"), S("Aqualux Belgium nv"));
    // The dossier has suppliers 1, 3 and 4, so 77 is refused. The message is registered first
    // because it comes up while fill leaves the field.
    drive.expectMessage(S("Ongeldige invoer"));
    fill(*editor, "lev3", S("77"));
    drive.verifyMessages();
    // These keys rely on the focus having stayed in the refused field. Emptying it lets Tab go on,
    // and the rest of the line is left without a third supplier.
    drive.key(*editor, Qt::Key_A, Qt::ControlModifier);
    drive.key(*editor, Qt::Key_Delete);
    drive.key(*editor, Qt::Key_Tab);

    drive.key(*editor, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(drive.focused(*editor), S("groep"));
    EXPECT_EQ(requests("00000102").size(), 4U) << "an added line is written at once";
    EXPECT_EQ(requests("00000102")[1][f_papx.pa_lev2], S("000001")) << "with what was held before it";
    // The focus is already on the group after Ctrl+PgUp, so the keys are typed straight on,
    // without a click. Leaving the article brings in its description.
    drive.type(*editor, S("SAN"));
    drive.key(*editor, Qt::Key_Tab);
    drive.type(*editor, S("WC"));
    drive.key(*editor, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*editor, "oms"), S("Hangtoilet randloos"));
    // The description taken from the article is overwritten on purpose: the stored line must show
    // this text and not the article's name.
    fill(*editor, "oms", S("Toilet voor de gastenbadkamer"));
    fill(*editor, "aantal", S("2"));
    fill(*editor, "lev1", S("4"));
    shot(*editor, S("prijsupd"));
    EXPECT_EQ(requests("00000102")[3][f_papx.pa_art], QString()) << "held until the lines are written";

    // Another project: the held line is written first, then the other project's lines are shown.
    auto* choice = dynamic_cast<ui::ComboBox*>(editor->control(QStringLiteral("project")));
    ASSERT_NE(choice, nullptr);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user. The
    // test therefore sends it itself, as the second project change does below.
    choice->combo()->setCurrentIndex(0);
    emit choice->combo()->activated(0);
    test::Driver::settle();
    EXPECT_EQ(editor->project(), S("00000101"));
    EXPECT_TRUE(editor->lines()->texts().isEmpty());
    const data::Record added = requests("00000102")[3];
    // The code 000080 sorts behind the three lines made by the dialog, which is why the added line
    // is read at index 3.
    EXPECT_EQ(added[f_papx.pa_code], S("000080"));
    EXPECT_EQ(added[f_papx.pa_grc] + QLatin1Char('/') + added[f_papx.pa_art], S("SAN/WC"));
    EXPECT_EQ(added[f_papx.pa_oms], S("Toilet voor de gastenbadkamer"));
    EXPECT_EQ(Decimal(added[f_papx.pa_aant]), d("2"));
    EXPECT_EQ(added[f_papx.pa_lev1], S("000004"));

    // Deleted with Ctrl+Del after the question.
    choice->combo()->setCurrentIndex(1);
    emit choice->combo()->activated(1);
    test::Driver::settle();
    ASSERT_EQ(editor->lines()->texts().size(), 4);
    editor->focusControl(editor->lines());
    // End goes to the last line, the one added above, so the three requests made by the dialog
    // remain for printing.
    drive.key(*editor, Qt::Key_End);
    drive.expectMessage(S("Wilt u zeker"), ui::AnswerYes);
    drive.key(*editor, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(requests("00000102").size(), 3U);

    // Printed from the right click: one letter per supplier asked.
    editor->print();
    auto* print = dynamic_cast<projects::RequestPrint*>(find("prtpav"));
    ASSERT_NE(print, nullptr);
    test::Driver::activate(*print);
    shot(*print, S("prtpav"));
    const QString target = dir.filePath(S("prijsaanvraag"));
    // Takes the place of the file dialog. The name is given without an extension, and the result
    // is read from the same name with .pdf added.
    printing::config().chooseFile = [&](const QString&, const QString&) { return target; };
    // The options are set on the form directly, not through its controls. The form has to remain
    // usable after the first ok(), since a project without requests is tried on the same form
    // below.
    print->sluiten = false;
    print->output_type = printing::FileOutput;
    print->sel_outputtype = QStringLiteral("PDF");
    print->sel_outputdestination = QStringLiteral("B");
    drive.expectMessage(S("Bestand aangemaakt"));
    EXPECT_TRUE(print->ok());
    drive.verifyMessages();
    const QString pages = pdfText(target + S(".pdf"));
    // A form feed ends each page, so the piece after the last one is empty and is skipped. The
    // letters follow the supplier codes 000001, 000003 and 000004.
    const QStringList letters = pages.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(letters.size(), 3) << pages.toStdString();
    // Supplier 000001 is the pipe's own choice from the editor, its second supplier. Its letter
    // showing the pipe proves that a request goes to the added supplier too, while the next letter
    // still goes to the first one.
    EXPECT_TRUE(letters[0].contains(S("Aqualux Belgium nv")) && letters[0].contains(S("Meerlagenbuis")))
        << letters[0].toStdString();
    EXPECT_TRUE(letters[1].contains(S("Buizenhandel Vlaanderen bv")) && letters[1].contains(S("ML-16-R50")));
    EXPECT_TRUE(letters[2].contains(S("Sanitair Centrale nv")) && letters[2].contains(S("PRIJSAANVRAAG")));
    // A project without request lines has nothing to print.
    print->choices.setValue(QStringLiteral("project"), Value(S("00000101")));
    drive.expectMessage(S("Niets af te drukken"));
    EXPECT_FALSE(print->ok());
    drive.verifyMessages();
    if (!qEnvironmentVariableIsEmpty("ORV_SCREENSHOTS"))
        QFile::copy(target + S(".pdf"), QDir(qEnvironmentVariable("ORV_SCREENSHOTS")).filePath(S("prijsav.pdf")));
}

// The three parts each get their own percentage from the material: 100 + 10% = 110 for the
// material, 20 + 50% = 30 for the accessories and 30 + 0% = 30 for the work, together 170. The
// second half follows what happens to a composition when the dialog is accepted or given up.
TEST_P(ProjectScreens, AnExtraWorkLineIsPricedFromItsThreeParts)
{
    auto& m = s().select(f_mapx);
    m.append();
    m.set(f_mapx.ma_cod, S("SAN"));
    m.set(f_mapx.ma_oms, S("Sanitair"));
    m.set(f_mapx.ma_verhmat, d("10"));
    m.set(f_mapx.ma_verhtoe, d("50"));
    m.set(f_mapx.ma_verhwer, d("0"));
    {
        auto& a = s().select(f_arpx);
        // The key of this order joins group and article code, so KRA and TH are sought as KRATH.
        // The test stops if the seek fails, because the values below are set on the current
        // record.
        a.setOrder(f_arpx.arcod);
        ASSERT_TRUE(a.seek(S("KRATH"), true));
        a.set(f_arpx.ar_prtoe, d("20"));
        a.set(f_arpx.ar_mont, d("30"));
        a.set(f_arpx.ar_nve, S("stuk"));
    }
    // A form deletes itself once it has closed.
    auto* shown = new projects::ExtraWorkForm;
    projects::ExtraWorkForm& form = *shown;
    form.parameters = {Value(S("00000102"))};
    ASSERT_TRUE(form.start());
    test::Driver::activate(form);
    EXPECT_EQ(drive.text(form, "project"), S("00000102  Nieuwe badkamer Maes"));
    // Typing searches the group names: "KR" is enough to reach Kranen.
    fill(form, "groep", S("KR"));
    // GEEN is no article of the chosen group. The field keeps the focus after the message, so the
    // keys below select the wrong code and type TH over it.
    drive.expectMessage(S("Ongeldige invoer"));
    drive.type(form, S("GEEN"));
    drive.key(form, Qt::Key_Tab);
    drive.verifyMessages();
    drive.key(form, Qt::Key_A, Qt::ControlModifier);
    drive.type(form, S("TH"));
    drive.key(form, Qt::Key_Tab);
    EXPECT_EQ(drive.text(form, "oms"), S("Thermostatische douchekraan"));
    EXPECT_EQ(drive.text(form, "per"), S("stuk"));
    EXPECT_FALSE(form.control(QStringLiteral("groep"))->editable()) << "the group goes with the article";
    fill(form, "prijs", S("100"));
    EXPECT_EQ(drive.text(form, "materiaal"), S("110,00"));
    EXPECT_EQ(drive.text(form, "toebehorendeel"), S("30,00"));
    EXPECT_EQ(drive.text(form, "werkuren"), S("30,00"));
    EXPECT_EQ(drive.text(form, "verkoopprijs"), S("170,00"));
    fill(form, "aantal", S("4"));
    EXPECT_EQ(drive.text(form, "verkoopprijs"), S("170,00")) << "a price per unit";
    shot(form, S("vstmw"));
    press(form, S("Ok"));
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(form.accepted());
    // Both are copied out because the form does not outlive its closing, and the dialogs below
    // still need them.
    data::Record line = form.line;
    const data::Record project = form.project;
    EXPECT_EQ(Decimal(line[projects::extraWorkLine().vd_aant]), d("4"));
    // The percentage is stored with the line itself, next to the quantity, and not just looked up
    // in the material when shown.
    EXPECT_EQ(Decimal(line[projects::extraWorkLine().vd_verhtoe]), d("50"));

    // A caller's line left with Escape comes back as it went in.
    test::ModalScript script([&](ui::FormWindow& f) {
        drive.click(f, S("aantal"));
        drive.key(f, Qt::Key_A, Qt::ControlModifier);
        drive.type(f, S("9"));
        drive.key(f, Qt::Key_Tab);
        drive.key(f, Qt::Key_Escape);
    });
    EXPECT_FALSE(projects::editExtraWork(line, project));
    EXPECT_EQ(Decimal(line[projects::extraWorkLine().vd_aant]), d("4"));

    // A composite article chosen and given up leaves no copy of its composition behind.
    const size_t compositions = rows(f_sarpx).size();
    data::Record kit(projects::extraWorkLine());
    test::ModalScript chooseKit([&](ui::FormWindow& f) {
        fill(f, "groep", S("PAK"));
        drive.type(f, S("KIT"));
        drive.key(f, Qt::Key_Tab);
        EXPECT_EQ(rows(f_sarpx).size(), compositions + 2) << "the line's own copy";
        EXPECT_FALSE(f.control(QStringLiteral("prijs"))->editable());
        drive.key(f, Qt::Key_Escape);
    });
    EXPECT_FALSE(projects::editExtraWork(kit, project));
    EXPECT_EQ(rows(f_sarpx).size(), compositions);

    // Kept with OK, the copy is the line's own; the line comes back for a plain tap instead.
    test::ModalScript keepKit([&](ui::FormWindow& f) {
        fill(f, "groep", S("PAK"));
        drive.type(f, S("KIT"));
        drive.key(f, Qt::Key_Tab);
        press(f, S("Ok"));
    });
    ASSERT_TRUE(projects::editExtraWork(kit, project));
    // Stored codes may carry trailing blanks, so the link is trimmed here and the rows are trimmed
    // in the comparison below. The link names the line's copy and not _KIT, as the final count of
    // the copies shows.
    const QString kitCopy = text::trim(kit[projects::extraWorkLine().vd_link]);
    ASSERT_FALSE(kitCopy.isEmpty());
    auto copiesOf = [&](const QString& code) {
        const auto all = rows(f_sarpx);
        return std::count_if(all.begin(), all.end(),
                             [&](const data::Record& r) { return text::trim(r[f_sarpx.sar_cod]) == code; });
    };
    // The kit's article emptied, the tap chosen, and the dialog left with OK or with Escape.
    auto tapInstead = [&](bool ok) {
        test::ModalScript script([&](ui::FormWindow& f) {
            drive.click(f, S("artikel"));
            drive.key(f, Qt::Key_A, Qt::ControlModifier);
            drive.key(f, Qt::Key_Delete);
            drive.key(f, Qt::Key_Tab);
            fill(f, "groep", S("KRA"));
            drive.type(f, S("TH"));
            drive.key(f, Qt::Key_Tab);
            if (ok)
                press(f, S("Ok"));
            else
                drive.key(f, Qt::Key_Escape);
        });
        return projects::editExtraWork(kit, project);
    };
    // Escape has to be tried first: it must leave kit and its two copied rows as they were, so
    // that the call with OK still finds a composition to give up.
    EXPECT_FALSE(tapInstead(false));
    EXPECT_EQ(copiesOf(kitCopy), 2) << "left with Escape, the line keeps its composition";
    EXPECT_TRUE(tapInstead(true));
    EXPECT_EQ(text::trim(kit[projects::extraWorkLine().vd_art]), S("TH"));
    EXPECT_EQ(kit[projects::extraWorkLine().vd_link], QString());
    EXPECT_EQ(copiesOf(kitCopy), 0) << "the composition the line gave up goes";
    // Back at the starting count, so the copy is gone while the two rows of _KIT itself are
    // untouched.
    EXPECT_EQ(rows(f_sarpx).size(), compositions);
}

// One customer has lines in two projects, shown together in one grid. Rows 0 and 1 belong to the
// kitchen and rows 2 and 3 to the bathroom, and the row numbers used below depend on that order.
TEST_P(ProjectScreens, ProjectLinesAreDeliveredOnANoteThatOpensInTheDeliveryNoteForm)
{
    line("00000101", "000020", "000020", "SAN", "WC", "1");
    // The record numbers of the two pipe lines are kept, because both have the same article and
    // are looked up again after delivery.
    const qint64 pipe = line("00000101", "000040", "000020", "BUI", "ML16", "10");
    line("00000102", "000020", "000020", "KRA", "TH", "3");
    const qint64 closed = line("00000102", "000040", "000020", "BUI", "ML16", "8");

    projects::ProjectDeliveryForm form;
    ASSERT_TRUE(form.start());
    test::Driver::activate(form);
    form.resize(1000, 560);
    EXPECT_EQ(drive.focused(form), S("klant"));
    drive.type(form, S("40"));
    drive.key(form, Qt::Key_Tab);
    EXPECT_EQ(drive.text(form, "naam"), S("Maes Sonja"));
    ui::Grid& grid = *form.grid();
    QTableView* view = grid.view();
    ASSERT_EQ(view->model()->rowCount(), 4);
    test::Driver::settle();
    EXPECT_EQ(QApplication::focusWidget(), view) << "the customer's lines take the keys";
    // F2 opens the cell's editor, which then has the focus and is found through it. Return hands
    // the value over, so a message about that value must be expected before the call. A failed
    // ASSERT leaves just this lambda.
    auto cell = [&](int row, int column, const QString& value) {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        test::Driver::settle();
        QTest::keyClick(view, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, value);
        QTest::keyClick(editor, Qt::Key_Return);
        test::Driver::settle();
    };
    auto tick = [&](int row, int column) {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        test::Driver::settle();
        QTest::keyClick(view, Qt::Key_Space);
        test::Driver::settle();
    };
    tick(0, 0); // " V": all of the toilet
    EXPECT_EQ(view->model()->index(0, 2).data().toString(), S("1,000"));
    EXPECT_EQ(drive.text(form, "project"), S("Renovatie keuken"));
    // 12 is more than the 10 ordered. The value is refused with a message and the cell goes back
    // to 0,000, after which 4 is accepted.
    drive.expectMessage(S("niet meer geleverd"));
    cell(1, 2, S("12"));
    drive.verifyMessages();
    EXPECT_EQ(view->model()->index(1, 2).data().toString(), S("0,000"));
    cell(1, 2, S("4"));
    cell(2, 2, S("1"));
    tick(3, 1); // " X": nothing of the pipe, the rest cancelled
    EXPECT_EQ(drive.text(form, "project"), S("Nieuwe badkamer Maes"));
    shot(form, S("leverpj"));
    press(form, S("Ok"));
    ASSERT_TRUE(form.closed());
    // Each project with something to deliver gets its own note: the toilet and 4 pipes go on the
    // first, 1 tap on the second. The cancelled pipe line adds nothing to a note.
    ASSERT_EQ(form.notes(), (std::vector<QString> {S("00000001"), S("00000002")}));

    // After delivery pd_aant holds what is still to come, 10 - 4 = 6, and pd_gelev the 4
    // delivered. The cancelled line is marked as finished although nothing of it was delivered,
    // and the quantity entered for this delivery is back to zero on all lines.
    const auto stored = rows(f_pjdpx);
    for (const data::Record& r : stored) {
        if (r.recno() == pipe) {
            EXPECT_EQ(Decimal(r[f_pjdpx.pd_aant]), d("6"));
            EXPECT_EQ(Decimal(r[f_pjdpx.pd_gelev]), d("4"));
        }
        if (r.recno() == closed)
            EXPECT_TRUE(r[f_pjdpx.pd_uitgelev]);
        EXPECT_TRUE(Decimal(r[f_pjdpx.pd_nulev]).isZero());
    }

    // The kitchen's note is an ordinary delivery note.
    ui::FormRegistry::instance().open(QStringLiteral("levbon"), {Value(S("00000001"))});
    auto* note = dynamic_cast<framework::DataForm*>(find("levbon"));
    ASSERT_NE(note, nullptr) << "the note opens in the delivery-note form";
    test::Driver::activate(*note);
    EXPECT_EQ(note->record()[f_hlpx.hl_nrl], S("00000001"));
    // The reference on the note is built from the project number without its leading zeros, so
    // 00000101 reads as 101.
    EXPECT_EQ(note->record()[f_hlpx.hl_ref], S("Project nummer 101"));
    EXPECT_EQ(note->record()[f_hlpx.hl_klt], S("000040"));
    shot(*note, S("levbon-project"));
}

// Runs each test once per database engine, with a newly built dossier every time.
INSTANTIATE_TEST_SUITE_P(Engines, ProjectScreens, ::testing::ValuesIn(test::dossierEngines()));

} // namespace
