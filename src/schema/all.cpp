/*
 * Hands out the program's table dictionary, with references that make the linker keep the schema
 * files.
 */
#include "schema/all.h"

#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/claims.h"
#include "schema/codes.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/devices.h"
#include "schema/documents.h"
#include "schema/exchange.h"
#include "schema/interventions.h"
#include "schema/letters.h"
#include "schema/logs.h"
#include "schema/numbering.h"
#include "schema/orders.h"
#include "schema/printing.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/quotes.h"
#include "schema/sales.h"
#include "schema/shell.h"
#include "schema/sms.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "schema/translation.h"

namespace orv::schema {

// The array's addresses are never read; it exists because a linker may leave out an object file of
// a static library to which nothing refers. A new schema file therefore needs its header above and
// one of its tables in the array.
const data::Dictionary& allTables()
{
    // Naming one table of each file is enough to link the file, and with it all of its tables.
    static const data::TableDef* const anchors[] = {
        &nrpx,   &f_sysvar, &vertaal,  &register_, &f_bvpx,  &ldpx,   &f_arpx,  &lvpx,
        &klpx,   &f_hfpx,   &f_bshpx,  &rkpx,      &f_pjhpx, &prtdef, &f_brief, &f_ordpx,
        &expimp, &dossiers, &docentry, &badges,    &sms_out, &f_khpx, &f_ofhpx, &f_invpx,
    };
    (void)anchors;
    return data::Dictionary::program();
}

} // namespace orv::schema
