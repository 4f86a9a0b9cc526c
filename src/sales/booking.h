// What the lines of a sales document book when a routine writes them without a form (older orders taken
// over, a document made in one step from an order): the terms its form's ledger books under, read from the
// dossier's settings.
//
//     documents::Ledger ledger(session, sales::linesOf("F"), documents::Booking::onEveryChange);
//     sales::setBookingTerms(ledger.terms, {"F", number, customer, project});
//     documents::LineStore(ledger).insert(line);
#pragma once

#include "documents/ledger.h"

#include <QString>

namespace orv::sales {

// The document whose lines are booked: an invoice ("F"), a credit note ("K") or a delivery note ("L").
struct BookedDocument {
    QString kind;
    QString number;
    QString customer;
    QString project;
    [[nodiscard]] bool invoice() const { return kind != QLatin1String("L"); }
};

// The line mapping of the kind: the invoice lines for "F" and "K", the delivery-note lines for "L".
[[nodiscard]] const documents::LineFields& linesOf(const QString& kind);

// The movement, the document's key, the empties and the weight lines as the document's form books them.
void setBookingTerms(documents::LedgerTerms& terms, const BookedDocument& document);

} // namespace orv::sales
