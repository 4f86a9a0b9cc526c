/*
 * Checks the routines that match customer interests and keep the customer, archive, journal and
 * text logs, together with two bookkeeping lookups. The routines take their surroundings from
 * process-wide state: the hooks in host(), the pinned clock and the user in session::app(). A test
 * therefore sets these before it calls, and the hooks and the clock are put back afterwards so
 * that a later test does not see them. The Records tests run once per database engine and read
 * back the rows that the routines wrote.
 */
#include "dossier.h"
#include "platform/base/clock.h"
#include "platform/data/cursor.h"
#include "routines/host.h"
#include "routines/logs.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/logs.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::routines;

namespace {

// The third argument of intresseSelect picks the rule: 1 wants a shared position, 2 wants all
// selected positions present, 3 wants no shared position, 4 wants the same set on both sides.
TEST(Interests, MatchOverTheLongerStringMissingCountingAsNought)
{
    struct Case {
        const char* customer;
        const char* selection;
        bool any, all, none, exact;
    };
    // For 0110 against 0100 the second position is shared, so any and all hold; the third is set
    // for the customer alone, so exact fails. An empty selection asks for nothing, which makes all
    // and none true together. A blank counts as 0, as in "0 1" against "001".
    for (const Case& c : {
             Case {"0110", "0100", true, true, false, false},
             Case {"0110", "", false, true, true, false},
             Case {"0000", "", false, true, true, true},
             Case {"0 1", "001", true, true, false, true},
             // A customer without interests, or with a short string, has none of the positions it lacks.
             Case {"", "0100", false, false, true, false},
             Case {"01", "0101", true, false, false, false},
             Case {"0101", "01", true, true, false, false},
             Case {"", "", false, true, true, true},
         }) {
        const QString k = QString::fromLatin1(c.customer), s = QString::fromLatin1(c.selection);
        EXPECT_EQ(intresseSelect(k, s, 1), c.any) << c.customer << "/" << c.selection;
        EXPECT_EQ(intresseSelect(k, s, 2), c.all) << c.customer << "/" << c.selection;
        EXPECT_EQ(intresseSelect(k, s, 3), c.none) << c.customer << "/" << c.selection;
        EXPECT_EQ(intresseSelect(k, s, 4), c.exact) << c.customer << "/" << c.selection;
    }
    // A null string must behave like an empty one.
    EXPECT_EQ(intresseSelect(QString(), QStringLiteral("1")), false);

    const QStringList labels {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // Positions 1 and 3 pick the first and third label, joined by a plus sign and padded with
    // blanks to a fixed 200 characters.
    EXPECT_EQ(Oms_Interesse(QStringLiteral("101"), labels), QStringLiteral("A+C").leftJustified(200));
    // The fourth position is set but has no label, so nothing but the padding is left.
    EXPECT_EQ(Oms_Interesse(QStringLiteral("0001"), labels), QString(200, QLatin1Char(' ')));

    // Each pair holds the description first and the code second; logTypeOms searches by code and
    // returns the description.
    host().logTypes = [] {
        return QList<std::pair<QString, QString>> {{QStringLiteral("Interne nota"), QStringLiteral("I")},
                                                   {QStringLiteral("Telefoon"), QStringLiteral("T")}};
    };
    EXPECT_EQ(logTypeOms(QStringLiteral("T")), QStringLiteral("Telefoon"));
    // A code that is not in the list gives an empty text.
    EXPECT_EQ(logTypeOms(QStringLiteral("X")), QString());
    host().logTypes = nullptr;
}

// Gives each test the five tables the log routines use, a pinned moment and a known user.
class Records : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        dossier->create(
            {&schema::klant_log, &schema::archief_log, &schema::logging_boekingen, &schema::rkpx, &schema::hipx});
        // The expected dates and times below, such as 14:05:09, come from this moment.
        clock::set(QDateTime(QDate(2026, 12, 28), QTime(14, 5, 9)));
        // The two names differ on purpose: the journal claim reports user (JD), while the customer
        // log lines carry userName (JAN).
        session::app().user = QStringLiteral("JD");
        session::app().userName = QStringLiteral("JAN");
    }
    void TearDown() override
    {
        // The clock and the hooks outlive the fixture, so they are reset here even when a test
        // stops at a failed assertion.
        clock::reset();
        host().setting = nullptr;
        host().message = nullptr;
        DossierTest::TearDown();
    }
};

// The second argument of KlantLog_Add chooses the destination: 1 writes to the table, 2 to the
// open view vwklant_log. Numbering is per customer, so 000008 starts at 000020 although 000007
// already has two lines.
TEST_P(Records, CustomerLogLinesFollowOnInStepsOfTwenty)
{
    KlantLog_Add(s(), 1, QStringLiteral("000007"), QStringLiteral("Offerte opgevolgd"));
    KlantLog_Add(s(), 1, QStringLiteral("000007"), QStringLiteral("Teruggebeld"));
    KlantLog_Add(s(), 1, QStringLiteral("000008"), QStringLiteral("Nieuwe klant"));
    auto& log = s().select(schema::klant_log);
    log.setOrder(schema::klant_log.detail);
    QStringList lines;
    for (log.goTop(); !log.eof(); log.skip(1))
        lines << log[schema::klant_log.kl_klant] + QLatin1Char('/') + log[schema::klant_log.kl_det] + QLatin1Char(' ')
                + log[schema::klant_log.kl_type] + QLatin1Char(' ') + log[schema::klant_log.kl_user] + QLatin1Char(' ')
                + log[schema::klant_log.kl_uur];
    EXPECT_EQ(
        lines,
        (QStringList {QStringLiteral("000007/000020 I JAN 14:05:09"), QStringLiteral("000007/000040 I JAN 14:05:09"),
                      QStringLiteral("000008/000020 I JAN 14:05:09")}));
    log.goTop();
    EXPECT_EQ(log[schema::klant_log.kl_datum], QDate(2026, 12, 28));

    // The customer form's view: the line goes there, after the view's own highest line.
    EXPECT_THROW(KlantLog_Add(s(), 2, QStringLiteral("000007"), QStringLiteral("x")), Error);
    // The view has the fields of klant_log and must be open under this alias; without it the call
    // above throws.
    auto view = std::make_unique<data::Cursor>(data::CursorDef::like(schema::klant_log, QStringLiteral("vwklant_log")),
                                               QStringLiteral("vwklant_log"));
    data::Record shown(schema::klant_log);
    // The next number is the view's highest plus twenty, 000100 to 000120, whatever the table
    // holds for this customer.
    shown.set(schema::klant_log.kl_det, QStringLiteral("000100"));
    view->appendRecord(shown);
    // The session takes over the cursor, so from here it is reached through the returned
    // reference.
    auto& v = s().addCursor(std::move(view));
    KlantLog_Add(s(), 2, QStringLiteral("000007"), QStringLiteral("In het scherm"));
    EXPECT_EQ(v.count(), 2);
    // Reading without moving first shows that the add leaves the view on its new line.
    EXPECT_EQ(v.value(QStringLiteral("kl_det")).text(), QStringLiteral("000120"));
    // The table still has its three lines: destination 2 writes to the view alone.
    EXPECT_EQ(log.count(), 3);
}

// Without an identifier Update_Archief_Log adds a row and returns a new identifier; with one it
// updates that row and returns the same identifier.
TEST_P(Records, ArchiveLogRowsAndIdentifiers)
{
    const QString a
        = Update_Archief_Log(s(), QStringLiteral("BST"), QStringLiteral("00000012"), QStringLiteral("000003"),
                             QDate(2026, 3, 1), QStringLiteral("AAK"), Decimal::of("100.50"));
    const QString b
        = Update_Archief_Log(s(), QStringLiteral("VKF"), QStringLiteral("00000013"), QStringLiteral("000004"),
                             QDate(2026, 3, 2), QStringLiteral("VK"), Decimal::of("20"));
    EXPECT_EQ(a.size(), 10);
    EXPECT_TRUE(a.startsWith(QLatin1Char('_')));
    EXPECT_NE(a, b);
    auto& log = s().select(schema::archief_log);
    // The seeks below search by identifier, which needs this order.
    log.setOrder(schema::archief_log.code);
    ASSERT_TRUE(log.seek(a, true));
    EXPECT_EQ(log[schema::archief_log.al_relatie_soort], QStringLiteral("L"));
    ASSERT_TRUE(log.seek(b, true));
    EXPECT_EQ(log[schema::archief_log.al_relatie_soort], QStringLiteral("K"));

    // The identifier from the first call is passed as the last argument, so the existing row gets
    // the new document type and amount.
    EXPECT_EQ(Update_Archief_Log(s(), QStringLiteral("LVB"), QStringLiteral("00000099"), QStringLiteral("000005"),
                                 QDate(2026, 4, 1), QStringLiteral("VK"), Decimal::of("7.25"), a),
              a);
    ASSERT_TRUE(log.seek(a, true));
    EXPECT_EQ(log[schema::archief_log.al_document_type], QStringLiteral("LVB"));
    EXPECT_EQ(log[schema::archief_log.al_bedrag], Decimal::of("7.25"));
    // The relation kind is still L, although the update passes VK, which went with K in the second
    // row.
    EXPECT_EQ(log[schema::archief_log.al_relatie_soort], QStringLiteral("L"));
    // An unknown identifier comes back unchanged and adds no row, so the count below stays at two.
    EXPECT_EQ(Update_Archief_Log(s(), QStringLiteral("LVB"), {}, {}, {}, {}, Decimal(), QStringLiteral("_ONBEKEND1")),
              QStringLiteral("_ONBEKEND1"));
    EXPECT_EQ(log.count(), 2);
}

TEST_P(Records, AJournalIsClaimedByOneWorkstationAtATime)
{
    // An empty result means the journal is granted. Claiming it again as the same user is granted
    // too, so a routine may repeat its claim.
    EXPECT_EQ(Logging_Dagboek(s(), QStringLiteral("VK1")), QString());
    EXPECT_EQ(Logging_Dagboek(s(), QStringLiteral("VK1")), QString());

    // A second connection to the same dossier plays the other workstation.
    auto other = dossier->openAgain();
    data::DataSession there(other);
    // Both sessions share one app object, so the user is switched here before the other side
    // claims.
    session::app().user = QStringLiteral("AB");
    EXPECT_EQ(Logging_Dagboek(there, QStringLiteral("VK1")), QStringLiteral("Gebruiker JD  is aan het boeken"));
    // Claims are held per journal; AK1 is free while VK1 is taken.
    EXPECT_EQ(Logging_Dagboek(there, QStringLiteral("AK1")), QString());

    // The current user is already AB at this point, yet the release through the first session
    // frees the journal that JD claimed.
    releaseDagboek(s(), QStringLiteral("VK1"));
    EXPECT_EQ(Logging_Dagboek(there, QStringLiteral("VK1")), QString());
    auto& rows = there.select(schema::logging_boekingen);
    rows.setOrder(schema::logging_boekingen.code);
    ASSERT_TRUE(rows.seek(QStringLiteral("VK1"), true));
    EXPECT_EQ(rows[schema::logging_boekingen.lb_user], QStringLiteral("AB"));
}

TEST_P(Records, BookkeepingLookups)
{
    // A value on the account itself goes before the one derived from the number: 604000 gives X,
    // not the H that 600000 gets.
    data::Record account(schema::rkpx);
    account.set(schema::rkpx.rk_cod, QStringLiteral("604000"));
    account.set(schema::rkpx.rk_btwinfo, QStringLiteral("X"));
    s().select(schema::rkpx).appendRecord(account);
    struct Case {
        const char* account;
        const char* info;
    };
    // Except for the first, these accounts are not in the table, so the answer follows from the
    // number alone. Within the accounts starting with 2, 280000 gives B where 200000 and 250000
    // give I, and an empty account gives B.
    for (const Case& c : {Case {"604000", "X"}, Case {"600000", "H"}, Case {"250000", "I"}, Case {"200000", "I"},
                          Case {"280000", "B"}, Case {"610000", "D"}, Case {"700000", "B"}, Case {"", "B"}})
        EXPECT_EQ(Bepaal_Btw_Info_Aankoop(s(), QString::fromLatin1(c.account)), QString::fromLatin1(c.info))
            << c.account;

    // The year setting carries a trailing blank, which the lookup has to tolerate.
    host().setting = [](const QString& name) {
        return name == QLatin1String("ms_lbj") ? Value(QStringLiteral("2026 ")) : Value();
    };
    auto entry = [&](int year, const char* kind, const char* relation) {
        data::Record r(schema::hipx);
        r.set(schema::hipx.hi_bkj, Decimal(year));
        r.set(schema::hipx.hi_cde, QString::fromLatin1(kind));
        r.set(schema::hipx.hi_drk, QString::fromLatin1(relation));
        s().select(schema::hipx).appendRecord(r);
    };
    // With the year set to 2026, an entry five years back (2021) still counts and one from 2020
    // does not. The third entry has a recent year but kind L, so it does not make 000003 a
    // customer in the books.
    entry(2021, "K", "000001");
    entry(2020, "K", "000002");
    entry(2026, "L", "000003");
    EXPECT_TRUE(KlantInBoekhouding(s(), QStringLiteral("000001")));
    EXPECT_FALSE(KlantInBoekhouding(s(), QStringLiteral("000002")));
    EXPECT_FALSE(KlantInBoekhouding(s(), QStringLiteral("000003")));
}

// The parameter doubles as the test name suffix, so it has to consist of characters GoogleTest
// accepts in a name.
INSTANTIATE_TEST_SUITE_P(Engines, Records, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

TEST(ArchiveTextLog, LinesAreAppendedInTheSetFolder)
{
    QTemporaryDir dir;
    // Neither level of this folder exists yet; the first call has to make both before it can
    // write.
    const QString folder = dir.filePath(QStringLiteral("log/archief"));
    host().setting = [&](const QString& name) {
        return name == QLatin1String("digitaal_archief_logging_directory") ? Value(folder) : Value();
    };
    clock::set(QDateTime(QDate(2026, 12, 28), QTime(9, 7, 3)));
    // The blanks around the text are dropped, as the line ending checked below shows.
    EXPECT_TRUE(digitaal_archief_log(QStringLiteral("  PDF gemaakt ")));
    EXPECT_TRUE(digitaal_archief_log(QStringLiteral("PDF gearchiveerd")));
    QFile f(folder + QStringLiteral("/digitaalArchief.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Two lines ending in CR LF, split at LF, give three pieces: each line with its CR still
    // attached, and an empty rest.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("2026-12-28 - 09:07:03 - ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" - PDF gemaakt\r"));
    EXPECT_TRUE(lines[1].endsWith(" - PDF gearchiveerd\r"));

    // A folder that cannot be made: the message, and nothing written.
    QFile blocker(dir.filePath(QStringLiteral("bestand")));
    // A plain file now stands where the path needs a folder, so bestand/log cannot be made.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString blocked = dir.filePath(QStringLiteral("bestand/log"));
    host().setting = [&](const QString&) { return Value(blocked); };
    QStringList shown;
    host().message = [&](const QString& text, int, const QString&) {
        shown << text;
        return 1;
    };
    EXPECT_FALSE(digitaal_archief_log(QStringLiteral("x")));
    EXPECT_EQ(shown, QStringList {QStringLiteral("Problemen tijdens het aanmaken van de log directory")});
    // Both hooks refer to local variables of this test and must be gone before those are.
    host().setting = nullptr;
    host().message = nullptr;
    clock::reset();
}

} // namespace
