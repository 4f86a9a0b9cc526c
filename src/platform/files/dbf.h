// Free dBase table files (.dbf with an .fpt or .dbt memo file beside it), read and written in
// code page 1252: the form in which tables are exchanged with other programs.
#pragma once

#include "platform/base/value.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace orv::dbf {

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',
    Logical = 'L',
    Memo = 'M', // text in the memo file; the table holds the block number
    Integer = 'I', // 4 bytes, little endian
    DateTime = 'T', // day number and milliseconds, 4 bytes each
    Currency = 'Y', // 8 bytes, ten-thousandths
    Double = 'B', // 8 bytes, a binary floating point number
};

struct Field {
    QString name; // at most 10 characters; stored in upper case
    FieldType type = FieldType::Character;
    int width = 0; // 0 takes the fixed width of D, L, M, I, T, Y and B
    int decimals = 0; // N, F and B only
};

struct Record {
    bool deleted = false;
    std::vector<Value> values; // one per field, in field order
};

// Reads a table file. The file and its memo file are found whatever the letter case of their
// names. Damaged files give orv::Error with ErrorKind::Corrupt; nothing is read out of range.
//
//   C   text, trailing blanks removed        N, F  Decimal exactly as written; blanks give 0
//   D   QDate (null when blank)              L     true for T/Y, false otherwise
//   M   Value::memo                          I, Y  Decimal;  B  Decimal of the shortest form
//   T   QDateTime (null when zero)           any other type: the raw bytes
class Reader {
public:
    explicit Reader(const QString& path);
    ~Reader();
    Reader(Reader&&) noexcept;
    Reader& operator=(Reader&&) noexcept;

    [[nodiscard]] const std::vector<Field>& fields() const;
    // The position of a field by name in any letter case; -1 when there is none.
    [[nodiscard]] int fieldIndex(const QString& name) const;
    [[nodiscard]] qint64 recordCount() const;
    // Record `index` counted from 0, deleted ones included.
    [[nodiscard]] Record record(qint64 index) const;

    [[nodiscard]] int version() const; // the first byte of the file
    [[nodiscard]] int codePageMark() const; // 0x57 or 0x03 for code page 1252; 0 when not marked
    [[nodiscard]] QDate lastUpdate() const; // null when the header holds no valid date
    [[nodiscard]] QString path() const; // the file as found on disk
    [[nodiscard]] QString memoPath() const; // empty without memo file

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

struct WriteOptions {
    // Cut text longer than its field to the width instead of refusing it (ErrorKind::Overflow).
    bool cutText = false;
    // Write '?' for characters outside code page 1252 instead of refusing them (ErrorKind::Invalid).
    bool replaceUnmappable = false;
};

// Writes a new table file, replacing one of the same name only when close() succeeds: a writer
// destroyed without close() leaves the disk as it was. Memo fields go to an .fpt file beside it
// (block size 64). Tables with I, T, Y or B fields get the extended header that these types need.
//
// Values: C and M take text or memo, N F I Y B a number, D a date, T a date-time, L a logical;
// a null Value writes a blank field. Numbers are rounded half away from zero to the decimals of
// their field; one that needs more than the width gives ErrorKind::Overflow.
class Writer {
public:
    // Checks the structure (names, widths, decimals) and gives ErrorKind::Invalid when it is unfit.
    Writer(const QString& path, std::vector<Field> fields, WriteOptions options = {});
    ~Writer();
    Writer(Writer&&) noexcept;
    Writer& operator=(Writer&&) noexcept;

    [[nodiscard]] const std::vector<Field>& fields() const;
    // Appends one record and gives its index (from 0). Nothing is appended when a value is refused.
    qint64 append(const std::vector<Value>& values, bool deleted = false);
    void markDeleted(qint64 index, bool deleted = true);
    [[nodiscard]] qint64 recordCount() const;
    // Writes the header with the record count and today's date and the end byte, then puts the files
    // in place. Throws orv::Error (ErrorKind::Io) when the disk refuses.
    void close();

    // Appends records to an existing table file in place, after its last record: its own records and
    // structure stay byte for byte. The records are written first and the header's count last, so a failure
    // before that leaves a table that reads as it was. Every value is checked before anything is written.
    // A table with memo fields, or whose records this layer would lay out otherwise, is refused
    // (ErrorKind::Invalid). Gives the number of records the table had.
    static qint64 appendTo(const QString& path, const std::vector<std::vector<Value>>& records,
                           WriteOptions options = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace orv::dbf
