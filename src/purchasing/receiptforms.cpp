/*
 * Lists the purchase-order lines that can still be received and books a receipt on one of them.
 * The screen keeps its four filters and runs openLinesToReceive again after a filter change or a
 * receipt. It opens the dialog through the form registry with five values in a fixed order:
 * supplier, group, article, order number and line code. A filled supplier makes the receipt a
 * manual one, without an order behind it. The dialog looks up what it shows from those values, and
 * on OK passes the input to bookReceipt or bookManualReceipt, which do the writing.
 */
#include "purchasing/receiptforms.h"

#include "framework/descriptionbox.h"
#include "framework/document.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/gridmodel.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "purchasing/listforms.h"
#include "purchasing/lists.h"
#include "purchasing/rules.h"
#include "routines/scoped.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QKeyEvent>

namespace orv::purchasing {

using namespace ui::layout;
using schema::f_arpx;
using schema::f_bsdpx;
using schema::f_bshpx;

namespace {

// Positions of the columns in the cursor of openLinesToReceive. They have to follow the order of
// its select calls exactly: a column added in between shifts the meaning of the later names.
enum Cell { Nr, Det, Grc, Art, Oms, Saldo, Prijs, Kort, Ake, Ref, Aant, Gelev, Lev, LevNaam, Munt };

// What one receipt shows and asks.
struct ReceiptFields : data::TableDef {
    // These fields are no stored table: they give the dialog's record in_ its layout, and the
    // controls their lengths and decimals.
    ReceiptFields() : TableDef("afbart", "Afboeken bestelling") { }
    data::TextField nr = text("nr", 8, "Bestelbon");
    data::TextField grc = text("grc", 3, "Groep");
    data::TextField art = text("art", 25, "Artikel");
    data::TextField oms = text("oms", 100, "Omschrijving");
    data::NumField aant = number("aant", 12, 3, "Besteld");
    data::NumField saldo = number("saldo", 12, 3, "Saldo");
    data::TextField ake = text("ake", 6, "Eenheid");
    data::NumField prijs = number("prijs", 14, 4, "Prijs");
    data::NumField kort = number("kort", 5, 2, "% Kort");
    data::TextField munt = text("munt", 6, "Munt");
    data::NumField geleverd = number("geleverd", 9, 2, "Geleverd");
    data::BoolField annul = logical("annul", "Annul");
    data::DateField levering = date("levering", "Levering");
    data::TextField pj = text("pj", 8, "Project");
};
// The order and group chosen on the receipt screen.
struct ChoiceFields : data::TableDef {
    ChoiceFields() : TableDef("afboek", "Afboeken bestellingen") { }
    data::TextField order = text("order", 8, "Bestelbon");
    data::TextField group = text("group", 3, "Groepscode");
};
// One shared instance, made at first use. The controls and the values in choice_ have to refer to
// this same object.
const ChoiceFields& choiceFields()
{
    static const ChoiceFields f;
    return f;
}

// ReceiptDialog::bind compares the address of this instance to recognise its own fields, so a
// second copy would not be bound.
const ReceiptFields& receiptFields()
{
    static const ReceiptFields f;
    return f;
}

} // namespace

std::unique_ptr<data::Cursor> openLinesToReceive(data::DataSession& session, const QString& supplier,
                                                 const QString& order, const QString& group, const QString& article)
{
    data::Query q(session.database());
    auto l = q.from(f_bsdpx);
    auto h = q.join(f_bshpx,
                    data::Query::TableRef(&f_bshpx, QStringLiteral("h")).col(f_bshpx.bh_nr) == l.col(f_bsdpx.bd_nr),
                    QStringLiteral("h"));
    // Two conditions hold whatever the filters say: the line is not closed, and its order is not a
    // call-off blanket order. The filters below are added with "and", and an empty one adds
    // nothing.
    data::Cond c = l.col(f_bsdpx.bd_annul) == Value(false) && h.col(f_bshpx.bh_afroepparent) == Value(false);
    if (!text::trim(supplier).isEmpty())
        c = c && h.col(f_bshpx.bh_lev) == Value(text::trim(supplier));
    if (!text::trim(order).isEmpty())
        c = c && l.col(f_bsdpx.bd_nr) == Value(text::trim(order));
    if (!text::trim(group).isEmpty())
        c = c && l.col(f_bsdpx.bd_grc) == Value(text::trim(group));
    if (!text::trim(article).isEmpty())
        c = c && l.col(f_bsdpx.bd_art) == Value(text::trim(article));
    q.where(c).orderBy(l.col(f_bsdpx.bd_nr)).orderBy(l.col(f_bsdpx.bd_det));
    q.select(l.col(f_bsdpx.bd_nr)).select(l.col(f_bsdpx.bd_det)).select(l.col(f_bsdpx.bd_grc));
    // The ordered quantity is selected twice. This first one, under the balance's name, just makes
    // room for a number that is filled in after the query; the real ordered quantity comes further
    // on as Aant.
    q.select(l.col(f_bsdpx.bd_art)).select(l.col(f_bsdpx.bd_oms)).select(l.col(f_bsdpx.bd_aant), balanceColumn);
    q.select(l.col(f_bsdpx.bd_prijs)).select(l.col(f_bsdpx.bd_kort)).select(l.col(f_bsdpx.bd_ake));
    q.select(l.col(f_bsdpx.bd_ref)).select(l.col(f_bsdpx.bd_aant)).select(l.col(f_bsdpx.bd_gelev));
    q.select(h.col(f_bshpx.bh_lev)).select(h.col(f_bshpx.bh_levnaam)).select(h.col(f_bshpx.bh_munt));
    auto rows = q.run(QStringLiteral("vwafbbst"));
    // The balance is what is still expected.
    for (rows->goTop(); !rows->eof(); rows->skip())
        rows->setValue(Saldo, Value(rows->current().value(Aant).number() - rows->current().value(Gelev).number()));
    rows->acceptChanges();
    // The loop left the cursor at its end; the caller gets it on the first row.
    rows->goTop();
    return rows;
}

// --- the receipt screen ---

ReceiptScreen::ReceiptScreen() : Dialog(QStringLiteral("afboek")), choice_(choiceFields())
{
    setCaption(QStringLiteral("Afboeken bestellingen"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    // The boxes under the grid get this function rather than a record, because rerun replaces the
    // cursor. With no list or no row it gives null.
    const auto current
        = [this]() -> const data::Record* { return lines_ && !lines_->eof() ? &lines_->current() : nullptr; };
    // Gives a filter box its name and lets a change in it run the list again.
    const auto filter = [this](framework::KeySpec k, const char* name) {
        return ui::ControlSpec(k).name(QString::fromLatin1(name)).onChange([this] { rerun(); });
    };
    auto supplier = framework::keyBox(schema::lvpx.lv_cod, schema::lvpx.code, *session_, supplier_);
    supplier.zeroFill(6)
        .lookup(QStringLiteral("serlev"))
        .filterForm(QStringLiteral("filtlev"))
        .describe(QStringLiteral("lv_nam"), QStringLiteral("lv_nam"))
        .with([](framework::KeyInput& k) { k.upperCase = true; });
    // Article and group depend on each other: the key box asks for the chosen group through
    // tableGroep and can hand one back through setGroep.
    auto article = framework::keyBox(f_arpx.ar_cod, f_arpx.arcod, *session_, article_);
    article.lookup(QStringLiteral("serart")).filterForm(QStringLiteral("filtart")).with([this](framework::KeyInput& k) {
        k.upperCase = true;
        k.tableGroep = [this] { return group_; };
        // The group is kept twice: group_ restricts the query and choice_ is what the drop-down
        // shows. Both are set here and the drop-down is reloaded, or the screen would show another
        // group than the one used.
        k.setGroep = [this](const QString& g) {
            group_ = g;
            choice_.values().set(choiceFields().group, g);
            if (auto* c = control(QStringLiteral("groep")))
                c->load();
        };
        k.retGroep = true;
    });
    build(Column {
        Row {
            Form {
                {"Leverancier",
                 Row {ui::ControlSpec(supplier).name(QStringLiteral("leverancier")).onChange([this] {
                          // Another supplier: the order chosen goes.
                          order_.clear();
                          // order_ alone is not enough: the drop-down reads choice_, and would go
                          // on showing the old number while the list is no longer restricted to
                          // it.
                          choice_.values().set(choiceFields().order, QString());
                          if (auto* c = control(QStringLiteral("bestelbon")))
                              c->load();
                          rerun();
                      }),
                      framework::description(schema::lvpx.lv_nam).name(QStringLiteral("lv_nam"))}},
                {"Bestelbon",
                 orderDropDown(
                     choiceFields().order, [this] { return supplier_; }, {}, true,
                     [this] {
                         order_.clear();
                         choice_.values().set(choiceFields().order, QString());
                         rerun();
                     })
                     .name(QStringLiteral("bestelbon"))
                     .onChange([this] {
                         // Trimmed, so that a choice of blanks counts as no order and lifts the
                         // restriction.
                         order_ = text::trim(choice_.values()[choiceFields().order]);
                         rerun();
                     })},
            },
            Form {
                {"Groepscode", groupDropDown(choiceFields().group, true).name(QStringLiteral("groep")).onChange([this] {
                     group_ = text::trim(choice_.values()[choiceFields().group]);
                     rerun();
                 })},
                {"Artikelcode", filter(article, "artikel")},
            },
            Stretch(),
        },
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("lijnen"));
            grid_->rowsHint = 12;
            grid_->onDoubleClick = [this] { receiveCurrent(); };
            grid_->onRowColChange = [this] { showRow(*this); };
            // Enter does the same as a double click. The other keys give false and are not handled
            // here.
            grid_->onKey = [this](QKeyEvent* e) {
                if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                    receiveCurrent();
                    return true;
                }
                return false;
            };
            return grid_;
        }),
        Row {
            Form {
                {"Prijs",
                 Row {rowBox(f_bsdpx.bd_prijs, current), ui::label(QStringLiteral("Per")),
                      rowBox(f_bsdpx.bd_ake, current)}},
                {"Leveranciers referentie", rowBox(f_bsdpx.bd_ref, current)},
                {"Lev", rowBox(f_bshpx.bh_levnaam, current)},
            },
            Form {
                {"Besteld", rowBox(f_bsdpx.bd_aant, current)},
                {"Geleverd", rowBox(f_bsdpx.bd_gelev, current)},
            },
            Stretch(),
        },
        Row {
            ui::button(QStringLiteral("+"), [this] { receiveManual(); })
                .name(QStringLiteral("manueel"))
                .configure([](ui::Control& c) {
                    c.widget()->setToolTip(QStringLiteral("manuele lijn toevoegen (CTRL- PgUp)"));
                    c.tabStop = false;
                }),
            Stretch(),
            ui::button(QStringLiteral("Sluiten"), [this] { requestClose(); }).name(QStringLiteral("sluiten")),
        },
    });
}

ReceiptScreen::~ReceiptScreen()
{
    // The member lines_ is destroyed as soon as this body ends, before the base class is, so the
    // grid cannot be left for the base class to clean up.
    delete grid_; // its model reads the cursor
}

// The order and group drop-downs are served by choice_; a field it does not know gives null and
// goes on to the base class.
std::unique_ptr<ui::Binding> ReceiptScreen::bind(const ui::FieldRef& field)
{
    auto b = choice_.bind(field);
    return b ? std::move(b) : Dialog::bind(field);
}

// Opens with an order number as first parameter, or without one, in which case the list is not
// restricted. The number goes to order_ for the query and to choice_ for the drop-down.
bool ReceiptScreen::init()
{
    order_ = text::trim(parameter(0).text());
    choice_.values().set(choiceFields().order, order_);
    if (auto* c = control(QStringLiteral("bestelbon")))
        c->load();
    rerun();
    grid_->setFocus();
    return true;
}

// Runs the query with the current filters and puts the result in the grid. It is called after each
// receipt as well, since a line that was closed by it has to leave the list.
void ReceiptScreen::rerun()
{
    // The row has to be read before setSource, which gives the grid another cursor. On the first
    // call the grid has no area yet and the row is 0.
    const int row = grid_ && grid_->area() ? grid_->currentRow() : 0;
    auto fresh = openLinesToReceive(*session_, supplier_, order_, group_, article_);
    const data::TableDef& t = fresh->table();
    // The grid is moved to the new cursor while the old one still exists. The assignment to lines_
    // below frees the old one, so these two steps cannot change places.
    grid_->setSource(*fresh,
                     {ui::GridColumn::of({&t, Nr}).withCaption(QStringLiteral("Bestelbon")),
                      ui::GridColumn::of({&t, Grc}).withCaption(QStringLiteral("Groep")),
                      ui::GridColumn::of({&t, Art}).withCaption(QStringLiteral("Artikel")).withWidth(12),
                      ui::GridColumn::of({&t, Oms}).withCaption(QStringLiteral("Omschrijving")).withWidth(26),
                      ui::GridColumn::of({&t, Saldo}).withCaption(QStringLiteral("Saldo"))});
    fitColumns(*grid_);
    lines_ = std::move(fresh);
    // The same row number again, when the list still has that many rows.
    if (row > 0 && row < lines_->rowCount()) {
        lines_->goTop();
        lines_->skip(row);
        grid_->refreshGrid();
    }
    // Setting the row in the cursor does not by itself fill the boxes under the grid, so they are
    // brought up to date here for the row that is now current.
    showRow(*this);
}

void ReceiptScreen::receiveCurrent()
{
    if (!lines_ || lines_->eof())
        return;
    const data::Record r = lines_->current();
    // The empty first value tells the dialog that this is a receipt on an order line, which it
    // finds by the order number and line code at the end.
    ui::FormRegistry::instance().openModal(QStringLiteral("afbart"),
                                           {Value(QString()), r.value(Grc), r.value(Art), r.value(Nr), r.value(Det)});
    rerun();
}

void ReceiptScreen::receiveManual()
{
    // The three are needed together: group and article form the article's key, and the supplier is
    // what makes the dialog treat the receipt as manual.
    if (text::trim(supplier_).isEmpty() || text::trim(article_).isEmpty() || text::trim(group_).isEmpty()) {
        ui::showMessage(
            QStringLiteral("Er moet een leverancier, en artikel ingevuld zijn om een manuele lijn toe te voegen"));
        return;
    }
    // The filled supplier in first place makes the receipt manual. The line code stays empty,
    // since there is no order line to book on.
    ui::FormRegistry::instance().openModal(
        QStringLiteral("afbart"),
        {Value(supplier_), Value(group_), Value(article_), Value(manualDocument), Value(QString())});
    rerun();
}

// --- the receipt dialog ---

ReceiptDialog::ReceiptDialog() : Dialog(QStringLiteral("afbart")), in_(receiptFields())
{
    setCaption(QStringLiteral("Afboeken bestelling"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    const auto& f = receiptFields();
    build(Column {
        Form {
            {"Bestelbon", ui::text(f.nr).readOnly()},
            {"Artikel", Row {ui::text(f.grc).readOnly(), ui::text(f.art).readOnly()}},
            {"Omschrijving", ui::text(f.oms).readOnly()},
            {"Besteld", Row {ui::number(f.aant).readOnly(), ui::text(f.ake).readOnly()}},
            {"Saldo", ui::number(f.saldo).readOnly()},
            {"Prijs", Row {ui::number(f.prijs).readOnly(), ui::text(f.munt).readOnly()}},
            {"% Kort", ui::number(f.kort).readOnly()},
            {"Geleverd", ui::number(f.geleverd).name(QStringLiteral("geleverd")).editWhen(ui::EditWhen::Always)},
            {"",
             ui::check(f.annul, QStringLiteral("Annul")).name(QStringLiteral("annul")).editWhen(ui::EditWhen::Always)},
            {"Levering", ui::date(f.levering).name(QStringLiteral("levering")).editWhen(ui::EditWhen::Always)},
            {"Project",
             Row {ui::ControlSpec(framework::keyBox(f.pj, schema::f_pjhpx.pjcod, *session_, project_)
                                      .lookup(QStringLiteral("serpj"))
                                      .zeroFill(8)
                                      .describe(QStringLiteral("ph_oms"), QStringLiteral("ph_oms")))
                      .name(QStringLiteral("project"))
                      .editOnlyIf([this] { return manual_; }),
                  framework::description(schema::f_pjhpx.ph_oms).name(QStringLiteral("ph_oms"))}},
        },
        okCancel(true),
    });
}

ReceiptDialog::~ReceiptDialog() = default;

// The dialog's fields are read from and written to in_, so typing changes no table; booking
// happens in accept.
std::unique_ptr<ui::Binding> ReceiptDialog::bind(const ui::FieldRef& field)
{
    if (field.table != &receiptFields())
        return Dialog::bind(field);
    // The two functions live on after this call, so they keep a copy of the index and not the
    // reference to the field.
    const int index = field.index;
    return std::make_unique<ui::FunctionBinding>([this, index] { return in_.value(index); },
                                                 [this, index](const Value& v) { in_.setValue(index, v); },
                                                 &field.def());
}

// Fills in_ from the parameters and the tables, then lets the controls read it. It gives false
// when the order line no longer exists.
bool ReceiptDialog::init()
{
    const auto& f = receiptFields();
    manual_ = !text::trim(parameter(0).text()).isEmpty();
    // The article key is the group padded to three places, followed by the code: group "A" and
    // code "100" give "A  100".
    article_ = text::padRight(text::trim(parameter(1).text()), 3) + text::trim(parameter(2).text());
    in_.set(f.grc, parameter(1).text());
    in_.set(f.art, parameter(2).text());
    in_.set(f.levering, clock::today());
    const QString standard = session::msys()[session::ms.ms_munt];
    routines::PrivateArea articles(*session_, f_arpx);
    const bool known = articles->seek(f_arpx.artikel, article_, true);
    if (manual_) {
        // An article that is not in the table does not stop a manual receipt; it gets a general
        // description instead.
        in_.set(f.oms, known ? articles->current()[f_arpx.ar_omn] : QStringLiteral("Manuele lijn"));
        in_.set(f.munt, standard);
        routines::PrivateArea own(*session_, schema::f_larpx);
        // The key of a supplier's article is the article key filled up to 28 places, three for the
        // group and 25 for the code, and then the supplier. Without such a row price and discount
        // stay empty.
        if (own->seek(schema::f_larpx.LARLEV, article_.leftJustified(28) + text::trim(parameter(0).text()), true)) {
            in_.set(f.prijs, own->current()[schema::f_larpx.lar_btp]);
            in_.set(f.kort, own->current()[schema::f_larpx.lar_kor]);
        }
    } else {
        routines::PrivateArea lines(*session_, f_bsdpx);
        const QString number = text::trim(parameter(3).text());
        // The line may have been deleted since the list was read, and then there is nothing to
        // receive on.
        if (!lines->seek(f_bsdpx.bsdnr, text::padRight(number, 8) + text::trim(parameter(4).text()), true))
            return false;
        const data::Record l = lines->current();
        routines::PrivateArea headers(*session_, f_bshpx);
        const QString currency
            = headers->seek(f_bshpx.bhnr, number, true) ? text::trim(headers->current()[f_bshpx.bh_munt]) : QString();
        in_.set(f.nr, number);
        in_.set(f.oms, l[f_bsdpx.bd_oms]);
        in_.set(f.aant, l[f_bsdpx.bd_aant]);
        in_.set(f.saldo, l[f_bsdpx.bd_aant] - l[f_bsdpx.bd_gelev]);
        in_.set(f.prijs, l[f_bsdpx.bd_prijs]);
        in_.set(f.kort, l[f_bsdpx.bd_kort]);
        in_.set(f.ake, l[f_bsdpx.bd_ake]);
        // An order without a currency, or whose header is not found, is shown in the standard
        // currency.
        in_.set(f.munt, currency.isEmpty() ? standard : currency);
    }
    // The currency is shown by its name.
    routines::PrivateArea currencies(*session_, schema::mntpx);
    // This has to come after both branches, as it replaces the code they stored by the name. A
    // code that is not in the table stays on screen as it is.
    if (currencies->seek(schema::mntpx.mntcod, text::trim(in_[f.munt]), true))
        in_.set(f.munt, currencies->current()[schema::mntpx.mt_munt]);
    // in_ was filled directly, behind the controls, so they have to read it again before the
    // dialog appears.
    for (const auto& c : controls())
        c->load();
    if (auto* g = control(QStringLiteral("geleverd")))
        focusControl(g);
    return true;
}

// Books the receipt and closes the dialog when that succeeded. The outcomes locked and gone both
// keep it open.
void ReceiptDialog::accept()
{
    if (!writebuffer())
        return;
    const auto& f = receiptFields();
    ReceiptResult result;
    // A manual receipt passes on the quantity and the project; the closing mark and the delivery
    // date belong to an order line and are not used for it.
    if (manual_)
        result = bookManualReceipt(*session_, article_, in_[f.geleverd], project_);
    else
        result = bookReceipt(
            *session_, {in_[f.nr], text::trim(parameter(4).text()), in_[f.geleverd], in_[f.annul], in_[f.levering]});
    // Nothing was booked: the dialog stays, with what was typed.
    if (result == ReceiptResult::locked) {
        ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
        return;
    }
    if (result == ReceiptResult::gone) {
        ui::showMessage(QStringLiteral("Dit record werd reeds door een andere gebruiker geschrapt"));
        return;
    }
    requestClose();
}

} // namespace orv::purchasing
