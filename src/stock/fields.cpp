#include "stock/fields.h"

#include "platform/data/query.h"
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
    return std::make_unique<ui::FunctionBinding>([&record, i] { return record.value(i); },
                                                 [&record, i](const Value& v) { record.setValue(i, v); }, &field.def());
}

ui::RowSource sortedList(ui::FieldRef shown, ui::FieldRef bound, bool upper)
{
    return ui::RowSource::query([shown, bound, upper](const std::vector<Value>&) {
        data::Query q(session::app().database());
        auto t = q.from(*shown.table);
        data::Col text {t.alias(), shown.table, shown.index};
        if (upper)
            text = text.upperCased();
        q.select(text, QStringLiteral("shown")).select(data::Col {t.alias(), bound.table, bound.index});
        q.orderBy(text);
        return q.run(QStringLiteral("_lijst"));
    });
}

ui::RowSource groupList()
{
    return sortedList(schema::f_grpx.gr_oms, schema::f_grpx.gr_cod, true);
}

std::function<void(ui::Control&)> wide(int chars)
{
    return [chars](ui::Control& c) {
        c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
    };
}

} // namespace orv::stock
