/*
 * Calls data::declareTable once for each table type and binds a namespace-level const reference to
 * the result, so other code reaches a table and its field handles by name. The bindings run from
 * top to bottom when the program initializes its globals. C++ fixes no order between them and
 * globals initialized in other source files, so such an initializer must not rely on them. A new
 * table needs a line here and a matching extern declaration.
 */
#include "schema/codes.h"

namespace orv::schema {

const Ldpx& ldpx = data::declareTable<Ldpx>();
const Ktpx& ktpx = data::declareTable<Ktpx>();
const Bwpx& bwpx = data::declareTable<Bwpx>();
const Lwpx& lwpx = data::declareTable<Lwpx>();
const Agpx& agpx = data::declareTable<Agpx>();
const Titels& titels = data::declareTable<Titels>();
const FEhpx& f_ehpx = data::declareTable<FEhpx>();
const FWerk& f_werk = data::declareTable<FWerk>();
const FArtpg& f_artpg = data::declareTable<FArtpg>();
const FProppx& f_proppx = data::declareTable<FProppx>();
const FPdefpx& f_pdefpx = data::declareTable<FPdefpx>();
const Ltpx& ltpx = data::declareTable<Ltpx>();
const Mntpx& mntpx = data::declareTable<Mntpx>();
const Koersen& koersen = data::declareTable<Koersen>();
const Popx& popx = data::declareTable<Popx>();
const Transp& transp = data::declareTable<Transp>();
const Eigenvb& eigenvb = data::declareTable<Eigenvb>();
const Sector& sector = data::declareTable<Sector>();
const Rtpx& rtpx = data::declareTable<Rtpx>();
const Arttype& arttype = data::declareTable<Arttype>();
const Prodtype& prodtype = data::declareTable<Prodtype>();
const FMapx& f_mapx = data::declareTable<FMapx>();
const Recupel& recupel = data::declareTable<Recupel>();
const Btwcodes& btwcodes = data::declareTable<Btwcodes>();
const PrijsAfrondingen& prijsafrondingen = data::declareTable<PrijsAfrondingen>();
const FLogpx& f_logpx = data::declareTable<FLogpx>();

} // namespace orv::schema
