// The list and print screens of the master data: customers, suppliers, accounts, groups; the stock and movement lists;
// the document lists of a customer.
#include "listcases.h"

namespace orv::bench {

std::vector<ListCase> masterdataLists(const ListContext& c)
{
    (void)c;
    return {};
}

} // namespace orv::bench
