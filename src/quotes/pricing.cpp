/*
 * Turns the costs of a quote line into its sale price, raising material, accessories and labour by
 * their own percentages, with the rates and costs read from the rows by ratesOf and costsOf.
 */
#include "quotes/pricing.h"

#include "routines/records.h"
#include "schema/quotes.h"

namespace orv::quotes {

using schema::f_ofdpx;
using schema::f_ofhpx;

namespace {

Decimal raised(const Decimal& amount, const Decimal& percent)
{
    return amount + amount * percent / Decimal(100);
}

} // namespace

Decimal QuoteRates::labourRate() const
{
    // The distance is one way, so it counts twice: 40 an hour, 0.50 a km and 30 km give 40 + 0.50
    // * 30 * 2 = 70.
    return hourCost + kmCost * distance * Decimal(2);
}

ScreenPrice screenPrice(const LineCosts& line, const QuoteRates& rates)
{
    ScreenPrice p;
    p.material = raised(line.purchase, line.markUpMaterial).round(2);
    p.accessories = raised(line.accessories, line.markUpAccessories).round(2);
    const Decimal labourCost = rates.labourRate() / Decimal(60) * line.minutes;
    p.labour = raised(labourCost, line.markUpLabour).round(2);
    p.unit = p.material + p.accessories + p.labour;
    p.amount = p.unit * line.quantity;
    return p;
}

Decimal printedUnitPrice(const LineCosts& line, const QuoteRates& rates, int headerDecimals, int lineDecimals)
{
    // Unlike on the screen, the parts are summed before rounding: three parts of 1.004 give 3.00
    // there, but 3.012 and so 3.01 here at two decimals.
    const Decimal goods = raised(line.purchase, line.markUpMaterial) + raised(line.accessories, line.markUpAccessories);
    const Decimal labour = raised(rates.labourRate(), line.markUpLabour) * line.minutes / Decimal(60);
    return (goods + labour).round(headerDecimals).round(lineDecimals);
}

Decimal printedLineTotal(const Decimal& quantity, const Decimal& unitPrice, int headerDecimals)
{
    return (routines::ZeroIsOne(quantity) * unitPrice).round(headerDecimals);
}

QuoteRates ratesOf(const data::Record& header)
{
    return {header[f_ofhpx.oh_uurkost], header[f_ofhpx.oh_kmkost], header[f_ofhpx.oh_afst]};
}

LineCosts costsOf(const data::Record& line)
{
    return {line[f_ofdpx.od_akp],     line[f_ofdpx.od_toeb],    line[f_ofdpx.od_mont], line[f_ofdpx.od_verhmat],
            line[f_ofdpx.od_verhtoe], line[f_ofdpx.od_verhwer], line[f_ofdpx.od_aant]};
}

} // namespace orv::quotes
