// Text measured and broken into lines as the engine lays it out.
#include "platform/report/paint.h"

#include <QFontMetricsF>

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

TEST(Paint, ALineIsMeasuredAsWideAsTheFontShapesIt)
{
    Style bold;
    bold.bold = true;
    bold.points = 14;
    Style italic;
    italic.italic = true;
    Style serif; // joins "ffi" and "ffl" into one glyph
    serif.family = QStringLiteral("DejaVu Serif");
    const struct {
        Style style;
        const char* text; // UTF-8
    } cases[] = {
        {Style(), "AVATAR WAVE To Ty"}, // kerned pairs
        {bold, "AVATAR WAVE To Ty"},
        {italic, "Yves L'Oréal, Brûlée & Ærø"},
        {Style(), "1.234.567,89"},
        {Style(), "Ångström Łódź Œuvre"},
        {Style(), "Αθήνα Москва"}, // shaped whole
        {Style(), "tab\there"},
        {serif, "affine waffle fjord"},
        {Style(), "control\u0085 soft\u00adhyphen"},
        {Style(), ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const double shaped = fontMetrics(c.style).horizontalAdvance(text) / (1200 / 25.4);
        EXPECT_NEAR(textWidth(c.style, text), shaped, 1e-4 + shaped * 1e-4) << c.text;
    }
}
