/*
 * Declares both printing tables at program start and binds their shared references.
 */
#include "schema/printing.h"

namespace orv::schema {

const Prtdef& prtdef = data::declareTable<Prtdef>();
const Prtdefdc& prtdefdc = data::declareTable<Prtdefdc>();

} // namespace orv::schema
