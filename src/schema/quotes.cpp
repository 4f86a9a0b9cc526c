/*
 * Declares the four quote and order-section tables during static initialization, in the order
 * written.
 */
#include "schema/quotes.h"

namespace orv::schema {

const FOfhpx& f_ofhpx = data::declareTable<FOfhpx>();
const FOfrpx& f_ofrpx = data::declareTable<FOfrpx>();
const FOfdpx& f_ofdpx = data::declareTable<FOfdpx>();
const FRopx& f_ropx = data::declareTable<FRopx>();

} // namespace orv::schema
