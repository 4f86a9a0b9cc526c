// The settings of the price routines as the dossier's system settings and the settings object hold them,
// for the sales screens, prints and the transfer.
#pragma once

#include "routines/prices.h"

namespace orv::sales {

routines::PriceSettings priceSettings();

} // namespace orv::sales
