/*
 * Builds the list of declared settings and holds their values. The typed declaration functions all
 * go through `add`, whose result is the position of the setting; handles carry that position and
 * SettingValues uses it as the index in its own vector. A set must therefore be fully declared
 * before a SettingValues is made from it. Values set by name or by index pass through convertTo,
 * so that the typed read finds the type it expects.
 */
#include "session/settings.h"

#include "platform/base/text.h"

namespace orv::session {

ValueType valueTypeOf(SettingType type)
{
    // Without a default label a compiler can warn when a type is added here but not handled; the
    // return below serves values outside the enumeration.
    switch (type) {
    case SettingType::Text:
        return ValueType::Text;
    case SettingType::Number:
        return ValueType::Number;
    case SettingType::Logical:
        return ValueType::Logical;
    case SettingType::Date:
        return ValueType::Date;
    }
    return ValueType::Null;
}

Scope scopeOfName(const QString& name)
{
    // Two underscores are tested first, because such a name also begins with one: __a is per
    // workstation, _a per user, ms_a for the dossier.
    if (name.startsWith(QLatin1StringView("__")))
        return Scope::Workstation;
    if (name.startsWith(QLatin1Char('_')))
        return Scope::User;
    return Scope::Dossier;
}

int SettingsDef::indexOf(const QString& name) const
{
    // The search name is trimmed but `add` does not trim, so names must be declared without outer
    // blanks.
    return byName_.value(text::upper(name.trimmed()), -1);
}

int SettingsDef::add(const QString& name, SettingType type, const Value& defaultValue, bool secret)
{
    const QString key = text::upper(name);
    // The check ignores letter case, as look-ups do: ms_a and MS_A cannot both be declared.
    if (byName_.contains(key))
        throw Error(ErrorKind::Internal, QStringLiteral("Instelling %1 is twee maal gedeclareerd").arg(name));
    // Taken before the append, so it is the position the new definition gets.
    const int index = count();
    defs_.push_back(SettingDef {name, type, defaultValue, secret, scopeOfName(name)});
    byName_.insert(key, index);
    return index;
}

TextSetting SettingsDef::text(const char* name, const QString& defaultValue)
{
    return {add(QString::fromUtf8(name), SettingType::Text, Value(defaultValue))};
}

TextSetting SettingsDef::secret(const char* name)
{
    return {add(QString::fromUtf8(name), SettingType::Text, Value(QString()), true)};
}

NumSetting SettingsDef::number(const char* name, const Decimal& defaultValue)
{
    return {add(QString::fromUtf8(name), SettingType::Number, Value(defaultValue))};
}

BoolSetting SettingsDef::logical(const char* name, bool defaultValue)
{
    return {add(QString::fromUtf8(name), SettingType::Logical, Value(defaultValue))};
}

DateSetting SettingsDef::date(const char* name, const QDate& defaultValue)
{
    return {add(QString::fromUtf8(name), SettingType::Date, Value(defaultValue))};
}

SettingRange<QString> SettingsDef::texts(const char* stem, int count, const QString& defaultValue)
{
    // The start is noted before the loop and `add` appends, so the range is contiguous. With 12
    // settings declared, a range of 3 takes indexes 12 to 14 and its number 2 is index 13. The
    // parameter hides the method `count`, hence `this->`.
    SettingRange<QString> r {this->count(), count};
    for (int n = 1; n <= count; ++n)
        add(QString::fromUtf8(stem) + QString::number(n), SettingType::Text, Value(defaultValue));
    return r;
}

SettingRange<Decimal> SettingsDef::numbers(const char* stem, int count, const Decimal& defaultValue)
{
    SettingRange<Decimal> r {this->count(), count};
    for (int n = 1; n <= count; ++n)
        add(QString::fromUtf8(stem) + QString::number(n), SettingType::Number, Value(defaultValue));
    return r;
}

SettingRange<bool> SettingsDef::logicals(const char* stem, int count, bool defaultValue)
{
    SettingRange<bool> r {this->count(), count};
    for (int n = 1; n <= count; ++n)
        add(QString::fromUtf8(stem) + QString::number(n), SettingType::Logical, Value(defaultValue));
    return r;
}

bool sameValue(const Value& a, const Value& b)
{
    // Text and memo count as one kind; a text never equals a number, so "1" and 1 differ.
    const auto textual = [](ValueType t) { return t == ValueType::Text || t == ValueType::Memo; };
    if (textual(a.type()) || textual(b.type()))
        return textual(a.type()) && textual(b.type()) && a.text() == b.text();
    return a.type() == b.type() && compare(a, b) == 0;
}

std::optional<Value> convertTo(SettingType type, const Value& v)
{
    const ValueType from = v.type();
    // An unset value, or the logical false that stands for "nothing set yet", is the blank of any type.
    if (from == ValueType::Null || (from == ValueType::Logical && !v.logical() && type != SettingType::Logical))
        return Value::blank(valueTypeOf(type));
    switch (type) {
    case SettingType::Text:
        if (from == ValueType::Text || from == ValueType::Memo)
            return Value(v.text());
        if (from == ValueType::Number)
            return Value(v.number().toString());
        // An empty date becomes an empty text; a filled one is refused, as no notation is chosen
        // for it.
        if ((from == ValueType::Date || from == ValueType::DateTime) && v.isEmpty())
            return Value(QString());
        return std::nullopt;
    case SettingType::Number:
        if (from == ValueType::Number)
            return v;
        if (from == ValueType::Text || from == ValueType::Memo) {
            const QString t = v.text().trimmed();
            // A blank text counts as zero, "12" becomes 12, and a text that does not parse ends at
            // the nullopt below.
            if (t.isEmpty())
                return Value(Decimal());
            if (auto d = Decimal::parse(t))
                return Value(*d);
        }
        return std::nullopt;
    case SettingType::Logical:
        if (from == ValueType::Logical)
            return v;
        return std::nullopt;
    case SettingType::Date:
        if (from == ValueType::Date)
            return v;
        // The time of day is dropped.
        if (from == ValueType::DateTime)
            return Value(v.dateTime().date());
        // Only a blank text converts to a date; a written date such as "2024-01-31" is refused
        // here.
        if ((from == ValueType::Text || from == ValueType::Memo) && v.text().trimmed().isEmpty())
            return Value(QDate());
        return std::nullopt;
    }
    return std::nullopt;
}

SettingValues::SettingValues(const SettingsDef& defs) : defs_(&defs)
{
    // The definitions are held by pointer and must outlive these values.
    resetToDefaults();
}

void SettingValues::resetToDefaults()
{
    values_.clear();
    values_.reserve(static_cast<size_t>(defs_->count()));
    // Filled in declaration order, which keeps each value at the index of its definition.
    for (const SettingDef& d : defs_->settings())
        values_.push_back(d.defaultValue);
}

int SettingValues::indexFor(const QString& name) const
{
    const int i = defs_->indexOf(name);
    if (i < 0)
        throw Error(ErrorKind::Missing, QStringLiteral("Instelling %1 bestaat niet").arg(name));
    return i;
}

void SettingValues::setValue(int index, const Value& v)
{
    const SettingDef& d = defs_->setting(index);
    // Conversion comes before the store, so a refused value leaves the old one in place.
    auto converted = convertTo(d.type, v);
    if (!converted)
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("Instelling %1 kan de waarde %2 niet bevatten").arg(d.name, v.debugText()));
    values_.at(static_cast<size_t>(index)) = std::move(*converted);
}

const Value& SettingValues::value(const QString& name) const
{
    return value(indexFor(name));
}

void SettingValues::setValue(const QString& name, const Value& v)
{
    setValue(indexFor(name), v);
}

} // namespace orv::session
