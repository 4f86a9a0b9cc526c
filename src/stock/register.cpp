/*
 * Runs the cash register: a ticket's header is a record of the data form, its lines are kept by
 * body_, which also books their stock. A new ticket draws its number, clears stale lines and is
 * stored at once; each line change is then reconciled with the stock while typing. Closing
 * computes the totals, and the save computes them again before storing. Save, undo and delete each
 * settle the lines and their bookings, and the note that a ticket is being entered is dropped
 * inside a transaction and released after it.
 */
#include "stock/register.h"

#include "framework/actionmenu.h"
#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "masterdata/articles/prices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/prices.h"
#include "routines/scoped.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "stock/tickets.h"
#include "stock/warehouse.h"

#include <QLabel>
#include <QTimer>

namespace orv::stock {

using namespace ui::layout;
using data::Record;
using namespace orv::schema;

namespace {

// The unit price as the cashier typed it, with the decimals of prices (a zero price too).
ui::GridColumn priceColumn()
{
    ui::GridColumn c = ui::GridColumn::of(f_kdpx.kd_vkp).withCaption(QStringLiteral("Verkoopprijs")).withWidth(12);
    // The number of decimals is a system setting, read when the column is made; the price field in
    // the line editor reads the same setting.
    c.decimals = static_cast<int>(session::msys()[session::ms.ms_prtdec].toInt());
    return c;
}

QString standardCurrency()
{
    // This is the code, as stored in the ticket's currency field; showCurrencies displays the
    // name, which is another setting.
    return text::trim(session::msys()[session::ms.ms_munt]);
}

} // namespace

CashRegister::CashRegister() : DataForm(QStringLiteral("kassa"), f_khpx, f_khpx.code)
{
    setCaption(QStringLiteral("Kassabeheer"));
    setSizeable(true);
    allowEdit = false; // a saved ticket is not changed
    printForm = QStringLiteral("prtkas");

    // The body is made before build because the layout below takes its line editor. With booking
    // on every change, stock moves as the lines are typed and not at the save, which is why undo
    // has to give it back.
    body_ = std::make_unique<framework::DocumentBody>(*this, nullptr, ticketLines(), documents::Booking::onEveryChange);
    framework::DocumentBody& b = *body_;
    // The number and customer are read from the record at each call, so they follow the ticket on
    // screen.
    b.number = [this] { return text::trim(record()[f_khpx.kh_nr]); };
    b.customer = [this] { return text::trim(record()[f_khpx.kh_klant]); };
    b.movementType = [] { return QStringLiteral("T"); };
    b.askStockBack = [] { return ui::ask(QStringLiteral("Artikels terug in voorraad brengen ?")); };
    framework::DetailGrid& l = b.lines();
    l.columns = {
        ui::GridColumn::of(f_kdpx.kd_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(34),
        ui::GridColumn::of(f_kdpx.kd_aant).withCaption(QStringLiteral("Aantal")),
        ui::GridColumn::of(f_kdpx.kd_vke).withCaption(QStringLiteral("Per")),
        priceColumn(),
        ui::GridColumn::of(f_kdpx.kd_kort).withCaption(QStringLiteral("Kort")),
    };
    l.stretchColumn = 0;
    l.gridRows = 8;
    l.moveButtons = true;
    // After OK the next line starts at the group when it has no article, else at its description.
    l.downAfter = [this] {
        const bool article = !text::trim(line()[f_kdpx.kd_art]).isEmpty();
        if (ui::Control* c = control(article ? f_kdpx.kd_oms.name() : f_kdpx.kd_grc.name()))
            focusControl(c);
    };

    // The group can be changed only while the line has no article, since group and code together
    // form the key of the article.
    auto noArticle = [this] { return text::trim(line()[f_kdpx.kd_art]).isEmpty(); };
    // The article stays open until the line has both a code and a quantity: a code with quantity 0
    // can still be replaced, the same code with quantity 2 can't. Setting the quantity back to 0
    // opens it again.
    auto articleOpen
        = [this] { return text::trim(line()[f_kdpx.kd_art]).isEmpty() || line()[f_kdpx.kd_aant].isZero(); };
    auto wide = [](int chars) {
        return [chars](ui::Control& c) {
            // The width follows the font: with an average character of 7 pixels, 20 characters
            // give 7 * 20 + 40 = 180 pixels.
            c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
        };
    };
    // Makes a label and keeps its pointer in the given member, so that showCurrencies can change
    // the text later. The parent widget owns the label, so the members must not delete it.
    auto name = [](QLabel** into) {
        return Widget([into](QWidget* parent) {
            *into = new QLabel(parent);
            (*into)->setMinimumWidth(120);
            return *into;
        });
    };
    const QStringList payments {QStringLiteral("Geld"), QStringLiteral("Cheque"), QStringLiteral("Bank")};
    std::vector<ui::ComboBox::Item> paymentItems;
    // The stored payment kind is the position in the list plus one: Geld 1, Cheque 2, Bank 3.
    // Tickets keep the number, so new kinds belong at the end of the list; initValues relies on 1
    // being the first.
    for (int i = 0; i < payments.size(); ++i)
        paymentItems.push_back({payments[i], Value(Decimal(i + 1))});

    build(Column {
        Row {
            framework::documentTitle(QStringLiteral("Kassa")),
            Form {{"Ticketnr", key(f_khpx.kh_nr).series(QStringLiteral("KAS")).zeroFill(8)}},
            Form {{"Personeelscode",
                   ui::combo(f_khpx.kh_pers, framework::sortedList(users.us_naam, users.us_init))
                       .selectFirst()
                       .configure(wide(20))}},
            Stretch(),
        },
        Form {{"Code klant",
               Row {key(f_khpx.kh_klant, klpx.code)
                        .zeroFill(6)
                        .lookup(QStringLiteral("serklt"))
                        .filterForm(QStringLiteral("filtklant"))
                        .describe(QStringLiteral("kl_nam"), QStringLiteral("kl_nam"))
                        .with([](framework::KeyInput& k) { k.upperCase = true; })
                        .onLeave([this] { customerLeft(); }),
                    framework::description(klpx.kl_nam).name(QStringLiteral("kl_nam")).configure(wide(40))}}},
        b.lines().layout(Row {
            Form {
                {"Artikel",
                 Row {ui::combo(f_kdpx.kd_grc, framework::sortedList(f_grpx.gr_oms, f_grpx.gr_cod, true))
                          .allowEmpty()
                          .configure(wide(20))
                          .editOnlyIf(noArticle),
                      key(f_kdpx.kd_art, f_arpx.arcod)
                          .lookup(QStringLiteral("serart"))
                          .filterForm(QStringLiteral("filtart"))
                          .with([this](framework::KeyInput& k) {
                              k.upperCase = true;
                              k.tableGroep = [this] { return text::trim(line()[f_kdpx.kd_grc]); };
                              // The group goes through body_ and not straight into the record, as
                              // for the other fields of the line.
                              k.setGroep = [this](const QString& g) { body_->setLine(f_kdpx.kd_grc, g); };
                              k.retGroep = true;
                              k.allowInvalidInput = true; // an unknown code is taken as typed
                          })
                          .editOnlyIf(articleOpen)
                          .onChange([this] { articleChosen(); })}},
                {"Omschrijving", ui::text(f_kdpx.kd_oms)},
            },
            Form {
                {"Aantal", ui::number(f_kdpx.kd_aant).onChange([this] { quantityLeft(); })},
                {"Per",
                 ui::combo(f_kdpx.kd_vke, framework::sortedList(f_ehpx.eh_omn, f_ehpx.eh_omn))
                     .allowInput()
                     .allowEmpty()},
            },
            Form {
                {"Verkoopprijs", ui::number(f_kdpx.kd_vkp).price([] {
                     return static_cast<int>(session::msys()[session::ms.ms_prtdec].toInt());
                 })},
                {"Kort", ui::number(f_kdpx.kd_kort)},
            },
        }),
        Group(QStringLiteral("Afrekening"),
              Row {
                  Form {
                      {"Totaal",
                       Row {ui::readOnlyText(f_khpx.kh_totbef).name(QStringLiteral("totbef")), name(&standardName_)}},
                      {"Munt",
                       ui::combo(f_khpx.kh_munt, framework::sortedList(mntpx.mt_munt, mntpx.mt_cod)).onChange([this] {
                           // Another currency changes the converted total, the change and the
                           // currency names, so all are worked out again.
                           recomputeChange();
                       })},
                      {"Totaal",
                       Row {ui::readOnlyText(f_khpx.kh_totvv).name(QStringLiteral("totvv")), name(&currencyName_)}},
                  },
                  Form {
                      {"Ontvangen",
                       Row {ui::number(f_khpx.kh_ontvangen).name(QStringLiteral("ontvangen")).onChange([this] {
                                // A new amount received changes the change to give back; the
                                // totals are renewed along with it.
                                recomputeChange();
                            }),
                            name(&receivedName_)}},
                      {"Terug te geven", ui::readOnlyText(f_khpx.kh_terug).name(QStringLiteral("terug"))},
                      {"Wijze van betaling",
                       ui::combo(f_khpx.kh_betaling, paymentItems).selectFirst().name(QStringLiteral("betaling"))},
                  },
                  Column {Stretch(),
                          ui::button(QStringLiteral("Afsluiten"), [this] { closeTicket(); })
                              .name(QStringLiteral("afsluiten"))},
              }),
    });
    keyInput()->acceptDrawn = true; // the number is drawn, never typed
    lookupForm.clear(); // tickets are reached by moving through them only

    actions().addSeparator([this] { return state() != ui::FormState::Browse; });
    actions().add(
        QStringLiteral("Afdruk Ticket  "), [this] { askPrint(); }, [this] { return state() != ui::FormState::Browse; },
        [] { return ui::FormRegistry::instance().has(QStringLiteral("prttick")); });
    actions().addForm(
        QStringLiteral("Aanmaak factuur"), QStringLiteral("faktkas"), [] { return std::vector<Value> {}; },
        [this] { return state() != ui::FormState::Browse; });
}

CashRegister::~CashRegister() = default;

const Record& CashRegister::line() const
{
    // Until body_ exists there is no line, so a shared blank record is returned and callers need
    // no check. The result is a reference to the current line: copy it before changing the line.
    static const Record blank(f_kdpx);
    return body_ ? body_->lines().controller().line() : blank;
}

bool CashRegister::init()
{
    // Only after the base init has agreed are the lines attached and the currency names shown.
    if (!DataForm::init())
        return false;
    setPageControl(&body_->lines());
    showCurrencies();
    return true;
}

void CashRegister::perform(ui::NavAction action)
{
    // The base class goes first, so that line() below is already the line opened again.
    DataForm::perform(action);
    // A line typed again gives back at once what it booked.
    if (action == ui::NavAction::LineReenter && state() == ui::FormState::Edit) {
        // Outside Edit nothing is reconciled, so moving through saved tickets books nothing.
        body_->reconcile(line());
        body_->lines().grid()->refreshGrid();
    }
}

// ---------------------------------------------------------------- the ticket's life

void CashRegister::initValues()
{
    // Defaults of a new ticket, in the standard currency, dated today, paid in cash and not
    // invoiced. The register name is the one the reports filter on when asked for this register
    // only.
    Record& r = record();
    r.set(f_khpx.kh_munt, standardCurrency());
    r.set(f_khpx.kh_dat, clock::today());
    r.set(f_khpx.kh_pc, thisRegister());
    r.set(f_khpx.kh_betaling, Decimal(1));
    r.set(f_khpx.kh_fact, false);
}

QString CashRegister::drawKey()
{
    // The base class still draws the number; it is passed as a function so that body_ can run it
    // as part of opening the entry.
    return body_->drawEntry([this] { return DataForm::drawKey(); }, QStringLiteral("KAS"));
}

void CashRegister::giveBackKey(const QString& key)
{
    // The number and the note of entry go back in one transaction, so neither can be undone
    // without the other. The entry is released only after the commit, because until then the drop
    // could still be rolled back.
    data::Transaction tx(dataSession().database());
    DataForm::giveBackKey(key);
    body_->entry().drop();
    tx.commit();
    body_->entry().released();
}

void CashRegister::onCreate()
{
    const QString number = text::trim(record()[f_khpx.kh_nr]);
    // Lines an abandoned ticket of this number left behind are not this ticket's.
    {
        // Finds the lines by ticket number alone; a number that was given back can be drawn again,
        // and its old lines would otherwise show up on the new ticket.
        data::Query q(dataSession().database());
        auto l = q.from(f_kdpx);
        q.where(l.col(f_kdpx.kd_nr) == Value(number));
        const auto stale = q.run(QStringLiteral("_kas_oud"));
        // The query result carries each line's record number in a column named after the alias;
        // that number, not the line's contents, tells which record to delete.
        const int rec = stale->table().fieldIndex(QStringLiteral("_rec_") + l.alias());
        // All stale lines are marked deleted in one transaction, so a failure halfway leaves none
        // of them half removed.
        data::Transaction tx(dataSession().database());
        for (const Record& r : stale->rows())
            dataSession().database().setDeleted(f_kdpx, r.value(rec).number().toInt(), true);
        tx.commit();
    }
    // Has to follow the deletion, so that the line view doesn't keep the removed lines.
    body_->reread();
}

void CashRegister::afterNew()
{
    // The header is stored at once, under its lock until the save or the undo: the lines stored as they are
    // typed always have their ticket, and the invoicing passes over a ticket still being entered.
    if (state() == ui::FormState::Edit)
        storeNew();
    // The currency is already filled in by now, so the labels can show its name before the first
    // line is typed.
    showCurrencies();
    if (ui::Control* c = control(f_khpx.kh_pers.name()))
        focusControl(c);
}

void CashRegister::customerLeft()
{
    // A first line is opened only for a ticket without lines; coming back to the customer later
    // adds none.
    if (state() != ui::FormState::Edit || body_->lines().controller().lines().rowCount() > 0)
        return;
    // After the key that leaves the customer has moved the focus on, so that the line starts at its group.
    QTimer::singleShot(0, this, [this] {
        // Checked again because the call runs from the event loop, when the ticket may have been
        // undone or a line added in the meantime.
        if (state() == ui::FormState::Edit && body_->lines().controller().lines().rowCount() == 0)
            body_->lines().newLine();
    });
}

// Fills the line from the chosen article, or blanks its description, unit and VAT code when the
// code is empty or unknown, so that nothing of an earlier article remains there. The booking comes
// last, once the line is complete.
void CashRegister::articleChosen()
{
    body_->beginLineTurn();
    // A copy, since the setLine calls below change the line that line() refers to.
    const Record l = line();
    const QString group = text::trim(l[f_kdpx.kd_grc]);
    const QString code = text::trim(l[f_kdpx.kd_art]);
    routines::PrivateArea articles(dataSession(), f_arpx);
    articles->setOrder(f_arpx.arcod.index);
    // The search key is made of group and code together, so the same code in two groups finds two
    // different articles.
    if (!code.isEmpty() && articles->seek(warehouseKey(group, code), true)) {
        const Record a = articles->current();
        body_->setLine(f_kdpx.kd_oms, Value(text::trimRight(a[f_arpx.ar_omn])));
        body_->setLine(f_kdpx.kd_vke, Value(text::trimRight(a[f_arpx.ar_nve])));
        body_->setLine(f_kdpx.kd_btw, Value(text::trim(a[f_arpx.ar_btw])));
        // The price depends on the customer in the header as well as the article, so it is the
        // price for the customer filled in at this moment.
        const Decimal price
            = routines::KlPrijsArt(dataSession(), masterdata::priceSettings(), text::trim(record()[f_khpx.kh_klant]),
                                   warehouseKey(group, code), true);
        body_->setLine(f_kdpx.kd_vkp, Value(price));
    } else {
        body_->setLine(f_kdpx.kd_oms, Value(QString()));
        body_->setLine(f_kdpx.kd_vke, Value(QString()));
        body_->setLine(f_kdpx.kd_btw, Value(QString()));
    }
    // A quantity typed before the article is booked now that the article is known.
    body_->reconcile(line());
    body_->lines().grid()->refreshGrid();
    // Filling in an article can lock the group and, with a quantity, the article itself, so the
    // controls are refreshed.
    refreshControls();
}

void CashRegister::quantityLeft()
{
    // Brings the stock in line with the new quantity; the grid is refreshed afterwards to show the
    // line as it now stands.
    body_->reconcile(line());
    body_->lines().grid()->refreshGrid();
}

void CashRegister::closeTicket()
{
    // Works only on a ticket being entered whose controls have been written back, so the totals
    // include the field just typed in.
    if (state() != ui::FormState::Edit || !writebuffer())
        return;
    // The namespace is needed: inside the class the bare name means this method, which takes no
    // arguments. Nothing is saved here; the record gets its totals and the ticket stays open for
    // the payment.
    stock::closeTicket(dataSession(), ticketTerms(), record(), body_->storedLines());
    refreshControls();
    if (ui::Control* c = control(QStringLiteral("ontvangen")))
        focusControl(c);
}

void CashRegister::recomputeChange()
{
    // A saved ticket keeps its stored totals; browsing must not work them out anew.
    if (state() != ui::FormState::Edit)
        return;
    const TicketTerms terms = ticketTerms();
    const QString currency = text::trim(record()[f_khpx.kh_munt]);
    // The totals are taken from the stored lines, not from the record, so lines added since the
    // last calculation count too.
    const TicketTotals totals = ticketTotals(dataSession(), terms, body_->storedLines(), currency);
    // The total, its currency amount and the change shown together all follow the lines as they stand.
    record().set(f_khpx.kh_totbef, totals.total);
    record().set(f_khpx.kh_totvv, totals.inCurrency);
    // The change may have no value, for which the optional result stands; the field then keeps
    // what it had.
    if (const auto change = ticketChange(dataSession(), terms, currency, record()[f_khpx.kh_ontvangen], totals.total))
        record().set(f_khpx.kh_terug, *change);
    showCurrencies();
    refreshControls();
}

Refusal CashRegister::controleData()
{
    // Without an amount received the ticket is closed instead of saved, and the cursor waits for the amount.
    if (Decimal(record()[f_khpx.kh_ontvangen]).isZero()) {
        // The first OK on a ticket without an amount received thus shows the totals and moves the
        // cursor to that amount. The refusal is silent because this is a normal step and not an
        // error; once an amount is typed, the next OK saves.
        closeTicket();
        return Refusal::silent();
    }
    return {};
}

bool CashRegister::beforeSave()
{
    // A line added and left blank is no part of the ticket; the totals stored are those of the lines as they are
    // now, whether or not "Afsluiten" was pressed.
    body_->dropBlankLines();
    stock::closeTicket(dataSession(), ticketTerms(), record(), body_->storedLines());
    return true;
}

bool CashRegister::storeViews()
{
    // A saved ticket takes its note of entry away in the save's own transaction.
    if (!DataForm::storeViews())
        return false;
    body_->entry().drop();
    return true;
}

void CashRegister::afterSave()
{
    // Comes after the save, unlike the drop in storeViews, which is part of its transaction.
    body_->entry().released();
    askPrint();
}

void CashRegister::askPrint()
{
    const QString number = text::trim(record()[f_khpx.kh_nr]);
    // Without a number there is no ticket to print, and without the print form in the registry the
    // question would lead nowhere.
    if (number.isEmpty() || !ui::FormRegistry::instance().has(QStringLiteral("prttick")))
        return;
    // The number is the first parameter, which the ticket print reads in its init.
    if (ui::ask(QStringLiteral("Wenst U een Ticket af te drukken ?")))
        ui::FormRegistry::instance().open(QStringLiteral("prttick"), {Value(number)});
}

bool CashRegister::beforeDelete()
{
    // The answer is kept for deleteDetails, which runs later. "No" doesn't stop the delete; it
    // only leaves the stock as it is.
    reverseOnDelete_ = ui::ask(QStringLiteral("Artikels terug in voorraad brengen ?"));
    return true;
}

void CashRegister::deleteDetails(bool noStockUpdate)
{
    // The lines go with the ticket, in its transaction; an invoiced ticket's invoice stays as it is.
    body_->deleteDocument(!noStockUpdate && reverseOnDelete_);
    // Cleared so that this answer can't carry over to the next delete.
    reverseOnDelete_ = false;
}

bool CashRegister::beforeUndo()
{
    // Undo on a ticket that isn't new has no lines or bookings to take back.
    if (!creating())
        return true;
    // An abandoned ticket gives back everything its lines booked, and its lines go with it, in the undo's
    // transaction.
    body_->deleteDocument(true);
    return true;
}

void CashRegister::afterUndo(bool created)
{
    // The entry is ended only for a ticket that was being created, after its lines were removed in
    // beforeUndo; the labels are renewed for the ticket now shown.
    if (created)
        body_->endEntry();
    showCurrencies();
}

void CashRegister::requeryDetail(bool force)
{
    DataForm::requeryDetail(force);
    // The base class rereads first; body_ then takes the stored lines as its starting point.
    body_->adoptStoredLines(true);
}

void CashRegister::recordSelected()
{
    // Tickets can differ in currency, so the names are looked up again at each move to another
    // record.
    showCurrencies();
}

void CashRegister::showCurrencies()
{
    const QString standard = text::trim(session::msys()[session::ms.ms_muntafk]);
    // Stays empty when the currency code isn't found, which clears the labels instead of leaving
    // the previous ticket's currency there.
    QString chosen;
    auto& m = dataSession().select(mntpx);
    m.setOrder(mntpx.mntcod);
    if (m.seek(text::trim(record()[f_khpx.kh_munt]), true))
        chosen = text::trim(m.current()[mntpx.mt_munt]);
    // The labels exist only once the layout has been built, hence the checks.
    if (standardName_)
        standardName_->setText(standard);
    if (currencyName_)
        currencyName_->setText(chosen);
    // The amount received is counted in the chosen currency, as is the case in recomputeChange, so
    // it shows that name and not the standard one.
    if (receivedName_)
        receivedName_->setText(chosen);
}

} // namespace orv::stock
