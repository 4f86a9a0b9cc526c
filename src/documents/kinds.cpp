/*
 * Maps the delivery note's section and line tables onto the shared field structures, so that code
 * written against SectionFields and LineFields can work on them. Each mapping is built at the
 * first call and the same object is returned from then on.
 */
#include "documents/kinds.h"

#include "schema/sales.h"

namespace orv::documents {

using schema::f_dlpx;
using schema::f_rlpx;

const SectionFields& deliveryNoteSections()
{
    // The document kind stays unset, so reading it gives a blank.
    static const SectionFields f {
        .table = &f_rlpx,
        .number = f_rlpx.rl_lnr,
        .code = f_rlpx.rl_rnr,
        .title = f_rlpx.rl_oms,
        .printPrices = f_rlpx.rl_afdpr,
        .printDetail = f_rlpx.rl_afddet,
        .printTitle = f_rlpx.rl_afdhf,
    };
    return f;
}

const LineFields& deliveryNoteLines()
{
    // bookedQuantity stays unset, so a Ledger that books on events finds nothing booked for a line
    // read again. The initialisers must keep the order in which LineFields declares its members.
    static const LineFields f {
        .table = &f_dlpx,
        .number = f_dlpx.dl_nrl,
        .section = f_dlpx.dl_rub,
        .code = f_dlpx.dl_det,
        .group = f_dlpx.dl_grc,
        .article = f_dlpx.dl_art,
        .description = f_dlpx.dl_oms,
        .quantity = f_dlpx.dl_aant,
        .pieces = f_dlpx.dl_stuks,
        .weightLine = f_dlpx.dl_hoev,
        .link = f_dlpx.dl_link,
        .purchasePrice = f_dlpx.dl_akp,
        .salePrice = f_dlpx.dl_vkp,
        .discount = f_dlpx.dl_kort,
        .emptiesCode = f_dlpx.dl_clg,
        .emptiesCount = f_dlpx.dl_alg,
        .emptiesPrice = f_dlpx.dl_blg,
        .vat = f_dlpx.dl_btw,
        .account = f_dlpx.dl_imp,
        .commission = f_dlpx.dl_kom,
        .unit = f_dlpx.dl_vke,
        .articleType = f_dlpx.dl_artype,
        .printDetail = f_dlpx.dl_afddet,
    };
    return f;
}

} // namespace orv::documents
