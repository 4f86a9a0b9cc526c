// Text measured and broken into lines as the engine lays it out.
#include "platform/report/paint.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;

TEST(Paint, TextBreaksAtLineFeedsBetweenWordsAndInsideAWordTooWide)
{
    const Style style;
    const double twoWords = textWidth(style, "aaa bbb");
    const double wide = textWidth(style, "aaa bbb ccc");
    const struct {
        const char* text;
        double width;
        QStringList lines;
    } cases[] = {
        {"", twoWords, {""}},
        {"aaa bbb", twoWords, {"aaa bbb"}},
        // The spaces that lead a paragraph never start its line; those between words stay.
        {"  aaa bbb", wide, {"aaa bbb"}},
        {"aa  bb", twoWords, {"aa  bb"}},
        {"aaa bbb ccc", twoWords, {"aaa bbb", "ccc"}},
        {"aaa\n  bbb", wide, {"aaa", "bbb"}},
        {"aaaaaaaa", textWidth(style, "aaaa"), {"aaaa", "aaaa"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapText(style, QString::fromLatin1(c.text), c.width), c.lines) << c.text;
}
