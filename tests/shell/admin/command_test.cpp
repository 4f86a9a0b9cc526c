// The command window: lines and scripts run against the dossier, forms and routines by name with their
// arguments, stored scripts only run outside maker mode, and errors reported with the failing line.
#include "fixture.h"

#include "platform/ui/dialogs.h"
#include "routines/registry.h"
#include "session/app.h"
#include "shell/admin/command.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace orv;
using orv::shell::admin::CommandWindow;

namespace {

// A line or script proves it ran through the test routine tst_noteer: the arguments it received
// land in calls as one comma-joined string per call.
class CommandTest : public test::AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        session::app().tempFolder = dir.path() + QLatin1Char('/');
        // Numbers are noted by their decimal text and other values by text(), so the arguments
        // "Jan", "N" and 2 become the single entry "Jan,N,2".
        routines::registry().add(QStringLiteral("tst_noteer"), [this](std::span<const Value> args) {
            QStringList parts;
            for (const Value& v : args)
                parts << (v.type() == ValueType::Number ? v.number().toString() : v.text());
            calls << parts.join(QLatin1Char(','));
            return Value(true);
        });
        QDir().mkpath(CommandWindow::scriptFolder());
        QFile f(CommandWindow::scriptFolder() + QStringLiteral("/stap.script"));
        f.open(QIODevice::WriteOnly);
        // Two lines that depend on each other: x is 2 when the second line works out x * 3, so a
        // complete run notes "stap,6".
        f.write("x = 2\nDO tst_noteer WITH \"stap\", x * 3\n");
    }
    void TearDown() override
    {
        // Forms are asked to close while the main window and the database still exist;
        // AdminTest::TearDown removes both.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            f->requestClose();
        test::Driver::settle();
        session::app().maker = false;
        AdminTest::TearDown();
    }
    CommandWindow* openWindow()
    {
        // The result is null when the registry gives no form or one of another type, so the tests
        // assert it before use.
        auto* w = dynamic_cast<CommandWindow*>(ui::FormRegistry::instance().open(QStringLiteral("command")));
        if (w)
            test::Driver::activate(*w);
        return w;
    }
    void typeLine(CommandWindow& w, const QString& line)
    {
        w.commandLine()->setFocus();
        // The text is put in whole, and Return is the one key sent. Running the line, clearing it
        // and adding it to the history are thus tested through the window's own key handling.
        w.commandLine()->lineEdit()->setText(line);
        drive.key(w, Qt::Key_Return);
    }
    QStringList calls;
};

TEST_F(CommandTest, TheSystemMenuOpensTheWindowAndTheTranslationsUnlessRefused)
{
    // The group opens everything by default. JV is stopped by his own COMMAND row, while AD, in
    // the same group but without such a row, falls back on the group's default.
    addGroup(QStringLiteral("KANTOOR"), true);
    refuse(QStringLiteral("COMMAND"), QStringLiteral("JV"));
    login(QStringLiteral("JV"), QStringLiteral("KANTOOR"));
    EXPECT_FALSE(entry("Systeem", "Commando")->isEnabled());
    EXPECT_TRUE(entry("Systeem", "Vertalingen")->isEnabled());
    login(QStringLiteral("AD"), QStringLiteral("KANTOOR"));
    QAction* command = entry("Systeem", "Commando");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    test::Driver::settle();
    command->trigger(); // a further copy each time
    test::Driver::settle();
    EXPECT_EQ(open(QStringLiteral("command")).size(), 2u);
}

TEST_F(CommandTest, LinesRunFormsAndRoutinesByNameAndFailuresAreShownWithoutStoppingTheWindow)
{
    CommandWindow* w = openWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->caption(), QStringLiteral("Command window"));
    typeLine(*w, QStringLiteral("lcNaam = \"Jan\""));
    // lcNaam comes from the line before, appl.taal gives the N that the fixture sets as language,
    // and 1 + 1 is worked out before the call.
    typeLine(*w, QStringLiteral("tst_noteer(lcNaam, appl.taal, 1 + 1)"));
    EXPECT_EQ(calls, QStringList {"Jan,N,2"}) << "variables live on between lines";
    EXPECT_TRUE(w->commandLine()->currentText().isEmpty());
    EXPECT_EQ(w->commandLine()->count(), 2) << "the history";

    typeLine(*w, QStringLiteral("DO FORM userlog"));
    EXPECT_EQ(open(QStringLiteral("userlog")).size(), 1u);

    // The expected message is announced before the line is typed, because it appears while
    // typeLine is still running; verifyMessages then checks that it came.
    drive.expectMessage(QStringLiteral("Scherm bestaatniet bestaat niet"));
    typeLine(*w, QStringLiteral("DO FORM bestaatniet"));
    drive.verifyMessages();
    typeLine(*w, QStringLiteral("appl.debug = .T."));
    EXPECT_TRUE(session::app().debug);
    // The session object outlives the test and AdminTest::SetUp does not reset debug, so the flag
    // would carry over into later tests.
    session::app().debug = false;
    // A question by the input box, as a command and as the routine.
    routines::registerRoutines();
    {
        // The script must exist before the lines are typed, since a modal box holds typeLine until
        // it closes. The handler serves both boxes and adds " ja" to the proposed text: "voorstel"
        // becomes "voorstel ja", and that answer, proposed again by the second line, becomes
        // "voorstel ja ja".
        test::ModalScript script([&](ui::FormWindow& f) {
            auto* box = dynamic_cast<ui::InputBox*>(&f);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->caption(), QStringLiteral("Titel"));
            box->input()->edit()->setText(box->input()->edit()->text() + QStringLiteral(" ja"));
            drive.key(f, Qt::Key_Return);
        });
        typeLine(*w, QStringLiteral("DO FORM kivinputbox WITH \"Titel\", \"Vraag\", \"voorstel\" TO lcAntwoord"));
        typeLine(*w, QStringLiteral("lcTweede = kivInputBox(\"Titel\", \"Vraag\", lcAntwoord)"));
        typeLine(*w, QStringLiteral("tst_noteer(lcAntwoord, lcTweede)"));
        EXPECT_EQ(script.seen, (QStringList {"inputbox", "inputbox"}));
    }
    EXPECT_EQ(calls.back(), QStringLiteral("voorstel ja,voorstel ja ja"));
    // What the login granted stays as it was.
    for (const char* line : {"appl.kiv = .T.", "appl.advancedaccess = .T.", "appl.usergrp = \"BEHEER\""}) {
        // Unlike appl.debug above, these assignments are refused with a message, and the checks
        // after the loop confirm that the session kept its own values.
        drive.expectMessage(QStringLiteral("wordt enkel bij het aanmelden gezet"));
        typeLine(*w, QString::fromUtf8(line));
        drive.verifyMessages();
    }
    EXPECT_FALSE(session::app().maker);
    EXPECT_FALSE(session::app().advancedAccess);
    EXPECT_NE(session::app().group, QStringLiteral("BEHEER"));
}

TEST_F(CommandTest, OutsideMakerModeStoredScriptsRunButCannotBeChanged)
{
    CommandWindow* w = openWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->scriptBox()->isReadOnly());
    EXPECT_FALSE(w->loadButton()->isVisible());
    EXPECT_FALSE(w->saveButton()->isVisible());
    const int at = w->scripts()->findText(QStringLiteral("stap.script"));
    // findText gives -1 for a missing name; the check also rules out the first entry, index 0.
    ASSERT_GT(at, 0);
    w->scripts()->setCurrentIndex(at);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test sends
    // the signal itself.
    emit w->scripts()->activated(at);
    // Without a Load button, choosing a script is enough to show it.
    EXPECT_TRUE(w->scriptBox()->toPlainText().startsWith(QLatin1String("x = 2")));
    w->runScript();
    EXPECT_EQ(calls, QStringList {"stap,6"});
    // A run leaves the scratch file behind outside maker mode too.
    EXPECT_TRUE(QFile::exists(CommandWindow::scratchFile()));
}

TEST_F(CommandTest, InMakerModeTheLastScriptComesBackAndScriptsAreLoadedAndSavedByTheirButtons)
{
    // Maker mode and the scratch file must both be in place before the window opens, because the
    // window takes its buttons and its first text from them.
    session::app().maker = true;
    QFile scratch(CommandWindow::scratchFile());
    scratch.open(QIODevice::WriteOnly);
    // The third line calls the routine with y, the fourth fails. The call noted as "1" shows that
    // lines before the failing one have run and keep their effect.
    scratch.write("* vorige keer\ny = 1\n= tst_noteer(y)\nz = 1 / 0\n");
    // Closing writes the buffered text to disk, so that the window reads the script whole.
    scratch.close();
    CommandWindow* w = openWindow();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->scriptBox()->isReadOnly());
    EXPECT_TRUE(w->loadButton()->isVisible());
    EXPECT_TRUE(w->scriptBox()->toPlainText().startsWith(QLatin1String("* vorige keer")));

    // The failing line is named with its own text.
    drive.expectMessage(QStringLiteral("line : z = 1 / 0"));
    w->runScript();
    drive.verifyMessages();
    EXPECT_EQ(calls, QStringList {"1"});

    // Choosing does not load; Load does.
    const int at = w->scripts()->findText(QStringLiteral("stap.script"));
    w->scripts()->setCurrentIndex(at);
    emit w->scripts()->activated(at);
    EXPECT_TRUE(w->scriptBox()->toPlainText().startsWith(QLatin1String("* vorige keer")));
    w->loadButton()->click();
    EXPECT_TRUE(w->scriptBox()->toPlainText().startsWith(QLatin1String("x = 2")));

    // Saving under the proposed name overwrites without asking; a name with a slash is refused.
    w->scriptBox()->setPlainText(QStringLiteral("x = 3"));
    {
        test::ModalScript answer([&](ui::FormWindow& box) {
            EXPECT_EQ(box.caption(), QStringLiteral("Script opslaan"));
            // Return accepts the name the box proposes, which is that of the script loaded just
            // before, stap.script.
            drive.key(box, Qt::Key_Return);
        });
        drive.expectMessage(QStringLiteral("Bestand is bewaard"));
        w->saveButton()->click();
        drive.verifyMessages();
    }
    QFile saved(CommandWindow::scriptFolder() + QStringLiteral("/stap.script"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The comparison is on the exact bytes: the old two lines are replaced whole and no line end
    // is added.
    EXPECT_EQ(saved.readAll(), QByteArray("x = 3"));
    {
        test::ModalScript answer([&](ui::FormWindow& box) {
            // With a slash the name would be a path into another folder instead of a script in the
            // script folder.
            drive.type(box, QStringLiteral("a/b"));
            drive.key(box, Qt::Key_Return);
        });
        drive.expectMessage(QStringLiteral("Bestandsnaam ongeldig"));
        w->saveButton()->click();
        drive.verifyMessages();
    }
}

} // namespace
