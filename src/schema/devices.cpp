/*
 * Calls declareTable for the badge, tare and weighing table types and keeps each result as a
 * reference that other code can share.
 */
#include "schema/devices.h"

namespace orv::schema {

const Badges& badges = data::declareTable<Badges>();
const Tarra& tarra = data::declareTable<Tarra>();
const TarraOplegger& tarra_oplegger = data::declareTable<TarraOplegger>();
const Weegserver& weegserver = data::declareTable<Weegserver>();
const WeegRegister& weeg_register = data::declareTable<WeegRegister>();
const WeegCommando& weeg_commando = data::declareTable<WeegCommando>();

} // namespace orv::schema
