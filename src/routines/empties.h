// Returnable empties: how many pieces of each packaging every customer and every supplier holds, and the
// firm's own count of each packaging.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"

namespace orv::routines {

// Adds the quantity to the customer's balance of the packaging; a balance that becomes 0 is removed,
// and a quantity of 0 creates none. Types "L" and "DL" also lower the firm's count by the quantity.
void UpdLG(data::DataSession& session, const QString& packaging, const QString& customer, const Decimal& quantity,
           const QString& type = QStringLiteral("O"));
// The lock that UpdLG takes on the customer's balance of the packaging, taken now and waiting as UpdLG
// waits, for a caller that books empties inside a transaction of its own (see lockArticles). No lock when
// the customer has no balance yet.
data::WorkArea::RowLock lockBalance(data::DataSession& session, const QString& packaging, const QString& customer);
// The same for a supplier's balance, dated today; types "L" and "DL" raise the firm's count.
void UpdLGLV(data::DataSession& session, const QString& packaging, const QString& supplier, const Decimal& quantity,
             const QString& type = QStringLiteral("I"));

// The packaging's description and weight; empty and 0 when the code is unknown.
QString VerpakkingOmschrijving(data::DataSession& session, const QString& packaging);
Decimal VerpakkingGewicht(data::DataSession& session, const QString& packaging);

} // namespace orv::routines
