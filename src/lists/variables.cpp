/*
 * Each typed method declares a field in the underlying table definition and stores a getter and
 * setter for the form's member under that field's index. bind later finds the pair by the same
 * index and wraps it in a binding. The lambdas hold the member by reference, so it must outlive
 * the bindings.
 */
#include "lists/variables.h"

#include "platform/base/error.h"
#include "platform/base/text.h"

namespace orv::lists {

void Variables::add(int index, std::function<Value()> get, std::function<void(const Value&)> set)
{
    members_[index] = {std::move(get), std::move(set)};
}

void Variables::text(const char* name, int width, QString& member)
{
    const int i = TableDef::text(name, width, name).index;
    // Trailing blanks are dropped on writing; the getter returns the member as it stands.
    add(
        i, [&member] { return Value(member); }, [&member](const Value& v) { member = text::trimRight(v.text()); });
}

void Variables::date(const char* name, QDate& member)
{
    const int i = TableDef::date(name, name).index;
    add(
        i, [&member] { return Value(member); }, [&member](const Value& v) { member = v.date(); });
}

void Variables::flag(const char* name, bool& member)
{
    const int i = TableDef::logical(name, name).index;
    add(
        i, [&member] { return Value(member); }, [&member](const Value& v) { member = v.logical(); });
}

void Variables::number(const char* name, int width, int& member)
{
    const int i = TableDef::number(name, width, 0, name).index;
    add(
        i, [&member] { return Value(Decimal(member)); },
        [&member](const Value& v) { member = static_cast<int>(v.number().toInt()); });
}

ui::FieldRef Variables::operator[](const char* name) const
{
    const int i = fieldIndex(QString::fromLatin1(name));
    // An unknown name throws here, instead of giving a reference that no binding could be found
    // for.
    if (i < 0)
        throw Error(ErrorKind::Missing, QStringLiteral("Selectie %1 bestaat niet").arg(QString::fromLatin1(name)));
    return {this, i};
}

std::unique_ptr<ui::Binding> Variables::bind(const ui::FieldRef& field) const
{
    // Indexes are unique only within one table: index 0 of another table would otherwise match the
    // first member here.
    if (field.table != this)
        return nullptr;
    const auto it = members_.find(field.index);
    if (it == members_.end())
        return nullptr;
    return std::make_unique<ui::FunctionBinding>(it->second.first, it->second.second,
                                                 &fields().at(size_t(field.index)));
}

} // namespace orv::lists
