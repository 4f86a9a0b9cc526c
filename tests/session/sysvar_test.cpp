/*
 * Covers Sysvar from its typed defaults, through the choice of scope, to the rows it keeps in
 * f_sysvar. The engine tests save with one object and load with a fresh one, so that values must
 * pass through the table, and look at the raw rows with rowsOf(). insertRow() puts in rows that
 * Sysvar itself would not write. Scope depends on the application's user, workstation and
 * userProperties, which tests change directly and resetApp sets back before the next one.
 */
#include "fixture.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QFile>

namespace orv::test {
namespace {

using session::Scope;
using session::sv;
using session::Sysvar;

const schema::FSysvar& t = schema::f_sysvar;

// The value columns are kept exactly as stored, so a test can see an encrypted text that Sysvar
// would hand out decrypted.
struct StoredRow {
    QString user;
    QString machine;
    Value c;
    Value n;
    Value l;
};

// Every live row of a setting, read straight from the table.
std::vector<StoredRow> rowsOf(data::DataSession& s, const QString& code)
{
    // Reads through a query of its own and not through the session's f_sysvar work area, where
    // other code may be standing on a row.
    data::Query q(s.database());
    auto r = q.from(t);
    // The code must be given as it is stored, in upper case and with its leading underscores, as
    // in __EMAIL_OUTLOOK. The members of sv leave those underscores out.
    q.where(r.col(t.sv_code) == Value(code)).select(r.all());
    auto cursor = q.run(QStringLiteral("rows"));
    std::vector<StoredRow> out;
    for (cursor->goTop(); !cursor->eof(); cursor->skip()) {
        const data::Record& row = cursor->current();
        out.push_back({row.value(QStringLiteral("sv_user")).text(), row.value(QStringLiteral("sv_machine")).text(),
                       row.value(QStringLiteral("sv_valuec")), row.value(QStringLiteral("sv_valuen")),
                       row.value(QStringLiteral("sv_valuel"))});
    }
    return out;
}

// Bypasses Sysvar, so nothing is encrypted or checked. All three value columns are filled, with 0
// and false where the caller gives nothing, whatever the type of the setting.
void insertRow(data::DataSession& s, const QString& code, const QString& user, const QString& machine, const Value& c,
               const Value& n = Value(Decimal()), bool l = false)
{
    data::Record r(t);
    r.set(t.sv_code, code);
    r.set(t.sv_user, user);
    r.set(t.sv_machine, machine);
    r.setValue(t.sv_valuec.index, c);
    r.setValue(t.sv_valuen.index, n);
    r.set(t.sv_valuel, l);
    s.select(t).appendRecord(r);
}

TEST_F(SessionTest, SettingsAreTypedAndReachableByName)
{
    Sysvar s;
    EXPECT_TRUE(s[sv.datadetailautomaticenter]);
    EXPECT_EQ(s[sv.decimalen_aantal], Decimal(2));
    EXPECT_EQ(s[sv.srtklt], QStringLiteral("B"));
    EXPECT_EQ(s[sv.ftpport], Decimal(8888));
    EXPECT_EQ(s[sv.sms_in], QString()); // a folder: an empty text, not a logical

    s.set(sv.decimalen_aantal, 3);
    // Lookup by name ignores letter case and reaches the same value as the typed member.
    EXPECT_EQ(s.value(QStringLiteral("DECIMALEN_AANTAL")), Value(3));
    s.setValue(QStringLiteral("Vertaal"), true);
    EXPECT_TRUE(s[sv.vertaal]);
    // By name the leading underscores are needed, although the member is plain screen_backcolor.
    s.setValue(QStringLiteral("__screen_backcolor"), Value(255));
    EXPECT_EQ(s[sv.screen_backcolor], Decimal(255));
    // The number at the end of the name is the same one that intresse() takes.
    s.setValue(QStringLiteral("intresse3"), QStringLiteral("Golf"));
    EXPECT_EQ(s[sv.intresse(3)], QStringLiteral("Golf"));

    EXPECT_FALSE(s.has(QStringLiteral("bestaat_niet")));
    try {
        (void)s.value(QStringLiteral("bestaat_niet"));
        // FAIL() returns from the test and does not throw an Error, so the catch below cannot hide
        // it.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Missing);
    }
    try {
        // A text is not converted to a logical here, unlike the settings file, where "ja" after an
        // L is read as true.
        s.setValue(QStringLiteral("vertaal"), QStringLiteral("ja"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Invalid);
    }
}

TEST_F(SessionTest, TheScopeFollowsTheNameOnlyWhileSettingsAreSplit)
{
    Sysvar s;
    // One setting of each kind. Their stored codes begin with two underscores, one underscore and
    // none, which stand for workstation, user and dossier.
    const int station = sv.email_outlook.index, user = sv.messagetype.index, dossier = sv.set_confirm.index;
    session::App& a = session::app();
    struct Case {
        const char* login;
        bool split;
        Scope station, user, dossier;
    } cases[] = {
        {"", false, Scope::Dossier, Scope::Dossier, Scope::Dossier},
        {"", true, Scope::Dossier, Scope::Dossier, Scope::Dossier}, // before the login
        {"JD", false, Scope::Dossier, Scope::Dossier, Scope::Dossier},
        {"JD", true, Scope::Workstation, Scope::User, Scope::Dossier},
    };
    // Only the last case, with a user logged in and the split on, gives different scopes. Either
    // condition alone leaves every setting with the dossier.
    for (const Case& c : cases) {
        a.user = QString::fromUtf8(c.login);
        a.userProperties = c.split;
        EXPECT_EQ(s.storageScope(station), c.station) << c.login << c.split;
        EXPECT_EQ(s.storageScope(user), c.user) << c.login << c.split;
        EXPECT_EQ(s.storageScope(dossier), c.dossier) << c.login << c.split;
    }
    // Every name that begins with __digitaal_archief or __quorvel is a workstation's.
    a.user = QStringLiteral("JD");
    a.userProperties = true;
    EXPECT_EQ(s.storageScope(sv.quorveldirectory.index), Scope::Workstation);
    EXPECT_EQ(s.storageScope(sv.digitaal_archief_retourbons.index), Scope::Workstation);
}

// A fixture of its own, so that the engines can be assigned to these tests by name.
class SysvarEngineTest : public EngineTest { };

TEST_P(SysvarEngineTest, SavedValuesComeBackInTheirOwnTypeAndWidth)
{
    // 319 characters in all: 15 for the server and share, 300 for the folder and 4 for the end.
    // The text must come back without being cut.
    const QString longPath
        = QStringLiteral("\\\\server\\share\\") + QString(300, QLatin1Char('d')) + QStringLiteral("\\sms");
    Sysvar s;
    s.set(sv.sms_in, longPath);
    s.set(sv.sms_uit, QStringLiteral("C:\\sms\\uit"));
    s.set(sv.sms_interval, 30);
    // Looks like a number but is a text: read back as a number it would lose its leading zeros.
    // The same goes for infstationnr.
    s.set(sv.kldoorfact, QStringLiteral("000123"));
    s.set(sv.perdoorfact_fr, Decimal::of("12.375"));
    s.set(sv.quorveldirectory, QStringLiteral("D:\\docs"));
    s.set(sv.dspfirma, QStringLiteral("Weegbrug Noord"));
    s.set(sv.infstationnr, QStringLiteral("0042"));
    s.set(sv.badgeoutport, 3);
    s.set(sv.set_confirm, false);
    s.set(sv.babelway_datefrom, QDate(2026, 3, 1));
    s.set(sv.email_cdo_from, QStringLiteral("info@firma.be   "));
    s.save(*session);

    Sysvar next; // the next start
    next.load(*session);
    EXPECT_EQ(next[sv.sms_in], longPath);
    EXPECT_EQ(next[sv.sms_uit], QStringLiteral("C:\\sms\\uit"));
    EXPECT_EQ(next[sv.sms_interval], Decimal(30));
    EXPECT_EQ(next[sv.kldoorfact], QStringLiteral("000123"));
    EXPECT_EQ(next[sv.perdoorfact_fr], Decimal::of("12.375"));
    EXPECT_EQ(next[sv.quorveldirectory], QStringLiteral("D:\\docs"));
    EXPECT_EQ(next[sv.dspfirma], QStringLiteral("Weegbrug Noord"));
    EXPECT_EQ(next[sv.infstationnr], QStringLiteral("0042"));
    EXPECT_EQ(next[sv.badgeoutport], Decimal(3));
    EXPECT_FALSE(next[sv.set_confirm]);
    EXPECT_EQ(next[sv.babelway_datefrom], QDate(2026, 3, 1));
    EXPECT_EQ(next[sv.email_cdo_from], QStringLiteral("info@firma.be")); // trailing blanks go
    EXPECT_EQ(next[sv.ftpport], Decimal(8888)); // never stored: the default
    // Right after a load nothing may be waiting to be written, neither stored values nor defaults.
    // Otherwise a save without changes would write rows.
    for (int i = 0; i < next.definitions().count(); ++i)
        EXPECT_FALSE(next.pending(i)) << next.definitions().setting(i).name.toStdString();
}

TEST_P(SysvarEngineTest, SaveWritesOnlyWhatChanged)
{
    Sysvar s;
    s.load(*session);
    s.set(sv.filepath, QStringLiteral("C:\\uit"));
    // A change is judged by comparing values and not by whether set() was called.
    s.set(sv.filepath, QString()); // changed and changed back: nothing to write
    s.save(*session);
    EXPECT_TRUE(rowsOf(*session, QStringLiteral("FILEPATH")).empty());

    s.set(sv.filepath, QStringLiteral("A"));
    s.save(*session);
    s.set(sv.filepath, QStringLiteral("B"));
    s.save(*session);
    // Back to the first value on purpose. Each save has to take the value it wrote as the new
    // point of comparison: if that were still the first A, this save would see no change and leave
    // B in the table. There must also be one row that is updated, not three.
    s.set(sv.filepath, QStringLiteral("A"));
    s.save(*session);
    auto rows = rowsOf(*session, QStringLiteral("FILEPATH"));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].c.text(), QStringLiteral("A"));

    // Another workstation changes the row; this one saves nothing it did not change.
    session->select(t).seek(t.code, text::padRight(QStringLiteral("FILEPATH"), 100), true);
    // Writes to the row the seek has just found, behind the back of s, which still holds A.
    session->select(t).setValue(t.sv_valuec.index, QStringLiteral("C"));
    s.set(sv.vertaal, true);
    // Only vertaal differs, so only that may be written. Saving the whole set would put A back
    // over C.
    s.save(*session);
    EXPECT_EQ(rowsOf(*session, QStringLiteral("FILEPATH"))[0].c.text(), QStringLiteral("C"));
}

TEST_P(SysvarEngineTest, SplitSettingsAreKeptPerUserAndPerWorkstation)
{
    session::App& a = session::app();
    // Set before the load, since the user and the split decide which rows are read and where a
    // save puts them.
    a.user = QStringLiteral("JD");
    a.userProperties = true;
    Sysvar s;
    s.load(*session);
    s.set(sv.email_outlook, true);
    s.set(sv.messagetype, 3);
    s.set(sv.set_confirm, false);
    s.save(*session);

    auto station = rowsOf(*session, QStringLiteral("__EMAIL_OUTLOOK"));
    ASSERT_EQ(station.size(), 1U);
    // Each row carries only the key of its own scope. The other column stays empty, so a
    // workstation's setting holds for whoever logs in there.
    EXPECT_EQ(station[0].machine, QStringLiteral("WERKPOST1"));
    EXPECT_EQ(station[0].user, QString());
    auto user = rowsOf(*session, QStringLiteral("_MESSAGETYPE"));
    ASSERT_EQ(user.size(), 1U);
    EXPECT_EQ(user[0].user, QStringLiteral("JD"));
    EXPECT_EQ(user[0].machine, QString());
    auto dossier = rowsOf(*session, QStringLiteral("SET_CONFIRM"));
    ASSERT_EQ(dossier.size(), 1U);
    // The joined text is empty only when both columns are.
    EXPECT_EQ(dossier[0].user + dossier[0].machine, QString());

    // Another user on another workstation sees none of it but the dossier's setting.
    a.user = QStringLiteral("AB");
    a.workstation = QStringLiteral("WERKPOST2");
    Sysvar other;
    other.load(*session);
    // The first two values are the defaults, as the stored rows belong to JD and WERKPOST1. Only
    // set_confirm comes from the table.
    EXPECT_FALSE(other[sv.email_outlook]);
    EXPECT_EQ(other[sv.messagetype], Decimal(1));
    EXPECT_FALSE(other[sv.set_confirm]);

    // With the split off every setting is the dossier's: the per-user row is not read.
    a.user = QStringLiteral("JD");
    a.workstation = QStringLiteral("WERKPOST1");
    a.userProperties = false;
    Sysvar shared;
    shared.load(*session);
    EXPECT_EQ(shared[sv.messagetype], Decimal(1));
    shared.set(sv.screen_backcolor, 12);
    shared.save(*session);
    auto backcolor = rowsOf(*session, QStringLiteral("__SCREEN_BACKCOLOR"));
    ASSERT_EQ(backcolor.size(), 1U);
    // The two underscores would make this a workstation's setting, but with the split off the row
    // has neither user nor machine.
    EXPECT_EQ(backcolor[0].user + backcolor[0].machine, QString());
}

TEST_P(SysvarEngineTest, PasswordsAreEncryptedAtRestAndOneFoundInTheClearIsEncryptedAtTheNextSave)
{
    Sysvar s;
    s.set(sv.ftppw, QStringLiteral("Geheim123"));
    s.save(*session);
    auto rows = rowsOf(*session, QStringLiteral("FTPPW"));
    ASSERT_EQ(rows.size(), 1U);
    // Looks at the stored text itself, as a round trip alone would also succeed with a password in
    // the clear. The key folder is the test's own, so save and load here use the same key.
    EXPECT_TRUE(os::isEncrypted(rows[0].c.text()));
    EXPECT_FALSE(rows[0].c.text().contains(QStringLiteral("Geheim")));
    Sysvar next;
    next.load(*session);
    EXPECT_EQ(next[sv.ftppw], QStringLiteral("Geheim123"));

    // An older dossier holds a password in the clear: it is read, and the next save encrypts it even though
    // nobody changed it.
    insertRow(*session, QStringLiteral("EMAIL_CDO_PASSWORD"), {}, {}, QStringLiteral("oud-wachtwoord"));
    Sysvar older;
    older.load(*session);
    EXPECT_EQ(older[sv.email_cdo_password], QStringLiteral("oud-wachtwoord"));
    // The load itself marks the setting as waiting to be written, which is how a password nobody
    // touched gets into the next save.
    EXPECT_TRUE(older.pending(sv.email_cdo_password.index));
    older.set(sv.vertaal, true);
    older.save(*session);
    const QString stored = rowsOf(*session, QStringLiteral("EMAIL_CDO_PASSWORD"))[0].c.text();
    EXPECT_TRUE(os::isEncrypted(stored));
    // Decrypting gives the old password again, so it was encrypted once and not altered on the
    // way.
    EXPECT_EQ(os::decryptSecret(stored), QStringLiteral("oud-wachtwoord"));
    // The mark is gone after the save, so the password does not stay waiting for another one.
    EXPECT_FALSE(older.pending(sv.email_cdo_password.index));
}

TEST_P(SysvarEngineTest, ARowOfAnotherTypeGivesTheFieldOfThePresentType)
{
    // Stored by an older program as a logical; today the setting is a folder.
    insertRow(*session, QStringLiteral("SMS_IN"), {}, {}, QString(), Value(Decimal()), true);
    Sysvar s;
    s.load(*session);
    // The row holds true in the logical column and an empty text. The type declared now picks the
    // text column, and the load does not fail on the old value.
    EXPECT_EQ(s[sv.sms_in], QString());
}

TEST_P(SysvarEngineTest, InterestLabelsComeFromTheirFileAndAreWrittenOnlyWhenChanged)
{
    session::App& a = session::app();
    a.dossier = QStringLiteral("FIRMA.DOS");
    const QString file = dir.filePath(QStringLiteral("intresses.txt"));
    // The file is in code page 1252 with one label per line, and the line number is the label's
    // position.
    os::writeFile(file, text::toCp1252(QStringLiteral("Golf\r\nTennis\r\nZeilen en surfen")));
    Sysvar s;
    s.load(*session);
    // The list always has its full length. Positions beyond the three lines in the file are filled
    // with empty texts.
    ASSERT_EQ(a.interests.size(), session::App::interestCount);
    EXPECT_EQ(a.interests[0], QStringLiteral("Golf"));
    EXPECT_EQ(a.interests[2], QStringLiteral("Zeilen en surfen")); // the last line has no line end
    EXPECT_EQ(a.interests[3], QString());

    // The file is changed after the load, so a save that rewrites unchanged labels would wipe out
    // this text and be noticed.
    os::writeFile(file, "niet herschreven");
    s.save(*session);
    EXPECT_EQ(os::readFile(file), QByteArray("niet herschreven"));

    // Loading again picks up the changed file, whose only line becomes the first label.
    s.load(*session);
    // Index 127 is position 128, as the list counts from 0.
    a.interests[127] = QStringLiteral("Positie 128");
    s.save(*session);
    const QStringList lines = text::fromCp1252(os::readFile(file)).split(QStringLiteral("\r\n"));
    // Every label is written with a line end after it, empty ones included, so the split gives one
    // extra empty piece at the end.
    ASSERT_EQ(lines.size(), session::App::interestCount + 1);
    EXPECT_EQ(lines[0], QStringLiteral("niet herschreven"));
    EXPECT_EQ(lines[127], QStringLiteral("Positie 128"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SysvarEngineTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
