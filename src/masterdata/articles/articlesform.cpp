/*
 * Builds the whole article form in one constructor and keeps its derived purchase fields in step
 * afterwards. The constructor prepares the row sources, the supplier lines with their link to the
 * article, the rules for a new key, the pages and the menus, and ties the controls to the short
 * methods that follow it. The methods that store derived amounts or unit names work only in the
 * Edit state, on the form's record or on the current supplier line. Amounts in a foreign currency
 * all pass through routines::PrMunt with today's date, and a conversion without a result becomes
 * zero. Lookups made beside the form's own row use work areas with names of their own, all opened
 * in the form's data session.
 */
#include "masterdata/articles/articlesform.h"

#include "framework/actionmenu.h"
#include "framework/codecombo.h"
#include "framework/descriptionbox.h"
#include "framework/detailgrid.h"
#include "masterdata/articles/prices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"
#include "routines/currency.h"
#include "routines/prices.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace orv::masterdata {

using namespace ui::layout;
using schema::f_arpx;
using schema::f_larpx;

namespace {

const QString kLocked = QStringLiteral("Record wordt gewijzigd door een andere gebruiker !");

// When no perUser function is installed every key counts as granted; only an installed one can
// refuse. The answer is asked anew at each call, so a condition that calls this from a lambda
// follows the current rights.
bool allowed(const QString& key)
{
    const auto& app = session::app();
    return !app.perUser || app.perUser(key, false);
}

// Only one field is given to the source, so the article stores the name of the unit itself and not
// a code; unitChosen relies on that when it seeks the unit by ar_nve. The lambda keeps a reference
// to the session, which must outlive every combo built on it.
ui::RowSource unitNames(data::DataSession& s)
{
    return ui::RowSource::table(
        [&s]() -> data::Area* {
            auto& a = s.open(schema::f_ehpx, QStringLiteral("md_units"));
            a.setOrder(schema::f_ehpx.omn);
            return &a;
        },
        schema::f_ehpx.eh_omn);
}

// What the form shows without storing it: the net price of the supplier article chosen.
struct ShownValues : data::TableDef {
    ShownValues() : TableDef("artikels_shown", "Artikels") { }
    data::NumField netto = number("netto", 14, 3, "Netto Akp");
    // Filled by showNetPrice with the currency name of the current supplier line.
    data::TextField muntnaam = text("muntnaam", 20, "Munt");
};

const ShownValues& shown()
{
    // Built at the first call and shared by every articles form. The controls are bound to its
    // fields, so it must stay alive and in place as long as a form exists.
    static const ShownValues v;
    return v;
}

// The name of the article's purchase currency, looked up at every refresh.
ui::ControlSpec purchaseCurrencyBox(const std::function<QString()>& code)
{
    // The code comes from a callback and not as a value, because the article shown changes while
    // the box stays the same. The cast lets the table settings be made only on a real
    // DescriptionBox.
    return framework::description().name(QStringLiteral("ar_muntnaam")).configure([code](ui::Control& c) {
        if (auto* d = dynamic_cast<framework::DescriptionBox*>(&c)) {
            d->table = &schema::mntpx;
            d->mainIndex = schema::mntpx.mntcod.index;
            d->updateField = QStringLiteral("mntpx.mt_munt");
            d->updateCode = code;
        }
        // Fixed at six wide letters in the box's own font, so that a longer or shorter currency
        // name does not shift the rest of the price row.
        if (QWidget* w = c.widget())
            w->setFixedWidth(w->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")));
    });
}

// The pages wait while a new key is typed: the form refreshes its details at every change of state.
class PagesVeil final : public framework::Detail {
public:
    // A detail without rows: storing, requerying and deleting do nothing, and it is registered
    // only for the refresh call that details receive.
    explicit PagesVeil(ui::FormWindow& form) : form_(form) { }
    void requery(bool) override { }
    void store() override { }
    void deleteAll(bool) override { }
    void refresh() override
    {
        // The pages are looked up at every refresh because this detail is added before build()
        // creates them; a refresh that finds none does nothing.
        if (auto* pages = form_.findChild<QTabWidget*>(QStringLiteral("pages")))
            pages->setVisible(form_.state() != ui::FormState::NewKey);
    }

private:
    ui::FormWindow& form_;
};

} // namespace

ArticlesForm::ArticlesForm() : DataForm(QStringLiteral("artikels"), f_arpx, f_arpx.arcod)
{
    setCaption(QStringLiteral("Artikels"));
    // Two orders are in use: a typed key is found through arcod, while moving from article to
    // article follows gromn.
    navIndex = f_arpx.gromn.index;
    lookupForm = QStringLiteral("serart");
    filterForm = QStringLiteral("filtart");
    printForm = QStringLiteral("prtart2");
    // Both settings are read once and copied into the lambdas below, so a change of the system
    // settings reaches only a form opened afterwards.
    const bool samart = session::msys()[session::ms.ms_samart];
    const bool hoev = session::msys()[session::ms.ms_hoev];
    auto& s = dataSession();
    // Two fields are given here, the description to show and the code to store: the user picks
    // gr_oms and ar_grc receives gr_cod. The currencies and price groups below work the same way.
    auto groups = ui::RowSource::table(
        [&s]() -> data::Area* {
            auto& a = s.open(schema::f_grpx, QStringLiteral("md_groups"));
            a.setOrder(schema::f_grpx.groms);
            return &a;
        },
        schema::f_grpx.gr_oms, schema::f_grpx.gr_cod);
    auto currencies = ui::RowSource::table(
        [&s]() -> data::Area* {
            auto& a = s.open(schema::mntpx, QStringLiteral("md_currencies"));
            a.setOrder(schema::mntpx.mntcod);
            return &a;
        },
        schema::mntpx.mt_munt, schema::mntpx.mt_cod);
    auto priceGroups = ui::RowSource::table(
        [&s]() -> data::Area* {
            auto& a = s.open(schema::f_artpg, QStringLiteral("md_pricegroups"));
            a.setOrder(schema::f_artpg.prijsgroep);
            return &a;
        },
        schema::f_artpg.ap_oms, schema::f_artpg.ap_cod);

    // The supplier articles: every change is written to its row at once, independent of the article's
    // own save and undo; a deleted article keeps them.
    supplierLines_ = &addDetail<framework::DetailGrid>(*this, f_larpx, QStringLiteral("vwlarpx"));
    auto& sl = *supplierLines_;
    sl.columns = {ui::GridColumn::of(f_larpx.lar_levnam).withCaption(QStringLiteral("Leverancier"))};
    sl.stretchColumn = 0;
    sl.gridRows = 5;
    sl.allowinsert = false;
    sl.automaticEnter = false;
    // The net price and the currency name are not part of the row, so moving to another line has
    // to work them out again.
    sl.changeline = [this] { showNetPrice(); };
    auto& lc = sl.controller();
    lc.offline = false;
    lc.ordered = false;
    lc.copylast = true;
    lc.codeField(f_larpx.lar_det);
    // The two lists go by position: ar_grc belongs to lar_grc and ar_cod to lar_cod. The values
    // come from a callback, so the lines follow whichever article the record holds at that moment.
    lc.link({f_larpx.lar_grc, f_larpx.lar_cod}, [this] {
        return std::vector<Value> {record()[f_arpx.ar_grc], record()[f_arpx.ar_cod]};
    });
    // A line gets the group and code of the article, without which the link above would not find
    // it again, and starts in the currency of the system settings.
    lc.setkey = [this](data::Record& r) {
        r.set(f_larpx.lar_grc, record()[f_arpx.ar_grc]);
        r.set(f_larpx.lar_cod, record()[f_arpx.ar_cod]);
        r.set(f_larpx.lar_munt, session::msys()[session::ms.ms_munt]);
    };
    keepFromStore(sl);
    addDetail<PagesVeil>(*this);

    // The key is the group of the combo and the code typed; a group chosen in the lookup goes to the combo.
    auto keySpec = key(f_arpx.ar_cod)
                       .with([this](framework::KeyInput& k) {
                           k.tableGroep = [this] { return groupTyped(); };
                           k.setGroep = [this](const QString& g) {
                               // The group is shown and then committed, so that it counts as if
                               // the user had chosen it in the combo; groupTyped reads it back
                               // from there.
                               if (auto* c = control(QStringLiteral("groep"))) {
                                   c->display(Value(text::trimRight(g)));
                                   c->commit();
                               }
                           };
                           k.retGroep = true;
                       })
                       .upper()
                       .validate([this](const Value& v) -> Refusal {
                           // The checks below concern only a key being typed for a new or other
                           // article; in every other state the value passes at once.
                           if (state() != ui::FormState::NewKey)
                               return {};
                           const QString code = text::trim(v.text()).toUpper();
                           if (code.isEmpty())
                               return {}; // accepted without effect: the form stays on the new key
                           if (text::trim(groupTyped()).isEmpty())
                               return Refusal::because(QStringLiteral("Groepscode mag niet leeg gelaten worden"));
                           // The index key is the group at a fixed width of three followed by the
                           // code. Group "AB" with code "X1" gives "AB X1"; without the padding
                           // the seek would look for "ABX1" and miss the article.
                           const QString full = groupTyped().leftJustified(3, QLatin1Char(' '), true) + code;
                           // The question comes only when the bevcre setting is on and no row
                           // holds the key. A deleted article still holds its key, so its code is
                           // passed on without the question. Answering no refuses without a
                           // message, since the user has just decided it.
                           if (session::app().bevcre && !keyHeld(full)
                               && !ui::ask(QStringLiteral("Code bestaat niet, wenst u ze aan te maken")))
                               return Refusal::silent();
                           // Only the code is handed over, not the padded key; the group stays in
                           // its combo.
                           return acceptKey(code);
                       });

    // The group can be changed only while a key is typed, because it is the first part of the key
    // under which the article and its supplier lines are stored.
    auto header = Row {
        ui::combo(f_arpx.ar_grc, groups).name(QStringLiteral("groep")).editWhen(ui::EditWhen::NewKey),
        keySpec,
        ui::readOnlyText(f_arpx.ar_omn).name(QStringLiteral("oms_header")),
    };
    // The tick and the button take turns. The tick can be changed only while the key is typed, and
    // initValues carries it into the new record; the button appears in the other states and works
    // only for an article whose tick is set. Without the samart setting none of the three is
    // shown.
    auto composite = Row {
        ui::check(f_arpx.ar_bvkp, QStringLiteral("Samengesteld artikel     "))
            .editWhen(ui::EditWhen::NewKey)
            .showOnlyIf([samart] { return samart; }),
        ui::button(QStringLiteral("..."), [this] { openComposition(); })
            .name(QStringLiteral("composition"))
            .editWhen(ui::EditWhen::Always)
            .showOnlyIf([this, samart] { return samart && state() != ui::FormState::NewKey; })
            .editOnlyIf([this] { return record()[f_arpx.ar_bvkp]; }),
        ui::label(QStringLiteral("Samenstelling")).name(QStringLiteral("book")).showOnlyIf([this, samart] {
            // The label tells that the article already has a composition code, which
            // openComposition stores at the first press of the button.
            return samart && !text::trim(record()[f_arpx.ar_link]).isEmpty();
        }),
        Stretch {},
    };

    // Several fields here depend on each other. Leaving the description refreshes the controls, so
    // that the read-only copy in the header shows the new text. Choosing a unit runs unitChosen,
    // which fills the three read-only names beside it. A supplier number is filled with zeros to
    // six positions, so 12 becomes 000012 and matches the stored key.
    auto general = Group {
        QStringLiteral("Algemene gegevens"),
        Row {Form {
                 {"Omschrijving", ui::text(f_arpx.ar_omn).onLeave([this] { refreshControls(); })},
                 {"Oms. Frans", ui::text(f_arpx.ar_omf)},
                 {"Oms. Engels", ui::text(f_arpx.ar_ome)},
                 {"Oms. Duits", ui::text(f_arpx.ar_omd)},
                 {"Leverancier",
                  Row {key(f_arpx.ar_lev, schema::lvpx.lvcod)
                           .lookup(QStringLiteral("serlev"))
                           .dataForm(QStringLiteral("leveran"))
                           .zeroFill(6)
                           .describe(QStringLiteral("lv_nam"), QStringLiteral("lvpx.lv_nam")),
                       framework::description().name(QStringLiteral("lv_nam"))}},
                 {"Eenheid",
                  Row {ui::combo(f_arpx.ar_nve, unitNames(s)).allowEmpty().onChange([this] { unitChosen(); }),
                       ui::text(f_arpx.ar_fve).readOnly(), ui::text(f_arpx.ar_eve).readOnly(),
                       ui::text(f_arpx.ar_dve).readOnly()}},
                 {"Btwpercent", framework::vatCombo(f_arpx.ar_btw)},
                 {"Stockartikel", ui::check(f_arpx.ar_voorraad).onLeave([this] { refreshControls(); })},
                 {"Prijsgroep", ui::combo(f_arpx.ar_prgroep, priceGroups).allowEmpty()},
                 {"Creatie", Row {ui::text(f_arpx.ar_creatie).readOnly(), ui::date(f_arpx.ar_datc).readOnly()}},
                 {"Gewijzigd", Row {ui::text(f_arpx.ar_wijzig).readOnly(), ui::date(f_arpx.ar_datw).readOnly()}},
                 {"Laatste verkoop", ui::date(f_arpx.ar_datv).readOnly()},
             },
             Form {
                 {"Merk", ui::text(f_arpx.ar_merk)},
                 {"Fabricagecode", ui::text(f_arpx.ar_fabcode)},
                 {"Intrastatcode", ui::text(f_arpx.ar_intra)},
                 {"Gewicht", Row {ui::number(f_arpx.ar_gew), ui::label(QStringLiteral("Kg"))}},
                 {"Imputatienummer", key(f_arpx.ar_imp, schema::rkpx.code).lookup(QStringLiteral("serimp")).upper()},
                 {"type", framework::codeList(f_arpx.ar_type, session::lists().tArtType)},
                 {"Barcode", ui::text(f_arpx.ar_barcode)},
                 {"Pl. Magazijn", ui::text(f_arpx.ar_magazijn)},
                 {"", ui::check(f_arpx.ar_hoev, QStringLiteral("Input zonder vast eenheidsgewicht")).showOnlyIf([hoev] {
                      return hoev;
                  })},
                 {hoev ? "Eenheid voorrd" : "",
                  ui::combo(f_arpx.ar_vreh, unitNames(s)).allowEmpty().showOnlyIf([hoev] { return hoev; })},
                 {"leeggoed",
                  key(f_arpx.ar_leeg, schema::f_lgpx.code)
                      .lookup(QStringLiteral("serleeg"))
                      .dataForm(QStringLiteral("leeg"))
                      .upper()},
                 {"", ui::check(f_arpx.ar_goed, QStringLiteral("Goedgekeurd")).editOnlyIf([] {
                      // Everybody sees the approval tick, but only a user with the right ARTKEUR
                      // can change it.
                      return allowed(QStringLiteral("ARTKEUR"));
                  })},
             }}};

    auto stock = Group {QStringLiteral("Voorraadgegevens"),
                        Form {
                            {"Gewenste voorraad", ui::number(f_arpx.ar_gwvr)},
                            {"Actuele voorraad", ui::number(f_arpx.ar_actvr)},
                        }};

    auto invoicingTypes = ui::RowSource::table(
        [&s]() -> data::Area* {
            auto& a = s.open(schema::arttype, QStringLiteral("md_invoicingtypes"));
            a.setOrder(schema::arttype.code);
            return &a;
        },
        schema::arttype.at_oms, schema::arttype.at_code);
    // Passes on the currency code of the record as it is at each refresh, so the name follows a
    // change of ar_munt before the article is saved.
    auto purchaseCurrency = [this] { return purchaseCurrencyBox([this] { return record()[f_arpx.ar_munt]; }); };
    // The read-only amounts are derived from the ones typed: a single price renews only its own
    // copy, the start cost only its own, but the conversion factor and the currency renew them all
    // through breaksAll. ar_ake and ar_nve each appear twice on this page, so the second control
    // of each gets a name of its own.
    auto priceInfo = Group {
        QStringLiteral("Aankoop excl. btw"),
        Column {
            Form {
                {"Verrekenffactor Akp",
                 Row {ui::number(f_arpx.ar_convfact).onChange([this] { breaksAll(); }),
                      ui::label(QStringLiteral("van")),
                      ui::combo(f_arpx.ar_ake, unitNames(s)).allowEmpty().onChange([this] { refreshControls(); }),
                      ui::label(QStringLiteral("naar")), ui::text(f_arpx.ar_nve).readOnly()}},
                {"Munt voor AK prijzen",
                 ui::combo(f_arpx.ar_munt, currencies).allowEmpty().onChange([this] { breaksAll(); })},
                {"EHP Vanaf",
                 Row {ui::number(f_arpx.ar_vanaf1), ui::number(f_arpx.ar_vanaf2), ui::number(f_arpx.ar_vanaf3),
                      ui::number(f_arpx.ar_vanaf4), ui::number(f_arpx.ar_vanaf5)}},
                {"AKP",
                 Row {ui::number(f_arpx.ar_akp1).onChange([this] { breakCopy(0); }),
                      ui::number(f_arpx.ar_akp2).onChange([this] { breakCopy(1); }),
                      ui::number(f_arpx.ar_akp3).onChange([this] { breakCopy(2); }),
                      ui::number(f_arpx.ar_akp4).onChange([this] { breakCopy(3); }),
                      ui::number(f_arpx.ar_akp5).onChange([this] { breakCopy(4); }), purchaseCurrency(),
                      ui::label(QStringLiteral("PER")),
                      ui::text(f_arpx.ar_ake).readOnly().name(QStringLiteral("per_ake"))}},
                {"AKP " + session::msys()[session::ms.ms_muntafk],
                 Row {ui::number(f_arpx.ar_akp1bef).readOnly(), ui::number(f_arpx.ar_akp2bef).readOnly(),
                      ui::number(f_arpx.ar_akp3bef).readOnly(), ui::number(f_arpx.ar_akp4bef).readOnly(),
                      ui::number(f_arpx.ar_akp5bef).readOnly(), ui::label(QStringLiteral("PER")),
                      ui::text(f_arpx.ar_nve).readOnly().name(QStringLiteral("per_nve"))}},
                {"Opstartkost",
                 Row {ui::number(f_arpx.ar_opstart).onChange([this] { startCopy(); }),
                      ui::number(f_arpx.ar_opstartbef).readOnly()}},
                {"Facturatie type", ui::combo(f_arpx.ar_artype, invoicingTypes).allowEmpty()},
            },
            Stretch {},
        }};

    auto lineSupplier = key(f_larpx.lar_lev, schema::lvpx.lvcod)
                            .lookup(QStringLiteral("serlev"))
                            .dataForm(QStringLiteral("leveran"))
                            .zeroFill(6)
                            .describe(QStringLiteral("lar_levnam"), QStringLiteral("lvpx.lv_nam"))
                            .onChange([this] {
                                // The grid shows the supplier's name, not the number, so it is
                                // redrawn when another supplier is chosen.
                                if (auto* g = supplierLines_->grid())
                                    g->refreshGrid();
                            });
    // Laid out by the detail grid, because these controls edit the current supplier line and not
    // the article. A new discount touches only the net price shown, so it goes straight to
    // showNetPrice; a new gross price or currency first changes the stored lar_btp and therefore
    // goes through linePrice.
    auto purchase = supplierLines_->layout(Row {
        Form {
            {"Leverancier", Row {lineSupplier, framework::description(f_larpx.lar_levnam)}},
            {"Referentie", ui::text(f_larpx.lar_ref)},
            {"Korting", ui::number(f_larpx.lar_kor).onChange([this] { showNetPrice(); })},
            {"Prijs Eenh", ui::combo(f_larpx.lar_ake, unitNames(s)).allowEmpty()},
            {"Bestel hoev", ui::number(f_larpx.lar_vpe)},
        },
        Form {
            {"Brutoprijs",
             Row {ui::number(f_larpx.lar_akpvv).onChange([this] { linePrice(); }), ui::label(QStringLiteral("in")),
                  ui::readOnlyText(shown().muntnaam).name(QStringLiteral("lar_muntnaam"))}},
            {"Munt AKP", ui::combo(f_larpx.lar_munt, currencies).allowEmpty().onChange([this] { linePrice(); })},
            {"Aankoopprijs",
             Row {ui::number(f_larpx.lar_btp).readOnly(),
                  ui::label(session::msys()[session::ms.ms_muntafk]).name(QStringLiteral("muntafk"))}},
            {"Netto Akp", ui::number(shown().netto).readOnly().name(QStringLiteral("netto"))},
            {"Laatste ak dat", ui::date(f_larpx.lar_akdat).readOnly()},
        },
        Stretch {},
    });

    // Comes after all the specifications it puts together and after the details. The tooltips at
    // the end of the constructor come after it in turn.
    build(Column {
        Form {{"Artikel", header}},
        composite,
        Pages {
            Page {QStringLiteral("&Gegevens"), general, QStringLiteral("gegevens")},
            Page {QStringLiteral("&Voorraad"), Column {stock, Stretch {}}, QStringLiteral("voorraad")},
            Page {QStringLiteral("&Aankoop"), purchase, QStringLiteral("aankoop")},
            Page {QStringLiteral("&Prijsinfo"), priceInfo, QStringLiteral("prijsinfo")},
            Page {QStringLiteral("&Info"), ui::memo(f_arpx.ar_info, 12), QStringLiteral("info")},
        },
    });

    // Read once: whether the menu has the approval entry at all is settled when the form is built,
    // unlike the UPDART condition, which is evaluated each time.
    const bool keur = allowed(QStringLiteral("ARTKEUR"));
    // Passed to the actions as the condition under which they are switched off. The operations
    // behind them work on stored articles, so they wait until no key or edit is open on the form.
    auto notBrowsing = [this] { return state() != ui::FormState::Browse; };
    actions().addSeparator(notBrowsing);
    actions().addForm(QStringLiteral("Herbereken prz"), QStringLiteral("updprz"), {}, notBrowsing);
    actions().addForm(QStringLiteral("Aanpassen art "), QStringLiteral("updart"), {},
                      [notBrowsing] { return notBrowsing() || !allowed(QStringLiteral("UPDART")); });
    // Gives the key as one string, group and code together; the stock movements below take the two
    // as separate values instead.
    auto key = [this] { return std::vector<Value> {Value(shownKey())}; };
    actions().addForm(QStringLiteral("Keyboards ..  "), QStringLiteral("artkb"), key, notBrowsing);
    actions().addForm(QStringLiteral("Orders ..  "), QStringLiteral("artord"), key, notBrowsing);
    actions().addForm(
        QStringLiteral("Voorraadbewegingen .."), QStringLiteral("bewart"),
        [this] {
            return std::vector<Value> {Value(record()[f_arpx.ar_grc]), Value(record()[f_arpx.ar_cod])};
        },
        notBrowsing);
    if (keur)
        actions().addForm(QStringLiteral("Goedkeuren"), QStringLiteral("artkeur"), {}, notBrowsing);

    // The progress window is captured by reference and lives until the lambda ends, so it is there
    // for every callback made during the calculation.
    contextMenu_.add(QStringLiteral("Herbereken ALLE prijzen"), [this] {
        ui::Progress p(QStringLiteral("Even geduld. Aanpassing prijzen ..."), 100);
        routines::UpdatePrijzen(dataSession(), compositionSettings(), [&p](int pct) {
            p.setText(QStringLiteral("Even geduld. Aanpassing prijzen (%1 %)...").arg(pct));
            p.setValue(pct);
        });
        // The calculation changes rows behind the form's back; reading the article again keeps old
        // prices from staying on the screen.
        nvreread();
    });
    // Depends on the right UPDART and on the dialog not being open already, both asked at the
    // moment the menu is used.
    contextMenu_.add(
        QStringLiteral("Selectief Aanpassen artikels"),
        [] { ui::FormRegistry::instance().open(QStringLiteral("updart")); },
        [] { return !allowed(QStringLiteral("UPDART")); },
        [] { return !ui::FormRegistry::instance().isOpen(QStringLiteral("updart")); });

    if (auto* b = supplierLines_->newButton())
        b->setToolTip(QStringLiteral("Nieuw leveranciersartikel toevoegen (CTRL - PgUp)"));
    if (auto* b = supplierLines_->deleteButton())
        b->setToolTip(QStringLiteral("Schrap dit leveranciersartikel (CTRL - DEL)"));
}

// The form's own menu belongs to browsing only; in the other states the event goes to the base
// class.
void ArticlesForm::contextMenuEvent(QContextMenuEvent* e)
{
    if (state() != ui::FormState::Browse) {
        DataForm::contextMenuEvent(e);
        return;
    }
    // popup() returns while the menu is still on the screen, so the smart pointer must let go of
    // it; otherwise the menu would be destroyed at the end of this method. From here Qt owns it
    // and deletes it when it closes.
    auto* m = contextMenu_.build(this).release();
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->popup(e->globalPos());
    e->accept();
}

// Works out lar_btp from the gross price and the currency of the line. Without a current line
// there is nothing to write to, and outside editing a change of the control must not alter the
// stored row.
void ArticlesForm::linePrice()
{
    if (state() != ui::FormState::Edit || supplierLines_->controller().lines().eof())
        return;
    auto& lines = supplierLines_->controller().lines();
    const auto gross = routines::PrMunt(dataSession(), currencySettings(), clock::today(),
                                        lines.current()[f_larpx.lar_munt], lines.current()[f_larpx.lar_akpvv], true);
    // Without a conversion the price becomes zero rather than keeping the amount of the previous
    // currency. It has to be set before showNetPrice, which starts from it.
    lines.setValue(f_larpx.lar_btp.index, Value(gross.value_or(Decimal())));
    showNetPrice();
}

// Runs when the list moves to another line, when the discount changes and at the end of linePrice.
// It stores nothing in the line, so unlike linePrice it may run in every state.
void ArticlesForm::showNetPrice()
{
    auto& lines = supplierLines_->controller().lines();
    const bool none = lines.eof();
    // At the end of the list this is not a usable line; every read of it below is behind the test
    // on none.
    const data::Record& line = lines.current();
    // Shown values of their own: written where the controls read them, so that a refresh shows them too.
    auto show = [this](const char* name, const Value& v) {
        if (auto* c = control(QString::fromLatin1(name))) {
            c->binding().write(v);
            c->load();
        }
    };
    // Starts from lar_btp, the price already converted, and not from the gross price, so the net
    // price is in the same currency as the purchase price above it.
    show("netto", Value(none ? Decimal() : routines::MinPercent(line[f_larpx.lar_btp], line[f_larpx.lar_kor])));
    QString currency;
    if (!none) {
        // A work area of its own, so that the seek does not move the one from which the currency
        // combos read their list.
        auto& m = dataSession().open(schema::mntpx, QStringLiteral("md_line_currency"));
        m.setOrder(schema::mntpx.mntcod);
        // A code that is not found leaves the name empty, which clears the name of the previous
        // line.
        if (m.seek(line[f_larpx.lar_munt], true))
            currency = text::trim(m[schema::mntpx.mt_munt]);
    }
    show("lar_muntnaam", Value(currency));
    // These two are stored fields of the line. They are loaded again so that they show the same
    // row as the net price, also after linePrice has written lar_btp past its control.
    for (const char* n : {"lar_btp", "lar_kor"})
        if (auto* c = control(QString::fromLatin1(n)))
            c->load();
}

bool ArticlesForm::keyHeld(const QString& key)
{
    // A separate area, so that testing a key does not move the article on which the form stands.
    auto& a = dataSession().open(f_arpx, QStringLiteral("md_key_arpx"));
    a.setOrder(f_arpx.arcod);
    // The setting belongs to the whole session and not to this area, so it is switched on just for
    // the seek and then put back as it was found.
    const bool was = dataSession().showDeleted();
    dataSession().setShowDeleted(true);
    const bool held = a.seek(key, true);
    dataSession().setShowDeleted(was);
    return held;
}

// The combo goes first: while a key is typed the group may stand only on the screen, and the
// record can still hold that of the former article. The record serves when there is no combo or it
// shows no value.
QString ArticlesForm::groupTyped() const
{
    if (auto* c = control(QStringLiteral("groep")))
        if (auto v = c->displayed())
            return v->text();
    return record()[f_arpx.ar_grc];
}

void ArticlesForm::initValues()
{
    const auto& ms = session::ms;
    const auto& sys = session::msys();
    data::Record& r = record();
    r.set(f_arpx.ar_btw, QStringLiteral("3"));
    r.set(f_arpx.ar_voorraad, true);
    // A composite article is one whose box was ticked while its key was typed.
    bool composite = false;
    // Read from the control, since the record of the new article does not have the tick yet.
    // Without the samart setting the article is never composite.
    if (sys[ms.ms_samart])
        if (auto* c = control(QStringLiteral("ar_bvkp")))
            if (auto v = c->displayed())
                composite = v->logical();
    r.set(f_arpx.ar_bvkp, composite);
    r.set(f_arpx.ar_prijsbep, Decimal(1));
    r.set(f_arpx.ar_datc, clock::today());
    r.set(f_arpx.ar_creatie, session::app().user);
    // The price group, the currency below and ar_hoev are taken from the system settings; the user
    // can still change them before saving.
    r.set(f_arpx.ar_prgroep, sys[ms.ms_artprgroep]);
    r.set(f_arpx.ar_type, QStringLiteral("C"));
    r.set(f_arpx.ar_munt, sys[ms.ms_munt]);
    r.set(f_arpx.ar_hoev, static_cast<bool>(sys[ms.ms_hoev]));
}

// Stamps the record with the date and the user before it is written, so that the stamp is saved
// together with the changes. It never refuses a save.
bool ArticlesForm::beforeSave()
{
    record().set(f_arpx.ar_datw, clock::today());
    record().set(f_arpx.ar_wijzig, session::app().user);
    return true;
}

// Copies the French, English and German names of the chosen unit into the article. They are
// copies: a later change in the unit table does not reach an article until its unit is chosen
// again.
void ArticlesForm::unitChosen()
{
    if (state() != ui::FormState::Edit)
        return;
    auto& units = dataSession().open(schema::f_ehpx, QStringLiteral("md_unit_rule"));
    units.setOrder(schema::f_ehpx.omn);
    // For a unit not in the table the names already in the article stay.
    if (!units.seek(record()[f_arpx.ar_nve], true))
        return;
    record().set(f_arpx.ar_fve, units[schema::f_ehpx.eh_omf]);
    record().set(f_arpx.ar_eve, units[schema::f_ehpx.eh_ome]);
    record().set(f_arpx.ar_dve, units[schema::f_ehpx.eh_omd]);
    // Without a conversion factor purchase and sale use the same unit, so the purchase unit
    // follows. Once a factor is filled in the two may differ, and the purchase unit chosen by the
    // user is left alone.
    if (record()[f_arpx.ar_convfact].isZero())
        record().set(f_arpx.ar_ake, record()[f_arpx.ar_nve]);
    refreshControls();
}

// Converts one of the five purchase prices, n running from 0 to 4, to the sales unit and the base
// currency. The result depends on the price, the factor and the currency, so a change in any of
// them has to end here.
void ArticlesForm::breakCopy(size_t n)
{
    if (state() != ui::FormState::Edit)
        return;
    // Both arrays must keep the same order, as n picks the price from one and its copy from the
    // other. A value of n above 4 makes at() throw.
    static const std::array<const data::NumField*, 5> prices
        = {&f_arpx.ar_akp1, &f_arpx.ar_akp2, &f_arpx.ar_akp3, &f_arpx.ar_akp4, &f_arpx.ar_akp5};
    static const std::array<const data::NumField*, 5> copies
        = {&f_arpx.ar_akp1bef, &f_arpx.ar_akp2bef, &f_arpx.ar_akp3bef, &f_arpx.ar_akp4bef, &f_arpx.ar_akp5bef};
    const Decimal factor = record()[f_arpx.ar_convfact];
    Decimal amount = record()[*prices.at(n)];
    // A factor of zero means no conversion and not a price of zero. With a price of 2.50 and a
    // factor of 12 the amount is 30.00 before the currency is applied.
    if (!factor.isZero())
        amount = amount * factor;
    const auto c
        = routines::PrMunt(dataSession(), currencySettings(), clock::today(), record()[f_arpx.ar_munt], amount, true);
    // Without a usable rate the copy becomes zero, so that no amount from an earlier currency
    // stays beside the new price.
    record().set(*copies.at(n), c.value_or(Decimal()));
    refreshControls();
}

// Converts the start cost by currency only. The factor is left out, because this amount is not a
// price per unit.
void ArticlesForm::startCopy()
{
    if (state() != ui::FormState::Edit)
        return;
    const auto c = routines::PrMunt(dataSession(), currencySettings(), clock::today(), record()[f_arpx.ar_munt],
                                    record()[f_arpx.ar_opstart], true);
    record().set(f_arpx.ar_opstartbef, c.value_or(Decimal()));
    refreshControls();
}

void ArticlesForm::breaksAll()
{
    // The bound is the number of prices in breakCopy and must change along with its arrays.
    for (size_t n = 0; n < 5; ++n)
        breakCopy(n);
    startCopy();
}

bool ArticlesForm::openComposition()
{
    data::WorkArea& a = area();
    QString link;
    if (state() == ui::FormState::Browse) {
        // Browsing: the code is stored at once, under the row's lock, and made only when the row read
        // again still has none, so that two workstations never make two compositions.
        if (!a.tryLock()) {
            ui::showMessage(kLocked, ui::MessageType::Warning);
            return false;
        }
        // Read only after the lock is held, and from the row instead of the form's record, which
        // may have been read before another workstation stored a code.
        link = text::trim(a[f_arpx.ar_link]);
        if (link.isEmpty()) {
            link = newCompositionCode(dataSession());
            a.set(f_arpx.ar_link, link);
            // The commit comes before the unlock, so the next workstation to get the lock finds
            // the code and does not make a second one.
            a.commit();
        }
        a.unlock();
        // The form's record is separate from the row just stored and needs the code too, both for
        // the label and for a later edit.
        record().set(f_arpx.ar_link, link);
    } else {
        link = text::trim(record()[f_arpx.ar_link]);
        if (link.isEmpty()) {
            link = newCompositionCode(dataSession());
            record().set(f_arpx.ar_link, link);
            // Stored at once, under the lock of this edit: the editor writes its lines now, and an Undo of
            // the article must not leave them without their article.
            auto& db = dataSession().database();
            // A record without a row number of its own falls back on the row on which the area
            // stands.
            const qint64 recno = record().recno() > 0 ? record().recno() : a.recno();
            if (auto stored = db.readRow(f_arpx, recno)) {
                data::Record row = *stored;
                // The row is read fresh and its change marks are cleared, so that the composition
                // code is the only change written. The other fields the user has edited stay
                // unsaved and can still be undone.
                row.clearChanges();
                row.set(f_arpx.ar_link, link);
                db.updateRow(f_arpx, row, nullptr);
            }
        }
    }
    // Before the editor opens, so that the label behind it already shows that the article has a
    // composition.
    refreshControls();
    // The values go by position, so their order and the empty ones in between must be kept.
    ui::FormRegistry::instance().openModal(QStringLiteral("artdetl"),
                                           {Value(link), Value(record()[f_arpx.ar_omn]), Value(QString()),
                                            Value(clock::today()), Value(QString()), Value(QString()), Value(),
                                            Value(QStringLiteral("N"))});
    return true;
}

} // namespace orv::masterdata
