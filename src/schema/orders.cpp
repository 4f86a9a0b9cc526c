#include "schema/orders.h"

namespace orv::schema {

const FOrdpx& f_ordpx = data::declareTable<FOrdpx>();
const FKbpx& f_kbpx = data::declareTable<FKbpx>();

} // namespace orv::schema
