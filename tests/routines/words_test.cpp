/*
 * Compares amounts written out in Dutch and French with tables of expected texts. The first table
 * takes whole numbers through Letters, which leaves the currency word empty; the second goes
 * through mand and covers the currency word, cents, rounding, sign and the upper limit. Blanks are
 * compared exactly, including doubled and trailing ones.
 */
#include "routines/words.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::routines;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The whole part in words: the amount written with an empty currency word, without the blank after it.
QString whole(const char* amount, const char* language)
{
    QString w = Letters(Decimal::of(amount), s(language));
    // A missing blank is reported with the amount, and the comparison in the caller still runs.
    EXPECT_TRUE(w.endsWith(QLatin1Char(' '))) << amount;
    w.chop(1);
    return w;
}

} // namespace

TEST(AmountsInWords, WholeNumbersInDutchAndFrench)
{
    struct Case {
        const char* amount;
        const char* dutch;
        const char* french;
    };
    // Dutch puts EN before a remainder of 12 but not of 13, after a hundred as after a thousand.
    // It writes TIENDUIZEND as one word but EENENTWINTIG DUIZEND as two. In French, CENTS and
    // VINGTS lose their S before a further number or MILLE: 200 is DEUX CENTS, 280 is DEUX CENT
    // QUATRE-VINGTS. The two blanks after TWEEMILJOEN belong to the result.
    const Case cases[] = {
        {"21", "EENENTWINTIG", "VINGT ET UN"},
        {"71", "EENENZEVENTIG", "SEPTANTE ET UN"},
        {"80", "TACHTIG", "QUATRE-VINGTS"},
        {"81", "EENENTACHTIG", "QUATRE-VINGT-UN"},
        {"92", "TWEEENNEGENTIG", "NONANTE-DEUX"},
        {"100", "HONDERD", "CENT"},
        {"101", "HONDERD EN EEN", "CENT UN"},
        {"112", "HONDERD EN TWAALF", "CENT DOUZE"},
        {"113", "HONDERD DERTIEN", "CENT TREIZE"},
        {"200", "TWEEHONDERD", "DEUX CENTS"},
        {"280", "TWEEHONDERD TACHTIG", "DEUX CENT QUATRE-VINGTS"},
        {"1001", "DUIZEND EN EEN", "MILLE UN"},
        {"1013", "DUIZEND DERTIEN", "MILLE TREIZE"},
        {"1100", "DUIZEND HONDERD", "MILLE CENT"},
        {"2000", "TWEEDUIZEND", "DEUX MILLE"},
        {"10000", "TIENDUIZEND", "DIX MILLE"},
        {"21000", "EENENTWINTIG DUIZEND", "VINGT ET UN MILLE"},
        {"80000", "TACHTIGDUIZEND", "QUATRE-VINGT MILLE"},
        {"200000", "TWEEHONDERDDUIZEND", "DEUX CENT MILLE"},
        {"1000000", "EENMILJOEN", "UN MILLION"},
        {"2002002", "TWEEMILJOEN  TWEEDUIZEND EN TWEE", "DEUX MILLIONS DEUX MILLE DEUX"},
        {"2000100", "TWEEMILJOEN  HONDERD", "DEUX MILLIONS CENT"},
        {"20000000", "TWINTIG MILJOEN", "VINGT MILLIONS"},
        {"20010000", "TWINTIG MILJOEN TIENDUIZEND", "VINGT MILLIONS DIX MILLE"},
        {"123456789", "HONDERD DRIEENTWINTIG MILJOEN VIERHONDERD ZESENVIJFTIG DUIZEND ZEVENHONDERD NEGENENTACHTIG",
         "CENT VINGT-TROIS MILLIONS QUATRE CENT CINQUANTE-SIX MILLE SEPT CENT QUATRE-VINGT-NEUF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(whole(c.amount, "N"), s(c.dutch)) << c.amount;
        EXPECT_EQ(whole(c.amount, "F"), s(c.french)) << c.amount;
    }
}

TEST(AmountsInWords, CurrencyWordAndCents)
{
    struct Case {
        const char* amount;
        const char* language;
        const char* currency;
        const char* expected;
    };
    // An empty currency becomes FR., a language other than N or n gives French, and the sign is
    // dropped. Cents are rounded half up first: 1.005 gives one cent, 0.999 becomes 1 without
    // cents. The limit applies after rounding, so 999999999.994 is still written, while
    // 999999999.995 becomes 1000000000 and gives an empty text.
    const Case cases[] = {
        {"12.05", "N", "", "TWAALF FR. NUL VIJF CENT"},
        {"0", "N", "", " FR."},
        {"0.01", "n", "EUR", " EUR NUL EEN CENT"},
        {"0.80", "F", "EUR", " EUR QUATRE-VINGTS CENT"},
        {"0.01", "F", "", " FR. ZERO UN CENT"},
        {"-21", "N", "EURO", "EENENTWINTIG EURO"},
        {"1.005", "N", "EUR", "EEN EUR NUL EEN CENT"},
        {"0.999", "F", "EUR", "UN EUR"},
        {"2.5", "E", "", "DEUX FR. CINQUANTE CENT"},
        {"2.5", "", "", "DEUX FR. CINQUANTE CENT"},
        {"2.5", "D", "", "DEUX FR. CINQUANTE CENT"},
        {"999999999.994", "N", "",
         "NEGENHONDERD NEGENENNEGENTIG MILJOEN NEGENHONDERD NEGENENNEGENTIG DUIZEND "
         "NEGENHONDERD NEGENENNEGENTIG FR. NEGENENNEGENTIG CENT"},
        {"999999999.995", "N", "", ""},
        {"1000000000", "F", "", ""},
        {"-1234567890.12", "F", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mand(Decimal::of(c.amount), s(c.language), s(c.currency)), s(c.expected)) << c.amount;

    // The empty currency word stands between two blanks, hence the double blank before the cents;
    // without cents one blank remains.
    EXPECT_EQ(Letters(Decimal::of("12.50"), s("N")), s("TWAALF  VIJFTIG CENT"));
    EXPECT_EQ(Letters(Decimal::of("12"), s("N")), s("TWAALF "));
    EXPECT_EQ(mand(Decimal::of("999999999.99"), s("F"), s("EUR")),
              s("NEUF CENT NONANTE-NEUF MILLIONS NEUF CENT NONANTE-NEUF MILLE NEUF CENT NONANTE-NEUF EUR "
                "NONANTE-NEUF CENT"));
}
