/*
 * Runs the line part of a sales document on a data form: article lines in one grid and empties
 * lines in a second, both rows of the same table, told apart by their section. The constructor and
 * bindHeader fill function hooks that read the header and the settings at the moment they are
 * called, so defaults, prices and bookings follow the current record. Edits to a line are set
 * first and then passed to reconcile, which brings the ledger in step with the line. A changed
 * empties count on an article line takes a path of its own, which also writes the matching empties
 * line in a transaction. Moving on to a new line passes through okLine or mayAddLines.
 */
#include "sales/document/document.h"

#include "documents/store.h"
#include "framework/dataform.h"
#include "framework/pageframe.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/currency.h"
#include "routines/empties.h"
#include "routines/prices.h"
#include "routines/stock.h"
#include "sales/settings.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace orv::sales {

using data::Record;
using framework::DetailGrid;
using framework::LineController;
using session::ms;
using session::msys;

namespace {
const QString kAddRefused
    = QStringLiteral("Er dient een klant en muntcode ingevuld te zijn voor u lijnen kan toevoegen");
bool on(const session::BoolSetting& s)
{
    return msys()[s];
}
// An unset hook and a value of spaces both come back as an empty string, so callers test isEmpty()
// and need no check of the hook itself.
QString call(const std::function<QString()>& f)
{
    return f ? text::trim(f()) : QString();
}
} // namespace

DocumentCore::DocumentCore(framework::DataForm& form, const documents::SectionFields& sections,
                           const documents::LineFields& lines)
    : DocumentBody(form, &sections, lines, documents::Booking::onEveryChange)
{
    standardSection = kStandardSection;
    sectionsOn = [] { return on(ms.ms_rub); };
    // The empties are lines of their own section, in a grid of their own.
    empties_ = &addSectionGrid(QStringLiteral("leeggoed"), kEmptiesSection);
    // Default hooks, tested for being set before they are called. emptiesDefaults serves the
    // empties lines that articleEmptiesChanged adds; lines typed in the empties grid get
    // setEmptiesDefaults directly in setupGrids, so replacing the hook does not change those.
    emptiesItem = [this](const QString& code) { return storedEmptiesItem(code); };
    emptiesDefaults = [this](Record& l) { setEmptiesDefaults(l); };
    // Only these six fields decide whether a line is blank. Section, VAT code and account are left
    // out on purpose of the test, since setLineDefaults fills them on a new line and it would
    // otherwise count as used at once. The field list is captured by value.
    isBlank = [f = fields()](const Record& l) {
        using documents::numberOf;
        using documents::textOf;
        return textOf(l, f.article).isEmpty() && textOf(l, f.description).isEmpty() && numberOf(l, f.quantity).isZero()
            && numberOf(l, f.salePrice).isZero() && textOf(l, f.emptiesCode).isEmpty()
            && numberOf(l, f.emptiesCount).isZero();
    };
    // The terms look at the hooks when the ledger asks, not now, so hooks set after construction
    // still count. An unset holder falls back on the document's customer, and an unset yes/no hook
    // reads as false.
    documents::LedgerTerms& t = ledger().terms;
    t.emptiesHolder = [this] { return emptiesCustomer ? emptiesCustomer() : call(customer); };
    t.emptiesType = [this] { return emptiesType ? emptiesType() : QStringLiteral("O"); };
    t.emptiesNegated = [this] { return emptiesNegated && emptiesNegated(); };
    t.emptiesOn = [this] { return emptiesOn && emptiesOn(); };
    t.weightsInPieces = [this] { return weightsInPieces && weightsInPieces(); };
    t.emptiesSection = kEmptiesSection;
}

DocumentCore::~DocumentCore() = default;

void DocumentCore::bindHeader(const documents::HeaderFields& h)
{
    using documents::textOf;
    // Each hook copies its field descriptor and reads the form's record anew on every call. It
    // therefore follows the form to another record, and the HeaderFields passed in need not
    // outlive this method.
    const auto field = [this](const data::TextField& f) { return [this, f] { return textOf(form().record(), f); }; };
    number = field(h.number);
    customer = field(h.customer);
    project = field(h.project);
    currency = field(h.currency);
    language = field(h.language);
    defaultVat = field(h.defaultVat);
    defaultAccount = field(h.defaultAccount);
    date = [this, f = h.date] { return form().record()[f]; };
    fiscal = [this, f = h.fiscal] { return documents::flagOf(form().record(), f); };
}

void DocumentCore::framePages(framework::PageFrame& pages, std::function<void()> showLinesPage)
{
    // The base class frames the sections and lines pages; the empties page is added here because
    // its grid belongs to this class. Its enabling is a function, so the setting is read when the
    // page asks.
    DocumentBody::framePages(pages, {.sections = kSectionsPage, .lines = kLinesPage}, std::move(showLinesPage));
    pages.page(kEmptiesPage).lines(*empties_, true).enabledWhen([] { return on(ms.ms_leeggoed); });
    pages.page(kEmptiesPage).shown = [this] {
        empties_->controller().requery(true);
        adoptStoredLines(false);
    };
}

// ---------------------------------------------------------------- bookings

Decimal DocumentCore::articleEmptiesBooked(const Record& line) const
{
    // The count that the ledger holds for the stored line, looked up by record number, not the
    // count now typed on it. articleEmptiesChanged records it through setLineEmpties.
    return ledger().lineEmpties(documents::storedRecno(line));
}

// Carries a changed empties count from an article line to the empties lines. A former count of
// zero adds an empties line; otherwise the line with the same code and the former count is
// changed, or deleted when the new count is zero. Example: 0 to 4 adds a line of 4, 4 to 6 changes
// it to 6, and 6 to 0 removes it.
void DocumentCore::articleEmptiesChanged(const Record& line, const Decimal& before)
{
    using documents::numberOf;
    using documents::textOf;
    const qint64 recno = documents::storedRecno(line);
    const QString code = textOf(line, fields().emptiesCode).toUpper();
    const Decimal now = numberOf(line, fields().emptiesCount);
    // A line without a positive record number is not stored yet, so nothing can be recorded
    // against it. Weight lines are passed over when weights count in pieces.
    if (recno <= 0 || code.isEmpty() || now == before || !emptiesOn()
        || (weightsInPieces() && documents::flagOf(line, fields().weightLine)))
        return;
    data::Database& db = form().dataSession().database();
    // Read once, before any write below: both the search for the highest line code and the search
    // for the line to change work on this list.
    const std::vector<Record> stored = storedLines();
    const QString who = ledger().emptiesHolder();
    // The customer's balance is locked first, as its booking locks it: waiting for it inside the transaction
    // would keep the workstation that holds it from writing (on SQLite both would wait until one gave up).
    const auto balanceLock = routines::lockBalance(form().dataSession(), code, who);
    documents::Ledger::Keep keep(ledger());
    ledger().setLineEmpties(recno, now);
    // Declared after the balance lock and therefore destroyed before it, so the transaction has
    // ended by the time the lock is let go. Keep this order of declarations.
    data::Transaction tx(db);
    if (before.isZero()) {
        // The new line goes after the highest code in the empties section, 20 further on: codes 20
        // and 40 give 60, and a section without lines starts at 20. Codes of other sections do not
        // count.
        long long last = 0;
        for (const Record& l : stored)
            if (textOf(l, fields().section) == kEmptiesSection)
                last = std::max(last, textOf(l, fields().code).toLongLong());
        Record row(*fields().table);
        const auto k = key();
        documents::put(row, fields().kind, k.front());
        row.set(fields().number, k.back());
        row.set(fields().section, kEmptiesSection);
        row.set(fields().code, LineController::codeText(last + 20));
        // The defaults come before the code, count, description and price, so that those values
        // win over anything the hook puts in the same fields.
        if (emptiesDefaults)
            emptiesDefaults(row);
        row.set(fields().emptiesCode, code);
        row.set(fields().emptiesCount, now);
        // For a code that is not found the line is still added, with the description and price it
        // already has.
        if (emptiesItem)
            if (const auto item = emptiesItem(code)) {
                row.set(fields().description, item->first);
                row.set(fields().emptiesPrice, item->second);
            }
        const qint64 added = db.insertRow(*fields().table, row);
        row.setRecno(added);
        // The ledger is told of the new record before reconcile books it; the record number set on
        // the row just above is what ties the two together.
        ledger().added(added);
        ledger().reconcile(row);
    } else {
        // The first empties line of the code that holds the former count follows; without one the
        // balance stays, so that it keeps agreeing with the empties lines.
        for (const Record& l : stored) {
            if (textOf(l, fields().section) != kEmptiesSection || textOf(l, fields().emptiesCode).toUpper() != code
                || numberOf(l, fields().emptiesCount) != before)
                continue;
            // With the row deleted there is no line left to reconcile, so the difference is booked
            // directly: a former count of 4 and a new count of 0 book -4.
            if (now.isZero()) {
                db.setDeleted(*fields().table, l.recno(), true);
                ledger().forget(l.recno());
                ledger().bookEmpties(code, who, now - before);
            } else {
                Record row = l;
                row.set(fields().emptiesCount, now);
                db.updateRow(*fields().table, row, nullptr, true);
                ledger().reconcile(row);
            }
            // Two lines may hold the same code and count; only the first is changed, or the
            // balance would move twice for one edit.
            break;
        }
    }
    tx.commit();
    // Reached only once the commit has returned. An exception before this point leaves the method
    // without confirming the ledger's guard.
    keep.keep();
    empties_->controller().requery(true);
    changed();
}

void DocumentCore::customerChanged(const QString& former, const QString& now)
{
    // The line entry gets the new customer as well as the ledger; the ledger works from the stored
    // lines, with both the former and the new customer.
    entry().setCustomer(now);
    ledger().changeCustomer(storedLines(), former, now);
}

// ---------------------------------------------------------------- what the document forms share

QString DocumentCore::checkHeader() const
{
    // An empty result means the header is complete. The customer is tested first, so with both
    // fields empty the message is about the customer.
    if (call(customer).isEmpty())
        return QStringLiteral("Er dient een klant te worden ingevuld");
    if (call(currency).isEmpty())
        return QStringLiteral("Er dient een muntcode te worden ingevuld");
    return {};
}

bool DocumentCore::mayAddLines() const
{
    // The same two conditions as checkHeader, but here the user is told at once, with one message
    // for both, and the grid gets a plain refusal.
    if (call(customer).isEmpty() || call(currency).isEmpty()) {
        ui::showMessage(kAddRefused, ui::MessageType::Information);
        return false;
    }
    return true;
}

void DocumentCore::setupGrids(std::function<void()> firstLine, std::function<bool()> printDetail,
                              const QString& emptiesCaption)
{
    auto add = [this] { return mayAddLines(); };

    DetailGrid& s = sections();
    s.columns = {ui::GridColumn::of(sectionFields().title).withCaption(QStringLiteral("Rubriek")).withWidth(30)};
    s.gridRows = 8;
    s.stretchColumn = 0;
    s.automaticEnter = false;

    DetailGrid& l = lines();
    l.gridRows = 6;
    l.moveButtons = true;
    l.autocreatefirstline = true;
    l.newBefore = add;
    l.insertBefore = add;
    // The checks of the line's own OK; moving down by the line commands passes over them.
    l.downBefore = [this] {
        // The field checks run only when the OK button exists and has the focus. For any other way
        // down okLine gets false and looks just at whether a new line may be added.
        const ui::Control* ok = lines().okButton();
        return okLine(ok && form().isFocusedControl(ok));
    };
    // printDetail is asked for each new line, so a change of that choice holds for the lines that
    // follow. Without the function the answer is false.
    l.controller().setkey = [this, printDetail](Record& r) { setLineDefaults(r, printDetail && printDetail()); };
    // Copied here because the empties grid takes the same function by move at the end; moving it
    // here already would leave that grid without one.
    l.controller().hoofddetail = firstLine;

    DetailGrid& e = *empties_;
    e.columns = {
        ui::GridColumn::of(fields().emptiesCode).withCaption(emptiesCaption),
        ui::GridColumn::of(fields().description).withCaption(QStringLiteral("Omschrijving")).withWidth(30),
        ui::GridColumn::of(fields().emptiesCount).withCaption(QStringLiteral("Aantal")),
        ui::GridColumn::of(fields().emptiesPrice).withCaption(QStringLiteral("Prijs")),
    };
    e.gridRows = 8;
    e.moveButtons = true;
    e.stretchColumn = 1;
    e.newBefore = add;
    e.insertBefore = add;
    e.downBefore = [this] {
        auto& ec = empties_->controller();
        // Moving between existing rows is free. On the last row, or with no current row, going
        // down means a new line: with 3 rows, row 2 passes and row 3 asks mayAddLines.
        if (ec.lines().eof() || ec.lines().recno() >= ec.lines().rowCount())
            return mayAddLines();
        return true;
    };
    e.controller().setkey = [this](Record& r) { setEmptiesDefaults(r); };
    e.controller().hoofddetail = std::move(firstLine);
}

void DocumentCore::setLineDefaults(Record& l, bool printDetail) const
{
    // The document key has the kind in front and the number at the back. Both go onto every new
    // line, since they tie it to its document.
    const auto k = key();
    documents::put(l, fields().kind, k.front());
    l.set(fields().number, k.back());
    // A section already given is respected; only a line without one joins the current section.
    if (documents::textOf(l, fields().section).isEmpty())
        l.set(fields().section, currentSection());
    documents::put(l, fields().printDetail, printDetail);
    if (on(ms.ms_kommissie))
        documents::put(l, fields().commission, msys()[ms.ms_kom]);
    // Under fiscal representation the line starts with "B" in place of the header's code.
    // chooseArticle relies on the line keeping it when an article is found.
    l.set(fields().vat, fiscal && fiscal() ? QStringLiteral("B") : call(defaultVat));
    // With the fixed account setting on, the header's default is passed over. An article with an
    // account of its own still replaces this value in chooseArticle.
    l.set(fields().account, on(ms.ms_vastimp) ? QString(msys()[ms.ms_imp]) : call(defaultAccount));
}

void DocumentCore::setEmptiesDefaults(Record& l) const
{
    const auto k = key();
    documents::put(l, fields().kind, k.front());
    l.set(fields().number, k.back());
    l.set(fields().vat, QStringLiteral("L"));
    // The account set for empties goes first; when it is blank the header's default account is
    // used.
    const QString account = text::trim(msys()[ms.ms_lgimp]);
    l.set(fields().account, account.isEmpty() ? call(defaultAccount) : account);
}

std::optional<std::pair<QString, Decimal>> DocumentCore::storedEmptiesItem(const QString& code) const
{
    data::DataSession& session = form().dataSession();
    auto& a = session.select(schema::f_lgpx);
    a.setOrder(schema::f_lgpx.code);
    if (!a.seek(code, true))
        return std::nullopt;
    const Record item = a.current();
    // The stored amount is turned into the document's currency for the document's date. When no
    // price comes back the item still counts as found, at price zero.
    const auto price = routines::PrMunt(session, priceSettings().currency, date ? date() : QDate(), call(currency),
                                        item[schema::f_lgpx.lg_bedbef]);
    return std::pair {text::trimRight(item[schema::f_lgpx.lg_oms]), price.value_or(Decimal(0))};
}

void DocumentCore::createSections(bool empties)
{
    std::vector<std::pair<QString, QString>> sections {{kStandardSection, QStringLiteral("Standaardrubriek")}};
    if (empties)
        sections.emplace_back(kEmptiesSection, QStringLiteral("Leeggoed"));
    DocumentBody::createSections(sections);
}

const Record& DocumentCore::emptiesLine() const
{
    return empties_->controller().line();
}

// Fills the current line from the article whose group and code it holds, or clears the article's
// values when there is none. The steps end in a fixed order: fields, booking, grid row, controls,
// focus.
void DocumentCore::chooseArticle(const ArticleRules& rules)
{
    beginLineTurn();
    using schema::f_arpx;
    // A copy from before the setLine calls, so the test on a typed description below sees what the
    // user entered and not what this method puts in.
    const Record l = line();
    const QString group = documents::textOf(l, fields().group);
    const QString code = documents::textOf(l, fields().article);
    data::DataSession& session = form().dataSession();
    auto& a = session.select(f_arpx);
    a.setOrder(f_arpx.arcod);
    // The key is the group padded to three characters with the code behind it: group "A" and code
    // "100" search for "A  100". An empty code is not looked up and counts as not found.
    const bool found = !code.isEmpty() && a.seek(text::padRight(group, 3) + code, true);
    const QString stbtw = call(defaultVat);
    if (found) {
        const Record art = a.current();
        const QString lang = call(language);
        QString name = text::trimRight(art[f_arpx.ar_omn]);
        QString unit = text::trimRight(art[f_arpx.ar_nve]);
        if (lang == QLatin1String("F")) {
            name = text::trimRight(art[f_arpx.ar_omf]);
            unit = text::trimRight(art[f_arpx.ar_fve]);
        } else if (lang == QLatin1String("E")) {
            name = text::trimRight(art[f_arpx.ar_ome]);
            unit = text::trimRight(art[f_arpx.ar_eve]);
        } else if (lang == QLatin1String("D")) {
            name = text::trimRight(art[f_arpx.ar_omd]);
            unit = text::trimRight(art[f_arpx.ar_dve]);
        }
        // A translation that is missing in the article falls back on the general name, and the
        // unit does the same on its own. A French document can so show a French name with the
        // general unit.
        if (name.isEmpty())
            name = text::trimRight(art[f_arpx.ar_omn]);
        if (unit.isEmpty())
            unit = text::trimRight(art[f_arpx.ar_nve]);
        setLine(fields().articleType, art[f_arpx.ar_artype]);
        if (!rules.keepTypedDescription || documents::textOf(l, fields().description).isEmpty())
            setLine(fields().description, name);
        setLine(fields().unit, unit);
        // An article without an account leaves the one that the line got from its defaults.
        if (!text::trim(art[f_arpx.ar_imp]).isEmpty())
            setLine(fields().account, art[f_arpx.ar_imp]);
        // A rate code on the header lets the article choose its rate; a regime or fiscal representation
        // keeps the code the line was given.
        if (stbtw.toInt() != 0 && !(fiscal && fiscal())) {
            // With "2" on the header, an article with "1" gives "1" and an article without a code
            // gives "2". A header code that is not a number turns into 0 and skips this block.
            const QString own = text::trim(art[f_arpx.ar_btw]);
            setLine(fields().vat, own.isEmpty() ? stbtw : own);
        }
        const routines::PriceSettings prices = priceSettings();
        // First the price for this customer and article, then its conversion to the document's
        // currency at the document's date. No result from the conversion gives a sale price of
        // zero.
        const Decimal base = routines::KlPrijsArt(session, prices, call(customer), text::padRight(group, 3) + code);
        const auto price = routines::PrMunt(session, prices.currency, date ? date() : QDate(), call(currency), base);
        setLine(fields().salePrice, price.value_or(Decimal(0)));
        setLine(fields().weightLine, art[f_arpx.ar_hoev]);
        setLine(fields().emptiesCode, art[f_arpx.ar_leeg]);
    } else {
        // Also reached when the article code is emptied. The quantity and the sale price stay as
        // they are, as does the account when it is fixed by the settings.
        setLine(fields().description, QString());
        setLine(fields().link, QString());
        setLine(fields().unit, QString());
        if (!on(ms.ms_vastimp))
            setLine(fields().account, call(defaultAccount));
        setLine(fields().vat, stbtw);
        setLine(fields().weightLine, false);
        if (rules.clearEmptiesCode)
            setLine(fields().emptiesCode, QString());
        setLine(fields().articleType, QString());
    }
    // A quantity typed before the article is booked now that the article is known. The grid keeps its
    // rows and its current one: that row shows the article's values, and every control follows below.
    reconcile(line());
    lines().grid()->refreshCurrentRow();
    form().refreshControls();
    // Comes after the controls are refreshed, and only for an article that was found, so after a
    // wrong code the focus is not moved on.
    if (found && on(ms.ms_nwoms))
        if (ui::Control* q = control(fields().quantity.def()))
            form().focusControl(q);
}

void DocumentCore::priceChanged()
{
    const Record l = line();
    const QString article
        = text::padRight(documents::textOf(l, fields().group), 3) + documents::textOf(l, fields().article);
    // A group alone is not an article: "AB" without a code is trimmed back to two characters and
    // no customer price is stored, while group "A" with code "1" gives "A  1", four characters,
    // and is.
    if (text::trim(article).size() > 3)
        routines::UpdKlPrijs(form().dataSession(), priceSettings(), call(customer), article,
                             documents::numberOf(l, fields().salePrice), call(currency));
    lines().grid()->refreshGrid();
}

void DocumentCore::emptiesCodeChanged()
{
    // The code is looked up in capitals, so "a1" finds "A1". An empty code or an unset hook is
    // treated like a code that does not exist.
    const QString code = documents::textOf(emptiesLine(), fields().emptiesCode).toUpper();
    const auto item = code.isEmpty() || !emptiesItem ? std::nullopt : emptiesItem(code);
    if (item) {
        setEmptiesLine(fields().description, item->first);
        setEmptiesLine(fields().emptiesPrice, item->second);
    } else {
        setEmptiesLine(fields().description, QString());
        // The count has to be zero before reconcile runs, so that no empties are booked on a code
        // without an item.
        setEmptiesLine(fields().emptiesCount, Decimal(0));
        setEmptiesLine(fields().emptiesPrice, Decimal(0));
    }
    // The count leaves the former code and, when it stays, goes onto the new one.
    reconcile(emptiesLine());
    empties_->grid()->refreshGrid();
    form().refreshControls();
}

void DocumentCore::emptiesCountChanged()
{
    reconcile(emptiesLine());
    empties_->grid()->refreshGrid();
}

// Decides whether the user may go on from the current line, and is shared by the grid's way down
// and leftForOk. A refusal has already moved the focus or shown a message, so callers just stop.
bool DocumentCore::okLine(bool checks)
{
    // The line's own OK stops at the first of the shown VAT code, account and commission that is empty.
    auto shownAndEmpty = [this](const QString& name, bool zeroEmpty) -> ui::Control* {
        ui::Control* c = form().control(name);
        // A box that is not on the form or is hidden cannot be filled in by the user, so it does
        // not hold up the line.
        if (!c || !c->shown())
            return nullptr;
        // Read through the control's binding. The commission is a number and counts as empty at
        // zero; the other two are text and count as empty when blank.
        const Value v = c->binding().read();
        const bool empty = zeroEmpty ? v.number().isZero() : text::trim(v.text()).isEmpty();
        return empty ? c : nullptr;
    };
    auto& lc = lines().controller();
    if (!lc.lines().eof() && checks)
        for (const auto& [name, zero] : {std::pair {fields().vat.name(), false},
                                         {fields().account.name(), false},
                                         {fields().commission.name(), true}})
            if (ui::Control* c = shownAndEmpty(name, zero)) {
                form().focusControl(c);
                return false;
            }
    // Past the last line a new one is added: only with a customer and a currency.
    if (lc.lines().eof() || lc.lines().recno() >= lc.lines().rowCount())
        return mayAddLines();
    return true;
}

void DocumentCore::leftForOk(OkBox box)
{
    // Leaving the last of the VAT code, account and commission boxes by the keyboard ends the line.
    const int key = form().lastKey();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab)
        return;
    auto shown = [this](const QString& name) {
        const ui::Control* c = form().control(name);
        return c && c->shown();
    };
    const QString account = fields().account.name();
    const QString commission = fields().commission.name();
    // Enter ends the line from any of the three boxes, Tab only from the last one shown. With VAT
    // code and account shown and commission hidden, Tab in the VAT box does nothing here and Tab
    // in the account box ends the line.
    const bool press = box == OkBox::commission || enter || (box == OkBox::vat && !shown(account) && !shown(commission))
        || (box == OkBox::account && !shown(commission));
    if (!press)
        return;
    // Once: the line's own OK (reached by that Tab) may have ended it already.
    QPointer<framework::DataForm> self(&form());
    const qint64 leftLine = documents::storedRecno(line());
    // Put off to the event loop so that the change of focus now under way finishes first. The
    // line's record number is remembered, and if the form has gone, has left edit state or stands
    // on another line by then, nothing happens.
    QTimer::singleShot(0, &form(), [this, self, leftLine] {
        if (!self || self->state() != ui::FormState::Edit || documents::storedRecno(line()) != leftLine)
            return;
        // The order matters: nextLine is tried only after the checks have passed, and the focus
        // moves only if it succeeds.
        if (!okLine(true) || !lines().nextLine())
            return;
        // The next line starts at its group when it has no article, else at its description.
        const bool article = !documents::textOf(line(), fields().article).isEmpty();
        if (ui::Control* c = self->control(article ? fields().description.name() : fields().group.name()))
            self->focusControl(c);
    });
}

void DocumentCore::showLines()
{
    DocumentBody::showLines();
    // The units in the document's language.
    if (auto* unit = dynamic_cast<ui::ComboBox*>(control(fields().unit.def()))) {
        const QString lang = call(language);
        const auto& u = schema::f_ehpx;
        const data::TextField& name = lang == QLatin1String("F") ? u.eh_omf
            : lang == QLatin1String("E")                         ? u.eh_ome
            : lang == QLatin1String("D")                         ? u.eh_omd
                                                                 : u.eh_omn;
        // The names in one statement: a walk of the table reads a row at a time, an exchange each with a server.
        data::Query q(form().dataSession().database());
        q.select(q.from(u).col(name));
        QStringList names;
        const auto rows = q.run(QStringLiteral("_units"));
        // Blank names are skipped and units that share a name appear once. The name itself is the
        // value of the item, matching chooseArticle, which also puts the unit's name on the line.
        for (rows->goTop(); !rows->eof(); rows->skip(1))
            if (const QString n = text::trimRight(rows->value(name.name()).text()); !n.isEmpty())
                names << n;
        names.sort();
        names.removeDuplicates();
        std::vector<ui::ComboBox::Item> items;
        for (const QString& n : names)
            items.push_back({n, Value(n)});
        unit->setItems(items);
    }
    form().refreshControls();
}

ui::layout::Node DocumentCore::emptiesLayout(const ui::layout::Node& emptiesControls)
{
    // The controls between the two markers bind to the empties grid, not to the line grid.
    auto marker = [this](bool start) {
        // Each marker is an invisible widget of size zero that switches bindEmpties_ when it is
        // built. This works because the column builds its parts in order: marker, controls,
        // marker. Left out, the second marker would keep later controls bound to the empties grid.
        return ui::layout::Widget([this, start](QWidget* parent) {
            bindEmpties_ = start;
            auto* w = new QWidget(parent);
            w->setFixedSize(0, 0);
            return w;
        });
    };
    return empties_->layout(ui::layout::Column {marker(true), emptiesControls, marker(false)});
}

bool DocumentCore::bindsEmpties(const ui::FieldRef& field) const
{
    // Both grids show the same table, so the table alone cannot tell where a field belongs; the
    // flag set between the markers decides. Fields of other tables are not affected by it.
    return bindEmpties_ && field.table == fields().table;
}

} // namespace orv::sales
