/*
 * Walks a line from separator to separator to read or replace one field, and finds names in comma
 * lists. FieldNr and SetFieldNr locate a field in the same way but differ when it is missing:
 * reading gives an empty text, writing takes the last field.
 */
#include "routines/delimited.h"

#include "platform/base/text.h"

#include <QStringList>

namespace orv::routines {

namespace {
QString separatorOf(const QString& separator)
{
    // A usable separator is returned untrimmed, and it may be longer than one character.
    return text::trim(separator).isEmpty() ? QStringLiteral(";") : separator;
}
} // namespace

QString FieldNr(const QString& line, int n, const QString& separator)
{
    const QString sep = separatorOf(separator);
    if (text::trim(line).isEmpty())
        return {};
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype at = line.indexOf(sep, start);
        if (at < 0)
            return {};
        start = at + sep.size();
    }
    const qsizetype end = line.indexOf(sep, start);
    // Blanks go first, so a closing quote followed by blanks is still recognised. A field that is
    // a single quote becomes empty.
    QString field = text::trimRight(line.mid(start, end < 0 ? -1 : end - start));
    if (field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.size() >= 2 ? field.mid(1, field.size() - 2) : QString();
    return field;
}

QString SetFieldNr(const QString& line, int n, const QString& value, const QString& separator)
{
    const QString sep = separatorOf(separator);
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype at = line.indexOf(sep, start);
        if (at < 0)
            break; // fewer fields: the last one takes the value
        start = at + sep.size();
    }
    const qsizetype end = line.indexOf(sep, start);
    QString out = line;
    // The value goes in as it stands, without quotes: "a;b" with field 5 set to "x" becomes "a;x".
    out.replace(start, (end < 0 ? line.size() : end) - start, value);
    return out;
}

int FieldPos(const QString& name, const QString& list)
{
    const QString wanted = text::upper(text::trim(name));
    // Splitting an empty text would give one empty element; a blank list must count 0.
    const QStringList elements = text::trim(list).isEmpty() ? QStringList() : list.split(QLatin1Char(','));
    if (wanted.isEmpty())
        return static_cast<int>(elements.size()); // how the grids count the columns of a field list
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (text::upper(text::trim(elements[i])) == wanted)
            return static_cast<int>(i) + 1;
    return 100;
}

Value CharEmpty(const Value& value)
{
    return value.isEmpty() ? Value(QString()) : value;
}

} // namespace orv::routines
