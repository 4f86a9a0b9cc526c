/*
 * Keeps stock for several dossiers in one stock dossier and answers what is in stock, reserved and
 * on order across them. init_voorraaddossiers must run first: it decides whether the open dossier
 * takes part and which others count. An article is central when its group names a central group;
 * its key there is that group with the same code. The readers then go to the stock dossier or add
 * up the dossiers, and update_voorraad books a local movement on the central article. Other
 * dossiers are opened on first use and kept in remotes_.
 */
#include "routines/centralstock.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/areaguard.h"
#include "routines/host.h"
#include "routines/ownarea.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "schema/suppliers.h"

#include <QScopeGuard>
#include <QThread>
#include <algorithm>

namespace orv::routines {

using data::DataSession;
using data::Query;
using data::Record;
using namespace orv::schema;

namespace {

constexpr int codeWidth = 25;

// Dossiers are compared by name in upper case, "DEMO" and "DEMO.DOS" alike.
QString nameOf(const QString& dossier)
{
    QString name = text::upper(dossier.trimmed());
    if (name.endsWith(QLatin1String(".DOS")))
        name.chop(4);
    return name;
}

// The article key: the group padded to 3 and the code to 25 characters, 28 in all. Group "A" with
// code "12" gives "A", two blanks, "12" and 23 blanks. The fixed width is what lets left(3) take
// the group back out of a key.
QString padded(const QString& group, const QString& code)
{
    return text::padRight(group, 3) + text::padRight(code, codeWidth);
}

// What a kind does to the central article: the sign of the stock change and the movement's kind. Kinds
// that reserve or order (B, KB, O, KO) are not here: they are never forwarded.
struct CentralKind {
    const char* kind;
    int sign;
    const char* movement;
};
constexpr CentralKind centralKinds[] = {
    {"L", -1, "O"},
    {"F", -1, "O"},
    {"T", -1, "O"},
    {"I", -1, "O"},
    {"P", -1, "O"},
    {"H", -1, "O"},
    {"KK", -1, "O"},
    {"K", 1, "O"},
    {"KL", 1, "O"},
    {"KF", 1, "O"},
    {"R", 1, "I"},
    {"A", 1, "I"},
    {"HA", 1, "I"},
    {"W", -1, "K"},
    {"FL", -1, "K"},
    // A cancelled receipt takes back what a receipt brought in.
    {"KA", -1, "I"},
};

// Looks for an exact match, so the caller passes the kind trimmed and in upper case. A null result
// means that the kind is not forwarded.
const CentralKind* centralKind(const QString& kind)
{
    for (const CentralKind& k : centralKinds)
        if (kind == QLatin1String(k.kind))
            return &k;
    return nullptr;
}

} // namespace

struct CentralStock::Remote {
    QString name;
    // Declared before the session that works on it: members are destroyed in reverse order, so the
    // session goes first.
    std::shared_ptr<data::Database> db;
    std::unique_ptr<DataSession> session;
};

CentralStock::CentralStock(DataSession& local, Opener open) : local_(local), open_(std::move(open)) { }

// Defined here, after Remote, so that the members are destroyed where Remote is a complete type.
CentralStock::~CentralStock() = default;

// Gives the open session of a dossier, opening it on first use. It is added to remotes_ only once
// its session exists, so a failed opening is tried again at the next call. The name must already
// be in the form nameOf gives, as it is compared as it stands.
CentralStock::Remote& CentralStock::remote(const QString& name)
{
    for (auto& r : remotes_)
        if (r->name == name)
            return *r;
    auto r = std::make_unique<Remote>();
    r->name = name;
    r->db = open_(name);
    if (!r->db)
        throw Error(ErrorKind::Missing, QStringLiteral("Dossier %1 kan niet gevonden worden").arg(name));
    r->session = std::make_unique<DataSession>(r->db);
    remotes_.push_back(std::move(r));
    return *remotes_.back();
}

void CentralStock::init_voorraaddossiers(const CentralStockSettings& settings)
{
    // Everything is reset first, so calling this again with other settings leaves nothing behind.
    // Without a dossier list or a stock dossier it stops at the return below and central stock
    // stays off.
    voorraad_centraal = false;
    voorraad_is_stockdossier = false;
    voorraad_dossier_stock.clear();
    tvoorraad_dossiers.clear();
    current_ = nameOf(settings.current.isEmpty() ? QStringLiteral(".F.") : settings.current);
    const QString stock = nameOf(settings.stockDossier);
    if (settings.dossiers.trimmed().isEmpty() || stock.isEmpty())
        return;
    for (const QString& entry : settings.dossiers.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QString name = nameOf(colon < 0 ? entry : entry.left(colon));
        if (name.isEmpty())
            continue;
        // An entry is a name with an optional number after a colon. "DEMO" counts for both orders
        // and purchases, "DEMO:0" for neither, and text that is not a number also ends up as 0.
        int options = countsOrders | countsPurchases;
        if (colon >= 0) {
            bool ok = false;
            const int n = entry.mid(colon + 1).trimmed().toInt(&ok);
            options = ok ? n : 0;
        }
        // The open dossier is marked as taking part but kept out of the list, because summed adds
        // the local figures itself; listed here, they would be counted twice.
        if (name == current_) {
            voorraad_centraal = true;
            continue;
        }
        // A name that appears twice is kept once, with the options of its first entry, for the
        // same reason.
        const bool listed = std::any_of(tvoorraad_dossiers.begin(), tvoorraad_dossiers.end(),
                                        [&](const Dossier& d) { return d.name == name; });
        if (!listed)
            tvoorraad_dossiers.push_back({name, options});
    }
    // The stock dossier takes part even when the list does not name it.
    if (stock == current_) {
        voorraad_is_stockdossier = true;
        voorraad_centraal = true;
    }
    voorraad_dossier_stock = stock;
}

// The central group that the group points at. Empty when the group is unknown, is not marked as
// central or names no central group; callers take empty as "not central".
QString CentralStock::centralGroup(DataSession& session, const QString& group)
{
    auto& groups = detail::ownArea(session, f_grpx);
    const auto row = detail::findRow(groups, f_grpx.grcod, text::trimRight(group));
    if (!row || !(*row)[f_grpx.gr_voorraad_centraal])
        return {};
    return text::trimRight((*row)[f_grpx.gr_voorraad_centraal_groep]);
}

// The article's key in the stock dossier, or empty when it is not kept centrally. With group "A"
// pointing at "X", article "A" "12" becomes "X" "12", both parts padded: the group changes, the
// code stays.
QString CentralStock::get_artikel_voorraad_centraal(const QString& article)
{
    if (!voorraad_centraal)
        return {};
    detail::CallerArea caller(local_);
    const detail::ArticleKey key = detail::splitArticle(article);
    const QString central = centralGroup(local_, key.group);
    if (central.isEmpty())
        return {};
    return padded(central, key.code);
}

bool CentralStock::is_artikel_centraal(const QString& group, const QString& code)
{
    return !get_artikel_voorraad_centraal(padded(group, code)).isEmpty();
}

// The article record that holds the stock: the local one for an ordinary article, the one in the
// stock dossier for a central article. When the open dossier is itself the stock dossier no other
// is opened, but the central key still applies. An article that is not found gives a blank record.
Record CentralStock::get_artikelrecord(const QString& group, const QString& code)
{
    const QString central = get_artikel_voorraad_centraal(padded(group, code));
    DataSession* session = &local_;
    QString key = padded(group, code);
    if (!central.isEmpty()) {
        key = central;
        if (!voorraad_is_stockdossier)
            session = remote(voorraad_dossier_stock).session.get();
    }
    // Guards the work area of the session actually searched, which may be the remote one.
    detail::CallerArea caller(*session);
    auto& articles = detail::ownArea(*session, f_arpx);
    const auto row = detail::findRow(articles, f_arpx.artikel, text::trimRight(key));
    return row ? *row : Record(f_arpx);
}

Decimal CentralStock::get_invoorraad(const QString& group, const QString& code)
{
    return get_artikelrecord(group, code)[f_arpx.ar_vor];
}

// Adds up the open quantities of one article in one dossier: reserved by customer orders when
// orders is true, otherwise still to come from purchases. With central set, group is a central
// group code and is first translated into the groups of that dossier.
Decimal CentralStock::ordered(DataSession& session, const QString& group, const QString& code, bool central,
                              bool orders)
{
    // The groups whose articles count: those of the same central group, or the article's own group.
    std::vector<Value> groups;
    // Each dossier can have groups of its own under the same central group, so they are looked up
    // in the session passed in, not in the local one.
    if (central) {
        const QString wanted = text::trimRight(group);
        Query g(session.database());
        auto gr = g.from(f_grpx);
        g.where(gr.col(f_grpx.gr_voorraad_centraal) == Value(true)
                && gr.col(f_grpx.gr_voorraad_centraal_groep) == Value(wanted));
        g.select(gr.col(f_grpx.gr_cod));
        auto rows = g.run(QStringLiteral("_centralgroups"));
        for (rows->goTop(); !rows->eof(); rows->skip())
            groups.emplace_back(rows->value(f_grpx.gr_cod.name()));
        // No group of this dossier belongs to the central group, so nothing here can count.
        if (groups.empty())
            return {};
    } else {
        groups.emplace_back(text::trimRight(group));
    }
    const Value article(text::trimRight(code));
    Decimal sum;
    Query q(session.database());
    if (orders) {
        auto l = q.from(f_dopx);
        auto h = q.join(f_hopx, l.col(f_dopx.do_nr) == Query::TableRef(&f_hopx, QStringLiteral("h")).col(f_hopx.ho_nr),
                        QStringLiteral("h"));
        (void)h;
        q.where(in(l.col(f_dopx.do_grc), groups) && l.col(f_dopx.do_art) == article
                && l.col(f_dopx.do_afboekcode) != Value(QStringLiteral("J")));
        q.select(l.col(f_dopx.do_aant));
        auto rows = q.run(QStringLiteral("_reserved"));
        for (rows->goTop(); !rows->eof(); rows->skip())
            sum += rows->value(f_dopx.do_aant.name()).number();
    } else {
        auto l = q.from(f_bsdpx);
        auto h
            = q.join(f_bshpx, l.col(f_bsdpx.bd_nr) == Query::TableRef(&f_bshpx, QStringLiteral("h")).col(f_bshpx.bh_nr),
                     QStringLiteral("h"));
        q.where(in(l.col(f_bsdpx.bd_grc), groups) && l.col(f_bsdpx.bd_art) == article
                && l.col(f_bsdpx.bd_annul) != Value(true) && h.col(f_bshpx.bh_referentie_bestelling) != Value(true));
        q.select(l.col(f_bsdpx.bd_aant)).select(l.col(f_bsdpx.bd_gelev));
        auto rows = q.run(QStringLiteral("_onorder"));
        // What is still to come is the quantity ordered less the quantity delivered: 10 ordered
        // and 4 delivered adds 6.
        for (rows->goTop(); !rows->eof(); rows->skip())
            sum += rows->value(f_bsdpx.bd_aant.name()).number() - rows->value(f_bsdpx.bd_gelev.name()).number();
    }
    return sum;
}

// Shared by get_inorder and get_inbestelling. An article that is not central is counted in the
// open dossier under its own group; a central one is added up over the listed dossiers and the
// open one.
Decimal CentralStock::summed(const QString& group, const QString& code, bool orders)
{
    const QString central = get_artikel_voorraad_centraal(padded(group, code));
    if (central.isEmpty())
        return ordered(local_, group, code, false, orders);
    const QString centralGroupCode = central.left(3);
    const int bit = orders ? countsOrders : countsPurchases;
    Decimal sum;
    for (const Dossier& d : tvoorraad_dossiers)
        if (d.options & bit)
            sum += ordered(*remote(d.name).session, centralGroupCode, code, true, orders);
    return sum + ordered(local_, centralGroupCode, code, true, orders);
}

Decimal CentralStock::get_inorder(const QString& group, const QString& code)
{
    return summed(group, code, true);
}

Decimal CentralStock::get_inbestelling(const QString& group, const QString& code)
{
    return summed(group, code, false);
}

// V gives the stock, O the quantity in order and B the quantity on purchase order, in either case
// of letter; another kind gives zero.
Decimal CentralStock::get_voorraad(const QString& kind, const QString& group, const QString& code)
{
    const QString k = text::upper(kind.trimmed());
    if (k == QLatin1String("V"))
        return get_invoorraad(group, code);
    if (k == QLatin1String("O"))
        return get_inorder(group, code);
    if (k == QLatin1String("B"))
        return get_inbestelling(group, code);
    return {};
}

// Books a movement of the open dossier on the central article in the stock dossier. True means
// booked or nothing to book: no central stock, the stock dossier itself, a kind not forwarded, a
// zero quantity or an article that is not central. False means that the central stock was not
// updated.
bool CentralStock::update_voorraad(const StockMovement& m)
{
    const CentralKind* kind = centralKind(text::upper(m.type.trimmed()));
    if (!voorraad_centraal || voorraad_is_stockdossier || !kind || m.quantity.isZero())
        return true;
    const QString key = get_artikel_voorraad_centraal(m.article);
    if (key.isEmpty())
        return true;

    // What the movement row says of the dossier and the partner, from the open dossier.
    Record local(f_arpx);
    QString supplierName, customerName, currency;
    QString customer = text::trim(m.customer);
    // These codes are not looked up as customers; emptied, they leave the movement row without a
    // customer code or name.
    if (customer == QLatin1String("MAN") || customer.startsWith(QLatin1String("PL")))
        customer.clear();
    const QString supplier = text::trim(m.supplier);
    {
        // A scope of its own, so that the caller's local work area is back before the stock
        // dossier is touched.
        detail::CallerArea caller(local_);
        auto& articles = detail::ownArea(local_, f_arpx);
        if (const auto row = detail::findRow(articles, f_arpx.artikel, text::trimRight(m.article)))
            local = *row;
        if (!supplier.isEmpty()) {
            auto& l = detail::ownArea(local_, lvpx);
            if (const auto row = detail::findRow(l, lvpx.code, supplier)) {
                supplierName = (*row)[lvpx.lv_nam];
                currency = (*row)[lvpx.lv_mnt];
            }
        }
        if (!customer.isEmpty()) {
            auto& k = detail::ownArea(local_, klpx);
            if (const auto row = detail::findRow(k, klpx.code, customer)) {
                customerName = (*row)[klpx.kl_nam];
                // Read after the supplier, so when both are found the customer's currency is the
                // one that stays.
                currency = (*row)[klpx.kl_mnt];
            }
        }
    }
    const QString group = key.left(3);
    const QString code = detail::splitArticle(m.article).code;

    try {
        Remote& stock = remote(voorraad_dossier_stock);
        DataSession& s = *stock.session;
        detail::CallerArea caller(s);
        auto& articles = detail::ownArea(s, f_arpx);
        // The sign comes from the table: a quantity of 5 gives -5 for kind L and 5 for kind R. The
        // same signed figure goes into the stock and into the movement row.
        const Decimal change = m.quantity * Decimal(kind->sign);

        // The movement row of the stock dossier, of the central article as it stands.
        const auto movementRow = [&](const Record& article) {
            Record row(f_bvpx);
            row.set(f_bvpx.bv_dat, m.date.isValid() ? m.date : clock::today());
            row.set(f_bvpx.bv_grc, group);
            row.set(f_bvpx.bv_art, code);
            row.set(f_bvpx.bv_oms, article[f_arpx.ar_omn]);
            // The text, or the user when there is none, followed by the dossier and any partner
            // names, as in "text/DEMO/supplier", cut off at the width of the field.
            QString info = text::trim(m.text).isEmpty() ? user : text::trim(m.text);
            info += QLatin1Char('/') + current_;
            if (!supplier.isEmpty())
                info += QLatin1Char('/') + text::trim(supplierName);
            if (!customer.isEmpty())
                info += QLatin1Char('/') + text::trim(customerName);
            row.set(f_bvpx.bv_inf, info.left(f_bvpx.bv_inf.def().width));
            row.set(f_bvpx.bv_aant, change);
            row.set(f_bvpx.bv_bew, QLatin1String(kind->movement));
            row.set(f_bvpx.bv_akp, m.purchasePrice);
            row.set(f_bvpx.bv_vkp, m.salePrice);
            row.set(f_bvpx.bv_nrd, m.document);
            row.set(f_bvpx.bv_dok, text::upper(m.type.trimmed()));
            row.set(f_bvpx.bv_ehc, text::trim(m.unit).isEmpty() ? article[f_arpx.ar_nve] : m.unit);
            row.set(f_bvpx.bv_munt, currency);
            row.set(f_bvpx.bv_klt, customer);
            row.set(f_bvpx.bv_lev, supplier);
            return row;
        };

        if (!detail::findRow(articles, f_arpx.artikel, text::trimRight(key))) {
            // The first forwarded movement brings the central article into being, as the local one is, with its
            // stock and its first movement row in one transaction, locked before any other dossier can see it.
            // A dossier that creates it at the same moment finds the key taken and books on that one instead.
            Record copy = local;
            // The copy keeps the other fields of the local article, but takes the central group
            // and starts with this movement as its stock instead of the local stock.
            copy.set(f_arpx.ar_grc, group);
            copy.set(f_arpx.ar_cod, code);
            copy.set(f_arpx.ar_vor, change < Decimal(-900000) ? Decimal() : change);
            try {
                data::Transaction tx(s.database());
                articles.appendRecord(copy);
                if (!articles.tryLock())
                    throw Error(ErrorKind::Locked, QStringLiteral("Artikel %1 in gebruik").arg(text::trim(key)));
                // The unlock runs when the block is left, after the commit if all goes well and
                // also when adding the movement row throws.
                const auto created = qScopeGuard([&] { articles.unlock(); });
                detail::ownArea(s, f_bvpx).appendRecord(movementRow(copy));
                tx.commit();
                return true;
            } catch (const Error& e) {
                // Only a taken key falls through to the booking below; other errors go to the
                // outer catch and its message.
                if (e.kind() != ErrorKind::DuplicateKey)
                    throw;
            }
            // Searches again for the row the other dossier made, since the booking below works on
            // the current row of this area.
            if (!detail::findRow(articles, f_arpx.artikel, text::trimRight(key)))
                return false;
        }
        // Counts the attempts after which the user is asked. With lockAttempts at 50 the question
        // comes at attempt 50 and, after each Yes, 200 attempts later. Without an ask function the
        // answer is No and the waiting ends.
        int limit = lockAttempts;
        const auto lock = articles.lockWaiting([&](int attempts) {
            if (attempts >= limit) {
                const QString question
                    = QStringLiteral("Artikel %1 in gebruik, Opnieuw proberen ?").arg(text::trim(key));
                if (!ask || !ask(question))
                    return false;
                limit += 200;
            }
            // The pause is 20 ms shorter than lockPauseMs and not below zero, so a setting of 100
            // sleeps 80 and one of 10 does not sleep.
            QThread::msleep(static_cast<unsigned long>(std::max(0, lockPauseMs - 20)));
            return true;
        });
        if (!lock)
            return false;

        const Record row = movementRow(articles.current());
        data::Transaction tx(s.database());
        detail::writeCurrent(articles, [&] {
            // Read again under the lock: the stock as it stands now.
            Decimal vor = articles[f_arpx.ar_vor] + change;
            // The same lower limit as for a new article: a result below -900000 is stored as zero.
            if (vor < Decimal(-900000))
                vor = Decimal();
            articles.set(f_arpx.ar_vor, vor);
        });
        // In the same transaction as the stock, so that the stock and its movement rows cannot
        // come to differ when one of the two writes fails.
        detail::ownArea(s, f_bvpx).appendRecord(row);
        tx.commit();
        return true;
    } catch (const Error& e) {
        // Also reached when the stock dossier cannot be opened, as remote is called inside the
        // try. The error ends here: the user gets the message and the caller just false.
        message(QStringLiteral("De centrale voorraad van artikel %1 is niet bijgewerkt: %2")
                    .arg(text::trim(key), e.message()),
                1);
        return false;
    }
}

} // namespace orv::routines
