// Page "Dossier opties": the product type, the sector and the agent of the customer.
#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/lists.h"
#include "masterdata/customers/pages.h"
#include "schema/codes.h"
#include "schema/customers.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klpx;

// Three choices written to the customer record. Product type and sector are typed codes, each with
// a lookup and a description box beside it; the agent is picked by name from a list, is stored as
// a code and may stay empty.
class DossierPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;
    Node layout() override
    {
        CustomerForm& f = form();
        // The first name given to describe is also the name of the description box in the same
        // row. Keep the two equal, or the text has no box to appear in. The stretch below the form
        // takes the spare height, so the rows stay together at the top.
        return Column {
            Form {
                {"Product type",
                 Row {f.keyOn(klpx.kl_pt, schema::prodtype.code)
                          .lookup(QStringLiteral("serprodtype"))
                          .dataForm(QStringLiteral("prodtype"))
                          .describe(QStringLiteral("pt_oms_klant"), QStringLiteral("pt_oms")),
                      framework::description().name(QStringLiteral("pt_oms_klant"))}},
                {"Sector",
                 Row {f.keyOn(klpx.kl_sector, schema::sector.code)
                          .lookup(QStringLiteral("sersect"))
                          .dataForm(QStringLiteral("sectors"))
                          .describe(QStringLiteral("se_oms_klant"), QStringLiteral("se_oms"))
                          .upper(),
                      framework::description().name(QStringLiteral("se_oms_klant"))}},
                // Chosen here, the agent brings no commission.
                {"Agent",
                 ui::combo(klpx.kl_agt,
                           tableItems(f.dataSession(), schema::agpx, schema::agpx.ag_naam, schema::agpx.ag_cod, true))
                     .allowEmpty()},
            },
            Stretch(),
        };
    }
};

} // namespace

// The class is local to this source, so other code gets the page through this function and knows
// it only as a CustomerPage.
std::unique_ptr<CustomerPage> makeDossierPage(CustomerForm& form)
{
    return std::make_unique<DossierPage>(form);
}

} // namespace orv::masterdata::customers
