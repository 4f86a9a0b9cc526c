// Customer orders of finished products, their component lines, and the finished products themselves with
// their component lists, customer price tiers and storage bins.
#pragma once

#include "platform/data/dictionary.h"

#include <array>

namespace orv::schema {

// Customer orders, one per order of one finished product.
struct FOrdpx : data::TableDef {
    // The three tags ending in 2 repeat the keys of klnaam, code and keyboard, and the conditions
    // set here are all that tells them apart. An order with or_afboek false belongs to both code
    // and code2; once it is true, the order belongs to code only. The body can name the members
    // declared below because they are built before it runs.
    FOrdpx() : TableDef("f_ordpx", "Klantenorders")
    {
        // The open orders: not yet marked done.
        using Op = data::TagCondition::Op;
        where(klnaam2, or_afboek, Op::Equal, false);
        where(code2, or_afboek, Op::Equal, false);
        where(keyboard2, or_afboek, Op::Equal, false);
    }
    // The order number is text of eight; ord_code and or_afroepparentorder refer to it with the
    // same width, so the three have to change together.
    data::TextField or_cod = text("or_cod", 8, "Nummer");
    data::TextField or_klt = text("or_klt", 6, "Klant");
    // A copy of the name beside the code in or_klt. The tags klnaam and klnaam2 sort on this copy,
    // so a customer renamed elsewhere keeps the old place in them until the order is rewritten.
    data::TextField or_klnaam = text("or_klnaam", 50, "Klantnaam");
    data::DateField or_dat = date("or_dat", "Datum");
    data::TextField or_ref = text("or_ref", 50, "Referentie");
    data::TextField or_kontakt = text("or_kontakt", 38, "Kontaktpersoon");
    data::TextField or_levad = text("or_levad", 6, "Leveringsadres");
    data::TextField or_bvw = text("or_bvw", 6, "Betaling");
    data::TextField or_lvw = text("or_lvw", 6, "Levering");
    data::TextField or_agent = text("or_agent", 6, "Agent");
    data::TextField or_munt = text("or_munt", 6, "Munt");
    data::TextField or_btw = text("or_btw", 1, "BTW");
    data::TextField or_imp = text("or_imp", 6, "Rekening");
    data::TextField or_transp = text("or_transp", 6, "Transporteur");
    data::TextField or_eigendom = text("or_eigendom", 6, "Eigendomsclausule");
    data::TextField or_pt = text("or_pt", 10, "Product type");
    data::TextField or_sector = text("or_sector", 6, "Sector");
    data::TextField or_opmaak = text("or_opmaak", 3, "Opgemaakt door");
    data::TextField or_status = text("or_status", 1, "Status");
    data::TextField or_type = text("or_type", 1, "Type order");
    data::TextField or_prijs = text("or_prijs", 1, "Type prijs");
    // The conditions of klnaam2, code2 and keyboard2 test this column, so setting it takes the
    // order out of all three lists of open orders at once.
    data::BoolField or_afboek = logical("or_afboek", "Afgeboekt");
    // The first of five pairs of a two-digit W column and a four-digit J column. Comparing two
    // moments has to begin with J: W 50 of J 2023 comes before W 2 of J 2024, as 202350 < 202402,
    // while W alone would order them the other way round.
    data::NumField or_boekingw = number("or_boekingw", 2, 0, "Boeking W");
    data::NumField or_boekingj = number("or_boekingj", 4, 0, "Boeking J");
    data::NumField or_gvlevw = number("or_gvlevw", 2, 0, "Gevr W");
    data::NumField or_gvlevj = number("or_gvlevj", 4, 0, "Gevr J");
    data::NumField or_actlevw = number("or_actlevw", 2, 0, "PlanW");
    data::NumField or_actlevj = number("or_actlevj", 4, 0, "PlanJ");
    data::NumField or_bllevw = number("or_bllevw", 2, 0, "Bev W");
    data::NumField or_bllevj = number("or_bllevj", 4, 0, "Bev J");
    data::NumField or_orlevw = number("or_orlevw", 2, 0, "Oorspr W");
    data::NumField or_orlevj = number("or_orlevj", 4, 0, "Oorspr J");
    data::BoolField or_herbev = logical("or_herbev", "Herbevestigd");
    data::NumField or_prioriteit = number("or_prioriteit", 1, 0, "Prioriteit");
    data::BoolField or_punctueel = logical("or_punctueel", "Punctueel");
    // Balance, ordered and delivered are three stored columns. Nothing in this definition derives
    // one from the others, so code that changes one has to see to the rest.
    data::NumField or_saldo = number("or_saldo", 12, 3, "Saldo");
    data::NumField or_besteld = number("or_besteld", 12, 3, "Besteld");
    data::NumField or_geleverd = number("or_geleverd", 12, 3, "Geleverd");
    data::NumField or_opstart = number("or_opstart", 11, 2, "Opstartkost");
    // Four decimals, where the start-up and tooling costs have two. For 1000 pieces at 0.1234 the
    // amount is 123.40; a price cut to 0.12 would give 120.00. Round the amount, not the price.
    data::NumField or_ehp = number("or_ehp", 13, 4, "Eenheidsprijs");
    data::NumField or_tooling = number("or_tooling", 11, 2, "Toolingskost");
    data::TextField or_artypeopstart = text("or_artypeopstart", 10, "Facturatietype opstart");
    data::TextField or_artypetool = text("or_artypetool", 10, "Facturatietype tooling");
    data::TextField or_artypeprod = text("or_artypeprod", 10, "Facturatietype product");
    // Refers to kb_cod and has to hold the code in the same form, spaces included.
    data::TextField or_keyboard = text("or_keyboard", 10, "Keyboard");
    data::TextField or_kboms = text("or_kboms", 50, "Omschrijving keyboard");
    data::TextField or_info1 = text("or_info1", 40, "Info 1");
    data::TextField or_info2 = text("or_info2", 40, "Info 2");
    data::TextField or_info3 = text("or_info3", 40, "Info 3");
    // As wide as io_code, the code of a reusable text. The order has its own memo for the
    // confirmation, so that text can differ from the reusable one.
    data::TextField or_infocod = text("or_infocod", 6, "Ordertekst");
    data::TextField or_bevinfo = memo("or_bevinfo", "Info bevestiging");
    data::DateField or_datbst = date("or_datbst", "Besteldatum");
    data::DateField or_datbsttb = date("or_datbsttb", "Bestel toebehoren");
    data::DateField or_datadmin = date("or_datadmin", "Admin. datum");
    data::DateField or_afddat = date("or_afddat", "Bevestig. datum");
    data::BoolField or_bevestigd = logical("or_bevestigd", "Bevestigd");
    data::TextField or_afd = text("or_afd", 1, "Afgedrukt");
    data::DateField or_levdat = date("or_levdat", "Leverdatum");
    data::BoolField or_insaldo = logical("or_insaldo", "Saldo order");
    data::BoolField or_toolfak = logical("or_toolfak", "Tooling geleverd");
    data::BoolField or_detail = logical("or_detail", "Heeft lijnen");
    data::BoolField or_componenten = logical("or_componenten", "Componenten overgenomen");
    data::BoolField or_mesmod = logical("or_mesmod", "Melding modificatie");
    data::BoolField or_afroepparent = logical("or_afroepparent", "Afroeporder");
    data::BoolField or_afroepchild = logical("or_afroepchild", "Deelorder");
    // A part order names its call-off order here, by that order's or_cod. No tag is keyed on this
    // column, so collecting the parts of one call-off order has no index declared here to use.
    data::TextField or_afroepparentorder = text("or_afroepparentorder", 8, "Afroeporder van");
    // What the delivery of several orders on one note is typing; kept in the order while it is typed.
    data::NumField or_nulev = number("or_nulev", 10, 2, "Nu te leveren");
    data::NumField or_colis = number("or_colis", 5, 0, "Collis");
    data::NumField or_gewicht = number("or_gewicht", 12, 3, "Gewicht");
    // Two flags follow the start-up cost: this one says that it is to be delivered, or_opstfak
    // that it has been.
    data::BoolField or_temp = logical("or_temp", "Opstartkost leveren");
    data::BoolField or_opstfak = logical("or_opstfak", "Opstartkost geleverd");

    data::Tag code = primaryTag("code", {or_cod});
    // The name is not unique and no second key follows it, so orders of one customer have no
    // defined order among themselves here; klant does sort them by number.
    data::Tag klnaam = tag("klnaam", {upper(or_klnaam)});
    data::Tag keyboard = tag("keyboard", {or_keyboard});
    // A search on this tag needs the name in capitals, as with klnaam, and does not find orders
    // that are marked done.
    data::Tag klnaam2 = tag("klnaam2", {upper(or_klnaam)});
    data::Tag code2 = tag("code2", {or_cod});
    data::Tag keyboard2 = tag("keyboard2", {or_keyboard});
    // Orders of one customer by order number. It carries no condition, so open and finished orders
    // stand together, and a reader who wants only the open ones has to test or_afboek.
    data::Tag klant = tag("klant", {or_klt, or_cod});
};

// The component lines of an order: what one finished product needs, per line.
struct FOrddpx : data::TableDef {
    // The columns for group, article, description, quantity and price group have the widths of
    // those in f_kbdpx, so a product's component list fits an order line without being cut. A
    // change of width belongs in both tables.
    FOrddpx() : TableDef("f_orddpx", "Componenten orders") { }
    data::TextField ord_code = text("ord_code", 8, "Order");
    data::TextField ord_det = text("ord_det", 6, "Lijn");
    data::TextField ord_grc = text("ord_grc", 3, "Groep");
    data::TextField ord_art = text("ord_art", 25, "Artikel");
    data::TextField ord_oms = text("ord_oms", 100, "Omschrijving");
    // The quantity is for one finished product: with 2.5 on the line and 200 products ordered, the
    // order needs 500.
    data::NumField ord_aant = number("ord_aant", 10, 2, "Aantal");
    data::TextField ord_prod = text("ord_prod", 6, "Prijsgroep");
    data::BoolField ord_besteld = logical("ord_besteld", "Besteld");
    data::TextField ord_bestnr = text("ord_bestnr", 8, "Bestelling");

    // The order number leads the key, so the lines of one order are read as one run, in the text
    // order of ord_det.
    data::Tag code = tag("code", {ord_code, ord_det});
};

// Finished products ("keyboards"): what a customer orders, with its component list and bin.
struct FKbpx : data::TableDef {
    FKbpx() : TableDef("f_kbpx", "Eindprodukten") { }
    // The product code is typed through this mask, its spaces stored: "DS 01 0100".
    static constexpr const char* codeMask = "!! !! !!!!";
    // The mask's 2 + 1 + 2 + 1 + 4 characters fill these ten exactly. Since the spaces are stored,
    // "DS010100" does not equal "DS 01 0100" in a search. The columns or_keyboard, kbd_cod, kp_kb
    // and bk_kb refer to this code with the same width, so a longer mask means widening all of
    // them.
    data::TextField kb_cod = text("kb_cod", 10, "Eindprodukt");
    data::TextField kb_kltoms = text("kb_kltoms", 50, "Klantnaam");
    data::TextField kb_swtoms = text("kb_swtoms", 50, "Omschrijving");
    data::TextField kb_update = text("kb_update", 20, "Laatste update");
    data::BoolField kb_tooling = logical("kb_tooling", "Eerste bestelling na tooling");
    data::BoolField kb_modificatie = logical("kb_modificatie", "Modificatie componenten");
    data::BoolField kb_geldig = logical("kb_geldig", "Componentenlijst geldig");
    data::TextField kb_intrastat = text("kb_intrastat", 8, "Intrastatcode");
    data::DateField kb_datin = date("kb_datin", "Datum in bewerking");
    data::DateField kb_datuit = date("kb_datuit", "Datum uit bewerking");
    data::DateField kb_datwar = date("kb_datwar", "Waarderingsdatum");
    data::DateField kb_datbesteld = date("kb_datbesteld", "Datum laatst besteld");
    data::TextField kb_artypeopstart = text("kb_artypeopstart", 10, "Facturatietype opstart");
    data::TextField kb_artypetool = text("kb_artypetool", 10, "Facturatietype tooling");
    data::TextField kb_artypeprod = text("kb_artypeprod", 10, "Facturatietype product");
    data::TextField kb_memo = memo("kb_memo", "Info");
    data::TextField kb_bak = text("kb_bak", 10, "Bakcode");
    data::BoolField kb_bew = logical("kb_bew", "Goederen in bewerking");
    // The factor for valuing the lines of the bin. It is kept on the product and not on the bin
    // lines, so one change concerns all lines of that bin.
    data::NumField kb_coef = number("kb_coef", 8, 4, "Coef");
    data::NumField kb_vcoeff = number("kb_vcoeff", 8, 4, "Tweede coef");
    // Stored on the product, apart from the line totals in f_bakpx; nothing in this definition
    // keeps the two in step.
    data::NumField kb_waarde = number("kb_waarde", 14, 2, "Restwaarde bakje");
    data::DateField kb_updatbak = date("kb_updatbak", "Laatste update bak");
    data::BoolField kb_updbak = logical("kb_updbak", "Bak aangepast");

    data::Tag code = primaryTag("code", {kb_cod});
    data::Tag kltoms = tag("kltoms", {upper(kb_kltoms)});
    data::Tag swtoms = tag("swtoms", {upper(kb_swtoms)});
    data::Tag bak = tag("bak", {kb_bak});
    // The flag leads the key, so products with an adapted bin form one run, sorted by bin code
    // within it. Changing kb_updbak moves a product to the other run.
    data::Tag kbbakmod = tag("kbbakmod", {kb_updbak, kb_bak});
};

// The component list of a finished product.
struct FKbdpx : data::TableDef {
    // The component list as it stands for the product. An order has lines of its own in f_orddpx,
    // so a change here does not by itself alter the orders that already have theirs.
    FKbdpx() : TableDef("f_kbdpx", "Componenten eindprodukten") { }
    data::TextField kbd_cod = text("kbd_cod", 10, "Eindprodukt");
    data::TextField kbd_det = text("kbd_det", 6, "Lijn");
    data::TextField kbd_grc = text("kbd_grc", 3, "Groep");
    data::TextField kbd_art = text("kbd_art", 25, "Artikel");
    data::TextField kbd_oms = text("kbd_oms", 100, "Omschrijving");
    data::NumField kbd_aant = number("kbd_aant", 10, 2, "Aantal");
    data::TextField kbd_prod = text("kbd_prod", 6, "Prijsgroep");

    // The product code repeats on every line of its list, so it takes the line code as well to
    // identify a row.
    data::Tag keyboard = primaryTag("keyboard", {kbd_cod, kbd_det});
};

// A customer's price tiers of a finished product in one currency: customer prices and switch prices, up to
// six tiers by the quantity ordered.
struct FKlprz : data::TableDef {
    // The nine arrays run in parallel: one index means the same tier in each of them. Indexes
    // start at 0 and column names at 1, so kp_ehpkl[2] is the column kp_ehpkl3.
    FKlprz() : TableDef("f_klprz", "Klantprijzen eindprodukten") { }
    data::TextField kp_kb = text("kp_kb", 10, "Eindprodukt");
    data::TextField kp_det = text("kp_det", 6, "Lijn");
    data::TextField kp_klt = text("kp_klt", 6, "Klant");
    data::TextField kp_klnam = text("kp_klnam", 50, "Klantnaam");
    data::TextField kp_mnt = text("kp_mnt", 6, "Munt");
    // The lowest quantity of each tier. With 1, 100 and 500 in the first three, an order of 250
    // falls in the second tier, index 1, and takes its price from kp_ehpkl[1]. Five digits limit a
    // threshold to 99999.
    std::array<data::NumField, 6> kp_van {number("kp_van1", 5, 0, "Vanaf 1"), number("kp_van2", 5, 0, "Vanaf 2"),
                                          number("kp_van3", 5, 0, "Vanaf 3"), number("kp_van4", 5, 0, "Vanaf 4"),
                                          number("kp_van5", 5, 0, "Vanaf 5"), number("kp_van6", 5, 0, "Vanaf 6")};
    // The customer set starts here with the start-up cost, followed by tooling, unit price and
    // discount. The column numbers in each list have to run from 1 to 6, because code reaches a
    // tier by its position and not by its name.
    std::array<data::NumField, 6> kp_opkl {
        number("kp_opkl1", 9, 2, "Opstart klant 1"), number("kp_opkl2", 9, 2, "Opstart klant 2"),
        number("kp_opkl3", 9, 2, "Opstart klant 3"), number("kp_opkl4", 9, 2, "Opstart klant 4"),
        number("kp_opkl5", 9, 2, "Opstart klant 5"), number("kp_opkl6", 9, 2, "Opstart klant 6")};
    std::array<data::NumField, 6> kp_toolkl {
        number("kp_toolkl1", 9, 2, "Tooling klant 1"), number("kp_toolkl2", 9, 2, "Tooling klant 2"),
        number("kp_toolkl3", 9, 2, "Tooling klant 3"), number("kp_toolkl4", 9, 2, "Tooling klant 4"),
        number("kp_toolkl5", 9, 2, "Tooling klant 5"), number("kp_toolkl6", 9, 2, "Tooling klant 6")};
    // Unit prices keep four decimals against two for the start-up and tooling costs, so 250 pieces
    // at 1.2345 make 308.625 before the amount is rounded.
    std::array<data::NumField, 6> kp_ehpkl {
        number("kp_ehpkl1", 11, 4, "Eenheidsprijs klant 1"), number("kp_ehpkl2", 11, 4, "Eenheidsprijs klant 2"),
        number("kp_ehpkl3", 11, 4, "Eenheidsprijs klant 3"), number("kp_ehpkl4", 11, 4, "Eenheidsprijs klant 4"),
        number("kp_ehpkl5", 11, 4, "Eenheidsprijs klant 5"), number("kp_ehpkl6", 11, 4, "Eenheidsprijs klant 6")};
    // One decimal only: a discount of 12.5 fits, one of 12.25 does not.
    std::array<data::NumField, 6> kp_korkl {
        number("kp_korkl1", 4, 1, "Korting klant 1"), number("kp_korkl2", 4, 1, "Korting klant 2"),
        number("kp_korkl3", 4, 1, "Korting klant 3"), number("kp_korkl4", 4, 1, "Korting klant 4"),
        number("kp_korkl5", 4, 1, "Korting klant 5"), number("kp_korkl6", 4, 1, "Korting klant 6")};
    // The switch set repeats the four columns of the customer set, with the same sizes. It has no
    // thresholds of its own: kp_van selects the tier for both sets.
    std::array<data::NumField, 6> kp_opsw {
        number("kp_opsw1", 9, 2, "Opstart switch 1"), number("kp_opsw2", 9, 2, "Opstart switch 2"),
        number("kp_opsw3", 9, 2, "Opstart switch 3"), number("kp_opsw4", 9, 2, "Opstart switch 4"),
        number("kp_opsw5", 9, 2, "Opstart switch 5"), number("kp_opsw6", 9, 2, "Opstart switch 6")};
    std::array<data::NumField, 6> kp_toolsw {
        number("kp_toolsw1", 9, 2, "Tooling switch 1"), number("kp_toolsw2", 9, 2, "Tooling switch 2"),
        number("kp_toolsw3", 9, 2, "Tooling switch 3"), number("kp_toolsw4", 9, 2, "Tooling switch 4"),
        number("kp_toolsw5", 9, 2, "Tooling switch 5"), number("kp_toolsw6", 9, 2, "Tooling switch 6")};
    std::array<data::NumField, 6> kp_ehpsw {
        number("kp_ehpsw1", 11, 4, "Eenheidsprijs switch 1"), number("kp_ehpsw2", 11, 4, "Eenheidsprijs switch 2"),
        number("kp_ehpsw3", 11, 4, "Eenheidsprijs switch 3"), number("kp_ehpsw4", 11, 4, "Eenheidsprijs switch 4"),
        number("kp_ehpsw5", 11, 4, "Eenheidsprijs switch 5"), number("kp_ehpsw6", 11, 4, "Eenheidsprijs switch 6")};
    std::array<data::NumField, 6> kp_korsw {
        number("kp_korsw1", 4, 1, "Korting switch 1"), number("kp_korsw2", 4, 1, "Korting switch 2"),
        number("kp_korsw3", 4, 1, "Korting switch 3"), number("kp_korsw4", 4, 1, "Korting switch 4"),
        number("kp_korsw5", 4, 1, "Korting switch 5"), number("kp_korsw6", 4, 1, "Korting switch 6")};

    // Identifies a price row by product and line, so it can be edited or renumbered without
    // touching customer or currency.
    data::Tag line = primaryTag("line", {kp_kb, kp_det});
    // The key for finding a price: product, customer and currency. All three are needed, since a
    // customer may have a row per currency for the same product.
    data::Tag Munt = tag("munt", {kp_kb, kp_klt, kp_mnt});
};

// The lines of a finished product's storage bin, each valued at the product's coefficient.
struct FBakpx : data::TableDef {
    // The lines hang on the product code in bk_kb, not on the bin code in kb_bak, so changing a
    // product's bin code leaves its lines attached.
    FBakpx() : TableDef("f_bakpx", "Bakjes eindprodukten") { }
    data::TextField bk_kb = text("bk_kb", 10, "Eindprodukt");
    data::TextField bk_code = text("bk_code", 6, "Lijn");
    data::TextField bk_oms = text("bk_oms", 100, "Omschrijving");
    // Whole pieces only, while the component quantities of orders and products allow two decimals.
    data::NumField bk_aant = number("bk_aant", 7, 0, "Aantal");
    data::NumField bk_prijs = number("bk_prijs", 10, 2, "Prijs");
    // The total is stored. A new quantity, price or product coefficient leaves it unchanged until
    // the line is calculated and written again.
    data::NumField bk_totaal = number("bk_totaal", 14, 2, "Totaal");

    // Line codes start afresh for each product, so bk_code is looked up together with bk_kb.
    data::Tag code = primaryTag("code", {bk_kb, bk_code});
};

// The items a bin line may be described with.
struct FDefbak : data::TableDef {
    // A bin line has room for the description but no column that refers back to def_code, so
    // rewording a definition does not reach the lines already described with it.
    FDefbak() : TableDef("f_defbak", "Definities bakjes") { }
    data::TextField def_code = text("def_code", 6, "Code");
    // As wide as bk_oms, so a description fits a bin line whole.
    data::TextField def_oms = text("def_oms", 100, "Omschrijving");

    data::Tag code = primaryTag("code", {def_code});
    // Sorted in capitals, so a search by description has to put its value in capitals as well.
    data::Tag oms = tag("oms", {upper(def_oms)});
};

// Reusable texts for the confirmation information of an order.
struct Ordinfo : data::TableDef {
    Ordinfo() : TableDef("ordinfo", "Informatie orders") { }
    data::TextField io_code = text("io_code", 6, "Code");
    data::TextField io_oms = text("io_oms", 50, "Omschrijving");
    // A memo like or_bevinfo, so a text taken into an order is not bound to a fixed column width.
    data::TextField io_info = memo("io_info", "Informatie");

    data::Tag code = primaryTag("code", {io_code});
    data::Tag oms = tag("oms", {upper(io_oms)});
};

// The references are to const, so code elsewhere uses these definitions to name tables, fields and
// tags but cannot alter them through here.
extern const FOrdpx& f_ordpx;
extern const FOrddpx& f_orddpx;
extern const FKbpx& f_kbpx;
extern const FKbdpx& f_kbdpx;
extern const FKlprz& f_klprz;
extern const FBakpx& f_bakpx;
extern const FDefbak& f_defbak;
extern const Ordinfo& ordinfo;

} // namespace orv::schema
