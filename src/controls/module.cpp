// The lookup forms: every "Opzoeken" screen of the program, by the name its callers open it with.
#include "controls/module.h"

#include "controls/lookup.h"
#include "platform/ui/form.h"

namespace orv::controls {

namespace {

// A searchable column: the field and the tag that orders it.
LookupColumn by(const char* field, const char* order)
{
    LookupColumn c;
    c.field = QString::fromLatin1(field);
    c.order = QString::fromLatin1(order);
    return c;
}

// A column that only shows.
LookupColumn shown(const char* field)
{
    LookupColumn c;
    c.field = QString::fromLatin1(field);
    return c;
}

// A column searched through an order of its own on the upper-cased field.
LookupColumn indexed(const char* field)
{
    LookupColumn c;
    c.field = QString::fromLatin1(field);
    c.order = c.field;
    c.createIndex = true;
    return c;
}

// A code of six digits: typed digits are searched zero-filled ("12" finds "000012").
LookupColumn padded(LookupColumn c)
{
    c.nullLeadPos = 6;
    return c;
}

LookupColumn titled(const char* caption, LookupColumn c)
{
    c.caption = QString::fromUtf8(caption);
    return c;
}

// A document number: typed digits are zero-filled to eight, after the document kind when one is given.
LookupColumn number(const char* field, const char* order, bool kindFirst)
{
    LookupColumn c = by(field, order);
    c.nullLeadPos = 8;
    c.groupPrefix = kindFirst;
    return c;
}

LookupDef lookup(const char* name, const char* caption, const char* table, const char* returnKey, const char* regfrm,
                 std::vector<LookupColumn> columns)
{
    LookupDef d;
    d.name = QString::fromLatin1(name);
    d.caption = QString::fromUtf8(caption);
    d.table = QString::fromLatin1(table);
    d.returnKey = QString::fromLatin1(returnKey);
    d.regfrm = QString::fromLatin1(regfrm);
    d.columns = std::move(columns);
    return d;
}

std::vector<LookupDef> lookups()
{
    std::vector<LookupDef> all {
        lookup("serklt", "Opzoeken klanten", "klpx", "kl_cod", "SRKLT",
               {by("kl_cod", "code"), by("kl_opv", "opv"), shown("kl_nam"), shown("kl_wpl")}),
        lookup("serlev", "Opzoeken leveranciers", "lvpx", "lv_cod", "SRLEV",
               {by("lv_cod", "code"), by("lv_opv", "opv"), shown("lv_nam"), shown("lv_wpl")}),
        lookup("serimp", "Opzoeken imputatienummers", "rkpx", "rk_cod", "SRIMP",
               {titled("Naam", by("rk_oms", "oms")), titled("Nummer", by("rk_cod", "code"))}),
        lookup("serart", "Opzoeken artikels", "f_arpx", "ar_cod", "SRART",
               {shown("ar_grc"), by("ar_cod", "artikel"), by("ar_omn", "gromn")}),
        lookup("serbst", "Opzoeken bestelbons", "f_bshpx", "bh_nr", "SRBST",
               {number("bh_nr", "bhnr", false), by("bh_levnaam", "levnaam"), shown("bh_lev")}),
        lookup("sereigen", "Opzoeken", "eigenvb", "eg_code", "SREIG",
               {titled("Code", by("eg_code", "code")), titled("Omschrijving", shown("eg_tekst"))}),
        lookup("serfact", "Opzoeken facturen", "f_hfpx", "hf_nr", "SRFAC",
               {number("hf_nr", "code", true), by("hf_naam", "naam"), by("hf_klt", "klcod")}),
        lookup("serfact2", "Opzoeken facturen", "f_fhhpx", "fhh_nr", "SRFAC",
               {number("fhh_nr", "code", true), by("fhh_naam", "naam"), shown("fhh_dat"), shown("fhh_klt")}),
        lookup("sergrp", "Opzoeken groepscodes", "f_grpx", "gr_cod", "SRGRP",
               {titled("Groepsomschrijving", by("gr_oms", "groms")), titled("Code", by("gr_cod", "grcod"))}),
        lookup("serleeg", "Opzoeken leeggoed", "f_lgpx", "lg_cod", "SRLEEG",
               {titled("Leeggoed omschrijving", by("lg_oms", "oms")), titled("Code", by("lg_cod", "code"))}),
        lookup("serlevb", "Opzoeken leveringsbons", "f_hlpx", "hl_nrl", "SERLEVB",
               {number("hl_nrl", "code", false), shown("hl_naam"), by("hl_klt", "klcod"), shown("hl_dat")}),
        lookup("serpnr", "Opzoeken postnummers", "popx", "po_num", "SERPNR",
               {by("po_num", "pocod"), by("po_nam", "pogem")}),
        lookup("serarttype", "Opzoeken artikeltypes", "arttype", "at_code", "SRDEF",
               {titled("Omschrijving", indexed("at_oms")), titled("Code", by("at_code", "code"))}),
        lookup("serprodtype", "Opzoeken product types", "prodtype", "pt_code", "",
               {titled("Code", by("pt_code", "code")), titled("Omschrijving", by("pt_oms", "oms"))}),
        lookup("serrout", "Opzoeken routing", "rtpx", "rt_code", "",
               {titled("Code", by("rt_code", "code")), titled("Omschrijving", by("rt_oms", "oms"))}),
        lookup("sersect", "Opzoeken sector", "sector", "se_code", "",
               {titled("Code", by("se_code", "code")), titled("Omschrijving", by("se_oms", "oms"))}),
        lookup("sertransp", "Opzoeken transporteurs", "transp", "tr_cod", "",
               {titled("Code", by("tr_cod", "code")), titled("Naam", by("tr_naam", "naam")),
                titled("Straatnaam", shown("tr_straat"))}),
        lookup("seruser", "Opzoeken gebruikers", "users", "us_naam", "SRUSER",
               {by("us_naam", "user"), by("us_init", "code"), shown("us_grp")}),
        lookup("serusgrp", "Opzoeken gebruikersgroepen", "usergrp", "ug_code", "SRUSGRP",
               {titled("Code", by("ug_code", "code")), titled("Omschrijving", by("ug_naam", "naam"))}),
        lookup("basis_agenten_search", "Opzoeken agent", "agpx", "ag_cod", "",
               {titled("Naam", by("ag_naam", "naam")), titled("Code", padded(by("ag_cod", "agent")))}),
        lookup("basis_betalingsvw_search", "Opzoeken betalingsvoorwaarde", "bwpx", "bw_cod", "",
               {titled("Omschrijving", by("bw_oms", "bwoms")), titled("Code", padded(indexed("bw_cod")))}),
        lookup("basis_eenheden_search", "Opzoeken", "f_ehpx", "eh_code", "", {titled("Eenheid", by("eh_omn", "omn"))}),
        lookup("basis_klanttypes_search", "Opzoeken klanttype", "ktpx", "kt_cod", "",
               {titled("Omschrijving", indexed("kt_oms")), titled("Code", padded(by("kt_cod", "ktcod")))}),
        lookup("basis_landen_search", "Opzoeken land", "ldpx", "ld_cod", "",
               {titled("Omschrijving", indexed("ld_oms")), titled("Code", padded(by("ld_cod", "ldcod")))}),
        lookup("basis_leveringsvw_search", "Opzoeken", "lwpx", "lw_cod", "",
               {titled("Omschrijving", indexed("lw_oms")), titled("Code", padded(by("lw_cod", "lwcod")))}),
        lookup("basis_levtypes_search", "Opzoeken leverancierstype", "ltpx", "lt_cod", "",
               {titled("Omschrijving", indexed("lt_oms")), titled("Code", padded(by("lt_cod", "ltcod")))}),
        lookup("basis_munten_search", "Opzoeken munt", "mntpx", "mt_cod", "", {titled("Munt", indexed("mt_munt"))}),
        lookup("basis_titels_search", "Opzoeken aanspreektitel", "titels", "ti_cod", "",
               {titled("Omschrijving", indexed("ti_omn")), titled("Code", padded(by("ti_cod", "ticod")))}),
        // Lookups that the code forms and the bulk update name.
        lookup("opzma", "Opzoeken materialen", "f_mapx", "ma_cod", "",
               {titled("Code", by("ma_cod", "matcod")), titled("Omschrijving", shown("ma_oms"))}),
        lookup("opzkt", "Opzoeken klanttype", "ktpx", "kt_cod", "",
               {titled("Code", padded(by("kt_cod", "ktcod"))), titled("Omschrijving", indexed("kt_oms"))}),
        lookup("opzpost", "Opzoeken postnummers", "popx", "po_num", "",
               {titled("Postnr", by("po_num", "pocod")), titled("Gemeente", by("po_nam", "pogem"))}),
        lookup("opzlv", "Opzoeken leveranciers", "lvpx", "lv_cod", "SRLEV",
               {by("lv_cod", "code"), by("lv_opv", "opv"), shown("lv_nam"), shown("lv_wpl")}),
        lookup("serbtwa", "Opzoeken btw-codes aankoop", "btwak", "btwa_cod", "",
               {titled("Code", by("btwa_cod", "code")), titled("Omschrijving", by("btwa_oms", "oms"))}),
        lookup("serbtwv", "Opzoeken btw-codes verkoop", "btwvk", "btwv_cod", "",
               {titled("Code", by("btwv_cod", "code")), titled("Omschrijving", by("btwv_oms", "oms"))}),
    };
    for (auto& d : all) {
        if (d.name == QLatin1String("serart"))
            d.groupField = QStringLiteral("ar_grc");
        if (d.name == QLatin1String("serfact2"))
            d.noReturnOrder = true;
    }
    return all;
}

} // namespace

void registerForms()
{
    auto& registry = ui::FormRegistry::instance();
    for (auto& d : lookups())
        registry.add(d.name, [d] { return std::make_unique<LookupForm>(d); });
}

} // namespace orv::controls
