// Page "Kredieten": the credit limit and the credit figures, which the page only shows.
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/pages.h"
#include "schema/customers.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klpx;

// Binds the fields directly to the customer record and calculates nothing itself. Only the limit
// accepts entry; the five amounts below it go through one helper that makes them read-only, so a
// new amount belongs in that helper too unless users may type it.
class CreditPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;
    Node layout() override
    {
        // The stretch after the number takes up the rest of the row, so the field keeps its own
        // width instead of growing with the page.
        auto shown = [](const data::NumField& f) { return Row {ui::number(f).readOnly(), Stretch()}; };
        return Column {
            Group(QStringLiteral("Kredietverzekering"),
                  Form {
                      {"Kredietlimiet", Row {ui::number(klpx.kl_limiet), Stretch()}},
                      {"Openstaand bedrag boekhouding", shown(klpx.kl_totop)},
                      {"Bedrag vervallen facturen", shown(klpx.kl_totvv)},
                      {"Bedrag orders", shown(klpx.kl_totord)},
                      {"Bedrag  leveringsbons - retourbons", shown(klpx.kl_totlvb)},
                      {"Bedrag facturen - creditnota's", shown(klpx.kl_totfak)},
                  }),
            Stretch(),
        };
    }
};

} // namespace

std::unique_ptr<CustomerPage> makeCreditPage(CustomerForm& form)
{
    return std::make_unique<CreditPage>(form);
}

} // namespace orv::masterdata::customers
