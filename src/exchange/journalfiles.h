// The invoice and journal files of the batch run: "facturen.txt" and "facturen_france2.txt" booked straight
// into the bookkeeping's journal rows, "facturen_france1.txt" written as one invoice to the French customer.
// Each file is one transaction; a file that holds a line that cannot be booked (a date outside every period,
// a date that cannot be read, a line of unknown kind) writes nothing and stays in Import.
#pragma once

#include "exchange/sisterfirms.h"

namespace orv::exchange {

struct JournalSettings {
    QString customersAccount; // ms_impklt
    QString currency; // ms_munt
    QString frenchCustomer; // kldoorfact_frankrijk
    Decimal frenchMargin; // perdoorfact_fr, per cent on the purchase price
    QString frenchInvoiceCounter; // doorfact_db_vkf_frankrijk1: counter and journal of the invoice
    QString frenchInvoices; // doorfact_db_vkf_frankrijk2
    QString frenchCredits; // doorfact_db_vkn_frankrijk2
    static JournalSettings fromSession();
};

BatchOutcome import_facturen(data::DataSession& session, const QString& dossierFolder, const JournalSettings& settings);
BatchOutcome import_facturen_france(data::DataSession& session, const QString& dossierFolder,
                                    const JournalSettings& settings);

} // namespace orv::exchange
