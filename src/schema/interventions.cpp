/*
 * Declares the five tables of the intervention sheets and binds them to the references that other
 * sources use.
 */
#include "schema/interventions.h"

namespace orv::schema {

const FInvpx& f_invpx = data::declareTable<FInvpx>();
const FInvdpx& f_invdpx = data::declareTable<FInvdpx>();
const FInupx& f_inupx = data::declareTable<FInupx>();
const FHerspx& f_herspx = data::declareTable<FHerspx>();
const FPjwpx& f_pjwpx = data::declareTable<FPjwpx>();

} // namespace orv::schema
