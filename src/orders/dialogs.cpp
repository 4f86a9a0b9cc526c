/*
 * Lets the clerk work on product orders from three dialogs: delivering a customer's open orders,
 * calling off from a blanket order and viewing component status. The figures typed in the first
 * two stay in objects owned by the dialog, an in-memory cursor or a choices record, until accept
 * hands them to the order rules. When that write succeeds, the order form rereads its record if it
 * is open, and the dialog closes; a refused write leaves the dialog open. The component list is
 * read once in init and changes nothing.
 */
#include "orders/dialogs.h"

#include "framework/dataform.h"
#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "orders/choices.h"
#include "orders/delivery.h"
#include "orders/rules.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/register.h"
#include "routines/scoped.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "session/app.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace orv::orders {

using namespace ui::layout;
using data::Record;
using namespace orv::schema;

namespace {

// The order form, whose session and current order the dialogs share.
framework::DataForm* orderForm()
{
    // The cast gives null both for no form and for a form of another class, so each caller tests
    // the pointer before using it.
    return dynamic_cast<framework::DataForm*>(ui::FormRegistry::instance().find(QStringLiteral("order")));
}

// The order form is looked up at each call and the answer is not kept, so the session follows that
// form being opened or closed in between. The application's own session is the fallback.
data::DataSession& sessionOf(ui::FormWindow& dialog)
{
    if (framework::DataForm* f = orderForm())
        return f->dataSession();
    (void)dialog;
    return session::app().data();
}

// Sets the view's minimum width to the sum of its columns, the vertical scroll bar and 4 pixels,
// so that the columns fit without scrolling sideways. Call it after setSource, since the header
// has no sections to add up before that. Sections of 60, 100 and 40 with a scroll bar hint of 14
// give 200 + 14 + 4 = 218.
void fitColumns(ui::Grid* grid, int stretch)
{
    QHeaderView* header = grid->view()->horizontalHeader();
    int width = 0;
    for (int c = 0; c < header->count(); ++c)
        width += header->sectionSize(c);
    // Comes after the widths are added up, because a stretched section takes its size from the
    // space left over. A negative index stretches no column.
    if (stretch >= 0)
        header->setSectionResizeMode(stretch, QHeaderView::Stretch);
    grid->view()->setMinimumWidth(width + grid->view()->verticalScrollBar()->sizeHint().width() + 4);
}

// Ends in a space because the customer's name is appended straight after it.
const QString captionText = QStringLiteral("Aanmaak leveringsbon uit orders voor klant ");

// The columns of the delivery list.
enum DeliveryColumn { Order, Product, Delivered, Balance, Deliver, Weight, Parcels, Price, StartUp, Close, Done };

} // namespace

// ---------------------------------------------------------------- ordvzn

OrdersToNoteForm::OrdersToNoteForm() : Dialog(QStringLiteral("ordvzn"))
{
    setCaption(captionText);
    build(Column {
        Form {{"Klant",
               Row {framework::keyBox(klpx.kl_cod, klpx.code, session(), customer_)
                        .zeroFill(6)
                        .lookup(QStringLiteral("serklt"))
                        .filterForm(QStringLiteral("filtklant"))
                        .describe(QStringLiteral("kl_nam"), QStringLiteral("kl_nam"))
                        .with([](framework::KeyInput& k) { k.upperCase = true; })
                        .name(QStringLiteral("klant"))
                        .onChange([this] { customerChanged(); }),
                    framework::description(klpx.kl_nam).name(QStringLiteral("kl_nam"))}}},
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("orders"));
            grid_->rowsHint = 10;
            return grid_;
        }),
        ui::label(QStringLiteral("Gebruik 'leveren' om het aantal  te bepalen dat op de leveringsbon/factuur komt. "
                                 "Door 'X' aan te kruisen kan je ")),
        ui::label(
            QStringLiteral("het (rest)saldo annuleren, Via OS kan je de opstartkost op de leveringsbon vermelden")),
        okCancel(false),
    });
}

// Members are destroyed before the base class gets to its child widgets, so the grid has to go
// here, while orders_ still exists. Deleting a child widget also takes it off its parent's list,
// so it is not deleted a second time.
OrdersToNoteForm::~OrdersToNoteForm()
{
    delete grid_; // its model reads the cursor
}

data::DataSession& OrdersToNoteForm::session() const
{
    // The cast lets a const method pass itself on; sessionOf does not touch the dialog it is
    // given.
    return sessionOf(const_cast<OrdersToNoteForm&>(*this));
}

bool OrdersToNoteForm::init()
{
    customer_ = text::trim(parameter(0).text());
    setCaption(captionText + text::trim(parameter(1).text()));
    // Runs for an empty customer too, since it gives the grid its columns and creates the cursor
    // whose rows accept goes through.
    load();
    if (customer_.isEmpty()) {
        if (ui::Control* c = control(QStringLiteral("klant")))
            c->widget()->setFocus();
    } else {
        grid_->setFocus();
    }
    return true;
}

void OrdersToNoteForm::customerChanged()
{
    // The caption names the customer whose orders are listed.
    routines::PrivateArea customers(session(), klpx);
    customers->setOrder(klpx.code.index);
    // The empty test comes first, so no search is made for an empty code. A code that is not found
    // leaves the caption without a name, and the list is loaded again all the same, so that it
    // does not keep showing the previous customer's orders.
    const bool found = !customer_.isEmpty() && customers->seek(customer_, true);
    setCaption(captionText + (found ? text::trim(customers->current()[klpx.kl_nam]) : QString()));
    load();
}

// Builds a new cursor, fills it with a row per open order and then puts it in the place of the old
// one. Values are set by DeliveryColumn, so the add calls must stay in the order of that
// enumeration: Deliver is 4, and or_nulev is the fifth column added.
void OrdersToNoteForm::load()
{
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("vwklorder"));
    def->add(QStringLiteral("or_cod"), data::FieldType::Char, 8);
    def->add(QStringLiteral("or_keyboard"), data::FieldType::Char, 10);
    def->add(QStringLiteral("or_geleverd"), data::FieldType::Numeric, 12, 3);
    def->add(QStringLiteral("or_saldo"), data::FieldType::Numeric, 12, 3);
    def->add(QStringLiteral("or_nulev"), data::FieldType::Numeric, 10, 2);
    def->add(QStringLiteral("or_gewicht"), data::FieldType::Numeric, 12, 3);
    def->add(QStringLiteral("or_colis"), data::FieldType::Numeric, 5, 0);
    def->add(QStringLiteral("or_ehp"), data::FieldType::Numeric, 13, 4);
    def->add(QStringLiteral("or_temp"), data::FieldType::Logical);
    def->add(QStringLiteral("or_afboek"), data::FieldType::Logical);
    def->add(QStringLiteral("or_opstfak"), data::FieldType::Logical);
    auto rows = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("vwklorder"));
    // Every load starts from nothing typed: the typed values live here until OK.
    for (const Record& r : openOrders(session(), customer_)) {
        rows->append();
        rows->setValue(Order, Value(QString(r[f_ordpx.or_cod])));
        rows->setValue(Product, Value(QString(r[f_ordpx.or_keyboard])));
        rows->setValue(Delivered, Value(r[f_ordpx.or_geleverd]));
        rows->setValue(Balance, Value(r[f_ordpx.or_saldo]));
        rows->setValue(Deliver, Value(Decimal(0)));
        rows->setValue(Weight, Value(Decimal(0)));
        rows->setValue(Parcels, Value(Decimal(0)));
        rows->setValue(Price, Value(r[f_ordpx.or_ehp]));
        // An order whose start-up cost went onto a note shows its tooling mark instead, not to be ticked.
        rows->setValue(StartUp, Value(r[f_ordpx.or_opstfak] && r[f_ordpx.or_toolfak]));
        rows->setValue(Close, Value(false));
        // Done closes the OS box of its row. With or_opstfak false, the box starts empty and can
        // be ticked; with or_opstfak true, it shows or_toolfak and refuses edits.
        rows->setValue(Done, Value(bool(r[f_ordpx.or_opstfak])));
    }
    rows->acceptChanges();
    rows->goTop();
    const data::TableDef& t = rows->table();
    grid_->setSource(*rows,
                     {ui::GridColumn::of({&t, Order}).withCaption(QStringLiteral("Ordernr")),
                      ui::GridColumn::of({&t, Product}).withCaption(QStringLiteral("Keyboard")),
                      ui::GridColumn::of({&t, Delivered}).withCaption(QStringLiteral("Geleverd")),
                      ui::GridColumn::of({&t, Balance}).withCaption(QStringLiteral("Saldo")),
                      ui::GridColumn::of({&t, Deliver}).withCaption(QStringLiteral("Leveren")).edit(),
                      ui::GridColumn::of({&t, Weight}).withCaption(QStringLiteral("Gewicht")).edit(),
                      ui::GridColumn::of({&t, Parcels}).withCaption(QStringLiteral("Collis")).edit(),
                      ui::GridColumn::of({&t, Price}).withCaption(QStringLiteral("Prijs")),
                      ui::GridColumn::of({&t, StartUp})
                          .withCaption(QStringLiteral("OS"))
                          .withWidth(3)
                          .editOnlyIf([](const Record& r) { return !r.value(Done).logical(); }),
                      ui::GridColumn::of({&t, Close}).withCaption(QStringLiteral(" X")).withWidth(3).edit()});
    // Comes after setSource: this assignment destroys the previous cursor, which the grid was
    // reading until it got the new one.
    orders_ = std::move(rows);
    fitColumns(grid_, -1);
}

void OrdersToNoteForm::accept()
{
    // Runs before the rows are read; when it returns false, OK stops here and nothing is
    // delivered.
    if (!writebuffer())
        return;
    std::vector<Delivery> entries;
    // Rows without a quantity or a tick are passed on as well, because deliver itself leaves such
    // orders alone.
    for (const Record& r : orders_->rows()) {
        if (r.deleted())
            continue;
        Delivery d;
        d.order = text::trim(r.value(Order).text());
        d.quantity = r.value(Deliver).number();
        d.weight = r.value(Weight).number();
        d.parcels = r.value(Parcels).number();
        // The start-up cost goes onto a note once.
        d.startUp = r.value(StartUp).logical() && !r.value(Done).logical();
        d.close = r.value(Close).logical();
        entries.push_back(d);
    }
    const DeliveryOutcome out = deliver(session(), customer_, entries);
    // On a refusal the dialog stays open with the typed figures still in the cursor, so the clerk
    // can correct them and press OK again.
    if (!out.done) {
        ui::showMessage(out.message, ui::MessageType::Warning);
        return;
    }
    // The order on the form may be one of those just delivered, so its record is read again.
    if (framework::DataForm* f = orderForm())
        f->nvreread();
    requestClose();
    // When only "X" ticks were stored there is no note number, and the form is opened with an
    // empty value instead.
    routines::DoForm(QStringLiteral("levbon"), out.note.isEmpty() ? Value() : Value(out.note));
}

// ---------------------------------------------------------------- afroep

CallOffForm::CallOffForm() : Dialog(QStringLiteral("afroep")), choices(orderChoices())
{
    setCaption(QStringLiteral("Aanmaken afroep"));
    build(Column {
        Form {{"Aantal af te roepen",
               ui::number(orderChoices().afroepen).editWhen(ui::EditWhen::Always).name(QStringLiteral("afroepen"))}},
        okCancel(true),
    });
}

bool CallOffForm::init()
{
    blanket_ = text::trim(parameter(0).text());
    // Without a parameter the call-off is drawn from the order the form stands on. With no order
    // form open either, the number stays empty.
    if (blanket_.isEmpty())
        if (framework::DataForm* f = orderForm())
            blanket_ = text::trim(f->record()[f_ordpx.or_cod]);
    return true;
}

void CallOffForm::accept()
{
    if (!writebuffer())
        return;
    data::DataSession& s = sessionOf(*this);
    // When callOff returns false the dialog stays open with the typed number, and the order form
    // is not read again.
    if (!callOff(s, blanket_, choices[orderChoices().afroepen], session::app().user, clock::today()))
        return;
    if (framework::DataForm* f = orderForm())
        f->nvreread();
    requestClose();
}

// Ties fields of the choices table to this dialog's own record, so typing a number changes no
// stored order. Fields of other tables are bound by the base class.
std::unique_ptr<ui::Binding> CallOffForm::bind(const ui::FieldRef& field)
{
    return field.table == &orderChoices() ? bindChoice(choices, field) : Dialog::bind(field);
}

// ---------------------------------------------------------------- ordcompstatus

ComponentStatusForm::ComponentStatusForm() : Dialog(QStringLiteral("ordcompstatus"))
{
    setCaption(QStringLiteral("Componentenstatus order"));
    build(Column {Widget([this](QWidget* p) {
        grid_ = new ui::Grid(p);
        grid_->setObjectName(QStringLiteral("componenten"));
        grid_->rowsHint = 14;
        return grid_;
    })});
}

// The grid goes before rows_, the cursor it was given as its source, for the same reason as in the
// delivery list.
ComponentStatusForm::~ComponentStatusForm()
{
    delete grid_;
}

bool ComponentStatusForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Only a list to read: Escape closes it, as its window's close control does.
    if (key == Qt::Key_Escape && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        requestClose();
        return true;
    }
    // Escape together with Control, Alt or Shift ends up here too, as do the other keys.
    return Dialog::handleKey(key, mods);
}

bool ComponentStatusForm::init()
{
    const QString order = text::trim(parameter(0).text());
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("sqlOrder"));
    def->add(QStringLiteral("or_cod"), data::FieldType::Char, 8);
    def->add(QStringLiteral("or_det"), data::FieldType::Char, 6);
    def->add(QStringLiteral("or_oms"), data::FieldType::Char, 40);
    def->add(QStringLiteral("or_bhnr"), data::FieldType::Char, 8);
    def->add(QStringLiteral("or_bhdet"), data::FieldType::Char, 6);
    def->add(QStringLiteral("or_besteld"), data::FieldType::Numeric, 10, 2);
    def->add(QStringLiteral("or_gelev"), data::FieldType::Numeric, 10, 2);
    def->add(QStringLiteral("or_gevterm"), data::FieldType::Char, 7);
    def->add(QStringLiteral("or_bevterm"), data::FieldType::Char, 7);
    def->add(QStringLiteral("or_levdat"), data::FieldType::Date);
    rows_ = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("sqlOrder"));
    // Values are set by position, so the numbers must follow the add calls above: 0 is or_cod and
    // 9 is or_levdat. An order without components leaves the grid with its headings and no rows.
    for (const ComponentStatus& c : componentStatus(sessionOf(*this), order)) {
        rows_->append();
        rows_->setValue(0, Value(order));
        rows_->setValue(1, Value(c.line));
        // or_oms holds 40 characters, so a longer description is cut to its first 40.
        rows_->setValue(2, Value(c.description.left(40)));
        rows_->setValue(3, Value(c.purchaseOrder));
        rows_->setValue(4, Value(c.purchaseLine));
        rows_->setValue(5, Value(c.ordered));
        rows_->setValue(6, Value(c.received));
        rows_->setValue(7, Value(c.wanted));
        rows_->setValue(8, Value(c.confirmed));
        rows_->setValue(9, Value(c.receivedOn));
    }
    rows_->acceptChanges();
    rows_->goTop();
    const data::TableDef& t = rows_->table();
    // Columns 0, 1 and 4 are filled but not shown.
    grid_->setSource(*rows_,
                     {ui::GridColumn::of({&t, 2}).withCaption(QStringLiteral("OMSCHRIJVING")),
                      ui::GridColumn::of({&t, 3}).withCaption(QStringLiteral("BESTELNR")),
                      ui::GridColumn::of({&t, 5}).withCaption(QStringLiteral("# BESTELD")),
                      ui::GridColumn::of({&t, 6}).withCaption(QStringLiteral("# GELEV")),
                      ui::GridColumn::of({&t, 7}).withCaption(QStringLiteral("GEV TERM")),
                      ui::GridColumn::of({&t, 8}).withCaption(QStringLiteral("BEV TERM")),
                      ui::GridColumn::of({&t, 9}).withCaption(QStringLiteral("GELEVERD"))});
    // The index counts the grid's columns, not the table's: 0 is the description, which is column
    // 2 of the cursor.
    fitColumns(grid_, 0);
    return true;
}

} // namespace orv::orders
