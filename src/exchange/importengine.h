// The import engine: reads the file that a table's import definition describes (fixed-width text, delimited
// text or a table file) into the table. Each line gives a key: a row with that key is updated in the fields
// that the definition names, another key becomes a new row; without a key in the file every line becomes a
// new row with a key drawn from a counter. One file is one transaction: a file that cannot be read, or a
// write that fails, leaves the table as it was.
#pragma once

#include "platform/data/session.h"

namespace orv::exchange {

struct ImportOptions {
    // The folder of the hook scripts ("Import" under the program folder); empty: the program's.
    QString hookFolder;
};

// An empty text after an import; else the message that says why nothing was imported.
QString importfile(data::DataSession& session, const QString& table, const QString& definition,
                   const ImportOptions& options = {});

// The lines of a text file's content: split at CR LF, or at LF when it holds no CR LF; a non-empty text after
// the last line end is a line too.
QStringList splitLines(const QString& text);

} // namespace orv::exchange
