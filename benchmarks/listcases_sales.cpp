// The list and print screens of sales, orders and quotes; the user log.
#include "listcases.h"

namespace orv::bench {

std::vector<ListCase> salesLists(const ListContext& c)
{
    (void)c;
    return {};
}

} // namespace orv::bench
