/*
 * Holds one shared hook; calling it while empty throws std::bad_function_call.
 */
#include "sales/undone.h"

namespace orv::sales {

LinesUndone& ordersUndone()
{
    static LinesUndone hook;
    return hook;
}

} // namespace orv::sales
