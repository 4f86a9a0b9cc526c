/*
 * Passes each customer-side table type to declareTable and binds the result at start-up; a global
 * initialiser in another source file may run earlier and must not read these references.
 */
#include "schema/customers.h"

namespace orv::schema {

const Klpx& klpx = data::declareTable<Klpx>();
const Bic& bic = data::declareTable<Bic>();
const FKapx& f_kapx = data::declareTable<FKapx>();
const FKppx& f_kppx = data::declareTable<FKppx>();
const FOprpx& f_oprpx = data::declareTable<FOprpx>();
const FKlkor& f_klkor = data::declareTable<FKlkor>();
const Lppx& lppx = data::declareTable<Lppx>();
const KlantLog& klant_log = data::declareTable<KlantLog>();
const KlantBestanden& klant_bestanden = data::declareTable<KlantBestanden>();
const Bezoeken& bezoeken = data::declareTable<Bezoeken>();

} // namespace orv::schema
