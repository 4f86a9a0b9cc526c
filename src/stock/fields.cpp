/*
 * Supplies what the counter and warehouse forms share: one set of screen fields, a binding to a
 * form's own record and a few control helpers.
 */
#include "stock/fields.h"

#include "framework/document.h"
#include "schema/articles.h"
#include "session/app.h"

#include <QWidget>

namespace orv::stock {

const ScreenFields& screenFields()
{
    static const ScreenFields f;
    return f;
}

std::unique_ptr<ui::Binding> bindTo(data::Record& record, const ui::FieldRef& field)
{
    const int i = field.index;
    // Both functions hold the record by reference, so it must outlive the binding.
    return std::make_unique<ui::FunctionBinding>([&record, i] { return record.value(i); },
                                                 [&record, i](const Value& v) { record.setValue(i, v); }, &field.def());
}

ui::RowSource groupList()
{
    return framework::sortedList(schema::f_grpx.gr_oms, schema::f_grpx.gr_cod, true);
}

ui::ControlSpec always(ui::ControlSpec spec)
{
    return spec.editWhen(ui::EditWhen::Always);
}

std::function<void(ui::Control&)> wide(int chars)
{
    return [chars](ui::Control& c) {
        // With characters averaging 7 pixels, 24 of them give 24 * 7 + 40 = 208.
        c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
    };
}

} // namespace orv::stock
