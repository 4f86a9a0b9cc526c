// The built-in functions of the expression language. Names are case-insensitive; the table at the end is the list.
#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/base/text.h"
#include "platform/script/ast.h"
#include "platform/script/format.h"

#include <QHash>

namespace orv::script::detail {
namespace {

using Args = std::span<const Value>;

// Limit for text lengths and for numeric arguments alike. whole() cuts numbers off at plus or
// minus 16777216, which keeps them within an int with room to add a position or a length.
constexpr int kMaxTextLength = 16 * 1024 * 1024;

QString fnName(const Node& call)
{
    return call.name.toUpper();
}

// i counts from zero, as in Args, while the message counts from one: i = 1 reads "argument 2". It
// ends in fail(), which throws, so the helpers below need no return after calling it.
[[noreturn]] void badArgument(const Node& call, size_t i, const char* wanted)
{
    fail(call, ErrorKind::Invalid,
         QStringLiteral("%1(): argument %2 moet %3 zijn").arg(fnName(call)).arg(i + 1).arg(QLatin1String(wanted)));
}

// Shares its name with the namespace text. Before "::" the compiler looks only for namespaces and
// types, so text::upper(text(c, a, 0)) applies the namespace's function to this helper's result.
QString text(const Node& call, Args a, size_t i)
{
    if (!isTextType(a[i].type()))
        badArgument(call, i, "tekst");
    return a[i].text();
}

// The argument helpers do not compare i with a.size(). Required arguments rely on the minimum
// count in kBuiltins; for an optional one the caller must test a.size() first.
Decimal number(const Node& call, Args a, size_t i)
{
    if (a[i].type() != ValueType::Number)
        badArgument(call, i, "een getal");
    return a[i].number();
}

// A whole number argument (truncated), kept within a sane range.
int whole(const Node& call, Args a, size_t i)
{
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2. The limits are tested on the
    // Decimal, before the conversion, because a large number need not fit an int.
    const Decimal d = number(call, a, i).truncate(0);
    if (d > Decimal(kMaxTextLength))
        return kMaxTextLength;
    if (d < Decimal(-kMaxTextLength))
        return -kMaxTextLength;
    return static_cast<int>(d.toInt());
}

// For widths and counts that decide how much text is built. whole() saturates, so a result at the
// limit may stand for a far larger number; that is why 16777216 itself is refused as well.
// Negative numbers become 0.
int length(const Node& call, Args a, size_t i)
{
    const int n = whole(call, a, i);
    if (n >= kMaxTextLength)
        fail(call, ErrorKind::Invalid, QStringLiteral("%1(): tekst te lang").arg(fnName(call)));
    return std::max(n, 0);
}

// Checks the type only. An empty date has the right type and passes, so callers test isValid()
// before they use its parts.
QDate date(const Node& call, Args a, size_t i)
{
    if (a[i].type() != ValueType::Date && a[i].type() != ValueType::DateTime)
        badArgument(call, i, "een datum");
    return a[i].date();
}

QDateTime dateTime(const Node& call, Args a, size_t i)
{
    if (a[i].type() != ValueType::Date && a[i].type() != ValueType::DateTime)
        badArgument(call, i, "een datum of tijdstip");
    return a[i].dateTime();
}

// --- text

Value fUpper(Eval&, const Node& c, Args a)
{
    return text::upper(text(c, a, 0));
}
Value fLower(Eval&, const Node& c, Args a)
{
    return text::lower(text(c, a, 0));
}

Value fProper(Eval&, const Node& c, Args a)
{
    // Lowering the whole text first means that only the first letter of a word can end up as a
    // capital. Only a space starts a new word: "JAN o'neil-smit" becomes "Jan O'neil-smit".
    QString s = text::lower(text(c, a, 0));
    bool start = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (start && s[i] != QLatin1Char(' '))
            s.replace(i, 1, text::upper(s.mid(i, 1)));
        start = s[i] == QLatin1Char(' ');
    }
    return s;
}

Value fAlltrim(Eval&, const Node& c, Args a)
{
    return text::trim(text(c, a, 0));
}
Value fRtrim(Eval&, const Node& c, Args a)
{
    return text::trimRight(text(c, a, 0));
}
Value fLtrim(Eval&, const Node& c, Args a)
{
    return text::trimLeft(text(c, a, 0));
}

Value fSubstr(Eval&, const Node& c, Args a)
{
    const QString s = text(c, a, 0);
    const int start = whole(c, a, 1);
    // A start outside the text gives an empty text, not an error: in a text of 3 characters, start
    // 3 gives the last one and start 4 nothing.
    if (start < 1 || start > s.size())
        return QString();
    if (a.size() < 3)
        return s.mid(start - 1);
    const int n = whole(c, a, 2);
    // mid() takes a negative length as "up to the end", so zero and negative lengths are caught
    // here. left() and right() also return the whole text for a negative count, hence the same
    // test in fLeft and fRight.
    return n <= 0 ? QString() : s.mid(start - 1, n);
}

Value fLeft(Eval&, const Node& c, Args a)
{
    const int n = whole(c, a, 1);
    return n <= 0 ? QString() : text(c, a, 0).left(n);
}

Value fRight(Eval&, const Node& c, Args a)
{
    const int n = whole(c, a, 1);
    return n <= 0 ? QString() : text(c, a, 0).right(n);
}

// Only the first character of the third argument counts. An empty text falls back to a blank,
// because p[0] needs at least one character.
QChar padChar(const Node& c, Args a)
{
    if (a.size() < 3)
        return QLatin1Char(' ');
    const QString p = text(c, a, 2);
    return p.isEmpty() ? QLatin1Char(' ') : p[0];
}

// Shared by PADR, PADL and PADC. The first argument may have a type other than text; plainText()
// then turns it into text.
Value fPad(const Node& c, Args a, int where) // -1 left, 0 centre, 1 right
{
    const QString s = a[0].type() == ValueType::Number || !isTextType(a[0].type()) ? plainText(a[0]) : a[0].text();
    const int width = length(c, a, 1);
    const QChar fill = padChar(c, a);
    // Text that is too long loses its end, whichever side is padded: PADL("abcdef", 3) gives
    // "abc".
    if (s.size() >= width)
        return s.left(width);
    const auto missing = width - s.size();
    if (where > 0)
        return s + QString(missing, fill);
    if (where < 0)
        return QString(missing, fill) + s;
    // An odd remainder puts the extra character on the right: PADC("ab", 5) has 3 missing, so 1
    // goes before and 2 after.
    const auto before = missing / 2;
    return QString(before, fill) + s + QString(missing - before, fill);
}

Value fPadr(Eval&, const Node& c, Args a)
{
    return fPad(c, a, 1);
}
Value fPadl(Eval&, const Node& c, Args a)
{
    return fPad(c, a, -1);
}
Value fPadc(Eval&, const Node& c, Args a)
{
    return fPad(c, a, 0);
}

Value fStr(Eval&, const Node& c, Args a)
{
    const Decimal n = number(c, a, 0);
    // The width is 10 and the number of decimals 0 when left out. Decimals outside 0 to 18 are
    // pulled to the nearest limit rather than refused, while a width that is too large fails in
    // length().
    const int width = a.size() > 1 ? length(c, a, 1) : 10;
    const int decimals = a.size() > 2 ? std::clamp(whole(c, a, 2), 0, 18) : 0;
    return formatStr(n, width, decimals);
}

Value fVal(Eval&, const Node& c, Args a)
{
    return numberPrefix(text(c, a, 0));
}

Value fLen(Eval&, const Node& c, Args a)
{
    return static_cast<long long>(text(c, a, 0).size());
}

// Position (1-based) of the n-th occurrence; occurrences may overlap. 0 when absent.
long long findNth(const QString& needle, const QString& hay, int n, Qt::CaseSensitivity cs, bool fromRight)
{
    if (needle.isEmpty() || n < 1)
        return 0;
    // Both directions start just outside the text, so that the first step, one place back or
    // forward, lands on the last or the first character.
    qsizetype at = fromRight ? hay.size() : -1;
    for (int i = 0; i < n; ++i) {
        // Each search starts one character beyond the previous hit, not a whole needle, which is
        // what allows overlap: the second "aa" in "aaa" is at position 2. lastIndexOf() counts a
        // negative start from the end of the text, so without the test for at - 1 < 0 a search
        // that has reached the front would begin again at the back.
        at = fromRight ? (at - 1 < 0 ? -1 : hay.lastIndexOf(needle, at - 1, cs)) : hay.indexOf(needle, at + 1, cs);
        if (at < 0)
            return 0;
    }
    return at + 1;
}

// Zero and negative numbers are passed on as they are; findNth() answers 0 for them.
int occurrence(const Node& c, Args a)
{
    return a.size() > 2 ? whole(c, a, 2) : 1;
}

Value fAt(Eval&, const Node& c, Args a)
{
    return findNth(text(c, a, 0), text(c, a, 1), occurrence(c, a), Qt::CaseSensitive, false);
}

Value fAtc(Eval&, const Node& c, Args a)
{
    // Case is ignored by raising both texts to capitals beforehand, so the search itself can stay
    // case-sensitive.
    return findNth(text::upper(text(c, a, 0)), text::upper(text(c, a, 1)), occurrence(c, a), Qt::CaseSensitive, false);
}

Value fRat(Eval&, const Node& c, Args a)
{
    return findNth(text(c, a, 0), text(c, a, 1), occurrence(c, a), Qt::CaseSensitive, true);
}

Value fOccurs(Eval&, const Node& c, Args a)
{
    const QString needle = text(c, a, 0), hay = text(c, a, 1);
    if (needle.isEmpty())
        return 0;
    long long count = 0;
    // Moves on by one character, so overlapping hits count: "aa" occurs 2 times in "aaa". STRTRAN
    // below steps over the whole hit and replaces only 1 there.
    for (qsizetype at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + 1))
        ++count;
    return count;
}

Value fStrtran(Eval&, const Node& c, Args a)
{
    const QString s = text(c, a, 0), search = text(c, a, 1);
    const QString replacement = a.size() > 2 ? text(c, a, 2) : QString();
    // The fourth argument is the first occurrence to replace, at least 1. The fifth is the number
    // of replacements: negative or left out means no limit, 0 replaces nothing.
    const int first = a.size() > 3 ? std::max(whole(c, a, 3), 1) : 1;
    const int count = a.size() > 4 ? whole(c, a, 4) : -1;
    if (search.isEmpty())
        return s;
    QString out;
    // Start of the part of s that is not yet in out. It moves only on a replacement, so skipped
    // occurrences are copied along with the next piece. STRTRAN("a-b-c-d", "-", "+", 2, 1) passes
    // the first "-", copies "a-b", adds "+", and takes "c-d" as the rest: "a-b+c-d".
    qsizetype from = 0;
    int seen = 0, done = 0;
    for (qsizetype at = s.indexOf(search); at >= 0; at = s.indexOf(search, at + search.size())) {
        ++seen;
        if (seen < first)
            continue;
        if (count >= 0 && done >= count)
            break;
        out += QStringView(s).mid(from, at - from);
        out += replacement;
        from = at + search.size();
        ++done;
        // Tested after each replacement, so that a short search text with a long replacement stops
        // early instead of filling memory first.
        if (out.size() > kMaxTextLength)
            fail(c, ErrorKind::Invalid, QStringLiteral("STRTRAN(): tekst te lang"));
    }
    out += QStringView(s).mid(from);
    return out;
}

Value fChrtran(Eval&, const Node& c, Args a)
{
    const QString s = text(c, a, 0), from = text(c, a, 1), to = text(c, a, 2);
    QString out;
    out.reserve(s.size());
    for (QChar ch : s) {
        // Translates by position: a character found in from becomes the one at the same place in
        // to, and is dropped when to is shorter. CHRTRAN("abc", "ab", "x") gives "xc". If from
        // holds a character twice, its first place counts.
        const auto i = from.indexOf(ch);
        if (i < 0)
            out += ch;
        else if (i < to.size())
            out += to[i];
    }
    return out;
}

Value fStuff(Eval&, const Node& c, Args a)
{
    const QString s = text(c, a, 0);
    // The start may be one past the end, which appends. STUFF("abcdef", 3, 2, "X") keeps "ab",
    // adds "X" and goes on at "ef": "abXef". Removing more than is left simply takes the rest, as
    // mid() beyond the end is empty.
    const int start = std::clamp(whole(c, a, 1), 1, static_cast<int>(s.size()) + 1);
    const int removed = std::max(whole(c, a, 2), 0);
    return s.left(start - 1) + text(c, a, 3) + s.mid(start - 1 + removed);
}

Value fSpace(Eval&, const Node& c, Args a)
{
    return QString(length(c, a, 0), QLatin1Char(' '));
}

Value fReplicate(Eval&, const Node& c, Args a)
{
    const QString s = text(c, a, 0);
    const int n = std::max(whole(c, a, 1), 0);
    // Multiplied in 64 bits and tested before anything is built: 1000 characters times 16777216
    // would not fit an int.
    if (static_cast<long long>(s.size()) * n > kMaxTextLength)
        fail(c, ErrorKind::Invalid, QStringLiteral("REPLICATE(): tekst te lang"));
    return s.repeated(n);
}

Value fChr(Eval&, const Node& c, Args a)
{
    const int n = whole(c, a, 0);
    if (n < 0 || n > 255)
        fail(c, ErrorKind::Invalid, QStringLiteral("CHR(): code %1 ligt niet tussen 0 en 255").arg(n));
    return text::fromCp1252(QByteArray(1, static_cast<char>(n)));
}

Value fAsc(Eval&, const Node& c, Args a)
{
    const QString s = text(c, a, 0);
    if (s.isEmpty())
        return 0;
    // The byte goes through unsigned char because a plain char can be signed: 0x80 must give 128,
    // not -128. CHR() goes the other way for codes 0 to 255.
    return static_cast<int>(static_cast<unsigned char>(text::toCp1252(s.left(1)).at(0)));
}

Value fLike(Eval&, const Node& c, Args a)
{
    return wildcardMatch(text::trimRight(text(c, a, 0)), text::trimRight(text(c, a, 1)));
}

Value fTransform(Eval&, const Node& c, Args a)
{
    return transform(a[0], a.size() > 1 ? text(c, a, 1) : QString());
}

Value fIsDigit(Eval&, const Node& c, Args a)
{
    const QString s = text(c, a, 0);
    // Looks at the first character only, so "1abc" counts as a digit. Only 0 to 9 qualify, while
    // ISALPHA below accepts letters of other scripts too.
    return !s.isEmpty() && s[0] >= QLatin1Char('0') && s[0] <= QLatin1Char('9');
}

Value fIsAlpha(Eval&, const Node& c, Args a)
{
    const QString s = text(c, a, 0);
    return !s.isEmpty() && s[0].isLetter();
}

// --- logical and general

Value fEmpty(Eval&, const Node&, Args a)
{
    return a[0].isEmpty();
}

// Stops at the first equal value, so later ones are not compared. Null candidates are skipped and
// do not influence the answer; a null first argument is settled before the loop.
Value fInlist(Eval& ev, const Node& c, Args a)
{
    if (a[0].isNull())
        return {};
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i].isNull())
            continue;
        try {
            if (compareValues(Op::Eq, a[0], a[i], ev.context.exact()).logical())
                return true;
        } catch (const Error& e) {
            // compareValues() knows nothing of the call, so its error is raised again through
            // fail() with this node and keeps its kind and message.
            fail(c, e.kind(), e.message());
        }
    }
    return false;
}

// Both bounds are included. If the value is below the lower bound, the upper one is no longer
// compared.
Value fBetween(Eval& ev, const Node&, Args a)
{
    const bool exact = ev.context.exact();
    return compareValues(Op::Ge, a[0], a[1], exact).logical() && compareValues(Op::Le, a[0], a[2], exact).logical();
}

Value extreme(Eval&, const Node& c, Args a, bool greatest)
{
    Value best = a[0];
    for (size_t i = 1; i < a.size(); ++i) {
        try {
            // Compares strictly, so among equal values the first argument wins. Exact comparison
            // is always on here, whatever the setting in the context, unlike INLIST and BETWEEN.
            if (compareValues(greatest ? Op::Gt : Op::Lt, a[i], best, true).logical())
                best = a[i];
        } catch (const Error& e) {
            fail(c, e.kind(), e.message());
        }
    }
    return best;
}

Value fMax(Eval& ev, const Node& c, Args a)
{
    return extreme(ev, c, a, true);
}
Value fMin(Eval& ev, const Node& c, Args a)
{
    return extreme(ev, c, a, false);
}

Value fNvl(Eval&, const Node&, Args a)
{
    return a[0].isNull() ? a[1] : a[0];
}
Value fIsNull(Eval&, const Node&, Args a)
{
    return a[0].isNull();
}

// The values of ValueType double as character codes: the cast turns the type directly into its
// letter. Renumbering the enumeration would change what scripts receive here and from TYPE().
Value fVartype(Eval&, const Node&, Args a)
{
    return QString(QChar(static_cast<char16_t>(static_cast<char>(a[0].type()))));
}

// EVALUATE and TYPE parse their text once and keep the tree while the text stays the same.
const Expression& parsedText(Eval& ev, const Node& c, const QString& source)
{
    // The slot belongs to this call node, so two EVALUATE calls in one expression do not push out
    // each other's tree. The slot also keeps the tree alive for the returned reference; parsing
    // another text in the same slot replaces it.
    Slot& s = ev.cache[c.slot];
    if (!s.parsed || s.text != source) {
        // The text is stored only after a successful parse. If parse() throws, the slot keeps its
        // old text with its old tree, and the pair still matches.
        s.parsed = std::make_shared<Expression>(Expression::parse(source));
        s.text = source;
    }
    return *s.parsed;
}

Value fEvaluate(Eval& ev, const Node& c, Args a)
{
    // Each level passes its depth plus one, so an expression that evaluates itself ends in an
    // error here instead of exhausting the stack.
    if (ev.evaluateDepth >= kMaxEvaluateDepth)
        fail(c, ErrorKind::Invalid, QStringLiteral("EVALUATE() te diep genest"));
    const QString source = text(c, a, 0);
    try {
        return Access::evaluate(parsedText(ev, c, source), ev.context, ev.evaluateDepth + 1);
    } catch (const ScriptError& e) {
        // A position in the inner error refers to the evaluated text, not to the script around it.
        // Raising it again with this node reports the place of the call.
        fail(c, e.kind(), QStringLiteral("EVALUATE(): %1").arg(e.message()));
    }
}

// Evaluates the expression for real to learn its type, using the same cached tree as EVALUATE. An
// Error on the way, in parsing or evaluating, gives "U" instead of failing, as does nesting too
// deep.
Value fType(Eval& ev, const Node& c, Args a)
{
    if (ev.evaluateDepth >= kMaxEvaluateDepth)
        return QStringLiteral("U");
    try {
        const Value v = Access::evaluate(parsedText(ev, c, text(c, a, 0)), ev.context, ev.evaluateDepth + 1);
        return QString(QChar(static_cast<char16_t>(static_cast<char>(v.type()))));
    } catch (const Error&) {
        return QStringLiteral("U");
    }
}

// --- numbers

Value fRound(Eval&, const Node& c, Args a)
{
    const Decimal n = number(c, a, 0);
    // The limits also bound the loop below to 30 steps.
    const int d = std::clamp(whole(c, a, 1), -30, 30);
    if (d >= 0)
        return n.round(d);
    // Negative places round to the left of the decimal point: ROUND(1234, -2) divides by 100,
    // rounds 12.34 to 12 and multiplies back to 1200.
    Decimal scale(1);
    for (int i = 0; i < -d; ++i)
        scale *= Decimal(10);
    return (n / scale).round(0) * scale;
}

Value fInt(Eval&, const Node& c, Args a)
{
    return number(c, a, 0).truncate(0);
}
Value fAbs(Eval&, const Node& c, Args a)
{
    return number(c, a, 0).abs();
}
Value fCeiling(Eval&, const Node& c, Args a)
{
    return number(c, a, 0).ceil();
}
Value fFloor(Eval&, const Node& c, Args a)
{
    return number(c, a, 0).floor();
}
Value fSign(Eval&, const Node& c, Args a)
{
    return number(c, a, 0).sign();
}

Value fMod(Eval&, const Node& c, Args a)
{
    const Decimal x = number(c, a, 0), y = number(c, a, 1);
    if (y.isZero())
        fail(c, ErrorKind::DivideByZero, QStringLiteral("Deling door nul"));
    // Rounding the quotient down gives the result the sign of the divisor: MOD(-7, 3) is -7 - 3 *
    // -3 = 2, and MOD(7, -3) is 7 - -3 * -3 = -2.
    return x - y * (x / y).floor();
}

// --- dates and times

Value fDate(Eval&, const Node& c, Args a)
{
    if (a.empty())
        return clock::today();
    // The table can only state a range, 0 to 3, so 1 and 2 arguments are refused here. An
    // impossible date such as 30 February gives an empty date, not an error.
    if (a.size() != 3)
        fail(c, ErrorKind::Invalid, QStringLiteral("DATE() verwacht geen of 3 argumenten"));
    const QDate d(whole(c, a, 0), whole(c, a, 1), whole(c, a, 2));
    return d.isValid() ? d : QDate();
}

// Drops the milliseconds, so that DATETIME() without arguments can equal a value written in whole
// seconds.
QDateTime seconds(const QDateTime& t)
{
    return t.isValid() ? QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second())) : t;
}

Value fDatetime(Eval&, const Node& c, Args a)
{
    if (a.empty())
        return seconds(clock::now());
    if (a.size() < 3)
        fail(c, ErrorKind::Invalid, QStringLiteral("DATETIME() verwacht geen of 3 tot 6 argumenten"));
    const QDate d(whole(c, a, 0), whole(c, a, 1), whole(c, a, 2));
    const QTime t(a.size() > 3 ? whole(c, a, 3) : 0, a.size() > 4 ? whole(c, a, 4) : 0,
                  a.size() > 5 ? whole(c, a, 5) : 0);
    // Hours, minutes and seconds left out are 0. One part out of range, such as hour 24, makes the
    // whole value empty rather than rolling over to the next day.
    return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
}

Value fTime(Eval&, const Node&, Args)
{
    return clock::now().time().toString(QStringLiteral("HH:mm:ss"));
}

Value fSeconds(Eval&, const Node&, Args)
{
    // Milliseconds since midnight taken as a number with 3 decimals: 3600250 becomes 3600.250,
    // without passing through floating point.
    return Decimal::fromScaled(clock::now().time().msecsSinceStartOfDay(), 3);
}

Value fYear(Eval&, const Node& c, Args a)
{
    const QDate d = date(c, a, 0);
    return d.isValid() ? d.year() : 0;
}

Value fMonth(Eval&, const Node& c, Args a)
{
    const QDate d = date(c, a, 0);
    return d.isValid() ? d.month() : 0;
}

Value fDay(Eval&, const Node& c, Args a)
{
    const QDate d = date(c, a, 0);
    return d.isValid() ? d.day() : 0;
}

Value fHour(Eval&, const Node& c, Args a)
{
    const QDateTime t = dateTime(c, a, 0);
    return t.isValid() ? t.time().hour() : 0;
}

Value fMinute(Eval&, const Node& c, Args a)
{
    const QDateTime t = dateTime(c, a, 0);
    return t.isValid() ? t.time().minute() : 0;
}

Value fSec(Eval&, const Node& c, Args a)
{
    const QDateTime t = dateTime(c, a, 0);
    return t.isValid() ? t.time().second() : 0;
}

// Sunday is day 1, unless the second argument names another first day (2 = Monday).
Value fDow(Eval&, const Node& c, Args a)
{
    const QDate d = date(c, a, 0);
    if (!d.isValid())
        return 0;
    const int first = a.size() > 1 ? std::clamp(whole(c, a, 1), 1, 7) : 1;
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns that into Sunday 1, Monday 2.
    // With first = 2, Monday gives (2 - 2 + 7) % 7 + 1 = 1 and Sunday (1 - 2 + 7) % 7 + 1 = 7.
    // Adding 7 keeps the remainder from going negative.
    const int sundayBased = d.dayOfWeek() % 7 + 1;
    return (sundayBased - first + 7) % 7 + 1;
}

Value fCdow(Eval&, const Node& c, Args a)
{
    // Starts on Monday to match dayOfWeek(), which runs from 1 to 7. It returns 0 for an empty
    // date, so the isValid() test also guards the index. The names are fixed and do not follow the
    // system language.
    static const char* names[] = {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"};
    const QDate d = date(c, a, 0);
    return d.isValid() ? QString::fromLatin1(names[d.dayOfWeek() - 1]) : QString();
}

Value fCmonth(Eval&, const Node& c, Args a)
{
    static const char* names[] = {"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                                  "Juli",    "Augustus", "September", "Oktober", "November", "December"};
    const QDate d = date(c, a, 0);
    return d.isValid() ? QString::fromLatin1(names[d.month() - 1]) : QString();
}

Value fGomonth(Eval&, const Node& c, Args a)
{
    const QDate d = date(c, a, 0);
    // addMonths() stays within the target month: 31 January plus 1 month is the last day of
    // February.
    return d.isValid() ? d.addMonths(whole(c, a, 1)) : QDate();
}

Value fDtos(Eval&, const Node& c, Args a)
{
    return dates::toKey(date(c, a, 0));
}

Value fDtoc(Eval&, const Node& c, Args a)
{
    const QDate d = date(c, a, 0);
    if (a.size() > 1 && whole(c, a, 1) == 1)
        return dates::toKey(d);
    // An empty date keeps its separators and the width of 10 characters, so columns stay aligned.
    return d.isValid() ? dates::toDmy(d) : QStringLiteral("  /  /    ");
}

Value fCtod(Eval&, const Node& c, Args a)
{
    const QDate d = dates::fromDmy(text::trim(text(c, a, 0)), clock::today().year());
    return d.isValid() ? d : QDate();
}

Value fTtoc(Eval&, const Node& c, Args a)
{
    const QDateTime t = dateTime(c, a, 0);
    const bool key = a.size() > 1 && whole(c, a, 1) == 1;
    // The blank forms match the filled ones in width: 14 for the key, 19 for the form with
    // separators.
    if (!t.isValid())
        return key ? QString(14, QLatin1Char(' ')) : QStringLiteral("  /  /       :  :  ");
    return key ? t.toString(QStringLiteral("yyyyMMddHHmmss"))
               : dates::toDmy(t.date()) + QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
}

Value fTtod(Eval&, const Node& c, Args a)
{
    return dateTime(c, a, 0).date();
}
Value fDtot(Eval&, const Node& c, Args a)
{
    return dateTime(c, a, 0);
}

Value fIif(Eval&, const Node&, Args)
{
    return {};
} // evaluated lazily by the evaluator

// Names must be in lower case, since findBuiltin() compares them as they stand. A maximum of -1
// means no upper limit. The minimum must cover every argument a function reads without testing
// a.size(). TYPE and EVALUATE are not row independent, because their text can refer to anything.
// Functions marked false in the last column do not handle null themselves.
const Builtin kBuiltins[] = {
    // name, min, max, function, row independent, takes .NULL.
    {"upper", 1, 1, fUpper, true, false},
    {"lower", 1, 1, fLower, true, false},
    {"proper", 1, 1, fProper, true, false},
    {"alltrim", 1, 1, fAlltrim, true, false},
    {"trim", 1, 1, fRtrim, true, false},
    {"rtrim", 1, 1, fRtrim, true, false},
    {"ltrim", 1, 1, fLtrim, true, false},
    {"substr", 2, 3, fSubstr, true, false},
    {"left", 2, 2, fLeft, true, false},
    {"right", 2, 2, fRight, true, false},
    {"padr", 2, 3, fPadr, true, false},
    {"padl", 2, 3, fPadl, true, false},
    {"padc", 2, 3, fPadc, true, false},
    {"str", 1, 3, fStr, true, false},
    {"val", 1, 1, fVal, true, false},
    {"len", 1, 1, fLen, true, false},
    {"at", 2, 3, fAt, true, false},
    {"atc", 2, 3, fAtc, true, false},
    {"rat", 2, 3, fRat, true, false},
    {"occurs", 2, 2, fOccurs, true, false},
    {"strtran", 2, 5, fStrtran, true, false},
    {"chrtran", 3, 3, fChrtran, true, false},
    {"stuff", 4, 4, fStuff, true, false},
    {"space", 1, 1, fSpace, true, false},
    {"replicate", 2, 2, fReplicate, true, false},
    {"chr", 1, 1, fChr, true, false},
    {"asc", 1, 1, fAsc, true, false},
    {"like", 2, 2, fLike, true, false},
    {"transform", 1, 2, fTransform, true, true},
    {"isdigit", 1, 1, fIsDigit, true, false},
    {"isalpha", 1, 1, fIsAlpha, true, false},
    {"iif", 3, 3, fIif, true, true},
    {"empty", 1, 1, fEmpty, true, true},
    {"inlist", 2, -1, fInlist, true, true},
    {"between", 3, 3, fBetween, true, false},
    {"max", 2, -1, fMax, true, false},
    {"min", 2, -1, fMin, true, false},
    {"nvl", 2, 2, fNvl, true, true},
    {"isnull", 1, 1, fIsNull, true, true},
    {"vartype", 1, 1, fVartype, true, true},
    {"type", 1, 1, fType, false, false},
    {"evaluate", 1, 1, fEvaluate, false, false},
    {"eval", 1, 1, fEvaluate, false, false},
    {"round", 2, 2, fRound, true, false},
    {"int", 1, 1, fInt, true, false},
    {"abs", 1, 1, fAbs, true, false},
    {"ceiling", 1, 1, fCeiling, true, false},
    {"floor", 1, 1, fFloor, true, false},
    {"sign", 1, 1, fSign, true, false},
    {"mod", 2, 2, fMod, true, false},
    {"date", 0, 3, fDate, true, false},
    {"datetime", 0, 6, fDatetime, true, false},
    {"time", 0, 1, fTime, true, false},
    {"seconds", 0, 0, fSeconds, true, false},
    {"year", 1, 1, fYear, true, false},
    {"month", 1, 1, fMonth, true, false},
    {"day", 1, 1, fDay, true, false},
    {"hour", 1, 1, fHour, true, false},
    {"minute", 1, 1, fMinute, true, false},
    {"sec", 1, 1, fSec, true, false},
    {"dow", 1, 2, fDow, true, false},
    {"cdow", 1, 1, fCdow, true, false},
    {"cmonth", 1, 1, fCmonth, true, false},
    {"gomonth", 2, 2, fGomonth, true, false},
    {"dtos", 1, 1, fDtos, true, false},
    {"dtoc", 1, 2, fDtoc, true, false},
    {"ctod", 1, 1, fCtod, true, false},
    {"ttoc", 1, 2, fTtoc, true, false},
    {"ttod", 1, 1, fTtod, true, false},
    {"dtot", 1, 1, fDtot, true, false},
};

} // namespace

// The caller lowers the name; an unknown one gives nullptr. The index is built on the first call,
// and its pointers stay valid because kBuiltins lives as long as the program.
const Builtin* findBuiltin(const QString& lowerName)
{
    static const QHash<QString, const Builtin*> byName = [] {
        QHash<QString, const Builtin*> h;
        for (const Builtin& b : kBuiltins)
            h.insert(QString::fromLatin1(b.name), &b);
        return h;
    }();
    return byName.value(lowerName, nullptr);
}

} // namespace orv::script::detail
