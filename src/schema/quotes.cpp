#include "schema/quotes.h"

namespace orv::schema {

const FOfhpx& f_ofhpx = data::declareTable<FOfhpx>();
const FOfrpx& f_ofrpx = data::declareTable<FOfrpx>();
const FOfdpx& f_ofdpx = data::declareTable<FOfdpx>();
const FHopx& f_hopx = data::declareTable<FHopx>();
const FRopx& f_ropx = data::declareTable<FRopx>();
const FDopx& f_dopx = data::declareTable<FDopx>();

} // namespace orv::schema
