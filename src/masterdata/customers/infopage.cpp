// Page "Info": the visiting day and interval, the opening hours as free text and the closing day, the
// routing, the identity number and the bank data of the customer.
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/pages.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;

class InfoPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;
    Node layout() override { return Stretch(); }
};

} // namespace

std::unique_ptr<CustomerPage> makeInfoPage(CustomerForm& form)
{
    return std::make_unique<InfoPage>(form);
}

} // namespace orv::masterdata::customers
