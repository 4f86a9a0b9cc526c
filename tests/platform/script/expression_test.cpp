#include "platform/script/expression.h"
#include "platform/script/memory_context.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::script;

TEST(Expression, Placeholder)
{
    EXPECT_TRUE(Expression().isNull());
}
