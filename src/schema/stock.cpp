#include "schema/stock.h"

namespace orv::schema {

const FBvpx& f_bvpx = data::declareTable<FBvpx>();
const FLgpx& f_lgpx = data::declareTable<FLgpx>();
const FLgklpx& f_lgklpx = data::declareTable<FLgklpx>();
const FLglvpx& f_lglvpx = data::declareTable<FLglvpx>();

} // namespace orv::schema
