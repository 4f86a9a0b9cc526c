/*
 * Chooses the line mapping for a kind of document and fills in the terms a ledger books its lines
 * under, mostly as small functions the ledger can call later.
 */
#include "sales/booking.h"

#include "sales/lines.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

namespace orv::sales {

using session::ms;
using session::msys;

const documents::LineFields& linesOf(const QString& kind)
{
    return kind == QLatin1String("L") ? deliveryLines() : invoiceLines();
}

void setBookingTerms(documents::LedgerTerms& t, const BookedDocument& d)
{
    const bool invoice = d.invoice();
    // The functions hold copies of the document's fields, since the document may be gone by the
    // time they are called; the settings in the functions below are read at each call.
    t.movementType = [invoice, kind = d.kind] { return invoice ? kind : QStringLiteral("L"); };
    t.number = [number = d.number] { return number; };
    t.customer = [customer = d.customer] { return customer; };
    t.project = [project = d.project] { return project; };
    t.emptiesNegated = [kind = d.kind] { return kind == QLatin1String("K"); };
    t.emptiesOn = [] { return static_cast<bool>(msys()[ms.ms_leeggoed]); };
    // A delivery note always books a weight line's pieces; an invoice when the dossier says so.
    t.weightsInPieces = [invoice] { return !invoice || static_cast<bool>(msys()[ms.ms_hoev]); };
    t.stockOn = [] { return static_cast<bool>(session::sysvar()[session::sv.updvoor]); };
    t.user = session::app().user;
    t.emptiesSection = kEmptiesSection;
}

} // namespace orv::sales
