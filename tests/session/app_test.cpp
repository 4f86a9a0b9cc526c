/*
 * Exercises the application object, messages, error routines and code lists through the session
 * fixture. Much of the state is reached by reference through app() and lists(), so several tests
 * put back what they changed before they end. The message test also swaps a global hook for its
 * own and restores it. The last suite is parameterised and loads the code lists from tables in a
 * dossier.
 */
#include "fixture.h"

#include "platform/os/files.h"
#include "schema/shell.h"
#include "schema/translation.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/messages.h"

namespace orv::test {
namespace {

using namespace session;

TEST_F(SessionTest, TheApplicationStartsWithItsDefaultsAndIsReachableByName)
{
    App& a = app();
    EXPECT_EQ(a.logType, 1);
    EXPECT_EQ(a.interfaceVersion, Decimal::of("5.0"));
    EXPECT_TRUE(a.fact && a.tooltips && a.bevcre && a.repair && a.printMeldingTonen);
    EXPECT_EQ(a.verplichtColor, 8454016);

    // Property names match regardless of case: upper case here, lower case below for
    // userProperties.
    EXPECT_EQ(a.property(QStringLiteral("TAAL")), Value("N"));
    a.setProperty(QStringLiteral("userproperties"), true);
    EXPECT_TRUE(a.userProperties);
    a.setProperty(QStringLiteral("logtype"), Value(3));
    EXPECT_EQ(a.logType, 3);
    // Text for a numeric property is refused with an Error, as is reading a name that does not
    // exist.
    EXPECT_THROW(a.setProperty(QStringLiteral("logtype"), Value("drie")), Error);
    EXPECT_THROW((void)a.property(QStringLiteral("onbekend")), Error);
    a.userProperties = false;
    a.logType = 1;
}

TEST_F(SessionTest, MessagesGoThroughTheHookOrAnswerWithTheDefaultButton)
{
    // Nobody to ask: the default button answers and the message is logged.
    const int defaults[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 7}, {4, 2}, {5, 3}, {6, 1}, {7, 6}, {8, 1}, {9, 0}};
    // Each pair is a message type and its expected answer with no hook set: type 3 gives 7, and
    // type 9 gives 0.
    for (const auto& d : defaults)
        EXPECT_EQ(Dsp_Message(QStringLiteral("Bericht %1").arg(d[0]), d[0]), d[1]) << d[0];
    const QString log = QString::fromUtf8(os::readFile(errorLogFile()));
    EXPECT_TRUE(log.contains(QStringLiteral("Bericht 3")));
    EXPECT_FALSE(log.contains(QStringLiteral("Bericht 9"))); // an unknown type shows nothing

    std::vector<MessageRequest> seen;
    // The hook captures seen by reference, so it must not stay installed after this test returns.
    // setMessageHook hands back the previous hook for that purpose.
    auto old = setMessageHook([&](const MessageRequest& m) {
        seen.push_back(m);
        return int(AnswerYes);
    });
    app().newMessageBox = true;
    EXPECT_EQ(Dsp_Message(QStringLiteral("Doorgaan?"), 3), AnswerYes);
    EXPECT_EQ(app().mesret, AnswerYes);
    Dsp_Message(QStringLiteral("Let op"), 1, QStringLiteral("Voorraad"));
    Dsp_Message(QStringLiteral("Info"));
    EXPECT_EQ(Dsp_Message(QStringLiteral("Niets"), 12), 0);
    app().debug = false;
    DSP_Debug(QStringLiteral("verborgen"));
    app().debug = true;
    DSP_Debug(QStringLiteral("zichtbaar"));
    // Restored before the ASSERT below, which leaves the function on failure and would skip the
    // restore if it came first.
    setMessageHook(std::move(old));

    // Doorgaan, Let op, Info and zichtbaar reach the hook. Type 12 answers 0 without calling it,
    // and debug text is dropped while debug is off.
    ASSERT_EQ(seen.size(), 4U);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Orvanda"));
    EXPECT_TRUE(seen[0].ownWindow);
    EXPECT_EQ(seen[1].caption, QStringLiteral("Voorraad"));
    EXPECT_FALSE(seen[1].ownWindow); // warnings always use the system box
    // Info was sent without a type, so this pins the default.
    EXPECT_EQ(seen[2].type, 2);
    EXPECT_EQ(seen[3].text, QStringLiteral("zichtbaar"));
}

TEST_F(SessionTest, ErrorRoutines)
{
    CaughtError e;
    e.number = 1429;
    e.lineNo = 12;
    e.message = QStringLiteral("OLE fout");
    const QStringList lines = tryErrorMessage(e).split(QLatin1Char('\r'));
    // Stops here on a different count, because the lines are then read by index.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Nested CATCH message: Unable to handle"));
    EXPECT_EQ(lines[1], QStringLiteral("  Error:       1429"));
    EXPECT_EQ(lines[3], QStringLiteral("  Message: OLE fout"));
    EXPECT_TRUE(tryErrorMessage(Error(ErrorKind::Locked, "bezet"), QStringLiteral("UpdVrr"))
                    .contains(QStringLiteral("  Procedure: UpdVrr")));

    // Kinds 0 and 9 get the same sound as kind 3, so 32 is also the fallback.
    const int sounds[][2] = {{1, 0}, {2, 16}, {3, 32}, {0, 32}, {4, 48}, {5, 64}, {9, 32}};
    for (const auto& s : sounds)
        EXPECT_EQ(messageBeepSound(s[0]), s[1]) << s[0];

    // Cleared first, so a 0 after ErrorPack(7) shows that this number was not recorded, while 41
    // is.
    app().lastError = 0;
    ErrorPack(7);
    EXPECT_EQ(app().lastError, 0);
    ErrorPack(41);
    EXPECT_EQ(app().lastError, 41);
    app().lastError = 0;

    const QString userLog = dir.filePath(QStringLiteral("userlog.dbf"));
    os::writeFile(userLog, "oud");
    ErrorUserLog(userLog);
    // The file held only three bytes, so this size shows that ErrorUserLog wrote to it.
    EXPECT_GT(os::readFile(userLog).size(), 32);
}

TEST_F(SessionTest, CodeListsAreDeclaredWithTheirTexts)
{
    const CodeLists& l = lists();
    // Padding is part of the stored text and codes, so trailing spaces count in these comparisons.
    EXPECT_EQ(l.talen.text(QStringLiteral("F")), QStringLiteral("Frans     "));
    EXPECT_EQ(l.soort.codes(), (QStringList {"B ", "P ", "V", "U ", "N "}));
    // Rows count from zero: row 6 is the seventh day.
    EXPECT_EQ(l.tdagen.row(6).text2, QStringLiteral("Dimanche"));
    EXPECT_EQ(l.Lades.text(QStringLiteral("14")), QStringLiteral("Cassette"));
    // Compares addresses: find must return the list member itself, not a copy.
    EXPECT_EQ(l.find(QStringLiteral("TKLANTSOORT")), &l.tKlantSoort);
    EXPECT_EQ(l.find(QStringLiteral("geen")), nullptr);
}

class ListsEngineTest : public EngineTest { };

TEST_P(ListsEngineTest, LanguagesAndOrderTypesComeFromTheDossier)
{
    CodeLists& l = lists();
    l.loadLanguages(*session);
    EXPECT_EQ(l.talen.size(), 4); // an empty table keeps the built-in languages

    auto& taal = session->select(schema::taal);
    auto& types = session->select(schema::order_type);
    for (const char* code : {"N", "F", "E", "D"}) {
        data::Record r(schema::taal);
        r.set(schema::taal.tl_cod, QString::fromUtf8(code));
        r.set(schema::taal.tl_taal, QString::fromUtf8(code).toLower());
        // The leading space and mixed case are deliberate input: " Taal F" must come back as "TAAL
        // F", whereas order type texts keep their case.
        r.set(schema::taal.tl_oms, QStringLiteral(" Taal ") + QString::fromUtf8(code));
        taal.appendRecord(r);
        data::Record o(schema::order_type);
        o.set(schema::order_type.ot_type, QString::fromUtf8(code));
        o.set(schema::order_type.ot_oms, QStringLiteral("Order ") + QString::fromUtf8(code));
        types.appendRecord(o);
    }
    // Removes the record appended last, code D, from both tables. The loads below must skip it and
    // return three rows.
    taal.remove();
    types.remove();
    l.loadLanguages(*session);
    l.loadOrderTypes(*session);
    EXPECT_EQ(l.talen.codes(), (QStringList {"N", "F", "E"}));
    EXPECT_EQ(l.talen.row(1).text, QStringLiteral("TAAL F"));
    EXPECT_EQ(l.ttypeorder.size(), 3);
    EXPECT_EQ(l.ttypeorder.row(2).text, QStringLiteral("Order E"));
    // Rows loaded from this dossier could otherwise stay behind for the next user of lists().
    l.reset();
}

// Runs the suite once for each value engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, ListsEngineTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
