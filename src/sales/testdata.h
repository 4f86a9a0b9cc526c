// Test invoices for a developer's dossier: a range of invoices with twenty random lines each. No screen
// calls it.
#pragma once

#include "platform/data/session.h"

#include <QString>
#include <functional>

namespace orv::sales {

// Writes invoices "F" numbered `first` to `last`, each for a random customer code below 500 with section
// "000020" and 20 lines "Omschrijving van lijn n" of random whole quantities below 50 and prices below 500.
// A number that already has an invoice header is left alone. `progress` is told "FACTUUR NR -> " and the
// number of every invoice as it is written. Returns how many invoices were written.
int CreateFact(data::DataSession& session, int first = 500, int last = 3500,
               const std::function<void(const QString&)>& progress = {});

} // namespace orv::sales
