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

#include <QLabel>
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
QString call(const std::function<QString()>& f)
{
    return f ? text::trim(f()) : QString();
}
} // namespace

DocumentCore::DocumentCore(framework::DataForm& form, const documents::SectionFields& sections,
                           const documents::LineFields& lines)
    : entry_(form.dataSession(), form.table().name()), form_(&form), s_(sections), f_(lines),
      ledger_(form.dataSession(), lines, documents::Booking::onEveryChange)
{
    sections_ = &form.addDetail<DetailGrid>(form, *s_.table, QStringLiteral("rubrieken"));
    lines_ = &form.addDetail<DetailGrid>(form, *f_.table, QStringLiteral("lijnen"));
    empties_ = &form.addDetail<DetailGrid>(form, *f_.table, QStringLiteral("leeggoed"));
    // The empties are lines of their own section: the line grid loads, stores and deletes them.
    form.keepFromStore(*empties_);
    emptiesItem = [this](const QString& code) { return storedEmptiesItem(code); };
    emptiesDefaults = [this](Record& l) { setEmptiesDefaults(l); };
    documents::LedgerTerms& t = ledger_.terms;
    t.movementType = [this] { return movementType ? movementType() : QString(); };
    t.number = [this] { return number ? number() : QString(); };
    t.customer = [this] { return customer ? customer() : QString(); };
    t.project = [this] { return project ? project() : QString(); };
    t.emptiesHolder = [this] { return emptiesCustomer ? emptiesCustomer() : (customer ? customer() : QString()); };
    t.emptiesType = [this] { return emptiesType ? emptiesType() : QStringLiteral("O"); };
    t.emptiesNegated = [this] { return emptiesNegated && emptiesNegated(); };
    t.emptiesOn = [this] { return emptiesOn && emptiesOn(); };
    t.weightsInPieces = [this] { return weightsInPieces && weightsInPieces(); };
    t.stockOn = [] { return static_cast<bool>(session::sysvar()[session::sv.updvoor]); };
    t.user = session::app().user;
    t.ask = [](const QString& q) { return ui::ask(q); };
    t.emptiesSection = kEmptiesSection;
    setupSections();
    setupLines();
    setupEmpties();
}

DocumentCore::~DocumentCore() = default;

void DocumentCore::bindHeader(const documents::HeaderFields& h)
{
    using documents::textOf;
    const auto field = [this](const data::TextField& f) { return [this, f] { return textOf(form_->record(), f); }; };
    number = field(h.number);
    customer = field(h.customer);
    project = field(h.project);
    currency = field(h.currency);
    language = field(h.language);
    defaultVat = field(h.defaultVat);
    defaultAccount = field(h.defaultAccount);
    date = [this, f = h.date] { return form_->record()[f]; };
    fiscal = [this, f = h.fiscal] { return documents::flagOf(form_->record(), f); };
}

void DocumentCore::framePages(framework::PageFrame& pages, std::function<void()> showLinesPage)
{
    pages.page(kSectionsPage).lines(*sections_).enabledWhen([] { return on(ms.ms_rub); });
    pages.page(kLinesPage).lines(*lines_);
    pages.page(kEmptiesPage).lines(*empties_, true).enabledWhen([] { return on(ms.ms_leeggoed); });
    pages.page(kSectionsPage).shown = [this] { sections_->controller().requery(true); };
    pages.page(kLinesPage).shown = std::move(showLinesPage);
    pages.page(kEmptiesPage).shown = [this] {
        empties_->controller().requery(true);
        adoptStoredLines(false);
    };
}

// ---------------------------------------------------------------- small helpers

std::vector<Value> DocumentCore::key() const
{
    std::vector<Value> k;
    if (documents::present(f_.kind))
        k.emplace_back(kind ? kind() : QString());
    k.emplace_back(number ? number() : QString());
    return k;
}

void DocumentCore::changed()
{
    if (linesChanged)
        linesChanged();
}

void DocumentCore::setIn(DetailGrid* grid, int field, const Value& v)
{
    auto& c = grid->controller().lines();
    if (!c.eof() && field >= 0)
        c.setValue(field, v);
}

ui::Control* DocumentCore::control(const data::FieldDef& field) const
{
    return form_->control(field.name);
}

void DocumentCore::setCurrentSection(const QString& code)
{
    section_ = code.isEmpty() ? kStandardSection : code;
    lines_->controller().requeryrubriek(false);
}

std::vector<std::pair<QString, QString>> DocumentCore::storedSections() const
{
    std::vector<std::pair<QString, QString>> out;
    const auto k = key();
    if (text::trim(k.back().text()).isEmpty())
        return out;
    sections_->controller().flushLine();
    data::Query q(form_->dataSession().database());
    auto s = q.from(*s_.table);
    if (documents::present(s_.kind))
        q.where(s.col(s_.kind) == k.front());
    q.where(s.col(s_.number) == k.back());
    q.orderBy(s.col(s_.code));
    auto result = q.run(QStringLiteral("_sections"));
    for (const Record& r : result->rows())
        out.emplace_back(documents::textOf(r, s_.code), text::trimRight(r[s_.title]));
    return out;
}

std::vector<Record> DocumentCore::storedLines() const
{
    const auto k = key();
    if (text::trim(k.back().text()).isEmpty())
        return {};
    // What the grids hold of their lines is part of the document.
    lines_->controller().flushLine();
    empties_->controller().flushLine();
    const QString kindOf = documents::present(f_.kind) ? k.front().text() : QString();
    return documents::storedLines(form_->dataSession().database(), f_, kindOf, k.back().text());
}

void DocumentCore::beginEntry(const QString& number, const QString& series)
{
    if (!text::trim(number).isEmpty())
        entry_.begin(kind ? kind() : QString(), number, series, customer ? customer() : QString());
}

void DocumentCore::endEntry()
{
    entry_.end();
}

void DocumentCore::beginLineTurn()
{
    const qint64 recno = documents::storedRecno(line());
    if (lineTurn_ && lineTurnRecno_ == recno)
        return;
    lineTurn_.reset();
    lineTurn_.emplace();
    lineTurnRecno_ = recno;
}

void DocumentCore::endLineTurn()
{
    lineTurn_.reset();
    lineTurnRecno_ = 0;
}

void DocumentCore::flushLines()
{
    endLineTurn();
    sections_->controller().flushLine();
    lines_->controller().flushLine();
    empties_->controller().flushLine();
}

// ---------------------------------------------------------------- the three grids

// A grid's rows belong to the document: written as they are left, kept in order of their code, linked by the
// document's kind (when the table has one) and number.
void DocumentCore::linkToDocument(LineController& c, const data::TextField& code, const data::TextField& kindField,
                                  const data::TextField& numberField)
{
    c.offline = false;
    c.ordered = true;
    c.detail = code.name();
    QStringList link;
    if (documents::present(kindField))
        link << kindField.name();
    link << numberField.name();
    c.link(link, [this] { return key(); });
}

void DocumentCore::setupSections()
{
    LineController& sc = sections_->controller();
    linkToDocument(sc, s_.code, s_.kind, s_.number);
    sc.setkey = [this](Record& r) {
        const auto k = key();
        documents::put(r, s_.kind, k.front());
        r.set(s_.number, k.back());
    };
    // A section goes with its lines; the goods of those lines go back to stock when the user says so.
    sc.deleteBefore = [this](const Record& section) {
        const QString code = documents::textOf(section, s_.code);
        bool stock = false;
        for (const Record& l : storedLines())
            if (documents::textOf(l, f_.section) == code && !ledger_.booked(l.recno()).quantity.isZero())
                stock = true;
        reversal_ = documents::Ledger::Reversal {};
        if (stock)
            reversal_.stock = askStockBack && askStockBack();
        lines_->controller().requery(true);
        return true;
    };
    sc.afterdelete = [this](const QString& code) {
        lines_->controller().deleteLinesWhere(
            [this, code](const Record& l) { return documents::textOf(l, f_.section) == code; });
        reversal_ = documents::Ledger::Reversal {};
        empties_->controller().requery(true);
        if (section_ == code) {
            const auto all = storedSections();
            setCurrentSection(all.empty() ? kStandardSection : all.front().first);
        }
        changed();
    };
}

void DocumentCore::setupLines()
{
    LineController& lc = lines_->controller();
    linkToDocument(lc, f_.code, f_.kind, f_.number);
    lc.rubriekcode = f_.section.name();
    lc.rubriek = [this] { return Value(section_); };
    lc.copyfields = {f_.group.name()};
    lc.upddel = [this] { ledger_.reverse(lines_->controller().line(), reversal_); };
    lc.liveWriter = [this](const Record& line, const std::function<void()>& write) {
        // A line written without a booking is being left: its turn ends.
        if (!ledger_.bookingChanges(line))
            endLineTurn();
        // The note of a new document knows whose empties its lines book.
        entry_.setCustomer(ledger_.emptiesHolder());
        ledger_.writeAndBook(line, write);
        changed();
    };
    lc.writeBooks = [this](const Record& line) { return ledger_.bookingChanges(line); };
    lc.deleteBefore = [this](const Record& line) {
        reversal_ = documents::Ledger::Reversal {};
        const qint64 recno = documents::storedRecno(line);
        const Decimal booked = ledger_.knows(recno) ? ledger_.booked(recno).quantity : ledger_.says(line).quantity;
        if (!booked.isZero())
            reversal_.stock = askStockBack && askStockBack();
        return true;
    };
    lc.afterdelete = [this](const QString&) {
        reversal_ = documents::Ledger::Reversal {};
        changed();
    };
}

void DocumentCore::setupEmpties()
{
    LineController& ec = empties_->controller();
    linkToDocument(ec, f_.code, f_.kind, f_.number);
    ec.rubriekcode = f_.section.name();
    ec.rubriek = [] { return Value(kEmptiesSection); };
    ec.upddel = [this] { ledger_.reverse(empties_->controller().line(), reversal_); };
    ec.liveWriter = [this](const Record& line, const std::function<void()>& write) {
        entry_.setCustomer(ledger_.emptiesHolder());
        ledger_.writeAndBook(line, write);
        changed();
    };
    ec.writeBooks = [this](const Record& line) { return ledger_.bookingChanges(line); };
    ec.afterdelete = [this](const QString&) { changed(); };
}

void DocumentCore::dropBlankLines()
{
    using documents::numberOf;
    using documents::textOf;
    std::vector<qint64> blank;
    for (const Record& l : storedLines())
        if (textOf(l, f_.article).isEmpty() && textOf(l, f_.description).isEmpty() && numberOf(l, f_.quantity).isZero()
            && numberOf(l, f_.salePrice).isZero() && textOf(l, f_.emptiesCode).isEmpty()
            && numberOf(l, f_.emptiesCount).isZero())
            blank.push_back(l.recno());
    if (blank.empty())
        return;
    data::Database& db = form_->dataSession().database();
    data::Transaction tx(db);
    for (qint64 recno : blank) {
        db.setDeleted(*f_.table, recno, true);
        ledger_.forget(recno);
    }
    tx.commit();
    lines_->controller().requery(true);
    empties_->controller().requery(true);
}

void DocumentCore::reread()
{
    sections_->controller().requery(true);
    lines_->controller().requery(true);
    empties_->controller().requery(true);
    adoptStoredLines(false);
}

// ---------------------------------------------------------------- bookings

Decimal DocumentCore::bookedQuantity(const Record& line) const
{
    return ledger_.bookedQuantity(line);
}

void DocumentCore::adoptStoredLines(bool forget)
{
    ledger_.adopt(storedLines(), forget);
}

void DocumentCore::reconcile(const Record& line)
{
    // The grids hold a line's changes until it is left; changes that book are written now, with their
    // booking in one transaction. What is left to book (a booking given up while an article was locked) is
    // booked now.
    for (DetailGrid* g : {lines_, empties_}) {
        LineController& c = g->controller();
        if (const Record* held = c.heldLine(); held && ledger_.bookingChanges(*held))
            c.flushLine();
    }
    if (documents::storedRecno(line) <= 0)
        return;
    if (!lines_->controller().heldLine() && !empties_->controller().heldLine())
        ledger_.reconcile(line);
    changed();
}

Decimal DocumentCore::articleEmptiesBooked(const Record& line) const
{
    return ledger_.lineEmpties(documents::storedRecno(line));
}

void DocumentCore::articleEmptiesChanged(const Record& line, const Decimal& before)
{
    using documents::numberOf;
    using documents::textOf;
    const qint64 recno = documents::storedRecno(line);
    const QString code = textOf(line, f_.emptiesCode).toUpper();
    const Decimal now = numberOf(line, f_.emptiesCount);
    if (recno <= 0 || code.isEmpty() || now == before || !emptiesOn()
        || (weightsInPieces() && documents::flagOf(line, f_.weightLine)))
        return;
    data::Database& db = form_->dataSession().database();
    const std::vector<Record> stored = storedLines();
    const QString who = ledger_.emptiesHolder();
    // The customer's balance is locked first, as its booking locks it: waiting for it inside the transaction
    // would keep the workstation that holds it from writing (on SQLite both would wait until one gave up).
    const auto balanceLock = routines::lockBalance(form_->dataSession(), code, who);
    documents::Ledger::Keep keep(ledger_);
    ledger_.setLineEmpties(recno, now);
    data::Transaction tx(db);
    if (before.isZero()) {
        long long last = 0;
        for (const Record& l : stored)
            if (textOf(l, f_.section) == kEmptiesSection)
                last = std::max(last, textOf(l, f_.code).toLongLong());
        Record row(*f_.table);
        const auto k = key();
        documents::put(row, f_.kind, k.front());
        row.set(f_.number, k.back());
        row.set(f_.section, kEmptiesSection);
        row.set(f_.code, LineController::codeText(last + 20));
        if (emptiesDefaults)
            emptiesDefaults(row);
        row.set(f_.emptiesCode, code);
        row.set(f_.emptiesCount, now);
        if (emptiesItem)
            if (const auto item = emptiesItem(code)) {
                row.set(f_.description, item->first);
                row.set(f_.emptiesPrice, item->second);
            }
        const qint64 added = db.insertRow(*f_.table, row);
        row.setRecno(added);
        ledger_.added(added);
        ledger_.reconcile(row);
    } else {
        // The first empties line of the code that holds the former count follows; without one the
        // balance stays, so that it keeps agreeing with the empties lines.
        for (const Record& l : stored) {
            if (textOf(l, f_.section) != kEmptiesSection || textOf(l, f_.emptiesCode).toUpper() != code
                || numberOf(l, f_.emptiesCount) != before)
                continue;
            if (now.isZero()) {
                db.setDeleted(*f_.table, l.recno(), true);
                ledger_.forget(l.recno());
                ledger_.bookEmpties(code, who, now - before);
            } else {
                Record row = l;
                row.set(f_.emptiesCount, now);
                db.updateRow(*f_.table, row, nullptr, true);
                ledger_.reconcile(row);
            }
            break;
        }
    }
    tx.commit();
    keep.keep();
    empties_->controller().requery(true);
    changed();
}

void DocumentCore::customerChanged(const QString& former, const QString& now)
{
    entry_.setCustomer(now);
    const std::vector<Record> stored = storedLines();
    // The balances are locked first, as their bookings lock them, then both customers move in one transaction.
    std::vector<data::WorkArea::RowLock> balances;
    if (former != now && emptiesOn())
        for (const Record& l : stored)
            if (const auto b = ledger_.booked(documents::storedRecno(l)); !b.emptiesCode.isEmpty())
                for (const QString& who : {former, now})
                    balances.push_back(routines::lockBalance(form_->dataSession(), b.emptiesCode, who));
    documents::Ledger::Keep keep(ledger_);
    data::Transaction tx(form_->dataSession().database());
    ledger_.customerChanged(stored, former, now);
    tx.commit();
    keep.keep();
}

void DocumentCore::deleteDocument(bool reverse, std::function<bool(const Record& line)> keepStock)
{
    reversal_ = documents::Ledger::Reversal {reverse, reverse, std::move(keepStock)};
    try {
        lines_->controller().deleteAll(!reverse);
        sections_->controller().deleteAll(true);
    } catch (...) {
        reversal_ = documents::Ledger::Reversal {};
        throw;
    }
    reversal_ = documents::Ledger::Reversal {};
    ledger_.forgetAll();
    empties_->controller().requery(true);
}

// ---------------------------------------------------------------- what the document forms share

QString DocumentCore::checkHeader() const
{
    if (call(customer).isEmpty())
        return QStringLiteral("Er dient een klant te worden ingevuld");
    if (call(currency).isEmpty())
        return QStringLiteral("Er dient een muntcode te worden ingevuld");
    return {};
}

bool DocumentCore::mayAddLines() const
{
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

    DetailGrid& s = *sections_;
    s.columns = {ui::GridColumn::of(s_.title).withCaption(QStringLiteral("Rubriek")).withWidth(30)};
    s.gridRows = 8;
    s.stretchColumn = 0;
    s.automaticEnter = false;

    DetailGrid& l = *lines_;
    l.gridRows = 6;
    l.moveButtons = true;
    l.autocreatefirstline = true;
    l.newBefore = add;
    l.insertBefore = add;
    // The checks of the line's own OK; moving down by the line commands passes over them.
    l.downBefore = [this] {
        const ui::Control* ok = lines_->okButton();
        return okLine(ok && form_->isFocusedControl(ok));
    };
    l.controller().setkey = [this, printDetail](Record& r) { setLineDefaults(r, printDetail && printDetail()); };
    l.controller().hoofddetail = firstLine;

    DetailGrid& e = *empties_;
    e.columns = {
        ui::GridColumn::of(f_.emptiesCode).withCaption(emptiesCaption),
        ui::GridColumn::of(f_.description).withCaption(QStringLiteral("Omschrijving")).withWidth(30),
        ui::GridColumn::of(f_.emptiesCount).withCaption(QStringLiteral("Aantal")),
        ui::GridColumn::of(f_.emptiesPrice).withCaption(QStringLiteral("Prijs")),
    };
    e.gridRows = 8;
    e.moveButtons = true;
    e.stretchColumn = 1;
    e.newBefore = add;
    e.insertBefore = add;
    e.downBefore = [this] {
        auto& ec = empties_->controller();
        if (ec.lines().eof() || ec.lines().recno() >= ec.lines().rowCount())
            return mayAddLines();
        return true;
    };
    e.controller().setkey = [this](Record& r) { setEmptiesDefaults(r); };
    e.controller().hoofddetail = std::move(firstLine);
}

void DocumentCore::setLineDefaults(Record& l, bool printDetail) const
{
    const auto k = key();
    documents::put(l, f_.kind, k.front());
    l.set(f_.number, k.back());
    if (documents::textOf(l, f_.section).isEmpty())
        l.set(f_.section, section_);
    documents::put(l, f_.printDetail, printDetail);
    if (on(ms.ms_kommissie))
        documents::put(l, f_.commission, msys()[ms.ms_kom]);
    l.set(f_.vat, fiscal && fiscal() ? QStringLiteral("B") : call(defaultVat));
    l.set(f_.account, on(ms.ms_vastimp) ? QString(msys()[ms.ms_imp]) : call(defaultAccount));
}

void DocumentCore::setEmptiesDefaults(Record& l) const
{
    const auto k = key();
    documents::put(l, f_.kind, k.front());
    l.set(f_.number, k.back());
    l.set(f_.vat, QStringLiteral("L"));
    const QString account = text::trim(msys()[ms.ms_lgimp]);
    l.set(f_.account, account.isEmpty() ? call(defaultAccount) : account);
}

std::optional<std::pair<QString, Decimal>> DocumentCore::storedEmptiesItem(const QString& code) const
{
    data::DataSession& session = form_->dataSession();
    auto& a = session.select(schema::f_lgpx);
    a.setOrder(schema::f_lgpx.code);
    if (!a.seek(code, true))
        return std::nullopt;
    const Record item = a.current();
    const auto price = routines::PrMunt(session, priceSettings().currency, date ? date() : QDate(), call(currency),
                                        item[schema::f_lgpx.lg_bedbef]);
    return std::pair {text::trimRight(item[schema::f_lgpx.lg_oms]), price.value_or(Decimal(0))};
}

void DocumentCore::createSections(bool empties)
{
    const auto k = key();
    data::Database& db = form_->dataSession().database();
    auto section = [&](const QString& code, const QString& title) {
        Record s(*s_.table);
        documents::put(s, s_.kind, k.front());
        s.set(s_.number, k.back());
        s.set(s_.code, code);
        s.set(s_.title, title);
        documents::put(s, s_.printPrices, true);
        documents::put(s, s_.printDetail, true);
        documents::put(s, s_.printTitle, false);
        db.insertRow(*s_.table, s);
    };
    data::Transaction tx(db);
    section(kStandardSection, QStringLiteral("Standaardrubriek"));
    if (empties)
        section(kEmptiesSection, QStringLiteral("Leeggoed"));
    tx.commit();
}

const Record& DocumentCore::line() const
{
    return lines_->controller().line();
}

const Record& DocumentCore::emptiesLine() const
{
    return empties_->controller().line();
}

void DocumentCore::chooseArticle(const ArticleRules& rules)
{
    beginLineTurn();
    using schema::f_arpx;
    const Record l = line();
    const QString group = documents::textOf(l, f_.group);
    const QString code = documents::textOf(l, f_.article);
    data::DataSession& session = form_->dataSession();
    auto& a = session.select(f_arpx);
    a.setOrder(f_arpx.arcod);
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
        if (name.isEmpty())
            name = text::trimRight(art[f_arpx.ar_omn]);
        if (unit.isEmpty())
            unit = text::trimRight(art[f_arpx.ar_nve]);
        setLine(f_.articleType, art[f_arpx.ar_artype]);
        if (!rules.keepTypedDescription || documents::textOf(l, f_.description).isEmpty())
            setLine(f_.description, name);
        setLine(f_.unit, unit);
        if (!text::trim(art[f_arpx.ar_imp]).isEmpty())
            setLine(f_.account, art[f_arpx.ar_imp]);
        // A rate code on the header lets the article choose its rate; a regime or fiscal representation
        // keeps the code the line was given.
        if (stbtw.toInt() != 0 && !(fiscal && fiscal())) {
            const QString own = text::trim(art[f_arpx.ar_btw]);
            setLine(f_.vat, own.isEmpty() ? stbtw : own);
        }
        const routines::PriceSettings prices = priceSettings();
        const Decimal base = routines::KlPrijsArt(session, prices, call(customer), text::padRight(group, 3) + code);
        const auto price = routines::PrMunt(session, prices.currency, date ? date() : QDate(), call(currency), base);
        setLine(f_.salePrice, price.value_or(Decimal(0)));
        setLine(f_.weightLine, art[f_arpx.ar_hoev]);
        setLine(f_.emptiesCode, art[f_arpx.ar_leeg]);
    } else {
        setLine(f_.description, QString());
        setLine(f_.link, QString());
        setLine(f_.unit, QString());
        if (!on(ms.ms_vastimp))
            setLine(f_.account, call(defaultAccount));
        setLine(f_.vat, stbtw);
        setLine(f_.weightLine, false);
        if (rules.clearEmptiesCode)
            setLine(f_.emptiesCode, QString());
        setLine(f_.articleType, QString());
    }
    // A quantity typed before the article is booked now that the article is known.
    reconcile(line());
    lines_->grid()->refreshGrid();
    form_->refreshControls();
    if (found && on(ms.ms_nwoms))
        if (ui::Control* q = control(f_.quantity.def()))
            form_->focusControl(q);
}

void DocumentCore::priceChanged()
{
    const Record l = line();
    const QString article = text::padRight(documents::textOf(l, f_.group), 3) + documents::textOf(l, f_.article);
    if (text::trim(article).size() > 3)
        routines::UpdKlPrijs(form_->dataSession(), priceSettings(), call(customer), article,
                             documents::numberOf(l, f_.salePrice), call(currency));
    lines_->grid()->refreshGrid();
}

void DocumentCore::emptiesCodeChanged()
{
    const QString code = documents::textOf(emptiesLine(), f_.emptiesCode).toUpper();
    const auto item = code.isEmpty() || !emptiesItem ? std::nullopt : emptiesItem(code);
    if (item) {
        setEmptiesLine(f_.description, item->first);
        setEmptiesLine(f_.emptiesPrice, item->second);
    } else {
        setEmptiesLine(f_.description, QString());
        setEmptiesLine(f_.emptiesCount, Decimal(0));
        setEmptiesLine(f_.emptiesPrice, Decimal(0));
    }
    // The count leaves the former code and, when it stays, goes onto the new one.
    reconcile(emptiesLine());
    empties_->grid()->refreshGrid();
    form_->refreshControls();
}

void DocumentCore::emptiesCountChanged()
{
    reconcile(emptiesLine());
    empties_->grid()->refreshGrid();
}

bool DocumentCore::okLine(bool checks)
{
    // The line's own OK stops at the first of the shown VAT code, account and commission that is empty.
    auto shownAndEmpty = [this](const QString& name, bool zeroEmpty) -> ui::Control* {
        ui::Control* c = form_->control(name);
        if (!c || !c->shown())
            return nullptr;
        const Value v = c->binding().read();
        const bool empty = zeroEmpty ? v.number().isZero() : text::trim(v.text()).isEmpty();
        return empty ? c : nullptr;
    };
    auto& lc = lines_->controller();
    if (!lc.lines().eof() && checks)
        for (const auto& [name, zero] :
             {std::pair {f_.vat.name(), false}, {f_.account.name(), false}, {f_.commission.name(), true}})
            if (ui::Control* c = shownAndEmpty(name, zero)) {
                form_->focusControl(c);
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
    const int key = form_->lastKey();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab)
        return;
    auto shown = [this](const QString& name) {
        const ui::Control* c = form_->control(name);
        return c && c->shown();
    };
    const QString account = f_.account.name();
    const QString commission = f_.commission.name();
    const bool press = box == OkBox::commission || enter || (box == OkBox::vat && !shown(account) && !shown(commission))
        || (box == OkBox::account && !shown(commission));
    if (!press)
        return;
    // Once: the line's own OK (reached by that Tab) may have ended it already.
    QPointer<framework::DataForm> self(form_);
    const qint64 leftLine = documents::storedRecno(line());
    QTimer::singleShot(0, form_, [this, self, leftLine] {
        if (!self || self->status() != 2 || documents::storedRecno(line()) != leftLine)
            return;
        if (!okLine(true) || !lines_->nextLine())
            return;
        // The next line starts at its group when it has no article, else at its description.
        const bool article = !documents::textOf(line(), f_.article).isEmpty();
        if (ui::Control* c = self->control(article ? f_.description.name() : f_.group.name()))
            self->focusControl(c);
    });
}

ui::ControlSpec DocumentCore::sectionChoice(const ui::FieldRef& field, std::function<void()> chosen)
{
    return ui::combo(field, std::vector<ui::ComboBox::Item> {})
        .factory([this](ui::FormWindow& form, QWidget* parent,
                        const ui::ControlSpec& spec) -> std::unique_ptr<ui::Control> {
            auto box
                = std::make_unique<ui::ComboBox>(form, spec.controlName(),
                                                 std::make_unique<ui::FunctionBinding>(
                                                     [this] { return Value(sectionChoice_); },
                                                     [this](const Value& v) { sectionChoice_ = text::trim(v.text()); }),
                                                 parent, std::vector<ui::ComboBox::Item> {});
            sectionList_ = box.get();
            return box;
        })
        .name(QStringLiteral("rubriek"))
        .editState(0)
        .showOnlyIf([] { return on(ms.ms_rub); })
        .configure(
            [](ui::Control& c) { c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * 30 + 40); })
        .onEnter([this] { refreshSectionList(); })
        .onChange([this, chosen = std::move(chosen)] {
            setCurrentSection(sectionChoice_);
            if (chosen)
                chosen();
        });
}

void DocumentCore::refreshSectionList()
{
    if (!sectionList_)
        return;
    std::vector<ui::ComboBox::Item> items;
    for (const auto& [code, title] : storedSections())
        items.push_back({title.left(30), Value(code)});
    sectionList_->setItems(items);
    sectionChoice_ = section_;
    sectionList_->load();
}

void DocumentCore::keepCurrentSection()
{
    const auto sections = storedSections();
    bool present = false;
    for (const auto& s : sections)
        present = present || s.first == section_;
    if (!present || !on(ms.ms_rub))
        setCurrentSection(sections.empty() ? kStandardSection : sections.front().first);
    sectionChoice_ = section_;
}

void DocumentCore::showLines()
{
    // Another screen may have written lines into the document: the page reads them again.
    sections_->controller().requery(true);
    const auto sections = storedSections();
    bool present = false;
    for (const auto& s : sections)
        present = present || s.first == section_;
    if (!present || !on(ms.ms_rub))
        setCurrentSection(sections.empty() ? kStandardSection : sections.front().first);
    lines_->controller().requery(true);
    adoptStoredLines(false);
    refreshSectionList();
    // The units in the document's language.
    if (auto* unit = dynamic_cast<ui::ComboBox*>(control(f_.unit.def()))) {
        const QString lang = call(language);
        const auto& u = schema::f_ehpx;
        const int name = lang == QLatin1String("F") ? u.eh_omf.index
            : lang == QLatin1String("E")            ? u.eh_ome.index
            : lang == QLatin1String("D")            ? u.eh_omd.index
                                                    : u.eh_omn.index;
        QStringList names;
        auto& a = form_->dataSession().select(u);
        for (a.goTop(); !a.eof(); a.skip())
            if (const QString n = text::trimRight(a.current().value(name).text()); !n.isEmpty())
                names << n;
        names.sort();
        names.removeDuplicates();
        std::vector<ui::ComboBox::Item> items;
        for (const QString& n : names)
            items.push_back({n, Value(n)});
        unit->setItems(items);
    }
    form_->refreshControls();
}

ui::layout::Node DocumentCore::emptiesLayout(const ui::layout::Node& emptiesControls)
{
    // The controls between the two markers bind to the empties grid, not to the line grid.
    auto marker = [this](bool start) {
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
    return bindEmpties_ && field.table == f_.table;
}

// ---------------------------------------------------------------- the page frame

void showPage(framework::PageFrame& pages, const QString& name)
{
    pages.showPage(name);
}

void focusPage(ui::FormWindow& form, framework::PageFrame& pages)
{
    (void)form;
    pages.focusPage();
}

bool cyclePages(framework::DataForm& form, framework::PageFrame& pages, int key, Qt::KeyboardModifiers mods)
{
    (void)form;
    return pages.cycle(key, mods);
}

ui::RowSource sortedList(ui::FieldRef shown, ui::FieldRef bound, bool upper)
{
    return ui::RowSource::query([shown, bound, upper](const std::vector<Value>&) {
        data::Query q(session::app().database());
        auto t = q.from(*shown.table);
        data::Col text {t.alias(), shown.table, shown.index};
        if (upper)
            text = text.upperCased();
        q.select(text, QStringLiteral("shown")).select(data::Col {t.alias(), bound.table, bound.index});
        q.orderBy(text);
        return q.run(QStringLiteral("_list"));
    });
}

ui::layout::Node documentTitle(const QString& title)
{
    return ui::layout::Widget([title](QWidget* parent) {
        auto* label = new QLabel(title, parent);
        label->setObjectName(QStringLiteral("titel"));
        QFont f = label->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        label->setFont(f);
        return label;
    });
}

} // namespace orv::sales
