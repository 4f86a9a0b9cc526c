/*
 * Declares seven tables around orders and finished products, in the order written, and binds them
 * to the references other sources use.
 */
#include "schema/orders.h"

namespace orv::schema {

const FOrdpx& f_ordpx = data::declareTable<FOrdpx>();
const FOrddpx& f_orddpx = data::declareTable<FOrddpx>();
const FKbpx& f_kbpx = data::declareTable<FKbpx>();
const FKbdpx& f_kbdpx = data::declareTable<FKbdpx>();
const FKlprz& f_klprz = data::declareTable<FKlprz>();
const FBakpx& f_bakpx = data::declareTable<FBakpx>();
const FDefbak& f_defbak = data::declareTable<FDefbak>();

} // namespace orv::schema
