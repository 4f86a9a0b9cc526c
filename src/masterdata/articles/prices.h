// The stored prices of articles: the purchase price from the purchase data or from the components, the
// sale prices from the price group's mark-ups, and the recomputation of a group of articles. No widgets.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "routines/compositions.h"
#include "routines/currency.h"
#include "routines/prices.h"

#include <functional>
#include <optional>

namespace orv::masterdata {

// The currency settings of the dossier's system settings.
routines::CurrencySettings currencySettings();
// The settings of the price routines as the dossier's system settings and the settings object hold them.
routines::PriceSettings priceSettings();

// A new composition code: "_" and nine letters or digits, drawn again while a composition line holds it.
// `draw` replaces the random part (tests).
QString newCompositionCode(data::DataSession& session, const std::function<QString()>& draw = {});

// The goods cost of a composite article over all levels of its composition; the accessories cost and the
// labour minutes come back by reference. The lines get the current component costs. A component already
// on the path from the top is not rolled up again: it counts with what its line holds.
Decimal stBerekenPrijs(data::DataSession& session, const QString& article, Decimal& accessories, Decimal& labour);

// The purchase price of an ordinary article in the base currency after the supplier discount; none when
// its currency has no usable rate (the stored price then stays).
std::optional<Decimal> ordinaryPurchasePrice(data::DataSession& session, const routines::CurrencySettings& currency,
                                             const data::Record& article);

// Recomputes the articles of the group (every article when empty): with `purchase` the purchase prices,
// ordinary articles before composite ones; with `sale` the nine sale prices from the price group. A row
// locked elsewhere keeps its purchase price. `progress` gets the share done in percent.
void recomputeGroup(data::DataSession& session, const routines::CurrencySettings& currency, const QString& group,
                    bool sale, bool purchase, const std::function<void(int percent)>& progress = {});

// The settings of the composition routines from the dossier's settings and the workstation.
routines::CompositionSettings compositionSettings();

} // namespace orv::masterdata
