/*
 * Routines are called by name with a span of values, and these tests check the lookup, the refusal
 * of routines with side effects inside a read-only scope, and the argument order of some real
 * ones. Rules of the registry itself are tried on a local Registry; the program's own routines are
 * reached through the shared registry(), which registerRoutines() must fill first. Each test that
 * uses the shared one calls it, so that it can also run alone.
 */
#include "routines/registry.h"

#include "platform/base/error.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::routines;

namespace {

TEST(Registry, RoutinesAreFoundByNameInAnyCase)
{
    Registry r;
    r.add(QStringLiteral("Plus"),
          [](std::span<const Value> a) { return Value(arg(a, 0).number() + arg(a, 1).number()); });
    const Value args[] = {Value(2), Value(3)};
    EXPECT_EQ(r.call(QStringLiteral("plus"), args), Value(5));
    EXPECT_EQ(r.call(QStringLiteral("PLUS"), std::span<const Value>()), Value(0)); // missing arguments are null
    // An unknown name gives an empty result instead of an exception, so a caller has to test the
    // result before using it.
    EXPECT_FALSE(r.call(QStringLiteral("min"), args));
    // Adding a name that differs only in case replaces the routine and also the spelling that
    // names() reports.
    r.add(QStringLiteral("PLUS"), [](std::span<const Value>) { return Value(QStringLiteral("vervangen")); });
    EXPECT_EQ(r.call(QStringLiteral("Plus"), args), Value(QStringLiteral("vervangen")));
    EXPECT_EQ(r.names(), QStringList {QStringLiteral("PLUS")});

    registerRoutines();
    for (const char* name : {"nieuwnummer", "NullLead", "KIESTAAL", "Kt", "PerUser", "intresseSelect", "RegRead"})
        EXPECT_TRUE(registry().has(QString::fromLatin1(name))) << name;
    const Value lead[] = {Value(12), Value(8)};
    EXPECT_EQ(registry().call(QStringLiteral("nulllead"), lead), Value(QStringLiteral("00000012")));
    // The language code F picks the second text, "Oui"; the first text belongs to another
    // language.
    const Value choice[] = {Value("F"), Value("Ja"), Value("Oui")};
    EXPECT_EQ(registry().call(QStringLiteral("kt"), choice), Value(QStringLiteral("Oui")));
}

// While a layout prints, routines that change or open something are refused with the routine and the layout
// named; those that read work as always, and outside a layout everything runs.
TEST(Registry, ALayoutThatPrintsMayReadButNotWrite)
{
    Registry r;
    int changed = 0;
    // No effect is given here, and the call inside the scope below succeeds: a routine counts as
    // reading unless it is registered otherwise.
    r.add(QStringLiteral("Lees"), [](std::span<const Value>) { return Value(1); });
    r.add(
        QStringLiteral("Boek"), [&](std::span<const Value>) { return Value(++changed); }, Effect::Changes);
    r.add(
        QStringLiteral("Toon"), [&](std::span<const Value>) { return Value(++changed); }, Effect::Opens);
    {
        const ReadOnlyScope scope(QStringLiteral("factuur.rep"));
        EXPECT_EQ(r.call(QStringLiteral("lees"), {}), Value(1));
        for (const char* name : {"boek", "TOON"}) {
            try {
                r.call(QString::fromLatin1(name), {});
                // Reached only when the call returned normally, so a routine that is not refused
                // fails the test instead of passing unnoticed.
                ADD_FAILURE() << name << " ran inside a layout";
            } catch (const Error& e) {
                EXPECT_EQ(e.kind(), ErrorKind::RuleRefused);
                EXPECT_TRUE(e.message().contains(QStringLiteral("factuur.rep"))) << e.message().toStdString();
                // The message must carry the name as registered, "Boek", although the call was
                // made with "boek".
                EXPECT_TRUE(e.message().contains(QLatin1String(name[0] == 'b' ? "Boek" : "Toon")));
            }
        }
        {
            const ReadOnlyScope inner(QStringLiteral("kop.rep"));
            EXPECT_THROW(r.call(QStringLiteral("boek"), {}), Error);
        }
        // Scopes nest: when the inner one ends, the outer layout's name is current again and the
        // refusal stays in force.
        EXPECT_EQ(ReadOnlyScope::current(), QStringLiteral("factuur.rep"));
    }
    // Three calls were refused and the counter never moved, so the check comes before the
    // routine's body. The next call, outside the scope, therefore returns 1.
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(r.call(QStringLiteral("boek"), {}), Value(1));

    // The program's routines that draw a number, open a form or import are marked so.
    registerRoutines();
    for (const char* name : {"NieuwNummer", "ResetNummer", "NieuwReturn", "NewDoc", "RegSet", "KlantLog_Add"})
        EXPECT_EQ(registry().effect(QString::fromLatin1(name)), Effect::Changes) << name;
    EXPECT_EQ(registry().effect(QStringLiteral("DoForm")), Effect::Opens);
    for (const char* name : {"NullLead", "Kt", "RegRead", "Reknr_to_Iban"})
        EXPECT_EQ(registry().effect(QString::fromLatin1(name)), Effect::Reads) << name;
}

// Layouts reach the date and check routines with the values they print.
TEST(Registry, DateAndCheckRoutinesTakeTheirArgumentsInOrder)
{
    registerRoutines();
    const auto call = [](const char* name, std::initializer_list<Value> args) {
        // The span passed on does not own its values, so the vector has to live until the call
        // returns.
        const std::vector<Value> a(args);
        return registry().call(QString::fromLatin1(name), a);
    };
    EXPECT_EQ(call("Reknr_to_Iban", {Value("BE"), Value("539007547034")}),
              Value(QStringLiteral("BE68 5390 0754 7034")));
    EXPECT_EQ(call("Controle_Belgisch_Iban", {Value("BE68539007547034")}),
              Value(QStringLiteral("BE68 5390 0754 7034")));
    // One digit too many. The routine answers with the grouped number when it is good and with
    // false when it is not, so the result's type varies.
    EXPECT_EQ(call("Controle_Belgisch_Iban", {Value("BE685390075470341")}), Value(false));
    // The last two digits are 97 minus the rest modulo 97: 4174971 leaves 91, which gives 06. The
    // next case ends in 07 and fails.
    EXPECT_EQ(call("ControleBTW", {Value("BE"), Value("0417.497.106")}), Value(true));
    EXPECT_EQ(call("ControleBTW", {Value("BE"), Value("0417.497.107")}), Value(false));
    EXPECT_EQ(call("MinMonth", {Value(QDate(2024, 3, 29)), Value(1)}), Value(QDate(2024, 2, 29)));
    // The week comes first, then the year. Week 1 is expected to start on Monday 5 January, the
    // first Monday inside 2026, whereas ISO 8601 starts it on 29 December 2025.
    EXPECT_EQ(call("WeekJaar2Datum", {Value(1), Value(2026)}), Value(QDate(2026, 1, 5)));
}

} // namespace
