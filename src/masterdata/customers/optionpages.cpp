// Pages "Dossier opties2" and "Dossier opties 3": room for options of an installation, without fields.
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/pages.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;

class EmptyPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;
    Node layout() override { return Stretch(); }
};

} // namespace

std::unique_ptr<CustomerPage> makeEmptyPage(CustomerForm& form)
{
    return std::make_unique<EmptyPage>(form);
}

} // namespace orv::masterdata::customers
