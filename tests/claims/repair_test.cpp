#include "claims.h"

#include "claims/link.h"
#include "claims/outgoing.h"
#include "claims/repairlink.h"
#include "platform/data/session.h"
#include "platform/os/secrets.h"
#include "routines/host.h"
#include "schema/claims.h"
#include "schema/customers.h"
#include "schema/projects.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace orv::test {
namespace {

using claims::Change;
using claims::RepairLink;

const schema::FPjhpx& pj = schema::f_pjhpx;

// The toolbox is played by a small script in the place of the Java runtime: it notes its arguments and what
// it was given, and answers with reply.txt from its folder when there is one.
const QByteArray kToolbox = R"sh(#!/bin/sh
here="$(dirname "$0")"
printf '%s\n' "$@" > "$here/args.txt"
for a in "$@"; do
  case "$a" in
    -inputPath=*) in="${a#-inputPath=}" ;;
    -outputPath=*) out="${a#-outputPath=}" ;;
  esac
done
case "$2" in
  *HTB-data.jar) cp "${in}data.txt" "$here/sent.txt"; [ -f "$here/reply.txt" ] && cp "$here/reply.txt" "${out}result.txt" ;;
  *HTB-pictures.jar) (cd "$in" && ls */*) > "$here/photos.txt"; [ -f "$here/nophotoreply" ] || touch "${out}result.txt" ;;
esac
exit 0
)sh";

// Fixture for the repair link. A test changes settings, map or the toolbox folder first and calls
// link() afterwards, then compares table rows through the helpers below.
class RepairTest : public ClaimsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the folders and table rows below build on what it
        // prepares.
        ClaimsTest::SetUp();
        // The key folder has to be set before the encryptSecret() calls below, since the link
        // later decrypts those passwords; the tests expect the plain apw1, fpw, apw2 and hpw back.
        os::setSecretKeyFolder(dossierFolder);
        settings.communicationFolder = QDir(dossierFolder).filePath(QStringLiteral("comm"));
        settings.toolboxFolder = QDir(dossierFolder).filePath(QStringLiteral("toolbox"));
        // The blanks and capitals are deliberate: the toolbox arguments are expected as
        // -environment=test and -agreement=077, so the link has to trim both values and lower the
        // case of the first.
        settings.environment = QStringLiteral(" TEST ");
        settings.agreement = QStringLiteral(" 077 ");
        settings.java = toolbox(QStringLiteral("java"));
        writeFile(settings.java, kToolbox);
        // Without the execute bit the system would refuse to start the script as a program.
        QFile::setPermissions(settings.java, QFile::permissions(settings.java) | QFileDevice::ExeOwner);

        // The firm's own login, marked by il_eigen. Its counter stands at 10, so the first request
        // drawn from it carries 000011.
        add(schema::informex_logins,
            {{"il_intermed", "FIRMA"},
             {"il_eigen", true},
             {"il_nr", 10},
             {"il_access_nr", "ACC1"},
             {"il_access_pw", os::encryptSecret(QStringLiteral("apw1"))},
             {"il_intermed_pw", os::encryptSecret(QStringLiteral("fpw"))}});
        // The login of maker H01, which the seeded project names in ph_hersteller. Its counter of
        // 40 differs clearly from the firm's 10, so a number drawn from the wrong login shows up
        // at once.
        add(schema::informex_logins,
            {{"il_intermed", "H01"},
             {"il_nr", 40},
             {"il_access_nr", "ACC2"},
             {"il_access_pw", os::encryptSecret(QStringLiteral("apw2"))},
             {"il_intermed_pw", os::encryptSecret(QStringLiteral("hpw"))}});
        // The accents are there for the folding: this name has to leave as CARROSSERIE SERENITE.
        add(schema::klpx, {{"kl_cod", "000001"}, {"kl_nam", "Carrosserie Sérénité"}});
        add(schema::f_plpx, {{"pl_code", "000010"}, {"pl_klt", "000001"}, {"pl_chassis", "YV1CHASSIS123"}});
        // The platform number 0042 is what block 4 of the reply carries, and it leads back to the
        // code AXA.
        add(schema::f_vzpx, {{"vz_cod", "AXA"}, {"vz_nam", "AXA Belgium"}, {"vz_nrwinform", "0042"}});
        // The name holds an ampersand and angle brackets to exercise the folding. Of the stored
        // calculation text, the message takes over the part from @M5 on; the key in front of it
        // does not come along.
        add(pj,
            {{"ph_nr", "000123"},
             {"ph_klt", "000001"},
             {"ph_wagen", "000010"},
             {"ph_hersteller", "H01"},
             {"ph_klnam", "Garage Lamel & Zonen <B>"},
             {"ph_infopad_gegevens", "@K@P000123@M5@01 12@"}});

        // An import entry gives number, block, first and last column, target field and
        // description. Columns count from 1 and both ends are included, so entry 20 reads the 30
        // characters 4 to 33 of block 3. The lines below and some tests address entries by
        // position, so a new entry belongs at the end unless those indexes move with it.
        map = {
            exported(QStringLiteral("10"), QStringLiteral(".ph_klnam")),
            exported(QStringLiteral("11"), QStringLiteral("klpx.kl_nam")),
            exported(QStringLiteral("12"), QStringLiteral(".ph_dong")),
            imported(QStringLiteral("98"), 3, 3, 3, QStringLiteral(".ph_informex_afgesloten"),
                     QStringLiteral("Afgesloten")),
            imported(QStringLiteral("20"), 3, 4, 33, QStringLiteral(".ph_merk"), QStringLiteral("Merk")),
            imported(QStringLiteral("21"), 3, 34, 39, QStringLiteral(".ph_dong"), QStringLiteral("Datum ongeval")),
            imported(QStringLiteral("22"), 3, 40, 47, QStringLiteral(".ph_inf_bedrag_divuren"),
                     QStringLiteral("Diverse uren")),
            imported(QStringLiteral("23"), 3, 48, 53, QStringLiteral(".ph_uurlkt"), QStringLiteral("Uurloon")),
            imported(QStringLiteral("24"), 3, 54, 73, QStringLiteral(".ph_chassis"), QStringLiteral("Chassis")),
            imported(QStringLiteral("30"), 4, 3, 6, QStringLiteral(".ph_vzm"), QStringLiteral("Maatschappij")),
            imported(QStringLiteral("31"), 4, 7, 11, QStringLiteral(".ph_expev"), QStringLiteral("Expert")),
            imported(QStringLiteral("32"), 4, 12, 16, QStringLiteral(".ph_mak"), QStringLiteral("Makelaar")),
            imported(QStringLiteral("40"), 4, 120, 137, QStringLiteral(".ph_expdos"), QStringLiteral("Dossier expert")),
            imported(QStringLiteral("50"), 52, 125, 140, QStringLiteral(".ph_polnr"), QStringLiteral("Polis"))};
        // Entry 12 is sent even when its field is empty; the unset accident date then goes out as
        // blanks between slashes.
        map[2].doorsturenleeg = true;
        // Positions 6 and 7 are entries 22 and 23, amounts sent without a decimal point: 00020000
        // becomes 200 and 005000 becomes 50.
        for (int i : {6, 7})
            map[static_cast<size_t>(i)].impfunctie = QStringLiteral("$ / 100");
        // Positions 9 to 11 are entries 30 to 32, whose text is a platform number to be looked up
        // in a table of relations instead of being stored as it stands.
        map[9].infrelatie = QStringLiteral("V");
        map[10].infrelatie = QStringLiteral("E");
        map[11].infrelatie = QStringLiteral("M");
    }

    QString toolbox(const QString& name) const { return QDir(settings.toolboxFolder).filePath(name); }

    // Gives a link with a fixed user and a fixed date, so that results do not depend on the day of
    // the run. The callback keeps the names of result files in the fixture instead of opening a
    // window, and so ties the link to the life of the fixture.
    RepairLink link()
    {
        RepairLink l(*session, settings, dossierFolder, map);
        l.user = QStringLiteral("JP");
        l.userName = QStringLiteral("Jan Peeters");
        l.today = QDate(2026, 6, 1);
        l.showResult = [this](const QString& file) { results.push_back(file); };
        return l;
    }

    // Fetches a project through the code index. The key is padded to the index width of 8, so
    // 000123 is sought with two blanks behind it. The check is an EXPECT because an ASSERT can't
    // be used in a function that returns a value.
    data::Record project(const QString& code = QStringLiteral("000123"))
    {
        auto& area = session->select(pj);
        area.setOrder(pj.code.index);
        EXPECT_TRUE(area.seek(code.leftJustified(8), true));
        return area.current();
    }

    // The data record of a reply about project 000123 with every block the decoder reads; `change` edits it.
    static QStringList projectLines(const std::function<void(QStringList&)>& change = {})
    {
        // A pair gives the column, counted from 1, and the text that starts there. The order of
        // the lines matters to callers that edit by index: 1 is block 3, 4 is block 6 and 5 is
        // block 23. In block 4 the text from column 120 fills the line up to column 132, while its
        // field reaches to 137; the last five characters, 23456, come from column 3 of block 5.
        QStringList lines {
            blockLine(1, {{12, QStringLiteral("260530")}}),
            blockLine(3,
                      {{3, QStringLiteral("Y")},
                       {4, QStringLiteral("VOLVO")},
                       {34, QStringLiteral("260214")},
                       {40, QStringLiteral("00020000")},
                       {48, QStringLiteral("005000")},
                       {54, QStringLiteral("YV1CHASSIS123")}}),
            blockLine(4,
                      {{3, QStringLiteral("0042")},
                       {7, QStringLiteral("00099")},
                       {12, QStringLiteral("00777")},
                       {75, QStringLiteral("MAKELAARS BV")},
                       {120, QStringLiteral("EXP-2026-0001")}}),
            blockLine(5, {{3, QStringLiteral("23456")}, {34, QStringLiteral("0321234567")}}),
            blockLine(6, {{52, QStringLiteral("123")}}),
            blockLine(23, {{50, QStringLiteral("260601")}}),
            blockLine(28, {{11, QStringLiteral("000100")}}),
            blockLine(52, {{125, QStringLiteral("POL-1234")}}),
            blockLine(54, {{3, QStringLiteral("XYZ")}}),
            blockLine(77, {{3, QStringLiteral("ONBEKEND BLOK")}}),
        };
        // An empty std::function throws when it is called, so the default argument has to be
        // tested first.
        if (change)
            change(lines);
        return lines;
    }

    // A reply: per data record its calculation list, the record and the processing list, then the trailer.
    static QByteArray reply(const std::vector<QStringList>& records, int calculationLines = 5)
    {
        // One record yields two lists around its data: the calculation between HD09S and HD09R,
        // and the processing list after HD99L. The number of calculation lines is a parameter
        // because the waiting row records whether that list is complete, and three lines are too
        // few for that.
        QStringList all {QStringLiteral("HEADER")};
        for (const QStringList& record : records) {
            all.push_back(QStringLiteral("HD09S@HL@"));
            for (int i = 0; i < calculationLines; ++i)
                all.push_back(QStringLiteral("BEREKENING %1").arg(i + 1));
            all.push_back(QStringLiteral("HD09R@HL@"));
            // The record is copied since its first line gets a form feed in front, and the
            // caller's list is a const reference.
            QStringList body = record;
            body[0] = QStringLiteral("\f") + body[0];
            all += body;
            all += {QStringLiteral("HD99L@HL@"), QStringLiteral("INF504 VERWERKT")};
        }
        all.push_back(kTrailer);
        // Latin-1 gives one byte for a character, which keeps the columns of the blocks in place
        // in the file.
        return joinLines(all).toLatin1();
    }

    // Reads the project back by walking the table's rows, with the padding of the number trimmed
    // for the comparison. A missing project is recorded as a failure and an empty record is
    // returned, so the caller's remaining checks still run.
    data::Record stored(const QString& code = QStringLiteral("000123"))
    {
        for (const data::Record& r : rows(pj))
            if (r[pj.ph_nr].trimmed() == code)
                return r;
        ADD_FAILURE() << "no project " << code.toStdString();
        return data::Record(pj);
    }

    QStringList eventsOf(RepairLink& l) const
    {
        QStringList out;
        for (const auto& e : l.events().events)
            out.push_back(e.event + QLatin1Char(' ') + e.dossier);
        return out;
    }

    // Gives a log row as project, colon and text, in the order of the rows; some tests rely on
    // that order when they look at the last one.
    QStringList logged()
    {
        QStringList out;
        for (const data::Record& r : rows(schema::doslog))
            out.push_back(r[schema::doslog.dl_dossier].trimmed() + QLatin1Char(':') + r[schema::doslog.dl_oms]);
        return out;
    }

    // A reading that is not tied to a project has an empty number, so its text starts with a
    // blank, as in " READ".
    QStringList readTypes()
    {
        QStringList out;
        for (const data::Record& r : rows(schema::dosinf))
            out.push_back(r[schema::dosinf.di_dossier].trimmed() + QLatin1Char(' ')
                          + r[schema::dosinf.di_type].trimmed());
        return out;
    }

    // Passed to the links that link() creates; the toolbox path in it also tells the tests where
    // the script leaves its notes.
    claims::ToolboxSettings settings;
    claims::FieldMap map;
    // Files the link asked to show, one entry for a call of showResult.
    QStringList results;
};

TEST_P(RepairTest, RequestsAskUnderTheFirmsLoginAndEveryLoginDrawsANewSendingNumber)
{
    auto l = link();
    // An empty text means success here, and any other text is the reason for refusal.
    EXPECT_EQ(l.readMailbox(), QString());
    EXPECT_EQ(l.batch(), QStringLiteral("@A@000@K@09@"));
    EXPECT_EQ(l.login().intermediary, QStringLiteral("FIRMA"));
    EXPECT_EQ(l.login().accessPw, QStringLiteral("apw1"));
    EXPECT_EQ(l.login().intermediaryPw, QStringLiteral("fpw"));
    // The counter is stepped before it is used and padded to six digits: 10 in the row becomes
    // 000011 in the login.
    EXPECT_EQ(l.login().counter, QStringLiteral("000011"));
    EXPECT_EQ(l.readMailbox(QDate(2024, 3, 5)), QString());
    // The day is written as day, month and two-digit year, and stands both as start and as end of
    // the period. The new request also replaces the earlier one, unlike a project message, which
    // makes the next one wait.
    EXPECT_EQ(l.batch(), QStringLiteral("@A@000@K@09@05@050324@06@050324@"));
    EXPECT_EQ(l.login().counter, QStringLiteral("000012"));
    EXPECT_EQ(l.readInsurers(), QStringLiteral(""));
    EXPECT_EQ(l.batch(), QStringLiteral("@A@903@K@001@"));
    // A request belongs to no project, and this empty number is what later sends a reply to the
    // waiting table instead of into a project.
    EXPECT_TRUE(l.dossiernr().isEmpty());

    // Without the firm's own login nothing is asked.
    auto& logins = session->select(schema::informex_logins);
    // The mark is taken off both logins, so that H01 can't serve as a replacement for the firm's.
    for (logins.goTop(); !logins.eof(); logins.skip()) {
        logins.set(schema::informex_logins.il_eigen, false);
        logins.commit();
    }
    EXPECT_EQ(l.readMailbox(), QStringLiteral("Geen eigen login voor Informex"));
    // The refused request also clears the batch, so the insurers' request from before can't go out
    // in its place.
    EXPECT_TRUE(l.batch().isEmpty());
}

TEST_P(RepairTest, AProjectsMessageCarriesItsKeyItsFoldedValuesAndItsCalculation)
{
    auto l = link();
    ASSERT_EQ(l.makeProjectMessage(project()), QString());
    // Traced on the first name: letters become capitals, the ampersand a blank, the opening
    // bracket a minus and the closing one a plus, so "& Zonen <B>" ends as "  ZONEN -B+" after the
    // blank that was already there.
    EXPECT_EQ(l.batch().toStdString(),
              "@A@504@K@D000123N@10@GARAGE LAMEL   ZONEN -B+@11@CARROSSERIE SERENITE@"
              "12@  /  /  @M5@01 12@");
    EXPECT_EQ(l.dossiernr(), QStringLiteral("000123"));
    EXPECT_EQ(l.login().counter, QStringLiteral("000041"));

    // One project per send: another waits until this one went.
    add(pj, {{"ph_nr", "000124"}, {"ph_klt", "000001"}, {"ph_wagen", "000010"}});
    const QString waiting = l.batch();
    EXPECT_EQ(l.makeProjectMessage(project(QStringLiteral("000124"))), QStringLiteral("Niet doorgestuurd"));
    EXPECT_EQ(l.batch(), waiting);
    EXPECT_EQ(l.dossiernr(), QStringLiteral("000123"));

    // A project with a platform number is keyed by it; an unknown customer stops the message, not the counter.
    auto other = link();
    auto numbered = project();
    // Of the platform number the last seven digits form the key, so 12345678 gives 2345678N,
    // without the D that goes before the firm's own number.
    numbered.set(pj.ph_inform_nr, QStringLiteral("12345678"));
    numbered.set(pj.ph_klt, QStringLiteral("999999"));
    // The result has three forms: an empty text for a message that is ready, a text for a refusal
    // to report, and no value when the link has already shown the reason itself.
    EXPECT_EQ(other.makeProjectMessage(numbered), std::nullopt);
    EXPECT_EQ(other.shown().last(), QStringLiteral("Ongeldige klant"));
    EXPECT_TRUE(other.batch().isEmpty());
    numbered.set(pj.ph_klt, QStringLiteral("000001"));
    ASSERT_EQ(other.makeProjectMessage(numbered), QString());
    EXPECT_TRUE(other.batch().startsWith(QLatin1String("@A@504@K@2345678N@")));
    // The second message of a login steps its counter.
    EXPECT_EQ(other.login().counter, QStringLiteral("000043"));
    // The first link drew 41, the attempt with the unknown customer 42 and the good message 43;
    // the row holds the last number drawn.
    for (const data::Record& r : rows(schema::informex_logins))
        if (r[schema::informex_logins.il_intermed].trimmed() == QLatin1String("H01"))
            EXPECT_EQ(r[schema::informex_logins.il_nr].toInt(), 43);

    // A counter whose row is held elsewhere or gone draws nothing and says so.
    auto third = link();
    // The unknown customer is used again so that this link draws a counter but keeps an empty
    // batch. That gives a known number to compare with after the two refusals below.
    numbered.set(pj.ph_klt, QStringLiteral("999999"));
    EXPECT_EQ(third.makeProjectMessage(numbered), std::nullopt);
    const QString taken = third.login().counter;
    numbered.set(pj.ph_klt, QStringLiteral("000001"));
    {
        // A second session on the same database plays the other workstation; a lock taken through
        // the link's own session would not show the conflict.
        data::DataSession elsewhere(db);
        auto& held = elsewhere.select(schema::informex_logins);
        ASSERT_TRUE(held.seek(schema::informex_logins.code, QStringLiteral("H01").leftJustified(10), true));
        ASSERT_TRUE(held.tryLock());
        EXPECT_EQ(third.makeProjectMessage(numbered), QStringLiteral("Login voor Informex in gebruik : H01"));
        // The row is removed while it is still held, so the next attempt meets a missing login and
        // not a locked one.
        held.remove();
    }
    EXPECT_EQ(third.makeProjectMessage(numbered), QStringLiteral("Login voor Informex niet gevonden : H01"));
    // A refusal leaves the number drawn earlier in place, and no half-built message remains in the
    // batch.
    EXPECT_EQ(third.login().counter, taken);
    EXPECT_TRUE(third.batch().isEmpty());
}

TEST_P(RepairTest, EmptyMandatoryFieldsStopTheMessageAndWarnedOnesAreAsked)
{
    // The seeded project has no policy number, make or ph_nrpl, so all three added entries are
    // empty when the message is built.
    map.push_back(exported(QStringLiteral("60"), QStringLiteral(".ph_polnr")));
    map.back().verplicht = true;
    map.back().oms = QStringLiteral("Polis");
    for (const char* warned : {".ph_merk", ".ph_nrpl"}) {
        map.push_back(exported(QStringLiteral("61"), QString::fromUtf8(warned)));
        map.back().mldleeg = true;
        // Cutting four characters takes off ".ph_" and leaves merk and nrpl as the names to expect
        // in the question.
        map.back().oms = QString::fromUtf8(warned).mid(4);
    }
    auto l = link();
    // With mandatory and warned fields empty together, the last message names the mandatory one
    // alone.
    EXPECT_EQ(l.makeProjectMessage(project()), QStringLiteral("Niet doorgestuurd"));
    EXPECT_EQ(messages.last(),
              QStringLiteral("Dossier : 000123/\r\n\r\nVolgende verplichte velden zijn niet ingevuld : "
                             "\r\n\r\nPolis\r\n"));
    // Third from the end is the mandatory entry, since the two warned ones were added after it.
    map.erase(map.end() - 3);
    auto warnedOnly = link();
    // The answers are the numbers of the message box buttons: 7 is No and 6 is Yes.
    answers = {7};
    EXPECT_EQ(warnedOnly.makeProjectMessage(project()), QStringLiteral("Niet doorgestuurd"));
    // Both fields stand in one question, so a single answer decides for the whole message.
    EXPECT_TRUE(messages.last().endsWith(QLatin1String("wenst u door te gaan : \r\n\r\nmerk\r\nnrpl\r\n")));
    answers = {6};
    // Answering No left nothing waiting in the batch, otherwise this second attempt on the same
    // link would be refused.
    EXPECT_EQ(warnedOnly.makeProjectMessage(project()), QString());
}

TEST_P(RepairTest, AProjectSentThroughTheToolboxIsUpdatedFromItsReply)
{
    // The reply has to lie ready before write(), because the script copies it to the Out folder
    // during its run.
    writeFile(toolbox(QStringLiteral("reply.txt")), reply({projectLines()}));
    auto l = link();
    ASSERT_EQ(l.makeProjectMessage(project()), QString());
    // Kept for the comparison below, since write() empties the batch.
    const QString batch = l.batch();
    ASSERT_EQ(l.write(), QString()) << l.shown().join(QLatin1Char('|')).toStdString();

    // The toolbox got the login and the folders as arguments of their own, and the message in 80-column lines.
    const QString comm = settings.communicationFolder + QStringLiteral("/Communicatie/");
    // The script writes one argument to a line, so splitting leaves an empty last item after the
    // final line break. The jar has to stay the second argument, as the script chooses its
    // behaviour by it.
    EXPECT_EQ(
        QString::fromLatin1(readFile(toolbox(QStringLiteral("args.txt")))).split(QLatin1Char('\n')),
        (QStringList {QStringLiteral("-jar"), toolbox(QStringLiteral("HTB-data.jar")), QStringLiteral("-accessNr=ACC2"),
                      QStringLiteral("-accessPass=apw2"), QStringLiteral("-intermediary=H01"),
                      QStringLiteral("-password=hpw"), QStringLiteral("-environment=test"),
                      QStringLiteral("-agreement=077"), QStringLiteral("-checkDigit=000041"),
                      QStringLiteral("-inputPath=") + comm + QStringLiteral("Data/In/"),
                      QStringLiteral("-outputPath=") + comm + QStringLiteral("Data/Out/"), QString()}));
    EXPECT_EQ(readFile(toolbox(QStringLiteral("sent.txt"))), claims::messageLines(batch).toLatin1());
    EXPECT_TRUE(l.batch().isEmpty());
    // Both directions are kept: the message under Send and the reply under Receive, one folder for
    // one exchange.
    const QStringList sent
        = QDir(dossierFolder + QStringLiteral("/Informex/Send")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(
        QFile::exists(dossierFolder + QStringLiteral("/Informex/Send/") + sent[0] + QStringLiteral("/data.txt")));
    const QStringList received
        = QDir(dossierFolder + QStringLiteral("/Informex/Receive")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].startsWith(QLatin1String("result.txt-D")));

    // The reply went into the project.
    const data::Record p = stored();
    // The values follow from the map. The date 260214 is read as year, month and day, the Y in
    // column 3 becomes true, and 00020000 divided by 100 gives 200.
    EXPECT_EQ(p[pj.ph_merk], QStringLiteral("VOLVO"));
    EXPECT_EQ(p[pj.ph_dong], QDate(2026, 2, 14));
    EXPECT_TRUE(p[pj.ph_informex_afgesloten]);
    EXPECT_TRUE(p[pj.ph_derde]);
    EXPECT_EQ(p[pj.ph_inf_bedrag_divuren], Decimal(200));
    EXPECT_EQ(p[pj.ph_uurlkt], Decimal(4)); // 200 at a rate of 50
    // The record holds 0042; what is stored is the code of the insurer with that platform number.
    EXPECT_EQ(p[pj.ph_vzm], QStringLiteral("AXA"));
    EXPECT_EQ(p[pj.ph_expev], QString()); // an expert the firm does not know
    // No broker had the number 00777, so one was added with the code 000777, its name from block 4
    // and its telephone number from block 5.
    EXPECT_EQ(p[pj.ph_mak], QStringLiteral("000777"));
    EXPECT_EQ(p[pj.ph_expdos], QStringLiteral("EXP-2026-000123456")); // block 04 runs on into block 05
    EXPECT_EQ(p[pj.ph_polnr], QStringLiteral("POL-1234")); // block 52 does not run on into block 54
    EXPECT_TRUE(p[pj.ph_informex_datum_update].isValid());
    const auto brokers = rows(schema::f_makpx);
    ASSERT_EQ(brokers.size(), 1U);
    EXPECT_EQ(brokers[0][schema::f_makpx.ma_nam], QStringLiteral("MAKELAARS BV"));
    EXPECT_EQ(brokers[0][schema::f_makpx.ma_tel], QStringLiteral("0321234567"));
    EXPECT_EQ(brokers[0][schema::f_makpx.ma_nrwinform], QStringLiteral("00777"));

    QStringList changes;
    for (const Change& c : l.changes())
        changes.push_back(c.dossier + QLatin1Char(' ') + c.informex + QLatin1Char('=') + c.oldValue + QLatin1Char('>')
                          + c.newValue);
    // The list of changes shows values in a form for display: a truth value as N or J, and text in
    // small letters although VOLVO is stored. A failed lookup appears as an entry with ERROR in
    // place of a value.
    EXPECT_TRUE(changes.contains(QStringLiteral("000123 98=N>J")));
    EXPECT_TRUE(changes.contains(QStringLiteral("000123 20=>volvo")));
    EXPECT_TRUE(changes.contains(QStringLiteral("000123 31=>ERROR informexnr niet gevonden : 00099")));
    EXPECT_EQ(eventsOf(l),
              (QStringList {QStringLiteral("XSL 000123"), QStringLiteral("XWZ 000123"), QStringLiteral("XOD 000123")}));
    // One reply leaves four rows: the reading of the file, the reading of the record, and its two
    // lists. The count of 8 further down rests on this.
    EXPECT_EQ(readTypes(),
              (QStringList {QStringLiteral(" READ"), QStringLiteral("000123 READ"), QStringLiteral("000123 LIST 9S"),
                            QStringLiteral("000123 LIST 99L")}));
    EXPECT_EQ(results.size(), 1U);
    // The calculation and processing lists are left for the result form, under the project.
    ASSERT_EQ(l.records().size(), 2U);
    EXPECT_EQ(l.records()[0].dossier, QStringLiteral("000123"));
    EXPECT_EQ(l.records()[1].dossier, QStringLiteral("000123"));

    // A second reply without a rate leaves the hours alone; the second message steps the login's counter.
    writeFile(toolbox(QStringLiteral("reply.txt")), reply({projectLines([](QStringList& lines) {
                  // Blanks out columns 48 to 53, the hourly rate. The text from column 54 on stays
                  // where it was, so the chassis is still read correctly.
                  lines[1] = lines[1].left(47) + QString(6, u' ') + lines[1].mid(53);
              })}));
    ASSERT_EQ(l.makeProjectMessage(project()), QString());
    ASSERT_EQ(l.write(), QString());
    // The amount of 200 arrives again, but without a rate there is nothing to divide by, so the 4
    // hours from the first reply remain.
    EXPECT_EQ(stored()[pj.ph_uurlkt], Decimal(4));
    EXPECT_TRUE(readFile(toolbox(QStringLiteral("args.txt"))).contains("-checkDigit=000042\n"));
    EXPECT_EQ(rows(schema::dosinf).size(), 8U);

    // A toolbox that leaves no reply: "mislukt", and the message is gone from the outgoing text.
    QFile::remove(toolbox(QStringLiteral("reply.txt")));
    ASSERT_EQ(l.makeProjectMessage(project()), QString());
    // The result of the previous run must not be taken for a new reply: the script now leaves
    // none, and the link has to notice.
    EXPECT_EQ(l.write(), QStringLiteral("mislukt"));
    EXPECT_TRUE(l.batch().isEmpty());
}

TEST_P(RepairTest, WhileAnotherWorkstationUsesTheExchangeFoldersNothingIsSentAndTheMessageWaits)
{
    writeFile(toolbox(QStringLiteral("reply.txt")), reply({projectLines()}));
    // The other workstation's send: its message in the In folder and its reply in the Out folder.
    const QString comm = settings.communicationFolder + QStringLiteral("/Communicatie/");
    // These files show whether the link touches the folders before it holds the lock; clearing or
    // overwriting them would destroy the other station's exchange.
    writeFile(comm + QStringLiteral("Data/In/data.txt"), "@A@504@K@D000999N@");
    writeFile(comm + QStringLiteral("Data/Out/result.txt"), "theirs");
    writeFile(comm + QStringLiteral("Fotos/Out/result.txt"), "theirs");
    auto l = link();
    ASSERT_EQ(l.makeProjectMessage(project()), QString());
    const QString batch = l.batch();
    const data::Record p = project();
    {
        // The lock is taken on the same dossier folder as the link's and is given up at the end of
        // this block.
        claims::LinkLock other(dossierFolder);
        ASSERT_TRUE(other.take());
        EXPECT_EQ(l.write(), QStringLiteral("Informex is in gebruik"));
        // This project has no platform number, which would be refused with another text. Getting
        // this answer shows that the lock is tried before the project is looked at.
        EXPECT_EQ(l.sendPhotos(p), QStringLiteral("Informex is in gebruik"));
        EXPECT_EQ(messages.last(), QStringLiteral("Informex is in gebruik"));
        EXPECT_EQ(l.batch(), batch);
        EXPECT_EQ(readFile(comm + QStringLiteral("Data/In/data.txt")), QByteArray("@A@504@K@D000999N@"));
        EXPECT_EQ(readFile(comm + QStringLiteral("Data/Out/result.txt")), QByteArray("theirs"));
        EXPECT_EQ(readFile(comm + QStringLiteral("Fotos/Out/result.txt")), QByteArray("theirs"));
        // The script writes this file whenever it runs, so its absence shows that the toolbox was
        // not started.
        EXPECT_FALSE(QFile::exists(toolbox(QStringLiteral("args.txt"))));
        EXPECT_EQ(stored()[pj.ph_merk], QString());
    }
    // Once the link is free the message goes, and its own reply is read.
    ASSERT_EQ(l.write(), QString()) << l.shown().join(QLatin1Char('|')).toStdString();
    // What was sent is the message that had been waiting, and VOLVO comes from its own reply; the
    // text "theirs" was not read as one.
    EXPECT_EQ(readFile(toolbox(QStringLiteral("sent.txt"))), claims::messageLines(batch).toLatin1());
    EXPECT_EQ(stored()[pj.ph_merk], QStringLiteral("VOLVO"));
}

TEST_P(RepairTest, WhatTheDecoderCannotReadIsLoggedAndTheRestIsStored)
{
    // This broker has the code 000777 but another platform number. The lookup of 00777 therefore
    // fails, and the code a new broker would get is already taken.
    add(schema::f_makpx, {{"ma_cod", "000777"}, {"ma_nam", "Andere makelaar"}, {"ma_nrwinform", "00555"}});
    auto l = link();
    // Making the message ties the link to project 000123. The file is then decoded directly,
    // without a run of the toolbox.
    ASSERT_EQ(l.makeProjectMessage(project()), QString());

    // A date of four digits, an amount with a letter, a broker whose code another broker has.
    const QString path = QDir(clientFolder).filePath(QStringLiteral("result.txt"));
    // The whole line of block 3 is replaced, so rate and chassis are blank too. The faulty date
    // and amount share the line with a good make, to show that one bad field does not stop the
    // others.
    writeFile(path, reply({projectLines([](QStringList& lines) {
                  lines[1] = blockLine(3,
                                       {{3, QStringLiteral("N")},
                                        {4, QStringLiteral("VOLVO")},
                                        {34, QStringLiteral("2602")},
                                        {40, QStringLiteral("0002A000")}});
              })}));
    l.decode(path);
    const data::Record p = stored();
    EXPECT_EQ(p[pj.ph_merk], QStringLiteral("VOLVO"));
    // A refused value is not stored in part: the date stays unset and the amount stays 0.
    EXPECT_FALSE(p[pj.ph_dong].isValid());
    EXPECT_EQ(p[pj.ph_inf_bedrag_divuren], Decimal(0));
    EXPECT_EQ(p[pj.ph_mak], QString());
    // No second broker was added under the taken code, and the project's broker stays empty.
    EXPECT_EQ(rows(schema::f_makpx).size(), 1U);
    const QStringList log = logged();
    EXPECT_TRUE(log.contains(QStringLiteral("000123:Ongeldige waarde voor Datum ongeval (21) : '2602'")));
    EXPECT_TRUE(log.contains(QStringLiteral("000123:Ongeldige waarde voor Diverse uren (22) : '0002A000'")));
    QStringList errors;
    for (const Change& c : l.changes())
        if (c.error)
            errors.push_back(c.informex + QLatin1Char(' ') + c.newValue);
    EXPECT_TRUE(errors.contains(QStringLiteral("32 ERROR informexnr niet gevonden : 00777")));
    EXPECT_TRUE(errors.contains(QStringLiteral("31 ERROR informexnr niet gevonden : 00099")));

    // A file cut short has no trailer: nothing is read, and the log says why.
    QByteArray cut = reply({projectLines()});
    // The bytes are taken from the end because that is where the trailer stands, by which a
    // complete file is recognised.
    cut.chop(40);
    writeFile(path, cut);
    const auto before = rows(schema::dosinf).size();
    l.decode(path);
    // Even the general READ row is missing, so the check for completeness comes before anything is
    // recorded.
    EXPECT_EQ(rows(schema::dosinf).size(), before);
    EXPECT_TRUE(logged().last().startsWith(QLatin1String("000123:Bestand is corrupt")));
    EXPECT_EQ(stored()[pj.ph_merk], QStringLiteral("VOLVO"));
}

TEST_P(RepairTest, AProjectThatIsGoneOrHeldElsewhereStoresNothingAndRaisesNothing)
{
    auto l = link();
    ASSERT_EQ(l.makeProjectMessage(project()), QString());
    const QString path = QDir(clientFolder).filePath(QStringLiteral("result.txt"));
    writeFile(path, reply({projectLines()}));
    // The project row is held through a second session, as another workstation would do, and stays
    // held while the reply is decoded.
    data::DataSession other(db);
    auto& held = other.open(pj, QStringLiteral("held"));
    held.setOrder(pj.code.index);
    ASSERT_TRUE(held.seek(QStringLiteral("000123").leftJustified(8), true));
    ASSERT_TRUE(held.tryLock());
    l.decode(path);
    // Events and changes are raised for a project that was really updated; a listener would
    // otherwise react to values that were not stored.
    EXPECT_TRUE(l.events().events.empty());
    EXPECT_TRUE(l.changes().empty());
    EXPECT_EQ(stored()[pj.ph_merk], QString());
    // The file itself counts as read, hence the row without a number, but the rows for the record
    // and its lists do not follow.
    EXPECT_EQ(readTypes(), QStringList {QStringLiteral(" READ")});
    EXPECT_TRUE(logged().contains(QStringLiteral("000123:Dossier corrupt : 000123")));
    held.unlock();
}

TEST_P(RepairTest, AReplyWithoutAProjectWaitsOneRowPerRecord)
{
    auto l = link();
    ASSERT_EQ(l.readMailbox(), QString());
    // A second vehicle, owned by another customer than the seeded one, so that a match by chassis
    // can be told from the project's own data.
    add(schema::f_plpx, {{"pl_code", "000011"}, {"pl_klt", "000002"}, {"pl_chassis", "WVW999"}});
    const QString path = QDir(clientFolder).filePath(QStringLiteral("result.txt"));
    // Keeps columns 1 to 53 and puts another chassis from 54 on. It is in small letters while the
    // table has capitals, so the lookup has to disregard case.
    const QStringList first
        = projectLines([](QStringList& lines) { lines[1] = lines[1].left(53) + QStringLiteral("wvw999"); });
    const QStringList second = projectLines([](QStringList& lines) {
        // Seven digits where the firm's number has six: the last six count, so 1234567 becomes
        // 234567. The three digits of the other record are filled up to 000123.
        lines[4] = blockLine(6, {{52, QStringLiteral("1234567")}});
        lines.removeAt(5); // no block 23: the date received is that of block 01
    });
    writeFile(path, reply({first, second}, 3));
    l.decode(path);
    auto& r = l;
    // Without a project in the link no project is changed or added, even though the first record
    // names one that exists.
    EXPECT_TRUE(r.changes().empty());
    EXPECT_EQ(rows(pj).size(), 1U);
    const auto waiting = rows(schema::dossiers_wacht);
    ASSERT_EQ(waiting.size(), 2U);
    const schema::DossiersWacht& dw = schema::dossiers_wacht;
    EXPECT_EQ(waiting[0][dw.dw_dossier], QStringLiteral("000123"));
    EXPECT_EQ(waiting[1][dw.dw_dossier], QString()); // project 234567 does not exist
    EXPECT_EQ(waiting[0][dw.dw_datum_in], QDate(2026, 6, 1));
    EXPECT_EQ(waiting[1][dw.dw_datum_in], QDate(2026, 5, 30));
    EXPECT_EQ(waiting[0][dw.dw_datum], QDate(2026, 2, 14));
    EXPECT_EQ(waiting[0][dw.dw_wagen_merk], QStringLiteral("VOLVO"));
    // Vehicle and customer come from the chassis WVW999, not from project 000123, which would give
    // 000010 and 000001.
    EXPECT_EQ(waiting[0][dw.dw_wagen], QStringLiteral("000011"));
    EXPECT_EQ(waiting[0][dw.dw_klant], QStringLiteral("000002"));
    EXPECT_EQ(waiting[0][dw.dw_vzm], QStringLiteral("AXA"));
    EXPECT_EQ(waiting[0][dw.dw_naam_lastgever], QStringLiteral("AXA Belgium"));
    EXPECT_EQ(waiting[0][dw.dw_makelaar], QStringLiteral("000777"));
    EXPECT_EQ(waiting[0][dw.dw_bedrag_divuren], Decimal(200));
    EXPECT_TRUE(waiting[0][dw.dw_derde_betaler]);
    EXPECT_FALSE(waiting[0][dw.dw_list9SOk]); // three lines only confirm
    EXPECT_TRUE(waiting[0][dw.dw_list99LOk]);
    EXPECT_TRUE(waiting[0][dw.dw_record].contains(QLatin1String("MAKELAARS BV")));
    EXPECT_EQ(rows(schema::f_makpx).size(), 1U); // the broker is added once
    // The lists are kept under the firm's project number each record names.
    ASSERT_EQ(r.records().size(), 4U);
    EXPECT_EQ(r.records()[0].dossier, QStringLiteral("000123"));
    EXPECT_EQ(r.records()[3].dossier, QStringLiteral("234567"));
}

TEST_P(RepairTest, TheDryRunShowsWhatARecordHoldsAndStoresNothing)
{
    auto l = link();
    QStringList held;
    // The dry run takes the bare lines of one record, without header, lists or trailer. It
    // converts the values, such as 00020000 to 200, but shows a relation's number as it was
    // received.
    for (const Change& c : l.simulate(joinLines(projectLines())))
        held.push_back(c.informex + QLatin1Char('=') + c.newValue);
    EXPECT_TRUE(held.contains(QStringLiteral("20=volvo")));
    EXPECT_TRUE(held.contains(QStringLiteral("22=200")));
    EXPECT_TRUE(held.contains(QStringLiteral("31=00099"))); // no relation is looked up
    EXPECT_EQ(stored()[pj.ph_merk], QString());
    // A real reading would have added the broker with number 00777 here.
    EXPECT_TRUE(rows(schema::f_makpx).empty());
}

TEST_P(RepairTest, ListsArePagedAndAPrintStartsFromAnEmptyList)
{
    auto l = link();
    std::vector<QStringList> printed;
    // Takes the place of the printer and keeps a print as the project followed by page and text.
    // The empty return value reports success.
    l.printLists = [&](const std::vector<claims::ListLine>& lines, bool, const QString& dossier) {
        QStringList out {dossier};
        for (const auto& line : lines)
            out.push_back(QString::number(line.page) + QLatin1Char(':') + line.line);
        printed.push_back(out);
        return QString();
    };
    // With true as second argument the text is collected and nothing is printed yet; false prints
    // what has been collected, together with any text given in that call.
    l.printlist(QStringLiteral("A\r\nB\r\n"), true, true, {});
    l.printlist(QStringLiteral("C\r\n\fD\r\nE\r\n\fF\r\n"), true, true, {});
    l.printlist({}, false, true, QStringLiteral("000123"));
    l.printlist(QStringLiteral("G\r\n"), false, true, QStringLiteral("000123"));
    ASSERT_EQ(printed.size(), 2U);
    // A new text starts a new page and so does a form feed inside it: A and B are on page 1, C on
    // 2, D and E on 3, and F on 4.
    EXPECT_EQ(
        printed[0],
        (QStringList {QStringLiteral("000123"), QStringLiteral("1:A"), QStringLiteral("1:B"), QStringLiteral("2:C"),
                      QStringLiteral("3:D"), QStringLiteral("3:E"), QStringLiteral("4:F")}));
    // The print emptied the list and set the page back, so G is on page 1 without the lines of the
    // first print.
    EXPECT_EQ(printed[1], (QStringList {QStringLiteral("000123"), QStringLiteral("1:G")}));
}

TEST_P(RepairTest, PhotosGoThroughThePicturesToolboxNumberedWithoutReusingANumber)
{
    auto l = link();
    auto p = project();
    // The seeded project has no platform number, and this is checked before its folder of photos
    // is looked into.
    EXPECT_EQ(l.sendPhotos(p), QStringLiteral("Geen foto's of informexnr"));
    p.set(pj.ph_inform_nr, QStringLiteral("4711"));
    const QString folder = QDir(dossierFolder).filePath(QStringLiteral("fotos/000123"));
    QDir().mkpath(folder);
    EXPECT_EQ(l.sendPhotos(p), QStringLiteral("Geen foto's bij dossier"));
    // One photo more than the limit. The names are filled up to three digits, p001 to p100, so
    // they sort in the order of their numbers.
    for (int i = 1; i <= 100; ++i)
        writeFile(QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), "jpg");
    EXPECT_EQ(l.sendPhotos(p), QString());
    const QStringList sent
        = QString::fromLatin1(readFile(toolbox(QStringLiteral("photos.txt")))).trimmed().split(u'\n');
    // A number in the name has two digits, so 99 is the highest; the hundredth photo is left out
    // and reported instead of overwriting an earlier one. The listing is sorted, which makes the
    // first and last names predictable.
    ASSERT_EQ(sent.size(), 99);
    EXPECT_EQ(sent.front(), QStringLiteral("00004711.004/01.jpg"));
    EXPECT_EQ(sent.back(), QStringLiteral("00004711.004/99.jpg"));
    EXPECT_TRUE(l.shown().contains(QStringLiteral("1 foto's niet doorgestuurd: hoogstens 99 per dossier")));
    EXPECT_EQ(l.shown().last(), QStringLiteral("fotos zijn doorgestuurd"));
    EXPECT_TRUE(readFile(toolbox(QStringLiteral("args.txt"))).contains("HTB-pictures.jar\n"));
    EXPECT_EQ(l.dossiernr(), QStringLiteral("000123"));

    // The presence of this file makes the script leave out its result. The result of the earlier,
    // successful run must not count for this one.
    writeFile(toolbox(QStringLiteral("nophotoreply")), "");
    EXPECT_EQ(l.sendPhotos(p), QStringLiteral("mislukt"));
}

// Runs the tests above once for each database engine that engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, RepairTest, ::testing::ValuesIn(engines()));

// The claims client's transfer: Escape while it runs asks whether to stop waiting.
class TransferWaitTest : public ClaimsTest { };

TEST_P(TransferWaitTest, EscapeAsksWhetherToStopWaitingAndNoGoesOnWaiting)
{
    claims::LinkSettings s;
    s.bestand = QDir(clientFolder).filePath(QStringLiteral("INFEXP.TXT"));
    s.importBestand = QDir(clientFolder).filePath(QStringLiteral("INFIMP.TXT"));
    writeFile(s.bestand, "A@504@");
    writeFile(QDir(clientFolder).filePath(QStringLiteral("JCL")), "JOB\r\n");
    // The script uses relative names, so its reply arrives as INFIMP.TXT in the client folder when
    // it is started there. With exec the sleep takes over the shell's own process, so stopping
    // that process ends the sleep as well.
    const QString program = QDir(clientFolder).filePath(QStringLiteral("WinfTRF.exe"));
    // The reply is there at once; the program itself runs on.
    writeFile(program, "#!/bin/sh\ncp Data.snd INFIMP.TXT\nexec sleep 30\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);

    QWidget screen;
    const auto escape = [&screen] {
        // The timer fires from the event loop that runs while send() waits. Giving the widget as
        // context cancels the key press if the widget is gone by then.
        QTimer::singleShot(200, &screen, [&screen] {
            // A posted event has to be created with new, since Qt's queue takes ownership and
            // deletes it.
            QCoreApplication::postEvent(&screen, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
    };
    int asked = 0;
    routines::host().message = [&](const QString& text, int type, const QString&) {
        messages.append(text);
        // Any other message gets 1, the OK button, and does not count towards asked.
        if (text != QLatin1String("Afsluiten ?") || type != 3)
            return 1;
        // No the first time, then Escape again and yes.
        if (++asked == 1) {
            // The next key press is planned before No is returned, because the test itself gets no
            // control back until send() ends.
            escape();
            return 7;
        }
        return 6;
    };
    claims::Outgoing out(*session, s, dossierFolder, {});
    QElapsedTimer clock;
    clock.start();
    // Planned before send(), which blocks until the transfer has ended or waiting is given up.
    escape();
    // The reply was already there when waiting was stopped, and the transfer still counts as done.
    EXPECT_TRUE(out.send());
    EXPECT_EQ(asked, 2);
    // The program would run for 30 seconds, so ending within 10 shows that Yes cut the waiting
    // short.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(QFile::exists(s.bestand));
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferWaitTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
