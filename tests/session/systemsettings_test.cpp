/*
 * Follows SystemSettings from its declared defaults, through the MS_SYS.MEM text file, to the
 * lists that DefPublic builds from it. The tests write the file with one object, sometimes change
 * its bytes on disk, and read it back with another, so nothing can survive in memory. No database
 * is opened. resetApp points the dossier folder at the temporary one, which is how DefPublic finds
 * the file without being given a path.
 */
#include "fixture.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/os/files.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/messages.h"
#include "session/systemsettings.h"
#include "support/disklimit.h"

#include <QDir>
#include <QFile>

namespace orv::test {
namespace {

using session::ms;
using session::SystemSettings;

TEST_F(SessionTest, SystemSettingsAreDeclaredWithTheirDefaults)
{
    // ms_eersteweek takes its default from the clock while the object is constructed. The clock is
    // reset before the value is read, so a default worked out on reading would give the real date.
    clock::set(QDateTime(QDate(2026, 2, 3), QTime(9, 0)));
    SystemSettings s;
    clock::reset();
    EXPECT_EQ(s[ms.ms_prtdec], Decimal(2));
    EXPECT_EQ(s[ms.ms_prtdectot], Decimal(0));
    EXPECT_EQ(s[ms.ms_btwcode], QStringLiteral("3"));
    EXPECT_EQ(s.value(QStringLiteral("MS_BTW")), Value("3")); // the default VAT code
    EXPECT_EQ(s.value(QStringLiteral("ms_btw4")), Value(0)); // the rate of code 4
    // Some text defaults have a fixed width: "Type 2" is filled up to 20 characters and an unnamed
    // ms_pgkoms is 30 blanks, while ms_munt starts out really empty.
    EXPECT_EQ(s[ms.ms_ur(2)], text::padRight(QStringLiteral("Type 2"), 20));
    EXPECT_EQ(s[ms.ms_pgkoms(9)], QString(30, QLatin1Char(' ')));
    EXPECT_EQ(s[ms.ms_ivkeh], QStringLiteral("   "));
    EXPECT_EQ(s[ms.ms_eersteweek], QDate(2026, 2, 3));
    EXPECT_TRUE(s[ms.ms_eendos]);
    EXPECT_EQ(s[ms.ms_munt], QString());

    // What a new dossier's template sets.
    s.setValue(QStringLiteral("ms_prtdechoofd"), Value(2));
    s.set(ms.ms_munt, QStringLiteral("EUR"));
    EXPECT_EQ(s.value(QStringLiteral("ms_prtdechoofd")), Value(2));
    // A text that is no number is refused with an exception when set from code. The same word in
    // the file is only noted as a problem, and the setting keeps its value.
    EXPECT_THROW(s.setValue(QStringLiteral("ms_prtdec"), Value("twee")), Error);
}

TEST_F(SessionTest, TheSettingsFileIsReadableTextThatComesBackWhole)
{
    SystemSettings s;
    s.set(ms.ms_btw(1), Decimal::of("21"));
    s.set(ms.ms_btw(2), Decimal::of("5.5"));
    // The texts from here on hold what a line-based format could lose: quotes, a backslash at the
    // very end, a real line break next to a literal backslash and n, and trailing blanks.
    s.set(ms.ms_fnaam, QStringLiteral("Bakkerij \"De Molen\" & Zonen"));
    s.set(ms.ms_dirbh, QStringLiteral("C:\\boekh\\"));
    s.set(ms.ms_bestelling, QStringLiteral("Graag leveren\r\nvoor 10 uur\\nniet later"));
    s.set(ms.ms_fstraat, QStringLiteral("Kerkstraat 1   "));
    s.set(ms.ms_btwber, true);
    s.set(ms.ms_eendos, false);
    s.set(ms.ms_eersteweek, QDate(2026, 1, 5));
    s.set(ms.ms_taal, QString());
    s.write(dir.path());

    const QString text = QString::fromUtf8(os::readFile(dir.filePath(QStringLiteral("MS_SYS.MEM"))));
    // The name is filled up to 21 characters, then come the type letter, a blank and the value.
    // Tests further on cut and damage the file at these offsets.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nms_btw1              N 21\r\n"))) << text.left(600).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nms_btwber            L .T.\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nms_eersteweek        D 2026-01-05\r\n")));
    // Only the backslash before the closing quote is doubled, as it would otherwise be read as
    // escaping that quote. The one in the middle of the path stays single.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nms_dirbh             C \"C:\\boekh\\\\\"\r\n")));

    SystemSettings back;
    back.define();
    EXPECT_TRUE(back.restore(dir.path()));
    EXPECT_TRUE(back.problems().empty());
    // Goes through every definition and not just the settings changed above, so a default that
    // does not survive the file is found too.
    for (int i = 0; i < s.definitions().count(); ++i)
        EXPECT_TRUE(session::sameValue(back.value(i), s.value(i)))
            << s.definitions().setting(i).name.toStdString() << " " << back.value(i).debugText().toStdString();

    // A missing file leaves the defaults.
    SystemSettings fresh;
    EXPECT_FALSE(fresh.restore(dir.filePath(QStringLiteral("elders"))));
    EXPECT_EQ(fresh[ms.ms_btw(1)], Decimal(0));
}

TEST_F(SessionTest, AFileEditedByHandIsTakenLineByLine)
{
    // The lines end in a bare line feed, and the names, type letters, decimal comma and missing
    // quotes differ from what write() produces.
    os::writeFile(dir.filePath(QStringLiteral("ms_sys.mem")), // any letter case
                  "; uitleg\n"
                  "MS_BTW1 n 21,5\n"
                  "ms_fnaam C Janssens bv\n"
                  "ms_munt C \"EUR\"\n"
                  "ms_btwber L ja\n"
                  "ms_prtdec N twee\n"
                  "ms_fwpl C \"Gent\n"
                  "ms_onbekend C \"wat\"\n"
                  "ms_fpnr N 9000\n"
                  "ms_kom L .F.\n"
                  "ms_hdfak\n"
                  "ms_eersteweek D 31/12/2025\n");
    SystemSettings s;
    s.restore(dir.path());
    EXPECT_EQ(s[ms.ms_btw(1)], Decimal::of("21.5"));
    EXPECT_EQ(s[ms.ms_fnaam], QStringLiteral("Janssens bv"));
    EXPECT_EQ(s[ms.ms_munt], QStringLiteral("EUR"));
    EXPECT_TRUE(s[ms.ms_btwber]);
    EXPECT_EQ(s[ms.ms_prtdec], Decimal(2)); // refused: stays
    // The quote is never closed, so the line is refused as a whole and "Gent" is not taken over.
    EXPECT_EQ(s[ms.ms_fwpl], QString());
    EXPECT_EQ(s[ms.ms_fpnr], QStringLiteral("9000")); // a number for a text: its text
    EXPECT_EQ(s[ms.ms_kom], Decimal(0)); // false for "nothing set yet"
    EXPECT_EQ(s[ms.ms_eersteweek], QDate(2025, 12, 31));
    std::vector<int> lines;
    for (const auto& p : s.problems())
        lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int> {6, 7, 11}));
    // The problems also reach the error log, with their line number.
    EXPECT_TRUE(QString::fromUtf8(os::readFile(session::errorLogFile())).contains(QStringLiteral("regel 6")));
}

// A file cut short or with damaged lines: the settings it lost are named, none of them is written back over
// the file, and the last good file beside it brings them back.
TEST_F(SessionTest, ADamagedSettingsFileNamesWhatItLostAndIsNotOverwritten)
{
    SystemSettings s;
    s.set(ms.ms_btw(1), 21);
    s.set(ms.ms_fnaam, QStringLiteral("Janssens bv"));
    s.set(ms.ms_dirbh, QStringLiteral("C:\\boekh"));
    s.write(dir.path());
    const QString file = dir.filePath(QStringLiteral("MS_SYS.MEM"));
    const QByteArray whole = os::readFile(file);
    // A successful write leaves a second, identical file, the one that restoreLastGood() reads
    // later on.
    EXPECT_EQ(os::readFile(SystemSettings::lastGoodPath(dir.path())), whole);

    const qsizetype fnaam = whole.indexOf("ms_fnaam");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool cut;
        QString lost; // one of the settings it lost
    };
    // Offset 21 is the type letter, so the three bytes replaced are the letter, the blank and the
    // opening quote. The length stays the same and the other lines are untouched.
    QByteArray garbled = whole;
    garbled.replace(fnaam + 21, 3, "\x01Q\x7f");
    // Cutting at offset 15 ends the file in the blanks after the name ms_fnaam: the name is still
    // there, its value is not, and everything after it is gone as well.
    const std::vector<Case> cases = {
        {"cut inside a line", whole.left(fnaam + 15), true, QStringLiteral("ms_fnaam")},
        {"cut to nothing", QByteArray(), true, QStringLiteral("ms_btw1")},
        {"a garbled line", garbled, false, QStringLiteral("ms_fnaam")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        os::writeFile(file, c.bytes);
        SystemSettings back;
        back.define();
        // A damaged file still counts as found, even an empty one. The damage is reported by
        // cutShort() and unread(), so a caller has to look at those and not just at this result.
        EXPECT_TRUE(back.restore(dir.path()));
        EXPECT_EQ(back.cutShort(), c.cut);
        EXPECT_TRUE(back.unread().contains(c.lost)) << back.unread().join(QLatin1Char(' ')).toStdString();
        // With one garbled line the other settings must not be named as lost. A cut file can lose
        // ms_btw2 too, so the check leaves those cases out.
        EXPECT_FALSE(back.unread().contains(QStringLiteral("ms_btw2")) && !c.cut);
        EXPECT_TRUE(back.unreadText(dir.path()).contains(c.lost));
        EXPECT_TRUE(back.unreadText(dir.path()).contains(QStringLiteral("MS_SYS.MEM")));
        // Refused, and the damaged file and the last good one stay as they were.
        EXPECT_THROW(back.write(dir.path()), Error);
        EXPECT_EQ(os::readFile(file), c.bytes);
        EXPECT_EQ(os::readFile(SystemSettings::lastGoodPath(dir.path())), whole);
        // The last good file puts every value back.
        EXPECT_TRUE(back.restoreLastGood(dir.path()));
        EXPECT_TRUE(back.unread().isEmpty());
        EXPECT_EQ(back[ms.ms_fnaam], QStringLiteral("Janssens bv"));
        EXPECT_EQ(back[ms.ms_btw(1)], Decimal(21));
        // The restore also puts the good bytes back in MS_SYS.MEM, not just the values in memory.
        EXPECT_EQ(os::readFile(file), whole);
    }

    // A file of an older program, without the end line but whole, is read as before.
    QByteArray older = whole.left(whole.indexOf("; Einde"));
    // Every setting line is present and only the end line is gone, so there is nothing to name as
    // unread.
    os::writeFile(file, older);
    SystemSettings old;
    old.restore(dir.path());
    EXPECT_TRUE(old.unread().isEmpty());
    EXPECT_EQ(old[ms.ms_dirbh], QStringLiteral("C:\\boekh"));

    // Stored on purpose with the defaults: only after the user said so.
    os::writeFile(file, whole.left(fnaam + 15));
    SystemSettings chosen;
    chosen.restore(dir.path());
    // Without this call write() would throw as in the cases above, because the restore left
    // settings unread.
    chosen.acceptDefaults();
    chosen.write(dir.path());
    EXPECT_TRUE(QString::fromUtf8(os::readFile(file)).contains(QStringLiteral("; Einde: ")));
}

TEST_F(SessionTest, AFailedWriteLeavesTheOldFile)
{
    SystemSettings s;
    s.set(ms.ms_btw(1), 21);
    s.write(dir.path());
    // Holds rate 21, so a file with the new rate 6, whole or in part, would show up as a
    // difference.
    const QByteArray before = os::readFile(dir.filePath(QStringLiteral("MS_SYS.MEM")));

    // The disk refuses anything beyond 2000 bytes while the new file is written.
    s.set(ms.ms_btw(1), 6);
    bool failed = false;
    {
        // The limit lasts for this block only, so the checks afterwards run without it. An error
        // of another kind than Io leaves failed at false.
        const test::DiskLimit disk(2000);
        try {
            s.write(dir.path());
        } catch (const Error& e) {
            failed = e.kind() == ErrorKind::Io;
        }
    }

    EXPECT_TRUE(failed);
    EXPECT_EQ(os::readFile(dir.filePath(QStringLiteral("MS_SYS.MEM"))), before);
    // No temporary file is left; beside the file only the last good one, also as it was.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("MS_SYS*")}, QDir::Files),
              (QStringList {QStringLiteral("MS_SYS.MEM"), QStringLiteral("MS_SYS.MEM.GOED")}));
    EXPECT_EQ(os::readFile(SystemSettings::lastGoodPath(dir.path())), before);
}

TEST_F(SessionTest, DefPublicRestoresTheDossierAndBuildsTheListsThatFollowIt)
{
    session::App& a = session::app();
    SystemSettings s;
    s.set(ms.ms_btw(1), 21);
    s.set(ms.ms_btw(2), 6);
    // Rate 3 is left at 0, so the list has to skip it and go from code 2 to code 4.
    s.set(ms.ms_btw(4), 12);
    s.set(ms.ms_pgkoms(2), QStringLiteral("Groothandel"));
    s.set(ms.ms_pgkoms(5), QStringLiteral("Export"));
    s.set(ms.ms_ur(1), QStringLiteral("Normaal"));
    s.set(ms.ms_taal, QString());
    s.set(ms.ms_fastlogin, true);
    s.write(dir.path());

    a.language = QStringLiteral("F"); // the user's own language
    // A fixed source keeps the result independent of the printers on the machine. It is static, so
    // it is cleared right after use and does not reach other tests.
    SystemSettings::setPrinterSource([] {
        return QStringList {QStringLiteral("\\\\srv\\laser"), QStringLiteral("PDF")};
    });
    SystemSettings run;
    run.DefPublic();
    SystemSettings::setPrinterSource({});

    EXPECT_TRUE(run[ms.ms_fastlogin]);
    // The dossier stores an empty ms_taal, and the language ends up as N and not as the F set
    // above.
    EXPECT_EQ(a.language, QStringLiteral("N"));
    const session::CodeLists& l = session::lists();
    // Three rates plus ten fixed rows. Without any rates the same list has 10 rows, as checked at
    // the end.
    ASSERT_EQ(l.tbtw.size(), 13);
    EXPECT_EQ(l.tbtw.codes().mid(0, 4), (QStringList {"1", "2", "4", "M"}));
    // The rate gets two decimals and the text is filled up to 13 characters.
    EXPECT_EQ(l.tbtw.row(0).text, QStringLiteral("21.00 %      "));
    EXPECT_EQ(l.tbtw.row(1).text, QStringLiteral("6.00 %       "));
    EXPECT_EQ(l.tpgk.codes(), (QStringList {"2", "5"}));
    EXPECT_EQ(l.uursrt.row(0).text, QStringLiteral("Normaal"));
    EXPECT_EQ(l.tklstatus.size(), 6);
    // The two leading backslashes of a network printer become NT. A name without them stays as it
    // is.
    EXPECT_EQ(l.tprinters.texts(), (QStringList {"NTsrv\\laser", "PDF"}));

    // Without rates and names: only the fixed VAT rows and one empty price category.
    QFile::remove(dir.filePath(QStringLiteral("MS_SYS.MEM")));
    // The same object runs again: the rates of the first run must fall back to 0 and not linger.
    // The last good copy is still in the folder but is not used by itself. The reference l sees
    // the rebuilt lists.
    run.DefPublic();
    EXPECT_EQ(l.tbtw.size(), 10);
    EXPECT_EQ(l.tpgk.size(), 1);
    EXPECT_EQ(l.tpgk.row(0).code, QString());
}

} // namespace
} // namespace orv::test
