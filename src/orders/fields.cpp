/*
 * Names the f_orddpx column for each part of a line in one constant table, built at the first call
 * and shared by later ones.
 */
#include "orders/fields.h"

#include "schema/orders.h"

namespace orv::orders {

using schema::f_orddpx;

const documents::LineFields& orderLines()
{
    static const documents::LineFields l {
        .table = &f_orddpx,
        .number = f_orddpx.ord_code,
        .code = f_orddpx.ord_det,
        .group = f_orddpx.ord_grc,
        .article = f_orddpx.ord_art,
        .description = f_orddpx.ord_oms,
        .quantity = f_orddpx.ord_aant,
    };
    return l;
}

} // namespace orv::orders
