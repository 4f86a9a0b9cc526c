// The running sessions of an installation and the messages sent to them.
#include "shell/admin/fixture.h"

#include "platform/base/text.h"
#include "platform/os/filelock.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "shell/admin/sessions.h"
#include "shell/admin/userlog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace orv;
using orv::test::AdminTest;
using orv::test::Driver;

namespace {

// Checks how running sessions are found through their presence files and how messages reach them.
// A presence file counts as running while a lock is held on it, so the tests create such files and
// keep the locks in the fixture. Messages are files beside the presence file, written and taken
// directly in one test and sent through the list and message screens in another. The last two
// tests cover the report editing key and the about box, which use the same login.
class SessionsTest : public AdminTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the group row and the login need its database.
        AdminTest::SetUp();
        addGroup(QStringLiteral("CLERK"), true);
        login(QStringLiteral("JJ"), QStringLiteral("CLERK"));
    }
    // A presence file: held as a running session holds it, or left behind by one that ended.
    QString presence(const QString& dossier, const QString& name, const QString& line, bool held)
    {
        const QString folder = dir.filePath(dossier + QStringLiteral("/Id"));
        // mkpath also succeeds on an existing folder, so one dossier can get several presence
        // files.
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".Id");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text::toCp1252(line));
        // Closed before the lock is taken, so the line is written out by then.
        f.close();
        if (held) {
            // The lock lasts as long as its object, so it is kept in the fixture; a local one
            // would end with this method and the session would look ended.
            holds.push_back(std::make_unique<os::LockFile>(path));
            EXPECT_TRUE(holds.back()->lockWhole(os::LockMode::Exclusive));
        }
        return path;
    }
    static QString read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? text::fromCp1252(f.readAll()) : QStringLiteral("<none>");
    }
    std::vector<std::unique_ptr<os::LockFile>> holds;
};

TEST_F(SessionsTest, RunningSessionsAreListedAndTheFilesOfEndedOnesRemoved)
{
    EXPECT_TRUE(shell::admin::runningSessions(dir.path()).empty()); // no dossier has an Id folder
    const QString a = presence("DEMO.DOS", "user_A1", "USER ID  - PC1 # jan - 28/12/2026 09:00:00 - orvanda", true);
    const QString gone
        = presence("DEMO.DOS", "user_B2", "USER ID  - PC2 # piet - 27/12/2026 08:00:00 - orvanda", false);
    // The extension is in lower case here and in upper case above; both folders must be searched.
    const QString c = presence("base.dos", "user_C3", "USER ID  - PC3 # an - 28/12/2026 10:00:00 - orvanda", true);
    // The temporary QFile closes at the end of the statement and leaves an empty message file
    // behind.
    QFile(dir.filePath("DEMO.DOS/Id/user_B2.msg")).open(QIODevice::WriteOnly);
    // A dossier without an Id folder must be passed over without trouble.
    QDir().mkpath(dir.filePath("LEEG.DOS"));
    const auto sessions = shell::admin::runningSessions(dir.path());
    QStringList texts;
    for (const auto& s : sessions)
        texts << s.text;
    // Sorted because the order in which the folders are read is not part of what is checked.
    texts.sort();
    EXPECT_EQ(texts,
              QStringList({"USER ID  - PC1 # jan - 28/12/2026 09:00:00 - orvanda",
                           "USER ID  - PC3 # an - 28/12/2026 10:00:00 - orvanda"}));
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_TRUE(QFile::exists(dir.filePath("DEMO.DOS/Id/user_B2.msg"))); // a message beside it stays
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(c));
}

TEST_F(SessionsTest, AMessageAppearsWholeUnderItsNameAndReplacesOneNotYetRead)
{
    const QString p = presence("DEMO.DOS", "user_A1", "USER ID", true);
    const QString msg = shell::admin::messageFileOf(p);
    EXPECT_EQ(QFileInfo(msg).fileName(), QStringLiteral("user_A1.msg"));
    shell::admin::writeSessionMessage(p, shell::admin::textMessage(QStringLiteral("Eerst afsluiten\naub")));
    shell::admin::writeSessionMessage(p, shell::admin::textMessage(QStringLiteral("Koffie is klaar ☕ é")));
    // The first message was never taken, so the second replaces it. *M marks a text; the cup has
    // no place in code page 1252 and becomes "?", while é survives.
    EXPECT_EQ(read(msg), QStringLiteral("*MKoffie is klaar ? é"));
    // Nothing else is left in the folder: no temporary file, no second message.
    EXPECT_EQ(QDir(QFileInfo(p).path()).entryList(QDir::Files, QDir::Name), QStringList({"user_A1.Id", "user_A1.msg"}));
    // Taking a message returns its content and removes the file, so the second take finds nothing.
    EXPECT_EQ(shell::admin::takeSessionMessage(p), std::optional<QString>(QStringLiteral("*MKoffie is klaar ? é")));
    EXPECT_FALSE(QFile::exists(msg));
    EXPECT_EQ(shell::admin::takeSessionMessage(p), std::nullopt);
}

TEST_F(SessionsTest, TheListSendsATextOrAQuitOrderAndCancelSendsNothing)
{
    const QString p = presence("DEMO.DOS", "user_A1", "USER ID  - PC1 # jan", true);
    const QString msg = shell::admin::messageFileOf(p);
    struct Case {
        int kindRow; // 0 "Bericht Sturen", 1 "Programma afsluiten"
        const char* typed;
        bool ok;
        const char* written;
    };
    // An empty text still sends the bare mark *M, a quit order is *Q and drops whatever was typed,
    // and a cancelled dialog writes no file.
    const std::vector<Case> cases = {
        {0, "Om vijf uur vergadering", true, "*MOm vijf uur vergadering"},
        {0, "", true, "*M"},
        {1, "dit gaat niet mee", true, "*Q"},
        {0, "nooit verstuurd", false, "<none>"},
    };
    for (const Case& c : cases) {
        QFile::remove(msg);
        // One handler serves two nested screens: Return in the list opens the message dialog,
        // which enters the handler again before the first call returns.
        auto previous = ui::setModalHandler([&](ui::FormWindow& f) {
            if (f.name() == QLatin1String("userlog")) {
                auto* list = dynamic_cast<shell::admin::UserLogForm*>(&f);
                ASSERT_NE(list, nullptr);
                ASSERT_EQ(list->list()->count(), 1);
                f.show();
                Driver::activate(f);
                drive.key(f, Qt::Key_Return);
                return;
            }
            ASSERT_EQ(f.name(), QStringLiteral("userlog_message"));
            f.show();
            Driver::activate(f);
            auto* kind = qobject_cast<QComboBox*>(f.control(QStringLiteral("cboBericht"))->widget());
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(kind->currentText(), QStringLiteral("Bericht Sturen"));
            if (c.kindRow == 1) {
                kind->setFocus();
                // Down moves the choice from row 0 to row 1, the quit order, as a user would do it
                // by keyboard.
                QTest::keyClick(kind, Qt::Key_Down);
            }
            // The focus may still be on the kind box, so it is moved to the text before typing.
            f.control(QStringLiteral("edMessage"))->focusWidget()->setFocus();
            drive.type(f, QString::fromUtf8(c.typed));
            auto* d = dynamic_cast<ui::Dialog*>(&f);
            if (c.ok)
                d->buttons()->pressOk();
            else
                drive.key(f, Qt::Key_Escape);
        });
        // Alt+F7 on the main window opens the list. Both screens have come and gone when this call
        // returns, so the message can be read straight after.
        QTest::keyClick(window.get(), Qt::Key_F7, Qt::AltModifier);
        ui::setModalHandler(previous);
        EXPECT_EQ(read(msg), QString::fromUtf8(c.written)) << c.typed;
    }
}

} // namespace

namespace {

TEST_F(SessionsTest, CtrlRSwitchesReportEditingInTheOneSettingTheOptionsShow)
{
    login(QStringLiteral("JJ"), QStringLiteral("CLERK"));
    auto* f = ui::FormRegistry::instance().open(QStringLiteral("users"));
    ASSERT_NE(f, nullptr);
    // Starts from a known value, so the two presses must turn the setting on and then off again.
    session::app().modifyReport = false;
    drive.key(*f, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(session::app().modifyReport);
    drive.key(*f, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(session::app().modifyReport);
}

TEST_F(SessionsTest, TheAboutBoxNamesTheFirmAndTheLastUserWithTheSessionsInitials)
{
    // JAN and JANSSENS share the initials JJ, with PIET between them; the box must name JANSSENS,
    // the later of the two.
    addUser(QStringLiteral("JAN"), QStringLiteral("JJ"), QStringLiteral("CLERK"));
    addUser(QStringLiteral("PIET"), QStringLiteral("PP"), QStringLiteral("CLERK"));
    addUser(QStringLiteral("JANSSENS"), QStringLiteral("JJ"), QStringLiteral("CLERK"));
    session::msys().set(session::ms.ms_fnaam, QStringLiteral("DRUKKERIJ CLAES"));
    QString caption;
    bool logShown = false;
    // The click on the log button opens the error log as a second modal form, so this handler is
    // entered again and notes it in the first branch.
    auto previous = ui::setModalHandler([&](ui::FormWindow& f) {
        if (f.name() == QLatin1String("errorlog")) {
            logShown = true;
            return;
        }
        caption = f.caption();
        auto* log = f.findChild<QPushButton*>(QStringLiteral("errorlog"));
        ASSERT_NE(log, nullptr);
        log->click();
    });
    shell::admin::showAbout();
    ui::setModalHandler(previous);
    EXPECT_EQ(caption, QStringLiteral("Algemene Informatie"));
    EXPECT_EQ(ui::AboutBox::user, QStringLiteral("JANSSENS"));
    EXPECT_EQ(ui::AboutBox::firm, QStringLiteral("DRUKKERIJ CLAES"));
    // The version is followed by two spaces and a bracket; the rest varies and is not compared.
    EXPECT_TRUE(ui::AboutBox::version.contains(QStringLiteral("  (")));
    EXPECT_TRUE(logShown);
    // The callback is static and would outlive this test, so it is cleared.
    ui::AboutBox::showErrorLog = nullptr;
}

} // namespace
