// A record's change marks: which fields an update writes back.
#include "platform/data/record.h"

#include <gtest/gtest.h>
#include <string>

using namespace orv;

namespace {

// More fields than one word of marks holds.
struct Wide : data::TableDef {
    Wide() : TableDef("tst_wide")
    {
        for (int i = 0; i < 70; ++i)
            number(("f" + std::to_string(i)).c_str(), 8, 0);
    }
};

TEST(Record, MarksTheFieldsThatChangedOnEitherSideOfAWord)
{
    const Wide wide;
    data::Record r(wide);
    EXPECT_FALSE(r.anyChanged());
    r.setValue(5, Value(Decimal(0))); // the blank value again: no change
    EXPECT_FALSE(r.anyChanged());
    for (int f : {0, 63, 64, 69})
        r.setValue(f, Value(Decimal(f + 1)));
    std::vector<int> marked;
    for (int f = 0; f < 70; ++f)
        if (r.changed(f))
            marked.push_back(f);
    EXPECT_EQ(marked, (std::vector<int> {0, 63, 64, 69}));
    EXPECT_THROW((void)r.changed(70), std::out_of_range);

    // A copy keeps them; cleared, none is left and a new change marks that field alone.
    const data::Record copy = r;
    EXPECT_TRUE(copy.changed(64));
    r.clearChanges();
    EXPECT_FALSE(r.anyChanged());
    EXPECT_FALSE(r.changed(64));
    r.setValue(64, Value(Decimal(7)));
    EXPECT_TRUE(r.changed(64));
    EXPECT_FALSE(r.changed(63));
    EXPECT_TRUE(copy.changed(63));
}

} // namespace
