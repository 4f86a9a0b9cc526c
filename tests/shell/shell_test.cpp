// The shell's parts in-process: start-up files, the temporary folder, metadata stamps, the update archive,
// the session timers, the login rules, the dossier screen and the record-end tests.
#include "driver.h"

#include "platform/data/session.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "platform/script/context.h"
#include "platform/script/memory_context.h"
#include "platform/script/script.h"
#include "platform/ui/progress.h"
#include "routines/printers.h"
#include "schema/all.h"
#include "schema/shell.h"
#include "schema/translation.h"
#include "session/app.h"
#include "session/messages.h"
#include "shell/admin/sessions.h"
#include "shell/forms.h"
#include "shell/installation.h"
#include "shell/login.h"
#include "shell/metadata.h"
#include "shell/modules.h"
#include "shell/sessionfiles.h"
#include "shell/setup.h"
#include "shell/timers.h"
#include "shell/traps.h"
#include "shell/update.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <zip.h>

using namespace orv;
using namespace orv::shell;
using orv::test::Driver;

namespace {

// Session messages reach the screens' message seam, which the driver answers.
void routeMessages()
{
    // The type is cast from one enumeration to the other, so both must number their kinds alike.
    // The hook is process-wide and no test here takes it away again.
    session::setMessageHook([](const session::MessageRequest& m) {
        return ui::showMessage(m.text, static_cast<ui::MessageType>(m.type), m.caption);
    });
}

// Makes the folders on the way and replaces a file that exists. The content is flushed when f
// closes at the end. A failed assertion leaves only this helper, not the test that called it.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(StartupFile, SetsOnlyWhatItMayAndEachPropertyInItsOwnKind)
{
    QTemporaryDir dir;
    // There is one App for the whole process, so the test sets its starting values here and puts
    // several back at the end.
    session::App& app = session::app();
    app.programFolder = dir.path();
    app.tempFolder = dir.filePath(QStringLiteral("tmp")) + QLatin1Char('/');
    app.loggedIn = false;
    app.maker = false;
    // The starting values are chosen against the file: it asks for permissions=NO and logtype=4,
    // so finding true and 1 afterwards shows that the lines were ignored.
    app.permissions = true;
    app.tooltips = true;
    app.logType = 1;
    write(dir.filePath(QStringLiteral("KIV.INI")),
          "kiv=YES\r\nlogin_loggedin=YES\r\npermissions=NO\r\nlogtype=4\r\nusername=BAAS\r\nmachine=NOTEBOOK1\r\n"
          "dossier=NOORD.DOS\r\ntooltips=NOPE\r\nverplichtcolor=255\r\nuser=JAN\r\nmodifyreport=YESTERDAY\r\n");
    // The second file lies in the user's temporary folder. It may set the language, but
    // allproperties is refused there as well.
    write(dir.filePath(QStringLiteral("tmp/KIV.INI")), "taal=f\r\nallproperties=YES\r\n");
    QString proposed;
    readini(app, &proposed);
    EXPECT_FALSE(app.maker);
    EXPECT_FALSE(app.loggedIn);
    EXPECT_TRUE(app.permissions);
    EXPECT_EQ(app.logType, 1);
    EXPECT_FALSE(app.allProperties);
    EXPECT_TRUE(app.userName.isEmpty());
    EXPECT_EQ(app.workstation, QStringLiteral("NOTEBOOK1")); // a text, not a false
    EXPECT_EQ(app.dossier, QStringLiteral("NOORD.DOS"));
    // A yes or no is judged by how the word begins: NOPE switches tooltips off and YESTERDAY
    // counts as yes. NOTEBOOK1 begins with NO too, but machine is a text property and keeps it
    // whole.
    EXPECT_FALSE(app.tooltips);
    EXPECT_TRUE(app.modifyReport);
    EXPECT_EQ(app.verplichtColor, 255);
    EXPECT_EQ(app.language, QStringLiteral("F")); // the user's file, upper-cased
    EXPECT_EQ(proposed, QStringLiteral("JAN"));
    EXPECT_TRUE(app.user.isEmpty()); // only proposed

    // Once somebody is logged in, the file proposes nobody.
    app.loggedIn = true;
    // Emptied first, since the JAN of the first reading would otherwise still be there.
    proposed.clear();
    readini(app, &proposed);
    EXPECT_TRUE(proposed.isEmpty());
    // Put back for the tests that follow in the same process.
    app.loggedIn = false;
    app.dossier.clear();
    app.workstation = QStringLiteral("WERKPOST1");
    app.language = QStringLiteral("N");
}

TEST(StartupFile, EntryKeys)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KIV.INI"));
    // Mixed case, blanks round a value and a last line without an equals sign all have to be read
    // without trouble.
    write(file, "FastLogin=NO\r\nrepair=no\r\nuser= jan \r\nx");
    EntryKeys k = readEntryKeys(file);
    // FastLogin counts by being present, even with NO. For repair the value matters: "no" leaves
    // it off, while "0" further down switches it on.
    EXPECT_TRUE(k.fastLogin);
    EXPECT_FALSE(k.repair);
    EXPECT_EQ(k.user, QStringLiteral("JAN"));
    write(file, "REPAIR=0\r\n");
    EXPECT_TRUE(readEntryKeys(file).repair);
}

TEST(TempFolder, TakesItsOwnFolderInTmpAndCleansOnlyThere)
{
    QTemporaryDir tmp;
    write(tmp.filePath(QStringLiteral("other.pdf")), "x");
    write(tmp.filePath(QStringLiteral("kiv/old.pdf")), "x");
    write(tmp.filePath(QStringLiteral("kiv/keep.txt")), "x");
    // Starts empty and gets only these three names, so the real folders of whoever runs the test
    // are not touched.
    QProcessEnvironment env;
    // USERPROFILE and HOME point at a folder that does not exist, which makes TMP the one that is
    // used.
    env.insert(QStringLiteral("USERPROFILE"), tmp.filePath(QStringLiteral("missing")));
    env.insert(QStringLiteral("HOME"), tmp.filePath(QStringLiteral("missing")));
    env.insert(QStringLiteral("TMP"), tmp.path());
    EXPECT_EQ(maketempdir(env), tmp.filePath(QStringLiteral("kiv")) + QLatin1Char('/'));
    EXPECT_TRUE(QFile::exists(tmp.filePath(QStringLiteral("other.pdf"))));
    // Inside kiv the old PDF goes and the text file stays; the PDF beside kiv is left alone.
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("kiv/old.pdf"))));
    EXPECT_TRUE(QFile::exists(tmp.filePath(QStringLiteral("kiv/keep.txt"))));

    env.insert(QStringLiteral("USERPROFILE"), tmp.path());
    // USERPROFILE now names the same folder as TMP, so the answer is the same whichever of the two
    // is taken.
    EXPECT_EQ(maketempdir(env), tmp.filePath(QStringLiteral("kiv")) + QLatin1Char('/'));
}

TEST(StatusFile, SharedHoldersKeepAnExclusiveOneOut)
{
    QTemporaryDir dir;
    // Three objects on one folder stand for three programs that share its status file.
    StatusFile a(dir.path()), b(dir.path()), c(dir.path());
    EXPECT_FALSE(c.inUse());
    // hold(false) asks for a shared hold, so a and b can have it at the same time; hold(true) asks
    // for the file alone.
    ASSERT_TRUE(a.hold(false));
    ASSERT_TRUE(b.hold(false));
    EXPECT_TRUE(c.inUse());
    EXPECT_FALSE(c.hold(true));
    // Both shared holders have to let go before c can get its exclusive hold.
    a.release();
    b.release();
    EXPECT_TRUE(c.hold(true));
    // It works the other way round too: the exclusive holder keeps a shared one out.
    EXPECT_FALSE(a.hold(false));
}

TEST(Metadata, TheDossierStampIsWrittenOnlyByTheStructureUpdate)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("prog"));
    const QString dossier = dir.filePath(QStringLiteral("prog/DEMO.DOS"));
    const QDateTime newer(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The program's stamp is what a dossier's stamp is compared with; the dossier has none yet and
    // therefore counts as behind.
    writeStamp(programStampFile(program), newer);
    write(metaFolder(program) + QStringLiteral("/Menu/menu.txt"), "m");
    QFile f(programStampFile(program));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readLine().trimmed(), QByteArray("2026-03-04 05:06:07"));
    EXPECT_TRUE(metadataNewer(program, dossier)); // no stamp yet

    // A dossier stamp one day older than the program's still asks for the update.
    writeStamp(dossierStampFile(dossier), newer.addDays(-1));
    EXPECT_TRUE(metadataNewer(program, dossier));
    // Copies the files but leaves the old stamp, so a run that breaks off between copy and
    // structure update is started again in full.
    copyMetadata(program, dossier, false);
    EXPECT_TRUE(QFile::exists(dossier + QStringLiteral("/Prog/menu.txt")));
    EXPECT_TRUE(metadataNewer(program, dossier)); // a crash now repeats the copy

    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(dossier + QStringLiteral("/DATA"));
    auto db = data::Database::open(QStringLiteral("sqlite:") + dossier + QStringLiteral("/DATA/zorvat.db"));
    // The last step, and the one that writes the dossier's stamp: the program's own time, equal to
    // the second.
    updateStructures(*db, program, dossier);
    EXPECT_FALSE(metadataNewer(program, dossier));
    EXPECT_EQ(readStamp(dossierStampFile(dossier)), newer);
}

TEST(Metadata, AFailedCopyOfMetaSaysWhichFileAndWhy)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("prog"));
    const QString dossier = dir.filePath(QStringLiteral("prog/DEMO.DOS"));
    write(metaFolder(program) + QStringLiteral("/tabellen.dbc"), "d");
    // A plain file with the name of the folder makes creating that folder impossible on any
    // system, without needing special rights.
    write(dossier + QStringLiteral("/DATA"), "a file where the folder should be");
    QStringList failures;
    EXPECT_FALSE(copyMetaFiles(program, dossier, &failures));
    ASSERT_EQ(failures.size(), 1);
    // The message shows the path with the separators of the platform, so the expected path is
    // converted in the same way.
    EXPECT_TRUE(failures.front().contains(QDir::toNativeSeparators(dossier + QStringLiteral("/DATA"))));
    EXPECT_TRUE(failures.front().contains(QStringLiteral("kan niet gemaakt worden")));

    QFile::remove(dossier + QStringLiteral("/DATA"));
    // Now the folder can be made, but a folder occupies the name of the file to be copied, so the
    // copy itself fails.
    QDir().mkpath(dossier + QStringLiteral("/DATA/tabellen.dbc")); // a folder where the file goes
    failures.clear();
    EXPECT_FALSE(copyMetaFiles(program, dossier, &failures));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.front().startsWith(QDir::toNativeSeparators(dossier + QStringLiteral("/DATA/tabellen.dbc"))));
    // Longer than path, colon and blank together, so a cause must follow. Converting separators
    // swaps one character for one and leaves the length equal.
    EXPECT_GT(failures.front().size(), (dossier + QStringLiteral("/DATA/tabellen.dbc: ")).size());
}

// An update archive of named entries; a link when the content starts with "->".
void makeZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& entries)
{
    QDir().mkpath(QFileInfo(path).path());
    int err = 0;
    // The tests write to the same path again and again; truncating drops the entries of the
    // previous archive.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // libzip does not copy a buffer source and reads it only in zip_close, so the contents must
    // live until then. When the vector grows, the QByteArrays move but their data stays at its
    // address.
    std::vector<QByteArray> keep;
    for (const auto& [name, content] : entries) {
        keep.push_back(content.startsWith("->") ? content.mid(2) : content);
        zip_source_t* src
            = zip_source_buffer(z, keep.back().constData(), static_cast<zip_uint64_t>(keep.back().size()), 0);
        const zip_int64_t i = zip_file_add(z, name, src, ZIP_FL_OVERWRITE);
        // The upper sixteen bits of the attributes hold the Unix mode. 0120777 is a symbolic link
        // with full permissions, and the entry's content is then the link's target.
        if (content.startsWith("->"))
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    // Only here is the archive written to disk.
    ASSERT_EQ(zip_close(z), 0);
}

TEST(ProgramUpdate, OnlyASignedArchiveOfPlainFilesInsideTheFolderIsInstalled)
{
    QTemporaryDir dir;
    // Two key pairs: the installation will know the first, while the second makes signatures that
    // are sound but come from a stranger.
    const auto keys = os::makeSigningKeys();
    const auto other = os::makeSigningKeys();
    ProgramUpdate update(dir.path());
    // Signs the archive as it lies on disk at that moment, so it has to be called again after each
    // makeZip.
    const auto sign
        = [&](const QString& secret) { write(update.signature(), os::signFile(update.archive(), secret).toLatin1()); };
    makeZip(update.archive(), {{"Meta/Meta.ID", "2030-01-01 00:00:00\r\n"}, {"bin/new.txt", "nieuw"}});
    sign(keys.secretKey);
    QString why;
    EXPECT_FALSE(update.verify(&why)); // the installation trusts no key yet
    Installation inst;
    // The public key is read from the installation's settings in the program folder; once it is
    // there, the archive that was just refused passes unchanged.
    inst.setValue(QStringLiteral("updatekey"), keys.publicKey);
    inst.write(dir.path());
    EXPECT_TRUE(update.verify(&why)) << why.toStdString();
    sign(other.secretKey);
    EXPECT_FALSE(update.verify(&why));

    struct Case {
        const char* name;
        QByteArray content;
    };
    // Five ways out of the folder: a step up, an absolute path, a drive letter, steps up behind a
    // folder name ("a/../../b" ends one above the start) and a link.
    for (const Case& c : {Case {"../outside.txt", "x"}, Case {"/etc/evil", "x"}, Case {"C:/evil.txt", "x"},
                          Case {"a/../../b", "x"}, Case {"link", "->/etc/passwd"}}) {
        SCOPED_TRACE(c.name);
        makeZip(update.archive(), {{"ok.txt", "x"}, {c.name, c.content}});
        // The signature is right each time, so the refusal can only come from the name or kind of
        // the entry.
        sign(keys.secretKey);
        EXPECT_FALSE(update.verify(&why));
        EXPECT_FALSE(update.install(&why));
        // The harmless ok.txt comes first in the archive. That it is absent shows that nothing is
        // unpacked before all entries have been judged.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ok.txt"))));
    }

    makeZip(update.archive(), {{"bin/new.txt", "nieuw"}});
    sign(keys.secretKey);
    ASSERT_TRUE(update.install(&why)) << why.toStdString();
    EXPECT_EQ(os::readFile(dir.filePath(QStringLiteral("bin/new.txt"))), QByteArray("nieuw"));
    // Once installed, the archive is no longer waiting, so the next start does not install it
    // again.
    EXPECT_FALSE(update.waiting());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Download/meta.old"))));
}

// Plays the program for the timer checks: it notes what would be shown and counts closings instead
// of ending anything. The actions hold a pointer to this object, so it must stay in place and
// outlive the check that uses them.
struct Recorder {
    QStringList notices, messages;
    // The answer given to each question; false stands for Cancel.
    bool answer = true;
    int destroyed = 0, closed = 0;
    SessionActions actions()
    {
        return {[this](const QString& t) { notices << t; },
                [this](const QString& t, bool, int) {
                    messages << t;
                    return answer;
                },
                [this] { ++closed; }, [this] { ++destroyed; }};
    }
};

TEST(SessionTimers, MessagesAndQuitOrders)
{
    QTemporaryDir dir;
    const QString presence = dir.filePath(QStringLiteral("user_ABCDEFGH.Id"));
    // The message file has the name of the presence file with another extension, which is how tick
    // finds it.
    const QString file = dir.filePath(QStringLiteral("user_ABCDEFGH.msg"));
    Recorder r;
    MessageCheck check(r.actions());
    // What the users list sends arrives whole, accents included.
    admin::writeSessionMessage(presence, admin::textMessage(QStringLiteral("Koffie staat klaar, René")));
    check.tick(presence);
    EXPECT_EQ(r.messages, QStringList {QStringLiteral("Koffie staat klaar, René")});
    // A message is removed once read, so the next tick does not show it again.
    EXPECT_FALSE(QFile::exists(file));

    write(file, "*Q");
    check.tick(presence);
    EXPECT_EQ(r.notices.last(), QStringLiteral("Programma zal binnen 30 seconden worden afgesloten"));
    // Each tick takes two seconds off: the first notice said 30, and after 14 more ticks it says
    // 30 - 28 = 2.
    for (int i = 0; i < 14; ++i)
        check.tick(presence);
    EXPECT_EQ(r.notices.last(), QStringLiteral("Programma zal binnen 2 seconden worden afgesloten"));
    // Set before the tick that reaches zero, because that is the one that asks.
    r.answer = false;
    check.tick(presence);
    EXPECT_EQ(r.messages.last(), QStringLiteral("programma wordt afgesloten"));
    EXPECT_EQ(r.destroyed, 0); // Cancel: the session goes on
    // An order with another letter is taken away as well and does not stay behind for later ticks.
    write(file, "*Xwhatever");
    check.tick(presence);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(SessionTimers, AutomaticShutdown)
{
    struct Case {
        const char* started;
        const char* at;
        bool closes;
    };
    // Only the first case closes: it started before the set time. A session started at 18:30 is
    // past it already, and "00:00" and an empty time close nothing here.
    for (const Case& c : {Case {"08:30", "18:00", true}, Case {"18:30", "18:00", false}, Case {"08:30", "00:00", false},
                          Case {"08:30", "", false}}) {
        SCOPED_TRACE(c.at);
        Recorder r;
        ShutdownCheck check(r.actions());
        // The answer is the wait until the next tick in milliseconds: one minute as long as the
        // time has not come.
        EXPECT_EQ(check.tick(QTime(17, 59), QString::fromLatin1(c.started), QString::fromLatin1(c.at)), 60000);
        int next = check.tick(QTime(18, 0), QString::fromLatin1(c.started), QString::fromLatin1(c.at));
        // A wait of 1000 means that the countdown runs, one tick a second. It starts at 29, so 40
        // rounds are enough; without a countdown the loop is not entered.
        for (int i = 0; i < 40 && next == 1000; ++i)
            next = check.tick(QTime(18, 1), QString::fromLatin1(c.started), QString::fromLatin1(c.at));
        // A shutdown uses both actions, and each exactly once, however many ticks follow within
        // the loop.
        EXPECT_EQ(r.destroyed, c.closes ? 1 : 0);
        EXPECT_EQ(r.closed, c.closes ? 1 : 0);
        if (c.closes)
            EXPECT_EQ(r.notices.first(), QStringLiteral("Programma zal binnen 29 seconden worden afgesloten"));
    }
}

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        routeMessages();
        // Called before the database is opened, which gets no dictionary of its own here.
        schema::allTables();
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")));
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
        session::App& a = session::app();
        // The app outlives each test, so what an earlier login left in it is cleared first.
        a.user.clear();
        a.userName.clear();
        a.maker = false;
        // Starts as true so that a login which switches it off can be noticed.
        a.permissions = true;
        // JAN has no password but does have a group; PIET has a password stored as plain text, as
        // old dossiers hold it.
        addUser("JAN", "JAN", "", "VERKOOP");
        addUser("PIET", "PIE", "OUD", "");
    }
    void TearDown() override { session::app().permissions = true; }
    void addUser(const char* name, const char* init, const char* password, const char* group)
    {
        data::Record r(schema::users);
        r.set(schema::users.us_naam, QString::fromLatin1(name));
        r.set(schema::users.us_init, QString::fromLatin1(init));
        r.set(schema::users.us_paswoord, QString::fromLatin1(password));
        r.set(schema::users.us_grp, QString::fromLatin1(group));
        r.set(schema::users.us_taal, QStringLiteral("F"));
        session->select(schema::users).appendRecord(r);
    }
    QTemporaryDir dir;
    // Declared before session and so destroyed after it.
    std::shared_ptr<data::Database> db;
    std::unique_ptr<data::DataSession> session;
    Driver driver;
};

TEST_F(LoginTest, PasswordsTriesAndGroups)
{
    // No dossier codes and no fast login: only name and password count.
    Login login(session::app(), *session, DossierCodes {}, false);
    EXPECT_EQ(login.confirm(QString(), QStringLiteral("X")), Login::Outcome::Stay); // no name: no try used
    EXPECT_EQ(login.triesLeft(), 3);
    // Announced once, for the wrong password; the attempt without a name shows nothing.
    driver.expectMessage(QStringLiteral("Paswoord verkeerd ! Probeer opnieuw."));
    EXPECT_EQ(login.confirm(QStringLiteral("PIET"), QStringLiteral("FOUT")), Login::Outcome::Stay);
    // A legacy clear password is accepted once and stored hashed.
    EXPECT_EQ(login.confirm(QStringLiteral("PIET"), QStringLiteral(" OUD ")), Login::Outcome::LoggedIn);
    // The plain text was replaced by an Argon2 hash during the login, and matches has to accept
    // the same password against that hash.
    EXPECT_TRUE(login.storedPassword(QStringLiteral("PIET")).startsWith(QStringLiteral("$argon2")));
    EXPECT_TRUE(Login::matches(login.storedPassword(QStringLiteral("PIET")), QStringLiteral("OUD")));
    // The session is known by the initials, PIE, and not by the name PIET. The language comes from
    // the user's row.
    EXPECT_EQ(session::app().user, QStringLiteral("PIE"));
    EXPECT_EQ(session::app().language, QStringLiteral("F"));
    EXPECT_FALSE(session::app().permissions); // no user groups defined: no per-form rights
    driver.verifyMessages();

    session::app().permissions = true;
    // A new Login starts again with three tries.
    Login again(session::app(), *session, DossierCodes {}, false);
    // Two messages for three wrong passwords: the third ends in Refused without one.
    driver.expectMessage(QStringLiteral("Paswoord verkeerd"));
    driver.expectMessage(QStringLiteral("Paswoord verkeerd"));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(again.confirm(QStringLiteral("PIET"), QStringLiteral("FOUT")), Login::Outcome::Stay);
    EXPECT_EQ(again.confirm(QStringLiteral("PIET"), QStringLiteral("FOUT")), Login::Outcome::Refused);
    driver.verifyMessages();
}

TEST_F(LoginTest, CodesOfTheDossierAndTheDialogWithoutPassword)
{
    DossierCodes none = DossierCodes::read(*session);
    // No name, no password and no codes: an empty code must not match an empty password, or
    // anybody would get in.
    EXPECT_FALSE(Login(session::app(), *session, none, false).confirm({}, QString()) == Login::Outcome::LoggedIn);
    DossierCodes::set(*session, QStringLiteral("maker"), QStringLiteral("MAKER1"));
    DossierCodes::set(*session, QStringLiteral("mode2"), QStringLiteral("EIGEN"));
    // Read again, since none was taken before the codes were stored.
    const DossierCodes inst = DossierCodes::read(*session);
    // A code counts only under the name it was stored for: EIGEN belongs to mode2 and opens
    // nothing as mode1.
    EXPECT_FALSE(inst.isCode(QStringLiteral("mode1"), QStringLiteral("EIGEN")));
    // A name that is not one of the codes is refused, and setHash below refuses a text that is no
    // hash.
    EXPECT_THROW(DossierCodes::set(*session, QStringLiteral("baas"), QStringLiteral("X")), Error);
    EXPECT_THROW(DossierCodes::setHash(*session, QStringLiteral("mode1"), QStringLiteral("EIGEN")), Error);
    Login login(session::app(), *session, inst, false);
    EXPECT_EQ(login.confirm(QStringLiteral("JAN"), QStringLiteral("EIGEN")), Login::Outcome::LoggedIn);
    EXPECT_TRUE(session::app().allowPropChange && session::app().allProperties && session::app().loadProperties);
    // Who enters with a code is nobody in particular: the initials stay empty although the name
    // JAN was given.
    EXPECT_TRUE(session::app().user.isEmpty());
    // The maker's code works without a name, and blanks round it do not matter.
    EXPECT_EQ(login.confirm({}, QStringLiteral(" MAKER1 ")), Login::Outcome::LoggedIn);
    EXPECT_TRUE(session::app().maker);
    session::app().maker = false;

    // A user without password is let in without the dialog when handed in or with fast login.
    EXPECT_FALSE(Login(session::app(), *session, inst, false).letInWithoutDialog(QStringLiteral("JAN"), false));
    EXPECT_TRUE(Login(session::app(), *session, inst, true).letInWithoutDialog(QStringLiteral("JAN"), false));
    // The whole name has to match; the first letters of JAN are not enough.
    EXPECT_FALSE(Login(session::app(), *session, inst, true).letInWithoutDialog(QStringLiteral("JA"), false));
    EXPECT_EQ(session::app().userName, QStringLiteral("JAN"));

    // The password change: both new fields empty leave the user without password.
    driver.expectMessage(QStringLiteral("Paswoord is verkeerd !"));
    // The first two passwords differ, so the change is refused and noNewPassword is returned. That
    // value is needed because an empty text is a valid outcome: it means that the user goes on
    // without password.
    EXPECT_EQ(Login::judgeChange(QStringLiteral("OUD"), QStringLiteral("X"), {}, {}),
              QString::fromLatin1(noNewPassword));
    driver.expectMessage(QStringLiteral("Bevestiging paswoord is niet gelijk !"));
    EXPECT_EQ(
        Login::judgeChange(QStringLiteral("OUD"), QStringLiteral("OUD"), QStringLiteral("A"), QStringLiteral("B")),
        QString::fromLatin1(noNewPassword));
    driver.expectMessage(QStringLiteral("Paswoord wordt gewijzigd !"));
    EXPECT_EQ(Login::judgeChange(QStringLiteral("OUD"), QStringLiteral("OUD"), {}, {}), QString());
    driver.verifyMessages();
}

// A stored command that does not end: its window shows that it works, the program keeps painting, and Esc
// stops it once the user confirms; declined, it goes on.
TEST(RunningScript, EscStopsALoopThatDoesNotEndAfterAskingAndTheScreensKeepPainting)
{
    Driver driver;
    installScriptPulse();
    // The delay is a static shared by all progress windows, so it is kept and put back at the end.
    // At 100 ms the window appears soon.
    const int delay = ui::Progress::delayMs;
    ui::Progress::delayMs = 100;
    QWidget window;
    window.show();
    int painted = 0;
    QTimer clock;
    // A timer fires only while events are handled, so the count shows whether the running script
    // lets the program breathe.
    QObject::connect(&clock, &QTimer::timeout, [&] { ++painted; });
    clock.start(20);
    int escapes = 0;
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&] {
        // Esc is sent only when the progress window is in front; while the question is open
        // another window is, and the key is held back.
        if (QWidget* box = QApplication::activeModalWidget(); box && box->objectName() == QLatin1String("progress")) {
            ++escapes;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &key);
        }
    });
    esc.start(150);
    // The first Esc is declined and the loop goes on, the second is confirmed and stops it. Hence
    // two questions and two escapes.
    driver.expectMessage(QStringLiteral("Wenst u de uitvoering te onderbreken ?"), ui::AnswerNo);
    driver.expectMessage(QStringLiteral("Wenst u de uitvoering te onderbreken ?"), ui::AnswerYes);
    script::MemoryContext c;
    try {
        // The loop has no exit of its own, so run can end only by the Cancelled error; getting
        // past it counts as a failure.
        script::Script::parse(QStringLiteral("n = 0\nDO WHILE .T.\n  n = n + 1\nENDDO\n")).run(c);
        ADD_FAILURE() << "the loop ended by itself";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Cancelled);
    }
    driver.verifyMessages();
    EXPECT_EQ(escapes, 2);
    EXPECT_GE(painted, 2); // the timers ran while the loop did
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // its window went with the run
    ui::Progress::delayMs = delay;
    // Takes the pulse away again, so later scripts in this process run without it.
    script::setPulse({});
}

TEST(DossierScreen, SelectionWarningTimeOutAndUnlock)
{
    routeMessages();
    Driver driver;
    {
        // With another dossier in the list the base dossier is not the one proposed, although it
        // comes first.
        DossierScreen s({QStringLiteral("BASE.DOS"), QStringLiteral("DEMO.DOS")});
        EXPECT_EQ(s.list()->currentText(), QStringLiteral("DEMO.DOS"));
    }
    {
        DossierScreen s({QStringLiteral("BASE.DOS")});
        // Announced before accept, which shows the warning while it runs.
        driver.expectMessage(QStringLiteral("Opgelet ! U werkt nu in de basisdossier."));
        s.accept();
        EXPECT_EQ(s.result.text(), QStringLiteral("BASE.DOS"));
        driver.verifyMessages();
    }
    {
        DossierScreen s({QStringLiteral("BASE.DOS")});
        s.cancel(); // no warning
        EXPECT_EQ(s.result.text(), QStringLiteral("BASE.DOS"));
    }
    {
        DossierScreen s({QStringLiteral("A.DOS")});
        ASSERT_TRUE(s.start());
        // The form has to be active before the key is sent. F9 is what releases the repair button.
        Driver::activate(s);
        driver.key(s, Qt::Key_F9);
        EXPECT_TRUE(s.repairButton()->isEnabled());
        EXPECT_EQ(s.idleTimer().interval(), 0);
        // Called directly, so the test need not wait for the timer. "Exit" takes the place of a
        // dossier name in the result.
        s.timedOut();
        EXPECT_EQ(s.result.text(), QStringLiteral("Exit"));
    }
}

TEST(RecordEnds, LastAndFirstLeaveThePointerWhereItWas)
{
    QTemporaryDir dir;
    schema::allTables();
    auto db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")));
    db->updateAll();
    data::DataSession s(db);
    auto& t = s.select(schema::taal);
    t.goTop();
    // Without records the pointer counts as being at the end.
    EXPECT_TRUE(xEOF(t)); // empty
    for (const char* c : {"000001", "000002"}) {
        data::Record r(schema::taal);
        r.set(schema::taal.tl_cod, QString::fromLatin1(c));
        t.appendRecord(r);
    }
    t.setOrder(schema::taal.code);
    t.goTop();
    // xEOF tells whether the pointer is on the last record, not past it. With two records it is
    // false on the first and true on the second. The field is read again after the tests because
    // looking for a neighbour must not move the pointer.
    EXPECT_FALSE(xEOF(t));
    EXPECT_EQ(t[schema::taal.tl_cod], QStringLiteral("000001"));
    EXPECT_TRUE(xBOF(t));
    t.skip();
    EXPECT_TRUE(xEOF(t));
    EXPECT_EQ(t[schema::taal.tl_cod], QStringLiteral("000002"));
    EXPECT_FALSE(xBOF(t));
    EXPECT_EQ(t[schema::taal.tl_cod], QStringLiteral("000002"));

    session::app().terminate = false;
    // An ordinary error number lets the program go on; only the file-in-use error asks it to end.
    ErrorLogin(12);
    EXPECT_FALSE(session::app().terminate);
    ErrorLogin(fileInUseError);
    EXPECT_TRUE(session::app().terminate);
    // Reset, because the flag belongs to the shared app.
    session::app().terminate = false;
}

} // namespace

namespace {

// The printer button of the login opens the printer list, and the list is read again after it.
TEST_F(LoginTest, ThePrinterButtonOpensThePrinterList)
{
    Login login(session::app(), *session, DossierCodes {}, false);
    LoginForm form(login, QString());
    int shown = 0;
    // Puts a counter in the place of the real window. It refers to the local shown, so it is taken
    // away again before the test ends.
    routines::setPrinterListWindow([&shown] { ++shown; });
    auto* button = form.findChild<QPushButton*>(QStringLiteral("printers"));
    // Stops here when the button is not found, since the lines below use the pointer.
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    routines::setPrinterListWindow(nullptr);
    EXPECT_EQ(shown, 1); // once, though the list was not written
}

} // namespace
