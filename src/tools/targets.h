// The database a dossier is made on or moved to, as the tool's arguments name it.
#pragma once

#include <QString>

namespace orv::tools {

// "postgres:<conninfo>" for a PostgreSQL connection given with or without its prefix; empty for empty.
// Throws Error Invalid for a connection that carries a password: it would be kept in the clear in the
// dossier's server file, and belongs in the user's pgpass file.
QString serverTarget(const QString& given);

} // namespace orv::tools
