/*
 * Ties controls to variables of the caller and turns a code table into drop-down rows. Both work
 * by reference, so the variable or table must outlive the binding or row source made from it.
 */
#include "masterdata/selections.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "session/app.h"

namespace orv::masterdata {

std::unique_ptr<ui::Binding> textOf(QString& value)
{
    // Trailing blanks go at the write; a read gives the variable as it stands.
    return std::make_unique<ui::FunctionBinding>([&value] { return Value(value); },
                                                 [&value](const Value& v) { value = text::trimRight(v.text()); });
}

std::unique_ptr<ui::Binding> flagOf(bool& value)
{
    return std::make_unique<ui::FunctionBinding>([&value] { return Value(value); },
                                                 [&value](const Value& v) { value = v.logical(); });
}

ui::RowSource codeTable(const data::TableDef& table, int codeField, int nameField,
                        std::function<bool(const data::Record&)> keep)
{
    return ui::RowSource::array([&table, codeField, nameField, keep] {
        std::vector<ui::ComboBox::Item> items;
        // Without a database the drop-down is simply empty.
        if (!session::app().hasDatabase())
            return items;
        data::Query q(session::app().database());
        q.from(table);
        auto rows = q.run(QStringLiteral("codes"));
        for (rows->goTop(); !rows->eof(); rows->skip())
            if (!keep || keep(rows->current()))
                items.push_back({text::upper(text::trim(rows->current().value(nameField).text())),
                                 Value(text::trim(rows->current().value(codeField).text()))});
        // The query is given no order, so the upper-cased names are sorted here; equal names keep
        // the order in which the query gave them.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
        return items;
    });
}

} // namespace orv::masterdata
