#include "production/rules.h"

#include "orders/rules.h"

#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "schema/orders.h"
#include "schema/purchasing.h"

#include <algorithm>

#include <vector>

namespace orv::production {

using data::Record;
using namespace orv::schema;

namespace {

// The rows of a table whose first key segment is `key`, in the tag's order.
template <class Visit>
void eachOf(data::WorkArea& area, const data::Tag& tag, const data::TextField& first, const QString& key, Visit visit)
{
    area.setOrder(tag.index);
    const QString k = text::trim(key);
    if (k.isEmpty())
        return;
    for (area.seek(k, false); !area.eof() && text::trim(area.current()[first]) == k; area.skip())
        visit(area.current());
}

struct OrderOfProduct {
    qint64 recno = 0;
    QString number;
    QString customer;
    bool served = false;
};

} // namespace

QString weekText(int week, int year)
{
    if (week == 0)
        return {};
    return QStringLiteral("%1/%2").arg(week, 2).arg(year, 4, 10, QLatin1Char('0'));
}

QString planningText(int week, int year)
{
    if (week == 0)
        return {};
    return QStringLiteral("%1/%2").arg(week).arg(year);
}

void inWorkDates(Record& product, bool wasInWork, const QDate& today)
{
    const bool inWork = product[f_kbpx.kb_bew];
    if (inWork == wasInWork)
        return;
    if (inWork) {
        product.set(f_kbpx.kb_datin, today);
        product.set(f_kbpx.kb_datuit, QDate());
    } else {
        product.set(f_kbpx.kb_datuit, today);
    }
}

Decimal binLineValue(const Decimal& quantity, const Decimal& price, const Decimal& coefficient)
{
    return (quantity * price * coefficient / 100).round(2);
}

QString customerCode(const QString& typed)
{
    const QString t = text::trim(typed);
    return t.isEmpty() ? QString() : routines::NullLead(t, 6);
}

bool customerPriced(data::DataSession& session, const QString& product, const QString& customer, qint64 ownRecno)
{
    const QString wanted = customerCode(customer);
    if (wanted.isEmpty())
        return false;
    routines::PrivateArea rows(session, f_klprz);
    bool taken = false;
    eachOf(*rows, f_klprz.line, f_klprz.kp_kb, product, [&](const Record& r) {
        if (rows->recno() != ownRecno && customerCode(r[f_klprz.kp_klt]) == wanted)
            taken = true;
    });
    return taken;
}

QString heldOrderText(const QString& order)
{
    return QStringLiteral("Order ") + order
        + QStringLiteral(" wordt momenteel gewijzigd: de componentenlijst werd er niet in overgenomen.");
}

ComponentCopy copyComponents(data::DataSession& session, const QString& product,
                             const std::function<bool(const QString&)>& ask, const CopyHooks& hooks)
{
    ComponentCopy result;
    const std::vector<Record> components = orders::componentLines(session, product);
    result.hasComponents = !components.empty();
    if (!result.hasComponents)
        return result;

    std::vector<OrderOfProduct> orders;
    routines::PrivateArea area(session, f_ordpx);
    eachOf(*area, f_ordpx.keyboard, f_ordpx.or_keyboard, product, [&](const Record& r) {
        if (text::trim(r[f_ordpx.or_type]) == QLatin1String("T"))
            return;
        orders.push_back({area->recno(), text::trim(r[f_ordpx.or_cod]), text::trim(r[f_ordpx.or_klnaam]),
                          r[f_ordpx.or_componenten]});
    });
    // The list names the orders that had the components before this run, not those served now.
    for (const OrderOfProduct& o : orders)
        if (o.served)
            result.alreadyServed << o.number + QStringLiteral(" -> ( ") + o.customer + QStringLiteral(" )");

    for (const OrderOfProduct& o : orders) {
        if (o.served)
            continue;
        if (!ask(QStringLiteral("Mag de componentenlijst van order ") + o.number + QStringLiteral(" (") + o.customer
                 + QStringLiteral(")") + QStringLiteral(" worden aangepast ?")))
            continue;
        if (!area->goTo(o.recno))
            continue;
        // Held by a user editing it, here or elsewhere: it is left as it is, and asked again on a next run.
        if (!area->tryLock()) {
            result.held << o.number;
            if (hooks.held)
                hooks.held(o.number);
            continue;
        }
        const orders::HeldLock lock(session, f_ordpx, o.recno);
        // Served meanwhile by an order form: its lines are there already.
        if (area->current()[f_ordpx.or_componenten])
            continue;
        // Each order is settled on its own: what earlier answers appended stays whatever comes after.
        const auto write = [&] {
            data::Transaction tx(session.database());
            area->set(f_ordpx.or_componenten, true);
            orders::appendComponentLines(session, o.number, components);
            tx.commit();
        };
        if (hooks.writing)
            hooks.writing(o.number, write);
        else
            write();
        ++result.copied;
    }
    return result;
}

namespace {

QString articleKey(const QString& group, const QString& code)
{
    return text::trimRight(group.leftJustified(3, QLatin1Char(' '), true) + code);
}

} // namespace

QStringList productsOfArticle(data::DataSession& session, const QString& article)
{
    const QString wanted = text::trimRight(article);
    QStringList out;
    routines::PrivateArea lines(session, f_kbdpx);
    for (lines->goTop(); !lines->eof(); lines->skip()) {
        const Record& r = lines->current();
        const QString product = text::trim(r[f_kbdpx.kbd_cod]);
        if (articleKey(r[f_kbdpx.kbd_grc], r[f_kbdpx.kbd_art]) == wanted && !out.contains(product))
            out << product;
    }
    out.sort();
    return out;
}

ArticleOrders articleOrders(data::DataSession& session, const QString& article, bool openOnly)
{
    ArticleOrders out;
    const QString wanted = text::trimRight(article);
    struct Line {
        QString order;
        QString line;
        Decimal quantity;
    };
    std::vector<Line> lines;
    {
        routines::PrivateArea area(session, f_orddpx);
        for (area->goTop(); !area->eof(); area->skip()) {
            const Record& r = area->current();
            if (articleKey(r[f_orddpx.ord_grc], r[f_orddpx.ord_art]) == wanted)
                lines.push_back(
                    {text::trim(r[f_orddpx.ord_code]), text::trim(r[f_orddpx.ord_det]), r[f_orddpx.ord_aant]});
        }
    }
    std::sort(lines.begin(), lines.end(),
              [](const Line& a, const Line& b) { return std::tie(a.order, a.line) < std::tie(b.order, b.line); });

    routines::PrivateArea orders(session, f_ordpx);
    orders->setOrder(f_ordpx.code.index);
    routines::PrivateArea purchases(session, f_bsdpx);
    for (const Line& l : lines) {
        ArticleOrderRow row;
        row.order = l.order;
        row.line = l.line;
        const bool found = orders->seek(l.order, true);
        if (openOnly && (!found || orders->current()[f_ordpx.or_afboek]))
            continue;
        if (found) {
            const Record& o = orders->current();
            row.product = text::trim(o[f_ordpx.or_keyboard]);
            row.description = text::trim(o[f_ordpx.or_kboms]);
            row.planning = planningText(static_cast<int>(Decimal(o[f_ordpx.or_actlevw]).toInt()),
                                        static_cast<int>(Decimal(o[f_ordpx.or_actlevj]).toInt()));
            row.ordered = l.quantity * Decimal(o[f_ordpx.or_besteld]);
            row.open = l.quantity * Decimal(o[f_ordpx.or_saldo]);
            out.totorder += row.ordered;
        }
        // The purchase lines made for this order line, closed ones too; the last one tells what is still due.
        const QString reference = l.order.leftJustified(8, QLatin1Char(' '), true) + l.line;
        purchases->setOrder(f_bsdpx.OrderNr.index);
        for (purchases->seek(reference, false); !purchases->eof(); purchases->skip()) {
            const Record& p = purchases->current();
            if (text::trim(p[f_bsdpx.bd_ordernr]) != l.order || text::trim(p[f_bsdpx.bd_orderdet]) != l.line)
                break;
            row.supplierOrdered += p[f_bsdpx.bd_aant];
            row.supplierOpen = Decimal(p[f_bsdpx.bd_aant]) - Decimal(p[f_bsdpx.bd_gelev]);
            row.purchaseOrder = text::trim(p[f_bsdpx.bd_nr]);
        }
        out.lbesteld += row.supplierOrdered;
        out.lsaldo += row.supplierOpen;
        out.rows.push_back(row);
    }

    purchases->setOrder(-1);
    for (purchases->goTop(); !purchases->eof(); purchases->skip()) {
        const Record& p = purchases->current();
        if (articleKey(p[f_bsdpx.bd_grc], p[f_bsdpx.bd_art]) != wanted)
            continue;
        out.totbestel += p[f_bsdpx.bd_aant];
        if (!p[f_bsdpx.bd_annul])
            out.saldobestel += Decimal(p[f_bsdpx.bd_aant]) - Decimal(p[f_bsdpx.bd_gelev]);
    }
    return out;
}

} // namespace orv::production
