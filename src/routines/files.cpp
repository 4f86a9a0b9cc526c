/*
 * Handles the file work of the routines: framed text, price-file fields, separated tables, file
 * choice, unique names and folders. The line readers share readFramed and differ only in the byte
 * pair that ends a piece; F_WriteLnX writes the pair that F_ReadLnX looks for. Read_Var and
 * csvToArray both cut separated lines with delimitedField, so trimming and quote removal are the
 * same in both. File contents are cp1252 bytes, converted to QString on reading and back on
 * writing. Most failures come back as a bool or an empty result, while a failed F_WriteLnX throws.
 */
#include "routines/files.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "routines/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <atomic>

namespace orv::routines {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Reads up to `maxLength` bytes up to the next `end` pair. A pair that begins within the bytes read or right
// after them ends the piece and is passed over, so its two bytes never land in two different lines.
QString readFramed(QIODevice& file, int maxLength, const QByteArray& end)
{
    // At least one byte per call, so that a reading loop moves on even when the caller passes 0 or
    // less.
    maxLength = std::max(maxLength, 1);
    // Looks past the maximum by the size of the pair. With a maximum of 5, "abcde\r\nf" shows the
    // pair at 5, so 7 bytes are consumed and the next call starts at "f"; without the extra bytes
    // that call would return an empty line.
    const QByteArray ahead = file.peek(static_cast<qint64>(maxLength) + end.size());
    // The end of the file gives the same empty string as an empty line, so the result alone does
    // not tell them apart.
    if (ahead.isEmpty())
        return {};
    const qsizetype at = ahead.indexOf(end);
    const qsizetype length = at >= 0 ? at : std::min<qsizetype>(maxLength, ahead.size());
    const qsizetype consumed = at >= 0 ? at + end.size() : length;
    file.read(consumed);
    return orv::text::fromCp1252(ahead.left(length));
}

// Field `number` (from 1) of a delimited line: split at every separator, right-trimmed, one pair of
// enclosing double quotes removed; empty when the line has fewer fields.
QString delimitedField(const QString& line, int number, QChar separator)
{
    const QStringList fields = line.split(separator);
    if (number < 1 || number > fields.size())
        return {};
    QString f = orv::text::trimRight(fields[number - 1]);
    // The length test leaves a single quote mark alone, which both starts and ends its field.
    if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
        f = f.mid(1, f.size() - 2);
    return f;
}

// A price-file amount: "12,50" and "1.234,56" read with the comma as decimal point.
Decimal priceFileNumber(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return xVAL(text);
    // A point before the comma groups thousands, so "1.234,56" needs the comma named as decimal
    // point. Without one, "12,50" simply becomes "12.50" below.
    if (text.left(comma).contains(QLatin1Char('.')))
        return xVAL(text, QStringLiteral(","));
    QString s = text;
    s[comma] = QLatin1Char('.');
    return xVAL(s);
}

QString withSeparator(const QString& folder)
{
    QString f = QDir::toNativeSeparators(folder);
    if (!f.endsWith(QDir::separator()))
        f += QDir::separator();
    return f;
}

} // namespace

QString F_ReadLn(QIODevice& file, int maxLength)
{
    return readFramed(file, maxLength, QByteArrayLiteral("\r\n"));
}

// The pair 04 05 ends a piece here, so a text holding CR LF comes back whole, up to the maximum
// length.
QString F_ReadLnX(QIODevice& file, int maxLength)
{
    return readFramed(file, maxLength, QByteArrayLiteral("\x04\x05"));
}

// Compares the count written with the full length, pair included, so a partial write also raises
// the Io error.
void F_WriteLnX(QIODevice& file, const QString& text)
{
    const QByteArray bytes = orv::text::toCp1252(text) + QByteArrayLiteral("\x04\x05");
    if (file.write(bytes) != bytes.size())
        throw Error(ErrorKind::Io,
                    QStringLiteral("Het bestand kan niet geschreven worden: %1").arg(file.errorString()));
}

// Finds the layout row by name, without regard to case or surrounding spaces, cuts its text from
// the line and converts it to the row's type. A blank or unknown name gives an empty text.
Value Read_Var(const QString& fieldName, const QString& line, bool delimited, std::span<const PriceFileField> layout)
{
    const QString name = orv::text::upper(orv::text::trim(fieldName));
    if (name.isEmpty())
        return Value(QString());
    // The search runs to the end of the layout, so of two rows with the same name the last one
    // counts.
    const PriceFileField* row = nullptr;
    for (const PriceFileField& f : layout)
        if (orv::text::upper(orv::text::trim(f.field)) == name)
            row = &f;
    if (!row)
        return Value(QString());
    // A start below 1 means the line does not carry the field, and the default stands in; for
    // fixed columns an end before the start does the same.
    if (row->start <= 0 || (!delimited && row->start > row->end))
        return row->defaultValue;

    // In a separated line `start` is the field number and `end` is not used. In a fixed line both
    // are columns counted from 1, inclusive: 5 to 8 takes 4 characters from index 4.
    const QString text = delimited ? delimitedField(line, row->start, QLatin1Char(';'))
                                   : line.mid(row->start - 1, row->end - row->start + 1);
    switch (row->type) {
    case ValueType::Number:
        return Value(priceFileNumber(text));
    case ValueType::Date:
        return Value(dates::fromDmy(text, clock::today().year()));
    default:
        return Value(text);
    }
}

// Works in two passes: the first collects the lines and finds the widest, the second cuts each
// line into that many fields, so every row has the same length. `rows` is replaced only on
// success; a file that cannot be opened or has no lines returns false and leaves it as it was.
bool csvToArray(const QString& fileName, QList<QStringList>& rows, const QString& separator,
                std::optional<int> maxLineWidth, const std::function<void(const QString&)>& progress)
{
    const QChar sep = separator.size() == 1 ? separator[0] : QLatin1Char(';');
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = orv::text::trimRight(orv::text::fromCp1252(file.readAll()));
    while (text.endsWith(kCrLf))
        text.chop(2);
    // Drops closing lines made up of separators alone: "a;b", ";;" keeps only "a;b". It stops at
    // the first line from the end that is empty or holds another character.
    if (maxLineWidth) {
        for (;;) {
            const qsizetype lastEnd = text.lastIndexOf(kCrLf);
            const QString last = lastEnd < 0 ? text : text.mid(lastEnd + 2);
            if (last.isEmpty() || std::any_of(last.begin(), last.end(), [&](QChar c) { return c != sep; }))
                break;
            text = lastEnd < 0 ? QString() : text.left(lastEnd);
        }
    }
    const int count = xMEMLINES(text);
    if (count == 0)
        return false;

    QStringList lines;
    qsizetype columns = 0;
    int shown = -1;
    for (int i = 1; i <= count; ++i) {
        const int percent = (i * 100) / count;
        // Reports only when the whole percentage changes, so a long file gives about a hundred
        // calls rather than one per line.
        if (progress && percent != shown) {
            progress(QStringLiteral("reading file %1%").arg(percent));
            shown = percent;
        }
        const QString line = xMLINE(text, i);
        // A closing separator does not open another column: "a;b;c" and "a;b;c;" both count 3.
        const qsizetype width = line.count(sep) + (orv::text::trim(line).endsWith(sep) ? 0 : 1);
        columns = std::max(columns, width);
        lines.append(line);
    }
    QList<QStringList> result;
    result.reserve(lines.size());
    for (const QString& line : lines) {
        QStringList row;
        row.reserve(columns);
        const bool blank = orv::text::trim(line).isEmpty();
        for (int c = 1; c <= columns; ++c)
            row.append(blank ? QString() : delimitedField(line, c, sep));
        result.append(row);
    }
    // The empty text tells the caller that reading is over.
    if (progress)
        progress(QString());
    rows = std::move(result);
    return true;
}

// Returns the chosen files as full paths joined by the separator, a comma when none is given.
// Without a dialog function, or when it returns no names, the result is empty; `afterDialog` runs
// in each case.
QString xGetFile(const QString& startFolder, const QString& filters, bool multiple, const QString& resultSeparator,
                 bool save, const QString& programFolder, const FileDialog& dialog,
                 const std::function<void()>& afterDialog)
{
    FileDialogRequest request;
    request.folder = orv::text::trim(startFolder).isEmpty() ? programFolder : startFolder;
    request.multiple = multiple;
    request.save = save;
    for (const QString& entry : filters.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Only the first semicolon divides the entry, so "Images;*.png;*.jpg" keeps "*.png;*.jpg"
        // together as the pattern.
        const qsizetype semi = entry.indexOf(QLatin1Char(';'));
        request.filters.append(semi < 0 ? FileDialogFilter {entry, {}}
                                        : FileDialogFilter {entry.left(semi), entry.mid(semi + 1)});
    }
    const FileDialogAnswer answer = dialog ? dialog(request) : FileDialogAnswer {};
    if (afterDialog)
        afterDialog();
    QStringList paths;
    for (const QString& name : answer.names)
        paths.append(withSeparator(answer.folder) + name);
    return paths.join(resultSeparator.isEmpty() ? QStringLiteral(",") : resultSeparator);
}

QString UniqueFileName(const QString& prefix)
{
    // Milliseconds since 2000 in base 36 fill eight characters until 2089; a call within the same
    // millisecond as the previous one takes the next value, so every call differs.
    static std::atomic<long long> last {0};
    constexpr long long epoch = 946684800000LL; // 2000-01-01 00:00 UTC
    const long long now = clock::now().toMSecsSinceEpoch() - epoch;
    long long previous = last.load();
    long long next = 0;
    // When another thread changes `last` first, the exchange fails and loads the new value into
    // `previous`, so the next try counts on from there. The counter belongs to this process.
    do {
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    const QString id = QString::number(next, 36).toUpper().rightJustified(8, QLatin1Char('0')).right(8);
    QString name = (orv::text::trim(prefix).isEmpty() ? QStringLiteral("tmp") : prefix) + QLatin1Char('_') + id;
    // Only the cleaning matters here: forbidden characters in the prefix are taken out of `name`
    // itself.
    validFileName(name);
    return name;
}

// Removes the forbidden characters in place and returns true only for a name that was not empty
// and needed no change. Colon and slashes are among them, so pass a bare name: "C:\a.txt" would
// become "Ca.txt".
bool validFileName(QString& name)
{
    static const QString forbidden = QStringLiteral(":\\/?*<>|\t\"");
    const bool wasEmpty = name.isEmpty();
    QString clean;
    clean.reserve(name.size());
    for (QChar c : name)
        if (!forbidden.contains(c))
            clean += c;
    const bool changed = clean.size() != name.size();
    name = clean;
    return !wasEmpty && !changed;
}

// Looks only at the files that QDir::Files lists, so subfolders neither count nor get removed.
// True means none were found or all were removed.
bool EmptyDir(const QString& folder, bool remove)
{
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files);
    if (files.isEmpty())
        return true;
    if (!remove)
        return false;
    bool all = true;
    // The removal stands before `&&` so that it is still tried for the other files after one has
    // failed.
    for (const QString& f : files)
        all = dir.remove(f) && all;
    return all;
}

QString CreateDir(const QString& folder)
{
    QDir().mkpath(folder);
    return folder;
}

// Copies the files, then calls itself for each subfolder. A missing source counts as success, and
// a failed copy makes the result false without stopping the rest.
bool XCopy(const QString& source, const QString& target)
{
    const QDir from(source);
    if (!from.exists())
        return true;
    if (!QDir().mkpath(target))
        return false;
    const QDir to(target);
    bool ok = true;
    for (const QString& f : from.entryList(QDir::Files)) {
        const QString dest = to.filePath(f);
        // QFile::copy does not overwrite, so an existing target file has to go first.
        if (QFileInfo::exists(dest))
            QFile::remove(dest);
        ok = QFile::copy(from.filePath(f), dest) && ok;
    }
    for (const QString& d : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ok = XCopy(from.filePath(d), to.filePath(d)) && ok;
    return ok;
}

} // namespace orv::routines
