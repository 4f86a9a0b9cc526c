/*
 * Declares the five purchasing tables in static initialisation and binds the reference through
 * which other code reads each.
 */
#include "schema/purchasing.h"

namespace orv::schema {

const FBshpx& f_bshpx = data::declareTable<FBshpx>();
const FBsdpx& f_bsdpx = data::declareTable<FBsdpx>();
const FPapx& f_papx = data::declareTable<FPapx>();
const FBvshpx& f_bvshpx = data::declareTable<FBvshpx>();
const FBvsdpx& f_bvsdpx = data::declareTable<FBvsdpx>();

} // namespace orv::schema
