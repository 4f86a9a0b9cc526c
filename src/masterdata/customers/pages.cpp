// The pages of the customer form in the order of their tabs, each with the condition under which it is
// made. The conditions are read once, when the form is made.
#include "masterdata/customers/pages.h"
#include "masterdata/customers/customerform.h"
#include "session/app.h"
#include "session/sysvar.h"

namespace orv::masterdata::customers {

const std::vector<PageEntry>& customerPages()
{
    using F = const CustomerForm&;
    static const std::vector<PageEntry> pages = {
        {"Page1", "&Gegevens", {}, makeGeneralPage},
        {"Page2", "&Data", {}, makeCommercialPage},
        {"Page3", "&Fakturatie", {}, makeInvoicingPage},
        {"Page6", "&Info", [](F) { return !session::app().rodaxis; }, makeInfoPage},
        {"levering", "&Levering", {}, makeDeliveryPage},
        {"kontakt", "&Kontakt", {}, makeContactsPage},
        {"Nota", "&Nota", {}, makeNotePage},
        {"Page5", "Kredieten", {}, makeCreditPage},
        {"Page4", "Dossier &opties", {}, makeDossierPage},
        // "bezoeken", "&Bezoeken": with bezoekopv of sysvar, not in bookkeeping-only use.
        {"Page7", "Dossier &opties2", [](F f) { return f.switches().showDossieropties2; }, makeEmptyPage},
        // "speciaal", "Speciale prijzen": with showTabSpecialePrijzen, not in bookkeeping-only use.
        {"Page8", "Dossier opties 3", [](F f) { return f.switches().showDossieropties3; }, makeEmptyPage},
        // "Page9", "Openingsuren": with openingsurenDetail.
        // "Page10", "Bestanden": with showTabBestanden, not in bookkeeping-only use.
        {"Page11", "&Ledvora", {}, makeTurnoverPage},
        // "Page12", "Historiek": with showTabHistoriek.
        // "logging", "Logging": with showTabLogging (also in bookkeeping-only use, lines loaded and stored).
    };
    return pages;
}

} // namespace orv::masterdata::customers
