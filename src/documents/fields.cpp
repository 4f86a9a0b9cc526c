/*
 * Reads document fields by their mapped index and gives a blank, zero or false where there is
 * nothing to read. The typed readers go through valueOf, so callers need no check for an unset
 * field or an invalid record.
 */
#include "documents/fields.h"

#include "platform/base/text.h"

namespace orv::documents {

Value valueOf(const data::Record& r, int field)
{
    if (field < 0 || !r.isValid() || field >= r.table()->fieldCount())
        return {};
    return r.value(field);
}

QString textOf(const data::Record& r, const data::TextField& f)
{
    return text::trim(valueOf(r, f.index).text());
}

Decimal numberOf(const data::Record& r, const data::NumField& f)
{
    const Value v = valueOf(r, f.index);
    return v.isNull() ? Decimal(0) : v.number();
}

bool flagOf(const data::Record& r, const data::BoolField& f)
{
    const Value v = valueOf(r, f.index);
    return !v.isNull() && v.logical();
}

QString articleKey(const data::Record& line, const LineFields& f)
{
    // Group "AB" with code "123" gives "AB 123"; a group without a code gives an empty key.
    const QString code = textOf(line, f.article);
    return code.isEmpty() ? QString() : text::padRight(textOf(line, f.group), 3) + code;
}

qint64 storedRecno(const data::Record& line)
{
    if (!line.isValid())
        return 0;
    static const QString recordField = QStringLiteral("_record");
    if (const int i = line.table()->fieldIndex(recordField); i >= 0)
        return line.value(i).number().toInt();
    return line.recno();
}

} // namespace orv::documents
