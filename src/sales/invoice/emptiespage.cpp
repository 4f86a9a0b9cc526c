// The empties page of the invoice form: the returnable packaging of the document, each count booked on
// the customer's balance as it changes.
#include "sales/invoice/invoiceform.h"

#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "schema/sales.h"
#include "schema/stock.h"

#include <QWidget>

namespace orv::sales {

using namespace ui::layout;
using schema::f_dfpx;

Node InvoiceForm::emptiesPage()
{
    // The controls between the two markers bind to the empties grid, not to the line grid.
    auto marker = [this](bool on) {
        return Widget([this, on](QWidget* parent) {
            bindEmpties_ = on;
            auto* w = new QWidget(parent);
            w->setFixedSize(0, 0);
            return w;
        });
    };
    return core_->empties().layout(Column {
        marker(true),
        Form {
            {"Leeggoed",
             key(f_dfpx.df_clg, schema::f_lgpx.code)
                 .lookup(QStringLiteral("serleeg"))
                 .dataForm(QStringLiteral("leeg"))
                 .with([](framework::KeyInput& k) { k.upperCase = true; })
                 .name(QStringLiteral("lg_clg"))
                 .onChange([this] { emptiesCodeLeft(); })},
            {"Omschrijving", ui::text(f_dfpx.df_oms).name(QStringLiteral("lg_oms"))},
            {"Aantal",
             ui::number(f_dfpx.df_alg).name(QStringLiteral("lg_alg")).onChange([this] { emptiesCountLeft(); })},
            {"Prijs", ui::number(f_dfpx.df_blg).name(QStringLiteral("lg_blg"))},
        },
        marker(false),
    });
}

void InvoiceForm::emptiesCodeLeft()
{
    const QString code = text::trim(emptiesLine()[f_dfpx.df_clg]).toUpper();
    const auto item = code.isEmpty() || !core_->emptiesItem ? std::nullopt : core_->emptiesItem(code);
    if (item) {
        setEmptiesLine(QStringLiteral("df_oms"), item->first);
        setEmptiesLine(QStringLiteral("df_blg"), item->second);
    } else {
        setEmptiesLine(QStringLiteral("df_oms"), QString());
        setEmptiesLine(QStringLiteral("df_alg"), Decimal(0));
        setEmptiesLine(QStringLiteral("df_blg"), Decimal(0));
    }
    // The count leaves the former code and, when it stays, goes onto the new one.
    core_->reconcile(emptiesLine());
    core_->empties().grid()->refreshGrid();
    refreshControls();
}

void InvoiceForm::emptiesCountLeft()
{
    core_->reconcile(emptiesLine());
    core_->empties().grid()->refreshGrid();
}

} // namespace orv::sales
