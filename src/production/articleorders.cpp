/*
 * Shows what uses an article: a dialog with the orders and their totals, a dialog with the
 * products, and a print of the orders on screen. The order dialog takes the article from its first
 * parameter, and fill() turns the result of articleOrders() into two parallel forms: found_, which
 * the buttons read, and the cursor "curOrders", which the grid reads. Both have the same row
 * order, so a grid row number is also an index into found_.rows. The print gets the name of that
 * cursor, looks it up in the shared work areas and prints from a copy.
 */
#include "production/articleorders.h"

#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"
#include "session/app.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

namespace orv::production {

using namespace ui::layout;

namespace {

// Rounds to a whole number and pads on the left to seven places, so that the totals keep their
// width in the fixed-pitch label: 42.6 gives "43" after five spaces. A longer number is not cut.
QString whole(const Decimal& d)
{
    return QString::number(d.round(0).toInt()).rightJustified(7, QLatin1Char(' '));
}

QString amount(const Decimal& d)
{
    return QLocale(QLocale::Dutch, QLocale::Belgium).toString(d.round(2).toDouble(), 'f', 2);
}

} // namespace

// The widget lambdas fill in grid_, totals_ and toggle_. fill() and toggleOpen() use these
// pointers without a null test, so the layout has to exist before init() runs.
ArticleOrdersForm::ArticleOrdersForm() : Dialog(QStringLiteral("artord"))
{
    setCaption(QStringLiteral("Artikel Orders"));
    build(Column {
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("orders"));
            grid_->rowsHint = 14;
            return grid_;
        }),
        Widget([this](QWidget* p) {
            totals_ = new QLabel(p);
            totals_->setObjectName(QStringLiteral("totals"));
            totals_->setTextFormat(Qt::PlainText);
            totals_->setFont(QFont(QStringLiteral("Monospace")));
            return totals_;
        }),
        Widget([this](QWidget* p) {
            auto* w = new QWidget(p);
            auto* row = new QHBoxLayout(w);
            row->setContentsMargins(0, 0, 0, 0);
            // Makes a button, ties its click to this form and hands the button back, so that the
            // caller can keep it (toggle_) or change its state (print).
            auto add = [&](const QString& caption, const QString& name, auto action) {
                auto* b = new QPushButton(caption, w);
                b->setObjectName(name);
                connect(b, &QPushButton::clicked, this, action);
                row->addWidget(b);
                return b;
            };
            add(QStringLiteral("&Ok"), QStringLiteral("ok"), [this] { close(); });
            // The caption names the list a click will bring, not the one on screen. The form
            // starts with openOnly_ false, so it first offers the open orders.
            toggle_ = add(QStringLiteral("Openstaande orders"), QStringLiteral("open"), [this] { toggleOpen(); });
            // Hands over the name of the cursor, not the rows; it must be the name that fill()
            // gives its cursor.
            auto* print = add(QStringLiteral("Selectie afdrukken"), QStringLiteral("print"), [] {
                ui::FormRegistry::instance().openModal(QStringLiteral("prtarord"),
                                                       {Value(QStringLiteral("curOrders"))});
            });
            // Without a registered "prtarord" form the button stays visible but disabled.
            print->setEnabled(ui::FormRegistry::instance().has(QStringLiteral("prtarord")));
            add(QStringLiteral("Order"), QStringLiteral("order"), [this] { openOrder(); });
            add(QStringLiteral("Bestelbon"), QStringLiteral("bestelbon"), [this] { openPurchase(); });
            row->addStretch();
            return w;
        }),
    });
}

// The grid goes first because it still reads the cursor that is closed next; Qt takes a deleted
// child out of its parent, so it is not deleted twice. The cursor lives in the shared work areas
// and would otherwise outlast the dialog. The test covers a dialog destroyed when there is no
// database left.
ArticleOrdersForm::~ArticleOrdersForm()
{
    delete grid_;
    if (session::app().hasDatabase())
        session::app().data().close(QStringLiteral("curOrders"));
}

// Returns true even when nothing is found: the dialog then opens with an empty list and its
// totals.
bool ArticleOrdersForm::init()
{
    article_ = parameter(0).text();
    fill();
    return true;
}

// Reads the orders again and rebuilds cursor, grid and totals together. Runs at opening and after
// each switch between open and all orders; article_ and openOnly_ must be set before the call.
void ArticleOrdersForm::fill()
{
    {
        // The inner block limits the life of the wait message: it ends with the search, before the
        // grid is touched.
        ui::Progress wait(QStringLiteral("Even geduld, bezig met zoeken .."), 0);
        found_ = articleOrders(session::app().data(), article_, openOnly_);
    }
    // The order of these add() calls fixes the column numbers used by setValue() and by the grid
    // below. A column put in between shifts both.
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("curOrders"));
    def->add(QStringLiteral("cur_order"), data::FieldType::Char, 8);
    def->add(QStringLiteral("cur_keyboard"), data::FieldType::Char, 10);
    def->add(QStringLiteral("cur_besteld"), data::FieldType::Numeric, 10, 2);
    def->add(QStringLiteral("cur_osaldo"), data::FieldType::Numeric, 10, 2);
    def->add(QStringLiteral("cur_kboms"), data::FieldType::Char, 30);
    def->add(QStringLiteral("cur_actlev"), data::FieldType::Char, 7);
    def->add(QStringLiteral("cur_lbesteld"), data::FieldType::Numeric, 12);
    def->add(QStringLiteral("cur_lsaldo"), data::FieldType::Numeric, 12);
    def->add(QStringLiteral("cur_bestel"), data::FieldType::Char, 8);
    // The new rows are made aside, so that the list never stands without its source.
    auto rows = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("curOrders"));
    for (const ArticleOrderRow& r : found_.rows) {
        rows->append();
        rows->setValue(0, Value(r.order));
        rows->setValue(1, Value(r.product));
        rows->setValue(2, Value(r.ordered));
        rows->setValue(3, Value(r.open));
        // Cut to the 30 places of cur_kboms.
        rows->setValue(4, Value(r.description.left(30)));
        rows->setValue(5, Value(r.planning));
        rows->setValue(6, Value(r.supplierOrdered));
        rows->setValue(7, Value(r.supplierOpen));
        rows->setValue(8, Value(r.purchaseOrder));
    }
    rows->acceptChanges();
    rows->goTop();
    // Refers into the cursor object itself. Moving the unique_ptr later passes on ownership but
    // leaves the object where it is, so the grid's source stays valid.
    const data::TableDef& t = rows->table();
    // Column 8, the purchase order, is filled but not shown; it remains available to a print that
    // takes the cursor.
    grid_->setSource(*rows,
                     {ui::GridColumn::of({&t, 0}).withCaption(QStringLiteral("Order")),
                      ui::GridColumn::of({&t, 1}).withCaption(QStringLiteral("Keyboard")),
                      ui::GridColumn::of({&t, 2}).withCaption(QStringLiteral("Besteld klt")),
                      ui::GridColumn::of({&t, 3}).withCaption(QStringLiteral("Saldo order")),
                      ui::GridColumn::of({&t, 4}).withCaption(QStringLiteral("Omschrijving switch")),
                      ui::GridColumn::of({&t, 5}).withCaption(QStringLiteral("Planning")),
                      ui::GridColumn::of({&t, 6}).withCaption(QStringLiteral("Bestel lev")),
                      ui::GridColumn::of({&t, 7}).withCaption(QStringLiteral("Saldo lev"))});
    // Kept among the program's shared work areas, where the print finds it by its name.
    session::app().data().addCursor(std::move(rows));
    // Sections count from 0, so 4 is the switch description, which takes the width the other
    // columns leave.
    grid_->view()->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    // The first figure keeps its two decimals, the four others are shown as whole numbers.
    totals_->setText(QStringLiteral("klt bestel %1        bij  leverancier: besteld %2  saldo %3"
                                    "        voor orders: %4  %5")
                         .arg(amount(found_.totorder), whole(found_.totbestel), whole(found_.saldobestel),
                              whole(found_.lbesteld), whole(found_.lsaldo)));
}

// The flag is turned before fill(), which reads it for the search.
void ArticleOrdersForm::toggleOpen()
{
    openOnly_ = !openOnly_;
    toggle_->setText(openOnly_ ? QStringLiteral("Alle orders") : QStringLiteral("Openstaande orders"));
    fill();
}

// Gives the row behind the grid's current line, or null when there is none (row -1). This relies
// on grid and found_.rows having the same order. The pointer holds until the next fill(), which
// replaces found_.
const ArticleOrderRow* ArticleOrdersForm::selected() const
{
    const int row = grid_->view()->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(found_.rows.size()))
        return nullptr;
    return &found_.rows[static_cast<std::size_t>(row)];
}

// Does nothing without a current line, or on a line whose product is empty.
void ArticleOrdersForm::openOrder()
{
    if (const ArticleOrderRow* r = selected(); r && !r->product.isEmpty())
        ui::FormRegistry::instance().openModal(QStringLiteral("order"), {Value(r->order), Value(true)});
}

// Lines without a purchase order have nothing to open, so the click is ignored there.
void ArticleOrdersForm::openPurchase()
{
    if (const ArticleOrderRow* r = selected(); r && !r->purchaseOrder.isEmpty())
        ui::FormRegistry::instance().openModal(QStringLiteral("bestel"), {Value(r->purchaseOrder), Value(true)});
}

} // namespace orv::production

namespace orv::production {

ArticleProductsForm::ArticleProductsForm() : Dialog(QStringLiteral("artkb"))
{
    setCaption(QStringLiteral("Artikel Keyboards"));
    build(Column {
        Widget([this](QWidget* p) {
            list_ = new QListWidget(p);
            list_->setObjectName(QStringLiteral("keyboards"));
            list_->setMinimumSize(260, 300);
            return list_;
        }),
        Widget([this](QWidget* p) {
            auto* ok = new QPushButton(QStringLiteral("&Ok"), p);
            ok->setObjectName(QStringLiteral("ok"));
            connect(ok, &QPushButton::clicked, this, [this] { close(); });
            return ok;
        }),
    });
}

// The search runs under a wait message that ends with the inner block. An article used nowhere
// gives an empty list, and then no line is made current.
bool ArticleProductsForm::init()
{
    QStringList products;
    {
        ui::Progress wait(QStringLiteral("Even geduld, bezig met zoeken .."), 0);
        products = productsOfArticle(session::app().data(), parameter(0).text());
    }
    list_->addItems(products);
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    return true;
}

} // namespace orv::production

namespace orv::production {

// One list type and one sort order are offered; ok() does not sort, so the rows print in the order
// of the source cursor.
ArticleOrdersPrint::ArticleOrdersPrint() : ListPrintForm(QStringLiteral("prtarord"))
{
    rapport = QStringLiteral("arord");
    listTypes = {{QStringLiteral("Lijst orders van artikel")}};
    sortOrders = {QStringLiteral("Ordernr")};
}

// Keeps the cursor name for ok(), which looks the cursor up at the moment of printing, not at
// opening.
bool ArticleOrdersPrint::init()
{
    cursor_ = text::trim(parameter(0).text());
    if (!ListPrintForm::init())
        return false;
    // The list base names every list print alike; this one keeps its own caption.
    setCaption(QStringLiteral("Afdrukken orders bij artikel"));
    return true;
}

// Prints the rows of the named cursor. An empty name or a cursor that is no longer there gives a
// message and false, with no print started.
bool ArticleOrdersPrint::ok()
{
    data::Area* source = cursor_.isEmpty() ? nullptr : session::app().data().find(cursor_);
    if (!source) {
        ui::showMessage(QStringLiteral("Niets af te drukken"), ui::MessageType::Information);
        return false;
    }
    // A copy of the rows as they stand, so that the list on screen keeps its place.
    auto copy = std::make_unique<data::Cursor>(data::CursorDef::like(source->table(), cursor_, false), cursor_);
    // Remembers the current row before the loop moves the source through all its rows; 0 means it
    // stood past the end and there is no row to go back to.
    const qint64 at = source->eof() ? 0 : source->recno();
    for (source->goTop(); !source->eof(); source->skip()) {
        data::Record r(copy->table());
        // Fields are matched by name, so the copy does not lean on column positions.
        r.copyByName(source->current());
        copy->addRow(std::move(r));
    }
    if (at != 0)
        source->goTo(at);
    // The copy keeps the name of its source and stands on its first row before listRun() starts.
    session().addCursor(std::move(copy)).goTop();
    return listRun();
}

} // namespace orv::production
