#include "masterdata/codeforms.h"

#include "masterdata/codekey.h"
#include "platform/base/text.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/stock.h"
#include "schema/translation.h"
#include "session/codelists.h"

namespace orv::masterdata {

using namespace orv::schema;
using namespace orv::ui::layout;
using ui::check;
using ui::memo;
using ui::text;

ui::ControlSpec spin(ui::FieldRef field, int low, int high)
{
    return ui::number(field).validate([low, high](const Value& v) -> Refusal {
        const Decimal d = v.number();
        if (d < Decimal(low) || d > Decimal(high))
            return Refusal::because(QStringLiteral("Geef een waarde van %1 tot %2").arg(low).arg(high));
        return {};
    });
}

std::vector<ui::ComboBox::Item> itemsOf(const session::CodeList& list)
{
    std::vector<ui::ComboBox::Item> items;
    for (const auto& row : list.rows())
        items.push_back({text::trimRight(row.text), Value(row.code)});
    return items;
}

std::vector<CodeForm::Def> typedCodeForms()
{
    using Key = CodeForm::Key;
    return {
        {.name = "groepen",
         .caption = "Groepen",
         .table = &f_grpx,
         .index = f_grpx.grcod,
         .key = Key {.label = "Groepscode", .field = f_grpx.gr_cod, .mask = "!!!"},
         .lookup = "sergrp",
         .fields = {{"Omschrijving", text(f_grpx.gr_oms).upper()},
                    {"", check(f_grpx.gr_nafd, QStringLiteral("Niet afdrukken op artikellijst "))}}},
        {.name = "materiaal",
         .caption = "Materialen",
         .table = &f_mapx,
         .index = f_mapx.matcod,
         .key = Key {.label = "Materiaalcode", .field = f_mapx.ma_cod, .mask = "!!!"},
         .lookup = "opzma",
         .fields = {{"Omschrijving", memo(f_mapx.ma_oms)},
                    {"Verhoging materiaal", spin(f_mapx.ma_verhmat, 0, 999)},
                    {"Verhoging toebehoren", spin(f_mapx.ma_verhtoe, 0, 999)},
                    {"Verhoging werk", spin(f_mapx.ma_verhwer, 0, 999)}}},
        {.name = "kltypes",
         .caption = "Klant types",
         .table = &ktpx,
         .index = ktpx.ktcod,
         .key = Key {.label = "Type code", .field = ktpx.kt_cod, .zeroPadded = true},
         .lookup = "opzkt",
         .fields = {{"Type omschrijving", text(ktpx.kt_oms)}}},
        {.name = "postnrs",
         .caption = "Postnummers",
         .table = &popx,
         .index = popx.ponrgem,
         .key = Key {.label = "Postnr", .field = popx.po_num, .mask = "99999"},
         .lookup = "opzpost",
         .fields = {{"Gemeente", text(popx.po_nam).upper()}}},
        {.name = "leeg",
         .caption = "Leeggoed",
         .table = &f_lgpx,
         .index = f_lgpx.code,
         .key = Key {.label = "Code leeggoed", .field = f_lgpx.lg_cod, .mask = "!!!!"},
         .lookup = "serleeg",
         .fields = {{"Omschrijving", text(f_lgpx.lg_oms).upper()},
                    {"Prijs in BEF", ui::number(f_lgpx.lg_bedbef)},
                    {"Prijs in EURO", ui::number(f_lgpx.lg_bedeuro)},
                    {"Voorraad", ui::number(f_lgpx.lg_voorraad)}}},
        {.name = "transp",
         .caption = "Transporteursbestand",
         .table = &transp,
         .index = transp.code,
         .key = Key {.label = "Transporteur", .field = transp.tr_cod, .mask = "!!!!!!"},
         .lookup = "sertransp",
         .fields = {{"Naam", text(transp.tr_naam)},
                    {"Straat", text(transp.tr_straat)},
                    {"Gemeente", postcode(transp.tr_pnr, transp.tr_wpl)},
                    {"Telefoon", text(transp.tr_tel)},
                    {"Fax", text(transp.tr_fax)},
                    {"Info", memo(transp.tr_info)}}},
        {.name = "eigenvb",
         .caption = "Clausules eigendomsvoorbehoud",
         .table = &eigenvb,
         .index = eigenvb.code,
         .key = Key {.label = "Code clausule", .field = eigenvb.eg_code, .mask = "!!!!!!"},
         .lookup = "sereigen",
         .fields = {{"Clausuletekst", memo(eigenvb.eg_tekst, 6)}}},
        {.name = "sectors",
         .caption = "Sectoren",
         .table = &sector,
         .index = sector.code,
         .key = Key {.label = "Code", .field = sector.se_code, .mask = "!!!!!!"},
         .lookup = "sersect",
         .fields = {{"Omschrijving", text(sector.se_oms)}}},
        {.name = "routing",
         .caption = "Routings",
         .table = &rtpx,
         .index = rtpx.code,
         .key = Key {.label = "Routing code", .field = rtpx.rt_code},
         .lookup = "serrout",
         .fields = {{"Omschrijving", text(rtpx.rt_oms).upper()}}},
        {.name = "arttype",
         .caption = "Artikel types",
         .table = &arttype,
         .index = arttype.code,
         .key = Key {.label = "Artikelcode", .field = arttype.at_code, .mask = "!!!!!!!!!!"},
         .lookup = "serarttype",
         .fields = {{"Omschrijving", text(arttype.at_oms)}}},
        {.name = "prodtype",
         .caption = "Product types",
         .table = &prodtype,
         .index = prodtype.code,
         .key = Key {.label = "Code", .field = prodtype.pt_code},
         .lookup = "serprodtype",
         .fields = {{"Omschrijving", text(prodtype.pt_oms)}}},
    };
}

std::vector<CodeForm::Def> drawnCodeForms()
{
    using Key = CodeForm::Key;
    auto code = [](ui::FieldRef field, const char* series) {
        return Key {.label = "Code", .field = field, .series = QString::fromLatin1(series)};
    };
    return {
        {.name = "basis_taal",
         .caption = "Taal",
         .table = &taal,
         .index = taal.code,
         .key = code(taal.tl_cod, "TAL"),
         .fields = {{"Omschrijving", text(taal.tl_oms)}, {"Taalcode", text(taal.tl_taal).upper()}},
         .pageFrame = false,
         .check =
             [](const data::Record& r) {
                 return text::trim(r[taal.tl_taal]).isEmpty() ? QStringLiteral("Code taal invullen aub") : QString();
             }},
        {.name = "basis_titels",
         .caption = "Aanspreektitels",
         .table = &titels,
         .index = titels.ticod,
         .key = code(titels.ti_cod, "TIT"),
         .lookup = "basis_titels_search",
         .fields = {{"Titel Nederlands", text(titels.ti_omn)},
                    {"Titel Frans", text(titels.ti_omf)},
                    {"Titel Engels", text(titels.ti_ome)},
                    {"Titel Duits", text(titels.ti_omd)},
                    {"Groetformule Ned", text(titels.ti_groetn)},
                    {"Groetformule Frans", text(titels.ti_groetf)},
                    {"Groetformule Engels", text(titels.ti_groete)},
                    {"Groetformule Duits", text(titels.ti_groetd)}}},
        {.name = "basis_leveringsvw",
         .caption = "Leveringsvoorwaarden",
         .table = &lwpx,
         .index = lwpx.lwcod,
         .key = code(lwpx.lw_cod, "LVW"),
         .lookup = "basis_leveringsvw_search",
         .fields = {{"Nederlands", text(lwpx.lw_oms)},
                    {"Frans", text(lwpx.lw_omsf)},
                    {"Engels", text(lwpx.lw_omse)},
                    {"Duits", text(lwpx.lw_omsd)}}},
        {.name = "basis_klanttypes",
         .caption = "Klanttypes",
         .table = &ktpx,
         .index = ktpx.ktcod,
         .key = code(ktpx.kt_cod, "KTY"),
         .lookup = "basis_klanttypes_search",
         .fields = {{"Omschrijving", text(ktpx.kt_oms)}, {"Oude Code", text(ktpx.kt_oud)}}},
        {.name = "basis_eenheden",
         .caption = "Eenheden",
         .table = &f_ehpx,
         .index = f_ehpx.ehcode,
         .key = code(f_ehpx.eh_code, "EHC"),
         .lookup = "basis_eenheden_search",
         .fields = {{"Omschrijving", text(f_ehpx.eh_omn).upper()},
                    {"Frans", text(f_ehpx.eh_omf).upper()},
                    {"Engels", text(f_ehpx.eh_ome).upper()},
                    {"Duits", text(f_ehpx.eh_omd).upper()}}},
        {.name = "basis_levtypes",
         .caption = "Leverancierstypes",
         .table = &ltpx,
         .index = ltpx.ltcod,
         .key = code(ltpx.lt_cod, "LTY"),
         .lookup = "basis_levtypes_search",
         .fields = {{"Omschrijving", text(ltpx.lt_oms)}}},
        {.name = "basis_betalingsvw",
         .caption = "Betalingsvoorwaarden",
         .table = &bwpx,
         .index = bwpx.bwcod,
         .key = code(bwpx.bw_cod, "BVW"),
         .lookup = "basis_betalingsvw_search",
         .fields = {{"Nederlands", memo(bwpx.bw_oms, 2)},
                    {"Frans", memo(bwpx.bw_omsf, 2)},
                    {"Engels", memo(bwpx.bw_omse, 2)},
                    {"Duits", memo(bwpx.bw_omsd, 2)},
                    {"Periode", ui::combo(bwpx.bw_periode, itemsOf(session::lists().betaling))},
                    {"Dagen", spin(bwpx.bw_dagen, 0, 999)},
                    {"Vervaldag", spin(bwpx.bw_rvn1, 0, 999)},
                    {"Oude Code", text(bwpx.bw_oud)},
                    {"",
                     check(bwpx.bw_niet_op_rappel,
                           QStringLiteral("Klanten met deze betalingsvoorwaarde niet opnemen bij de rappels"))}}},
        {.name = "basis_agenten",
         .caption = "Agenten",
         .table = &agpx,
         .index = agpx.agcod,
         .key = code(agpx.ag_cod, "AGT"),
         .lookup = "basis_agenten_search",
         .fields = {{"Naam", text(agpx.ag_naam).upper()},
                    {"Adres", text(agpx.ag_straat).upper()},
                    {"Postnr", postcode(agpx.ag_pnr, agpx.ag_wpl)},
                    {"Telefoon", text(agpx.ag_tel)},
                    {"GSM", text(agpx.ag_gsm)},
                    {"Fax", text(agpx.ag_fax)},
                    {"E-Mail", text(agpx.ag_email)},
                    {"Oude code", text(agpx.ag_oud)}}},
        {.name = "basis_landen",
         .caption = "Landen",
         .table = &ldpx,
         .index = ldpx.ldcod,
         .key = code(ldpx.ld_cod, "LND"),
         .lookup = "basis_landen_search",
         .fields = {{"Naam", text(ldpx.ld_oms)},
                    {"BTW code", text(ldpx.ld_btw).upper()},
                    {"Buitenlands btw %", ui::number(ldpx.ld_btwpc)},
                    {"Reknr buitenlandse btw",
                     Row {codeKey(ldpx.ld_imp, rkpx, rkpx.code, QStringLiteral("serimp")).upper(),
                          dataButton(QStringLiteral("ld_imp"), rkpx, rkpx.code, QStringLiteral("impu")),
                          codeName(ldpx.ld_imp, rkpx, rkpx.code, rkpx.rk_oms)}},
                    {"Belcotax nr", text(ldpx.ld_belcotax_nr)},
                    {"Oude Code", text(ldpx.ld_oud)},
                    {"Eigendoms voorbehoud", memo(ldpx.ld_eigend)},
                    {"",
                     Group(QStringLiteral("Parameters fakturatie fiskale vertegenwoordiging"),
                           Form {{"Af te drukken faktuurtekst", memo(ldpx.ld_omfak)}})}}},
    };
}

} // namespace orv::masterdata
