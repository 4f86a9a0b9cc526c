/*
 * Books stock movements: changes an article's counters, logs a row and repeats this for the
 * components of a composition. UpdVrr creates one Booking, whose book calls itself per component
 * along a shared path. In bookArticle the movement type picks the counter changes and the row's
 * kind and sign from two separate lists; then lock, transaction, counters and row follow in that
 * order. A central stock is told after the commit. For a caller with its own transaction,
 * componentsOf lists a composition's articles and lockArticles takes their locks beforehand.
 */
#include "routines/stock.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "routines/areaguard.h"
#include "routines/ownarea.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/stock.h"
#include "schema/suppliers.h"

namespace orv::routines {

using data::DataSession;
using data::Record;
using schema::f_arpx;
using schema::f_bvpx;
using schema::f_sarpx;

namespace {

// One hook for the whole program, used when the settings of a booking carry none; an empty one
// means there is no central stock to tell.
std::function<void(const StockMovement&)>& openCentralStock()
{
    static std::function<void(const StockMovement&)> hook;
    return hook;
}

// What a movement type does to the counters: each change is a multiple of the quantity q, the cancelled
// quantity c or the ordered quantity o.
struct Counters {
    Decimal vor;
    Decimal ilb;
    Decimal ibo;
};

bool isType(const QString& type, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (type == QLatin1String(c))
            return true;
    return false;
}

// The change of the counters; false for a type that moves none.
bool countersFor(const QString& type, const StockMovement& m, bool manual, Counters& out)
{
    const Decimal& q = m.quantity;
    const Decimal& c = m.cancelled;
    // Type "L" with quantity 5 and cancelled 2 gives vor -5 and ibo -2.
    if (isType(type, {"L", "F", "T", "I", "P", "H", "W", "FL", "G"})) {
        out.vor = -q;
        out.ibo = -c;
    } else if (isType(type, {"K", "R", "KL", "KF", "HA"})) {
        out.vor = q;
    } else if (type == QLatin1String("KK")) {
        out.vor = -q;
    } else if (type == QLatin1String("A")) {
        out.vor = q;
        // Quantity 8 with 10 ordered and 1 cancelled gives vor +8 and ilb -11. Without an ordered
        // quantity ilb becomes -9, and a manual booking takes off just the cancelled 1.
        if (!manual)
            out.ilb = m.ordered.isZero() ? -q : -m.ordered;
        out.ilb -= c;
    } else if (type == QLatin1String("KA")) {
        out.vor = -q;
        // Quantity 8 with 1 cancelled gives vor -8 and ilb +9; the ordered quantity is not looked
        // at here.
        out.ilb = q + c;
    } else if (type == QLatin1String("B")) {
        // This type and "KB", "O" and "KO" below have no entry in rowFor: they move a counter
        // without leaving a movement row.
        out.ilb = q;
    } else if (type == QLatin1String("KB")) {
        out.ilb = -q;
    } else if (type == QLatin1String("O")) {
        out.ibo = q;
    } else if (type == QLatin1String("KO")) {
        out.ibo = -q;
    } else {
        return false;
    }
    return true;
}

// The movement row's kind and the sign of its quantity; false for a type that writes no row. The row's
// quantity is the signed change of the book stock.
bool rowFor(const QString& type, QString& kind, int& sign)
{
    struct Entry {
        const char* type;
        const char* kind;
        int sign;
    };
    // The signs agree with the direction of vor in countersFor: "KK" with quantity 3 lowers vor by
    // 3 and is logged as -3. A type changed in one list has to be changed in the other, or the log
    // and the counter drift apart.
    static const Entry entries[] = {
        {"L", "O", -1}, {"F", "O", -1},  {"T", "O", -1}, {"I", "O", -1}, {"P", "O", -1}, {"H", "O", -1},
        {"W", "K", -1}, {"FL", "K", -1}, {"G", "O", -1}, {"K", "O", 1},  {"R", "I", 1},  {"KL", "O", 1},
        {"KF", "O", 1}, {"KK", "O", -1}, {"HA", "I", 1}, {"A", "I", 1},  {"KA", "", -1},
    };
    for (const Entry& e : entries)
        if (type == QLatin1String(e.type)) {
            kind = QLatin1String(e.kind);
            sign = e.sign;
            return true;
        }
    return false;
}

class Booking {
public:
    Booking(DataSession& session, const StockSettings& settings, const LockQuestion& ask)
        : session_(session), settings_(settings), ask_(ask)
    { }

    bool book(const StockMovement& m);

private:
    bool bookArticle(const StockMovement& m, const QString& type);
    Record movementRow(const StockMovement& m, const QString& type, const QString& kind, const Decimal& quantity);
    QString currencyOf(const QString& customer, const QString& supplier);
    data::WorkArea::RowLock lockArticle(data::WorkArea& area, const QString& article);

    DataSession& session_;
    // Settings and question are held by reference, so a Booking must not outlive the call that
    // created it.
    const StockSettings& settings_;
    const LockQuestion& ask_;
    detail::Path path_;
};

// The lock of the article row the area stands on: 100 attempts, then the question for 200 more each time.
data::WorkArea::RowLock lockWithQuestion(data::WorkArea& area, const QString& article, const LockQuestion& ask)
{
    int limit = 100;
    return area.lockWaiting([&](int attempts) {
        // Below the limit the wait goes on silently. At 100 attempts the question comes; a Yes
        // moves the limit to 300, the next one to 500.
        if (attempts < limit)
            return true;
        const QString question = QStringLiteral("Artikel %1 in gebruik, Opnieuw proberen ?").arg(text::trim(article));
        if (!ask || !ask(question))
            return false;
        limit += 200;
        return true;
    });
}

data::WorkArea::RowLock Booking::lockArticle(data::WorkArea& area, const QString& article)
{
    return lockWithQuestion(area, article, ask_);
}

// The customer goes before the supplier. A customer that is not found gives an empty currency; the
// supplier is not tried then.
QString Booking::currencyOf(const QString& customer, const QString& supplier)
{
    if (!customer.isEmpty()) {
        auto& k = detail::ownArea(session_, schema::klpx);
        const auto row = detail::findRow(k, schema::klpx.code, customer);
        return row ? (*row)[schema::klpx.kl_mnt] : QString();
    }
    if (!supplier.isEmpty()) {
        auto& l = detail::ownArea(session_, schema::lvpx);
        const auto row = detail::findRow(l, schema::lvpx.code, supplier);
        return row ? (*row)[schema::lvpx.lv_mnt] : QString();
    }
    return {};
}

Record Booking::movementRow(const StockMovement& m, const QString& type, const QString& kind, const Decimal& quantity)
{
    Record r(f_bvpx);
    r.set(f_bvpx.bv_dat, m.date.isValid() ? m.date : clock::today());
    r.set(f_bvpx.bv_inf, text::trim(m.text).isEmpty() ? settings_.user : m.text);
    r.set(f_bvpx.bv_aant, quantity);
    r.set(f_bvpx.bv_bew, kind);
    r.set(f_bvpx.bv_dok, type);
    r.set(f_bvpx.bv_nrd, m.document);
    r.set(f_bvpx.bv_pj, m.project);
    // A zero price counts as not given and leaves the field unset.
    if (!m.purchasePrice.isZero())
        r.set(f_bvpx.bv_akp, m.purchasePrice);
    if (!m.salePrice.isZero())
        r.set(f_bvpx.bv_vkp, m.salePrice);
    const QString supplier = text::trim(m.supplier);
    QString customer = text::trim(m.customer);
    // "PL07" stores "07" in bv_ploeg. Clearing the customer in both cases also matters for the
    // currency below, which is then looked up by the supplier.
    if (customer == QLatin1String("MAN")) {
        customer.clear();
    } else if (customer.startsWith(QLatin1String("PL"))) {
        r.set(f_bvpx.bv_ploeg, customer.mid(2));
        customer.clear();
    }
    r.set(f_bvpx.bv_lev, supplier);
    r.set(f_bvpx.bv_klt, customer);
    r.set(f_bvpx.bv_munt, currencyOf(customer, supplier));
    r.set(f_bvpx.bv_ehc, m.unit);
    return r;
}

// False means that the lock was given up, and nothing else: an unknown article or a type that
// moves no counter gives true.
bool Booking::bookArticle(const StockMovement& m, const QString& type)
{
    auto& articles = detail::ownArea(session_, f_arpx);
    const auto article = detail::findRow(articles, f_arpx.artikel, text::trimRight(m.article));
    if (!article) {
        // A receipt of an article that is not in the table still leaves a trace.
        if (type == QLatin1String("A") && !m.quantity.isZero()) {
            Record r = movementRow(m, type, QStringLiteral("I"), m.quantity);
            r.set(f_bvpx.bv_oms, m.text);
            r.set(f_bvpx.bv_inf, settings_.user);
            detail::ownArea(session_, f_bvpx).appendRecord(r);
        }
        return true;
    }
    // A copy, because a missing unit is filled in from the article; the central stock still
    // receives the movement as it came.
    StockMovement line = m;
    if (text::trim(line.unit).isEmpty())
        line.unit = (*article)[f_arpx.ar_nve];

    QString kind;
    int sign = 0;
    // A zero quantity writes no row, though its cancelled part can still move ilb or ibo below.
    const bool writesRow = rowFor(type, kind, sign) && !m.quantity.isZero();
    Record row;
    if (writesRow) {
        // Type "L" with quantity 5 is stored as -5; the same line deleted comes in as -5 and is
        // stored as +5.
        row = movementRow(line, type, kind, m.quantity * Decimal(sign));
        row.set(f_bvpx.bv_grc, (*article)[f_arpx.ar_grc]);
        row.set(f_bvpx.bv_art, (*article)[f_arpx.ar_cod]);
        row.set(f_bvpx.bv_oms, (*article)[f_arpx.ar_omn]);
    }
    Counters change;
    const bool manual = text::trim(m.customer) == QLatin1String("MAN");
    const bool moves = settings_.updvoor && countersFor(type, m, manual, change);
    auto writeRow = [&] {
        if (writesRow)
            detail::ownArea(session_, f_bvpx).appendRecord(row);
    };
    // With updvoor off the movement row is still written, without the article's lock because no
    // counter changes.
    if (!moves) {
        writeRow();
        return true;
    }

    // The lock is taken on the row the area stands on, so the area is put back on the article
    // first.
    articles.goTo(article->recno());
    // Declared before the transaction and therefore released after it: the row stays locked until
    // tx has ended.
    const auto lock = lockArticle(articles, m.article);
    if (!lock)
        return false;
    // The counters and their movement row go together; no caller goes on after a failure of either.
    data::Transaction tx(session_.database(), data::Transaction::Joined);
    detail::writeCurrent(articles, [&] {
        // The lock read the row again: these are the counters as they stand now.
        if (articles[f_arpx.ar_updstock] && !change.vor.isZero()) {
            // A result below -900000 is replaced by zero: -899999 less 5 would be -900004 and is
            // stored as 0, while exactly -900000 stays.
            Decimal vor = articles[f_arpx.ar_vor] + change.vor;
            if (vor < Decimal(-900000))
                vor = Decimal();
            articles.set(f_arpx.ar_vor, vor);
        }
        // The article's ar_updstock flag holds back vor alone; ilb and ibo move without it.
        if (!change.ilb.isZero())
            articles.set(f_arpx.ar_ilb, articles[f_arpx.ar_ilb] + change.ilb);
        if (!change.ibo.isZero())
            articles.set(f_arpx.ar_ibo, articles[f_arpx.ar_ibo] + change.ibo);
    });
    // Has to come before the commit: if the append throws, the counter change has not been
    // committed either.
    writeRow();
    tx.commit();
    return true;
}

bool Booking::book(const StockMovement& m)
{
    const QString type = text::trim(m.type);
    bool booked = bookArticle(m, type);
    // The central stock hears of the movement once the dossier's own booking is committed: a booking given up
    // or rolled back here moves nothing there, a retry does not move it twice, and its questions and messages
    // come when no transaction of this dossier is open.
    if (booked) {
        const auto& central = settings_.centralStock ? settings_.centralStock : openCentralStock();
        // The callback holds copies of the hook and the movement, since it may run after this
        // booking and its settings are gone.
        if (central)
            session_.database().afterCommit([central, m] { central(m); });
    }

    const QString link = text::trimRight(m.link);
    if (link.isEmpty()) {
        if (settings_.magvoor)
            SamUpdVrr(m.article);
        return booked;
    }
    // The step stays in scope during the component loop, so the calls below run with this link on
    // the path. A link that cannot be entered ends the descent here; its article has already been
    // booked above.
    const detail::PathStep step(path_, link);
    if (!step.entered())
        return booked;
    const auto lines = detail::rowsFrom(detail::ownArea(session_, f_sarpx), f_sarpx.code,
                                        text::padRight(link, f_sarpx.sar_cod.def().width));
    for (const Record& l : lines) {
        // Prices, ordered quantity, unit, date and text stay unset: the component's row gets its
        // own article's unit, today's date and the user's code, and a receipt lowers ilb by the
        // component's quantity.
        StockMovement component;
        // The group is padded to three characters to form the article key: group "A" and code
        // "100" give "A  100".
        component.article = text::padRight(l[f_sarpx.sar_grc], 3) + l[f_sarpx.sar_art];
        component.link = l[f_sarpx.sar_link];
        // Three pieces of a line with a component amount of 2 book 6 of the component; cancelled
        // is multiplied the same way. The factors build up level by level.
        component.quantity = m.quantity * l[f_sarpx.sar_aant];
        component.type = type;
        component.document = m.document;
        component.project = m.project;
        component.supplier = m.supplier;
        component.customer = m.customer;
        component.cancelled = m.cancelled * l[f_sarpx.sar_aant];
        // The call stands left of the && so that it runs even after a failure; the other way
        // round, one article given up would skip the components after it.
        booked = book(component) && booked;
    }
    return booked;
}

} // namespace

bool UpdVrr(DataSession& session, const StockMovement& movement, const StockSettings& settings, const LockQuestion& ask)
{
    detail::CallerArea caller(session);
    Booking booking(session, settings, ask);
    return booking.book(movement);
}

// The article of the document line itself is not in the result, so a caller that locks for a
// booking adds it.
QStringList componentsOf(DataSession& session, const QString& link)
{
    detail::CallerArea caller(session);
    QStringList out;
    QStringList seen;
    std::function<void(const QString&)> walk = [&](const QString& code) {
        const QString key = text::trimRight(code);
        // The seen list holds for the whole walk: a composition reached through two branches is
        // read once, and one that leads back to itself ends here.
        if (key.isEmpty() || seen.contains(key))
            return;
        seen << key;
        const auto lines = detail::rowsFrom(detail::ownArea(session, f_sarpx), f_sarpx.code,
                                            text::padRight(key, f_sarpx.sar_cod.def().width));
        for (const Record& l : lines) {
            const QString article = text::padRight(l[f_sarpx.sar_grc], 3) + l[f_sarpx.sar_art];
            if (!text::trim(article).isEmpty() && !out.contains(article))
                out << article;
            walk(l[f_sarpx.sar_link]);
        }
    };
    walk(link);
    return out;
}

std::optional<std::vector<data::WorkArea::RowLock>> lockArticles(DataSession& session, const QStringList& articles,
                                                                 const LockQuestion& ask)
{
    // Lines without articles (text lines, a kind that books nothing) lock nothing and read no article.
    if (articles.isEmpty())
        return std::vector<data::WorkArea::RowLock> {};
    detail::CallerArea caller(session);
    auto& area = detail::ownArea(session, f_arpx);
    std::vector<data::WorkArea::RowLock> locks;
    for (const QString& article : articles) {
        // The lock below takes the row the area stands on, so nothing may move the area between
        // this search and the lock.
        if (text::trim(article).isEmpty() || !detail::findRow(area, f_arpx.artikel, text::trimRight(article)))
            continue;
        auto lock = lockWithQuestion(area, article, ask);
        // Leaving here destroys the vector and with it the locks already taken. A null result
        // means given up, while an empty vector means there was nothing to lock.
        if (!lock)
            return std::nullopt;
        locks.push_back(std::move(lock));
    }
    return locks;
}

// Takes effect for later bookings; a callback already waiting for a commit keeps the hook it
// copied.
void setCentralStock(std::function<void(const StockMovement&)> hook)
{
    openCentralStock() = std::move(hook);
}

void SamUpdVrr(const QString& /*article*/) { }

} // namespace orv::routines
