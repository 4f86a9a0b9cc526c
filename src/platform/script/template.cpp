/*
 * Copies a text and replaces its bracketed expressions on the way. valueText evaluates one
 * expression and turns a std::exception or an unsupported type into the marker, so the scan in
 * fillTemplate needs no error handling.
 */
#include "platform/script/template.h"

#include "platform/base/text.h"
#include "platform/script/expression.h"

namespace orv::script {
namespace {

QString valueText(const QString& source, Context& context)
{
    static const QString notFound = QStringLiteral("{VAR NOT FOUND}");
    try {
        const Value v = Expression::parse(source).evaluate(context);
        switch (v.type()) {
        case ValueType::Text:
            return v.text();
        case ValueType::Number:
            return v.number().round(0).toString();
        case ValueType::Memo:
            return text::trim(v.text());
        default:
            return notFound;
        }
    } catch (const std::exception&) {
        return notFound;
    }
}

} // namespace

QString fillTemplate(const QString& text, Context& context)
{
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        // The nearest "]" closes the bracket, so "[a[1]]" evaluates "a[1" and leaves the last "]"
        // in the text.
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            out += QStringView(text).mid(from);
            return out;
        }
        out += QStringView(text).mid(from, open - from);
        out += valueText(text.mid(open + 1, close - open - 1), context);
        from = close + 1;
    }
}

} // namespace orv::script
