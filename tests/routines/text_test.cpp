#include "routines/text.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::routines;

TEST(Text, Placeholder)
{
    EXPECT_EQ(xSTR(Decimal(12)), QStringLiteral("12"));
}
