/*
 * Turns an amount into words by cutting it into groups of three digits. Both public functions go
 * through spell, which rounds, splits off the cents and picks the language; french or dutch then
 * writes millions, thousands and units through its group function. The pieces are appended to one
 * string, where a blank at the end of a piece is kept, or chopped to join the next one. spell
 * trims what is left at the ends.
 */
#include "routines/words.h"

#include "platform/base/text.h"

#include <array>

namespace orv::routines {
namespace {

// Words of 1 to 19 and of the tens 20 to 90, without the blanks that follow them.
constexpr std::array<const char*, 20> kFrench
    = {"",    "UN",   "DEUX",  "TROIS",  "QUATRE",   "CINQ",   "SIX",   "SEPT",     "HUIT",     "NEUF",
       "DIX", "ONZE", "DOUZE", "TREIZE", "QUATORZE", "QUINZE", "SEIZE", "DIX-SEPT", "DIX-HUIT", "DIX-NEUF"};
// Entries 0 and 1 stay empty because a remainder below 20 is looked up whole in the other table;
// the index is the tens digit, from 2 to 9.
constexpr std::array<const char*, 10> kFrenchTens
    = {"", "", "VINGT", "TRENTE", "QUARANTE", "CINQUANTE", "SOIXANTE", "SEPTANTE", "QUATRE-VINGT", "NONANTE"};
constexpr std::array<const char*, 20> kDutch
    = {"",     "EEN", "TWEE",   "DRIE",    "VIER",     "VIJF",     "ZES",     "ZEVEN",     "ACHT",     "NEGEN",
       "TIEN", "ELF", "TWAALF", "DERTIEN", "VEERTIEN", "VIJFTIEN", "ZESTIEN", "ZEVENTIEN", "ACHTTIEN", "NEGENTIEN"};
constexpr std::array<const char*, 10> kDutchTens
    = {"", "", "TWINTIG", "DERTIG", "VEERTIG", "VIJFTIG", "ZESTIG", "ZEVENTIG", "TACHTIG", "NEGENTIG"};

// The index is not checked: n has to lie from 0 to 19, which holds as long as a group stays below
// 1000.
QLatin1String word(const std::array<const char*, 20>& list, int n)
{
    return QLatin1String(list[static_cast<size_t>(n)]);
}
QLatin1String tens(const std::array<const char*, 10>& list, int t)
{
    return QLatin1String(list[static_cast<size_t>(t)]);
}

void chopBlank(QString& out)
{
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
}

// One group of three digits in French. Only the units group puts QUATRE-VINGTS and DEUX CENTS in the plural.
void frenchGroup(QString& out, int group, bool units)
{
    const int h = group / 100, r = group % 100, t = r / 10, u = r % 10;
    if (h >= 2)
        out += word(kFrench, h) + QLatin1Char(' ');
    if (h >= 1)
        out += QLatin1String("CENT ");
    if (r >= 1 && r <= 19) {
        out += word(kFrench, r) + QLatin1Char(' ');
    } else if (r >= 20) {
        // 21 becomes VINGT ET UN and 22 VINGT-DEUX, but 81 takes the hyphen: QUATRE-VINGT-UN.
        out += tens(kFrenchTens, t);
        if (u == 0)
            out += QLatin1Char(' ');
        else if (u == 1 && t != 8)
            out += QLatin1String(" ET UN ");
        else
            out += QLatin1Char('-') + word(kFrench, u) + QLatin1Char(' ');
    }
    // The plural S has to touch the word, so the blank goes first: 200 is DEUX CENT and a blank,
    // then DEUX CENTS. 280 gets its S through r == 80, while 203 gets none.
    if (units && (r == 80 || (r == 0 && h >= 2))) {
        chopBlank(out);
        out += QLatin1Char('S');
    }
}

// One group of three digits in Dutch. The words for 1 to 9 carry no blank, so what follows joins them.
void dutchGroup(QString& out, int group)
{
    const int h = group / 100, r = group % 100, t = r / 10, u = r % 10;
    if (h >= 2)
        out += word(kDutch, h);
    if (h >= 1)
        out += QLatin1String("HONDERD ");
    if (h >= 1 && r >= 1 && r <= 12)
        out += QLatin1String("EN ");
    if (r >= 1 && r <= 9)
        out += word(kDutch, r);
    else if (r >= 10 && r <= 19)
        out += word(kDutch, r) + QLatin1Char(' ');
    else if (r >= 20 && u == 0)
        out += tens(kDutchTens, t) + QLatin1Char(' ');
    else if (r >= 20)
        out += word(kDutch, u) + QLatin1String("EN") + tens(kDutchTens, t) + QLatin1Char(' ');
}

QString french(long long n)
{
    const int m = static_cast<int>(n / 1000000), t = static_cast<int>(n / 1000 % 1000), u = static_cast<int>(n % 1000);
    QString out;
    if (m > 0) {
        frenchGroup(out, m, false);
        out += m >= 2 ? QLatin1String("MILLIONS ") : QLatin1String("MILLION ");
    }
    // One thousand is MILLE alone, so the group is skipped when t is 1: 1002 gives MILLE DEUX.
    if (t > 0) {
        if (t > 1)
            frenchGroup(out, t, false);
        out += QLatin1String("MILLE ");
    }
    if (u > 0)
        frenchGroup(out, u, true);
    return out;
}

QString dutch(long long n)
{
    const int m = static_cast<int>(n / 1000000), t = static_cast<int>(n / 1000 % 1000), u = static_cast<int>(n % 1000);
    QString out;
    if (m > 0) {
        // MILJOEN stands apart from the words before it, except the words for 1 to 9, which join it.
        dutchGroup(out, m);
        out += m <= 9 ? QLatin1String("MILJOEN  ") : QLatin1String("MILJOEN ");
    }
    if (t > 0) {
        if (t > 1)
            dutchGroup(out, t);
        // Round tens and hundreds lose their blank and join DUIZEND: 20 000 gives TWINTIGDUIZEND,
        // 21 000 gives EENENTWINTIG DUIZEND.
        if (t >= 10 && t % 10 == 0)
            chopBlank(out);
        out += QLatin1String("DUIZEND ");
        if (u >= 1 && u <= 12)
            out += QLatin1String("EN ");
    }
    if (u > 0)
        dutchGroup(out, u);
    return out;
}

QString spell(const Decimal& amount, const QString& language, const QString& currency)
{
    // Rounding comes before the limit test, so 999 999 999.999 reaches the limit and gives an
    // empty text. Below the limit the millions stay at 999 or less, as the group functions need.
    const Decimal a = amount.abs().round(2);
    if (a >= Decimal(1000000000))
        return {};
    const Decimal whole = a.truncate(0);
    const long long w = whole.toInt();
    const long long cents = ((a - whole) * 100).toInt();
    const bool nl = orv::text::trimLeft(language).startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
    auto words = [nl](long long n) { return orv::text::trim(nl ? dutch(n) : french(n)); };

    // Zero has no word, so 0.50 starts with the blank before the currency.
    QString out = words(w) + QLatin1Char(' ') + currency;
    if (cents > 0) {
        out += QLatin1Char(' ');
        if (cents < 10)
            out += nl ? QLatin1String("NUL ") : QLatin1String("ZERO ");
        out += words(cents) + QLatin1String(" CENT");
    }
    return out;
}

} // namespace

QString mand(const Decimal& amount, const QString& language, const QString& currency)
{
    return spell(amount, language, orv::text::trim(currency).isEmpty() ? QStringLiteral("FR.") : currency);
}

QString Letters(const Decimal& amount, const QString& language)
{
    return spell(amount, language, QString());
}

} // namespace orv::routines
