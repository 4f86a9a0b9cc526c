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
#include "controls/orderlookup.h"
#include "controls/printers.h"
#include "controls/properties.h"
#include "framework/conflict.h"
#include "platform/ui/form.h"

namespace orv::controls {

namespace {

// A searchable column: the field and the tag that orders it.
LookupColumn by(const char* field, const char* order)
{
    // createIndex stays false, so LookupForm::init() searches this column only if the table really
    // has the tag. With a misspelt tag the column still appears, but plain and not searchable; a
    // misspelt field name makes init() throw.
    LookupColumn c;
    c.field = QString::fromLatin1(field);
    c.order = QString::fromLatin1(order);
    return c;
}

// A column that only shows.
LookupColumn shown(const char* field)
{
    // The empty order is what marks the column as not searchable: it gets the plain background and
    // Tab passes over it.
    LookupColumn c;
    c.field = QString::fromLatin1(field);
    return c;
}

// A column searched through an order of its own on the upper-cased field.
LookupColumn indexed(const char* field)
{
    // The order takes the field's name, and createIndex makes init() accept it without looking for
    // such a tag. For the same reason accept() does not hand this order to the caller, though the
    // column's position is still remembered.
    LookupColumn c;
    c.field = QString::fromLatin1(field);
    c.order = c.field;
    c.createIndex = true;
    return c;
}

// A code of six digits: typed digits are searched zero-filled ("12" finds "000012").
LookupColumn padded(LookupColumn c)
{
    // Takes and returns the column by value, like the other modifiers here, so that they can be
    // nested: titled(padded(by(...)), ...) sets the order, then the zero-fill, then the header.
    c.nullLeadPos = 6;
    return c;
}

// A column with a caption of its own.
LookupColumn titled(LookupColumn c, const char* caption)
{
    // Captions are read as UTF-8, so accented letters are allowed here, while field and tag names
    // are Latin-1. An empty caption would leave the header to the field's own caption.
    c.caption = QString::fromUtf8(caption);
    return c;
}

// A column of a given width in characters (long texts, so that the lookup fits the screen).
LookupColumn sized(LookupColumn c, int chars)
{
    // The width only affects the display; searching still uses the whole key.
    c.width = chars;
    return c;
}

// A document number: typed digits are zero-filled to eight, after the document kind when one is given.
LookupColumn number(const char* field, const char* order, bool kindFirst)
{
    // With kindFirst, typing 12 while the group is "F" seeks "F" followed by "00000012". The group
    // comes from groupPrefix() at the time of the seek; it is empty when the lookup was opened
    // without a group or with a caller's filter, and then only the digits remain.
    LookupColumn c = by(field, order);
    c.nullLeadPos = 8;
    c.groupPrefix = kindFirst;
    return c;
}

// Fills in the parts the simple lookups share and leaves the other LookupDef members at their
// defaults. As groupField stays empty, these lookups set no key range, and accept() puts back the
// group they were opened with. An empty regfrm turns off both the remembered column and the order
// handed to the caller.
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
    // The sequence of columns matters: the leftmost one gets the focus when nothing is remembered.
    // Lookups with the same register key share the remembered position, as serlev and opzlv do
    // with SRLEV, so their columns should stay in the same sequence. serfact and serfact2 share
    // SRFAC but have six and five columns: position 6 saved by the first is out of range in the
    // second, which then starts on its leftmost column.
    std::vector<LookupDef> all {
        lookup("serklt", "Opzoeken klanten", "klpx", "kl_cod", "SRKLT",
               {by("kl_cod", "code"), by("kl_opv", "opv"), shown("kl_nam"), shown("kl_wpl")}),
        lookup("serlev", "Opzoeken leveranciers", "lvpx", "lv_cod", "SRLEV",
               {by("lv_cod", "code"), by("lv_opv", "opv"), shown("lv_nam"), shown("lv_wpl")}),
        lookup("serimp", "Opzoeken imputatienummers", "rkpx", "rk_cod", "SRIMP",
               {by("rk_cod", "code"), by("rk_oms", "oms")}),
        lookup("serbst", "Opzoeken bestelbons", "f_bshpx", "bh_nr", "SRBST",
               {sized(titled(by("bh_levnaam", "levnaam"), "Leveranciersnaam"), 32),
                titled(number("bh_nr", "bhnr", false), "Nummer"), titled(shown("bh_datc"), "Datum"),
                titled(shown("bh_afdruk"), "P"), sized(titled(shown("bh_ref"), "Referentie"), 26),
                titled(shown("bh_gekeurd"), "G")}),
        lookup("serpj", "Opzoeken projecten", "f_pjhpx", "ph_nr", "SRPJ",
               {titled(number("ph_nr", "pjcod", false), "Nummer"), sized(titled(shown("ph_oms"), "Omschrijving"), 36),
                sized(titled(shown("ph_naam"), "Klant"), 28)}),
        lookup("sereigen", "Opzoeken", "eigenvb", "eg_code", "SREIG",
               {titled(by("eg_code", "code"), "Code"), titled(shown("eg_tekst"), "Omschrijving")}),
        lookup("serfact", "Opzoeken facturen", "f_hfpx", "hf_nr", "SRFAC",
               {titled(number("hf_nr", "faktuur", true), "Nummer"),
                sized(titled(by("hf_naam", "naam"), "Klantnaam"), 32), titled(shown("hf_dat"), "Datum"),
                titled(shown("hf_afd"), "P"), sized(titled(shown("hf_ref"), "Referentie"), 26),
                sized(titled(shown("hf_oms"), "Omschrijving"), 30)}),
        lookup("serfact2", "Opzoeken facturen", "f_fhhpx", "fhh_nr", "SRFAC",
               {titled(number("fhh_nr", "faktuur", true), "Nummer"),
                sized(titled(by("fhh_naam", "naam"), "Klantnaam"), 32), titled(shown("fhh_dat"), "Datum"),
                titled(shown("fhh_afd"), "P"), sized(titled(shown("fhh_ref"), "Referentie"), 30)}),
        lookup("sergrp", "Opzoeken groepscodes", "f_grpx", "gr_cod", "SRGRP",
               {titled(by("gr_oms", "groms"), "Groepsomschrijving"), titled(by("gr_cod", "grcod"), "Code")}),
        lookup("serleeg", "Opzoeken leeggoed", "f_lgpx", "lg_cod", "SRLEEG",
               {titled(by("lg_oms", "oms"), "Leeggoed omschrijving"), titled(by("lg_cod", "code"), "Code")}),
        lookup("serlevb", "Opzoeken leveringsbons", "f_hlpx", "hl_nrl", "SERLEVB",
               {sized(titled(by("hl_naam", "naam"), "Klantnaam"), 32),
                titled(number("hl_nrl", "levering", false), "Nummer"), titled(shown("hl_dat"), "Datum"),
                sized(titled(shown("hl_ref"), "Referentie"), 26),
                sized(titled(by("hl_oms", "oms"), "Omschrijving"), 30)}),
        lookup("serpnr", "Opzoeken postnummers", "popx", "po_num", "SERPNR",
               {titled(by("po_nam", "pogem"), "Gemeente"), titled(by("po_num", "pocod"), "PostNr"),
                titled(shown("po_namf"), "Gemeente (Frans)"), titled(shown("po_name"), "Gemeente (Engels)")}),
        lookup("serarttype", "Opzoeken artikeltypes", "arttype", "at_code", "SRDEF",
               {titled(indexed("at_oms"), "Omschrijving"), titled(by("at_code", "code"), "Code")}),
        lookup("serprodtype", "Opzoeken product types", "prodtype", "pt_code", "",
               {titled(by("pt_code", "code"), "Code"), titled(by("pt_oms", "oms"), "Omschrijving")}),
        lookup("serrout", "Opzoeken routing", "rtpx", "rt_code", "",
               {titled(by("rt_code", "code"), "Code"), titled(by("rt_oms", "oms"), "Omschrijving")}),
        lookup("sersect", "Opzoeken sector", "sector", "se_code", "",
               {titled(by("se_code", "code"), "Code"), titled(by("se_oms", "oms"), "Omschrijving")}),
        lookup("sertransp", "Opzoeken transporteurs", "transp", "tr_cod", "",
               {titled(by("tr_cod", "code"), "Code"), titled(by("tr_naam", "naam"), "Naam"),
                titled(shown("tr_straat"), "Straatnaam")}),
        lookup("seruser", "Opzoeken gebruikers", "users", "us_naam", "SRUSER",
               {titled(by("us_naam", "user"), "Naam"), shown("us_straat"), shown("us_gemeent"), shown("us_telefoon")}),
        lookup("serusgrp", "Opzoeken gebruikersgroepen", "usergrp", "ug_code", "SRUSGRP",
               {titled(by("ug_code", "code"), "Code"), titled(by("ug_naam", "naam"), "Omschrijving")}),
        lookup("basis_agenten_search", "Opzoeken agent", "agpx", "ag_cod", "",
               {titled(by("ag_naam", "naam"), "Naam"), titled(padded(by("ag_cod", "agent")), "Code")}),
        lookup("basis_betalingsvw_search", "Opzoeken betalingsvoorwaarde", "bwpx", "bw_cod", "",
               {titled(by("bw_oms", "bwoms"), "Omschrijving"), titled(padded(indexed("bw_cod")), "Code")}),
        lookup("basis_eenheden_search", "Opzoeken", "f_ehpx", "eh_code", "", {titled(by("eh_omn", "omn"), "Eenheid")}),
        lookup("basis_klanttypes_search", "Opzoeken klanttype", "ktpx", "kt_cod", "",
               {titled(indexed("kt_oms"), "Omschrijving"), titled(padded(by("kt_cod", "ktcod")), "Code")}),
        lookup("basis_landen_search", "Opzoeken land", "ldpx", "ld_cod", "",
               {titled(indexed("ld_oms"), "Omschrijving"), titled(padded(by("ld_cod", "ldcod")), "Code")}),
        lookup("basis_leveringsvw_search", "Opzoeken", "lwpx", "lw_cod", "",
               {titled(indexed("lw_oms"), "Omschrijving"), titled(padded(by("lw_cod", "lwcod")), "Code")}),
        lookup("basis_levtypes_search", "Opzoeken leverancierstype", "ltpx", "lt_cod", "",
               {titled(indexed("lt_oms"), "Omschrijving"), titled(padded(by("lt_cod", "ltcod")), "Code")}),
        lookup("basis_munten_search", "Opzoeken munt", "mntpx", "mt_cod", "", {titled(indexed("mt_munt"), "Munt")}),
        lookup("basis_titels_search", "Opzoeken aanspreektitel", "titels", "ti_cod", "",
               {titled(indexed("ti_omn"), "Omschrijving"), titled(padded(by("ti_cod", "ticod")), "Code")}),
        // Lookups that the code forms and the bulk update name.
        lookup("opzma", "Opzoeken materialen", "f_mapx", "ma_cod", "",
               {titled(by("ma_cod", "matcod"), "Code"), titled(shown("ma_oms"), "Omschrijving")}),
        lookup("opzkt", "Opzoeken klanttype", "ktpx", "kt_cod", "",
               {titled(padded(by("kt_cod", "ktcod")), "Code"), titled(indexed("kt_oms"), "Omschrijving")}),
        lookup("opzpost", "Opzoeken postnummers", "popx", "po_num", "",
               {titled(by("po_num", "pocod"), "Postnr"), titled(by("po_nam", "pogem"), "Gemeente")}),
        lookup("opzlv", "Opzoeken leveranciers", "lvpx", "lv_cod", "SRLEV",
               {by("lv_cod", "code"), by("lv_opv", "opv"), shown("lv_nam"), shown("lv_wpl")}),
        lookup("serbtwa", "Opzoeken btw-codes aankoop", "btwak", "btwa_cod", "",
               {titled(by("btwa_cod", "code"), "Code"), titled(by("btwa_oms", "oms"), "Omschrijving")}),
        lookup("serbtwv", "Opzoeken btw-codes verkoop", "btwvk", "btwv_cod", "",
               {titled(by("btwv_cod", "code"), "Code"), titled(by("btwv_oms", "oms"), "Omschrijving")}),
    };
    // Flags that few lookups need are set here by name, on the elements themselves through the
    // reference. Renaming a lookup in the table above means renaming it here too, otherwise it
    // silently falls back to the defaults.
    for (auto& d : all) {
        if (d.name == QLatin1String("serfact2"))
            d.noReturnOrder = true;
        // The invoice and delivery-note lookups keep the base's name; the history lookup has its own.
        if (d.name == QLatin1String("serfact") || d.name == QLatin1String("serlevb"))
            d.baseName = true;
    }
    return all;
}

} // namespace

// Fills the registry from which windows are opened by name, and installs two callbacks for code
// that needs a window without creating it directly. Registering only stores factories; the windows
// here are built when a factory or callback runs. It has to run before the first openModal() with
// one of these names.
void registerForms()
{
    auto& registry = ui::FormRegistry::instance();
    // Each factory captures its own copy of the definition, because the vector is gone after the
    // loop and a reference would dangle. The LookupForm constructor takes the definition by value
    // and moves from that copy, so the captured one stays whole for the next opening.
    for (auto& d : lookups())
        registry.add(d.name, [d] { return std::make_unique<LookupForm>(d); });
    // These two have classes of their own and take no LookupDef from the table above.
    registry.add(QStringLiteral("serart"), [] { return std::make_unique<ArticleLookup>(); });
    registry.add(QStringLiteral("serord"), [] { return std::make_unique<OrderLookup>(); });
    registerFilterForms();
    registerBrowseLookups();
    registry.add(QStringLiteral("properties"), [] { return std::make_unique<PropertyEditor>(); });
    // The callback at the end opens this window by the same name, so both strings must change
    // together.
    registry.add(QStringLiteral("printers_setup"), [] { return std::make_unique<PrinterSetup>(); });
    registry.add(QStringLiteral("brieven"), [] { return std::make_unique<LetterTexts>(); });
    // Captured by value for the same reason as the lookups above: the list does not outlive the
    // loop.
    for (auto& d : customerDocumentLists())
        registry.add(d.name, [d] { return std::make_unique<DocumentList>(d); });
    // Assigns the handler through the reference that updateConflictDialog() returns, replacing
    // whatever was set before. The framework can thus show a conflict without depending on the
    // dialog class in controls.
    framework::updateConflictDialog() = [](data::Area& area) {
        auto* dialog = new UpdateConflict(area); // deleted when it closes
        // start() decides whether there is anything to show. When it returns false the dialog
        // never opens and so never closes, which means it has to be deleted by hand here. After
        // exec() the pointer must not be used again.
        if (dialog->start())
            dialog->exec();
        else
            delete dialog;
    };
    // A user without a printer list gets the set-up when the printers are loaded.
    routines::setPrinterListWindow([] { ui::FormRegistry::instance().openModal(QStringLiteral("printers_setup")); });
}

} // namespace orv::controls
