/*
 * Passes on the price settings that masterdata keeps, without changing them.
 */
#include "sales/settings.h"

#include "masterdata/articles/prices.h"

namespace orv::sales {

routines::PriceSettings priceSettings()
{
    return masterdata::priceSettings();
}

} // namespace orv::sales
