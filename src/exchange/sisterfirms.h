// The batches between sister firms in a dossier's Import folder: the re-invoicing files "vznotas_*.txt" become
// delivery notes, "klanten.txt" updates the customers. Each file is one transaction; a file is moved away only
// after its rows were committed, and a file whose notes were made already (a run broken off after the commit)
// is only moved away, so that every note is made once.
#pragma once

#include "platform/data/session.h"

#include <QStringList>

namespace orv::exchange {

struct SisterSettings {
    QString ownCustomer; // kldoorfact: the customer number under which this firm is known to its sister firms
    QString defaultVat; // ms_btw
    QString currency; // ms_munt
    bool prospects = false; // maatwerk_zelmoret: imported customers become prospects
    static SisterSettings fromSession();
};

struct BatchOutcome {
    QStringList notes; // the delivery notes made, in order
    QStringList problems; // one line per file that was left in place, with why
};

// Every "vznotas_*.txt" of `<dossier>/Import`: one delivery note per customer of the file, in order of first
// appearance. A read copy goes to `Import/historiek/<time stamp>_<name>`.
BatchOutcome levbons(data::DataSession& session, const QString& dossierFolder, const SisterSettings& settings);

// "klanten.txt" of `<dossier>/Import`, copied first to "klanten_copy.txt": one customer per line; a line without
// a customer code is skipped.
BatchOutcome import_klanten(data::DataSession& session, const QString& dossierFolder, const SisterSettings& settings);

// The records of a re-invoicing file: separated by the bytes 4 and 5, at most 500 characters each.
QStringList reinvoiceRecords(const QByteArray& bytes);

// The batch routines by name (levbons, import_klanten), as the batch import of the Import folder calls them.
void registerRoutines();

} // namespace orv::exchange
