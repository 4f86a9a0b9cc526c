/*
 * Converts, tests, filters and reshapes text through free functions that return a new value;
 * trim_object, which changes the fields it is given, and Copie, which remembers earlier calls,
 * work differently. Private helpers carry the shared work: one loop serves the character filters,
 * one predicate test serves the checks, and the line and word functions split the whole text again
 * on each call. Numbers are handled with "." as decimal point inside, so xVAL swaps a foreign sign
 * before reading, while xSTR and xTransform put theirs in near the end. Input that does not fit is
 * answered with 0, an empty text or asterisks.
 */
#include "routines/text.h"

#include "platform/base/text.h"

#include <atomic>

namespace orv::routines {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Reads a number at the start of `s` the way a typed value is read: leading blanks, an optional sign,
// digits and at most one decimal point. Stops at the first character that cannot continue the number.
Decimal readLeadingNumber(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    QString digits;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        digits += s[i++];
    bool point = false, any = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            digits += c;
            any = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is no number. "- 5" also ends here, because the blank after the sign
    // stops the loop before a digit is seen.
    if (!any)
        return Decimal(0);
    // "12." has collected its point without a decimal, so the point goes before parsing. In
    // "12.5.3" the second point stops the loop and 12.5 is read.
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    return Decimal::parse(digits).value_or(Decimal(0));
}

// True for an empty text, so a caller that needs at least one character has to test for that
// itself, as IsNumber and Hex2Dec do.
bool allOf(const QString& s, bool (*pred)(QChar))
{
    return std::all_of(s.begin(), s.end(), pred);
}

QString keepOnly(const QString& s, bool (*pred)(QChar))
{
    QString r;
    for (QChar c : s)
        if (pred(c))
            r += c;
    return r;
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return isDigit(c) || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

// Lower-casing comes first so that capitals inside a word disappear: "JAN DE WIT" becomes "Jan De
// Wit". Just a blank starts a new word, so "jan-piet" becomes "Jan-piet".
QString capitalizeWords(const QString& text)
{
    QString r = orv::text::lower(orv::text::trim(text));
    for (qsizetype i = 0; i < r.size(); ++i)
        if (i == 0 || r[i - 1] == QLatin1Char(' '))
            r[i] = orv::text::upper(QString(r[i]))[0];
    return r;
}

// Pads back to the length of the input so that a fixed-width value keeps its width: "1.234"
// without points becomes "1234" and one blank.
QString removeAll(const QString& text, QChar c)
{
    QString r = text;
    r.remove(c);
    return orv::text::padRight(r, static_cast<int>(text.size()));
}

QStringList splitLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(kCrLf);
    // A closing CR LF leaves an empty last part that is no line. "a", CR LF, CR LF splits into "a"
    // and two empty parts; one is dropped, so the blank second line still counts.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A word is stored when a separator or the end of the text closes it, and just when it holds
// something. With empty `separators` nothing splits, and a text that is not empty is one word.
QStringList splitWords(const QString& text, const QString& separators)
{
    QStringList words;
    QString word;
    for (QChar c : text) {
        if (separators.contains(c)) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// Whether `term` occurs in `text`; an empty term occurs nowhere.
bool occurs(const QString& term, const QString& text)
{
    // QString::contains finds an empty term in every text, so without the first test the missing
    // term in "a|" would make the whole expression true.
    return !term.isEmpty() && text.contains(term);
}

} // namespace

// --- Numbers and text ---

QString xSTR(const Decimal& number, std::optional<int> decimals, const QString& sign)
{
    const Decimal rounded = number.round(8);
    QString s = rounded.isZero() ? QStringLiteral("0") : rounded.toString();
    // `decimals` pads but does not cut: 1.5 with 3 has one decimal and gets two zeros, "1.500"; 7
    // with 2 becomes "7.00"; 1.256 with 2 stays as it is.
    if (decimals && *decimals > 0) {
        const qsizetype point = s.indexOf(QLatin1Char('.'));
        const qsizetype have = point < 0 ? 0 : s.size() - point - 1;
        if (point < 0)
            s += QLatin1Char('.');
        if (have < *decimals)
            s += QString(*decimals - have, QLatin1Char('0'));
    }
    // The sign is replaced last, because the padding above looks for ".".
    const QString point = sign.isEmpty() ? QStringLiteral(".") : sign;
    if (point != QLatin1String("."))
        s.replace(QLatin1Char('.'), point);
    return s;
}

Decimal xVAL(const QString& text, const QString& sign, std::optional<int> decimals)
{
    QString s = text;
    if (sign == QLatin1String(",")) {
        // The thousands points must go before the comma becomes a point, or the two could not be
        // told apart: "1.234,56" turns into "1234,56" and then "1234.56".
        s.remove(QLatin1Char('.'));
        const qsizetype comma = s.indexOf(QLatin1Char(','));
        if (comma >= 0)
            s[comma] = QLatin1Char('.');
    } else if (!sign.isEmpty()) {
        s.remove(QLatin1Char(','));
        const qsizetype at = s.indexOf(sign);
        if (at >= 0)
            s.replace(at, sign.size(), QStringLiteral("."));
    }
    const Decimal n = readLeadingNumber(s);
    return decimals ? n.round(*decimals) : n;
}

bool IsNumber(const QString& text)
{
    const QString t = orv::text::trim(text);
    if (t.isEmpty())
        return false;
    // The minus must be followed directly by a digit from 1 to 9, so "-", "-0" and "-05" are
    // refused.
    if (t[0] == QLatin1Char('-')) {
        const QString rest = t.mid(1);
        return !rest.isEmpty() && rest.size() <= 9 && allOf(rest, isDigit) && rest[0] != QLatin1Char('0');
    }
    if (!allOf(t, isDigit))
        return false;
    // Leading zeros do not count towards the ten digits: "0009999999999" is accepted,
    // "10000000000" is not. A text of zeros leaves nothing to count and is accepted.
    qsizetype i = 0;
    while (i < t.size() && t[i] == QLatin1Char('0'))
        ++i;
    return t.size() - i <= 10;
}

QString nullTrim(const QString& text)
{
    // Zeros are counted from the first character, before any trimming: "00 12" gives "12", but a
    // blank in front of "007" protects its zeros and the result is "007".
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    const QString rest = orv::text::trim(text.mid(i));
    return rest.isEmpty() ? text : rest;
}

QString Dec2Hex(long long number, int digits)
{
    // At most 8 digits keeps the shift below at 32 bits or less, well inside a long long.
    digits = std::clamp(digits, 1, 8);
    const long long modulus = 1LL << (4 * digits);
    long long v = number;
    if (v < 0)
        v += modulus;
    // The low digits are kept when a number is too wide: 300 with 2 digits is 300 % 256 = 44,
    // "2C". For -300 the sum is -44, whose low 32 bits modulo 256 give 212, "D4".
    const auto bits = static_cast<unsigned long long>(v) & 0xFFFFFFFFULL;
    return QString::number(bits % static_cast<unsigned long long>(modulus), 16)
        .toUpper()
        .rightJustified(digits, QLatin1Char('0'));
}

long long Hex2Dec(const QString& text)
{
    const QString t = orv::text::trim(text);
    // Fifteen hexadecimal digits take 60 bits, so the conversion cannot overflow. A "0x" prefix
    // fails the digit test and gives 0.
    if (t.isEmpty() || t.size() > 15 || !allOf(t, isHexDigit))
        return 0;
    return t.toLongLong(nullptr, 16);
}

QString xTransform(const Decimal& number, const QString& mask)
{
    auto isSlot = [](QChar c) { return c == QLatin1Char('9') || c == QLatin1Char('#'); };
    // Worked example: 1234.5 with mask "99,999.99" has 5 whole slots and 2 decimals, so `plain` is
    // "1234.50". Filling from the right puts 234 behind the comma, which becomes ".", then 1, then
    // a blank. With "," at the point and the blank trimmed, the result is "1.234,50".
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const qsizetype intEnd = point < 0 ? mask.size() : point;
    int decimals = 0, wholeSlots = 0;
    for (qsizetype i = 0; i < mask.size(); ++i)
        if (isSlot(mask[i]))
            (i > intEnd ? decimals : wholeSlots) += 1;

    const Decimal value = number.round(decimals);
    const QString plain = value.abs().toString(decimals); // "1234.50", "0.50"
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    const bool negative = value.sign() < 0;
    // A minus needs a whole slot of its own, so -12 does not fit "99" and gives "**". A mask
    // without whole slots, such as ".99", still takes values from 0 up to 0.99, whose zero is then
    // not shown.
    if (whole.size() + (negative ? 1 : 0) > wholeSlots
        && !(wholeSlots == 0 && whole == QLatin1String("0") && !negative))
        return QString(mask.size(), QLatin1Char('*'));

    QString out = mask;
    qsizetype f = 0;
    for (qsizetype i = intEnd + 1; i < mask.size(); ++i)
        if (isSlot(mask[i]))
            out[i] = fraction[f++];
    // Whole digits from the right; wholeSlots and separators left of the first digit become blanks.
    qsizetype w = wholeSlots == 0 ? -1 : whole.size() - 1;
    for (qsizetype i = intEnd - 1; i >= 0; --i) {
        if (isSlot(mask[i]))
            out[i] = w >= 0 ? whole[w--] : QLatin1Char(' ');
        else if (mask[i] == QLatin1Char(','))
            out[i] = w >= 0 ? QLatin1Char('.') : QLatin1Char(' '); // a point between thousands
    }
    if (point >= 0)
        out[point] = QLatin1Char(',');
    // Trimming before the minus is added puts the sign directly against the first character shown.
    const QString shown = orv::text::trim(out);
    return negative ? QLatin1Char('-') + shown : shown;
}

QString PrMask(const QString& currency, const QString& standardCurrency, const QString& maskStandard,
               const QString& maskOther)
{
    // Trailing blanks are ignored on both sides, so a padded field value equals the same currency
    // code without padding.
    const bool standard = orv::text::trimRight(currency) == orv::text::trimRight(standardCurrency);
    return orv::text::trim(standard ? maskStandard : maskOther);
}

// --- Filters and tests ---

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isLetter(QChar c)
{
    return c.isLetter() && orv::text::isCp1252(QString(c));
}

QString OnlyDigits(const QString& text)
{
    return keepOnly(text, isDigit);
}

Decimal OnlyDigitsNumber(const QString& text)
{
    // Sign and decimal point are dropped along with the rest: "-12,50" gives 1250.
    const QString digits = OnlyDigits(text);
    return digits.isEmpty() ? Decimal(0) : Decimal::parse(digits).value_or(Decimal(0));
}

QString OnlyChars(const QString& text)
{
    return keepOnly(text, isLetter);
}

QString OnlyAlpha(const QString& text)
{
    return orv::text::upper(keepOnly(orv::text::trim(text), [](QChar c) { return isDigit(c) || isLetter(c); }));
}

bool AllDigit(const QString& text)
{
    return allOf(orv::text::trim(text), isDigit);
}

bool AllHex(const QString& text)
{
    return allOf(orv::text::trim(text), isHexDigit);
}

bool AllAlpha(const QString& text, bool noInputCheck)
{
    if (noInputCheck)
        return true;
    return allOf(orv::text::trim(text),
                 [](QChar c) { return isDigit(c) || isLetter(c) || c == QLatin1Char(' ') || c == QLatin1Char('.'); });
}

bool illegalChar(const Value& value)
{
    if (value.type() != ValueType::Text && value.type() != ValueType::Memo)
        return false;
    static const std::u16string allowed = u"\u00EB\u00EF\u00CB\u00CF\u00A3\u00C9\u20AC";
    for (QChar c : value.text()) {
        const char16_t u = c.unicode();
        // 122 is "z", so braces and the tilde are refused, and so are tabs and line breaks, which
        // lie below 32.
        if ((u < 32 || u > 122) && allowed.find(u) == std::u16string::npos)
            return true;
    }
    return false;
}

bool Bevat(const QString& expression, const QString& text)
{
    qsizetype i = 0;
    // Leaves `i` on the operator that ended the term, or at the end of the expression. Terms are
    // not trimmed: "a & b" looks for "a" with a blank behind it and "b" with one in front.
    auto nextTerm = [&] {
        const qsizetype start = i;
        while (i < expression.size() && expression[i] != QLatin1Char('&') && expression[i] != QLatin1Char('|'))
            ++i;
        return expression.mid(start, i - start);
    };
    bool result = occurs(nextTerm(), text);
    while (i < expression.size()) {
        const bool both = expression[i++] == QLatin1Char('&');
        // The term is read even when the result is already settled, because reading it moves `i`
        // on. "a|b&c" works as (a or b) and c, so a text holding just "a" gives false.
        const bool found = occurs(nextTerm(), text);
        result = both ? (result && found) : (result || found);
    }
    return result;
}

QString UT(const QString& text)
{
    return orv::text::upper(orv::text::trim(text));
}

bool LK(const QString& pattern, const QString& text)
{
    qsizetype p = 0, t = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            // Dead end after a star: let that star take one more character and retry the pattern
            // behind it. "a*bc" on "abbc" first pairs "b" with the first b, fails on "c", then
            // succeeds from the second b. Going back to the latest star is enough; earlier ones
            // need no retry.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool BT(const Value& value, const Value& low, const Value& high)
{
    return compare(low, value) <= 0 && compare(value, high) <= 0;
}

// --- Shaping text ---

QString StripText(const QString& text, std::optional<int> length)
{
    // The cut comes first; as CR LF and ". " are both two characters long, the replacement does
    // not lengthen the result again.
    QString r = length ? text.left(std::max(0, *length)) : text;
    return r.replace(kCrLf, QStringLiteral(". "));
}

QString StripSpaces(const QString& text)
{
    return removeAll(text, QLatin1Char(' '));
}

QString StripPoints(const QString& text)
{
    return removeAll(text, QLatin1Char('.'));
}

QString Strip_IsGelijkAan(const QString& text)
{
    return orv::text::trim(text.startsWith(QLatin1Char('=')) ? text.mid(1) : text);
}

QString PlusIsComma(const QString& text)
{
    QString r = text;
    return r.replace(QLatin1Char('+'), QLatin1Char(','));
}

QString AlignR(const QString& text, int width)
{
    const QString t = orv::text::trim(text);
    return t.size() >= width ? t : orv::text::padLeft(t, width);
}

QString LowerHL(const QString& text)
{
    return capitalizeWords(text);
}

QString firstUpper(const QString& text)
{
    return capitalizeWords(text);
}

QString Remove_Mailto(const QString& address)
{
    return address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ? address.mid(7) : address;
}

QString textVertical(const QString& text)
{
    QString r;
    for (QChar c : orv::text::trimRight(text))
        r += c + kCrLf;
    return r;
}

QString ExcelColumnLetter(long long column)
{
    QString r;
    while (column > 0) {
        // The letters count from 1 and there is no zero digit, hence the decrement in each round:
        // 28 becomes 27, giving B and 1 left; 1 becomes 0, giving A, so "AB".
        --column;
        r.prepend(QChar(static_cast<char16_t>('A' + column % 26)));
        column /= 26;
    }
    return r;
}

Value Keuze(int number, std::span<const Value> values)
{
    // This test comes before the size test, so 10 gives an empty text however many values there
    // are.
    if (number < 1 || number > 9)
        return Value(QString());
    if (static_cast<size_t>(number) > values.size())
        return {};
    return values[static_cast<size_t>(number) - 1];
}

QString Check_Xml_Waarde(const QString& text)
{
    QString r = text;
    return r.replace(QLatin1Char('&'), QLatin1Char(' '));
}

QString get_xml_waarde(const QString& line, const QString& element)
{
    // The opening tag must be written exactly like this, so an element with attributes is not
    // found.
    const QString open = QLatin1Char('<') + element + QLatin1Char('>');
    const qsizetype at = line.indexOf(open);
    if (at < 0)
        return {};
    const qsizetype start = at + open.size();
    const qsizetype end = line.indexOf(QStringLiteral("</") + element, start);
    return end < 0 ? QString() : line.mid(start, end - start);
}

void trim_object(std::span<Value> fields)
{
    // Memo values and other types are left untouched.
    for (Value& v : fields)
        if (v.type() == ValueType::Text)
            v = Value(orv::text::trimRight(v.text()));
}

QString Copie(bool reset)
{
    // 0: no marker, 1: marker with an empty value, 2: marker "COPIE".
    static std::atomic<int> marker {0};
    if (reset) {
        marker = 0;
        return {};
    }
    int expected = 0;
    // The exchange lets exactly one caller move the marker from 0 to 1, so of several simultaneous
    // first calls just one gets the empty text. The marker is shared by the whole process.
    if (marker.compare_exchange_strong(expected, 1))
        return {};
    marker = 2;
    return QStringLiteral("COPIE");
}

QString clearText(const QString& text, int mode)
{
    struct Fold {
        char16_t from;
        char16_t to;
    };
    static constexpr std::array<Fold, 23> kFolds = {{
        {u'ê', u'e'}, {u'é', u'e'}, {u'è', u'e'}, {u'ë', u'e'}, {u'à', u'a'},  {u'â', u'a'}, {u'ä', u'a'}, {u'û', u'u'},
        {u'î', u'i'}, {u'ï', u'i'}, {u'ç', u'c'}, {u'ù', u'u'}, {u'ü', u'u'},  {u'ö', u'o'}, {u'±', u'+'}, {u'ß', u'B'},
        {u'²', u'2'}, {u'ô', u'o'}, {u'@', u'^'}, {u'&', u' '}, {u'\'', u' '}, {u'>', u'+'}, {u'<', u'-'},
    }};
    auto up = [](char16_t c) { return orv::text::upper(QString(QChar(c)))[0].unicode(); };
    auto down = [](char16_t c) { return orv::text::lower(QString(QChar(c)))[0].unicode(); };

    if (mode != 2 && mode != 3)
        mode = 1;
    QString r = mode == 2 ? orv::text::upper(text) : mode == 3 ? orv::text::lower(text) : text;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        for (const Fold& f : kFolds) {
            if (mode == 3) {
                // Mode 3 has lower-cased the text already, so the table's lower-case letters match
                // directly; the target is lowered too, as it may be a capital.
                if (u == f.from) {
                    c = QChar(down(f.to));
                    break;
                }
            } else if (u == up(f.from)) {
                c = QChar(up(f.to));
                break;
            } else if (mode == 1 && u == f.from) {
                // Mode 1 tests the upper-case form first and then the table's own form, so "É"
                // becomes "E" and "é" becomes "e".
                c = QChar(f.to);
                break;
            }
        }
    }
    // Done after the loop because one character becomes four, which would change the string while
    // it is being walked. The word stays in lower case in mode 2 as well.
    return r.replace(QChar(0x20AC), QStringLiteral("euro"));
}

// --- Lines and words ---

int xMEMLINES(const QString& text)
{
    return static_cast<int>(splitLines(text).size());
}

QString xMLINE(const QString& text, int number)
{
    const QStringList lines = splitLines(text);
    return number >= 1 && number <= lines.size() ? lines[number - 1] : QString();
}

int xGetWordCount(const QString& text, const QString& separators)
{
    return static_cast<int>(splitWords(text, separators).size());
}

QString xGetWordNum(const QString& text, int number, const QString& separators)
{
    const QStringList words = splitWords(text, separators);
    return number >= 1 && number <= words.size() ? words[number - 1] : QString();
}

} // namespace orv::routines
