/*
 * Binds the shared references through which the cash ticket, inventory and stock user tables are
 * read.
 */
#include "schema/counter.h"

namespace orv::schema {

const FKhpx& f_khpx = data::declareTable<FKhpx>();
const FKdpx& f_kdpx = data::declareTable<FKdpx>();
const FIvhpx& f_ivhpx = data::declareTable<FIvhpx>();
const FIvdpx& f_ivdpx = data::declareTable<FIvdpx>();
const Usersst& usersst = data::declareTable<Usersst>();

} // namespace orv::schema
