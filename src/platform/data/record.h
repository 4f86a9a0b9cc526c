// A record object: one value per field of a table, with the change state of each field.
#pragma once

#include "platform/data/dictionary.h"

#include <vector>

namespace orv::data {

class Record {
public:
    Record() = default;
    // A blank record of the table (each field's default, else its blank value).
    explicit Record(const TableDef& table);
    // A row as read: one value per field in field order, none marked changed.
    Record(const TableDef& table, std::vector<Value> values);

    [[nodiscard]] const TableDef* table() const { return table_; }
    [[nodiscard]] bool isValid() const { return table_ != nullptr; }

    [[nodiscard]] const Value& value(int field) const { return values_.at(static_cast<size_t>(field)); }
    // Stores the value in the field's stored form (see FieldDef::normalise) and marks the field changed
    // when it differs.
    void setValue(int field, const Value& v);
    // By name, for stored expressions and the generic framework; throws Missing for an unknown field.
    [[nodiscard]] const Value& value(const QString& field) const;
    void setValue(const QString& field, const Value& v);

    template <class T> [[nodiscard]] T operator[](const Field<T>& f) const;
    template <class T, class V> void set(const Field<T>& f, const V& v) { setValue(f.index, Value(v)); }

    [[nodiscard]] bool changed(int field) const;
    [[nodiscard]] bool anyChanged() const;
    void clearChanges();

    // Copies every field of the same name from another record (any table), as record objects are copied
    // between tables by field name.
    void copyByName(const Record& other);

    [[nodiscard]] qint64 recno() const { return recno_; }
    void setRecno(qint64 r) { recno_ = r; }
    [[nodiscard]] bool deleted() const { return deleted_; }
    void setDeleted(bool d) { deleted_ = d; }

    // Raw assignment without normalising or change marks (rows read from the database).
    void load(int field, Value v) { values_.at(static_cast<size_t>(field)) = std::move(v); }

    friend bool sameValues(const Record& a, const Record& b);

private:
    const TableDef* table_ = nullptr;
    std::vector<Value> values_;
    // The changed fields, a bit each, 64 to a word; none (and no words) until a field changes. A row read
    // and its copies, which most records are, carry nothing here.
    std::vector<quint64> changed_;
    qint64 recno_ = 0;
    bool deleted_ = false;
};

template <class T> T Record::operator[](const Field<T>& f) const
{
    const Value& v = value(f.index);
    if constexpr (std::is_same_v<T, QString>)
        return v.text();
    else if constexpr (std::is_same_v<T, Decimal>)
        return v.number();
    else if constexpr (std::is_same_v<T, bool>)
        return v.logical();
    else if constexpr (std::is_same_v<T, QDate>)
        return v.date();
    else if constexpr (std::is_same_v<T, QDateTime>)
        return v.dateTime();
    else
        return v.bytes();
}

} // namespace orv::data
