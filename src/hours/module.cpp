#include "hours/module.h"

namespace orv::hours {

void registerModule() { }

} // namespace orv::hours
