/*
 * Shares one field table among the messaging screens and binds controls to records.
 */
#include "messaging/fields.h"

namespace orv::messaging {

const MessagingFields& messagingFields()
{
    static const MessagingFields f;
    return f;
}

std::unique_ptr<ui::Binding> bindTo(data::Record& record, const ui::FieldRef& field)
{
    // The lambdas hold the record by reference, so it must outlive the binding.
    const int i = field.index;
    return std::make_unique<ui::FunctionBinding>([&record, i] { return record.value(i); },
                                                 [&record, i](const Value& v) { record.setValue(i, v); }, &field.def());
}

} // namespace orv::messaging
