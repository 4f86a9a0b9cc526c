/*
 * Keeps the stock and the empties balances in step with a document's lines. The map booked_
 * remembers, by record number, what a line has booked; bookDifference compares it with what the
 * line says now and books only the difference. Stored lines are adopted first, so that what they
 * booked before is not booked again. The writing methods take the article and balance locks, then
 * open one transaction for the rows and their bookings. bookChange works differently: it nets two
 * lists of lines and neither reads nor updates booked_.
 */
#include "documents/ledger.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "routines/empties.h"
#include "routines/stock.h"

namespace orv::documents {

using data::Record;

namespace {
// A term that is not set reads as blank here and as no in yes(), so a document kind supplies only
// the terms it needs.
QString call(const std::function<QString()>& f)
{
    return f ? text::trim(f()) : QString();
}
bool yes(const std::function<bool()>& f)
{
    return f && f();
}
} // namespace

Ledger::Ledger(data::DataSession& session, LineFields fields, Booking policy)
    : session_(&session), f_(std::move(fields)), policy_(policy)
{ }

Decimal Ledger::bookedQuantity(const Record& line) const
{
    if (textOf(line, f_.article).isEmpty())
        return Decimal(0);
    // A quantity rule of the document kind goes before the fields. Without one, a weight line of
    // 12.5 with 3 pieces moves 3 when weights are kept in pieces, else 12.5.
    if (terms.quantity)
        return terms.quantity(line);
    const bool pieces = yes(terms.weightsInPieces) && flagOf(line, f_.weightLine);
    return numberOf(line, pieces ? f_.pieces : f_.quantity);
}

// What the line would have booked if it were booked in full as it stands now. In the empties
// section the count belongs to an empties code and goes to a balance; elsewhere it is only
// remembered as lineEmpties, which no method here books.
Ledger::Booked Ledger::says(const Record& line) const
{
    Booked b;
    if (policy_ == Booking::never)
        return b;
    if (!textOf(line, f_.article).isEmpty()) {
        b.article = articleKey(line, f_);
        b.link = textOf(line, f_.link);
        b.quantity = bookedQuantity(line);
    }
    if (yes(terms.emptiesOn) && present(f_.emptiesCode)) {
        if (textOf(line, f_.section) == terms.emptiesSection) {
            // Upper case makes "a" and "A" one code, so that changing only the case books nothing.
            b.emptiesCode = textOf(line, f_.emptiesCode).toUpper();
            if (!b.emptiesCode.isEmpty())
                b.emptiesCount = numberOf(line, f_.emptiesCount);
        } else if (!(yes(terms.weightsInPieces) && flagOf(line, f_.weightLine))) {
            b.lineEmpties = numberOf(line, f_.emptiesCount);
        }
    }
    return b;
}

Ledger::Booked Ledger::storedBooking(const Record& line) const
{
    switch (policy_) {
    // Under this policy a saved row has already booked all it says, so its booking can be read
    // back from its fields.
    case Booking::onEveryChange:
        return says(line);
    case Booking::never:
        return {};
    case Booking::onEvent:
        break;
    }
    // What arrived of the line is kept with it; a kind without that field has booked nothing of a line
    // read again.
    Booked b;
    if (!textOf(line, f_.article).isEmpty() && present(f_.bookedQuantity)) {
        b.article = articleKey(line, f_);
        b.link = textOf(line, f_.link);
        b.quantity = numberOf(line, f_.bookedQuantity);
    }
    return b;
}

Ledger::Booked Ledger::booked(qint64 recno) const
{
    const auto it = booked_.find(recno);
    return it != booked_.end() ? it->second : Booked {};
}

void Ledger::adopt(const std::vector<Record>& stored, bool forget)
{
    if (forget)
        booked_.clear();
    // try_emplace leaves a line that is already known alone: without forget, its remembered
    // booking stays even when the stored record now says something else.
    for (const Record& l : stored)
        booked_.try_emplace(storedRecno(l), storedBooking(l));
}

QString Ledger::emptiesHolder() const
{
    // Without a holder of their own the empties stand on the customer's balance.
    return terms.emptiesHolder ? call(terms.emptiesHolder) : call(terms.customer);
}

void Ledger::book(const QString& article, const QString& link, const Decimal& quantity, const Record& line,
                  bool reversal)
{
    if (article.isEmpty() || quantity.isZero())
        return;
    routines::StockMovement m;
    m.article = article;
    m.link = link;
    // With a fall type, a quantity of -4 is booked as 4 under that type; without one it goes as -4
    // under the normal movement type.
    const bool falls = terms.fallType && quantity < Decimal(0);
    m.quantity = falls ? -quantity : quantity;
    m.type = call(falls ? terms.fallType : terms.movementType);
    m.document = call(terms.number);
    m.project = call(terms.project);
    m.customer = call(terms.customer);
    m.supplier = call(terms.supplier);
    // Only a reversal takes its prices from the line. When bookDifference gives back a former
    // article, the line already holds the prices of the new one.
    if (reversal) {
        m.purchasePrice = numberOf(line, f_.purchasePrice);
        m.salePrice = numberOf(line, f_.salePrice);
    }
    routines::StockSettings s;
    // An unset stockOn counts as on, unlike the terms read through yes().
    s.updvoor = !terms.stockOn || terms.stockOn();
    s.user = terms.user;
    // A booking that gave up waiting for an article books nothing of the line: the caller's transaction
    // goes back whole, so that the line and the stock keep agreeing.
    if (!routines::UpdVrr(*session_, m, s, terms.ask))
        throw Error(ErrorKind::Locked, QStringLiteral("Artikel in gebruik: er werd niets gewijzigd"));
}

void Ledger::bookEmpties(const QString& code, const QString& holder, const Decimal& count)
{
    if (code.isEmpty() || count.isZero())
        return;
    const Decimal signedCount = yes(terms.emptiesNegated) ? -count : count;
    routines::UpdLG(*session_, code, holder, signedCount, terms.emptiesType ? terms.emptiesType() : QString("O"));
}

// Books what changed since the line's last booking and then remembers the new state. A quantity
// going from 5 to 8 books 3; changing article A with 5 into B with 8 books -5 on A and then 8 on
// B. The caller provides the transaction.
void Ledger::bookDifference(const Record& line)
{
    const qint64 recno = storedRecno(line);
    // A line without a stored row has no key to remember its booking under.
    if (recno <= 0)
        return;
    Booked now;
    if (!textOf(line, f_.article).isEmpty()) {
        now.article = articleKey(line, f_);
        now.link = textOf(line, f_.link);
        now.quantity = bookedQuantity(line);
    }
    const Booked full = says(line);
    now.emptiesCode = full.emptiesCode;
    now.emptiesCount = full.emptiesCount;
    // A line met for the first time gets an empty entry here and so books in full.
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
    // This comes after the bookings, so that one that throws does not leave the new state
    // remembered as booked. The line empties keep the count they were adopted with.
    was = now;
    was.lineEmpties = lineEmpties;
}

void Ledger::reconcile(const Record& line)
{
    if (policy_ == Booking::onEveryChange)
        bookDifference(line);
}

// Calling this again for an unchanged line books nothing, since only the difference is booked.
void Ledger::event(const Record& line)
{
    if (policy_ != Booking::never)
        bookDifference(line);
}

bool Ledger::bookingChanges(const Record& line) const
{
    if (policy_ != Booking::onEveryChange)
        return false;
    const Booked was = booked(storedRecno(line));
    const Booked now = says(line);
    // A line without an article or with quantity 0 has nothing in stock, so changing the article
    // of a line of quantity 0 is no change and needs no lock.
    const auto stock = [](const Booked& b) {
        return b.article.isEmpty() || b.quantity.isZero()
            ? std::pair<QString, Decimal> {}
            : std::pair {b.article + QLatin1Char('|') + b.link, b.quantity};
    };
    return stock(was) != stock(now) || was.emptiesCode != now.emptiesCode || was.emptiesCount != now.emptiesCount;
}

std::vector<data::WorkArea::RowLock> Ledger::lockArticlesOf(const std::vector<Record>& lines) const
{
    std::vector<std::pair<QString, QString>> articles;
    // Both the booked and the present article are needed: replacing one by the other moves the
    // stock of both.
    for (const Record& l : lines)
        for (const Booked& b : {booked(storedRecno(l)), says(l)})
            articles.emplace_back(b.article, b.link);
    return lockArticles(articles);
}

std::vector<data::WorkArea::RowLock>
Ledger::lockArticles(const std::vector<std::pair<QString, QString>>& articles) const
{
    QStringList codes;
    const auto add = [&codes](const QString& a) {
        if (!text::trim(a).isEmpty() && !codes.contains(a))
            codes << a;
    };
    // A composition's components are locked along with its article. Blank and repeated codes are
    // left out.
    for (const auto& [article, link] : articles) {
        add(article);
        if (!link.isEmpty())
            for (const QString& c : routines::componentsOf(*session_, link))
                add(c);
    }
    auto locks = routines::lockArticles(*session_, codes, terms.ask);
    // Given up: nothing is written, so that the lines and the stock keep agreeing.
    if (!locks)
        throw Error(ErrorKind::Locked, QStringLiteral("Artikel in gebruik: er werd niets gewijzigd"));
    return std::move(*locks);
}

std::vector<data::WorkArea::RowLock> Ledger::lockLines(const std::vector<Record>& lines) const
{
    auto locks = lockArticlesOf(lines);
    QStringList codes;
    for (const Record& l : lines)
        codes << booked(storedRecno(l)).emptiesCode << says(l).emptiesCode;
    // Balances come after the articles, the same order as in lockChange. The caller keeps the
    // returned locks until its transaction is committed.
    for (auto& l : lockBalances(codes, {emptiesHolder()}))
        locks.push_back(std::move(l));
    return locks;
}

void Ledger::writeAndBook(const Record& line, const std::function<void()>& write)
{
    data::Database& db = session_->database();
    // What arrived of a line is kept with the line under its article: a line whose goods arrived keeps it.
    if (policy_ == Booking::onEvent) {
        const Booked was = booked(storedRecno(line));
        if (!was.quantity.isZero() && (articleKey(line, f_) != was.article || textOf(line, f_.link) != was.link))
            throw Error(ErrorKind::RuleRefused,
                        QStringLiteral("Er zijn al goederen van deze lijn ontvangen: het artikel kan niet meer "
                                       "gewijzigd worden"));
    }
    const auto writeAlone = [&] {
        data::SingleWrite tx(db);
        write();
        tx.commit();
    };
    // Under the policies never and onEvent this is always the path taken: writing the line does
    // not book by itself.
    if (!bookingChanges(line)) {
        writeAlone();
        return;
    }
    // The articles' (a composition's components included) and balances' locks first, as the booking takes
    // them, then one transaction for the line and its booking: waiting for a lock inside it would keep every
    // other workstation from writing.
    const auto locks = lockLines({line});
    Keep keep(*this);
    data::Transaction tx(db);
    // The row is written first, because reconcile skips a line that still has no record number.
    write();
    reconcile(line);
    tx.commit();
    // reconcile changes booked_ before the commit, so keep() may only follow once the commit has
    // succeeded.
    keep.keep();
}

void Ledger::removeAndReverse(const std::vector<Record>& lines, const Reversal& how,
                              const std::function<void()>& remove)
{
    data::Database& db = session_->database();
    const auto locks = lockLines(lines);
    Keep keep(*this);
    data::Transaction tx(db);
    // The reversals and the removal share one transaction, so that no row disappears while its
    // booking stays.
    for (const Record& l : lines)
        reverse(l, how);
    remove();
    tx.commit();
    keep.keep();
}

// Books the opposite of what the line has booked and forgets the line. Run it once per line: once
// the entry is gone, a second call falls back on the stored booking and can book the reversal
// again.
void Ledger::reverse(const Record& line, const Reversal& how)
{
    const qint64 recno = storedRecno(line);
    const auto it = booked_.find(recno);
    const Booked b = it != booked_.end() ? it->second : storedBooking(line);
    // keepStock can spare the stock of a single line; its empties are still given back and its
    // entry still goes.
    if (how.stock && !(how.keepStock && how.keepStock(line)))
        book(b.article, b.link, -b.quantity, line, true);
    if (how.empties)
        bookEmpties(b.emptiesCode, emptiesHolder(), -b.emptiesCount);
    if (it != booked_.end())
        booked_.erase(it);
}

std::vector<data::WorkArea::RowLock> Ledger::lockBalances(const QStringList& codes, const QStringList& holders) const
{
    std::vector<data::WorkArea::RowLock> locks;
    QStringList taken;
    for (const QString& code : codes)
        for (const QString& holder : holders)
            if (!code.isEmpty() && !taken.contains(code + QLatin1Char('|') + holder)) {
                taken << code + QLatin1Char('|') + holder;
                locks.push_back(routines::lockBalance(*session_, code, holder));
            }
    return locks;
}

Ledger::Change Ledger::changeOf(const std::vector<Record>& before, const std::vector<Record>& after) const
{
    // A line stands for the bookings of its key (its prices go with a movement).
    Change change;
    const auto add = [&](const std::vector<Record>& lines, int sign) {
        for (const Record& l : lines) {
            if (l.deleted())
                continue;
            const Booked b = says(l);
            if (!b.article.isEmpty()) {
                // The lines are netted per article and link: one line of 5 split into 3 and 2 of
                // the same article comes to 0. try_emplace keeps the first record met, so a key
                // found in both lists carries its line from after, which is added first.
                auto& [quantity, line] = change.stock.try_emplace({b.article, b.link}, Decimal(0), l).first->second;
                quantity += sign > 0 ? b.quantity : -b.quantity;
            }
            if (!b.emptiesCode.isEmpty())
                change.empties[b.emptiesCode] += sign > 0 ? b.emptiesCount : -b.emptiesCount;
        }
    };
    add(after, 1);
    add(before, -1);
    // Keys that come to zero are dropped, so they are neither locked nor booked.
    std::erase_if(change.stock, [](const auto& e) { return e.second.first.isZero(); });
    std::erase_if(change.empties, [](const auto& e) { return e.second.isZero(); });
    return change;
}

// Books inside the caller's transaction; lockChange with the same two lists gives the locks for
// exactly the articles and balances moved here.
void Ledger::bookChange(const std::vector<Record>& before, const std::vector<Record>& after)
{
    const Change change = changeOf(before, after);
    for (const auto& [key, moved] : change.stock)
        book(key.first, key.second, moved.first, moved.second);
    const QString who = emptiesHolder();
    for (const auto& [code, count] : change.empties)
        bookEmpties(code, who, count);
}

std::vector<data::WorkArea::RowLock> Ledger::lockChange(const std::vector<Record>& before,
                                                        const std::vector<Record>& after) const
{
    const Change change = changeOf(before, after);
    std::vector<std::pair<QString, QString>> articles;
    for (const auto& [key, moved] : change.stock)
        articles.push_back(key);
    auto locks = articles.empty() ? std::vector<data::WorkArea::RowLock> {} : lockArticles(articles);
    QStringList codes;
    for (const auto& [code, count] : change.empties)
        codes << code;
    for (auto& l : lockBalances(codes, {emptiesHolder()}))
        locks.push_back(std::move(l));
    return locks;
}

// A line that was never adopted is taken to have booked what it says, but only where every change
// books; under the other policies it has booked nothing.
Ledger::Booked Ledger::bookedOrSaid(const Record& line) const
{
    const qint64 recno = storedRecno(line);
    return knows(recno) || policy_ != Booking::onEveryChange ? booked(recno) : says(line);
}

void Ledger::changeCustomer(const std::vector<Record>& stored, const QString& former, const QString& now)
{
    if (former == now || !yes(terms.emptiesOn))
        return;
    // The balances are locked first, as their bookings lock them, then both holders move in one transaction.
    QStringList codes;
    for (const Record& l : stored)
        codes << bookedOrSaid(l).emptiesCode;
    // Both holders are locked, since the count leaves one balance and enters the other.
    const auto balances = lockBalances(codes, {former, now});
    Keep keep(*this);
    data::Transaction tx(session_->database());
    customerChanged(stored, former, now);
    tx.commit();
    keep.keep();
}

// Moves the empties between the holders inside the caller's transaction: 6 booked empties become
// -6 for the former holder and 6 for the new one. The stock movements and booked_ stay as they
// are, because the line's own counts do not change.
void Ledger::customerChanged(const std::vector<Record>& stored, const QString& former, const QString& now)
{
    if (former == now || !yes(terms.emptiesOn))
        return;
    for (const Record& l : stored) {
        const Booked b = bookedOrSaid(l);
        if (b.emptiesCount.isZero())
            continue;
        bookEmpties(b.emptiesCode, former, -b.emptiesCount);
        bookEmpties(b.emptiesCode, now, b.emptiesCount);
    }
}

// The count as the line was adopted, not as it was edited since, because bookDifference preserves
// it; 0 for an unknown line.
Decimal Ledger::lineEmpties(qint64 recno) const
{
    return booked(recno).lineEmpties;
}

} // namespace orv::documents
