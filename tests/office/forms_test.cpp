/*
 * Drives the office forms as a clerk would, with keys and buttons, and checks what is printed,
 * opened, logged and stored. Modal dialogs do not wait for a user: a handler takes the next step
 * from a queue and runs it on the dialog. A test therefore queues its steps before the action that
 * opens the dialogs, in the order in which they appear. The base fixture replaces the merge
 * services, so printed and opened documents end up in lists. The tests share the global
 * application object, which SetUp fills and TearDown puts back.
 */
#include "driver.h"
#include "office.h"

#include "framework/properties.h"
#include "office/automation.h"
#include "office/dialogs.h"
#include "office/letterform.h"
#include "office/module.h"
#include "office/officeautomation.h"
#include "platform/files/worddoc.h"
#include "platform/ui/buttons.h"
#include "platform/ui/choices.h"
#include "platform/ui/dialogs.h"
#include "schema/claims.h"
#include "schema/customers.h"
#include "schema/letters.h"
#include "session/app.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>
#include <deque>

using namespace orv;
using files::WordDocumentBuilder;

namespace {

class OfficeFormsTest : public test::OfficeTest {
protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        // The forms take their database and folders from the global session and not from
        // parameters, so it must be ready before the first form opens.
        session::app().setDatabase(db);
        session::app().permissions = false;
        session::app().programFolder = QFileInfo(word).path();
        office::registerForms();
        framework::installFormServices();
        stubMergeServices();
        // Fails on a dialog nobody queued a step for, and otherwise records its name. The step is
        // taken out of the queue before it runs, so a second dialog opened from within the step
        // gets the step after it.
        ui::setModalHandler([this](ui::FormWindow& f) {
            test::Driver::activate(f);
            ASSERT_FALSE(modal.empty()) << "unexpected " << f.name().toStdString();
            seen << f.name();
            auto step = std::move(modal.front());
            modal.pop_front();
            step(f);
        });
    }
    // The handler goes first because it refers to this fixture. The forms are closed and their
    // pending events handled while the database is still open.
    void TearDown() override
    {
        ui::setModalHandler({});
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            f->requestClose();
        test::Driver::settle();
        session::app().closeDatabase();
        session::app().programFolder.clear();
        session::app().permissions = true;
        OfficeTest::TearDown();
    }
    // Insists that the button is visible, so a test cannot press a maintenance button that a clerk
    // would not see yet.
    static void press(ui::FormWindow& f, const char* button)
    {
        auto* b = dynamic_cast<ui::Button*>(f.control(QString::fromLatin1(button)));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->button()->isVisible()) << button;
        b->press();
    }
    // The cast to a reference throws when the form is not a dialog, so a wrong form ends the test
    // at once.
    static void ok(ui::FormWindow& f) { dynamic_cast<ui::Dialog&>(f).buttons()->pressOk(); }
    // Renders a form to a picture in ORV_SHOTS, when set.
    static void picture(QWidget& w, const QString& name)
    {
        const QString shots = qEnvironmentVariable("ORV_SHOTS");
        if (shots.isEmpty())
            return;
        test::Driver::settle();
        w.grab().save(shots + u'/' + name + QStringLiteral(".png"));
    }
    // One step per expected dialog, first in, first out. The list below keeps the names of the
    // dialogs that did open, which lets a test notice a queued step that did not run.
    std::deque<std::function<void(ui::FormWindow&)>> modal;
    QStringList seen;
    test::Driver drive;
};

TEST_P(OfficeFormsTest, AClerkPrintsADossierLetterKeepsACopyAndFindsTheMaintenanceUnderF9)
{
    dataSource(QStringLiteral("Dossier"), QStringLiteral("000001"),
               {{QStringLiteral("schadelijder"), QStringLiteral(".ds_bschlnaam")}});
    claim(QStringLiteral("000001"), QStringLiteral("N"), QStringLiteral("Peeters"));
    // The logging flag makes both prints below leave a row in doslog. The event adds its
    // description to the name in the list of letters.
    letter(QStringLiteral("EXPERT"), QStringLiteral("Verslag"), {{"ad_log", true}, {"ad_event", "XBV"}});
    letter(QStringLiteral("AANVRAAG"), QStringLiteral("Aanvraag"));
    const QString folder = word + QStringLiteral("/wrddossierauto/#Dossier/");
    QDir().mkpath(folder);
    WordDocumentBuilder()
        .line(QStringLiteral("Verslag voor «schadelijder»"))
        .save(folder + QStringLiteral("Verslag.docx"));
    WordDocumentBuilder()
        .line(QStringLiteral("Aanvraag «schadelijder»"))
        .save(folder + QStringLiteral("Aanvraag.docx"));

    ui::FormWindow* f
        = ui::FormRegistry::instance().open(QStringLiteral("wrddossierauto"), {Value(QStringLiteral("000001"))});
    ASSERT_NE(f, nullptr);
    auto& form = dynamic_cast<office::LetterForm&>(*f);
    test::Driver::activate(form);
    EXPECT_EQ(form.sources()->texts(), QStringList {"Dossier"});
    EXPECT_EQ(form.letters()->texts(),
              (QStringList {"Aanvraag", QStringLiteral("Verslag   \u2013 Bevestiging opdracht")}));
    EXPECT_EQ(drive.text(form, QStringLiteral("dossiernaam")), QStringLiteral("Peeters - Volkswagen Golf"));
    // The letters are listed by name, so row 1 is Verslag, although it was added first.
    form.letters()->list()->setCurrentRow(1);
    EXPECT_EQ(form.selectedCode, QStringLiteral("EXPERT"));
    picture(form, QStringLiteral("wrddossierauto"));

    press(form, "btprintbrief");
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].text, QStringLiteral("Verslag voor Peeters\n"));
    press(form, "btprintbriefc");
    ASSERT_EQ(printed.size(), 2U);
    // The second button prints the letter as well, but from a copy kept in a folder of the
    // dossier. The rest of the file name varies and is not compared.
    EXPECT_TRUE(printed[1].path.contains(QStringLiteral("/A000001/Verslag_")));
    EXPECT_EQ(rows(schema::doslog).size(), 2U);

    // The maintenance buttons show under F9 only; the data-source editor is not there, so its buttons are off.
    EXPECT_FALSE(form.control(QStringLiteral("btnieuwebrief"))->widget()->isVisible());
    // The buttons are hidden until this key is pressed, and press() refuses hidden buttons, so the
    // key must come before the new letter further down.
    drive.key(form, Qt::Key_F9);
    EXPECT_TRUE(form.control(QStringLiteral("btnieuwebrief"))->widget()->isVisible());
    EXPECT_FALSE(form.control(QStringLiteral("btnieuwebron"))->widget()->isEnabled());
    picture(form, QStringLiteral("wrddossierauto-f9"));

    // A new letter from the definition dialog: it refuses a follow-up letter equal to itself, then takes it.
    modal.push_back([&](ui::FormWindow& d) {
        auto& def = dynamic_cast<office::DefinitionDialog&>(d);
        picture(def, QStringLiteral("kivaskfile"));
        def.record().set(schema::autodocs.ad_code, QStringLiteral("BEDANKT"));
        def.record().set(schema::autodocs.ad_file, QStringLiteral("Bedankt: brief"));
        def.refreshControls();
        // The first OK removes the colon from the file name, says so and leaves the dialog open
        // with the corrected name. The second OK accepts it.
        drive.expectMessage(QStringLiteral("Bestandsnaam ongeldig, naam werd aangepast"));
        ok(def);
        EXPECT_FALSE(def.closed());
        EXPECT_EQ(drive.text(def, QStringLiteral("ad_file")), QStringLiteral("Bedankt brief"));
        ok(def);
    });
    press(form, "btnieuwebrief");
    EXPECT_EQ(seen, QStringList {"kivaskfile"});
    // Accepting the definition also creates the document, under the corrected name and in the
    // folder of the data source.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Bedankt brief.docx")));
    EXPECT_EQ(form.letters()->texts().size(), 3);
    drive.verifyMessages();
}

TEST_P(OfficeFormsTest, TheClerkFindsTheDossierWithF2AndALetterByItsCode)
{
    dataSource(QStringLiteral("Dossier"), QStringLiteral("000001"),
               {{QStringLiteral("schadelijder"), QStringLiteral(".ds_bschlnaam")}});
    claim(QStringLiteral("000001"), QStringLiteral("N"), QStringLiteral("Peeters"));
    claim(QStringLiteral("000002"), QStringLiteral("N"), QStringLiteral("Janssens"));
    letter(QStringLiteral("EXPERT"), QStringLiteral("Verslag"));
    WordDocumentBuilder()
        .line(QStringLiteral("Verslag «schadelijder»"))
        .save(word + QStringLiteral("/wrddossierauto/#Dossier/Verslag.docx"));
    ui::FormWindow* f = ui::FormRegistry::instance().open(QStringLiteral("wrddossierauto"));
    ASSERT_NE(f, nullptr);
    auto& form = dynamic_cast<office::LetterForm&>(*f);
    test::Driver::activate(form);
    EXPECT_EQ(drive.focused(form), QStringLiteral("dossier"));
    // The lookup opens on the first dossier; one step down reaches 000002, and Return takes it.
    modal.push_back([&](ui::FormWindow& l) {
        picture(l, QStringLiteral("serdossier"));
        drive.key(l, Qt::Key_Down);
        drive.key(l, Qt::Key_Return);
    });
    drive.key(form, Qt::Key_F2);
    EXPECT_EQ(seen, QStringList {"serdossier"});
    // Leaving the field is what loads the dossier, so the checks come after Tab.
    drive.key(form, Qt::Key_Tab);
    EXPECT_EQ(form.book().dossier, QStringLiteral("000002"));
    EXPECT_EQ(drive.text(form, QStringLiteral("dossiernaam")), QStringLiteral("Janssens - Volkswagen Golf"));

    // A letter is found by its code in "Zoek", which is then emptied; an unknown dossier is refused.
    form.selectedCode.clear();
    drive.click(form, QStringLiteral("zoek"));
    drive.type(form, QStringLiteral("expert"));
    drive.key(form, Qt::Key_Tab);
    EXPECT_EQ(form.selectedCode, QStringLiteral("EXPERT"));
    EXPECT_EQ(drive.text(form, QStringLiteral("zoek")), QString());
    drive.click(form, QStringLiteral("dossier"));
    drive.type(form, QStringLiteral("77"));
    drive.expectMessage(QStringLiteral("Dossier niet gevonden"));
    drive.key(form, Qt::Key_Tab);
    drive.verifyMessages();
    // A refused number leaves the previous dossier in place.
    EXPECT_EQ(form.book().dossier, QStringLiteral("000002"));
    drive.key(form, Qt::Key_Escape);
    EXPECT_TRUE(form.closed());
}

TEST_P(OfficeFormsTest, TheReminderRunEndsWithoutShowingTheForm)
{
    dataSource(QStringLiteral("Dossier"), QStringLiteral("000001"),
               {{QStringLiteral("schadelijder"), QStringLiteral(".ds_bschlnaam")}});
    claim(QStringLiteral("000001"), QStringLiteral("N"), QStringLiteral("Peeters"));
    letter(QStringLiteral("RAPPEL"), QStringLiteral("Rappel"));
    const QString folder = word + QStringLiteral("/wrddossierauto/#Dossier/");
    QDir().mkpath(folder);
    WordDocumentBuilder().line(QStringLiteral("Rappel «schadelijder»")).save(folder + QStringLiteral("Rappel.docx"));
    // A log row whose reminder is due today and which names the letter to send. This is what the
    // reminder run looks for.
    add(schema::doslog,
        {{"dl_dossier", "000001"},
         {"dl_type", "A"},
         {"dl_det", "000020"},
         {"dl_herinnerdat", QDate::currentDate()},
         {"dl_herinnerdoc", "RAPPEL"}});
    modal.push_back([&](ui::FormWindow& d) {
        auto& list = dynamic_cast<office::TickList&>(d);
        // The second claim field in the row is not needed to recognise it: one reminder is due, so
        // one row is shown, with the name of the injured party in column 5.
        ASSERT_EQ(list.grid()->rowCount(), 1);
        EXPECT_EQ(list.grid()->item(0, 5)->text(), QStringLiteral("Peeters"));
        picture(list, QStringLiteral("perherinnerselect"));
        // The space bar ticks the current row, which requires the grid to have the focus.
        list.grid()->setFocus();
        QTest::keyClick(list.grid(), Qt::Key_Space);
        EXPECT_EQ(list.grid()->item(0, 0)->checkState(), Qt::Checked);
        ok(list);
    });
    // The third parameter starts the reminder run. The work is finished by the time the call
    // returns, so there is no form to give back.
    EXPECT_EQ(ui::FormRegistry::instance().open(QStringLiteral("wrddossierauto"),
                                                {Value(QString()), Value(false), Value(true)}),
              nullptr);
    EXPECT_EQ(seen, QStringList {"perherinnerselect"});
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].text, QStringLiteral("Rappel Peeters\n"));
    // The date is cleared once the reminder is printed, so the row is no longer due.
    EXPECT_TRUE(rows(schema::doslog)[0][schema::doslog.dl_herinnerdat].isNull());
}

TEST_P(OfficeFormsTest, AClerkKeepsCustomerLettersAndMergesTheChosenCustomers)
{
    // Customer 2 has another language than the other two; the merge below must still include it.
    for (int i = 1; i <= 3; ++i)
        add(schema::klpx,
            {{"kl_cod", QString::number(i).rightJustified(6, u'0')},
             {"kl_nam", QStringLiteral("Klant %1").arg(i)},
             {"kl_t", i == 2 ? "F" : "N"}});
    ui::FormWindow* f = ui::FormRegistry::instance().open(QStringLiteral("klantbrieven"));
    ASSERT_NE(f, nullptr);
    auto& form = dynamic_cast<office::OfficeAutomation&>(*f);
    test::Driver::activate(form);
    const QString library = session::app().programFolder + QStringLiteral("/@Office/KLANTEN/Klanten");
    // The test does not make this folder, so opening the form must have done it.
    EXPECT_TRUE(QFileInfo(library).isDir());

    // A new letter needs a document type first.
    drive.key(form, Qt::Key_F9);
    drive.expectMessage(QStringLiteral("Selecteer eerste een documenttype"));
    press(form, "btnieuwebrief");
    modal.push_back([&](ui::FormWindow& d) {
        drive.type(d, QStringLiteral("mailing"));
        ok(d);
    });
    press(form, "bt");
    // The name was typed in small letters and comes back in capitals. The blanks are trimmed
    // before comparing.
    EXPECT_EQ(form.selectedType.trimmed(), QStringLiteral("MAILING"));
    modal.push_back([&](ui::FormWindow& d) {
        picture(d, QStringLiteral("kivofficeautomation_file_properties"));
        // OK on an empty name is refused and the dialog stays open, so the same step can type a
        // name and try again.
        drive.expectMessage(QStringLiteral("Bestandsnaam mag niet leeg zijn"));
        ok(d);
        EXPECT_FALSE(d.closed());
        drive.type(d, QStringLiteral("Nieuwjaar"));
        ok(d);
    });
    press(form, "btnieuwebrief");
    ASSERT_EQ(form.letterList()->texts(), QStringList {"Nieuwjaar"});
    ASSERT_TRUE(QFileInfo::exists(library + QStringLiteral("/Nieuwjaar.docx")));
    picture(form, QStringLiteral("klantbrieven"));

    // The letter gets its fields in the word processor; then "Aanmaken" merges the customers of the page.
    WordDocumentBuilder().line(QStringLiteral("«kl_nam», «datum»")).save(library + QStringLiteral("/Nieuwjaar.docx"));
    modal.push_back([&](ui::FormWindow& d) {
        picture(d, QStringLiteral("kivofficeautomation_merge_options"));
        ok(d);
    });
    press(form, "btaanmaken");
    ASSERT_EQ(opened.size(), 1U);
    // The merged result is a new document in the folder Brieven; the letter in the library is not
    // what gets opened here. The end of the name is left out of the comparison.
    EXPECT_TRUE(opened[0].startsWith(QDir(session::app().progdir()).filePath(QStringLiteral("Brieven/Nieuwjaar_"))));
    const QStringList letters = files::WordDocument::open(opened[0]).plainText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(letters.size(), 3);
    // The line goes on with the date of the day, so only the part before it is compared.
    EXPECT_TRUE(letters[1].startsWith(QStringLiteral("Klant 2, ")));

    // "Wijzig brief" opens the letter itself; "Verwijder brief" asks first.
    press(form, "btwijzigbrief");
    EXPECT_EQ(opened.back(), library + QStringLiteral("/Nieuwjaar.docx"));
    // The answer is given together with the expected question. After a yes, both the entry in the
    // list and the file must be gone.
    drive.expectMessage(QStringLiteral("Wenst u zeker het document <Nieuwjaar.docx> definitief te verwijderen ?"),
                        ui::AnswerYes);
    press(form, "btverwijderbrief");
    EXPECT_TRUE(form.letterList()->texts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(library + QStringLiteral("/Nieuwjaar.docx")));
    drive.verifyMessages();
}

TEST_P(OfficeFormsTest, TheClaimsLinksEventsPrintTheLettersTheClerkKeepsTicked)
{
    dataSource(QStringLiteral("Dossier"), QStringLiteral("000001"),
               {{QStringLiteral("schadelijder"), QStringLiteral(".ds_bschlnaam")}});
    claim(QStringLiteral("000001"), QStringLiteral("N"), QStringLiteral("Peeters"));
    claim(QStringLiteral("000002"), QStringLiteral("N"), QStringLiteral("Janssens"));
    // Ties the letter to event XBV and marks it for automatic handling, so each of the two events
    // below proposes it once.
    letter(QStringLiteral("BEV"), QStringLiteral("Bevestiging"), {{"ad_event", "XBV"}, {"ad_eventauto", true}});
    const QString folder = word + QStringLiteral("/wrddossierauto/#Dossier/");
    QDir().mkpath(folder);
    WordDocumentBuilder()
        .line(QStringLiteral("Bevestiging «schadelijder»"))
        .save(folder + QStringLiteral("Bevestiging.docx"));
    modal.push_back([&](ui::FormWindow& d) {
        auto& list = dynamic_cast<office::TickList&>(d);
        EXPECT_EQ(list.caption(), QStringLiteral("Uit te voeren events"));
        ASSERT_EQ(list.grid()->rowCount(), 2);
        picture(list, QStringLiteral("kivautoeventselect"));
        // Takes the tick from the first row, dossier 000001. The other row is left as it was and
        // still prints, which shows that the rows start ticked.
        list.setTick(0, 0, false);
        ok(list);
    });
    office::runClaimEvents({{{QStringLiteral("XBV"), QStringLiteral("000001"), {}, {}},
                             {QStringLiteral("XBV"), QStringLiteral("000002"), {}, {}}},
                            false},
                           nullptr);
    EXPECT_EQ(seen, QStringList {"kivautoeventselect"});
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].text, QStringLiteral("Bevestiging Janssens\n"));
}

TEST_P(OfficeFormsTest, TheVariablesOfOneListAreKeptApartFromTheOtherLists)
{
    // Two lists of the same form, told apart by their number. The test edits list 2 and list 1
    // must come through unchanged.
    office::saveAutomationVariables(
        *session, QStringLiteral("prtklt2"), 1,
        {{QStringLiteral("NAAM"), QStringLiteral("klpx.kl_nam"), QStringLiteral("C"), 30, 0}});
    office::saveAutomationVariables(*session, QStringLiteral("prtklt2"), 2,
                                    {{QStringLiteral("OUD"), QStringLiteral("1"), QStringLiteral("N"), 5, 0}});
    modal.push_back([&](ui::FormWindow& f) {
        auto& e = dynamic_cast<office::AutomationVariables&>(f);
        ASSERT_EQ(e.lines().size(), 1U);
        // Ctrl+Delete removes the existing line and Ctrl+PageUp adds an empty one with the cursor
        // in its name field.
        drive.key(e, Qt::Key_Delete, Qt::ControlModifier);
        drive.key(e, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(drive.focused(e), QStringLiteral("var"));
        drive.type(e, QStringLiteral("saldo"));
        drive.key(e, Qt::Key_Tab);
        drive.type(e, QStringLiteral("klpx.kl_totop"));
        picture(e, QStringLiteral("kivautoexp"));
        // OK is pressed while the cursor is still in the expression, so a value that was not yet
        // left must be saved too.
        ok(e);
    });
    ui::FormRegistry::instance().openModal(QStringLiteral("kivautoexp"),
                                           {Value(QStringLiteral("prtklt2")), Value(Decimal(2))});
    const auto two = office::loadAutomationVariables(*session, QStringLiteral("prtklt2"), 2);
    ASSERT_EQ(two.size(), 1U);
    // The name is stored in capitals but the expression exactly as typed.
    EXPECT_EQ(two[0].var, QStringLiteral("SALDO"));
    EXPECT_EQ(two[0].expr, QStringLiteral("klpx.kl_totop"));
    EXPECT_EQ(office::loadAutomationVariables(*session, QStringLiteral("prtklt2"), 1)[0].var, QStringLiteral("NAAM"));

    letter(QStringLiteral("LIJST"), QStringLiteral("Klantenlijst"),
           {{"ad_form", "prtklt2"}, {"ad_listnr", Decimal(2)}});
    // A document belongs to a form and a list number together, so the same form with list 1 finds
    // nothing.
    EXPECT_EQ(office::automationDocuments(*session, QStringLiteral("prtklt2"), 2), QStringList {"Klantenlijst"});
    EXPECT_TRUE(office::automationDocuments(*session, QStringLiteral("prtklt2"), 1).isEmpty());
}

// GoogleTest makes a new fixture object for each test and engine, so the queue and the list of
// seen dialogs start empty.
INSTANTIATE_TEST_SUITE_P(Engines, OfficeFormsTest, ::testing::ValuesIn(test::engines()));

} // namespace
