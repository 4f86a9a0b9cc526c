/*
 * Declares the ten sales tables during static initialization, top to bottom, and binds the
 * references that the header offers; a table added to the header needs its line here too.
 */
#include "schema/sales.h"

namespace orv::schema {

const FHfpx& f_hfpx = data::declareTable<FHfpx>();
const FRfpx& f_rfpx = data::declareTable<FRfpx>();
const FDfpx& f_dfpx = data::declareTable<FDfpx>();
const FHlpx& f_hlpx = data::declareTable<FHlpx>();
const FRlpx& f_rlpx = data::declareTable<FRlpx>();
const FDlpx& f_dlpx = data::declareTable<FDlpx>();
const FFhhpx& f_fhhpx = data::declareTable<FFhhpx>();
const FFhpx& f_fhpx = data::declareTable<FFhpx>();
const FHopx& f_hopx = data::declareTable<FHopx>();
const FDopx& f_dopx = data::declareTable<FDopx>();

} // namespace orv::schema
