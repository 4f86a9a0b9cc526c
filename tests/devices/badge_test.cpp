/*
 * Checks how BadgeCom turns action codes into frames, keeps them per module until they are read,
 * and tracks requests and inputs. Codes go in through commandShell and ready-made frames through
 * setCommand; readCommand takes them out again, while the exclusive slot holds a single frame
 * apart from the queue. The addresses of the output frames follow from the settings made in SetUp,
 * so those must be in place before a code is given.
 */
#include "devices/badge.h"
#include "devices/weighbridge.h"
#include "session/sysvar.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::devices;
using session::sv;

namespace {

class BadgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session::sysvar().resetToDefaults();
        auto& s = session::sysvar();
        s.set(sv.timeoutpulse, 1);
        s.set(sv.timeouterrbadge, 2);
        // Each output gets a module number of its own, so a frame sent by way of the wrong setting
        // lands in another queue and the comparison fails.
        s.set(sv.badgeoutport, 3);
        s.set(sv.badgeoutbarrier1, 4);
        s.set(sv.badgeoutbarrier2, 5);
        s.set(sv.badgeoutlightsin, 6);
        s.set(sv.badgeoutlightsout, 7);
        s.set(sv.badgeoutzeroweight, 8);
        s.set(sv.badgeoutload, 9);
        s.set(sv.dspfirma, QStringLiteral("Transport Peeters"));
    }
    void TearDown() override { session::sysvar().resetToDefaults(); }

    // Empties the module's queue while reading it, so each case in a loop starts with nothing left
    // from the one before.
    QStringList queued(int k)
    {
        QStringList out;
        for (QString f = b.readCommand(k); !f.isEmpty(); f = b.readCommand(k))
            out << f;
        return out;
    }
    BadgeCom b;
};

TEST_F(BadgeTest, ActionCodesQueueTheModulesFramesByteForByte)
{
    // The module is the one whose queue must hold the frames. The codes are given for module 2,
    // but those for outputs end up at the module from the settings; TGOK, TNOK and IDSP stay at 2.
    struct Case {
        const char* code;
        int module;
        QStringList frames;
    };
    // Holds the closing carriage return, so frames that add it have none of their own. The 17
    // characters of the IDSP text are padded with three blanks to 20.
    const QString beep = QStringLiteral(",B1105\r");
    const std::vector<Case> cases {
        {"OPRT", 3, {QStringLiteral("*03O000405") + beep}},
        {"OSL1", 4, {QStringLiteral("*04O000105") + beep}},
        {"SSL2", 5, {QStringLiteral("*05O000205") + beep}},
        {"LIGR", 6, {QStringLiteral("*06O000200") + beep, QStringLiteral("*06O000199") + beep}},
        {"LURO", 7, {QStringLiteral("*07O000100") + beep, QStringLiteral("*07O000299") + beep}},
        {"LINT", 6, {QStringLiteral("*06O000300") + beep}},
        {"ZRWG", 8, {QStringLiteral("*08O000499\r")}},
        {"NZWG", 8, {QStringLiteral("*08O000400\r")}},
        {"SLAD", 9, {QStringLiteral("*09O000399") + beep}},
        {"CLLU", 9, {QStringLiteral("*09O000300") + beep}},
        {"TGOK", 2, {QStringLiteral("*02A64\r")}},
        {"TNOK", 2, {QStringLiteral("*02A60\r")}},
        {"IDSP", 2, {QStringLiteral("*02WTransport Peeters   \r")}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(b.commandShell(QString::fromLatin1(c.code), 2).isEmpty()) << c.code;
        EXPECT_EQ(queued(c.module), c.frames) << c.code;
    }
    // INPT differs from the codes above: its frame is handed back to the caller and nothing is
    // queued.
    EXPECT_EQ(b.commandShell(QStringLiteral("INPT"), 2), QStringLiteral("*02I0\r"));
    EXPECT_TRUE(b.noCommands(2));
}

TEST_F(BadgeTest, DisplayTextIsCutToTwentyAndAnEmptyOneQueuesNothing)
{
    b.commandShell(QStringLiteral("DERR"), 1, QString());
    EXPECT_EQ(b.countCommands(1), 0);
    b.commandShell(QStringLiteral("DERR"), 1, QStringLiteral("Badge niet actief, zie kantoor"));
    EXPECT_EQ(queued(1), QStringList {QStringLiteral("*01D110201Badge niet actief, z\r")});
}

TEST_F(BadgeTest, ExclusiveSlotKeepsTheLastFrameAndRetryPutsItBack)
{
    EXPECT_TRUE(b.setCommand(QStringLiteral("*01A64\r"), true));
    // The second frame replaces the first and is still accepted, since the slot holds one frame.
    EXPECT_TRUE(b.setCommand(QStringLiteral("*01A60\r"), true));
    EXPECT_EQ(b.module(1).exclusiveSlot, QStringLiteral("*01A60\r"));
    // Clearing the slot stands for a poll that took the frame; retry brings it back from a kept
    // copy, and into the slot, as the queue stays empty.
    b.module(1).exclusiveSlot.clear();
    b.retry(1);
    EXPECT_EQ(b.module(1).exclusiveSlot, QStringLiteral("*01A60\r"));
    EXPECT_EQ(b.countCommands(1), 0);

    // A "$" frame is stored without its address.
    EXPECT_TRUE(b.setCommand(QStringLiteral("$02X"), false));
    EXPECT_EQ(b.readCommand(2), QStringLiteral("X"));
    // An unknown address is refused and logged.
    Weighbridge gse;
    b.log = &gse;
    EXPECT_FALSE(b.setCommand(QStringLiteral("*77A64\r"), false));
    EXPECT_EQ(gse.messagecount, 1);
    // Off-line modules drop their frames.
    b.setCommand(QStringLiteral("*03A64\r"), false);
    EXPECT_TRUE(b.setOffline(3));
    EXPECT_TRUE(b.setCommand(QStringLiteral("*03A60\r"), false));
    EXPECT_EQ(b.countCommands(3), 0);
    EXPECT_FALSE(b.setOffline(10));
}

TEST_F(BadgeTest, RequestsAndInputs)
{
    EXPECT_TRUE(b.setRequest(1, QStringLiteral("CLR")));
    // A request occupies the module until its answer has been fetched; a second one is refused
    // until then, and asking too early leaves it in place.
    EXPECT_FALSE(b.setRequest(1, QStringLiteral("CLR")));
    QString answer;
    EXPECT_FALSE(b.getRequest(1, answer));
    EXPECT_EQ(b.module(1).request.code, QStringLiteral("CLR"));
    b.module(1).request.answer = QStringLiteral("OK");
    b.module(1).request.answered = true;
    EXPECT_TRUE(b.getRequest(1, answer));
    EXPECT_EQ(answer, QStringLiteral("OK"));
    EXPECT_TRUE(b.setRequest(1, QStringLiteral("CLR")));
    EXPECT_FALSE(b.setRequest(0, QStringLiteral("CLR")));

    // The 1 counts as input 1, while inputs 2 and 4 read as off; the force flag then makes input 4
    // active whatever was read.
    b.module(2).inputs = QStringLiteral("0010");
    EXPECT_TRUE(b.inputActive(2, 1));
    EXPECT_FALSE(b.inputActive(2, 2));
    EXPECT_FALSE(b.inputActive(2, 4));
    b.module(2).inputsForceActive[4] = true;
    EXPECT_TRUE(b.inputActive(2, 4));
    EXPECT_FALSE(b.inputActive(3, 1)); // nothing read yet
}

} // namespace
