// Customer orders, as far as the sales screens read them: the order list that the order lookup shows.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// Customer orders, one per order of one finished product.
struct FOrdpx : data::TableDef {
    FOrdpx() : TableDef("f_ordpx", "Klantenorders")
    {
        // The open orders: not yet marked done.
        using Op = data::TagCondition::Op;
        where(klnaam2, or_afboek, Op::Equal, false);
        where(code2, or_afboek, Op::Equal, false);
        where(keyboard2, or_afboek, Op::Equal, false);
    }
    data::TextField or_cod = text("or_cod", 8, "Nummer");
    data::TextField or_klnaam = text("or_klnaam", 50, "Klantnaam");
    data::DateField or_dat = date("or_dat", "Datum");
    data::TextField or_ref = text("or_ref", 50, "Referentie");
    data::BoolField or_afboek = logical("or_afboek", "Afgeboekt");
    data::NumField or_actlevw = number("or_actlevw", 2, 0, "PlanW");
    data::NumField or_actlevj = number("or_actlevj", 4, 0, "PlanJ");
    data::NumField or_bllevw = number("or_bllevw", 2, 0, "Bev W");
    data::NumField or_bllevj = number("or_bllevj", 4, 0, "Bev J");
    data::NumField or_saldo = number("or_saldo", 12, 3, "Saldo");
    data::NumField or_besteld = number("or_besteld", 12, 3, "Besteld");
    data::NumField or_geleverd = number("or_geleverd", 12, 3, "Geleverd");
    data::TextField or_keyboard = text("or_keyboard", 10, "Keyboard");
    data::BoolField or_afroepparent = logical("or_afroepparent", "Afroeporder");
    data::BoolField or_afroepchild = logical("or_afroepchild", "Deelorder");
    data::TextField or_afroepparentorder = text("or_afroepparentorder", 8, "Afroeporder van");

    data::Tag code = primaryTag("code", {or_cod});
    data::Tag klnaam = tag("klnaam", {upper(or_klnaam)});
    data::Tag keyboard = tag("keyboard", {or_keyboard});
    data::Tag klnaam2 = tag("klnaam2", {upper(or_klnaam)});
    data::Tag code2 = tag("code2", {or_cod});
    data::Tag keyboard2 = tag("keyboard2", {or_keyboard});
};

// The component lines of an order: what one finished product needs, per line.
struct FOrddpx : data::TableDef {
    FOrddpx() : TableDef("f_orddpx", "Componenten orders") { }
    data::TextField ord_code = text("ord_code", 8, "Order");
    data::TextField ord_det = text("ord_det", 6, "Lijn");
    data::TextField ord_grc = text("ord_grc", 3, "Groep");
    data::TextField ord_art = text("ord_art", 25, "Artikel");
    data::TextField ord_oms = text("ord_oms", 100, "Omschrijving");
    data::NumField ord_aant = number("ord_aant", 10, 2, "Aantal");
    data::TextField ord_prod = text("ord_prod", 6, "Prijsgroep");
    data::BoolField ord_besteld = logical("ord_besteld", "Besteld");
    data::TextField ord_bestnr = text("ord_bestnr", 8, "Bestelling");

    data::Tag code = tag("code", {ord_code, ord_det});
};

// Finished products, as far as the sales lists name them: the code and its description.
struct FKbpx : data::TableDef {
    FKbpx() : TableDef("f_kbpx", "Eindprodukten") { }
    data::TextField kb_cod = text("kb_cod", 10, "Eindprodukt");
    data::TextField kb_swtoms = text("kb_swtoms", 50, "Omschrijving");

    data::Tag code = primaryTag("code", {kb_cod});
};

extern const FOrdpx& f_ordpx;
extern const FOrddpx& f_orddpx;
extern const FKbpx& f_kbpx;

} // namespace orv::schema
