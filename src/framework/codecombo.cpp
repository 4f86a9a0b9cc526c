/*
 * Fills combo boxes from the session's code lists and the VAT table, and hands the user interface
 * the functions with which it asks for link colour, VAT rates and decimals. These functions look
 * up the session when they are called, so a changed setting counts from the next call.
 */
#include "framework/codecombo.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/buttons.h"
#include "schema/codes.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

namespace orv::framework {

std::vector<ui::RowSource::Item> itemsOf(const session::CodeList& list)
{
    std::vector<ui::RowSource::Item> items;
    for (const auto& row : list.rows())
        items.push_back({text::trimRight(row.text), Value(row.code)});
    return items;
}

// The row source keeps a pointer to the list, so the list must outlive the combo.
ui::ControlSpec codeList(ui::FieldRef field, const session::CodeList& list)
{
    const session::CodeList* l = &list;
    return ui::combo(field, ui::RowSource::array([l] { return itemsOf(*l); }));
}

ui::ControlSpec vatCombo(ui::FieldRef field)
{
    return ui::combo(field, ui::RowSource::query([](const std::vector<Value>&) {
                         using schema::btwcodes;
                         data::Query q(session::app().database());
                         auto b = q.from(btwcodes);
                         q.where(b.col(btwcodes.btw_sel) == Value(true)).orderBy(b.col(btwcodes.btw_omsn));
                         q.select(b.col(btwcodes.btw_omsn)).select(b.col(btwcodes.btw_code));
                         return q.run(QStringLiteral("sql_btw"));
                     }));
}

void installControlServices()
{
    // The setting holds red + green * 256 + blue * 65536.
    ui::Label::linkColour() = [] {
        const auto v = static_cast<int>(session::sysvar()[session::sv.hyperlink_forecolor].toInt());
        // Red and blue change places, green stays: 33023 (red 255, green 128) becomes 0xFF8000.
        return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    };
    auto& s = ui::textBoxServices();
    // An unknown code gives nullopt; a known one whose text is no number gives a rate of zero.
    s.vatRate = [](const QString& code) -> std::optional<Decimal> {
        const auto& tbtw = session::lists().tbtw;
        const int i = tbtw.indexOf(code);
        if (i < 0)
            return std::nullopt;
        return ui::parseNumber(tbtw.row(i).text.trimmed()).value_or(Decimal());
    };
    s.priceDecimals = [] { return static_cast<int>(session::msys()[session::ms.ms_prtdec].toInt()); };
    s.quantityDecimals = [] { return static_cast<int>(session::sysvar()[session::sv.decimalen_aantal].toInt()); };
}

} // namespace orv::framework
