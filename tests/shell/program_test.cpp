// The real program in real processes: the dossier screen, the login, the main window and the way out, with
// other sessions working beside it, on each engine.
#include "fixture.h"

#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "schema/all.h"
#include "schema/shell.h"
#include "shell/admin/sessions.h"
#include "shell/dossier.h"
#include "shell/metadata.h"
#include "shell/sessionfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace orv;
using orv::test::ProgramFolder;
using orv::test::ProgramRun;

namespace {

// The script lines that choose the dossier and log in. A password, where there is one, is added
// behind the login line after a space.
const QString demo = QStringLiteral("dossier DEMO.DOS");
const QString beheerder = QStringLiteral("login BEHEERDER");

// Matches the beginning of a line as ProgramRun::waitFor does, but in a log already read: it never
// waits.
bool logHas(const QStringList& log, const QString& start)
{
    for (const QString& l : log)
        if (l.startsWith(start))
            return true;
    return false;
}

// Each test gets a new object and so a new folder on the engine of its parameter. The runs are
// locals of the test body, so their processes are gone before the folder is removed.
class ProgramTest : public ::testing::TestWithParam<std::string> {
protected:
    ProgramFolder folder {GetParam()};

    // Writes the hash straight into the users table, without the program. To be called before a
    // run starts, as the database is opened here by the test process itself.
    void setPassword(const QString& password)
    {
        auto db = shell::DossierDatabase::open(folder.dossier(), false);
        data::DataSession s(db->database());
        auto& u = s.select(schema::users);
        // The seek looks up the user's name by this order, so it has to be set first.
        u.setOrder(schema::users.user);
        ASSERT_TRUE(u.seek(QStringLiteral("BEHEERDER"), true));
        u.set(schema::users.us_paswoord, os::hashPassword(password));
    }
};

TEST_P(ProgramTest, LogsInAndOutAndThePresenceFileComesAndGoes)
{
    // The signal file: the script keeps the main window up until this path exists, which gives the
    // test time to look at a living session.
    const QString leave = folder.path() + QStringLiteral("/leave");
    ProgramRun run(folder, {demo, beheerder, QStringLiteral("main wait ") + leave});
    ASSERT_TRUE(run.waitFor(QStringLiteral("main:")));
    EXPECT_TRUE(logHas(run.log(), QStringLiteral("main: Orvanda [BEHEERDER]")));
    EXPECT_EQ(folder.presenceFiles().size(), 1);
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/kivlogin.ini")));
    // Creating the empty file is the whole signal; the temporary object closes it at once.
    QFile(leave).open(QIODevice::WriteOnly);
    EXPECT_EQ(run.wait(), 0);
    EXPECT_TRUE(folder.presenceFiles().isEmpty());
}

TEST_P(ProgramTest, TheMainWindowStandsWithoutTheLibrariesOfWorkNotBegun)
{
    // The server's client library (and its cryptography) only where the dossier is on a server; those of
    // transfers, archives and spreadsheets not at all.
    std::vector<QString> absent
        = {QStringLiteral("/libcurl.so"), QStringLiteral("/libzip.so"), QStringLiteral("/libxlsxwriter.so")};
    // On a server these two are rightly loaded, so nothing is claimed about them there.
    if (GetParam() == "sqlite")
        absent.insert(absent.end(), {QStringLiteral("/libpq.so"), QStringLiteral("/libcrypto.so")});
    const QString leave = folder.path() + QStringLiteral("/leave");
    ProgramRun run(folder, {demo, beheerder, QStringLiteral("main wait ") + leave});
    ASSERT_TRUE(run.waitFor(QStringLiteral("main:")));
    // The kernel's list of what the process has mapped. It exists only while the process lives,
    // hence the run held at its main window.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(run.process().processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString loaded = QString::fromUtf8(maps.readAll());
    // The slash and the open end match a library's file name in any version, such as
    // /usr/lib/libpq.so.5.
    for (const QString& library : absent)
        EXPECT_FALSE(loaded.contains(library)) << library.toStdString();
    QFile(leave).open(QIODevice::WriteOnly);
    EXPECT_EQ(run.wait(), 0);
}

TEST_P(ProgramTest, AfterAKilledSessionTheNextStartWorksAndListsOnlyItself)
{
    {
        ProgramRun crashed(folder, {demo, beheerder, QStringLiteral("main stay")});
        ASSERT_TRUE(crashed.waitFor(QStringLiteral("main:")));
        // Killed at its main window, so the presence file is left behind for the next start to
        // deal with.
        crashed.kill();
    }
    EXPECT_EQ(folder.presenceFiles().size(), 1); // stale: nobody holds it
    const QString leave = folder.path() + QStringLiteral("/leave");
    ProgramRun next(folder, {demo, beheerder, QStringLiteral("main wait ") + leave});
    ASSERT_TRUE(next.waitFor(QStringLiteral("main:")));
    // Counts the sessions, while the next check counts the files: both must be 1, so the killed
    // run's file may neither be taken for a session nor stay beside the new one.
    EXPECT_EQ(shell::admin::sessionsIn(shell::admin::idFolder(folder.dossier())).size(), 1u);
    EXPECT_EQ(folder.presenceFiles().size(), 1);
    QFile(leave).open(QIODevice::WriteOnly);
    EXPECT_EQ(next.wait(), 0);
}

TEST_P(ProgramTest, RefusedCancelledAndForgedLoginsEndWithNobodyLoggedIn)
{
    // With a password set, the three attempts below are really wrong, and the last run can show
    // that the right one still works.
    setPassword(QStringLiteral("GEHEIM"));
    // startupFile is the text to put in KIV.INI, where empty means no such file; wrongMessages is
    // the exact number of log lines that report a wrong password.
    struct Case {
        const char* name;
        QStringList script;
        QString startupFile;
        int wrongMessages;
    };
    // Three wrong passwords give two messages, not three: the third attempt ends the program
    // without another one. The forged file claims a login that never took place, and with the
    // login cancelled it must not lead to the main window.
    const std::vector<Case> cases = {
        {"three wrong passwords",
         {demo, beheerder + QStringLiteral(" EEN"), beheerder + QStringLiteral(" TWEE"),
          beheerder + QStringLiteral(" DRIE")},
         {},
         2},
        {"cancelled", {demo, QStringLiteral("login-cancel")}, {}, 0},
        {"a forged start-up file",
         {demo, QStringLiteral("login-cancel")},
         QStringLiteral("login_loggedin=YES\r\nkiv=YES\r\nloginok=NO\r\npermissions=NO\r\nusername=BEHEERDER\r\n"
                        "logtype=1\r\n"),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile ini(folder.path() + QStringLiteral("/KIV.INI"));
        // The cases share one folder, so a file left by an earlier case has to go.
        if (c.startupFile.isEmpty())
            ini.remove();
        else if (ini.open(QIODevice::WriteOnly))
            ini.write(c.startupFile.toUtf8());
        ini.close();
        ProgramRun run(folder, c.script);
        // A login that fails or is cancelled is an orderly end, with exit code 0.
        EXPECT_EQ(run.wait(), 0);
        const QStringList log = run.log();
        EXPECT_TRUE(logHas(log, QStringLiteral("form: login")));
        EXPECT_FALSE(logHas(log, QStringLiteral("main:")));
        EXPECT_EQ(log.filter(QStringLiteral("Paswoord verkeerd")).size(), c.wrongMessages);
        EXPECT_TRUE(folder.presenceFiles().isEmpty());
    }
    // The last case leaves its forged file behind; the good login has to start without it.
    QFile::remove(folder.path() + QStringLiteral("/KIV.INI"));
    ProgramRun good(folder, {demo, beheerder + QStringLiteral(" GEHEIM"), QStringLiteral("main exit")});
    EXPECT_EQ(good.wait(), 0);
    EXPECT_TRUE(logHas(good.log(), QStringLiteral("main: Orvanda [BEHEERDER]")));
}

TEST_P(ProgramTest, EachLoginTypeIsRefusedWhileAnotherSessionWorks)
{
    // Two sessions of one user on one workstation: the one-copy-per-workstation setting off.
    QFile settings(folder.dossier() + QStringLiteral("/MS_SYS.MEM"));
    // Appending keeps the settings the dossier was made with and adds one line to them.
    ASSERT_TRUE(settings.open(QIODevice::Append));
    settings.write("ms_eendos          L .F.\r\n");
    settings.close();
    const QString leave = folder.path() + QStringLiteral("/leave");
    // Stays at its main window during the whole loop, so each case below meets a session at work.
    ProgramRun other(folder, {demo, beheerder, QStringLiteral("main wait ") + leave});
    ASSERT_TRUE(other.waitFor(QStringLiteral("main:")));
    // answers holds the script lines for questions asked after the login; refusal is the beginning
    // of the message that must be logged.
    struct Case {
        int type;
        QStringList answers;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {2, {QStringLiteral("answer yes")}, "message: Database dient te worden gecontroleerd"},
        {3, {}, "message: Database is in gebruik, wenst u opnieuw te proberen ?"},
        {4, {}, "message: Programma is in gebruik, wenst u opnieuw te proberen ?"},
        {5, {}, "message: Programma is in gebruik, opnieuw proberen ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The login type has to stand before the login line, as that line completes the login.
        QStringList script {demo, QStringLiteral("logtype %1").arg(c.type), beheerder};
        script << c.answers << QStringLiteral("main exit");
        ProgramRun run(folder, script);
        EXPECT_EQ(run.wait(), 0);
        const QStringList log = run.log();
        EXPECT_TRUE(logHas(log, QString::fromUtf8(c.refusal))) << log.join(QLatin1Char('\n')).toStdString();
        // Declined, the session starts normally.
        EXPECT_TRUE(logHas(log, QStringLiteral("main: Orvanda [BEHEERDER]")));
    }
    // Released only after the last case; a session that ended earlier would leave nothing to
    // refuse for.
    QFile(leave).open(QIODevice::WriteOnly);
    EXPECT_EQ(other.wait(), 0);
}

TEST_P(ProgramTest, EachLoginTypeDoesItsJobWhenAlone)
{
    // A deleted row that packing removes, and a dossier stamp that the metadata reload renews.
    {
        // The block closes the test's own database objects before the first program starts, since
        // some login types need the dossier to themselves.
        auto db = shell::DossierDatabase::open(folder.dossier(), false);
        data::DataSession s(db->database());
        auto& m = s.select(schema::modules);
        m.goTop();
        // Only marks the row as deleted: it stays in the table with rec_deleted = 1 until it is
        // packed away, which is what the count further down looks for.
        m.remove();
    }
    // A date far in the past makes the dossier older than the program's metadata, whatever the
    // clock says.
    shell::writeStamp(shell::dossierStampFile(folder.dossier()), QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    // sign is the beginning of a line that shows the job was done. For types 1 and 4 it is just
    // the main window, as they announce nothing that is checked here.
    struct Case {
        int type;
        QStringList answers;
        const char* sign;
    };
    // The cases run in this order on one dossier, each finding it as the one before left it.
    const std::vector<Case> cases = {
        {1, {}, "main:"},
        {2, {QStringLiteral("answer yes")}, "message: Database wordt nu hersteld"},
        {3, {}, "message: Database zal nu worden aangepast"},
        {4, {}, "main:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QStringList script {demo, QStringLiteral("logtype %1").arg(c.type), beheerder};
        script << c.answers << QStringLiteral("main exit");
        ProgramRun run(folder, script);
        EXPECT_EQ(run.wait(), 0);
        EXPECT_TRUE(logHas(run.log(), QString::fromUtf8(c.sign))) << run.log().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(logHas(run.log(), QStringLiteral("main: Orvanda [BEHEERDER]")));
    }
    // The stale dossier stamp was copied over on the first start, only after its structure update.
    EXPECT_EQ(shell::readStamp(shell::dossierStampFile(folder.dossier())),
              shell::readStamp(shell::programStampFile(folder.path())));
    {
        auto db = shell::DossierDatabase::open(folder.dossier(), false);
        // Asked in plain SQL on the statement level, where the deleted mark is an ordinary column
        // that can be counted.
        auto& st = db->database()->statement(QStringLiteral("SELECT count(*) FROM modules WHERE rec_deleted = 1"));
        st.execute({});
        ASSERT_TRUE(st.next());
        const data::SqlValue n = st.column(0);
        // The count may arrive as a number or as text, depending on the engine, so both are
        // brought to one integer type.
        EXPECT_EQ(std::holds_alternative<qint64>(n) ? std::get<qint64>(n) : std::get<QString>(n).toLongLong(), 0);
        // Ends the statement before its database goes out of scope, so that no open read stands in
        // the way of the exclusive session below.
        st.finish();
    }

    // An exclusive session keeps every other one out.
    const QString leave = folder.path() + QStringLiteral("/leave");
    // Has to be at its main window before the second run starts, or the second might get in first.
    ProgramRun alone(folder, {demo, QStringLiteral("logtype 5"), beheerder, QStringLiteral("main wait ") + leave});
    ASSERT_TRUE(alone.waitFor(QStringLiteral("main:")));
    ProgramRun refused(folder, {demo, beheerder, QStringLiteral("main exit")});
    // Being kept out is an orderly end as well: exit code 0, with the reason in a message.
    EXPECT_EQ(refused.wait(), 0);
    EXPECT_TRUE(
        logHas(refused.log(), QStringLiteral("message: Programma kan niet worden geopend, database is in gebruik")));
    EXPECT_FALSE(logHas(refused.log(), QStringLiteral("main:")));
    QFile(leave).open(QIODevice::WriteOnly);
    EXPECT_EQ(alone.wait(), 0);
}

// Every way out with every kind of form open: a form in edit keeps the session ("Sluit eerst alle open
// schermen af !") and its edit; forms only browsing close and the program ends; nothing aborts.
TEST_P(ProgramTest, EveryWayOutWithFormsOpenEndsOrRefusesWithoutAnAbort)
{
    // arg is what the form is opened with, or null for a form opened without one.
    struct Form {
        const char* name;
        const char* arg;
    };
    const std::vector<Form> forms
        = {{"klanten", nullptr}, {"artikels", nullptr}, {"factuur", "F"},    {"levbon", nullptr},
           {"impu", nullptr},    {"paramet", nullptr},  {"prtfak", nullptr}, {"systeem", nullptr}};
    // Four ways out, each browsing and in edit: eight runs in one folder, so each has to leave it
    // fit for the next.
    for (const char* way : {"menu", "toolbar", "close", "alt-f4"}) {
        for (const bool edit : {false, true}) {
            SCOPED_TRACE(std::string(way) + (edit ? " in edit" : " browsing"));
            QStringList script {demo, beheerder, QStringLiteral("main steps")};
            for (const Form& f : forms) {
                script << QStringLiteral("open %1 %2").arg(QLatin1String(f.name), QLatin1String(f.arg ? f.arg : ""));
            }
            // Opens klanten once more after the others, so that it is the form that gets F6 and
            // goes into edit.
            if (edit)
                script << QStringLiteral("open klanten") << QStringLiteral("key F6");
            script << QStringLiteral("state");
            // Alt+F4 is sent as a key press; the other ways are names that the script's exit step
            // knows.
            const QString exit = QString::fromLatin1(way) == QLatin1String("alt-f4") ? QStringLiteral("key Alt+F4")
                                                                                     : QStringLiteral("exit ") + way;
            script << exit;
            // In edit the first way out is refused. The script then notes the state, ends the edit
            // with F8 and a yes, notes the state again and repeats the same way out, which now has
            // to succeed.
            if (edit)
                script << QStringLiteral("state") << QStringLiteral("key F8") << QStringLiteral("answer yes")
                       << QStringLiteral("state") << exit;
            ProgramRun run(folder, script);
            EXPECT_EQ(run.wait(), 0);
            const QStringList log = run.log();
            // Exactly one refusal in edit: none would mean the edit was thrown away, two that the
            // form was still in edit at the second try.
            EXPECT_EQ(log.filter(QStringLiteral("Sluit eerst alle open schermen af")).size(), edit ? 1 : 0)
                << log.join(QLatin1Char('\n')).toStdString();
            // indexOf and contains compare whole lines here, unlike the filter above, which looks
            // inside them.
            if (edit) {
                // The refused way out left the edit as it was.
                const qsizetype refused = log.indexOf(QStringLiteral("message: Sluit eerst alle open schermen af !"));
                ASSERT_GE(refused, 0);
                // The state step follows the refusal directly, so nothing else was logged in
                // between. value() gives an empty string past the end, so a log that stops there
                // fails the check instead of crashing the test.
                EXPECT_EQ(log.value(refused + 1), QStringLiteral("state"));
                // Searched only from the refusal on, because the state noted before the way out
                // would match as well.
                EXPECT_TRUE(log.mid(refused).contains(QStringLiteral("state: klanten 2")));
            }
            EXPECT_TRUE(folder.presenceFiles().isEmpty());
        }
    }
}

// A settings file cut short, started for real: the start names what it could not read and offers the last
// good file; declined, the damaged file is left as it was for the administrator.
TEST_P(ProgramTest, ACutSettingsFileIsNamedAtStartAndTheLastGoodOneOffered)
{
    const QString file = folder.dossier() + QStringLiteral("/MS_SYS.MEM");
    // Read before anything is damaged: the cut is made from it, and a restored file is compared
    // with it.
    const QByteArray whole = os::readFile(file);
    // Cut inside a text value, so that what is left can never read as whole.
    const QByteArray cut = whole.left(whole.indexOf('"', whole.size() / 2) + 2);
    // Declined comes first. Each round writes the cut file anew, so the second does not depend on
    // what the first left.
    for (const bool takeBack : {false, true}) {
        SCOPED_TRACE(takeBack ? "taken back" : "declined");
        os::writeFile(file, cut);
        ProgramRun run(
            folder,
            {demo, beheerder, QStringLiteral("answer ") + (takeBack ? "yes" : "no"), QStringLiteral("main exit")});
        EXPECT_EQ(run.wait(), 0);
        const QStringList log = run.log();
        // The message's lines follow each other in the log.
        const QString all = log.join(QLatin1Char('\n'));
        // The message spans several log lines, so it is looked for in the joined text rather than
        // line by line.
        const qsizetype told = all.indexOf(QStringLiteral("message: Het instellingenbestand"));
        ASSERT_GE(told, 0) << all.toStdString();
        // Takes the text from the message's beginning up to its closing question, so that the
        // phrases below must stand in this message and not elsewhere in the log.
        const QString message = all.mid(told, all.indexOf(QStringLiteral("terugzetten ?"), told) - told);
        EXPECT_TRUE(message.contains(QStringLiteral("is afgebroken")));
        EXPECT_TRUE(message.contains(QStringLiteral("instellingen konden niet gelezen worden")));
        EXPECT_TRUE(message.contains(QStringLiteral("laatste goede instellingen")));
        EXPECT_TRUE(logHas(log, QStringLiteral("main: Orvanda [BEHEERDER]")));
        // Compared byte for byte: taken back, the file is whole again; declined, not even the
        // damaged one is touched.
        EXPECT_EQ(os::readFile(file), takeBack ? whole : cut);
    }
}

// A damaged dossier database, started for real: each ends with its real cause in a message, a damaged one
// with the offer of the repair, and nothing aborts.
TEST(DamagedDossier, EachDamageIsToldWithItsCauseAndNothingAborts)
{
    // damage gets the path of the database file and spoils it; cause is a phrase the log must
    // hold; repairOffered tells whether the question about the repair must appear or must be
    // absent.
    struct Case {
        const char* name;
        std::function<void(const QString& file)> damage;
        const char* cause;
        bool repairOffered;
    };
    const std::vector<Case> cases = {
        {"a garbled page",
         [](const QString& file) {
             // Starts at byte 16384 and steps by three pages, so pages 4, 7, 10 and so on (counted
             // from 0) are spoiled and the ones between stay. The file's beginning stays whole, so
             // it still looks like a database. The noise is computed, not random, so each run
             // meets the same damage.
             QByteArray bytes = os::readFile(file);
             // Every page after the first few is overwritten with noise.
             for (qsizetype at = 4 * 4096; at + 4096 <= bytes.size(); at += 4096 * 3)
                 for (qsizetype i = 0; i < 4096; ++i)
                     bytes[at + i] = static_cast<char>((i * 7919 + at) % 251);
             os::writeFile(file, bytes);
         },
         "is beschadigd", true},
        {"cut in half",
         [](const QString& file) {
             // Half of the file is gone while its beginning is intact, so the damage lies in what
             // is missing.
             QByteArray bytes = os::readFile(file);
             os::writeFile(file, bytes.left(bytes.size() / 2));
         },
         "is beschadigd", true},
        {"no access", [](const QString& file) { QFile::setPermissions(file, QFileDevice::Permissions()); },
         "geen toegang", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each kind of damage, shared by the two answers: the second run meets
        // the file as the declined one left it.
        ProgramFolder folder("sqlite");
        const QString file = folder.dossier() + QStringLiteral("/DATA/zorvat.db");
        ASSERT_TRUE(QFile::exists(file));
        // Must come before the damage: it opens every file, and so would give back the rights that
        // the last case takes away.
        folder.openToOthers();
        c.damage(file);
        // Declined, and then taken: the repair starts, tells how it went, and the program ends in order.
        for (const char* answer : {"no", "yes"}) {
            // The answer stands before the login line, as the question comes while the dossier is
            // being opened. Root could read the file whatever its rights, hence the other user.
            ProgramRun run(folder, {demo, QStringLiteral("answer ") + answer, beheerder, QStringLiteral("main exit")},
                           {}, /*asOtherUser=*/true);
            EXPECT_EQ(run.wait(), 0);
            const QString log = run.log().join(QLatin1Char('\n'));
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.cause))) << log.toStdString();
            // Checks both directions: a file that is only closed to the user must not bring the
            // offer of a repair.
            EXPECT_EQ(log.contains(QStringLiteral("Wenst u het herstel uit te voeren ?")), c.repairOffered)
                << log.toStdString();
            // A damaged or closed file must not be passed off as a dossier that others are using.
            EXPECT_FALSE(log.contains(QStringLiteral("in gebruik")));
            // With this much damage even the accepted repair cannot open the dossier, and it has
            // to say so.
            if (c.repairOffered && QLatin1String(answer) == QLatin1String("yes"))
                EXPECT_TRUE(log.contains(QStringLiteral("Het herstel kon het dossier niet openen")));
        }
    }
}

// The login status file or the presence folder that the user may not write: the start ends in order with a
// message that names the file and the right it lacks.
TEST_P(ProgramTest, ASessionFileThatMayNotBeWrittenIsNamedWithTheMissingRight)
{
    // The execute rights stay, because without them a folder cannot be entered, and the case is
    // about writing alone.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
        | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const QString status = folder.path() + QStringLiteral("/kivlogin.ini");
    const QString presence = folder.dossier() + QStringLiteral("/Id");
    struct Case {
        const char* name;
        QString file;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"login status file", status, "geen schrijfrecht op het bestand"},
        {"presence folder", presence, "geen schrijfrecht op de map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target must exist before its rights can be taken. The folder is fresh and no program
        // has run in it yet, so file or folder is made here.
        if (c.file == status)
            os::writeFile(status, QByteArrayLiteral("* KIV LOGIN STATUS *"));
        else
            QDir().mkpath(presence);
        // Opens everything first and then closes the one target, so that the write right on it is
        // the only thing missing.
        folder.openToOthers();
        QFile::setPermissions(c.file, readOnly);
        ProgramRun refused(folder, {demo, beheerder, QStringLiteral("main exit")}, {}, /*asOtherUser=*/true);
        EXPECT_EQ(refused.wait(), 0);
        const QString log = refused.log().join(QLatin1Char('\n'));
        // The message shows the path in the platform's own notation, so the expected one is
        // converted too.
        EXPECT_TRUE(log.contains(QDir::toNativeSeparators(c.file))) << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.says))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("main:")));
        // Gives the write right back, so that the next case fails on its own target only and the
        // folder can be removed at the end.
        QFile::setPermissions(c.file, readOnly | QFileDevice::WriteOwner | QFileDevice::WriteOther);
    }
}

// On PostgreSQL: a login that has no right to the dossier's database is told as such, not as a server that
// is down or a dossier in use.
TEST(DamagedDossier, APostgresLoginWithoutTheRightToTheDatabaseIsToldSo)
{
    if (qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        GTEST_SKIP() << "no PostgreSQL server";
    ProgramFolder folder("postgres");
    // The dossier keeps its connection string in this file, so changing the file changes the login
    // the program uses.
    const QString server = shell::serverFile(folder.dossier());
    QString target = QString::fromUtf8(os::readFile(server)).trimmed();
    // The random name the folder gave its database, read back from the connection string.
    const QString database = QRegularExpression(QStringLiteral("dbname=(\\S+)")).match(target).captured(1);
    ASSERT_FALSE(database.isEmpty()) << target.toStdString();
    auto admin = data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"));
    // A role belongs to the whole server and outlives the dropped test database, so it may be
    // there from an earlier run.
    admin->exec(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'orv_zonder_recht') "
                               "THEN CREATE ROLE orv_zonder_recht LOGIN; END IF; END $$"));
    // PostgreSQL lets every role connect to a new database through PUBLIC; without this the new
    // role would get in.
    admin->exec(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(database));
    target.replace(QRegularExpression(QStringLiteral("user=\\S+")), QStringLiteral("user=orv_zonder_recht"));
    // Without a user in the string the replacement above found nothing, and the role is added at
    // the end.
    if (!target.contains(QLatin1String("user=")))
        target += QStringLiteral(" user=orv_zonder_recht");
    os::writeFile(server, target.toUtf8() + "\n");
    ProgramRun run(folder, {demo, beheerder, QStringLiteral("main exit")});
    // Refused by the server, the program still ends in order.
    EXPECT_EQ(run.wait(), 0);
    const QString log = run.log().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("weigert de toegang"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("in gebruik")));
}

// Names each instance after its engine, as in Engines/ProgramTest.…/sqlite, instead of by a
// number. Such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ProgramTest, ::testing::ValuesIn(orv::test::shellEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
