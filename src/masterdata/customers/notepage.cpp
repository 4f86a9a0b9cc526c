// Page "Nota": the free notes on the customer.
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/pages.h"
#include "schema/customers.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klpx;

class NotePage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;
    Node layout() override { return Column {ui::memo(klpx.kl_nota, 16)}; }
};

} // namespace

std::unique_ptr<CustomerPage> makeNotePage(CustomerForm& form)
{
    return std::make_unique<NotePage>(form);
}

} // namespace orv::masterdata::customers
