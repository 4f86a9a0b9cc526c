#include "routines/registry.h"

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

} // namespace
