/*
 * Declares the project and hours tables during static initialisation and binds one shared
 * reference to each. Initialisers in other source files cannot count on these references being
 * bound yet.
 */
#include "schema/projects.h"

namespace orv::schema {

const FPjhpx& f_pjhpx = data::declareTable<FPjhpx>();
const FPjreg& f_pjreg = data::declareTable<FPjreg>();
const FPjkpx& f_pjkpx = data::declareTable<FPjkpx>();
const FPjdpx& f_pjdpx = data::declareTable<FPjdpx>();
const FPjrpx& f_pjrpx = data::declareTable<FPjrpx>();
const FMvpx& f_mvpx = data::declareTable<FMvpx>();
const FVbrpx& f_vbrpx = data::declareTable<FVbrpx>();
const FPnpx& f_pnpx = data::declareTable<FPnpx>();
const FUspx& f_uspx = data::declareTable<FUspx>();
const FRgpx& f_rgpx = data::declareTable<FRgpx>();

} // namespace orv::schema
