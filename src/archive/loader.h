// Loading the archive's input folder into the document store, as the capture process does: every PDF
// whose index file lies beside it becomes one stored document with its index values and text; the two
// files then move into the folder's "geladen" subfolder, so that a second load does not store them again.
// A PDF without its index file waits for it.
#pragma once

#include "archive/store.h"

namespace orv::archive {

struct LoadResult {
    int loaded = 0;
    int waiting = 0; // PDFs without an index file
    QStringList failed; // file names that could not be read or stored, with the reason
};

LoadResult loadInputFolder(data::Connection& store, const QString& folder, const QDateTime& now);

} // namespace orv::archive
