#include "schema/suppliers.h"

namespace orv::schema {

const Lvpx& lvpx = data::declareTable<Lvpx>();
const FKplvpx& f_kplvpx = data::declareTable<FKplvpx>();
const LeveranLog& leveran_log = data::declareTable<LeveranLog>();

} // namespace orv::schema
