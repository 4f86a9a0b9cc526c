// The list and print screens of stock and production.
#include "listcases.h"

namespace orv::bench {

std::vector<ListCase> stockLists(const ListContext& c)
{
    (void)c;
    return {};
}

} // namespace orv::bench
