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
        {"bezoeken", "&Bezoeken", [](F) { return session::sysvar()[session::sv.bezoekopv] && !session::app().boek; },
         makeVisitsPage},
        {"Page7", "Dossier &opties2", [](F f) { return f.switches().showDossieropties2; }, makeEmptyPage},
        {"speciaal", "Speciale prijzen",
         [](F f) { return f.switches().showTabSpecialePrijzen && !session::app().boek; }, makePricesPage},
        {"Page8", "Dossier opties 3", [](F f) { return f.switches().showDossieropties3; }, makeEmptyPage},
        {"Page9", "Openingsuren", [](F f) { return f.switches().openingsurenDetail; }, makeHoursPage},
        {"Page10", "Bestanden", [](F f) { return f.switches().showTabBestanden && !session::app().boek; },
         makeFilesPage},
        {"Page11", "&Ledvora", {}, makeTurnoverPage},
        {"Page12", "Historiek", [](F f) { return f.switches().showTabHistoriek; }, makeHistoryPage},
        {"logging", "Logging", [](F f) { return f.switches().showTabLogging; }, makeLogPage},
    };
    return pages;
}

} // namespace orv::masterdata::customers
