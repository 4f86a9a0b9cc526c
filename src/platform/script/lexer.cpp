/*
 * Cuts script source into tokens, one per call of next(), which skips blanks, notes where the
 * token starts and then picks a reader by its first character. Position, line number and line
 * start sit together in state_; the readers look ahead with a local index and move the position
 * once the token is complete. Line breaks are either tokens or blanks, as chosen in the
 * constructor. Numbers, strings and dates leave here as finished values, with date literals
 * handled by two helpers that return nothing for bad input. Errors are thrown as syntax errors
 * with a line and column.
 */
#include "platform/script/lexer.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/script/script_error.h"

namespace orv::script::detail {
namespace {

bool isNameStart(QChar c)
{
    return c == QLatin1Char('_') || c.isLetter();
}
bool isNameChar(QChar c)
{
    return c == QLatin1Char('_') || c.isLetterOrNumber();
}
// Only 0 to 9, unlike isLetterOrNumber() above: digits of other scripts may occur in a name but
// never start a number.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "2026-12-28", "2026/12/28" with an optional time "14:30" or "14:30:15".
std::optional<Value> isoDate(const QString& body)
{
    // A comma counts as a blank, so "2026-12-28, 14:30" splits into a date and a time. Skipping
    // empty parts absorbs the double blank this leaves.
    const QStringList parts
        = body.simplified().replace(QLatin1Char(','), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    QString d = parts[0];
    d.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    const QStringList ymd = d.split(QLatin1Char('-'));
    if (ymd.size() != 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const QDate date(ymd[0].toInt(&ok1), ymd[1].toInt(&ok2), ymd[2].toInt(&ok3));
    if (!ok1 || !ok2 || !ok3 || !date.isValid())
        return std::nullopt;
    if (parts.size() == 1)
        return Value(date);
    const QStringList hms = parts[1].split(QLatin1Char(':'));
    if (hms.size() < 2 || hms.size() > 3)
        return std::nullopt;
    // Seconds left out stay 0. The range is checked afterwards by QTime, which refuses 24:00.
    int n[3] = {0, 0, 0};
    for (int i = 0; i < hms.size(); ++i) {
        bool ok = false;
        n[i] = hms[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QTime time(n[0], n[1], n[2]);
    if (!time.isValid())
        return std::nullopt;
    return Value(QDateTime(date, time));
}

std::optional<Value> dateLiteral(const QString& body)
{
    const QString t = body.trimmed();
    // Nothing but separators is an empty value, and a colon decides its type: {} and { / / } are
    // an empty date, { / / : : } an empty date with time.
    bool blank = true;
    for (QChar c : t)
        if (!QStringLiteral("/-.: ^").contains(c))
            blank = false;
    if (blank)
        return t.contains(QLatin1Char(':')) ? Value(QDateTime()) : Value(QDate());
    if (t.startsWith(QLatin1Char('^')))
        return isoDate(t.mid(1));
    // Day/month/year, as the screens write dates.
    const QStringList parts = t.simplified().split(QLatin1Char(' '));
    const QDate date = dates::fromDmy(parts[0], clock::today().year());
    if (!date.isValid() || parts.size() > 2)
        return std::nullopt;
    if (parts.size() == 1)
        return Value(date);
    // Rewrites the date in ISO form so that isoDate() can read the time as well: "28/12/2026
    // 14:30" goes in as "2026-12-28 14:30". Both notations thus accept the same times.
    auto withTime = isoDate(date.toString(Qt::ISODate) + QLatin1Char(' ') + parts[1]);
    return withTime;
}

} // namespace

Lexer::Lexer(const QString& source, bool newlinesAreBlanks) : src_(source), newlinesAreBlanks_(newlinesAreBlanks) { }

// The line comes from state_, so state_ must still be on the line that holds at. readString()
// restores it for this reason.
void Lexer::error(const QString& description, qsizetype at) const
{
    throw ScriptError(ErrorKind::Syntax, description, state_.line, columnOf(at));
}

// Beyond the end it gives a null character, so looking ahead needs no bounds test. The end itself
// is recognised by position, in next(), since a source could contain that character.
QChar Lexer::peek(qsizetype offset) const
{
    const qsizetype i = state_.pos + offset;
    return i < src_.size() ? src_[i] : QChar();
}

// The line break must already be measured: afterBreak points past it, also when it is a CR LF
// pair. The three fields change together, or later columns would be counted from the wrong line.
void Lexer::newline(qsizetype afterBreak)
{
    state_.pos = afterBreak;
    ++state_.line;
    state_.lineStart = afterBreak;
}

void Lexer::skipBlanks()
{
    for (;;) {
        const QChar c = peek();
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\f')) {
            ++state_.pos;
        } else if (c == QLatin1Char('&') && peek(1) == QLatin1Char('&')) {
            // A comment stops before the line break, which is then still there to end the
            // statement.
            while (state_.pos < src_.size() && src_[state_.pos] != QLatin1Char('\n')
                   && src_[state_.pos] != QLatin1Char('\r'))
                ++state_.pos;
        } else if (newlinesAreBlanks_ && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            const qsizetype after = (c == QLatin1Char('\r') && peek(1) == QLatin1Char('\n')) ? 2 : 1;
            newline(state_.pos + after);
        } else if (c == QLatin1Char(';')) {
            // A line that ends in ";" goes on on the next line.
            qsizetype i = state_.pos + 1;
            // Blanks and a comment may stand between the ";" and the line break. Anything else
            // there is an error, so ";" cannot separate two statements on one line.
            while (i < src_.size() && (src_[i] == QLatin1Char(' ') || src_[i] == QLatin1Char('\t')))
                ++i;
            if (i + 1 < src_.size() && src_[i] == QLatin1Char('&') && src_[i + 1] == QLatin1Char('&'))
                while (i < src_.size() && src_[i] != QLatin1Char('\n') && src_[i] != QLatin1Char('\r'))
                    ++i;
            if (i < src_.size() && src_[i] != QLatin1Char('\n') && src_[i] != QLatin1Char('\r'))
                error(QStringLiteral("Onverwacht teken ';'"), state_.pos);
            // A ";" at the very end of the source has no next line and is simply consumed.
            if (i >= src_.size()) {
                state_.pos = i;
            } else {
                const qsizetype after
                    = (src_[i] == QLatin1Char('\r') && i + 1 < src_.size() && src_[i + 1] == QLatin1Char('\n')) ? 2 : 1;
                newline(i + after);
            }
        } else {
            return;
        }
    }
}

// Leaves the line break in place, so the following next() can still report it.
void Lexer::skipLine()
{
    while (state_.pos < src_.size() && src_[state_.pos] != QLatin1Char('\n') && src_[state_.pos] != QLatin1Char('\r'))
        ++state_.pos;
}

Token Lexer::next()
{
    skipBlanks();
    Token t;
    // Recorded after the blanks and before reading, so a token that spans lines, such as a string,
    // carries the place where it begins.
    t.line = state_.line;
    t.start = state_.pos;
    t.column = columnOf(state_.pos);
    if (state_.pos >= src_.size()) {
        t.type = Tok::End;
        t.end = t.start;
        return t;
    }
    const QChar c = peek();
    // Completes a token of fixed length; length is the number of characters to consume, 2 for
    // operators such as "->".
    auto single = [&](Tok type, int length = 1) {
        t.type = type;
        state_.pos += length;
        t.end = state_.pos;
        return t;
    };
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
        const qsizetype after = (c == QLatin1Char('\r') && peek(1) == QLatin1Char('\n')) ? 2 : 1;
        t.type = Tok::Newline;
        t.end = state_.pos + after;
        newline(state_.pos + after);
        return t;
    }
    // Comes before the switch, because ".5" is a number while other dots go to readDotWord().
    if (isDigit(c) || (c == QLatin1Char('.') && isDigit(peek(1))))
        return readNumber(t);
    if (isNameStart(c)) {
        qsizetype i = state_.pos;
        while (i < src_.size() && isNameChar(src_[i]))
            ++i;
        t.type = Tok::Name;
        t.text = src_.mid(state_.pos, i - state_.pos);
        state_.pos = i;
        t.end = i;
        return t;
    }
    switch (c.unicode()) {
    case '\'':
        return readString(t, QLatin1Char('\''));
    case '"':
        return readString(t, QLatin1Char('"'));
    // A "[" opens a string wherever it stands, so brackets cannot serve as an index.
    case '[':
        return readString(t, QLatin1Char(']'));
    case '{':
        return readDate(t);
    case '.':
        return readDotWord(t);
    case '(':
        return single(Tok::LParen);
    case ')':
        return single(Tok::RParen);
    case ',':
        return single(Tok::Comma);
    case '+':
        return single(Tok::Plus);
    case '-':
        return peek(1) == QLatin1Char('>') ? single(Tok::Arrow, 2) : single(Tok::Minus);
    // Different spellings share one token: "**" and "^" are both Caret, and "#", "!=" and "<>" are
    // all Ne, so the parser need not tell them apart.
    case '*':
        return peek(1) == QLatin1Char('*') ? single(Tok::Caret, 2) : single(Tok::Star);
    case '/':
        return single(Tok::Slash);
    case '%':
        return single(Tok::Percent);
    case '^':
        return single(Tok::Caret);
    case '$':
        return single(Tok::Dollar);
    case '#':
        return single(Tok::Ne);
    case '=':
        return peek(1) == QLatin1Char('=') ? single(Tok::EqEq, 2) : single(Tok::Eq);
    case '!':
        return peek(1) == QLatin1Char('=') ? single(Tok::Ne, 2) : single(Tok::Not);
    case '<':
        if (peek(1) == QLatin1Char('>'))
            return single(Tok::Ne, 2);
        return peek(1) == QLatin1Char('=') ? single(Tok::Le, 2) : single(Tok::Lt);
    case '>':
        return peek(1) == QLatin1Char('=') ? single(Tok::Ge, 2) : single(Tok::Gt);
    // A double "&&" was already removed as a comment by skipBlanks(), so only a single "&" gets
    // here.
    case '&':
        error(QStringLiteral("Macrovervanging met '&' bestaat niet; geef een naam als tekst tussen haakjes: (naam)"),
              state_.pos);
    default:
        break;
    }
    error(QStringLiteral("Onverwacht teken '%1'").arg(c), state_.pos);
}

Token Lexer::readNumber(Token t)
{
    qsizetype i = state_.pos;
    while (i < src_.size() && isDigit(src_[i]))
        ++i;
    // A dot followed by a letter is left alone: in "1.AND.2" the number is 1 and ".AND." remains
    // for readDotWord().
    if (i < src_.size() && src_[i] == QLatin1Char('.') && i + 1 < src_.size() && isDigit(src_[i + 1])) {
        ++i;
        while (i < src_.size() && isDigit(src_[i]))
            ++i;
    } else if (i < src_.size() && src_[i] == QLatin1Char('.') && !(i + 1 < src_.size() && (src_[i + 1].isLetter()))) {
        ++i; // "5." is 5
    }
    if (i < src_.size() && (src_[i] == QLatin1Char('e') || src_[i] == QLatin1Char('E'))) {
        // The exponent counts only if a digit follows, with or without a sign. In "5e" the number
        // is 5 and "e" becomes a name of its own.
        qsizetype j = i + 1;
        if (j < src_.size() && (src_[j] == QLatin1Char('+') || src_[j] == QLatin1Char('-')))
            ++j;
        if (j < src_.size() && isDigit(src_[j])) {
            qsizetype k = j;
            while (k < src_.size() && isDigit(src_[k]))
                ++k;
            // At most 4 exponent digits, leading zeros included: 1e9999 is passed on, 1e10000 is
            // refused before a value is computed.
            if (k - j > 4)
                error(QStringLiteral("Getal te groot"), state_.pos);
            i = k;
        }
    }
    const QString text = src_.mid(state_.pos, i - state_.pos);
    auto number = Decimal::parse(text);
    if (!number)
        error(QStringLiteral("Ongeldig getal '%1'").arg(text), state_.pos);
    t.type = Tok::Number;
    t.value = *number;
    state_.pos = i;
    t.end = i;
    return t;
}

Token Lexer::readString(Token t, QChar close)
{
    QString out;
    qsizetype i = state_.pos + 1;
    // The line number moves along while reading. If the closing mark is missing, this copy is put
    // back, so the error points at the opening mark rather than at the end of the source.
    const State begin = state_;
    for (;;) {
        if (i >= src_.size()) {
            state_ = begin;
            error(QStringLiteral("Tekst zonder sluitteken %1").arg(close), begin.pos);
        }
        const QChar c = src_[i];
        if (c == close) {
            // A doubled closing mark stands for one such character: 'it''s' is it's, and [a]]b] is
            // a]b.
            if (i + 1 < src_.size() && src_[i + 1] == close) {
                out += close;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        // Strings may run over several lines and keep their breaks. In a CR LF pair the CR is
        // added as an ordinary character and only the LF counts the line, so a pair counts once.
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < src_.size() && src_[i + 1] == '\n'))) {
            out += c;
            ++i;
            ++state_.line;
            state_.lineStart = i;
            continue;
        }
        out += c;
        ++i;
    }
    t.type = Tok::String;
    t.value = out;
    state_.pos = i;
    t.end = i;
    return t;
}

Token Lexer::readDate(Token t)
{
    qsizetype i = state_.pos + 1;
    // The closing brace must be on the same line and within 64 characters of the opening one, so a
    // forgotten "}" is reported at once instead of taking in the code after it.
    while (i < src_.size() && src_[i] != QLatin1Char('}') && src_[i] != QLatin1Char('\n')
           && src_[i] != QLatin1Char('\r') && i - state_.pos < 64)
        ++i;
    if (i >= src_.size() || src_[i] != QLatin1Char('}'))
        error(QStringLiteral("Datum zonder sluitteken }"), state_.pos);
    const QString body = src_.mid(state_.pos + 1, i - state_.pos - 1);
    auto value = dateLiteral(body);
    if (!value)
        error(QStringLiteral("Ongeldige datum {%1}").arg(body), state_.pos);
    t.type = Tok::Date;
    t.value = *value;
    state_.pos = i + 1;
    t.end = state_.pos;
    return t;
}

Token Lexer::readDotWord(Token t)
{
    qsizetype i = state_.pos + 1;
    // Reads at most 5 letters, enough for the longest word below. Without a dot right after them
    // it is not a dot word.
    while (i < src_.size() && src_[i].isLetter() && i - state_.pos < 6)
        ++i;
    if (i > state_.pos + 1 && i < src_.size() && src_[i] == QLatin1Char('.')) {
        const QString word = src_.mid(state_.pos + 1, i - state_.pos - 1).toUpper();
        std::optional<Tok> type;
        if (word == QLatin1String("T") || word == QLatin1String("Y")) {
            type = Tok::Logical;
            t.value = true;
        } else if (word == QLatin1String("F") || word == QLatin1String("N")) {
            type = Tok::Logical;
            t.value = false;
        } else if (word == QLatin1String("AND")) {
            type = Tok::And;
        } else if (word == QLatin1String("OR")) {
            type = Tok::Or;
        } else if (word == QLatin1String("NOT")) {
            type = Tok::Not;
        } else if (word == QLatin1String("NULL")) {
            type = Tok::Null;
        }
        // "thisform.t.x": right after a name, a one-letter word between dots is a property name.
        const bool afterName = state_.pos > 0 && isNameChar(src_[state_.pos - 1]);
        if (type && afterName && (*type == Tok::Logical || *type == Tok::Null))
            type.reset();
        if (type) {
            t.type = *type;
            state_.pos = i + 1;
            t.end = state_.pos;
            return t;
        }
    }
    // Consumes just the dot. The letters already looked at are read again by the following next(),
    // as a name.
    t.type = Tok::Dot;
    ++state_.pos;
    t.end = state_.pos;
    return t;
}

} // namespace orv::script::detail
