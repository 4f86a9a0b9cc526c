/*
 * Registers the article tables: during static initialisation each declareTable call binds one
 * reference that articles.h declares extern, so a new table needs its definition here too.
 */
#include "schema/articles.h"

namespace orv::schema {

const FArpx& f_arpx = data::declareTable<FArpx>();
const FLarpx& f_larpx = data::declareTable<FLarpx>();
const FSarpx& f_sarpx = data::declareTable<FSarpx>();
const FGrpx& f_grpx = data::declareTable<FGrpx>();
const FLnpx& f_lnpx = data::declareTable<FLnpx>();
const ArtikelPromotiesHeader& artikel_promoties_header = data::declareTable<ArtikelPromotiesHeader>();
const ArtikelPromotiesDetail& artikel_promoties_detail = data::declareTable<ArtikelPromotiesDetail>();

} // namespace orv::schema
