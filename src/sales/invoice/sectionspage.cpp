// The sections page of the invoice form: titled groups of lines with their print flags. Deleting a
// section takes its lines along (sales/document).
#include "sales/invoice/invoiceform.h"

#include "platform/ui/grid.h"
#include "schema/sales.h"

namespace orv::sales {

using namespace ui::layout;
using schema::f_rfpx;

Node InvoiceForm::sectionsPage()
{
    return core_->sections().layout(Row {
        Form {
            {"Omschrijving", ui::text(f_rfpx.rf_oms).onChange([this] {
                 core_->sections().grid()->refreshGrid();
                 linesChanged_ = true;
             })},
            {"", ui::check(f_rfpx.rf_afdpr, QStringLiteral("Afdruk prijzen"))},
            {"", ui::check(f_rfpx.rf_afddet, QStringLiteral("Afdruk detail"))},
            {"", ui::check(f_rfpx.rf_afdhf, QStringLiteral("Afdruk titel"))},
        },
        Stretch(),
    });
}

} // namespace orv::sales
