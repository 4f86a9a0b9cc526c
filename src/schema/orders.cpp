#include "schema/orders.h"

namespace orv::schema {

const FOrdpx& f_ordpx = data::declareTable<FOrdpx>();

} // namespace orv::schema
