// Text files read line by line, records framed by the bytes 4 and 5, fields of supplier price-file lines,
// delimited files read into rows, and small routines for file names and folders.
// Text files are in code page 1252; lines end with CR LF (a CR or LF alone ends no line).
#pragma once

#include "platform/base/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

class QIODevice;

namespace orv::routines {

// The next line of an open file without its CR LF, at most `maxLength` bytes: a longer line comes back in
// pieces, a last line without line end whole, and the end of the file gives an empty text. A line end that
// begins right after the bytes read still ends the line.
QString F_ReadLn(QIODevice& file, int maxLength);
// The next record without its framing bytes 4, 5; a record may hold line breaks.
QString F_ReadLnX(QIODevice& file, int maxLength);
// Writes the text and the framing bytes 4, 5 at the current position. Throws orv::Error (Io) when the
// device refuses the bytes.
void F_WriteLnX(QIODevice& file, const QString& text);

// One article field that a supplier's price-file layout can fill: the start (a column of a fixed-width line
// or a field number of a delimited line), the end column, and the default value of the layout.
struct PriceFileField {
    QString field; // target field, such as AR_COD
    ValueType type = ValueType::Text;
    int start = 0;
    int end = 0;
    Value defaultValue;
};

// The value of `fieldName` in a price-file line, converted to the field's type, or the layout's default when
// the layout does not place it. An unknown or empty name gives an empty text; when a name stands in more
// rows, the last one counts. A numeric text may hold points between thousands before its decimal comma.
Value Read_Var(const QString& fieldName, const QString& line, bool delimited, std::span<const PriceFileField> layout);

// Reads a delimited text file into one row per line and one column per field. True when the file exists
// and has at least one line; `rows` is left alone otherwise. `separator` is ";" unless one character is
// given. With `maxLineWidth`, trailing lines of separators only are dropped. `progress` receives
// "reading file N%" while reading and an empty text at the end.
bool csvToArray(const QString& fileName, QList<QStringList>& rows, const QString& separator = {},
                std::optional<int> maxLineWidth = std::nullopt,
                const std::function<void(const QString&)>& progress = {});

// The file dialog, as the screens layer shows it.
struct FileDialogFilter {
    QString description;
    QString pattern; // empty when the entry has none
};
struct FileDialogRequest {
    QString folder;
    QList<FileDialogFilter> filters;
    bool multiple = false;
    bool save = false;
};
struct FileDialogAnswer {
    QString folder; // the folder the dialog ended in
    QStringList names; // chosen file names; empty when cancelled
};
using FileDialog = std::function<FileDialogAnswer(const FileDialogRequest&)>;

// Asks for one or more files. `filters` is "description;pattern|description;pattern"; without a start
// folder the dialog opens in `programFolder`. The result is folder + separator + name for every chosen
// file, joined by `resultSeparator` ("," when empty); an empty text when cancelled. `afterDialog` runs once
// the dialog is closed (it puts the default folder back).
QString xGetFile(const QString& startFolder, const QString& filters, bool multiple, const QString& resultSeparator,
                 bool save, const QString& programFolder, const FileDialog& dialog,
                 const std::function<void()>& afterDialog = {});

// The prefix ("tmp" when empty), "_" and eight upper-case letters and digits from the clock that differ on
// every call, cleaned by validFileName.
QString UniqueFileName(const QString& prefix = {});
// Removes : \ / ? * < > | tab and " from the name; false when any was found or the name is empty.
bool validFileName(QString& name);

// True when the folder holds no ordinary file (hidden files and sub-folders do not count). With `remove`,
// deletes them and gives true, or false when one could not be deleted.
bool EmptyDir(const QString& folder, bool remove);
// Creates the folder when it is missing and gives its name either way.
QString CreateDir(const QString& folder);
// Copies every ordinary file of `source` and of its sub-folders, to any depth, into `target` (created when
// missing; files of the same name are replaced). Nothing happens when the source is missing. False when a
// folder or file could not be written.
bool XCopy(const QString& source, const QString& target);

} // namespace orv::routines
