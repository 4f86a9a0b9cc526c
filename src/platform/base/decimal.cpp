/*
 * Does exact decimal arithmetic on 128-bit BID numbers of at most 34 digits, kept in Decimal as
 * raw bytes. Operations turn those bytes into the library's type, calculate and turn the result
 * back. Scaling and multiplying first try a shortcut on plain machine words and fall back on the
 * library when the operands do not fit it. Text output goes through a split into sign, digits and
 * exponent. Rounding to a number of decimals shares one helper, which throws Overflow when the
 * result cannot be held.
 */
#include "platform/base/decimal.h"

#include "platform/base/error.h"

#include <bid_conf.h>
#include <bid_functions.h>

#include <cstring>
#include <limits>
#include <string>

namespace orv {
namespace {

constexpr int kTiesAway = 4; // rounding mode: to nearest, ties away from zero
constexpr int kToZero = 3;
// Towards minus infinity, so -1.5 becomes -2, where kToZero gives -1.
constexpr int kDown = 1;
constexpr int kUp = 2;

// Copies bytes instead of casting a pointer, which keeps clear of aliasing and alignment rules.
// Together with the reverse copy below it relies on the raw form being exactly as large as
// BID_UINT128.
BID_UINT128 bid(const auto& raw)
{
    BID_UINT128 b;
    std::memcpy(&b, &raw, sizeof b);
    return b;
}

template <class Raw> Raw raw(BID_UINT128 b)
{
    Raw r;
    std::memcpy(&r, &b, sizeof r);
    return r;
}

BID_UINT128 quantum(int decimals)
{
    _IDEC_flags flags = 0;
    // 1E-decimals: coefficient 1 with the wanted exponent.
    return bid128_scalbn(bid128_from_int32(1), -decimals, kTiesAway, &flags);
}

// Sets the exponent to exactly -decimals, rounding or adding zeros as needed. The library answers
// NaN when the coefficient would pass 34 digits, as for 1E33 with 2 decimals, or when x is
// infinite; that becomes the Overflow error.
BID_UINT128 quantize(BID_UINT128 x, int decimals, int mode)
{
    _IDEC_flags flags = 0;
    BID_UINT128 r = bid128_quantize(x, quantum(decimals), mode, &flags);
    if (bid128_isNaN(r))
        throw Error(ErrorKind::Overflow, "Getal te groot");
    return r;
}

// A finite number whose coefficient fits a word, read straight from its form: the sign, the exponent biased
// by 6176 from bit 49 of the high word and the coefficient below it. Infinities, NaN and coefficients of 64
// bits or more give none, and go through the library.
struct Small {
    bool negative;
    unsigned long long coefficient;
    int exponent;
};

// For 12.34 the coefficient is 1234 and the stored exponent 6174, which gives -2. A zero can come
// back with the negative flag set.
std::optional<Small> small(BID_UINT128 b)
{
    const unsigned long long high = b.w[BID_HIGH_128W];
    // Both bits below the sign set: an infinity, NaN, or the form of the largest coefficients.
    if ((high & 0x6000'0000'0000'0000ULL) == 0x6000'0000'0000'0000ULL || (high & ((1ULL << 49) - 1)) != 0)
        return std::nullopt;
    return Small {(high >> 63) != 0, b.w[BID_LOW_128W], static_cast<int>((high >> 49) & 0x3fff) - 6176};
}

// The index is the power. 10^19 is the last one that fits 64 bits, hence the limits of 19 on the
// shifts below.
constexpr unsigned long long powersOfTen[] = {1ULL,
                                              10ULL,
                                              100ULL,
                                              1'000ULL,
                                              10'000ULL,
                                              100'000ULL,
                                              1'000'000ULL,
                                              10'000'000ULL,
                                              100'000'000ULL,
                                              1'000'000'000ULL,
                                              10'000'000'000ULL,
                                              100'000'000'000ULL,
                                              1'000'000'000'000ULL,
                                              10'000'000'000'000ULL,
                                              100'000'000'000'000ULL,
                                              1'000'000'000'000'000ULL,
                                              10'000'000'000'000'000ULL,
                                              100'000'000'000'000'000ULL,
                                              1'000'000'000'000'000'000ULL,
                                              10'000'000'000'000'000'000ULL};

// The number times 10^decimals rounded half away from zero, in whole numbers, where a word holds the
// coefficient and the result: a field's amount is scaled so for every row printed.
std::optional<long long> scaledInWords(BID_UINT128 b, int decimals)
{
    const auto v = small(b);
    // No result here means only that this route does not apply, not that the number is too large;
    // the caller then asks the library. The bounds on decimals also keep the exponent sum well
    // inside an int.
    if (!v || decimals < -64 || decimals > 64)
        return std::nullopt;
    // Zero is settled before the shift is examined, because it may carry an exponent outside the
    // table and still fits.
    if (v->coefficient == 0)
        return 0;
    const int shift = v->exponent + decimals;
    unsigned long long m = 0;
    if (shift >= 0) {
        if (shift > 19 || __builtin_mul_overflow(v->coefficient, powersOfTen[shift], &m))
            return std::nullopt;
    } else {
        if (shift < -19)
            return std::nullopt;
        const unsigned long long p = powersOfTen[-shift];
        const unsigned long long rest = v->coefficient % p;
        // Tests whether twice the rest reaches p without doubling it, since that could overflow a
        // word. For 12.345 with 2 decimals the shift is -1 and p is 10: 1234 with rest 5 becomes
        // 1235.
        m = v->coefficient / p + (rest >= p - rest ? 1 : 0);
    }
    // The lowest long long has a magnitude one above this maximum, so it too is left to the
    // library.
    if (m > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        return std::nullopt;
    return v->negative ? -static_cast<long long>(m) : static_cast<long long>(m);
}

// Splits the library's "[+-]digitsE[+-]exp" text into sign, digits and exponent.
struct Parts {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// 12.50 arrives as +1250E-2 and becomes digits "1250" with exponent -2; the zeros at the end are
// kept, so the caller can choose to show or trim them.
Parts parts(BID_UINT128 x)
{
    char text[64];
    _IDEC_flags flags = 0;
    bid128_to_string(text, x, &flags);
    Parts p;
    const char* s = text;
    if (*s == '-' || *s == '+') {
        p.negative = *s == '-';
        ++s;
    }
    while (*s >= '0' && *s <= '9')
        p.digits += *s++;
    if (*s == 'E')
        p.exponent = std::atoi(s + 1);
    // Zero ends as a single "0" without a sign, which the comparisons with "0" here and in plain
    // depend on.
    auto first = p.digits.find_first_not_of('0');
    p.digits = first == std::string::npos ? "0" : p.digits.substr(first);
    if (p.digits == "0")
        p.negative = false;
    return p;
}

// Writes the number without an exponent. Digits "1250" with exponent -2 give "12.5" when trimmed
// and "12.50" otherwise. Trimming stops at the decimal point, so the zeros of a whole number such
// as 1200 stay.
QString plain(const Parts& p, int minDecimals, bool trimZeros)
{
    std::string digits = p.digits;
    int exponent = p.exponent;
    if (trimZeros) {
        while (exponent < 0 && digits.size() > 1 && digits.back() == '0') {
            digits.pop_back();
            ++exponent;
        }
        if (digits == "0")
            exponent = std::min(exponent, 0) > 0 ? 0 : 0;
    }
    std::string out;
    if (exponent >= 0) {
        // A zero gets no zeros appended, whatever its exponent, so it does not print as "000".
        out = digits + std::string(static_cast<size_t>(digits == "0" ? 0 : exponent), '0');
        if (minDecimals > 0)
            out += "." + std::string(static_cast<size_t>(minDecimals), '0');
    } else {
        auto decimals = static_cast<size_t>(-exponent);
        // Pads so that one digit remains before the point: "5" with exponent -3 becomes "0005" and
        // then "0.005".
        if (digits.size() <= decimals)
            digits = std::string(decimals - digits.size() + 1, '0') + digits;
        out = digits.substr(0, digits.size() - decimals) + "." + digits.substr(digits.size() - decimals);
    }
    if (p.negative && digits.find_first_not_of("0") != std::string::npos)
        out = "-" + out;
    return QString::fromLatin1(out.c_str());
}

} // namespace

Decimal::Decimal() : Decimal(0) { }

Decimal::Decimal(int value) : raw_(raw<Raw>(bid128_from_int32(value))) { }

Decimal::Decimal(long long value) : raw_(raw<Raw>(bid128_from_int64(value))) { }

// Checks the notation by hand before the library sees it, because the library also reads words
// such as "Inf". Spaces are dropped wherever they stand, so "1 234.5" is 1234.5; a comma is
// refused.
std::optional<Decimal> Decimal::parse(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ')
            s += c;
    if (s.empty())
        return std::nullopt;
    // Accept only plain decimal notation with an optional exponent.
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    // One digit on either side of the point is enough: "5." and ".5" pass, a lone sign or point
    // does not.
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        bool exp = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            exp = true;
        }
        if (!exp)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    _IDEC_flags flags = 0;
    // More than 34 significant digits are rounded, not refused. An exponent that is far too large,
    // as in 1E9999, gives an infinity and is refused below.
    BID_UINT128 r = bid128_from_string(s.data(), kTiesAway, &flags);
    if (bid128_isNaN(r) || bid128_isInf(r))
        return std::nullopt;
    return Decimal(raw<Raw>(r));
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    return parse(std::string_view(latin.constData(), static_cast<size_t>(latin.size())));
}

// For texts that must hold a number: throws Invalid where parse gives nothing.
Decimal Decimal::of(std::string_view text)
{
    auto d = parse(text);
    if (!d)
        throw Error(
            ErrorKind::Invalid,
            QStringLiteral("Geen getal: %1").arg(QString::fromUtf8(text.data(), static_cast<int>(text.size()))));
    return *d;
}

Decimal Decimal::fromScaled(long long scaled, int decimals)
{
    // Every stored number comes this way: the coefficient and the exponent go straight into the form
    // (sign, exponent biased by 6176 from bit 49 of the high word, coefficient), as scaling the integer by
    // a power of ten gives them.
    if (decimals >= 0 && decimals <= 34) {
        // Negating as unsigned also works for the lowest long long, whose magnitude has no signed
        // form.
        const auto magnitude
            = scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
        BID_UINT128 b;
        b.w[BID_LOW_128W] = magnitude;
        // The magnitude fits the low word, so the high word holds just sign and exponent. Scaled
        // -1234 with 2 decimals stores 6174 and reads as -12.34; 1250 stays 12.50, its last zero
        // kept.
        b.w[BID_HIGH_128W]
            = (scaled < 0 ? 1ULL << 63 : 0ULL) | (static_cast<unsigned long long>(6176 - decimals) << 49);
        return Decimal(raw<Raw>(b));
    }
    _IDEC_flags flags = 0;
    return Decimal(raw<Raw>(bid128_scalbn(bid128_from_int64(scaled), -decimals, kTiesAway, &flags)));
}

// The binary value is converted first and rounded afterwards, so a double written as 1.005, which
// lies just under that, gives 1.00 with 2 decimals. NaN and infinities end in the Overflow error.
Decimal Decimal::fromDouble(double value, int decimals)
{
    _IDEC_flags flags = 0;
    BID_UINT128 b = binary64_to_bid128(value, kTiesAway, &flags);
    return Decimal(raw<Raw>(b)).round(decimals);
}

// Halves go away from zero on both sides: 2.345 becomes 2.35 and -2.345 becomes -2.35. Negative
// decimals round before the point, so 1250 with -2 becomes 1300.
Decimal Decimal::round(int decimals) const
{
    return Decimal(raw<Raw>(quantize(bid(raw_), decimals, kTiesAway)));
}

Decimal Decimal::truncate(int decimals) const
{
    return Decimal(raw<Raw>(quantize(bid(raw_), decimals, kToZero)));
}

Decimal Decimal::floor() const
{
    return Decimal(raw<Raw>(quantize(bid(raw_), 0, kDown)));
}

Decimal Decimal::ceil() const
{
    return Decimal(raw<Raw>(quantize(bid(raw_), 0, kUp)));
}

Decimal Decimal::abs() const
{
    return sign() < 0 ? -*this : *this;
}

int Decimal::sign() const
{
    BID_UINT128 b = bid(raw_);
    // Tested before the sign bit, since a zero can carry a minus sign and must still count as 0.
    if (bid128_isZero(b))
        return 0;
    return bid128_isSigned(b) ? -1 : 1;
}

// For 12.50 it reads digits "1250" and exponent -2, drops one zero and gives 1. An exponent of 0
// or more gives 0.
int Decimal::scale() const
{
    Parts p = parts(bid(raw_));
    int exponent = p.exponent;
    std::string digits = p.digits;
    while (exponent < 0 && !digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return exponent < 0 ? -exponent : 0;
}

std::optional<long long> Decimal::toScaledIfFits(int decimals) const
{
    if (const auto fast = scaledInWords(bid(raw_), decimals))
        return fast;
    _IDEC_flags flags = 0;
    BID_UINT128 scaled = bid128_scalbn(bid(raw_), decimals, kTiesAway, &flags);
    // Cleared so that the test below sees only what the conversion to an integer reports; that
    // conversion rounds halves away from zero, like the shortcut.
    flags = 0;
    long long r = bid128_to_int64_rninta(scaled, &flags);
    if (flags & BID_INVALID_EXCEPTION)
        return std::nullopt;
    return r;
}

long long Decimal::toScaled(int decimals) const
{
    const auto scaled = toScaledIfFits(decimals);
    if (!scaled)
        throw Error(ErrorKind::Overflow, "Getal te groot");
    return *scaled;
}

double Decimal::toDouble() const
{
    _IDEC_flags flags = 0;
    return bid128_to_binary64(bid(raw_), kTiesAway, &flags);
}

QString Decimal::toString() const
{
    return plain(parts(bid(raw_)), 0, true);
}

// Rounds first, then keeps the zeros: 12.5 with 2 decimals gives "12.50", and -0.001 gives "0.00"
// without a sign. Throws Overflow when the rounded number needs more than 34 digits.
QString Decimal::toString(int decimals) const
{
    Parts p = parts(quantize(bid(raw_), decimals, kTiesAway));
    return plain(p, 0, false);
}

Decimal Decimal::operator-() const
{
    return Decimal(raw<Raw>(bid128_negate(bid(raw_))));
}

// The sum is exact as long as it fits 34 digits; beyond that it is rounded, halves away from zero.
Decimal& Decimal::operator+=(const Decimal& o)
{
    _IDEC_flags flags = 0;
    raw_ = raw<Raw>(bid128_add(bid(raw_), bid(o.raw_), kTiesAway, &flags));
    return *this;
}

Decimal& Decimal::operator-=(const Decimal& o)
{
    _IDEC_flags flags = 0;
    raw_ = raw<Raw>(bid128_sub(bid(raw_), bid(o.raw_), kTiesAway, &flags));
    return *this;
}

Decimal& Decimal::operator*=(const Decimal& o)
{
    // Coefficients below 2^56 multiply exactly into one below 2^112, within the 34 digits: the product is the
    // exact one, its exponent the sum of theirs, formed straight as the library forms it.
    const auto a = small(bid(raw_));
    const auto b = small(bid(o.raw_));
    if (a && b && a->coefficient < (1ULL << 56) && b->coefficient < (1ULL << 56)) {
        const int exponent = a->exponent + b->exponent;
        // The exponents the form can hold; outside them the library decides how to round or
        // overflow.
        if (exponent >= -6176 && exponent <= 6111) {
            // 1.25 times 0.4 is 125 times 4 with exponent -3, stored as 0.500. The part above 64
            // bits stays under 2^48, so it cannot touch the exponent from bit 49 on.
            const auto product = static_cast<unsigned __int128>(a->coefficient) * b->coefficient;
            BID_UINT128 r;
            r.w[BID_LOW_128W] = static_cast<unsigned long long>(product);
            r.w[BID_HIGH_128W] = (a->negative != b->negative ? 1ULL << 63 : 0ULL)
                | (static_cast<unsigned long long>(exponent + 6176) << 49)
                | static_cast<unsigned long long>(product >> 64);
            raw_ = raw<Raw>(r);
            return *this;
        }
    }
    _IDEC_flags flags = 0;
    raw_ = raw<Raw>(bid128_mul(bid(raw_), bid(o.raw_), kTiesAway, &flags));
    return *this;
}

Decimal& Decimal::operator/=(const Decimal& o)
{
    // Checked up front because the library would return an infinity or NaN instead of failing.
    // Other quotients that do not end, such as 1/3, are rounded to 34 digits.
    if (o.isZero())
        throw Error(ErrorKind::DivideByZero, "Deling door nul");
    _IDEC_flags flags = 0;
    raw_ = raw<Raw>(bid128_div(bid(raw_), bid(o.raw_), kTiesAway, &flags));
    return *this;
}

// Compares values, not stored forms: 1.5 and 1.50 are equal although their coefficients and
// exponents differ.
int compare(const Decimal& a, const Decimal& b)
{
    _IDEC_flags flags = 0;
    BID_UINT128 x = bid(a.raw_), y = bid(b.raw_);
    if (bid128_quiet_less(x, y, &flags))
        return -1;
    if (bid128_quiet_greater(x, y, &flags))
        return 1;
    return 0;
}

} // namespace orv
