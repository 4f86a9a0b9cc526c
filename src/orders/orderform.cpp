/*
 * Runs the customer order screen: the base form edits the header record, a document body handles
 * the component lines, and the order rules work out prices and balance as fields change. A change
 * handler typically alters the record through those rules and then refreshes the controls. Saving
 * and undoing are spread over hooks called by the base form, which pass their findings on in
 * toolingNote_ and undoneNew_. The body also keeps a note of entry for a new number, which is
 * dropped in the same transaction that stores the order or gives the number back.
 */
#include "orders/orderform.h"

#include "documents/fields.h"
#include "framework/actionmenu.h"
#include "framework/codecombo.h"
#include "framework/descriptionbox.h"
#include "framework/detailgrid.h"
#include "framework/document.h"
#include "framework/linecontroller.h"
#include "framework/pageframe.h"
#include "masterdata/addresses.h"
#include "orders/fields.h"
#include "orders/rules.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/records.h"
#include "routines/scoped.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace orv::orders {

namespace {

using namespace ui::layout;
using data::Record;
using namespace orv::schema;
using ui::MessageType;

const FOrdpx& o = f_ordpx;

// The rows of a code table as a drop-down: the text shown (upper-cased when asked), in text order, storing
// the code.
ui::RowSource codes(data::DataSession& session, ui::FieldRef shown, ui::FieldRef bound, bool upper = false)
{
    // The session is held by reference and has to outlive the row source; the other arguments are
    // copied into the callback.
    return ui::RowSource::query([&session, shown, bound, upper](const std::vector<Value>&) {
        data::Query q(session.database());
        auto t = q.from(*shown.table);
        data::Col text {t.alias(), shown.table, shown.index};
        // Changes the column expression before it is both selected and sorted on, so the list's
        // order agrees with the text shown: "abc" is listed and sorted as "ABC".
        if (upper)
            text = text.upperCased();
        // The text is selected first and the code second.
        q.select(text, QStringLiteral("shown")).select(data::Col {t.alias(), bound.table, bound.index});
        q.orderBy(text);
        return q.run(QStringLiteral("_list"));
    });
}

// A year or week: a number without thousands separators.
ui::ControlSpec plain(ui::FieldRef field)
{
    // The switch belongs to TextBox while configure hands over a general Control, hence the cast;
    // a control of another class is left as it is. A year then shows as 2024, without a separator
    // after the 2.
    return ui::number(field).configure([](ui::Control& c) {
        if (auto* box = dynamic_cast<ui::TextBox*>(&c))
            box->thousands = false;
    });
}

// Type "T" decides which price fields are open: the tooling cost for such an order, the start-up
// cost and unit price for the other types. It also keeps productChosen from adding components.
bool isTooling(const Record& r)
{
    return text::trim(r[f_ordpx.or_type]) == QLatin1StringView("T");
}

} // namespace

OrderForm::OrderForm() : DataForm(QStringLiteral("order"), f_ordpx, f_ordpx.code)
{
    setCaption(QStringLiteral("Klantenorder"));
    lookupForm = QStringLiteral("serord");
    printForm = QStringLiteral("prtord2");
    printDoc = true;
    data::DataSession& s = dataSession();

    // The component lines are a document's lines that book nothing: no stock, no purchase proposal.
    body_ = std::make_unique<framework::DocumentBody>(*this, nullptr, orderLines(), documents::Booking::never);
    // Passed as callbacks because the form moves from order to order while the body stays: each
    // use reads the number and customer of the record at that moment.
    body_->number = [this] { return number(); };
    body_->customer = [this] { return text::trim(record()[o.or_klt]); };
    // Points into body_, so it is valid for as long as body_ exists.
    lines_ = &body_->lines();
    lines_->columns = {ui::GridColumn::of(f_orddpx.ord_oms).withCaption(QStringLiteral("Omschrijving")),
                       ui::GridColumn::of(f_orddpx.ord_aant).withCaption(QStringLiteral("Aantal"))};
    lines_->stretchColumn = 0;
    lines_->gridRows = 6;
    lines_->moveButtons = true;
    // Adding at the end and inserting in between ask the same question, so neither way starts a
    // line before the customer and currency are known.
    lines_->newBefore = [this] { return mayAddLine(); };
    lines_->insertBefore = [this] { return mayAddLine(); };
    // Marks in the header that the order has lines. Through noLines below, this closes the
    // customer, currency, imputation number and VAT rate to editing.
    lines_->controller().hoofddetail = [this] { record().set(o.or_detail, true); };
    // A line without article starts at its group; one with an article at its description.
    lines_->controller().focusFirstInput = [this, first = lines_->controller().focusFirstInput] {
        ui::Control* description = control(QStringLiteral("ord_oms"));
        if (text::trim(lines_->controller().line()[f_orddpx.ord_art]).isEmpty() || !description
            || !description->editable()) {
            // first is the controller's own handler, captured before this one replaced it. It
            // still serves lines without an article and lines whose description is missing or
            // closed, and it may be empty, hence the test.
            if (first)
                first();
            return;
        }
        focusControl(description);
    };
    // Comes after the body and before the layout: framePages needs both the body and this frame,
    // and handleKey and onCreate use the pointer later.
    pages_ = &addDetail<framework::PageFrame>(*this, QStringLiteral("pages"));
    body_->framePages(*pages_, {.sections = {}, .lines = QStringLiteral("detail")});

    // Both conditions read the record when they are asked, not now, so what is open for editing
    // follows the order on screen and changes made to it.
    const auto noLines = [this] { return !record()[o.or_detail]; };
    const auto notTooling = [this] { return !isTooling(record()); };

    // The currency appears twice on the form. This read-only copy has its own name, munt_header,
    // to keep it apart from the editable one on the customer page.
    auto header = Row {
        key(o.or_cod).series(QStringLiteral("ORD")).zeroFill(8).lookup(QStringLiteral("serord")),
        ui::readOnlyText(o.or_klnaam),
        ui::combo(o.or_munt, codes(s, mntpx.mt_oms, mntpx.mt_cod)).readOnly().name(QStringLiteral("munt_header")),
        Stretch {},
    };

    // The delivery addresses get the customer through a callback, because the layout is built
    // once, in the constructor. A code copied here would stay what it was then and would not
    // follow the customer chosen later.
    auto customer = Group {
        QStringLiteral("Klantgegevens"),
        Row {Form {
                 {"Status Order", framework::codeList(o.or_status, session::lists().tstatusorder)},
                 {"Code klant",
                  key(o.or_klt, klpx.code)
                      .lookup(QStringLiteral("serklt"))
                      .filterForm(QStringLiteral("filtklant"))
                      .dataForm(QStringLiteral("klanten"))
                      .zeroFill(6)
                      .editOnlyIf(noLines)
                      .onChange([this] { customerChosen(); })},
                 {"Muntcode", ui::combo(o.or_munt, codes(s, mntpx.mt_oms, mntpx.mt_cod)).editOnlyIf(noLines)},
                 {"Betalingsvw", ui::combo(o.or_bvw, codes(s, bwpx.bw_oms, bwpx.bw_cod, true)).allowEmpty()},
                 {"Leveringsvw", ui::combo(o.or_lvw, codes(s, lwpx.lw_oms, lwpx.lw_cod, true)).allowEmpty()},
                 {"Leveringsadres",
                  ui::combo(o.or_levad,
                            masterdata::deliveryAddresses(s, [this] { return text::trim(record()[o.or_klt]); }))
                      .allowEmpty()},
                 {"Agent", ui::combo(o.or_agent, codes(s, agpx.ag_naam, agpx.ag_cod)).allowEmpty()},
                 {"Ref. Klant", ui::text(o.or_ref)},
                 {"Kontaktpersoon", ui::text(o.or_kontakt)},
                 {"Opmaak", ui::combo(o.or_opmaak, codes(s, users.us_naam, users.us_init)).allowEmpty()},
             },
             Form {
                 {"Orderdatum Tolvix.", ui::date(o.or_dat)},
                 {"Besteldatum", ui::date(o.or_datbst)},
                 {"Bestel toebehoren", ui::date(o.or_datbsttb)},
                 {"Admin. datum", ui::date(o.or_datadmin).readOnly()},
                 {"Bevestig. datum", ui::date(o.or_afddat)},
                 {"Imputatienr", key(o.or_imp, rkpx.code).lookup(QStringLiteral("serimp")).editOnlyIf(noLines)},
                 {"standaard BTW-tarief", framework::vatCombo(o.or_btw).editOnlyIf(noLines)},
                 {"Transporteur",
                  Row {key(o.or_transp, transp.code)
                           .lookup(QStringLiteral("sertransp"))
                           .dataForm(QStringLiteral("transp"))
                           .describe(QStringLiteral("tr_naam"), QStringLiteral("tr_naam"))
                           .upper(),
                       framework::description().name(QStringLiteral("tr_naam"))}},
                 {"Eigendomsclausule",
                  key(o.or_eigendom, eigenvb.code)
                      .lookup(QStringLiteral("sereigen"))
                      .dataForm(QStringLiteral("eigenvb"))
                      .upper()},
                 {"Product type",
                  Row {key(o.or_pt, prodtype.code)
                           .lookup(QStringLiteral("serprodtype"))
                           .dataForm(QStringLiteral("prodtype"))
                           .describe(QStringLiteral("pt_oms"), QStringLiteral("pt_oms")),
                       framework::description().name(QStringLiteral("pt_oms"))}},
                 {"Sector",
                  Row {key(o.or_sector, sector.code)
                           .lookup(QStringLiteral("sersect"))
                           .dataForm(QStringLiteral("sectors"))
                           .describe(QStringLiteral("se_oms"), QStringLiteral("se_oms"))
                           .upper(),
                       framework::description().name(QStringLiteral("se_oms"))}},
             },
             Column {
                 ui::check(o.or_bevestigd, QStringLiteral("Reeds bevestigd")),
                 ui::check(o.or_insaldo, QStringLiteral("Saldo order")),
                 ui::check(o.or_afroepparent, QStringLiteral("Afroeporder"))
                     .editOnlyIf([this] { return creating(); })
                     .onChange([this] { blanketTicked(); }),
                 Row {ui::check(o.or_afroepchild, QStringLiteral("Afroep (van afroeporder)")).readOnly(),
                      ui::readOnlyText(o.or_afroepparentorder)},
                 Stretch {},
             }},
    };

    // The balance is read-only because the rules work it out from the other figures, in
    // quantityChanged and deliveredChanged among others. The tooling cost is open for type "T",
    // and the start-up cost and unit price for the other types, so the two sets are not open
    // together. The original confirmed week and year are shown while the order is marked as
    // reconfirmed.
    auto product = Row {
        Form {
            {"Keyboardnummer",
             Row {key(o.or_keyboard, f_kbpx.code)
                      .mask(f_kbpx.codeMask)
                      .lookup(QStringLiteral("serkb"))
                      .dataForm(QStringLiteral("eindfab"))
                      .upper()
                      .onChange([this] { productChosen(); }),
                  ui::readOnlyText(o.or_kboms)}},
            {"Aantal besteld", ui::number(o.or_besteld).onChange([this] { quantityChanged(); })},
            {"Geleverd", ui::number(o.or_geleverd).onChange([this] { deliveredChanged(); })},
            {"Saldo", ui::number(o.or_saldo).readOnly().name(QStringLiteral("saldo"))},
            {"Opstartkost", ui::number(o.or_opstart).editOnlyIf(notTooling)},
            {"Eenheidsprijs", ui::number(o.or_ehp).editOnlyIf(notTooling)},
            {"Toolingskost", ui::number(o.or_tooling).editOnlyIf([this] { return isTooling(record()); })},
            {"Type prijs",
             framework::codeList(o.or_prijs, session::lists().tprijs).onChange([this] { priceTypeChanged(); })},
            {"Type order",
             framework::codeList(o.or_type, session::lists().ttypeorder).onChange([this] { orderTypeChanged(); })},
            {"Reeds leveringsbon aangemaakt", ui::check(o.or_toolfak).readOnly()},
            {"Uitgeleverd", ui::check(o.or_afboek)},
            {"Leverdatum", ui::date(o.or_levdat).readOnly()},
        },
        Form {
            {"Boekingsdatum", Row {plain(o.or_boekingw), plain(o.or_boekingj)}},
            {"Gevr. lev. termijn", Row {plain(o.or_gvlevw), plain(o.or_gvlevj)}},
            {"Beloofde lev. termijn", Row {plain(o.or_bllevw), plain(o.or_bllevj)}},
            {"Actuele planningstermijn", Row {plain(o.or_actlevw), plain(o.or_actlevj)}},
            {"Oorspronk. bev. lev. termijn",
             Row {plain(o.or_orlevw).showOnlyIf([this] { return bool(record()[o.or_herbev]); }),
                  plain(o.or_orlevj).showOnlyIf([this] { return bool(record()[o.or_herbev]); })}},
            {"", ui::check(o.or_herbev, QStringLiteral("Herbevestigd")).onChange([this] { reconfirmTicked(); })},
            {"Productieprioriteit", ui::spinner(o.or_prioriteit, Decimal(0), Decimal(9))},
            {"", ui::check(o.or_punctueel, QStringLiteral("Punctueel"))},
            {"Bijkomende informatie", Column {ui::text(o.or_info1), ui::text(o.or_info2), ui::text(o.or_info3)}},
            {"Informatie voor orderbevesting",
             Column {key(o.or_infocod, schema::ordinfo.code)
                         .lookup(QStringLiteral("serordinfo"))
                         .zeroFill(6)
                         .onChange([this] { infoChosen(); }),
                     ui::memo(o.or_bevinfo, 3)}},
        },
    };

    auto detail = lines_->layout(Form {
        {"Art",
         ui::combo(f_orddpx.ord_grc, codes(s, f_grpx.gr_oms, f_grpx.gr_cod, true)).allowEmpty().editOnlyIf([this] {
             // The group is the first half of the key by which the article is found, so it is
             // fixed once the line has an article.
             return text::trim(lines_->controller().line()[f_orddpx.ord_art]).isEmpty();
         })},
        {"Artikel",
         key(f_orddpx.ord_art, f_arpx.artikel)
             .lookup(QStringLiteral("serart"))
             .filterForm(QStringLiteral("filtart"))
             .dataForm(QStringLiteral("artikels"))
             .with([this](framework::KeyInput& k) {
                 // Read from the current line when asked, since this one control serves all the
                 // lines of the order.
                 k.tableGroep = [this] { return QString(lines_->controller().line()[f_orddpx.ord_grc]); };
             })
             // A line's article stays open to change until the line has both an article and a quantity.
             .editOnlyIf([this] {
                 const Record& line = lines_->controller().line();
                 return text::trim(line[f_orddpx.ord_art]).isEmpty() || line[f_orddpx.ord_aant].isZero();
             })
             .onChange([this] {
                 auto& cur = lines_->controller().lines();
                 // The search key is the group filled up or cut to exactly 3 characters, followed
                 // by the article: group "A" with article "100" gives "A  100". Without the
                 // filling, a short group would shift the article to the left and the search would
                 // miss it.
                 const QString key = QString(cur.current()[f_orddpx.ord_grc]).leftJustified(3, QLatin1Char(' '), true)
                     + text::trim(cur.current()[f_orddpx.ord_art]);
                 routines::PrivateArea articles(dataSession(), f_arpx);
                 articles->setOrder(f_arpx.artikel.index);
                 const bool found = articles->seek(key, true);
                 // An article that is not found empties the description, so the previous article's
                 // text does not stay beside the new code. The price group is set when the article
                 // is found and otherwise keeps its value.
                 cur.setValue(f_orddpx.ord_oms.index,
                              Value(found ? QString(articles->current()[f_arpx.ar_omn]) : QString()));
                 if (found)
                     cur.setValue(f_orddpx.ord_prod.index, Value(QString(articles->current()[f_arpx.ar_prgroep])));
                 // The mark told that the previous article had been ordered, which says nothing
                 // about the one just chosen.
                 cur.setValue(f_orddpx.ord_besteld.index, Value(false));
                 refreshControls();
             })},
        {"Oms", ui::text(f_orddpx.ord_oms)},
        {"#", ui::number(f_orddpx.ord_aant)},
        {"Prijsgroep", ui::combo(f_orddpx.ord_prod, codes(s, f_artpg.ap_oms, f_artpg.ap_cod)).allowEmpty()},
        {"", ui::check(f_orddpx.ord_besteld, QStringLiteral("Reeds besteld via automatische bestelling")).readOnly()},
    });

    auto invoicing = Form {
        {"Facturatietype Opstartkosten",
         ui::combo(o.or_artypeopstart, codes(s, arttype.at_oms, arttype.at_code)).allowEmpty()},
        {"Facturatietype Toolingskosten",
         ui::combo(o.or_artypetool, codes(s, arttype.at_oms, arttype.at_code)).allowEmpty()},
        {"Facturatietype Produktkosten",
         ui::combo(o.or_artypeprod, codes(s, arttype.at_oms, arttype.at_code)).allowEmpty()},
    };

    // The page names at the end of each entry are used elsewhere: "detail" by framePages above and
    // "klant" by showPage in onCreate. Change them together.
    build(Column {
        Form {{"Order", header}},
        Pages {
            Page {QStringLiteral("&Klant"), Column {customer, Stretch {}}, QStringLiteral("klant")},
            Page {QStringLiteral("&Productgegevens"), Column {product, Stretch {}}, QStringLiteral("product")},
            Page {QStringLiteral("&Detail"), detail, QStringLiteral("detail")},
            Page {QStringLiteral("Facturatie"), Column {invoicing, Stretch {}}, QStringLiteral("facturatie")},
        },
    });

    // The last argument of an action states when it is not available, so these conditions are
    // written in the negative.
    const auto notBrowsing = [this] { return !browsing(); };
    // A callback, so that the number passed on is that of the order on screen when the action is
    // chosen.
    const auto order = [this] { return std::vector<Value> {Value(number())}; };
    actions().addSeparator(notBrowsing);
    // Needs a saved order marked as a blanket order, since a call-off is drawn from one.
    actions().addModalForm(QStringLiteral("Afroep aanmaken"), QStringLiteral("afroep"), order,
                           [this] { return !browsing() || !record()[o.or_afroepparent]; });
    actions().addModalForm(
        QStringLiteral("Order -> Levbon "), QStringLiteral("ordvzn"),
        [this] {
            // The delivery dialog reads these by position: the customer's code as parameter 0 and
            // the name for its caption as parameter 1.
            return std::vector<Value> {Value(text::trim(record()[o.or_klt])), Value(text::trim(record()[o.or_klnaam]))};
        },
        notBrowsing);
    actions().addForm(QStringLiteral("Afdruk productiebon"), QStringLiteral("prtprod2"), order, notBrowsing);
    actions().addForm(QStringLiteral("Afdruk Lijst orders"), QStringLiteral("prtordls"), order, notBrowsing);
    actions().addForm(QStringLiteral("Toevoegen bij bestelvoorstel"), QStringLiteral("ordbestel"), order, notBrowsing);
    actions().addSeparator(notBrowsing);
    actions().addModalForm(QStringLiteral("Status componenten"), QStringLiteral("ordcompstatus"), order, notBrowsing);
    actions().addForm(
        QStringLiteral("Leveringsbon ..  "), QStringLiteral("conlevb"),
        [this] {
            return std::vector<Value> {Value(QStringLiteral("O")), Value(number())};
        },
        notBrowsing);
    actions().addForm(
        QStringLiteral("Facturen ..  "), QStringLiteral("confact"),
        [this] {
            return std::vector<Value> {Value(QStringLiteral("O")), Value(number())};
        },
        notBrowsing);
    actions().addSeparator(notBrowsing);
    actions().addForm(QStringLiteral("Afdruk etiket"), QStringLiteral("order_printetiket"), order, notBrowsing);

    if (auto* b = lines_->newButton())
        b->setToolTip(QStringLiteral("Nieuw lijn toevoegen (CTRL - PgUp)"));
    if (auto* b = lines_->insertButton())
        b->setToolTip(QStringLiteral("Nieuw lijn tussenvoegen (CTRL - INS)"));
    if (auto* b = lines_->deleteButton())
        b->setToolTip(QStringLiteral("Schrap deze lijn (CTRL - DEL)"));
    // A right click on the list offers to take a line out of the purchase proposals it went into.
    if (ui::Grid* g = lines_->grid()) {
        QWidget* view = g->view();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(view, &QWidget::customContextMenuRequested, view, [this, view](const QPoint& at) {
            // The menu can live on the stack because exec returns after the clerk has chosen or
            // dismissed it, so the triggered handler has run by then.
            QMenu menu(view);
            QAction* clear = menu.addAction(QStringLiteral("Status 'besteld' afzetten"));
            // The action works on the controller's current line; the position of the click serves
            // to place the menu.
            clear->setEnabled(bool(lines_->controller().line()[f_orddpx.ord_besteld]));
            QObject::connect(clear, &QAction::triggered, view, [this] { clearOrdered(); });
            menu.exec(view->mapToGlobal(at));
        });
    }
}

OrderForm::~OrderForm() = default;

bool OrderForm::init()
{
    return DataForm::init();
}

bool OrderForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Keys that switch pages are tried first, and the base class gets the key when cyclePages did
    // not use it.
    return framework::cyclePages(*this, *pages_, key, mods) || DataForm::handleKey(key, mods);
}

QString OrderForm::drawKey()
{
    // The base still draws the number, but as a callback handed to the body, together with its
    // series. After a crash undoOrder needs both from the note of entry: the number to find the
    // order and its lines, the series to hand the number out again.
    return body_->drawEntry([this] { return DataForm::drawKey(); }, keyInput()->series);
}

void OrderForm::giveBackKey(const QString& key)
{
    // The number and its note of entry go in one transaction. A note that outlived its number
    // could have the undo remove lines and return the number a second time, perhaps after another
    // order had received it.
    data::Transaction tx(dataSession().database());
    DataForm::giveBackKey(key);
    body_->entry().drop();
    tx.commit();
    // Follows the commit, so an exception before that point leaves the entry unreleased here.
    body_->entry().released();
}

void OrderForm::onCreate()
{
    // The entry starts before the clerk can reach the lines. Lines stored before the order's first
    // save are then covered by a note, and undoOrder can clear them away if the workstation stops.
    body_->beginEntry(number(), keyInput()->series);
    body_->reread();
    framework::showPage(*pages_, QStringLiteral("klant"));
}

void OrderForm::closing()
{
    if (state() == ui::FormState::Edit) {
        // Line changes of an order being edited are stored when the window closes. A failure is
        // shown and not passed on, so the base class still gets to do its own closing.
        try {
            body_->flushLines();
        } catch (const Error& e) {
            ui::showMessage(e.message(), MessageType::Warning);
        }
    }
    DataForm::closing();
}

bool OrderForm::browsing() const
{
    return state() == ui::FormState::Browse;
}

QString OrderForm::number() const
{
    return text::trim(record()[o.or_cod]);
}

void OrderForm::initValues()
{
    const session::SystemSettings& m = session::msys();
    // The settings supply the currency, imputation number and VAT code. The user and today's date
    // are passed in too, so the rule gets everything it needs from its caller.
    orders::newOrderDefaults(
        record(), {m[session::ms.ms_munt], m[session::ms.ms_imp], m[session::ms.ms_btwcode], session::app().user},
        clock::today());
}

void OrderForm::customerChosen()
{
    const QString code = text::trim(record()[o.or_klt]);
    if (code.isEmpty())
        return;
    routines::PrivateArea customers(dataSession(), klpx);
    customers->setOrder(klpx.code.index);
    // An empty or unknown code returns before takeCustomer, so the conditions on the order stay as
    // they were.
    if (!customers->seek(code, true))
        return;
    orders::takeCustomer(record(), customers->current(), session::msys()[session::ms.ms_btwcode]);
    refreshControls();
}

void OrderForm::productChosen()
{
    // The order of steps matters here: the product's own fields and the order type come first,
    // then the components, and the price last, because priceOrder works with the type set on the
    // way.
    Record& r = record();
    const QString code = r[o.or_keyboard];
    routines::PrivateArea products(dataSession(), f_kbpx);
    products->setOrder(f_kbpx.code.index);
    // An unknown code is reported and an empty one passes quietly. In both cases nothing else on
    // the order changes.
    if (!products->seek(code, true)) {
        if (!text::trim(code).isEmpty())
            ui::showMessage(QStringLiteral("Keyboard is niet gevonden"), MessageType::Warning);
        return;
    }
    const Record p = products->current();
    r.set(o.or_kboms, p[f_kbpx.kb_swtoms]);
    r.set(o.or_artypetool, p[f_kbpx.kb_artypetool]);
    r.set(o.or_artypeprod, p[f_kbpx.kb_artypeprod]);
    r.set(o.or_artypeopstart, p[f_kbpx.kb_artypeopstart]);
    // Either warning flag makes this an order of type "N". As that is not "T", such an order also
    // passes the type test for components below and is priced as "N".
    if (p[f_kbpx.kb_tooling] || p[f_kbpx.kb_modificatie])
        r.set(o.or_type, QStringLiteral("N"));
    // Clears a warning flag of the product under its lock, in one attempt.
    const auto clearFlag = [&](const data::BoolField& flag) {
        // When the lock is refused, the flag stays set and the clerk is told, so the question
        // comes back with the next order of this product.
        if (!products->tryLock()) {
            ui::showMessage(QStringLiteral("Keyboard wordt momenteel gewijzigd !"), MessageType::Warning);
            return;
        }
        // Created once tryLock has succeeded, and it lives until the end of the lambda, past the
        // write.
        const HeldLock held(dataSession(), f_kbpx, products->recno());
        products->set(flag, false);
    };
    // The question is put when the flag is set; answering no keeps the flag for the next order.
    if (p[f_kbpx.kb_tooling]
        && ui::ask(QStringLiteral("Eerste bestelling na toolingskost. Mag deze melding worden afgezet")))
        clearFlag(f_kbpx.kb_tooling);
    if (p[f_kbpx.kb_modificatie]) {
        // Marks the order whatever the answer is: the question decides about the product's flag,
        // not about this order.
        r.set(o.or_mesmod, true);
        if (ui::ask(QStringLiteral("Eerste bestelling na modificatie. Mag deze melding worden afgezet")))
            clearFlag(f_kbpx.kb_modificatie);
    }
    if (p[f_kbpx.kb_geldig] && !isTooling(r)) {
        r.set(o.or_componenten, true);
        // Lines changed on screen are stored before appendComponents adds to the order's lines,
        // and the list is read again after it. Without the first step the reread could lose those
        // changes; without the second the new lines would not show.
        body_->flushLines();
        orders::appendComponents(dataSession(), number(), code);
        body_->reread();
    }
    orders::priceOrder(dataSession(), r, r[o.or_type], PriceFields::Keep);
    refreshControls();
}

void OrderForm::quantityChanged()
{
    Record& r = record();
    // A new order is priced again without a question, while for an existing one the clerk decides,
    // as its prices may have been agreed. The balance below is worked out again even after a no,
    // since the quantity has changed in any case.
    if (creating() || ui::ask(QStringLiteral("Prijzen opnieuw berekenen ?")))
        orders::priceOrder(dataSession(), r, r[o.or_type], PriceFields::Clear);
    orders::recomputeBalance(r);
    refreshControls();
}

void OrderForm::deliveredChanged()
{
    // The namespace has to be written out: inside this class the bare name finds the method
    // itself, which takes no record.
    orders::deliveredChanged(record());
    refreshControls();
}

void OrderForm::priceTypeChanged()
{
    Record& r = record();
    // Answering no on an existing order leaves the prices and the balance untouched.
    if (!creating() && !ui::ask(QStringLiteral("Prijzen opnieuw berekenen ?")))
        return;
    // Passes Keep, as productChosen does, whereas a changed quantity or order type passes Clear.
    // Check which of the two applies before sharing code between these handlers.
    orders::priceOrder(dataSession(), r, r[o.or_type], PriceFields::Keep);
    orders::recomputeBalance(r);
    refreshControls();
}

void OrderForm::orderTypeChanged()
{
    Record& r = record();
    // Asks on a new order as well, unlike the quantity and price type handlers.
    if (ui::ask(QStringLiteral("Prijzen opnieuw berekenen ?"))) {
        orders::priceOrder(dataSession(), r, r[o.or_type], PriceFields::Clear);
        orders::recomputeBalance(r);
    }
    // Needed even after a no, because the new type alone decides which of the price fields are
    // open.
    refreshControls();
}

void OrderForm::reconfirmTicked()
{
    // The rule runs when the box is ticked, not when the tick is taken away. The refresh follows
    // in both cases, since the original week and year appear and disappear with this mark.
    if (record()[o.or_herbev])
        orders::reconfirm(record());
    refreshControls();
}

void OrderForm::blanketTicked()
{
    // Taking the tick away gives type "G", whatever the type was before the box was ticked.
    record().set(o.or_type, record()[o.or_afroepparent] ? QStringLiteral("P") : QStringLiteral("G"));
    refreshControls();
}

void OrderForm::infoChosen()
{
    // Choosing a code copies its text, which stays editable.
    routines::PrivateArea info(dataSession(), schema::ordinfo);
    // An empty or unknown code leaves the present text alone, so a text typed by hand is not
    // wiped.
    if (info->seek(schema::ordinfo.code, text::trim(record()[o.or_infocod]), true))
        record().set(o.or_bevinfo, info->current()[schema::ordinfo.io_info]);
    refreshControls();
}

bool OrderForm::mayAddLine()
{
    // Both fields close to editing once the order has lines, so they have to be filled in before
    // the first one.
    if (text::trim(record()[o.or_klt]).isEmpty() || text::trim(record()[o.or_munt]).isEmpty()) {
        ui::showMessage(QStringLiteral("Er dient een klant en muntcode ingevuld te zijn voor u lijnen kan toevoegen"),
                        MessageType::Information);
        return false;
    }
    return true;
}

void OrderForm::clearOrdered()
{
    // Written at once: browsing never writes the lines.
    auto& cur = lines_->controller().lines();
    routines::PrivateArea stored(dataSession(), f_orddpx);
    // storedRecno leads from the row in the list to its record in the table. If that record cannot
    // be reached or has been deleted in the meantime, nothing is changed.
    if (!stored->goTo(documents::storedRecno(cur.current())) || stored->current().deleted())
        return;
    // The table is written first and the list after it, so the list does not show a mark as
    // cleared before it is cleared in the table.
    stored->set(f_orddpx.ord_besteld, false);
    cur.setValue(f_orddpx.ord_besteld.index, Value(false));
    refreshControls();
}

Refusal OrderForm::controleData()
{
    // Stops at the first missing field, so the clerk gets one message at a time. The empty result
    // at the end means there is nothing to refuse.
    const Record& r = record();
    if (text::trim(r[o.or_keyboard]).isEmpty())
        return Refusal::because(QStringLiteral("Er dient een keyboard te worden ingevuld"));
    if (text::trim(r[o.or_klt]).isEmpty())
        return Refusal::because(QStringLiteral("Er dient een klant te worden ingevuld"));
    if (text::trim(r[o.or_munt]).isEmpty())
        return Refusal::because(QStringLiteral("Er dient een muntcode te worden ingevuld"));
    return {};
}

bool OrderForm::beforeSave()
{
    // Only once the checks have passed: a refused save leaves no note behind.
    toolingNote_ = false;
    const Record& r = record();
    // The question about a note is for a new order with a tooling cost and no note yet. A new
    // order with a tooling cost of 250 goes on to it; one with a cost of 0, or an existing order,
    // is saved without it.
    if (!creating() || r[o.or_toolfak] || r[o.or_tooling].isZero())
        return true;
    routines::PrivateArea products(dataSession(), f_kbpx);
    products->setOrder(f_kbpx.code.index);
    if (!products->seek(r[o.or_keyboard], true))
        return true;
    // The next order of this product warns that its first production order is still to come.
    // Held elsewhere, the product keeps no warning: the clerk is told.
    if (products->tryLock()) {
        // Limits the held lock to this block, so it does not last while the clerk thinks about the
        // question below.
        const HeldLock held(dataSession(), f_kbpx, products->recno());
        products->set(f_kbpx.kb_tooling, true);
    } else {
        ui::showMessage(QStringLiteral("Keyboard wordt momenteel gewijzigd !"), MessageType::Warning);
    }
    // The answer is just remembered here. storeViews writes the note, so no question keeps the
    // save's transaction waiting.
    toolingNote_ = ui::ask(QStringLiteral("Wenst u direct een leveringsbon "));
    return true;
}

bool OrderForm::storeViews()
{
    body_->flushLines();
    // A refusal by the base class returns before the note of entry is dropped, so an order that
    // was not stored is still known as unfinished.
    if (!DataForm::storeViews())
        return false;
    // A saved order takes its note of entry away in the save's own transaction.
    body_->entry().drop();
    if (!toolingNote_)
        return true;
    // The note and the closed order are one: the order row is written again in the save's transaction.
    const Record before = record();
    try {
        orders::writeToolingNote(dataSession(), record());
        // writeToolingNote is given the record in memory, while the base class has already stored
        // the row as it was before. Gathering and committing again brings the row in line with the
        // note.
        area().gather(record());
        area().commit();
    } catch (...) {
        // Undoing the transaction does not bring back the record in memory. It is restored here so
        // that the screen and a second attempt start from the state before the note; the error is
        // then passed on so that the save fails.
        record() = before;
        throw;
    }
    return true;
}

void OrderForm::afterSave()
{
    // Cleared so that a later save does not write a note on the strength of an old answer. The
    // entry dropped in storeViews is released here, after the save has gone through.
    toolingNote_ = false;
    body_->entry().released();
}

void OrderForm::afterCreate()
{
    // A new order ends its entry in the same way as a changed one.
    afterSave();
}

bool OrderForm::beforeUndo()
{
    // The number is remembered now because the record may show another order by the time afterUndo
    // runs. It is filled in for an order still being created or waiting for its key; an empty
    // value means that a stored order was being edited.
    undoneNew_ = creating() || state() == ui::FormState::NewKey ? number() : QString();
    if (undoneNew_.isEmpty()) {
        // Undoing an edit keeps the lines as they were changed.
        body_->flushLines();
        return true;
    }
    // An order that was never saved leaves no lines: a later order with its number starts without them. In the
    // undo's own transaction, so that its number is never handed back with its lines still there.
    orders::deleteLines(dataSession(), undoneNew_);
    return true;
}

void OrderForm::afterUndo(bool created)
{
    // Ends the entry of a dropped new order; undoing an edit has no entry to end.
    if (created && !undoneNew_.isEmpty())
        body_->endEntry();
    undoneNew_.clear();
    // Comes last, so that the list shows the lines of the order the form has gone back to.
    body_->reread();
}

void OrderForm::deleteDetails(bool)
{
    // Deleting an order removes the order record only: its lines stay for the lists that join lines to
    // orders, and no stock moves.
}

void OrderForm::print()
{
    // Trimmed because a stored code may carry trailing spaces, which would make the comparisons
    // with "S" and "W" fail.
    const QString status = text::trim(record()[o.or_status]);
    if (status == QLatin1StringView("S") || status == QLatin1StringView("W")) {
        ui::showMessage(QStringLiteral("Status project staat op 'Stop' of 'Wachten', kan niet worden afgedrukt"),
                        MessageType::Information);
        return;
    }
    ui::FormRegistry::instance().open(QStringLiteral("prtord2"), {Value(number())});
}

void OrderForm::perform(ui::NavAction action)
{
    // Printing is caught before the base class sees it, so that the Print action also goes through
    // the status check in print.
    if (action == ui::NavAction::Print) {
        print();
        return;
    }
    DataForm::perform(action);
}

} // namespace orv::orders
