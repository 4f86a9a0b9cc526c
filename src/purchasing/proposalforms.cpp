/*
 * Builds a purchase proposal from low stock or from a customer order, lets the user adapt it and
 * turns it into purchase orders. The first two dialogs gather their input and pass it on in one
 * call. The third shows suppliers and lines side by side on two areas of one session, where the
 * current supplier row sets the range of the lines. Its deletions go through deleteProposal() and
 * not through the grids, so after each one the areas are refreshed, the supplier row is placed
 * again and showLines() renews the lines.
 */
#include "purchasing/proposalforms.h"

#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "purchasing/listforms.h"
#include "purchasing/rules.h"
#include "routines/numbering.h"
#include "schema/articles.h"
#include "schema/purchasing.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QColor>
#include <QLabel>

namespace orv::purchasing {

using namespace ui::layout;

namespace {
// A year is a number without thousands separator.
void noThousands(ui::Control& c)
{
    // Configuring hands over the general control type, so the cast picks out the text box and
    // leaves another kind of control as it is.
    if (auto* box = dynamic_cast<ui::TextBox*>(&c))
        box->thousands = false;
}
} // namespace
using schema::f_bvsdpx;
using schema::f_bvshpx;

namespace {

// Field definitions for the two delivery inputs; ProposalForm::bind() keeps their values in the
// form itself.
struct WeekFields : data::TableDef {
    WeekFields() : TableDef("bstvsupd", "Bestelvoorstel") { }
    data::NumField week = number("week", 2, 0, "Week");
    data::NumField year = number("year", 4, 0, "Jaar");
};
const WeekFields& weekFields()
{
    // A single instance, as ProposalForm::bind() compares the address of the table.
    static const WeekFields f;
    return f;
}

// Definition of the group input, whose value lives in inputs_ and is read back in accept().
struct MinimumStockFields : data::TableDef {
    MinimumStockFields() : TableDef("bstvst", "Aanmaak van bestelvoorstel") { }
    data::TextField group = text("group", 3, "Groepscocde");
};
const MinimumStockFields& minimumStockFields()
{
    static const MinimumStockFields f;
    return f;
}

} // namespace

// --- from minimum stock ---

MinimumStockForm::MinimumStockForm()
    : Dialog(QStringLiteral("bstvst")), inputs_(std::make_unique<ScreenValues>(minimumStockFields()))
{
    setCaption(QStringLiteral("Aanmaak van bestelvoorstel"));
    // The session must exist before the supplier box is made, because that box is given a
    // reference to it.
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    auto supplier = framework::keyBox(schema::lvpx.lv_cod, schema::lvpx.code, *session_, supplier_);
    supplier.zeroFill(6).lookup(QStringLiteral("serlev")).with([](framework::KeyInput& k) { k.upperCase = true; });
    build(Column {
        Form {
            {"Groepscocde", groupDropDown(minimumStockFields().group).name(QStringLiteral("groep"))},
            {"Leverancier", ui::ControlSpec(supplier).name(QStringLiteral("leverancier"))},
        },
        Widget([](QWidget* p) {
            return new QLabel(
                QStringLiteral("Alle voorraadartikels, die voldoen aan de selecties en waarvan de huidige\n"
                               "voorraad onder de minimumvoorraad is, worden in het bestelvoorstel \n"
                               "opgenomen"),
                p);
        }),
        okCancel(true),
    });
}

MinimumStockForm::~MinimumStockForm() = default;

std::unique_ptr<ui::Binding> MinimumStockForm::bind(const ui::FieldRef& field)
{
    // The form's own input is tried first; a null result means the field is not one of them and
    // goes to the base class.
    auto b = inputs_->bind(field);
    return b ? std::move(b) : Dialog::bind(field);
}

// Replaces the whole proposal. The old one is removed before the new one is made, so lines of two
// runs do not mix.
void MinimumStockForm::accept()
{
    if (!writebuffer())
        return;
    if (proposalExists(*session_)) {
        if (!ui::ask(QStringLiteral(
                "Er is nog een bestelvoorstelaanwezig, als u doorgaat wordt dit verwijderd. Bent u zeker ?"))) {
            // Answering no closes the dialog and leaves the existing proposal as it was.
            requestClose();
            return;
        }
        deleteProposal(*session_);
    }
    proposeFromMinimumStock(*session_, inputs_->values()[minimumStockFields().group], supplier_);
    requestClose();
}

// --- from a customer order ---

ProposalFromOrder::ProposalFromOrder() : Dialog(QStringLiteral("ordbestel")) { }

// All the work of this dialog happens here, as it builds no controls. It returns false whatever
// the answer; an empty order number skips the question too.
bool ProposalFromOrder::init()
{
    const QString order = text::trim(parameter(0).text());
    if (!order.isEmpty() && ui::ask(QStringLiteral("Wenst u een bestelvoorstel aan te maken uit dit order ?"))) {
        // This session lives only for the one call that makes the proposal.
        data::DataSession session(session::app().databasePtr());
        OrdBestel(session, order);
    }
    return false;
}

// --- the proposal ---

ProposalForm::ProposalForm() : Dialog(QStringLiteral("bstvsupd"))
{
    setCaption(QStringLiteral("Aanpassen van bestelvoorstel"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    // Takes a button out of the tab order, so that the keyboard does not land on a delete button
    // by tabbing.
    const auto mouseOnly = [](ui::Control& c) { c.tabStop = false; };
    build(Column {
        Row {
            Widget([this](QWidget* p) {
                heads_ = new ui::Grid(p);
                heads_->setObjectName(QStringLiteral("leveranciers"));
                heads_->rowsHint = 12;
                // Each move in the supplier grid narrows the line grid to the new supplier.
                heads_->onRowColChange = [this] { showLines(); };
                return heads_;
            }),
            Widget([this](QWidget* p) {
                lines_ = new ui::Grid(p);
                lines_->setObjectName(QStringLiteral("lijnen"));
                lines_->rowsHint = 12;
                return lines_;
            }),
        },
        Row {
            Form {{"Gewenste lev.termijn (WW/JJJJ)",
                   Row {ui::number(weekFields().week).name(QStringLiteral("week")).editWhen(ui::EditWhen::Always),
                        ui::number(weekFields().year)
                            .configure(noThousands)
                            .name(QStringLiteral("jaar"))
                            .editWhen(ui::EditWhen::Always)}}},
            Stretch(),
            ui::button(QStringLiteral("Schrap leverancier"), [this] { deleteSupplier(); })
                .name(QStringLiteral("schrapleverancier"))
                .configure(mouseOnly),
            ui::button(QStringLiteral("Schrap lijn"), [this] { deleteLine(); })
                .name(QStringLiteral("schraplijn"))
                .configure([](ui::Control& c) {
                    c.tabStop = false;
                    c.widget()->setToolTip(QStringLiteral("Schrap deze lijn (CTRL - DEL)"));
                }),
            ui::button(QStringLiteral("&Bestelling"), [this] { makeOrders(); }).name(QStringLiteral("bestelling")),
            ui::button(QStringLiteral("Ok"), [this] { requestClose(); }).name(QStringLiteral("ok")),
        },
    });
}

ProposalForm::~ProposalForm()
{
    // Both grids are deleted before the members, so they are gone before the session whose areas
    // they show.
    delete lines_;
    delete heads_;
}

std::unique_ptr<ui::Binding> ProposalForm::bind(const ui::FieldRef& field)
{
    if (field.table != &weekFields())
        return Dialog::bind(field);
    // The binding keeps a pointer to the member, so it must not outlive the form. Any field of
    // this table other than the week ends up in the year.
    Value* target = field.index == weekFields().week.index ? &week_ : &year_;
    return std::make_unique<ui::FunctionBinding>([target] { return *target; },
                                                 [target](const Value& v) { *target = v; }, &field.def());
}

bool ProposalForm::init()
{
    // The delivery term starts at next week. Week and year are taken together, because around the
    // turn of the year next week can fall in another year than today.
    const WeekYear next = nextWeek(clock::today());
    week_ = Value(Decimal(next.week));
    year_ = Value(Decimal(next.year));
    for (const auto& c : controls())
        c->load();
    headArea_ = &session_->open(f_bvshpx, QStringLiteral("bvshpx"));
    headArea_->setOrder(f_bvshpx.naam);
    headArea_->goTop();
    lineArea_ = &session_->open(f_bvsdpx, QStringLiteral("bvsdpx"));
    // showLines() sets its range on this order, so another order here would break the link between
    // supplier and lines.
    lineArea_->setOrder(f_bvsdpx.lev);
    heads_->setSource(
        *headArea_, {ui::GridColumn::of(f_bvshpx.vh_levnaam).withCaption(QStringLiteral("Leverancier")).withWidth(20)});
    fitColumns(*heads_);
    lines_->setSource(*lineArea_,
                      {ui::GridColumn::of(f_bvsdpx.vd_grc).withCaption(QStringLiteral("Groep")),
                       ui::GridColumn::of(f_bvsdpx.vd_art).withCaption(QStringLiteral("Artikel")).withWidth(10),
                       ui::GridColumn::of(f_bvsdpx.vd_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(20),
                       ui::GridColumn::of(f_bvsdpx.vd_aant).withCaption(QStringLiteral("Aantal")).edit(),
                       ui::GridColumn::of(f_bvsdpx.vd_prijs).withCaption(QStringLiteral("Prijs")).edit(),
                       ui::GridColumn::of(f_bvsdpx.vd_kort).withCaption(QStringLiteral("Kort")).edit()});
    fitColumns(*lines_);
    // Lines of a call-off parent order on red, of a call-off child order on green.
    lines_->model()->background = [](const data::Record& r) -> QVariant {
        // The parent flag is tested first, so a line with both flags turns red.
        if (r[f_bvsdpx.vd_afroepparent])
            return QColor(255, 16, 16);
        if (r[f_bvsdpx.vd_afroepchild])
            return QColor(16, 255, 16);
        return QColor(Qt::white);
    };
    // Fills the line grid for the first supplier without waiting for a row change.
    showLines();
    heads_->setFocus();
    return true;
}

QString ProposalForm::supplier() const
{
    // Empty before init() has opened the area and when no supplier is left.
    return headArea_ && !headArea_->eof() ? text::trim(headArea_->current()[f_bvshpx.vh_lev]) : QString();
}

void ProposalForm::showLines()
{
    // The supplier grid can report a row change before init() has opened the lines.
    if (!lineArea_)
        return;
    // The code is padded to its full width of 6 so that the bounds line up with the key. Supplier
    // 000012 gives the range 000012 up to 000012999999.
    const QString key = text::padRight(supplier(), 6);
    // The lines of the chosen supplier; none while there is no supplier.
    lineArea_->setRange(key, key + QStringLiteral("999999"));
    lineArea_->goTop();
    lines_->refreshGrid();
}

void ProposalForm::deleteSupplier()
{
    const QString lev = supplier();
    if (lev.isEmpty())
        return;
    // Given a supplier, this deletes that supplier's part; accept() calls it without one for the
    // whole proposal, and deleteLine() adds the line number.
    deleteProposal(*session_, lev);
    // The current supplier is gone after the deletion, so the list starts again at the first one
    // and the lines follow it.
    headArea_->refresh();
    headArea_->goTop();
    heads_->refreshGrid();
    showLines();
}

void ProposalForm::deleteLine()
{
    if (!lineArea_ || lineArea_->eof())
        return;
    const data::Record line = lineArea_->current();
    const QString question
        = QStringLiteral("Wenst u zeker lijn \"%1\" te schrappen ?").arg(text::trim(line[f_bvsdpx.vd_oms]));
    if (!ui::ask(question))
        return;
    // Read before the deletion, since the supplier's row may no longer be there afterwards.
    const QString lev = supplier();
    deleteProposal(*session_, line[f_bvsdpx.vd_lev], line[f_bvsdpx.vd_det]);
    // The supplier's head goes with its last line: the list stays on the supplier while it has lines.
    headArea_->refresh();
    headArea_->goTop();
    // Searches row by row for the same supplier. With suppliers A, B and C, deleting the last line
    // of B finds no match, runs to the end and falls back to A.
    while (!headArea_->eof() && text::trim(headArea_->current()[f_bvshpx.vh_lev]) != lev)
        headArea_->skip();
    if (headArea_->eof())
        headArea_->goTop();
    heads_->refreshGrid();
    // The lines are read again before the range is set, so that the deleted line does not stay in
    // the grid.
    lineArea_->refresh();
    showLines();
}

void ProposalForm::makeOrders()
{
    // Brings a week or year still being typed into week_ and year_ before they are read below.
    if (!writebuffer())
        return;
    if (!ui::ask(QStringLiteral("Wenst u zeker bestellingen aan te maken uit dit voorstel ?")))
        return;
    const WeekYear wanted {static_cast<int>(week_.number().toInt()), static_cast<int>(year_.number().toInt())};
    MadeOrders made;
    try {
        // The namespace is needed because this method hides the function of the same name. The
        // lambda lets that function draw an order number whenever it needs one.
        made = purchasing::makeOrders(*session_, wanted, session::app().user,
                                      [this] { return routines::NieuwNummer(*session_, QStringLiteral("BST")); });
    } catch (const Error& e) {
        // On an error the dialog stays open with the proposal, so the user can correct it and try
        // again.
        ui::showMessage(e.message());
        return;
    }
    // Suppliers that were not found do not stop the run: each gets its own message afterwards, and
    // the dialog then closes.
    for (const QString& missing : made.missingSuppliers)
        ui::showMessage(QStringLiteral("Leverancier met code %1 werd niet meer teruggevonden !").arg(missing));
    requestClose();
}

} // namespace orv::purchasing
