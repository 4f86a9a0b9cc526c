#include "schema/bookkeeping.h"

namespace orv::schema {

const Rkpx& rkpx = data::declareTable<Rkpx>();
const Hipx& hipx = data::declareTable<Hipx>();
const Pepx& pepx = data::declareTable<Pepx>();
const Cheque& cheque = data::declareTable<Cheque>();

} // namespace orv::schema
