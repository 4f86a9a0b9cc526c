// The central stock of the installation, made after a dossier is opened when the start-up file names both
// the participating dossiers and the stock dossier; from then on every stock booking reaches it.
#pragma once

#include "routines/centralstock.h"

namespace orv::shell {

// Makes the central stock for the open dossier (nothing without both settings) and hands it to the
// stock bookings. The central stock made, or null.
routines::CentralStock* startCentralStock();
void stopCentralStock();

} // namespace orv::shell
