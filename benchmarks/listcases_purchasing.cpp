// The list and print screens of purchasing and projects.
#include "listcases.h"

namespace orv::bench {

std::vector<ListCase> purchasingLists(const ListContext& c)
{
    (void)c;
    return {};
}

} // namespace orv::bench
