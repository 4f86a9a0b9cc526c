// A control bound to a field of a record that the form keeps itself: the choices of a dialog, or a line it
// edits that belongs to no table.
//
//     std::unique_ptr<ui::Binding> bind(const ui::FieldRef& f) override
//     {
//         return f.table == &choices() ? framework::bindRecord(choices_, f) : Dialog::bind(f);
//     }
#pragma once

#include "platform/data/record.h"
#include "platform/ui/control.h"

#include <memory>

namespace orv::framework {

inline std::unique_ptr<ui::Binding> bindRecord(data::Record& record, const ui::FieldRef& field)
{
    const int i = field.index;
    return std::make_unique<ui::FunctionBinding>([&record, i] { return record.value(i); },
                                                 [&record, i](const Value& v) { record.setValue(i, v); }, &field.def());
}

} // namespace orv::framework
