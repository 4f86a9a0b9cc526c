/*
 * Takes one withdrawal entry at a time: the boxes fill sel and the key members article and order,
 * and book() hands them to bookWithdrawal and acts on the result. Choosing an article reads its
 * stock into sel, and leaving the quantity box compares the two. A booking that moved stock is
 * added to bookings_, redrawn in the list and followed by clearEntry(), while a refused one leaves
 * the entry standing. The stock on screen serves only for display and for the shortage warning, as
 * the booking reads the stock itself.
 */
#include "stock/terminal.h"

#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "schema/orders.h"
#include "session/app.h"
#include "stock/fields.h"
#include "stock/warehouse.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace orv::stock {

using namespace ui::layout;
using namespace orv::schema;

namespace {

const ScreenFields& f = screenFields();

// The stock users' codes in the order of their names.
ui::RowSource stockUsers()
{
    return ui::RowSource::query([](const std::vector<Value>&) {
        data::Query q(session::app().database());
        auto u = q.from(usersst);
        q.select(u.col(usersst.ust_code), QStringLiteral("shown")).select(u.col(usersst.ust_code));
        q.orderBy(u.col(usersst.ust_naam));
        return q.run(QStringLiteral("_stockgebruikers"));
    });
}

} // namespace

WithdrawalTerminal::WithdrawalTerminal() : Dialog(QStringLiteral("vrrupdord")), sel(screenFields())
{
    // Made before build(), because the key boxes for article and order take *session_ while the
    // form is put together.
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    setCaption(QStringLiteral("Updaten artikelvoorraad"));
    auto upper = [](framework::KeyInput& k) { k.upperCase = true; };
    build(Column {
        Form {
            {"Datum", always(ui::date(f.datum).name(QStringLiteral("datum")))},
            {"Persoon",
             always(ui::combo(f.persoon, stockUsers())
                        .allowInput()
                        .allowEmpty()
                        .configure(wide(12))
                        .name(QStringLiteral("persoon")))},
            {"Groepscocde",
             always(ui::combo(f.groep, groupList()).allowEmpty().configure(wide(24)).name(QStringLiteral("groep")))},
            {"Artikel",
             Row {framework::keyBox(f_arpx.ar_cod, f_arpx.arcod, *session_, article)
                      .lookup(QStringLiteral("serart"))
                      .with(upper)
                      .with([this](framework::KeyInput& k) {
                          // The group is read when the box asks for it, not when the form is
                          // built, so a group chosen later counts too.
                          k.tableGroep = [this] { return text::trim(sel[f.groep]); };
                          k.setGroep = [this](const QString& g) {
                              sel.set(f.groep, g);
                              refreshControls();
                          };
                          k.retGroep = true;
                          k.allowInvalidInput = true; // an unknown code is taken as typed
                      })
                      .onChange([this] { articleChosen(); })
                      .name(QStringLiteral("artikel")),
                  ui::label(QStringLiteral("in voorraad")),
                  ui::number(f.voorraad)
                      .readOnly()
                      .configure([](ui::Control& c) { c.widget()->setMaximumWidth(140); })
                      .name(QStringLiteral("voorraad"))}},
            {"# uit voorraad",
             always(ui::spinner(f.aantal, Decimal(-999999), Decimal(999999))
                        .onLeave([this] { quantityLeft(); })
                        .name(QStringLiteral("aantal")))},
            {"Order",
             Row {framework::keyBox(f_ordpx.or_cod, f_ordpx.code, *session_, order)
                      .zeroFill(8)
                      .lookup(QStringLiteral("serord"))
                      .describe(QStringLiteral("or_klnaam"), QStringLiteral("or_klnaam"))
                      .with(upper)
                      .name(QStringLiteral("order")),
                  framework::description(f_ordpx.or_klnaam).name(QStringLiteral("or_klnaam"))}},
            {"Commentaar", always(ui::text(f.commentaar).name(QStringLiteral("commentaar")))},
        },
        Widget([this](QWidget* parent) {
            list_ = new QTableWidget(0, 4, parent);
            list_->setObjectName(QStringLiteral("historiek"));
            list_->setHorizontalHeaderLabels({QStringLiteral("Persoon"), QStringLiteral("Groep"),
                                              QStringLiteral("Artikel"), QStringLiteral("Aantal")});
            list_->verticalHeader()->hide();
            list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // The list takes no focus, so keyboard and scanner input stays with the entry boxes.
            list_->setFocusPolicy(Qt::NoFocus);
            list_->setSelectionMode(QAbstractItemView::NoSelection);
            list_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
            list_->setMinimumHeight(160);
            return list_;
        }).grow(),
        Buttons {{QStringLiteral("OK"), [this] { book(); }},
                 {QStringLiteral("Annuleren"), [this] { clearEntry(); }},
                 {QStringLiteral("Exit"), [this] { endProgram(); }}},
    });
    // Big type, to be read at arm's length by the shelves: the boxes grow with it.
    constexpr int scale = 16; // tenths
    setStyleSheet(QStringLiteral("QWidget { font-size: %1pt; }").arg(qRound(font().pointSizeF() * scale / 10)));
    // Runs after build(), since findChildren sees only widgets that exist by then. A minimum width
    // of 100 becomes 160; a width of 0 means that none was set, and it is left alone.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->minimumWidth() > 0)
            w->setMinimumWidth(w->minimumWidth() * scale / 10);
}

WithdrawalTerminal::~WithdrawalTerminal() = default;

std::unique_ptr<ui::Binding> WithdrawalTerminal::bind(const ui::FieldRef& field)
{
    // Fields are told apart by the address of their table definition: those of screenFields() live
    // in sel, and any other field is left to the base class.
    if (field.table == &screenFields())
        return bindTo(sel, field);
    return Dialog::bind(field);
}

bool WithdrawalTerminal::init()
{
    // Set here and not in clearEntry(), so a date the user has changed stays for the following
    // entries, as the person does.
    sel.set(f.datum, clock::today());
    // "Exit" ends the program: it is there only in the terminal's own start mode.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Exit"))
            b->setVisible(!session::app().parameters.isEmpty());
    refreshControls();
    focusControl(control(QStringLiteral("datum")));
    return true;
}

bool WithdrawalTerminal::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Enter in the last field books, as the OK button does.
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)
        && focusedControl() == control(QStringLiteral("commentaar"))) {
        // The box still has the focus, so its text is written back before booking. Enter counts as
        // handled even when writebuffer() refuses, and then does not reach Dialog::handleKey.
        if (writebuffer())
            book();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

void WithdrawalTerminal::endProgram()
{
    // The program ends as its main window closes.
    requestClose();
    // window() gives the top-level widget around the terminal. When that is no main window, there
    // is nothing more to close.
    if (auto* main = qobject_cast<QMainWindow*>(window()); main && main != static_cast<QWidget*>(this))
        main->close();
}

void WithdrawalTerminal::articleChosen()
{
    // An unknown article shows 0, just as one without stock does. The figure is a snapshot and is
    // not read again while the rest of the entry is typed.
    sel.set(f.voorraad, actualStock(*session_, sel[f.groep], article));
    refreshControls();
}

void WithdrawalTerminal::quantityLeft()
{
    const Decimal q = sel[f.aantal];
    // Article and quantity together mark the entry: changing 5 to 6 warns anew, leaving the box
    // again with the same 5 does not.
    const QString entry = article + QLatin1Char('|') + q.toString(0);
    // Only withdrawals are checked, as a negative quantity brings pieces back. With 3 in stock, 5
    // gives -2 and warns, while 3 gives 0 and does not. The message does not block: book() makes
    // no such test.
    if (q > Decimal() && Decimal(sel[f.voorraad]) - q < Decimal() && entry != warned_) {
        warned_ = entry; // once for the same entry, however the box is left
        ui::showMessage(QStringLiteral("Opgelet! Niet genoeg in voorraad voor het uitvoeren van deze beweging"),
                        ui::MessageType::Warning);
    }
}

void WithdrawalTerminal::book()
{
    // A refused input stops the booking here, before w is filled from the entry.
    if (!writebuffer())
        return;
    Withdrawal w;
    w.date = sel[f.datum];
    w.person = text::trim(sel[f.persoon]);
    w.group = text::trim(sel[f.groep]);
    w.code = article;
    w.quantity = sel[f.aantal];
    w.order = order;
    w.comment = text::trim(sel[f.commentaar]);
    const WithdrawalResult r = bookWithdrawal(*session_, w);
    if (r.outcome != WithdrawalResult::Booked) {
        // An unknown article or one held elsewhere books nothing; the entry stays for another try.
        if (r.outcome == WithdrawalResult::UnknownArticle)
            sel.set(f.voorraad, Decimal());
        refreshControls();
        return;
    }
    // This is the stock after the booking. A quantity of 0 also gets here: it lists nothing and
    // leaves the entry standing, so it works as a fresh look at the stock.
    sel.set(f.voorraad, r.stock);
    if (r.belowMinimum)
        ui::showMessage(QStringLiteral("Opgelet ! Artikelvoorraad is beneden minimumvoorraad"),
                        ui::MessageType::Information);
    if (r.moved) {
        TerminalBooking b;
        b.date = w.date;
        b.person = w.person.left(3);
        b.group = w.group;
        b.article = text::trim(w.code);
        // Signed by its effect on the stock: 5 taken out is listed as -5, and an entered -2, two
        // pieces brought back, as 2.
        b.quantity = (-w.quantity).toInt();
        // Taken before push_back, so the first booking gets 0.
        b.number = static_cast<int>(bookings_.size());
        bookings_.push_back(b);
        showBookings();
        clearEntry();
        return;
    }
    refreshControls();
}

void WithdrawalTerminal::clearEntry()
{
    sel.set(f.groep, QString());
    article.clear();
    order.clear();
    sel.set(f.aantal, Decimal());
    sel.set(f.commentaar, QString());
    sel.set(f.voorraad, Decimal());
    // Forgetting the warned entry lets the same article and quantity warn again next time.
    warned_.clear();
    refreshControls();
    focusControl(control(QStringLiteral("datum")));
}

void WithdrawalTerminal::showBookings()
{
    list_->setRowCount(static_cast<int>(bookings_.size()));
    int row = 0;
    // Walks backwards to put the latest booking in row 0, though bookings_ keeps them oldest
    // first.
    for (auto it = bookings_.rbegin(); it != bookings_.rend(); ++it, ++row) {
        const QString cells[] = {it->person, it->group, it->article, QString::number(it->quantity)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one that stood in the cell, so
            // a redraw needs no clean-up here.
            list_->setItem(row, c, item);
        }
    }
}

} // namespace orv::stock
