/*
 * Covers what surrounds a transfer: checking the link settings, numbering the batches, locking the
 * link, naming the stamp folders, and logging calculation requests. The tests of numbers, locks
 * and folders work in a temporary directory of their own and compare the exact bytes or names left
 * there. The settings and log tests run on each engine, and the settings test also changes
 * process-wide state that its fixture has to put back.
 */
#include "claims.h"

#include "claims/dispatcher.h"
#include "claims/link.h"
#include "schema/claims.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QDir>

namespace orv::test {
namespace {

// A set that checkSettings accepts as it stands. Each case below spoils a fresh copy, so a message
// can only come from what that case changed.
claims::LinkSettings good()
{
    claims::LinkSettings s;
    s.bemiddelaar = QStringLiteral("123456789");
    s.paswoord = QStringLiteral("gehei");
    s.goedkNr = QStringLiteral("077");
    s.stationNr = QStringLiteral("0012");
    s.bestand = QStringLiteral("/tmp/client/inf.txt");
    return s;
}

TEST(LinkSettingsCheck, NamesTheFirstSettingThatCannotBeUsed)
{
    struct Case {
        std::function<void(claims::LinkSettings&)> change;
        const char* expected;
    };
    // An empty text means accepted. A password of six characters is refused where five pass, and
    // an approval number of four where three pass. The station number " 12 " has four characters
    // like "0012" but is refused for its blanks.
    const Case cases[] = {
        {[](auto&) {}, ""},
        {[](auto& s) { s.paswoord = QStringLiteral("123456"); }, "Paswoord bemiddelaar ongeldig"},
        {[](auto& s) {
             // Two settings are wrong at once. The intermediary's number is checked before the
             // station number, so its message is the one returned.
             s.bemiddelaar.clear();
             s.stationNr = QStringLiteral("1");
         },
         "Bemiddelaarsnummer ongeldig"},
        {[](auto& s) { s.goedkNr = QStringLiteral("1234"); }, "Goedkeuringsnummer ongeldig"},
        {[](auto& s) { s.stationNr = QStringLiteral(" 12 "); }, "Stationnummer ongeldig"},
        {[](auto& s) { s.bestand.clear(); }, "Export bestand ongeldig"},
    };
    for (const Case& c : cases) {
        claims::LinkSettings s = good();
        c.change(s);
        EXPECT_EQ(claims::checkSettings(s), QString::fromUtf8(c.expected));
    }
}

class SendingNumberTest : public ::testing::Test {
protected:
    void write(const QByteArray& text) { ClaimsFiles::write(dir.filePath(QStringLiteral("winform.ini")), text); }
    QByteArray ini() const { return read(QStringLiteral("winform.ini")); }
    // A missing file reads as empty, just like an empty one, so the tests ask QFile::exists where
    // the difference matters.
    QByteArray read(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    struct ClaimsFiles {
        // ASSERT_TRUE needs a function returning void and leaves only this function, so after a
        // failed open the test is marked as failed but its body runs on.
        static void write(const QString& path, const QByteArray& text)
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
        }
    };
    QTemporaryDir dir;
};

TEST_F(SendingNumberTest, CountsOnFromTheLotSectionAndWritesOnlyWhenAsked)
{
    // The GEN section has a NUMBER line too, and it comes first. It must be neither counted from
    // nor rewritten.
    const QByteArray text = "[GEN]\r\nNUMBER=7\r\n[LOT]\r\nNUMBER=41\r\n";
    write(text);
    // With false the number is only looked up: 41 + 1 = 42 is returned, and neither the ini file
    // nor LOTNUMBR is written.
    EXPECT_EQ(claims::nextSendingNumber(dir.path(), std::nullopt, false), 42);
    EXPECT_EQ(ini(), text);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("LOTNUMBR"))));

    // Still 42, because the lookup above used nothing up. This time the number goes into both
    // files.
    EXPECT_EQ(claims::nextSendingNumber(dir.path(), std::nullopt, true), 42);
    EXPECT_EQ(ini(), QByteArray("[GEN]\r\nNUMBER=7\r\n[LOT]\r\nNUMBER=42\r\n"));
    EXPECT_EQ(read(QStringLiteral("LOTNUMBR")), QByteArray("42"));

    // A number passed in is taken as it is, not counted on from 42, and becomes the new base.
    EXPECT_EQ(claims::nextSendingNumber(dir.path(), 100, true), 100);
    EXPECT_EQ(ini(), QByteArray("[GEN]\r\nNUMBER=7\r\n[LOT]\r\nNUMBER=100\r\n"));
}

TEST_F(SendingNumberTest, ALineAboveTheFirstSectionCountsAndAMissingLineChangesNothing)
{
    // The line stands above any section header and still counts, 9 becoming 10. The rewrite also
    // ends the last line, X=1, with a line break it did not have.
    write("NUMBER=9\r\n[LOT]\r\nX=1");
    EXPECT_EQ(claims::nextSendingNumber(dir.path(), std::nullopt, true), 10);
    EXPECT_EQ(ini(), QByteArray("NUMBER=10\r\n[LOT]\r\nX=1\r\n"));

    // The 5 belongs to another section, so counting starts at 1. As LOT has no NUMBER line to
    // change, none is added, and even the given number 8 is returned without being stored.
    write("[LOT]\r\nX=1\r\n[OTHER]\r\nNUMBER=5\r\n");
    EXPECT_EQ(claims::nextSendingNumber(dir.path(), std::nullopt, true), 1);
    EXPECT_EQ(claims::nextSendingNumber(dir.path(), 8, true), 8);
    EXPECT_EQ(ini(), QByteArray("[LOT]\r\nX=1\r\n[OTHER]\r\nNUMBER=5\r\n"));

    // Without an ini file the number is 1 as well, and the file is not created.
    QFile::remove(dir.filePath(QStringLiteral("winform.ini")));
    EXPECT_EQ(claims::nextSendingNumber(dir.path(), std::nullopt, true), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("winform.ini"))));
}

TEST(LinkLock, OneHolderAtATimeAndTheFileTellsStartAndShutdown)
{
    QTemporaryDir dir;
    // Two lock objects on one folder stand for two users; the second is refused even within the
    // same process.
    claims::LinkLock first(dir.path());
    claims::LinkLock second(dir.path());
    ASSERT_TRUE(first.take());
    EXPECT_FALSE(second.take());
    first.release();
    QFile f(first.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // The file stays after the release. Exactly two parts means a start line and a shutdown line,
    // with no line break after the last.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("INFORMEX STARTUP  - ")));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("INFORMEX SHUTDOWN  - ")));
    // The file left by the first holder does not stop the next one.
    EXPECT_TRUE(second.take());
}

TEST(LinkLock, WhatAWorkstationThatDiedLeftOnTheShareDoesNotHoldTheLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Id")));
    // A start line without a shutdown line, and a lock file beside it, are what a crashed holder
    // leaves. No running process stands behind them, so their presence alone must not count as a
    // held link.
    ClaimsTest::writeFile(dir.filePath(QStringLiteral("Id/Informex.Id")), "INFORMEX STARTUP  - WS7 els - 02/03/2024");
    ClaimsTest::writeFile(dir.filePath(QStringLiteral("Id/Informex.Id.lock")), "4242\norvanda\nWS7\n");
    claims::LinkLock lock(dir.path());
    EXPECT_TRUE(lock.take());
}

TEST(StampFolder, NamesTheTimeAndASecondFolderOfTheSameSecondGetsANumber)
{
    QTemporaryDir dir;
    // Month, day, hour, minute and second all have one digit here, to show that each is padded to
    // two.
    const QDateTime when(QDate(2024, 2, 3), QTime(9, 5, 7));
    const QString a = claims::makeStampFolder(dir.filePath(QStringLiteral("Informex/Send")), when);
    // Same folder and same second: the second call gets _2 instead of sharing the first folder.
    // The missing parent folders are created along the way.
    const QString b = claims::makeStampFolder(dir.filePath(QStringLiteral("Informex/Send")), when);
    EXPECT_TRUE(a.endsWith(QLatin1String("/Informex/Send/2024-02-03 om 09h05m07")));
    EXPECT_TRUE(b.endsWith(QLatin1String("/Informex/Send/2024-02-03 om 09h05m07_2")));
    EXPECT_TRUE(QDir(b).exists());
}

class LinkSettingsTest : public ClaimsTest {
protected:
    // The settings and the photo folder belong to the process, not to the fixture, so without this
    // reset the next test would start with the values set here.
    void TearDown() override
    {
        session::sysvar().resetToDefaults();
        session::app().photoFolder.clear();
        ClaimsTest::TearDown();
    }
};

TEST_P(LinkSettingsTest, TheLinkIsMadeWithTheDossiersSettingsAndItsPhotoFolder)
{
    session::Sysvar& s = session::sysvar();
    const session::SysvarDef& sv = session::sv;
    s.set(sv.infbemiddelaar, QStringLiteral("123456789"));
    s.set(sv.infpaswoord, QStringLiteral("pw123"));
    s.set(sv.infgoedknr, QStringLiteral("077"));
    s.set(sv.infstationnr, QStringLiteral("0012"));
    s.set(sv.infbestand, QStringLiteral("C:\\Winformex\\INFEXP.TXT"));
    s.set(sv.informex_stationnr2, QStringLiteral("0099"));
    s.set(sv.informex_winform2, true);
    s.set(sv.informex_importbestand, QStringLiteral("C:\\Winformex\\INFIMP.TXT"));
    s.set(sv.informex_printberekening, true);
    s.set(sv.standaard_expert, QStringLiteral("EXP1"));
    const claims::LinkSettings l = claims::linkSettings();
    EXPECT_EQ(QStringList({l.bemiddelaar, l.paswoord, l.goedkNr, l.stationNr, l.stationNr2, l.standaardExpert}),
              QStringList({"123456789", "pw123", "077", "0012", "0099", "EXP1"}));
    EXPECT_TRUE(l.winform2);
    EXPECT_TRUE(l.printBerekening);
    // The unqualified name is found through the namespace of its argument, claims::LinkSettings.
    EXPECT_EQ(checkSettings(l), QString());

    // Made after the settings were filled in, as the reader has its import file, print flag and
    // expert from them as soon as it is constructed.
    claims::ReplyReader reader(*session, {}, dossierFolder);
    EXPECT_EQ(reader.importFile, QStringLiteral("C:\\Winformex\\INFIMP.TXT"));
    EXPECT_TRUE(reader.printCalculation);
    EXPECT_EQ(reader.decoder().standaardExpert, QStringLiteral("EXP1"));
    // Photos lie in the dossier folder unless the program names a folder of its own.
    EXPECT_EQ(reader.photoRoot, QDir(dossierFolder).filePath(QStringLiteral("fotos/")));
    session::app().photoFolder = QStringLiteral("/srv/fotos/");
    EXPECT_EQ(claims::ReplyReader(*session, {}, dossierFolder).photoRoot, QStringLiteral("/srv/fotos/"));
}

INSTANTIATE_TEST_SUITE_P(Engines, LinkSettingsTest, ::testing::ValuesIn(engines()));

class CalculationLogTest : public ClaimsTest { };

TEST_P(CalculationLogTest, LogsARequestedCalculationOnly)
{
    // The time is passed in, so the logged hour is predictable: 14:07:30 is stored as 14:07.
    const QDateTime now(QDate(2026, 3, 1), QTime(14, 7, 30));
    claims::logCalculationRequest(*session, claim(QStringLiteral("000001"), {{"ds_iaudatex", "N"}}), "Jan", now);
    EXPECT_TRUE(rows(schema::doslog).empty());
    const claims::ClaimRecord asked = claim(QStringLiteral("000002"), {{"ds_iaudatex", "J"}});
    claims::logCalculationRequest(*session, asked, QStringLiteral("Jan Peeters"), now);
    // Asking twice gives two rows, not one updated row; their numbers go up by 20, from 000020 to
    // 000040.
    claims::logCalculationRequest(*session, asked, QStringLiteral("Jan Peeters"), now);
    const auto log = rows(schema::doslog);
    ASSERT_EQ(log.size(), 2U);
    const schema::Doslog& dl = schema::doslog;
    EXPECT_EQ(log[0][dl.dl_dossier], QStringLiteral("000002"));
    EXPECT_EQ(log[0][dl.dl_type], QStringLiteral("A"));
    EXPECT_EQ(log[0][dl.dl_typeinfo], QStringLiteral("I"));
    EXPECT_EQ(log[0][dl.dl_uur], QStringLiteral("14:07"));
    EXPECT_EQ(log[0][dl.dl_oms], QStringLiteral("Informex berekening aangevraagd"));
    EXPECT_EQ(log[0][dl.dl_det], QStringLiteral("000020"));
    EXPECT_EQ(log[1][dl.dl_det], QStringLiteral("000040"));
}

INSTANTIATE_TEST_SUITE_P(Engines, CalculationLogTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
