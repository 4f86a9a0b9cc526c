// Purchasing services: a purchase order copied into a new one, and the material of a composition
// collected into the price-request lines of a project or a quote.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "routines/ask.h"

#include <functional>

namespace orv::routines {

// After "Wenst u zeker deze bestelling te copieren" copies the purchase order under a new number of the
// series "BST" (drawn by `drawNumber`, again while an order holds it) with nothing received, called off,
// invoiced or cancelled; no stock is booked. Returns the new number, empty when the user said No or the
// order does not exist.
QString CopyBest(data::DataSession& session, const QString& number, const Ask& ask,
                 const std::function<qint64()>& drawNumber);

// Adds the material of the composition, times the quantity, to the price-request lines of the project
// (or quote): stock articles and free components are requested, a composite component that is no stock
// article is opened up. `lineCode` is the last line code used and comes back raised by 20 for every line
// added; `description` is the project's (or quote's) description.
void Bestel(data::DataSession& session, const QString& code, QString& lineCode, const Decimal& quantity,
            const QString& project, const QString& description);
void OffBestel(data::DataSession& session, const QString& code, QString& lineCode, const Decimal& quantity,
               const QString& quote, const QString& description);

} // namespace orv::routines
