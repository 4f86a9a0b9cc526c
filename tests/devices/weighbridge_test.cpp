/*
 * Feeds the weighbridge with commands and raw answers and checks what it makes of them, without a
 * database, centre or device. Commands wait in a queue per indicator until they are read, and a
 * request stays in its slot until an answer is collected. Decoded answers fill the coils, and the
 * named signals are then looked up through the coil numbers in each indicator's settings. Each
 * test builds its own Weighbridge, so nothing carries over between them.
 */
#include "devices/weighbridge.h"
#include "session/sysvar.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::devices;

namespace {

// Goes through the 256 coils of the device and the internal ones behind them, so a comparison also
// catches a coil that should have stayed off.
QList<int> coilsOn(Weighbridge& g, int k)
{
    QList<int> on;
    for (int n = 1; n <= 256 + Weighbridge::internalCoils; ++n)
        if (g.getCoil(k, n))
            on << n;
    return on;
}

TEST(WeighbridgeQueues, CommandsByModeAddressAndState)
{
    Weighbridge g;
    // "99" is nobody's address: nothing happens.
    EXPECT_TRUE(g.setCommand(QStringLiteral(":9901")));
    // The call succeeds all the same, unlike the unknown address 77 below, which is refused.
    EXPECT_EQ(g.countCommands(9), 0);
    EXPECT_FALSE(g.setCommand(QString()));
    EXPECT_FALSE(g.setCommand(QStringLiteral(":7701")));

    g.setCommand(QStringLiteral(":0101"));
    g.setCommand(QStringLiteral("#:01A"));
    g.setCommand(QStringLiteral("@:01C"));
    g.setCommand(QStringLiteral("&:01B"));
    EXPECT_EQ(g.countCommands(1), 4);
    // The exclusive read takes its command from behind :0101, which was queued earlier. The others
    // then follow in the order they were added.
    EXPECT_EQ(g.readCommandExclusive(1), QStringLiteral("#:01A"));
    EXPECT_EQ(g.readCommand(1), QStringLiteral(":0101"));
    EXPECT_EQ(g.readCommand(1), QStringLiteral("@:01C"));
    EXPECT_EQ(g.readCommand(1), QStringLiteral("&:01B"));
    EXPECT_EQ(g.readCommand(1), QString());

    g.setCommand(QStringLiteral("$02XYZ"));
    // The address only serves to pick the queue and is cut out of the text: $02XYZ goes to
    // indicator 2 as $XYZ.
    EXPECT_EQ(g.readCommand(2), QStringLiteral("$XYZ"));

    g.setCommand(QStringLiteral(":0301"));
    g.setOffline(3);
    // Off-line empties the queue. New commands are accepted but dropped, so true does not mean
    // that a command is waiting.
    EXPECT_TRUE(g.setCommand(QStringLiteral(":0302")));
    EXPECT_EQ(g.readCommand(3), QString());
    EXPECT_EQ(g.countCommands(3), 0);

    // Touch displays use their own separator.
    EXPECT_TRUE(g.setCommandTs(QStringLiteral("2 hallo|daar")));
    EXPECT_EQ(g.tsCountCommands(2), 1);
    EXPECT_EQ(g.readCommandTs(2), QStringLiteral("2 hallo|daar"));
    EXPECT_FALSE(g.setCommandTs(QStringLiteral("x")));
}

TEST(WeighbridgeQueues, RequestsAndTheMessageLog)
{
    Weighbridge g;
    EXPECT_TRUE(g.setRequest(1, QStringLiteral("PRT"), QStringLiteral("ticket"), QStringLiteral("2")));
    EXPECT_FALSE(g.setRequest(1, QStringLiteral("ZZZ"))); // no such request
    EXPECT_EQ(g.indicator(1).request.code, QStringLiteral("PRT"));
    QString a, b, c;
    // Until an answer is there the call returns false and leaves the request in place.
    EXPECT_FALSE(g.getRequest(1, a, b, c));
    g.indicator(1).request.answer = QStringLiteral("OK");
    g.indicator(1).request.answered = true;
    EXPECT_TRUE(g.getRequest(1, a, b, c));
    EXPECT_EQ(QStringList({a, b, c}),
              QStringList({QStringLiteral("OK"), QStringLiteral("ticket"), QStringLiteral("2")}));
    // Collecting the answer frees the slot for the next request.
    EXPECT_TRUE(g.indicator(1).request.code.isEmpty());

    for (int i = 1; i <= 501; ++i)
        g.messageAdd(QString::number(i));
    // The log stops at 500: message 501 is dropped and the oldest ones stay.
    EXPECT_EQ(g.messagecount, 500);
    EXPECT_EQ(g.message(500).text, QStringLiteral("500"));
    g.messageClear();
    g.messageAdd(QStringLiteral("again"));
    EXPECT_EQ(g.messagecount, 1);
    EXPECT_EQ(g.message(1).text, QStringLiteral("again"));
}

TEST(WeighbridgeSignals, CoilAnswersDecode)
{
    Weighbridge g;
    // Two data bytes, 05 and 80, give coils 1, 3 and 16. The closing 77 is the checksum: the pairs
    // before it add up to 89 hex, and 77 brings that to 100.
    g.decodeCoils(1, QStringLiteral(":010102058077\r\n"));
    EXPECT_EQ(coilsOn(g, 1), (QList<int> {1, 3, 16}));
    // A pair that is not hexadecimal leaves every coil off.
    g.decodeCoils(1, QStringLiteral(":01010205ZZ77\r\n"));
    EXPECT_TRUE(coilsOn(g, 1).isEmpty());
    // A byte count beyond 32 reads only the first 32 bytes.
    g.decodeCoils(1,
                  QStringLiteral(":010140") + QStringLiteral("00").repeated(31) + QStringLiteral("80")
                      + QStringLiteral("FF").repeated(32));
    EXPECT_EQ(coilsOn(g, 1), QList<int> {256});

    // A follow display only reports overload.
    g.indicator(2).regs.followDisplay = true;
    g.indicator(2).regs.overload = 7;
    g.decodeCoils(2, QStringLiteral("1"));
    EXPECT_EQ(coilsOn(g, 2), QList<int> {7});
    g.decodeCoils(2, QStringLiteral("0"));
    EXPECT_TRUE(coilsOn(g, 2).isEmpty());

    // Internal coils show after the next decoding; a number outside them changes nothing.
    g.setCommand(QStringLiteral("*02+257"));
    g.setCommand(QStringLiteral("*02+999"));
    // 200 is a coil of the device itself and 999 lies past the internal range, so only 257 is
    // taken.
    g.setCommand(QStringLiteral("*02+200"));
    EXPECT_FALSE(g.getCoil(2, 257));
    g.decodeCoils(2, QStringLiteral(":02010100FE\r\n"), true);
    EXPECT_EQ(coilsOn(g, 2), QList<int> {257});
}

TEST(WeighbridgeSignals, NamedSignals)
{
    Weighbridge g;
    IndicatorSettings& r = g.indicator(1).regs;
    r.stable = 1;
    r.scaleError = 2;
    // The third photocell sits on coil 4, which stays off, and 0 means not wired; only the first
    // position of the answer becomes 1.
    r.photocells = {3, 0, 4, 0};
    r.pushButton1 = true;
    r.pushButtonCoil1 = 5;
    r.pushButtonCoil2 = 5; // wired but not fitted
    g.decodeCoils(1, QStringLiteral(":01010115")); // coils 1, 3, 5
    EXPECT_TRUE(g.stable(1));
    EXPECT_EQ(g.fotocells(1), QStringLiteral("1000"));
    EXPECT_TRUE(g.pushButton(1, 1));
    EXPECT_FALSE(g.pushButton(1, 2));
    // 03 sets bits 0 and 1. The scale error on coil 2 overrides the stable signal on coil 1.
    g.decodeCoils(1, QStringLiteral(":01010103")); // coils 1 and 2: stable but a scale error
    EXPECT_FALSE(g.stable(1));
    EXPECT_FALSE(g.overload(1)); // not wired
    EXPECT_FALSE(g.lights(1, QStringLiteral("XX")));
    EXPECT_EQ(g.polling(1), 500);
}

TEST(WeighbridgeSignals, RegisterValues)
{
    Weighbridge g;
    auto& regs = g.indicator(1).registers;
    regs[1] = 1;
    regs[2] = 2;
    // The first register is the high word: 1 x 65536 + 2 = 65538. The type name may be in either
    // case.
    EXPECT_EQ(std::get<qint64>(*g.registerValue(1, QStringLiteral("40001"), QStringLiteral("INT32"))), 65538);
    EXPECT_EQ(std::get<qint64>(*g.registerValue(1, QStringLiteral("40002"), QStringLiteral("int16"))), 2);
    regs[5] = 'A' * 256 + 'B';
    regs[6] = 'C' * 256;
    regs[7] = 'D' * 256 + 'E';
    // chr3 reads three registers of two characters, high byte first. The zero byte after C is
    // skipped and does not end the text.
    EXPECT_EQ(std::get<QString>(*g.registerValue(1, QStringLiteral("40005"), QStringLiteral("chr3"))),
              QStringLiteral("ABCDE"));
    for (const char* bad : {"int8", "chr0", "flt16"})
        EXPECT_FALSE(g.registerValue(1, QStringLiteral("40001"), QString::fromLatin1(bad))) << bad;
    // An int32 takes two registers, so from 40030 it would need number 31 as well; no value comes
    // back.
    EXPECT_FALSE(g.registerValue(1, QStringLiteral("40030"), QStringLiteral("int32")));
    g.registerClear(1, QStringLiteral("40001"));
    EXPECT_EQ(regs[1], 0);
    EXPECT_EQ(regs[2], 2);
    // A null name clears the registers as a group, where a named one clears just its own.
    g.registerClear(1, QString());
    EXPECT_EQ(regs[7], 0);
}

} // namespace
