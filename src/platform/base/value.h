// One value of a field, a variable or an expression: text, number, logical, date, date-time or bytes.
#pragma once

#include "platform/base/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

namespace orv {

enum class ValueType : char {
    Null = 'X', // no value at all (an unset variable)
    Text = 'C',
    Memo = 'M', // long text; compares like text
    Number = 'N',
    Logical = 'L',
    Date = 'D', // an empty date is a null QDate and sorts lowest
    DateTime = 'T',
    Blob = 'W',
};

class Value {
public:
    Value() = default;
    Value(const QString& s) : data_(s) { } // NOLINT
    Value(const char* s) : data_(QString::fromUtf8(s)) { } // NOLINT
    Value(const Decimal& d) : data_(d) { } // NOLINT
    Value(int n) : data_(Decimal(n)) { } // NOLINT
    Value(long long n) : data_(Decimal(n)) { } // NOLINT
    Value(bool b) : data_(b) { } // NOLINT
    Value(const QDate& d) : data_(d) { } // NOLINT
    Value(const QDateTime& t) : data_(t) { } // NOLINT
    Value(const QByteArray& b) : data_(b) { } // NOLINT

    static Value memo(const QString& s);
    // The blank value of a type: "", 0, false, an empty date.
    static Value blank(ValueType type);

    [[nodiscard]] ValueType type() const;
    [[nodiscard]] bool isNull() const { return data_.index() == 0; }
    // True for "", blanks only, 0, false, an empty date or date-time, empty bytes, null.
    [[nodiscard]] bool isEmpty() const;

    // Typed access; a value of another type gives that type's blank (never throws).
    [[nodiscard]] QString text() const;
    [[nodiscard]] Decimal number() const;
    [[nodiscard]] bool logical() const;
    [[nodiscard]] QDate date() const;
    [[nodiscard]] QDateTime dateTime() const;
    [[nodiscard]] QByteArray bytes() const;

    // A readable form for messages, logs and tests: 12.5, "abc", .T., {2026-12-28}.
    [[nodiscard]] QString debugText() const;

    // Ordering as the indexes see it: texts bytewise as if padded, empty dates lowest. Values of
    // different types order by type letter.
    friend int compare(const Value& a, const Value& b);
    friend bool operator==(const Value& a, const Value& b) { return compare(a, b) == 0; }
    friend auto operator<=>(const Value& a, const Value& b) { return compare(a, b) <=> 0; }

private:
    struct MemoText {
        QString s;
    };
    std::variant<std::monostate, QString, MemoText, Decimal, bool, QDate, QDateTime, QByteArray> data_;
};

} // namespace orv
