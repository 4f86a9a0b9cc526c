// The batch import of articles that a sister firm's or a supplier's dossier prepared: Import/artikels.dbf in
// the dossier folder, a table file whose columns carry the article table's field names (cut to 10 characters),
// merged into f_arpx with the purchase and sale prices recomputed on the way. The file is deleted after a
// complete run; a run that stops leaves it, and the next one imports it again from the start.
#pragma once

#include "platform/data/session.h"

namespace orv::shell::admin {

// The import file of a dossier folder (found whatever the letter case).
QString articleImportFile(const QString& dossierFolder);

// Imports the file when it exists; the number of articles written (0 without a file).
int impartikels(data::DataSession& session, const QString& dossierFolder);

// The batch import of the dossier's Import folder: the articles first (impartikels), then the steps of the
// sister firms' files that are registered by name (levbons, import_klanten, import_facturen,
// import_facturen_france), in that order.
void batchImport(data::DataSession& session, const QString& dossierFolder);

} // namespace orv::shell::admin
