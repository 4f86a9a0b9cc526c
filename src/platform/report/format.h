// How a field's value becomes text on a page.
//
// Numbers take a picture such as "#,##0.00", "0.0 %" or "€ #,##0.00": '0' is a digit that always
// prints, '#' one that prints when needed, ',' groups thousands and '.' marks the decimals; the page
// shows the layout's own separators (by default "1.234,50"). Text before and after is copied. The value
// is rounded half away from zero to the picture's decimals. Without a picture a number prints all its
// decimals.
// Dates and date-times take a Qt date picture ("dd/MM/yyyy", "d MMMM yyyy"; month names in Dutch).
// Logicals take "yes-text;no-text" (default "Ja;Nee").
#pragma once

#include "platform/base/value.h"

#include <QString>

namespace orv::report {

struct NumberPicture {
    QString prefix, suffix;
    int minimumIntegers = 1;
    int minimumDecimals = 0;
    int maximumDecimals = 0;
    bool grouping = false;
    bool valid = false;
};

NumberPicture parseNumberPicture(const QString& picture);

QString formatNumber(const Decimal& number, const NumberPicture& picture, QChar decimalPoint, QChar thousands);

QString formatValue(const Value& value, const QString& picture, QChar decimalPoint = u',', QChar thousands = u'.',
                    bool blankZero = false);

// A picture read once, for a field that formats a value with it on every row.
struct ValueFormat {
    QString picture;
    NumberPicture number; // the picture as a number's
};

ValueFormat valueFormat(const QString& picture);

QString formatValue(const Value& value, const ValueFormat& format, QChar decimalPoint, QChar thousands,
                    bool blankZero = false);

} // namespace orv::report
