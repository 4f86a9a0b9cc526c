#include "masterdata/customers/lists.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"

#include <algorithm>

namespace orv::masterdata::customers {

std::vector<ui::ComboBox::Item> readItems(data::DataSession& s, const data::TableDef& table, ui::FieldRef shown,
                                          ui::FieldRef code, bool upper,
                                          const std::function<bool(const data::Record&)>& keep)
{
    std::vector<ui::ComboBox::Item> items;
    for (const data::Record& r : s.database().rowsOf(table)) {
        if (keep && !keep(r))
            continue;
        const QString t = text::trim(r.value(shown.index).text());
        items.push_back({upper ? t.toUpper() : t, Value(text::trimRight(r.value(code.index).text()))});
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return x.text < y.text; });
    return items;
}

ui::RowSource tableItems(data::DataSession& s, const data::TableDef& table, ui::FieldRef shown, ui::FieldRef code,
                         bool upper, std::function<bool(const data::Record&)> keep)
{
    return ui::RowSource::array(
        [&s, &table, shown, code, upper, keep] { return readItems(s, table, shown, code, upper, keep); });
}

} // namespace orv::masterdata::customers
