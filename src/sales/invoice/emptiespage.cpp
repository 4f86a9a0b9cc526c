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
    return core_->emptiesLayout(Form {
        {"Leeggoed",
         key(f_dfpx.df_clg, schema::f_lgpx.code)
             .lookup(QStringLiteral("serleeg"))
             .dataForm(QStringLiteral("leeg"))
             .with([](framework::KeyInput& k) { k.upperCase = true; })
             .name(QStringLiteral("lg_clg"))
             .onChange([this] { core_->emptiesCodeChanged(); })},
        {"Omschrijving", ui::text(f_dfpx.df_oms).name(QStringLiteral("lg_oms"))},
        {"Aantal",
         ui::number(f_dfpx.df_alg).name(QStringLiteral("lg_alg")).onChange([this] { core_->emptiesCountChanged(); })},
        {"Prijs", ui::number(f_dfpx.df_blg).name(QStringLiteral("lg_blg"))},
    });
}

} // namespace orv::sales
