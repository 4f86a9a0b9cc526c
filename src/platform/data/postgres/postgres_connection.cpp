// The PostgreSQL engine is being brought up; until then opening it reports the server as unavailable.
#include "platform/data/connection.h"

namespace orv::data {

std::unique_ptr<Connection> openPostgres(const QString& conninfo)
{
    throw Error(ErrorKind::Unavailable,
                QStringLiteral("PostgreSQL is niet beschikbaar in deze versie (%1)").arg(conninfo));
}

} // namespace orv::data
