#include "schema/orders.h"

namespace orv::schema {

const FOrdpx& f_ordpx = data::declareTable<FOrdpx>();
const FOrddpx& f_orddpx = data::declareTable<FOrddpx>();
const FKbpx& f_kbpx = data::declareTable<FKbpx>();

} // namespace orv::schema
