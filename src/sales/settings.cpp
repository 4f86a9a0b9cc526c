#include "sales/settings.h"

#include "masterdata/articles/prices.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

namespace orv::sales {

routines::PriceSettings priceSettings()
{
    const auto& m = session::msys();
    const auto& v = session::sysvar();
    routines::PriceSettings p;
    p.klprgroep = m[session::ms.ms_klprgroep];
    p.princl = m[session::ms.ms_princl];
    p.prtdec = static_cast<int>(m[session::ms.ms_prtdec].toInt());
    p.zelfdeprijs = m[session::ms.ms_zelfdeprijs];
    p.aant = m[session::ms.ms_aant];
    p.prijsPromoties = v[session::sv.prijs_promoties];
    p.kortmatrix = v[session::sv.kortmatrix];
    p.laatsteprijs = v[session::sv.laatsteprijs];
    std::vector<Decimal> rates;
    for (int n = 1; n <= session::ms.ms_btw.count; ++n)
        rates.push_back(m[session::ms.ms_btw(n)]);
    p.vat = routines::VatTable::fromRates(rates);
    p.currency = masterdata::currencySettings();
    return p;
}

} // namespace orv::sales
