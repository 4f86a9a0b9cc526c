/*
 * Ties the field roles of the document layer to the columns of the three quote tables, so that
 * shared code can work on a quote by role without knowing a column name.
 */
#include "quotes/fields.h"

#include "schema/quotes.h"

namespace orv::quotes {

using schema::f_ofdpx;
using schema::f_ofhpx;
using schema::f_ofrpx;

const documents::HeaderFields& quoteHeader()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const documents::HeaderFields h {
        .table = &f_ofhpx,
        .number = f_ofhpx.oh_nr,
        .customer = f_ofhpx.oh_klt,
        .currency = f_ofhpx.oh_mnt,
        .date = f_ofhpx.oh_dat,
        .language = f_ofhpx.oh_taal,
    };
    return h;
}

const documents::SectionFields& quoteSections()
{
    static const documents::SectionFields s {
        .table = &f_ofrpx,
        .number = f_ofrpx.or_nr,
        .code = f_ofrpx.or_rnr,
        .title = f_ofrpx.or_oms,
    };
    return s;
}

const documents::LineFields& quoteLines()
{
    // The section role holds the rubric code that quoteSections() maps as code.
    static const documents::LineFields l {
        .table = &f_ofdpx,
        .number = f_ofdpx.od_nr,
        .section = f_ofdpx.od_rnr,
        .code = f_ofdpx.od_lnr,
        .group = f_ofdpx.od_grc,
        .article = f_ofdpx.od_art,
        .description = f_ofdpx.od_oms,
        .quantity = f_ofdpx.od_aant,
        .link = f_ofdpx.od_link,
        .purchasePrice = f_ofdpx.od_akp,
        .salePrice = f_ofdpx.od_vkp,
        .unit = f_ofdpx.od_vke,
        .printDetail = f_ofdpx.od_afd,
    };
    return l;
}

} // namespace orv::quotes
