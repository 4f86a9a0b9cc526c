/*
 * Registers the claim tables, and those of the repair-project edition, while the program's globals
 * are initialised; the references become usable for other code once these lines have run.
 */
#include "schema/claims.h"

namespace orv::schema {

// Definitions within one source file are initialised from top to bottom, so the tables are
// declared in the order written here.
const Dossiers& dossiers = data::declareTable<Dossiers>();
const Dossiers2& dossiers2 = data::declareTable<Dossiers2>();
const DossiersWacht& dossiers_wacht = data::declareTable<DossiersWacht>();
const Dosinf& dosinf = data::declareTable<Dosinf>();
const Dosauxgb& dosauxgb = data::declareTable<Dosauxgb>();
const Dosauxst& dosauxst = data::declareTable<Dosauxst>();
const Dosauxns& dosauxns = data::declareTable<Dosauxns>();
const Dosschadegv& dosschadegv = data::declareTable<Dosschadegv>();
const Wrakopk& wrakopk = data::declareTable<Wrakopk>();
const Relaties& relaties = data::declareTable<Relaties>();
const Doslog& doslog = data::declareTable<Doslog>();
const Informex& informex = data::declareTable<Informex>();
const InformexLogins& informex_logins = data::declareTable<InformexLogins>();
const FPlpx& f_plpx = data::declareTable<FPlpx>();
const FVzpx& f_vzpx = data::declareTable<FVzpx>();
const FExpx& f_expx = data::declareTable<FExpx>();
const FMakpx& f_makpx = data::declareTable<FMakpx>();

} // namespace orv::schema
