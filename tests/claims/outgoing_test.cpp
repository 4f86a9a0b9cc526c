/*
 * Follows outgoing messages from a claim to the transfer program: an Outgoing gathers items in a
 * batch, write() puts the batch in the export file, and send() hands that file over and waits for
 * a reply. The expected strings fix the message format byte by byte. The transfer program is
 * played by shell scripts in the client folder. Other workstations are forked processes, so that
 * locking is tested between processes and also when a holder is killed.
 */
#include "claims.h"

#include "claims/outgoing.h"
#include "schema/claims.h"
#include "schema/numbering.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::test {
namespace {

// Another workstation: a process that takes the dossier's link and keeps it until it is killed.
struct OtherWorkstation {
    // -1 means there is no child to end, which lets die() be called by a test and again by the
    // destructor.
    pid_t pid = -1;

    explicit OtherWorkstation(const QString& dossierFolder)
    {
        // The child reports through this pipe whether it got the link. The parent waits for that
        // byte, so once the constructor is done the link is known to be held.
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid = fork();
        // The child never leaves this block; otherwise it would run the rest of the test a second
        // time.
        if (pid == 0) {
            ::close(fds[0]);
            claims::LinkLock lock(dossierFolder);
            const char ok = lock.take() ? '1' : '0';
            // _exit skips the destructors and exit handlers copied from the parent, which could
            // otherwise clean up things the parent still uses.
            if (write(fds[1], &ok, 1) != 1)
                _exit(2);
            // pause() returns after a handled signal, hence the loop. The lock lives in this
            // scope, so it stays held until the process is killed.
            for (;;)
                pause();
        }
        ::close(fds[1]);
        char ok = 0;
        EXPECT_EQ(read(fds[0], &ok, 1), 1);
        EXPECT_EQ(ok, '1');
        ::close(fds[0]);
    }
    void die()
    {
        // SIGKILL cannot be caught, so the lock's destructor does not run and nothing is released
        // in an orderly way. waitpid then makes sure the process is really gone before the test
        // goes on.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    // Also covers a test that stops early on a failed ASSERT, which would otherwise leave the
    // child waiting forever.
    ~OtherWorkstation() { die(); }
};

class OutgoingTest : public ClaimsTest {
protected:
    // The two station numbers differ on purpose, so a header shows which of them was used.
    claims::LinkSettings settings() const
    {
        claims::LinkSettings s;
        s.bemiddelaar = QStringLiteral("123456789");
        s.paswoord = QStringLiteral("pw123");
        s.goedkNr = QStringLiteral("077");
        s.stationNr = QStringLiteral("0012");
        s.stationNr2 = QStringLiteral("0099");
        s.bestand = QDir(clientFolder).filePath(QStringLiteral("INFEXP.TXT"));
        s.importBestand = QDir(clientFolder).filePath(QStringLiteral("INFIMP.TXT"));
        return s;
    }
    // Settings without an export file count as not given and are replaced by settings(). A test
    // that wants other values must therefore start from settings() and change those.
    claims::Outgoing link(claims::FieldMap map = {}, claims::LinkSettings s = {})
    {
        if (s.bestand.isEmpty())
            s = settings();
        return claims::Outgoing(*session, s, dossierFolder, std::move(map));
    }
};

TEST(OutgoingItems, ValuesAreConvertedByTypeAndCannotEndTheirItem)
{
    // Outer blanks go, letters become capitals without accents, and @ turns into ^ because it
    // would end the item.
    EXPECT_EQ(claims::fieldValue(Value(QStringLiteral(" rue@x é "))), QStringLiteral("RUE^X E"));
    EXPECT_EQ(claims::fieldValue(Value(Decimal::of("12.50"))), QStringLiteral("12.5"));
    EXPECT_EQ(claims::fieldValue(Value(Decimal::of("3.00"))), QStringLiteral("3"));
    // Day, month and year take two digits each: 5 March 2024 becomes 050324.
    EXPECT_EQ(claims::fieldValue(Value(QDate(2024, 3, 5))), QStringLiteral("050324"));
    EXPECT_EQ(claims::fieldValue(Value(true)), QStringLiteral("Y"));
    // The carriage return and the line feed each become a blank, giving two. Unlike fieldValue,
    // item leaves small letters alone.
    EXPECT_EQ(claims::item(QStringLiteral("P2"), QStringLiteral("a@b\r\nc")), QStringLiteral("P2@a^b  c@"));

    // Lines hold 80 characters with a break between them only: 160 characters give one break and
    // none at the end, 81 leave a second line of one.
    EXPECT_EQ(claims::messageLines(QString(160, QLatin1Char('x'))),
              QString(80, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(80, QLatin1Char('x')));
    EXPECT_EQ(claims::messageLines(QString(81, QLatin1Char('y'))),
              QString(80, QLatin1Char('y')) + QStringLiteral("\r\ny"));
}

TEST_P(OutgoingTest, TheFirstDossierOfABatchGetsTheHeaderAndTheFieldsOfTheMap)
{
    // The batch takes the number after 41, which is the 000042 at the end of the header.
    ClaimsTest::writeFile(QDir(clientFolder).filePath(QStringLiteral("winform.ini")), "[LOT]\r\nNUMBER=41\r\n");
    claims::FieldMapRow empty = exported(QStringLiteral("07"), QStringLiteral(".ds_vmerk"));
    claims::FieldMapRow emptySent = exported(QStringLiteral("08"), QStringLiteral(".ds_vmodel"));
    // Both 07 and 08 are empty in the claim. Only the row with this flag is sent, as 08@@; the
    // other is left out entirely.
    emptySent.doorsturenleeg = true;
    claims::FieldMapRow cut = exported(QStringLiteral("09"), QStringLiteral(".ds_bschlnaam"));
    // Janssens is cut to JANS.
    cut.maxlen = 4;
    claims::FieldMapRow notNow = exported(QStringLiteral("10"), QStringLiteral(".ds_lpolis"));
    // The claim's ds_vkmstand is not "1", so field 10 is skipped although ds_lpolis has a value.
    notNow.expiff = QStringLiteral(".ds_vkmstand = \"1\"");
    // The last row holds an expression that cannot be evaluated. It is reported and left out, and
    // the other fields still go.
    auto out = link({exported(QStringLiteral("05"), QStringLiteral(".ds_vplaat")), empty, emptySent, cut, notNow,
                     exported(QStringLiteral("11"), QStringLiteral(".ds_nonsense +"))});
    const auto first = claim(QStringLiteral("000001"),
                             {{"ds_vplaat", "1-abc@1"},
                              {"ds_bschlnaam", "Janssens"},
                              {"ds_lpolis", "P1"},
                              {"ds_ibstexp", "E"},
                              {"ds_iaudatex", "J"}});
    EXPECT_EQ(out.makeDossierMessage(first, false), QString());
    // After INF the header joins the intermediary's number, password, approval number, station
    // number and batch number without separators. The key is ds_ibstexp, the dossier code, and
    // here an N, with ds_iaudatex set to J.
    EXPECT_EQ(out.batch(),
              QStringLiteral("@H@INF123456789pw1230770012000042@A@504@K@E000001N@05@1-ABC^1@08@@09@JANS@"));
    EXPECT_TRUE(out.shown().contains(QStringLiteral("Ongeldige expressie : .ds_nonsense +")));

    // With an assignment number the key changes form: 4711 is padded to seven digits and followed
    // by the repertory number R9.
    const auto second = claim(QStringLiteral("000002"), {{"ds_uinformopdrnr", 4711}, {"ds_arepertorium", "R9"}});
    // Only what the second dossier adds is compared: no new header, and no @ in front, since the
    // batch already ends with one.
    const QString before = out.batch();
    EXPECT_EQ(out.makeDossierMessage(second, false), QString());
    EXPECT_EQ(out.batch().mid(before.size()), QStringLiteral("A@504@K@0004711R9@08@@"));
}

TEST_P(OutgoingTest, TheNewerClientGetsNoHeaderAndAScreenMessageDrawsItsOwnNumber)
{
    auto s = settings();
    s.winform2 = true;
    auto newer = link({}, s);
    // The screen flag is true here as well, yet no header appears: for the newer client the batch
    // starts directly with the message.
    EXPECT_EQ(newer.makeDossierMessage(claim(QStringLiteral("000001"), {{"ds_ibstexp", "B"}}), true), QString());
    EXPECT_EQ(newer.batch(), QStringLiteral("A@504@K@B000001@"));

    // Messages from a dossier screen and identification requests number their batch from the counter "VIN".
    add(schema::nrpx, {{"nr_cod", "VIN"}, {"nr_master", true}, {"nr_laatste", 6}});
    auto screen = link();
    // The counter goes from 6 to 7, and the header carries the second station number, 0099,
    // instead of 0012.
    EXPECT_EQ(screen.makeDossierMessage(claim(QStringLiteral("000002"), {{"ds_ibstexp", "B"}}), true), QString());
    EXPECT_TRUE(screen.batch().startsWith(QLatin1String("@H@INF123456789pw1230770099000007@")));
    auto request = link();
    // The request goes straight to the export file without a call to write(), and draws the next
    // number, 8, from the same counter.
    EXPECT_EQ(request.makeVinRequest(claim(QStringLiteral("000003"), {{"ds_vchassisnr", "VF1AB"}})), QString());
    EXPECT_TRUE(readFile(settings().bestand).startsWith("@H@INF123456789pw1230770099000008@"));
}

// The mandatory rows, plate and make, block a dossier when empty; the mldleeg row, model, only
// leads to a question.
TEST_P(OutgoingTest, EmptyMandatoryFieldsRefuseTheDossierAndWarnedOnesAsk)
{
    claims::FieldMapRow plate = exported(QStringLiteral("05"), QStringLiteral(".ds_vplaat"));
    plate.oms = QStringLiteral("Nummerplaat");
    plate.verplicht = true;
    claims::FieldMapRow make = exported(QStringLiteral("06"), QStringLiteral(".ds_vmerk"));
    make.oms = QStringLiteral("Merk");
    make.verplicht = true;
    claims::FieldMapRow model = exported(QStringLiteral("07"), QStringLiteral(".ds_vmodel"));
    model.oms = QStringLiteral("Model");
    model.mldleeg = true;

    auto out = link({plate, make, model});
    const auto bare = claim(QStringLiteral("000001"), {{"ds_lnaam", "AG Verzekering"}});
    // Both missing mandatory fields are listed in one message. The empty model is not mentioned
    // yet, and nothing reaches the batch.
    EXPECT_EQ(out.makeDossierMessage(bare, false), QStringLiteral("Niet doorgestuurd"));
    EXPECT_EQ(messages.last(),
              QStringLiteral("Dossier : 000001/AG Verzekering\r\n\r\nVolgende verplichte velden zijn "
                             "niet ingevuld : \r\n\r\nNummerplaat\r\nMerk\r\n"));
    EXPECT_TRUE(out.batch().isEmpty());

    const auto filled = claim(QStringLiteral("000002"), {{"ds_vplaat", "1ABC"}, {"ds_vmerk", "VW"}});
    // The mandatory fields are filled, so now the question about the model comes. No answer has
    // been prepared, and that counts as a refusal.
    EXPECT_EQ(out.makeDossierMessage(filled, false), QStringLiteral("Niet doorgestuurd"));
    EXPECT_TRUE(messages.last().contains(QLatin1String("wenst u door te gaan : \r\n\r\nModel\r\n")));
    // With the answer 6 the same dossier is accepted.
    answers = {6};
    EXPECT_EQ(out.makeDossierMessage(filled, false), QString());
    EXPECT_FALSE(out.batch().isEmpty());
}

TEST_P(OutgoingTest, TheCalculationFollowsTheFieldsWithEveryValueKeptInsideItsItem)
{
    auto out = link();
    add(schema::dosauxgb, {{"au_dossier", "000001"}, {"au_det", "000020"}, {"au_code", "A"}, {"au_waarde", "12"}});
    // This line has both au_prond and au_prae, the next one only au_prae. The expected batch shows
    // the rule: the first sends N3 alone, and N5 is used only where au_prond is empty.
    add(schema::dosauxst,
        {{"au_dossier", "000001"},
         {"au_det", "000020"},
         {"au_bewerking", "RP"},
         {"au_index", "0101"},
         {"au_ae", "10"},
         {"au_prond", "100.5"},
         {"au_prae", "9"}});
    add(schema::dosauxst,
        {{"au_dossier", "000001"},
         {"au_det", "000040"},
         {"au_bewerking", "RP"},
         {"au_index", "0102"},
         {"au_sleet", "10"},
         {"au_prae", "9"}});
    add(schema::dosauxns,
        {{"au_dossier", "000001"},
         {"au_det", "000020"},
         {"au_bewerking", "NS"},
         {"au_index", "9"},
         {"au_prijs", "25"},
         {"au_oms", "bumper@links"},
         {"au_ref", "REF"},
         {"au_aeklas", "2"}});
    const auto d = claim(QStringLiteral("000001"), {{"ds_ibstexp", "E"}, {"ds_iaudatex", "J"}});
    auto s = settings();
    s.winform2 = true;
    auto newer = link({}, s);
    ASSERT_EQ(newer.makeDossierMessage(d, false), QString());
    // Items come in a fixed order: global codes, then the N1 lines, then the P1 lines. Values keep
    // the decimal point (100.5), and short ones are filled with blanks to hold the next value at
    // its place. In P5 the empty work units and wear are written as 0 in front of class 2.
    EXPECT_EQ(newer.batch(),
              QStringLiteral("A@504@K@E000001N@"
                             "M5@A 12@"
                             "N1@RP 010110     0@N3@100.5@"
                             "N1@RP 0102     10 @N5@9@"
                             "P1@NS 9   25      @P2@BUMPER^LINKS@P4@REF            @P5@   0   02@"));
}

TEST_P(OutgoingTest, ALetterHasAKeyPerLineAndAWreckOfferReplacesTheBatch)
{
    auto out = link();
    // A letter needs the assignment number, which this claim lacks.
    EXPECT_EQ(out.makeLetter(claim(QStringLiteral("000001")), QStringLiteral("999"), QStringLiteral("x"), 1),
              QStringLiteral("Dossier heeft geen informexnr"));
    const auto d = claim(QStringLiteral("000002"), {{"ds_uinformopdrnr", 4711}});
    EXPECT_EQ(out.makeLetter(d, QStringLiteral("12345"), QStringLiteral("Beste@\r\n\r\nGroeten"), 3), QString());
    // Three lines of text give three keys, the letter number 003 followed by 01, 02 and 03. The
    // empty middle line has a key but no 07 item, so the spacing of the letter is kept.
    EXPECT_EQ(out.batch(),
              QStringLiteral("A@900@K@12345    00301@17@0004711@16@Y@06@Y@07@BESTE^@"
                             "K@12345    00302@K@12345    00303@07@GROETEN@"));

    out.makeWreckOffer(4711, QStringLiteral("12"), QStringLiteral("850"), QStringLiteral("5"),
                       QStringLiteral("zo@ goed"));
    // Nothing of the letter is left in the batch. The price 850 is padded with zeros to seven
    // digits, while the 12 is filled up with blanks.
    EXPECT_EQ(out.batch(), QStringLiteral("A@524@K@0004711 @05@12       @06@0000850@07@5@10@ZO^ GOED@"));
}

TEST_P(OutgoingTest, WritingCutsTheBatchKeepsACopyWithoutPasswordAndGathersThePhotos)
{
    // The long name takes the batch past 80 characters, so that writing it really has to cut
    // lines.
    auto out = link({exported(QStringLiteral("12"), QStringLiteral(".ds_bschlnaam"))});
    const auto d = claim(QStringLiteral("000003"),
                         {{"ds_uinformopdrnr", 4711},
                          {"ds_ifototype", "T1"},
                          {"ds_bschlnaam", "Vandenbroucke-Vanderstraeten Marie-Louise"}});
    EXPECT_EQ(out.addPhotos(claim(QStringLiteral("000004"))), QStringLiteral("Type foto's niet gedefineerd"));
    // The photo type is set now, but the folder does not exist yet, so there is nothing to send.
    EXPECT_EQ(out.addPhotos(d), QStringLiteral("Geen foto's of informexnr"));
    const QString photos = QDir(dossierFolder).filePath(QStringLiteral("fotos/A000003/Dossier/"));
    // Every file contains its own name, so a copy tells which photo it came from. They are created
    // with b before a to show that the numbering follows the names, and note.txt must be passed
    // over as it is no photo.
    for (const char* name : {"b.jpg", "a.jpg", "skip.jpg", "note.txt"})
        ClaimsTest::writeFile(photos + QString::fromUtf8(name), name);
    // The callback is asked with the bare name, without folder or extension.
    out.photoMaySend = [](const QString& photo) { return photo != QLatin1String("skip"); };
    EXPECT_EQ(out.addPhotos(d), QString());
    EXPECT_EQ(readFile(QDir(clientFolder).filePath(QStringLiteral("fotos/0004711/01.jpg"))), QByteArray("a.jpg"));
    EXPECT_EQ(readFile(QDir(clientFolder).filePath(QStringLiteral("fotos/0004711/02.jpg"))), QByteArray("b.jpg"));
    // The list ends with the number of photos, 02, as skip.jpg was held back. The two failed calls
    // left no lines in it.
    EXPECT_EQ(out.photoList(), QStringLiteral("@123456789pw123\r\n0004711      T1 02\r\n"));

    ASSERT_EQ(out.makeDossierMessage(d, false), QString());
    // Copied first, because a successful write() empties both the batch and the photo list.
    const QString batch = out.batch();
    ASSERT_GT(batch.size(), 80);
    EXPECT_EQ(out.write(), QString());
    EXPECT_EQ(readFile(QDir(clientFolder).filePath(QStringLiteral("INFEXP.TXT"))),
              claims::messageLines(batch).toLatin1());
    EXPECT_TRUE(out.batch().isEmpty());
    EXPECT_TRUE(out.photoList().isEmpty());
    EXPECT_TRUE(out.shown().contains(QStringLiteral("CompPhot locatie niet gedefineerd")));
    // The ini file is written even though the photo program's location is not set, which is only
    // reported.
    EXPECT_TRUE(readFile(QDir(clientFolder).filePath(QStringLiteral("compphot.ini")))
                    .startsWith("[OPTIONS]\r\nID=123456789pw123N\r\n"));
    const QStringList sent
        = QDir(dossierFolder + QStringLiteral("/Informex/Send")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sent.size(), 1);
    const QByteArray copy
        = readFile(dossierFolder + QStringLiteral("/Informex/Send/") + sent[0] + QStringLiteral("/INFEXP.TXT"));
    // The password starts after "@H@INF" and nine digits, 6 + 9 = 15. The copy has five blanks
    // there, so everything behind it keeps its position.
    EXPECT_EQ(copy.mid(15, 5), QByteArray("     "));
    EXPECT_EQ(copy.mid(20), claims::messageLines(batch).toLatin1().mid(20));

    // An existing file is kept unless the user agrees.
    out.makeWreckOffer(1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("x"));
    // No answer is prepared, so the existing file stays. The batch is kept as well, so the write
    // can be tried again.
    EXPECT_EQ(out.write(), QStringLiteral("Fout bij het aanmaken van het exportbestand"));
    EXPECT_FALSE(out.batch().isEmpty());
}

// The client's transfer program is played by a small script that answers in the client folder.
void transferScript(const QString& folder, const QByteArray& body)
{
    // Despite its name it is a shell script, made executable for its owner, and it uses bare file
    // names, so it relies on being started in the client folder.
    const QString path = QDir(folder).filePath(QStringLiteral("WinfTRF.exe"));
    ClaimsTest::writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

TEST_P(OutgoingTest, SendingSucceedsOnlyOnANewReplyAndOnlyOneWorkstationSendsAtATime)
{
    const auto s = settings();
    auto out = link();
    // There is a message but no transfer program yet, and send() says so.
    ClaimsTest::writeFile(s.bestand, "A@504@");
    EXPECT_FALSE(out.send());
    EXPECT_EQ(messages.last(), QStringLiteral("WinFTRF locatie niet gedefineerd"));

    ClaimsTest::writeFile(QDir(clientFolder).filePath(QStringLiteral("JCL")), "JOB\r\n");
    // The reply is a plain copy of what was handed over, so the test can read Data.snd back from
    // the import file.
    transferScript(clientFolder, "cp Data.snd INFIMP.TXT\n");
    {
        claims::LinkLock here(dossierFolder);
        ASSERT_TRUE(here.take());
        EXPECT_FALSE(out.send());
        EXPECT_EQ(messages.last(), QStringLiteral("Informex is in gebruik"));
    }
    OtherWorkstation other(dossierFolder);
    EXPECT_FALSE(out.send());
    EXPECT_EQ(messages.last(), QStringLiteral("Informex is in gebruik"));
    EXPECT_TRUE(QFile::exists(s.bestand));
    // A workstation that dies while it holds the link leaves it free for the next.
    other.die();
    EXPECT_TRUE(out.send());
    // What is handed over is the contents of JCL followed directly by the message file.
    EXPECT_EQ(readFile(s.importBestand), QByteArray("JOB\r\nA@504@"));
    // The message file goes only after a successful transfer; every refused or failed send in this
    // test leaves it in place.
    EXPECT_FALSE(QFile::exists(s.bestand));

    // A transfer that leaves no new reply fails, though the old reply is still there.
    ClaimsTest::writeFile(s.bestand, "A@504@");
    // The script reports success but writes nothing. INFIMP.TXT from the previous send is still
    // there and must not pass for a reply.
    transferScript(clientFolder, "exit 0\n");
    EXPECT_FALSE(out.send());
    EXPECT_TRUE(QFile::exists(s.bestand));

    // While the transfer program still runs nothing is handed over and the message file stays.
    const QString program = QDir(clientFolder).filePath(QStringLiteral("WinfTRF.exe"));
    // Removed first because QFile::copy does not overwrite. A real binary is used so that the
    // running process carries this very path, whereas a script would run as its shell.
    ASSERT_TRUE(QFile::remove(program));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QProcess running;
    running.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    // The file left by the earlier sends is cleared, so that its absence afterwards proves that
    // nothing was handed over.
    QFile::remove(QDir(clientFolder).filePath(QStringLiteral("Data.snd")));
    EXPECT_FALSE(out.send());
    EXPECT_EQ(out.shown().last(), QStringLiteral("Programa in gebruik : ") + QDir::toNativeSeparators(program));
    EXPECT_FALSE(QFile::exists(QDir(clientFolder).filePath(QStringLiteral("Data.snd"))));
    EXPECT_TRUE(QFile::exists(s.bestand));
    running.kill();
    running.waitForFinished();

    // A program that cannot start says why and keeps the message file.
    QFile::setPermissions(QDir(clientFolder).filePath(QStringLiteral("WinfTRF.exe")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Only the growth of the list is checked, not the wording of the reason.
    const auto shownBefore = out.shown().size();
    EXPECT_FALSE(out.send());
    EXPECT_GT(out.shown().size(), shownBefore);
    EXPECT_TRUE(QFile::exists(s.bestand));
}

// A workstation that runs `work` in a process of its own, at the same time as the test goes on; `result`
// waits for it and gives what it wrote back.
struct Workstation {
    pid_t pid = -1;
    int fd = -1;

    // The work runs on a copy of the test's memory. What it changes there, such as messages or a
    // batch, is not seen by the parent, so the returned string is the only way back.
    explicit Workstation(const std::function<QString()>& work)
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid = fork();
        if (pid == 0) {
            ::close(fds[0]);
            const QByteArray out = work().toUtf8();
            const bool written = write(fds[1], out.constData(), static_cast<size_t>(out.size())) == out.size();
            // Leaves without the parent's destructors; status 2 tells result() that the text was
            // not written completely.
            _exit(written ? 0 : 2);
        }
        ::close(fds[1]);
        fd = fds[0];
    }
    // To be called once, as it closes the pipe and collects the child.
    QString result()
    {
        QByteArray out;
        char buffer[512];
        // Reading ends when the child has exited and no write end is open any more, which is why
        // the constructor closes the parent's. Reading comes before waiting, since a child with a
        // full pipe could not exit.
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            out.append(buffer, n);
        ::close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return QString::fromUtf8(out);
    }
};

TEST_P(OutgoingTest, TwoWorkstationsSendingAtOnceSendEveryMessageOnce)
{
    // The client's transfer takes its time and hands everything it is given to the platform.
    ClaimsTest::writeFile(QDir(clientFolder).filePath(QStringLiteral("JCL")), "JOB\r\n");
    // busy marks the time during which the transfer runs, and the two seconds of sleep give the
    // second workstation room to act. platform.txt only grows, so a message sent twice would be
    // counted twice.
    transferScript(clientFolder,
                   "touch busy\ncat Data.snd >> platform.txt\necho >> platform.txt\nsleep 2\n"
                   "cat Data.snd >> INFIMP.TXT\nrm busy\n");
    const claims::FieldMap map {exported(QStringLiteral("10"), QStringLiteral(".ds_bschlnaam"))};
    auto first = link(map);
    auto second = link(map);
    ASSERT_EQ(first.makeDossierMessage(claim(QStringLiteral("000001"), {{"ds_bschlnaam", "JANSSENS"}}), false),
              QString());
    ASSERT_EQ(second.makeDossierMessage(claim(QStringLiteral("000002"), {{"ds_bschlnaam", "PEETERS"}}), false),
              QString());
    // Set before the processes are forked, so both inherit it. The first finds no export file and
    // never has to ask.
    answers = {6}; // the second workstation replaces the message file that the first one is sending

    const QString busy = QDir(clientFolder).filePath(QStringLiteral("busy"));
    // The result has three parts: sent or not, the error from write(), and the messages shown.
    // "sent||" therefore means no error and no message.
    const auto sendAll = [this](claims::Outgoing& out) {
        const QString written = out.write();
        const bool sent = written.isEmpty() && out.send();
        return (sent ? QStringLiteral("sent") : QStringLiteral("not sent")) + QLatin1Char('|') + written
            + QLatin1Char('|') + messages.join(QLatin1Char('|'));
    };
    Workstation one([&] { return sendAll(first); });
    Workstation two([&] {
        // Waits at most 500 times 10 ms, five seconds, for the first transfer to be under way.
        for (int i = 0; i < 500 && !QFile::exists(busy); ++i)
            usleep(10000);
        return sendAll(second);
    });
    EXPECT_EQ(one.result(), QStringLiteral("sent||"));
    // The second may replace the export file, as the empty middle part shows, but is then refused
    // the link.
    EXPECT_EQ(two.result(),
              QStringLiteral("not sent||Exportbestand bestaat reeds, wenst u het te overschrijven ?|"
                             "Informex is in gebruik"));
    const auto sentFor = [this](const char* name) {
        return QString::fromLatin1(readFile(QDir(clientFolder).filePath(QStringLiteral("platform.txt"))))
            .count(QLatin1String(name));
    };
    EXPECT_EQ(sentFor("JANSSENS"), 1);
    // PEETERS was already in the export file during the first transfer, yet it did not slip into
    // what was sent.
    EXPECT_EQ(sentFor("PEETERS"), 0);

    // The message of the workstation that was told to wait is still there, and goes with its next send.
    EXPECT_TRUE(readFile(settings().bestand).contains("PEETERS"));
    auto again = link(map);
    // Both processes have ended by now, so the link is free; the new Outgoing has an empty batch
    // and sends the file it finds.
    EXPECT_TRUE(again.send());
    EXPECT_EQ(sentFor("JANSSENS"), 1);
    EXPECT_EQ(sentFor("PEETERS"), 1);
    EXPECT_FALSE(QFile::exists(settings().bestand));
}

INSTANTIATE_TEST_SUITE_P(Engines, OutgoingTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
