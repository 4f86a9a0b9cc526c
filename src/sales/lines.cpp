/*
 * Ties the roles that the document rules work with, such as quantity or VAT code, to the columns
 * of each sales table, so that one rule can serve several tables. The mappings built here are
 * function-local statics handed out by const reference: callers share one object, which lasts
 * until the program ends. Sections and lines of delivery notes are passed on from the documents
 * layer instead. A role left out of an initializer keeps the default of its member.
 */
#include "sales/lines.h"

#include "documents/kinds.h"

#include "schema/sales.h"

namespace orv::sales {

using schema::f_dfpx;
using schema::f_fhpx;
using schema::f_hfpx;
using schema::f_hlpx;
using schema::f_rfpx;

const documents::HeaderFields& invoiceHeader()
{
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new role goes in at its declared place.
    static const documents::HeaderFields f {
        .table = &f_hfpx,
        .number = f_hfpx.hf_nr,
        .customer = f_hfpx.hf_klt,
        .project = f_hfpx.hf_pj,
        .currency = f_hfpx.hf_mnt,
        .date = f_hfpx.hf_dat,
        .language = f_hfpx.hf_taal,
        .defaultVat = f_hfpx.hf_stbtw,
        .defaultAccount = f_hfpx.hf_stimp,
        .fiscal = f_hfpx.hf_fisk,
    };
    return f;
}

// Invoices and credit notes share this table, so a section carries its document's kind beside the
// number. Its code, rf_rnr, is what a line repeats in df_rnr.
const documents::SectionFields& invoiceSections()
{
    static const documents::SectionFields f {
        .table = &f_rfpx,
        .kind = f_rfpx.rf_doc,
        .number = f_rfpx.rf_nr,
        .code = f_rfpx.rf_rnr,
        .title = f_rfpx.rf_oms,
        .printPrices = f_rfpx.rf_afdpr,
        .printDetail = f_rfpx.rf_afddet,
        .printTitle = f_rfpx.rf_afdhf,
    };
    return f;
}

// The section (df_rnr) and the line's own code (df_det) are separate roles.
const documents::LineFields& invoiceLines()
{
    static const documents::LineFields f {
        .table = &f_dfpx,
        .kind = f_dfpx.df_doc,
        .number = f_dfpx.df_nr,
        .section = f_dfpx.df_rnr,
        .code = f_dfpx.df_det,
        .group = f_dfpx.df_grc,
        .article = f_dfpx.df_art,
        .description = f_dfpx.df_oms,
        .quantity = f_dfpx.df_aant,
        .pieces = f_dfpx.df_stuks,
        .weightLine = f_dfpx.df_hoev,
        .link = f_dfpx.df_link,
        .purchasePrice = f_dfpx.df_akp,
        .salePrice = f_dfpx.df_vkp,
        .discount = f_dfpx.df_kort,
        .emptiesCode = f_dfpx.df_clg,
        .emptiesCount = f_dfpx.df_alg,
        .emptiesPrice = f_dfpx.df_blg,
        .vat = f_dfpx.df_btw,
        .account = f_dfpx.df_imp,
        .commission = f_dfpx.df_kom,
        .unit = f_dfpx.df_vke,
        .articleType = f_dfpx.df_artype,
        .printDetail = f_dfpx.df_afddet,
    };
    return f;
}

// Fills the same roles as invoiceHeader(), so code written against HeaderFields can take either
// document.
const documents::HeaderFields& deliveryHeader()
{
    static const documents::HeaderFields f {
        .table = &f_hlpx,
        .number = f_hlpx.hl_nrl,
        .customer = f_hlpx.hl_klt,
        .project = f_hlpx.hl_pj,
        .currency = f_hlpx.hl_mnt,
        .date = f_hlpx.hl_dat,
        .language = f_hlpx.hl_taal,
        .defaultVat = f_hlpx.hl_stbtw,
        .defaultAccount = f_hlpx.hl_stimp,
        .fiscal = f_hlpx.hl_fisk,
    };
    return f;
}

// Returns the documents layer's own object, so a change of the mapping there applies here as well.
const documents::SectionFields& deliverySections()
{
    return documents::deliveryNoteSections();
}

const documents::LineFields& deliveryLines()
{
    return documents::deliveryNoteLines();
}

// Leaves out link, emptiesCode, account and commission, which invoiceLines() does map. Code that
// can be given either mapping must not count on those four.
const documents::LineFields& historyLines()
{
    static const documents::LineFields f {
        .table = &f_fhpx,
        .kind = f_fhpx.fh_dok,
        .number = f_fhpx.fh_nrf,
        .section = f_fhpx.fh_rnr,
        .code = f_fhpx.fh_det,
        .group = f_fhpx.fh_gro,
        .article = f_fhpx.fh_art,
        .description = f_fhpx.fh_oms,
        .quantity = f_fhpx.fh_aan,
        .pieces = f_fhpx.fh_stuks,
        .weightLine = f_fhpx.fh_hoev,
        .purchasePrice = f_fhpx.fh_akp,
        .salePrice = f_fhpx.fh_evv,
        .discount = f_fhpx.fh_kor,
        .emptiesCount = f_fhpx.fh_alg,
        .emptiesPrice = f_fhpx.fh_blg,
        .vat = f_fhpx.fh_btw,
        .unit = f_fhpx.fh_ehc,
        .articleType = f_fhpx.fh_artype,
        .printDetail = f_fhpx.fh_afddet,
    };
    return f;
}

} // namespace orv::sales
