/*
 * Provides one shared set of choice fields and connects controls to a record's values.
 */
#include "orders/choices.h"

namespace orv::orders {

const OrderChoices& orderChoices()
{
    static const OrderChoices fields;
    return fields;
}

std::unique_ptr<ui::Binding> bindChoice(data::Record& choices, const ui::FieldRef& field)
{
    // The record is captured by reference, so it must outlive the binding.
    const int i = field.index;
    return std::make_unique<ui::FunctionBinding>([&choices, i] { return choices.value(i); },
                                                 [&choices, i](const Value& v) { choices.setValue(i, v); },
                                                 &field.def());
}

} // namespace orv::orders
