// The price of a quote line from its cost build-up: the purchase price of the material, the accessories
// and the labour minutes of one unit, each raised by its own mark-up, the labour at the quote's labour
// rate. The screen shows one rounding, the printed quote another; both are here, without widgets.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"

namespace orv::quotes {

// The cost rates of a quote.
struct QuoteRates {
    Decimal hourCost; // oh_uurkost: the net cost of an hour of labour
    Decimal kmCost; // oh_kmkost
    Decimal distance; // oh_afst: kilometres to the site, one way
    // The cost of an hour of labour with one return trip to the site charged on it.
    [[nodiscard]] Decimal labourRate() const;
};

// The cost build-up of one unit of a line, and its quantity.
struct LineCosts {
    Decimal purchase; // od_akp
    Decimal accessories; // od_toeb
    Decimal minutes; // od_mont
    Decimal markUpMaterial; // od_verhmat, a percentage
    Decimal markUpAccessories; // od_verhtoe
    Decimal markUpLabour; // od_verhwer
    Decimal quantity; // od_aant
};

// The sale price as the quote form shows it: each of the three parts rounded to cents.
struct ScreenPrice {
    Decimal material;
    Decimal accessories;
    Decimal labour;
    Decimal unit; // od_vkp: the sum of the three parts
    Decimal amount; // od_prijs: the unit price times the quantity, unrounded
};
[[nodiscard]] ScreenPrice screenPrice(const LineCosts& line, const QuoteRates& rates);

// The printed unit price of a line without composition: its costs with their mark-ups, rounded first to
// the header decimals and then to the line decimals.
[[nodiscard]] Decimal printedUnitPrice(const LineCosts& line, const QuoteRates& rates, int headerDecimals,
                                       int lineDecimals);
// The printed total of a line: quantity times unit price at the header decimals; a quantity of 0 counts 1.
[[nodiscard]] Decimal printedLineTotal(const Decimal& quantity, const Decimal& unitPrice, int headerDecimals);

// The same values read from the quote tables' rows.
[[nodiscard]] QuoteRates ratesOf(const data::Record& header);
[[nodiscard]] LineCosts costsOf(const data::Record& line);

} // namespace orv::quotes
