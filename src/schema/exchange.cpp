/*
 * Declares the expimp table and binds the shared reference to it.
 */
#include "schema/exchange.h"

namespace orv::schema {

const Expimp& expimp = data::declareTable<Expimp>();

} // namespace orv::schema
