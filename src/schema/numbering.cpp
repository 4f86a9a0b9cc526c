/*
 * Declares the nrpx table and binds the shared reference to it.
 */
#include "schema/numbering.h"

namespace orv::schema {

const Nrpx& nrpx = data::declareTable<Nrpx>();

} // namespace orv::schema
