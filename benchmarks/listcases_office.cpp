// The list and print screens of hours, interventions and the archive.
#include "listcases.h"

namespace orv::bench {

std::vector<ListCase> officeLists(const ListContext& c)
{
    (void)c;
    return {};
}

} // namespace orv::bench
