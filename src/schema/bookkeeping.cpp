/*
 * Registers the bookkeeping tables during static initialisation; each reference must match an
 * extern in bookkeeping.h by name and type, or code that uses the table does not link.
 */
#include "schema/bookkeeping.h"

namespace orv::schema {

const Rkpx& rkpx = data::declareTable<Rkpx>();
const Hipx& hipx = data::declareTable<Hipx>();
const Pepx& pepx = data::declareTable<Pepx>();
const Cheque& cheque = data::declareTable<Cheque>();
const Btwak& btwak = data::declareTable<Btwak>();
const Btwvk& btwvk = data::declareTable<Btwvk>();
const Dbpx& dbpx = data::declareTable<Dbpx>();
const Hvkd& hvkd = data::declareTable<Hvkd>();
const Hfid& hfid = data::declareTable<Hfid>();
const Intra& intra = data::declareTable<Intra>();
const Stnc& stnc = data::declareTable<Stnc>();

} // namespace orv::schema
