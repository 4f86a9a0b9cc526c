#include "sales/document/document.h"

#include "framework/dataform.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/empties.h"
#include "routines/stock.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <algorithm>

namespace orv::sales {

using data::Record;
using framework::DetailGrid;
using framework::LineController;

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
    return t;
}

DocumentCore::DocumentCore(framework::DataForm& form, DocumentTables tables) : form_(&form), t_(std::move(tables))
{
    sections_ = &form.addDetail<DetailGrid>(form, *t_.sections, QStringLiteral("rubrieken"));
    lines_ = &form.addDetail<DetailGrid>(form, *t_.lines, QStringLiteral("lijnen"));
    empties_ = &form.addDetail<DetailGrid>(form, *t_.lines, QStringLiteral("leeggoed"));
    // The empties are lines of their own section: the line grid loads, stores and deletes them.
    form.keepFromStore(*empties_);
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

void DocumentCore::setupSections()
{
    LineController& sc = sections_->controller();
    sc.offline = false;
    sc.ordered = true;
    sc.detail = t_.sectionCode;
    QStringList link;
    if (!t_.sectionKind.isEmpty())
        link << t_.sectionKind;
    link << t_.sectionNumber;
    sc.link(link, [this] { return key(); });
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
    lc.offline = false;
    lc.ordered = true;
    lc.detail = t_.lineCode;
    QStringList link;
    if (!t_.lineKind.isEmpty())
        link << t_.lineKind;
    link << t_.lineNumber;
    lc.link(link, [this] { return key(); });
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
    ec.offline = false;
    ec.ordered = true;
    ec.detail = t_.lineCode;
    QStringList link;
    if (!t_.lineKind.isEmpty())
        link << t_.lineKind;
    link << t_.lineNumber;
    ec.link(link, [this] { return key(); });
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

void DocumentCore::book(const QString& article, const QString& link, const Decimal& quantity, const Record& line)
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
    if (quantity.sign() < 0) {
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
    const QString who = customer ? customer() : QString();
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
        book(b.article, b.link, -b.quantity, line);
    if (reversal_.empties)
        bookEmpties(b.emptiesCode, customer ? customer() : QString(), -b.emptiesCount);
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
    const QString who = customer ? customer() : QString();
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

} // namespace orv::sales
