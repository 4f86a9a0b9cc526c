// The lookup forms (every "Opzoeken" screen of the program) and the filter forms, by the name their callers open
// them with.
#include "controls/module.h"

#include "controls/articlelookup.h"
#include "controls/browselookup.h"
#include "controls/conflict.h"
#include "controls/doclist.h"
#include "controls/filter.h"
#include "controls/letters.h"
#include "controls/lookup.h"
#include "controls/printers.h"
#include "controls/properties.h"
#include "framework/conflict.h"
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

// A column with a caption of its own.
LookupColumn titled(LookupColumn c, const char* caption)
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
               {by("rk_cod", "code"), by("rk_oms", "oms")}),
        lookup("serbst", "Opzoeken bestelbons", "f_bshpx", "bh_nr", "SRBST",
               {number("bh_nr", "bhnr", false), by("bh_levnaam", "levnaam"), shown("bh_lev")}),
        lookup("sereigen", "Opzoeken definities stockgegevens keyboard", "eigenvb", "eg_code", "SREIG",
               {by("eg_code", "code"), shown("eg_tekst")}),
        lookup("serfact", "Opzoeken facturen", "f_hfpx", "hf_nr", "SRFAC",
               {number("hf_nr", "code", true), by("hf_naam", "naam"), by("hf_klt", "klcod")}),
        lookup("serfact2", "Opzoeken facturen", "f_fhhpx", "fhh_nr", "SRFAC",
               {number("fhh_nr", "code", true), by("fhh_naam", "naam"), shown("fhh_dat"), shown("fhh_klt")}),
        lookup("sergrp", "Opzoeken gebruikers", "f_grpx", "gr_cod", "SRGRP",
               {by("gr_cod", "grcod"), by("gr_oms", "groms")}),
        lookup("serleeg", "Opzoeken leeggoed", "f_lgpx", "lg_cod", "SRLEEG",
               {by("lg_cod", "code"), by("lg_oms", "oms")}),
        lookup("serlevb", "Opzoeken leveringsbons", "f_hlpx", "hl_nrl", "SERLEVB",
               {number("hl_nrl", "code", false), shown("hl_naam"), by("hl_klt", "klcod"), shown("hl_dat")}),
        lookup("serpnr", "Opzoeken postnummers", "popx", "po_num", "SERPNR",
               {titled(by("po_nam", "pogem"), "Gemeente"), titled(by("po_num", "pocod"), "PostNr"),
                titled(shown("po_namf"), "Gemeente (Frans)"), titled(shown("po_name"), "Gemeente (Engels)")}),
        lookup("serprodtype", "Opzoeken product types", "prodtype", "pt_code", "",
               {by("pt_code", "code"), by("pt_oms", "oms")}),
        lookup("serrout", "Opzoeken routing", "rtpx", "rt_code", "", {by("rt_code", "code"), by("rt_oms", "oms")}),
        lookup("sersect", "Opzoeken sector", "sector", "se_code", "", {by("se_code", "code"), by("se_oms", "oms")}),
        lookup("sertransp", "Opzoeken transporteurs", "transp", "tr_cod", "",
               {by("tr_cod", "code"), by("tr_naam", "naam"), shown("tr_wpl")}),
        lookup("seruser", "Opzoeken gebruikers", "users", "us_naam", "SRUSER",
               {titled(by("us_naam", "user"), "Naam"), shown("us_straat"), shown("us_gemeent"), shown("us_telefoon")}),
        lookup("serusgrp", "Opzoeken gebruikersgroepen", "usergrp", "ug_code", "SRUSGRP",
               {by("ug_code", "code"), by("ug_naam", "naam")}),
        lookup("basis_agenten_search", "Opzoeken agent", "agpx", "ag_cod", "",
               {by("ag_cod", "agcod"), by("ag_naam", "naam"), shown("ag_wpl")}),
        lookup("basis_betalingsvw_search", "Opzoeken betalingsvoorwaarde", "bwpx", "bw_cod", "",
               {by("bw_cod", "bwcod"), by("bw_oms", "bwoms")}),
        lookup("basis_eenheden_search", "Opzoeken sector", "f_ehpx", "eh_code", "",
               {by("eh_code", "ehcode"), by("eh_omn", "omn")}),
        lookup("basis_klanttypes_search", "Opzoeken klanttype", "ktpx", "kt_cod", "",
               {by("kt_cod", "ktcod"), shown("kt_oms")}),
        lookup("basis_landen_search", "Opzoeken land", "ldpx", "ld_cod", "", {by("ld_cod", "ldcod"), shown("ld_oms")}),
        lookup("basis_leveringsvw_search", "Opzoeken sector", "lwpx", "lw_cod", "",
               {by("lw_cod", "lwcod"), shown("lw_oms")}),
        lookup("basis_levtypes_search", "Opzoeken leverancierstype", "ltpx", "lt_cod", "",
               {by("lt_cod", "ltcod"), shown("lt_oms")}),
        lookup("basis_munten_search", "Opzoeken munt", "mntpx", "mt_cod", "",
               {by("mt_cod", "mntcod"), shown("mt_oms")}),
        lookup("basis_titels_search", "Opzoeken aanspreektitel", "titels", "ti_cod", "",
               {by("ti_cod", "ticod"), shown("ti_omn")}),
    };
    for (auto& d : all) {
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
    registry.add(QStringLiteral("serart"), [] { return std::make_unique<ArticleLookup>(); });
    registerFilterForms();
    registerBrowseLookups();
    registry.add(QStringLiteral("properties"), [] { return std::make_unique<PropertyEditor>(); });
    registry.add(QStringLiteral("printers_setup"), [] { return std::make_unique<PrinterSetup>(); });
    registry.add(QStringLiteral("brieven"), [] { return std::make_unique<LetterTexts>(); });
    for (auto& d : customerDocumentLists())
        registry.add(d.name, [d] { return std::make_unique<DocumentList>(d); });
    framework::updateConflictDialog() = [](data::Area& area) {
        auto* dialog = new UpdateConflict(area); // deleted when it closes
        if (dialog->start())
            dialog->exec();
        else
            delete dialog;
    };
    // A user without a printer list gets the set-up when the printers are loaded.
    routines::setPrinterListWindow([] { ui::FormRegistry::instance().openModal(QStringLiteral("printers_setup")); });
}

} // namespace orv::controls
