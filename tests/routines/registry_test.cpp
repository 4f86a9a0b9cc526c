#include "routines/registry.h"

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
    EXPECT_FALSE(r.call(QStringLiteral("min"), args));
    r.add(QStringLiteral("PLUS"), [](std::span<const Value>) { return Value(QStringLiteral("vervangen")); });
    EXPECT_EQ(r.call(QStringLiteral("Plus"), args), Value(QStringLiteral("vervangen")));
    EXPECT_EQ(r.names(), QStringList {QStringLiteral("PLUS")});

    registerRoutines();
    for (const char* name : {"nieuwnummer", "NullLead", "KIESTAAL", "Kt", "PerUser", "intresseSelect", "RegRead"})
        EXPECT_TRUE(registry().has(QString::fromLatin1(name))) << name;
    const Value lead[] = {Value(12), Value(8)};
    EXPECT_EQ(registry().call(QStringLiteral("nulllead"), lead), Value(QStringLiteral("00000012")));
    const Value choice[] = {Value("F"), Value("Ja"), Value("Oui")};
    EXPECT_EQ(registry().call(QStringLiteral("kt"), choice), Value(QStringLiteral("Oui")));
}

// Layouts reach the date and check routines with the values they print.
TEST(Registry, DateAndCheckRoutinesTakeTheirArgumentsInOrder)
{
    registerRoutines();
    const auto call = [](const char* name, std::initializer_list<Value> args) {
        const std::vector<Value> a(args);
        return registry().call(QString::fromLatin1(name), a);
    };
    EXPECT_EQ(call("Reknr_to_Iban", {Value("BE"), Value("539007547034")}),
              Value(QStringLiteral("BE68 5390 0754 7034")));
    EXPECT_EQ(call("Controle_Belgisch_Iban", {Value("BE68539007547034")}),
              Value(QStringLiteral("BE68 5390 0754 7034")));
    EXPECT_EQ(call("Controle_Belgisch_Iban", {Value("BE685390075470341")}), Value(false));
    EXPECT_EQ(call("ControleBTW", {Value("BE"), Value("0417.497.106")}), Value(true));
    EXPECT_EQ(call("ControleBTW", {Value("BE"), Value("0417.497.107")}), Value(false));
    EXPECT_EQ(call("MinMonth", {Value(QDate(2024, 3, 29)), Value(1)}), Value(QDate(2024, 2, 29)));
    EXPECT_EQ(call("WeekJaar2Datum", {Value(1), Value(2026)}), Value(QDate(2026, 1, 5)));
}

} // namespace
