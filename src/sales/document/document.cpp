#include "sales/document/document.h"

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

DocumentTables DocumentTables::invoice()
{
    DocumentTables t;
    t.sections = &schema::f_rfpx;
    t.lines = &schema::f_dfpx;
    t.sectionKind = QStringLiteral("rf_doc");
    t.sectionNumber = QStringLiteral("rf_nr");
    t.sectionCode = QStringLiteral("rf_rnr");
    t.sectionTitle = QStringLiteral("rf_oms");
    t.sectionFlags = {QStringLiteral("rf_afdpr"), QStringLiteral("rf_afddet"), QStringLiteral("rf_afdhf")};
    t.lineKind = QStringLiteral("df_doc");
    t.lineNumber = QStringLiteral("df_nr");
    t.lineSection = QStringLiteral("df_rnr");
    t.lineCode = QStringLiteral("df_det");
    t.group = QStringLiteral("df_grc");
    t.article = QStringLiteral("df_art");
    t.description = QStringLiteral("df_oms");
    t.quantity = QStringLiteral("df_aant");
    t.pieces = QStringLiteral("df_stuks");
    t.weightLine = QStringLiteral("df_hoev");
    t.link = QStringLiteral("df_link");
    t.purchasePrice = QStringLiteral("df_akp");
    t.salePrice = QStringLiteral("df_vkp");
    t.emptiesCode = QStringLiteral("df_clg");
    t.emptiesCount = QStringLiteral("df_alg");
    t.emptiesPrice = QStringLiteral("df_blg");
    t.vat = QStringLiteral("df_btw");
    t.account = QStringLiteral("df_imp");
    t.commission = QStringLiteral("df_kom");
    t.unit = QStringLiteral("df_vke");
    t.articleType = QStringLiteral("df_artype");
    t.printDetail = QStringLiteral("df_afddet");
    return t;
}

DocumentTables DocumentTables::deliveryNote()
{
    DocumentTables t;
    t.sections = &schema::f_rlpx;
    t.lines = &schema::f_dlpx;
    t.sectionNumber = QStringLiteral("rl_lnr");
    t.sectionCode = QStringLiteral("rl_rnr");
    t.sectionTitle = QStringLiteral("rl_oms");
    t.sectionFlags = {QStringLiteral("rl_afdpr"), QStringLiteral("rl_afddet"), QStringLiteral("rl_afdhf")};
    t.lineNumber = QStringLiteral("dl_nrl");
    t.lineSection = QStringLiteral("dl_rub");
    t.lineCode = QStringLiteral("dl_det");
    t.group = QStringLiteral("dl_grc");
    t.article = QStringLiteral("dl_art");
    t.description = QStringLiteral("dl_oms");
    t.quantity = QStringLiteral("dl_aant");
    t.pieces = QStringLiteral("dl_stuks");
    t.weightLine = QStringLiteral("dl_hoev");
    t.link = QStringLiteral("dl_link");
    t.purchasePrice = QStringLiteral("dl_akp");
    t.salePrice = QStringLiteral("dl_vkp");
    t.emptiesCode = QStringLiteral("dl_clg");
    t.emptiesCount = QStringLiteral("dl_alg");
    t.emptiesPrice = QStringLiteral("dl_blg");
    t.vat = QStringLiteral("dl_btw");
    t.account = QStringLiteral("dl_imp");
    t.commission = QStringLiteral("dl_kom");
    t.unit = QStringLiteral("dl_vke");
    t.articleType = QStringLiteral("dl_artype");
    t.printDetail = QStringLiteral("dl_afddet");
    return t;
}

DocumentCore::DocumentCore(framework::DataForm& form, DocumentTables tables) : form_(&form), t_(std::move(tables))
{
    sections_ = &form.addDetail<DetailGrid>(form, *t_.sections, QStringLiteral("rubrieken"));
    lines_ = &form.addDetail<DetailGrid>(form, *t_.lines, QStringLiteral("lijnen"));
    empties_ = &form.addDetail<DetailGrid>(form, *t_.lines, QStringLiteral("leeggoed"));
    // The empties are lines of their own section: the line grid loads, stores and deletes them.
    form.keepFromStore(*empties_);
    emptiesItem = [this](const QString& code) { return storedEmptiesItem(code); };
    emptiesDefaults = [this](Record& l) { setEmptiesDefaults(l); };
    setupSections();
    setupLines();
    setupEmpties();
}

DocumentCore::~DocumentCore() = default;

// ---------------------------------------------------------------- small helpers

Value DocumentCore::val(const Record& r, const QString& field) const
{
    if (field.isEmpty() || r.table()->fieldIndex(field) < 0)
        return {};
    return r.value(field);
}

QString DocumentCore::text(const Record& r, const QString& field) const
{
    return text::trim(val(r, field).text());
}

Decimal DocumentCore::num(const Record& r, const QString& field) const
{
    const Value v = val(r, field);
    return v.isNull() ? Decimal(0) : v.number();
}

qint64 DocumentCore::recnoOf(const Record& r) const
{
    if (r.table()->fieldIndex(QStringLiteral("_record")) >= 0)
        return r.value(QStringLiteral("_record")).number().toInt();
    return r.recno();
}

std::vector<Value> DocumentCore::key() const
{
    std::vector<Value> k;
    if (!t_.lineKind.isEmpty())
        k.emplace_back(kind ? kind() : QString());
    k.emplace_back(number ? number() : QString());
    return k;
}

QString DocumentCore::emptiesHolder() const
{
    if (emptiesCustomer)
        return emptiesCustomer();
    return customer ? customer() : QString();
}

void DocumentCore::changed()
{
    if (linesChanged)
        linesChanged();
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
    data::Query q(form_->dataSession().database());
    auto s = q.from(*t_.sections);
    if (!t_.sectionKind.isEmpty())
        q.where(s.col(t_.sectionKind) == k.front());
    q.where(s.col(t_.sectionNumber) == k.back());
    q.orderBy(s.col(t_.sectionCode));
    auto result = q.run(QStringLiteral("_sections"));
    for (const Record& r : result->rows())
        out.emplace_back(text(r, t_.sectionCode), text::trimRight(r.value(t_.sectionTitle).text()));
    return out;
}

std::vector<Record> DocumentCore::storedLines() const
{
    std::vector<Record> out;
    const auto k = key();
    if (text::trim(k.back().text()).isEmpty())
        return out;
    data::Query q(form_->dataSession().database());
    auto l = q.from(*t_.lines);
    if (!t_.lineKind.isEmpty())
        q.where(l.col(t_.lineKind) == k.front());
    q.where(l.col(t_.lineNumber) == k.back());
    q.orderBy(l.col(t_.lineSection));
    q.orderBy(l.col(t_.lineCode));
    auto result = q.run(QStringLiteral("_lines"));
    const int recCol = result->table().fieldIndex(QStringLiteral("_rec_") + l.alias());
    for (const Record& r : result->rows()) {
        Record row(*t_.lines);
        for (int i = 0; i < t_.lines->fieldCount(); ++i)
            row.load(i, r.value(i));
        row.setRecno(r.value(recCol).number().toInt());
        out.push_back(row);
    }
    return out;
}

// ---------------------------------------------------------------- the three grids

// A grid's rows belong to the document: written as they are typed, kept in order of their code, linked by the
// document's kind (when the table has one) and number.
void DocumentCore::linkToDocument(LineController& c, const QString& code, const QString& kind, const QString& number)
{
    c.offline = false;
    c.ordered = true;
    c.detail = code;
    QStringList link;
    if (!kind.isEmpty())
        link << kind;
    link << number;
    c.link(link, [this] { return key(); });
}

void DocumentCore::setupSections()
{
    LineController& sc = sections_->controller();
    linkToDocument(sc, t_.sectionCode, t_.sectionKind, t_.sectionNumber);
    sc.setkey = [this](Record& r) {
        const auto k = key();
        if (!t_.sectionKind.isEmpty())
            r.setValue(t_.sectionKind, k.front());
        r.setValue(t_.sectionNumber, k.back());
    };
    // A section goes with its lines; the goods of those lines go back to stock when the user says so.
    sc.deleteBefore = [this](const Record& section) {
        const QString code = text(section, t_.sectionCode);
        bool stock = false;
        for (const Record& l : storedLines())
            if (text(l, t_.lineSection) == code && !bookedOf(l).quantity.isZero())
                stock = true;
        reversal_ = Reversal {};
        if (stock)
            reversal_.stock = askStockBack && askStockBack();
        lines_->controller().requery(true);
        return true;
    };
    sc.afterdelete = [this](const QString& code) {
        lines_->controller().deleteLinesWhere(
            [this, code](const Record& l) { return text::trim(l.value(t_.lineSection).text()) == code; });
        reversal_ = Reversal {};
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
    linkToDocument(lc, t_.lineCode, t_.lineKind, t_.lineNumber);
    lc.rubriekcode = t_.lineSection;
    lc.rubriek = [this] { return Value(section_); };
    lc.copyfields = {t_.group};
    lc.upddel = [this] { reverse(lines_->controller().line()); };
    lc.liveWriter = [this](const Record& line, const std::function<void()>& write) { writeAndBook(line, write); };
    lc.deleteBefore = [this](const Record& line) {
        reversal_ = Reversal {};
        const auto it = booked_.find(recnoOf(line));
        const Decimal booked = it != booked_.end() ? it->second.quantity : bookedOf(line).quantity;
        if (!booked.isZero())
            reversal_.stock = askStockBack && askStockBack();
        return true;
    };
    lc.afterdelete = [this](const QString&) {
        reversal_ = Reversal {};
        changed();
    };
}

void DocumentCore::setupEmpties()
{
    LineController& ec = empties_->controller();
    linkToDocument(ec, t_.lineCode, t_.lineKind, t_.lineNumber);
    ec.rubriekcode = t_.lineSection;
    ec.rubriek = [] { return Value(kEmptiesSection); };
    ec.upddel = [this] { reverse(empties_->controller().line()); };
    ec.afterdelete = [this](const QString&) { changed(); };
}

void DocumentCore::dropBlankLines()
{
    std::vector<qint64> blank;
    for (const Record& l : storedLines())
        if (text(l, t_.article).isEmpty() && text(l, t_.description).isEmpty() && num(l, t_.quantity).isZero()
            && num(l, t_.salePrice).isZero() && text(l, t_.emptiesCode).isEmpty() && num(l, t_.emptiesCount).isZero())
            blank.push_back(l.recno());
    if (blank.empty())
        return;
    data::Database& db = form_->dataSession().database();
    data::Transaction tx(db);
    for (qint64 recno : blank) {
        db.setDeleted(*t_.lines, recno, true);
        booked_.erase(recno);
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
    if (text(line, t_.article).isEmpty())
        return Decimal(0);
    const bool pieces = weightsInPieces() && val(line, t_.weightLine).logical();
    return num(line, pieces ? t_.pieces : t_.quantity);
}

DocumentCore::Booked DocumentCore::bookedOf(const Record& line) const
{
    Booked b;
    if (!text(line, t_.article).isEmpty()) {
        b.article = text::padRight(text(line, t_.group), 3) + text(line, t_.article);
        b.link = text(line, t_.link);
        b.quantity = bookedQuantity(line);
    }
    if (emptiesOn()) {
        if (text(line, t_.lineSection) == kEmptiesSection) {
            b.emptiesCode = text(line, t_.emptiesCode).toUpper();
            if (!b.emptiesCode.isEmpty())
                b.emptiesCount = num(line, t_.emptiesCount);
        } else if (!(weightsInPieces() && val(line, t_.weightLine).logical())) {
            b.lineEmpties = num(line, t_.emptiesCount);
        }
    }
    return b;
}

void DocumentCore::adoptStoredLines(bool forget)
{
    if (forget)
        booked_.clear();
    for (const Record& l : storedLines())
        booked_.try_emplace(l.recno(), bookedOf(l));
}

void DocumentCore::book(const QString& article, const QString& link, const Decimal& quantity, const Record& line,
                        bool reversal)
{
    if (article.isEmpty() || quantity.isZero())
        return;
    routines::StockMovement m;
    m.article = article;
    m.link = link;
    m.quantity = quantity;
    m.type = movementType ? movementType() : QString();
    m.document = number ? number() : QString();
    m.project = project ? project() : QString();
    if (reversal) {
        m.purchasePrice = num(line, t_.purchasePrice);
        m.salePrice = num(line, t_.salePrice);
    }
    m.customer = customer ? customer() : QString();
    routines::StockSettings s;
    s.updvoor = session::sysvar()[session::sv.updvoor];
    s.user = session::app().user;
    routines::UpdVrr(form_->dataSession(), m, s, [](const QString& q) { return ui::ask(q); });
}

void DocumentCore::bookEmpties(const QString& code, const QString& who, const Decimal& count)
{
    if (code.isEmpty() || count.isZero())
        return;
    const Decimal signed_ = emptiesNegated() ? -count : count;
    routines::UpdLG(form_->dataSession(), code, who, signed_, emptiesType());
}

void DocumentCore::reconcile(const Record& line)
{
    const qint64 recno = recnoOf(line);
    if (recno <= 0)
        return;
    const Booked now = bookedOf(line);
    Booked& was = booked_[recno];
    if (was.article != now.article || was.link != now.link) {
        book(was.article, was.link, -was.quantity, line);
        book(now.article, now.link, now.quantity, line);
    } else if (was.quantity != now.quantity) {
        book(now.article, now.link, now.quantity - was.quantity, line);
    }
    const QString who = emptiesHolder();
    if (was.emptiesCode != now.emptiesCode) {
        // A replaced code gives the count back on the former code before the new one takes it.
        bookEmpties(was.emptiesCode, who, -was.emptiesCount);
        bookEmpties(now.emptiesCode, who, now.emptiesCount);
    } else if (was.emptiesCount != now.emptiesCount) {
        bookEmpties(now.emptiesCode, who, now.emptiesCount - was.emptiesCount);
    }
    const Decimal lineEmpties = was.lineEmpties;
    was = now;
    was.lineEmpties = lineEmpties;
    changed();
}

void DocumentCore::writeAndBook(const Record& line, const std::function<void()>& write)
{
    // What the line books before and after the change; a line of a composition books its components too,
    // whose locks are not taken here: it is written alone and booked by its form as before.
    const auto it = booked_.find(recnoOf(line));
    const Booked was = it != booked_.end() ? it->second : Booked {};
    const Booked now = bookedOf(line);
    const auto booking = [](const Booked& b) {
        return b.article.isEmpty() || b.quantity.isZero()
            ? std::pair<QString, Decimal> {}
            : std::pair {b.article + QLatin1Char('|') + b.link, b.quantity};
    };
    if (booking(was) == booking(now) || !was.link.isEmpty() || !now.link.isEmpty()) {
        write();
        return;
    }
    // The articles' locks first, as the booking takes them, and then one transaction for the line and its
    // booking: the stored line and the stock never part, not even when the program dies between the two.
    data::DataSession& session = form_->dataSession();
    const auto locks
        = routines::lockArticles(session, {was.article, now.article}, [](const QString& q) { return ui::ask(q); });
    if (!locks) {
        write(); // the form's booking asks again
        return;
    }
    data::Transaction tx(session.database());
    write();
    reconcile(line);
    tx.commit();
}

void DocumentCore::reverse(const Record& line)
{
    const qint64 recno = recnoOf(line);
    const auto it = booked_.find(recno);
    const Booked b = it != booked_.end() ? it->second : bookedOf(line);
    if (reversal_.stock && !(reversal_.keepStock && reversal_.keepStock(line)))
        book(b.article, b.link, -b.quantity, line, true);
    if (reversal_.empties)
        bookEmpties(b.emptiesCode, emptiesHolder(), -b.emptiesCount);
    if (it != booked_.end())
        booked_.erase(it);
}

Decimal DocumentCore::articleEmptiesBooked(const Record& line) const
{
    const auto it = booked_.find(recnoOf(line));
    return it != booked_.end() ? it->second.lineEmpties : Decimal(0);
}

void DocumentCore::articleEmptiesChanged(const Record& line, const Decimal& before)
{
    const qint64 recno = recnoOf(line);
    const QString code = text(line, t_.emptiesCode).toUpper();
    const Decimal now = num(line, t_.emptiesCount);
    if (recno <= 0 || code.isEmpty() || now == before || !emptiesOn()
        || (weightsInPieces() && val(line, t_.weightLine).logical()))
        return;
    booked_[recno].lineEmpties = now;
    data::Database& db = form_->dataSession().database();
    const std::vector<Record> stored = storedLines();
    const QString who = emptiesHolder();
    // The customer's balance is locked first, as its booking locks it: waiting for it inside the transaction
    // would keep the workstation that holds it from writing (on SQLite both would wait until one gave up).
    const auto balanceLock = routines::lockBalance(form_->dataSession(), code, who);
    data::Transaction tx(db);
    if (before.isZero()) {
        long long last = 0;
        for (const Record& l : stored)
            if (text(l, t_.lineSection) == kEmptiesSection)
                last = std::max(last, text(l, t_.lineCode).toLongLong());
        Record row(*t_.lines);
        const auto k = key();
        if (!t_.lineKind.isEmpty())
            row.setValue(t_.lineKind, k.front());
        row.setValue(t_.lineNumber, k.back());
        row.setValue(t_.lineSection, kEmptiesSection);
        row.setValue(t_.lineCode, LineController::codeText(last + 20));
        if (emptiesDefaults)
            emptiesDefaults(row);
        row.setValue(t_.emptiesCode, code);
        row.setValue(t_.emptiesCount, now);
        if (emptiesItem)
            if (const auto item = emptiesItem(code)) {
                row.setValue(t_.description, item->first);
                row.setValue(t_.emptiesPrice, item->second);
            }
        const qint64 added = db.insertRow(*t_.lines, row);
        row.setRecno(added);
        booked_[added] = Booked {};
        bookEmpties(code, who, now);
        booked_[added] = bookedOf(row);
    } else {
        // The first empties line of the code that holds the former count follows; without one the
        // balance stays, so that it keeps agreeing with the empties lines.
        for (const Record& l : stored) {
            if (text(l, t_.lineSection) != kEmptiesSection || text(l, t_.emptiesCode).toUpper() != code
                || num(l, t_.emptiesCount) != before)
                continue;
            if (now.isZero()) {
                db.setDeleted(*t_.lines, l.recno(), true);
                booked_.erase(l.recno());
            } else {
                Record row = l;
                row.setValue(t_.emptiesCount, now);
                db.updateRow(*t_.lines, row, nullptr, true);
                booked_[l.recno()] = bookedOf(row);
            }
            bookEmpties(code, who, now - before);
            break;
        }
    }
    tx.commit();
    empties_->controller().requery(true);
    changed();
}

void DocumentCore::customerChanged(const QString& former, const QString& now)
{
    if (former == now || !emptiesOn())
        return;
    for (const Record& l : storedLines()) {
        const Booked b = bookedOf(l);
        if (b.emptiesCount.isZero())
            continue;
        bookEmpties(b.emptiesCode, former, -b.emptiesCount);
        bookEmpties(b.emptiesCode, now, b.emptiesCount);
    }
}

void DocumentCore::deleteDocument(bool reverse, std::function<bool(const Record& line)> keepStock)
{
    reversal_ = Reversal {reverse, reverse, std::move(keepStock)};
    try {
        lines_->controller().deleteAll(!reverse);
        sections_->controller().deleteAll(true);
    } catch (...) {
        reversal_ = Reversal {};
        throw;
    }
    reversal_ = Reversal {};
    booked_.clear();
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
    auto column = [](const data::TableDef* t, const QString& field) {
        return ui::GridColumn::of(ui::FieldRef(t, t->fieldIndex(field)));
    };
    auto add = [this] { return mayAddLines(); };

    DetailGrid& s = *sections_;
    s.columns = {column(t_.sections, t_.sectionTitle).withCaption(QStringLiteral("Rubriek")).withWidth(30)};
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
        column(t_.lines, t_.emptiesCode).withCaption(emptiesCaption),
        column(t_.lines, t_.description).withCaption(QStringLiteral("Omschrijving")).withWidth(30),
        column(t_.lines, t_.emptiesCount).withCaption(QStringLiteral("Aantal")),
        column(t_.lines, t_.emptiesPrice).withCaption(QStringLiteral("Prijs")),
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
    if (!t_.lineKind.isEmpty())
        l.setValue(t_.lineKind, k.front());
    l.setValue(t_.lineNumber, k.back());
    if (text(l, t_.lineSection).isEmpty())
        l.setValue(t_.lineSection, section_);
    l.setValue(t_.printDetail, printDetail);
    if (on(ms.ms_kommissie))
        l.setValue(t_.commission, msys()[ms.ms_kom]);
    l.setValue(t_.vat, fiscal && fiscal() ? QStringLiteral("B") : call(defaultVat));
    l.setValue(t_.account, on(ms.ms_vastimp) ? QString(msys()[ms.ms_imp]) : call(defaultAccount));
}

void DocumentCore::setEmptiesDefaults(Record& l) const
{
    const auto k = key();
    if (!t_.lineKind.isEmpty())
        l.setValue(t_.lineKind, k.front());
    l.setValue(t_.lineNumber, k.back());
    l.setValue(t_.vat, QStringLiteral("L"));
    const QString account = text::trim(msys()[ms.ms_lgimp]);
    l.setValue(t_.account, account.isEmpty() ? call(defaultAccount) : account);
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
        Record s(*t_.sections);
        if (!t_.sectionKind.isEmpty())
            s.setValue(t_.sectionKind, k.front());
        s.setValue(t_.sectionNumber, k.back());
        s.setValue(t_.sectionCode, code);
        s.setValue(t_.sectionTitle, title);
        s.setValue(t_.sectionFlags.value(0), true);
        s.setValue(t_.sectionFlags.value(1), true);
        s.setValue(t_.sectionFlags.value(2), false);
        db.insertRow(*t_.sections, s);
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

void DocumentCore::setLine(const QString& field, const Value& v)
{
    auto& c = lines_->controller().lines();
    if (!c.eof())
        c.setValue(c.table().fieldIndex(field), v);
}

void DocumentCore::setEmptiesLine(const QString& field, const Value& v)
{
    auto& c = empties_->controller().lines();
    if (!c.eof())
        c.setValue(c.table().fieldIndex(field), v);
}

void DocumentCore::chooseArticle(const ArticleRules& rules)
{
    using schema::f_arpx;
    const Record l = line();
    const QString group = text(l, t_.group);
    const QString code = text(l, t_.article);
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
        setLine(t_.articleType, art[f_arpx.ar_artype]);
        if (!rules.keepTypedDescription || text(l, t_.description).isEmpty())
            setLine(t_.description, name);
        setLine(t_.unit, unit);
        if (!text::trim(art[f_arpx.ar_imp]).isEmpty())
            setLine(t_.account, art[f_arpx.ar_imp]);
        // A rate code on the header lets the article choose its rate; a regime or fiscal representation
        // keeps the code the line was given.
        if (stbtw.toInt() != 0 && !(fiscal && fiscal())) {
            const QString own = text::trim(art[f_arpx.ar_btw]);
            setLine(t_.vat, own.isEmpty() ? stbtw : own);
        }
        const routines::PriceSettings prices = priceSettings();
        const Decimal base = routines::KlPrijsArt(session, prices, call(customer), text::padRight(group, 3) + code);
        const auto price = routines::PrMunt(session, prices.currency, date ? date() : QDate(), call(currency), base);
        setLine(t_.salePrice, price.value_or(Decimal(0)));
        setLine(t_.weightLine, art[f_arpx.ar_hoev]);
        setLine(t_.emptiesCode, art[f_arpx.ar_leeg]);
    } else {
        setLine(t_.description, QString());
        setLine(t_.link, QString());
        setLine(t_.unit, QString());
        if (!on(ms.ms_vastimp))
            setLine(t_.account, call(defaultAccount));
        setLine(t_.vat, stbtw);
        setLine(t_.weightLine, false);
        if (rules.clearEmptiesCode)
            setLine(t_.emptiesCode, QString());
        setLine(t_.articleType, QString());
    }
    // A quantity typed before the article is booked now that the article is known.
    reconcile(line());
    lines_->grid()->refreshGrid();
    form_->refreshControls();
    if (found && on(ms.ms_nwoms))
        if (ui::Control* q = form_->control(t_.quantity))
            form_->focusControl(q);
}

void DocumentCore::priceChanged()
{
    const Record l = line();
    const QString article = text::padRight(text(l, t_.group), 3) + text(l, t_.article);
    if (text::trim(article).size() > 3)
        routines::UpdKlPrijs(form_->dataSession(), priceSettings(), call(customer), article, num(l, t_.salePrice),
                             call(currency));
    lines_->grid()->refreshGrid();
}

void DocumentCore::emptiesCodeChanged()
{
    const QString code = text(emptiesLine(), t_.emptiesCode).toUpper();
    const auto item = code.isEmpty() || !emptiesItem ? std::nullopt : emptiesItem(code);
    if (item) {
        setEmptiesLine(t_.description, item->first);
        setEmptiesLine(t_.emptiesPrice, item->second);
    } else {
        setEmptiesLine(t_.description, QString());
        setEmptiesLine(t_.emptiesCount, Decimal(0));
        setEmptiesLine(t_.emptiesPrice, Decimal(0));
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
        for (const auto& [name, zero] : {std::pair {t_.vat, false}, {t_.account, false}, {t_.commission, true}})
            if (ui::Control* c = shownAndEmpty(name, zero)) {
                form_->focusControl(c);
                return false;
            }
    // Past the last line a new one is added: only with a customer and a currency.
    if (lc.lines().eof() || lc.lines().recno() >= lc.lines().rowCount())
        return mayAddLines();
    return true;
}

void DocumentCore::leftForOk(const QString& box)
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
    const bool press = box == t_.commission || enter || (box == t_.vat && !shown(t_.account) && !shown(t_.commission))
        || (box == t_.account && !shown(t_.commission));
    if (!press)
        return;
    // Once: the line's own OK (reached by that Tab) may have ended it already.
    QPointer<framework::DataForm> self(form_);
    const Value leftLine = line().value(QStringLiteral("_record"));
    QTimer::singleShot(0, form_, [this, self, leftLine] {
        if (!self || self->status() != 2 || compare(line().value(QStringLiteral("_record")), leftLine) != 0)
            return;
        if (!okLine(true) || !lines_->nextLine())
            return;
        // The next line starts at its group when it has no article, else at its description.
        const bool article = !text(line(), t_.article).isEmpty();
        if (ui::Control* c = self->control(article ? t_.description : t_.group))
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
    if (auto* unit = dynamic_cast<ui::ComboBox*>(form_->control(t_.unit))) {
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
    return bindEmpties_ && field.table == t_.lines;
}

// ---------------------------------------------------------------- the page frame

void showPage(framework::PageFrame& pages, const QString& name)
{
    QTabWidget* tabs = pages.tabs();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == name)
            tabs->setCurrentIndex(i);
}

void focusPage(ui::FormWindow& form, framework::PageFrame& pages)
{
    QTabWidget* tabs = pages.tabs();
    if (!tabs)
        return;
    // The control that stands first on the page, top to bottom and left to right.
    QWidget* pageWidget = tabs->currentWidget();
    ui::Control* first = nullptr;
    QPoint best;
    for (const auto& c : form.controls()) {
        QWidget* w = c->widget();
        if (!w || !pageWidget->isAncestorOf(w) || !c->editable() || !c->shown())
            continue;
        const QPoint at = w->mapTo(pageWidget, QPoint(0, 0));
        if (!first || at.y() < best.y() - 4 || (std::abs(at.y() - best.y()) <= 4 && at.x() < best.x())) {
            first = c.get();
            best = at;
        }
    }
    if (first)
        form.focusControl(first);
}

bool cyclePages(framework::DataForm& form, framework::PageFrame& pages, int key, Qt::KeyboardModifiers mods)
{
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    QTabWidget* tabs = pages.tabs();
    if (!ctrl || !tabs || form.status() == 3 || (key != Qt::Key_Tab && key != Qt::Key_Backtab))
        return false;
    if (!form.writebuffer())
        return true;
    const int step = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? -1 : 1;
    const int n = tabs->count();
    for (int i = 1; i < n; ++i) {
        const int next = ((tabs->currentIndex() + step * i) % n + n) % n;
        if (tabs->isTabEnabled(next)) {
            tabs->setCurrentIndex(next);
            focusPage(form, pages);
            break;
        }
    }
    return true;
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
