/*
 * Fills, prices, delivers and splits order records, and selects and marks orders for the prints.
 * The functions from priceOrder to reconfirm change only the Record they are given and leave
 * storing it to the caller, while the line, note and call-off functions write rows themselves.
 * Prices run from tierPrices through pickTier into priceOrder; order lines are walked with eachOf
 * and numbered in steps of 20. Orders are marked under a row lock that a HeldLock gives back, and
 * ordersToPrint then skips marked orders unless one is asked for by number.
 */
#include "orders/rules.h"

#include "documents/kinds.h"
#include "documents/store.h"
#include "orders/fields.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/numbering.h"
#include "routines/prices.h"
#include "routines/scoped.h"
#include "routines/translation.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "schema/shell.h"
#include "session/messages.h"

namespace orv::orders {

using data::Record;
using namespace orv::schema;

namespace {

// writeToolingNote stores its one section under this code and noteLine puts the same code in each
// line; the two must stay equal, or the lines lose their section.
const QString standardSection = QStringLiteral("000020");

} // namespace

// Gives back a row lock that was taken earlier: each user here calls tryLock first and builds the
// HeldLock only when that succeeds. Early returns and exceptions release the row this way too.
HeldLock::~HeldLock()
{
    try {
        session_->database().unlockRecord(session_, *table_, recno_);
    } catch (...) { // unlocking never throws out of a destructor
    }
}

namespace {

// One fallback text in four languages, held as UTF-8 bytes so that the table can be constexpr.
// noteText decodes them with fromUtf8 because of characters such as the degree sign.
struct BuiltIn {
    const char* key;
    const char* dutch;
    const char* french;
    const char* english;
    const char* german;
};

// The texts of the order lines on a note when the translation tables hold none.
constexpr BuiltIn builtIns[] = {
    {"ORDNR", "Order Nr", "Commande N°", "Order Nr", "Auftrag Nr"},
    {"KLOMS", "Klantomschrijving", "Customer Description", "Customer Description", "Customer Description"},
    {"KBREF", "Omschr. & KB Referentie", "Descrip. & KB-Reference", "Descrip. & KB-Reference",
     "Descrip. & KB-Reference"},
    {"STK", "Startkosten", "Startkosten", "Startkosten", "Startkosten"},
};

} // namespace

// Weeks run from Sunday to Saturday and week 1 is the one holding 1 January, however short, so the
// result can differ from the ISO week of QDate::weekNumber.
int orderWeek(const QDate& date)
{
    const QDate first(date.year(), 1, 1);
    // The offset is the number of days of week 1 that fall in the year before. 2024 starts on a
    // Monday, so it is 1: Saturday 6 January gives (5 + 1) / 7 + 1 = 1, Sunday 7 January gives (6
    // + 1) / 7 + 1 = 2. A leap year that starts on a Saturday reaches week 54.
    const int offset = first.dayOfWeek() % 7; // Sunday 0 ... Saturday 6
    return (date.dayOfYear() - 1 + offset) / 7 + 1;
}

QString withoutLeadingZeros(const QString& number)
{
    QString n = text::trim(number);
    // The last character stays even if it is a zero: "00001234" becomes "1234" and "000" becomes
    // "0". Blank input comes back empty.
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

QString lineCode(int n)
{
    return routines::NullLead(QString::number(n), 6);
}

QString noteText(const QString& language, const QString& key)
{
    // The translation tables win over the built-in texts. An empty answer and one starting with
    // '$' both count as no translation; a key that builtIns lacks as well gives empty text.
    const QString fromTables = routines::KiesTaal(language, key, true);
    if (!fromTables.isEmpty() && !fromTables.startsWith(QLatin1Char('$')))
        return fromTables;
    for (const BuiltIn& b : builtIns)
        if (key == QLatin1StringView(b.key))
            return routines::Kt(language, QString::fromUtf8(b.dutch), QString::fromUtf8(b.french),
                                QString::fromUtf8(b.english), QString::fromUtf8(b.german));
    return {};
}

// Each slot the quantity reaches overwrites the one before, so the last match wins; this finds the
// right tier only while the lower bounds ascend. With bounds 1, 100 and 500 and a quantity of 250,
// slot 1 is taken, slot 2 replaces it and slot 3 is skipped. If no slot matches, the default
// TierPrices remain.
TierPrices pickTier(const Record& row, bool switchPrices, const Decimal& quantity, const QString& priceType)
{
    const FKlprz& p = f_klprz;
    TierPrices out;
    for (std::size_t n = 0; n < 6; ++n) {
        const Decimal from = row[p.kp_van[n]];
        // A bound of zero or less marks an unused slot. Without the sign test an empty slot at the
        // end would match and replace the real tier.
        if (from.sign() <= 0 || compare(quantity, from) < 0)
            continue;
        out.opstart = row[switchPrices ? p.kp_opsw[n] : p.kp_opkl[n]];
        out.tooling = row[switchPrices ? p.kp_toolsw[n] : p.kp_toolkl[n]];
        out.ehp = row[switchPrices ? p.kp_ehpsw[n] : p.kp_ehpkl[n]];
        out.kort = row[switchPrices ? p.kp_korsw[n] : p.kp_korkl[n]];
    }
    // Type A folds opstart into the unit price: opstart 50, ehp 1.20 and quantity 100 give 1.20 +
    // 0.50 = 1.70. opstart then becomes 0 so that it is not charged twice.
    if (text::trim(priceType) == QLatin1StringView("A")) {
        // No tier applies to a quantity of 0: there is nothing to spread.
        if (!quantity.isZero())
            out.ehp = (out.ehp + out.opstart / quantity).round(2);
        out.opstart = Decimal(0);
    }
    return out;
}

// The customer row is read first because its kl_switch decides which of the two sets of price
// columns pickTier uses. A blank or unknown customer and a missing row for this product, customer
// and currency all give default TierPrices, just like a quantity that reaches no tier.
TierPrices tierPrices(data::DataSession& session, const QString& product, const QString& customer,
                      const QString& priceType, const QString& currency, const Decimal& quantity)
{
    routines::PrivateArea customers(session, klpx);
    customers->setOrder(klpx.code.index);
    if (text::trim(customer).isEmpty() || !customers->seek(text::trim(customer), true))
        return {};
    const bool switchPrices = customers->current()[klpx.kl_switch];
    routines::PrivateArea prices(session, f_klprz);
    prices->setOrder(f_klprz.Munt.index);
    Record key(f_klprz);
    key.set(f_klprz.kp_kb, product);
    key.set(f_klprz.kp_klt, customer);
    key.set(f_klprz.kp_mnt, currency);
    if (!prices->seek(prices->keyOf(f_klprz.Munt, key), true))
        return {};
    return pickTier(prices->current(), switchPrices, quantity, priceType);
}

// Reads product, customer, price type, currency and ordered quantity from the order itself, so
// these must be filled in before the call. Type T gets or_tooling, other types get or_opstart and
// or_ehp. The fields of the other group are zeroed only with PriceFields::Clear and otherwise keep
// their old values.
void priceOrder(data::DataSession& session, Record& order, const QString& type, PriceFields fields)
{
    const TierPrices t = tierPrices(session, order[f_ordpx.or_keyboard], order[f_ordpx.or_klt], order[f_ordpx.or_prijs],
                                    order[f_ordpx.or_munt], order[f_ordpx.or_besteld]);
    // The tier's percentage is applied before rounding. The unit price keeps 4 decimals and the
    // other amounts 2, since a rounding error in the unit price is multiplied by the quantity.
    const auto net
        = [&](const Decimal& value, int decimals) { return routines::MinPercent(value, t.kort).round(decimals); };
    if (text::trim(type) == QLatin1StringView("T")) {
        order.set(f_ordpx.or_tooling, net(t.tooling, 2));
        if (fields == PriceFields::Clear) {
            order.set(f_ordpx.or_opstart, Decimal(0));
            order.set(f_ordpx.or_ehp, Decimal(0));
        }
    } else {
        order.set(f_ordpx.or_opstart, net(t.opstart, 2));
        order.set(f_ordpx.or_ehp, net(t.ehp, 4));
        if (fields == PriceFields::Clear)
            order.set(f_ordpx.or_tooling, Decimal(0));
    }
}

// Belongs before takeCustomer: both set or_munt and can set or_btw, and the later call wins.
void newOrderDefaults(Record& order, const OrderDefaults& defaults, const QDate& today)
{
    order.set(f_ordpx.or_dat, today);
    order.set(f_ordpx.or_datbst, today);
    order.set(f_ordpx.or_datadmin, today);
    order.set(f_ordpx.or_munt, defaults.currency);
    order.set(f_ordpx.or_imp, defaults.account);
    order.set(f_ordpx.or_btw, defaults.vat);
    order.set(f_ordpx.or_type, QStringLiteral("G"));
    order.set(f_ordpx.or_status, QStringLiteral("N"));
    order.set(f_ordpx.or_prijs, QStringLiteral("G"));
    order.set(f_ordpx.or_prioriteit, Decimal(1));
    order.set(f_ordpx.or_opmaak, defaults.user);
    const Decimal week(orderWeek(today));
    const Decimal year(today.year());
    // A week means nothing without its year, so this list and the next must name the same four
    // terms. The calendar year fits the week because orderWeek starts again at 1 on 1 January.
    for (const auto* w : {&f_ordpx.or_boekingw, &f_ordpx.or_gvlevw, &f_ordpx.or_bllevw, &f_ordpx.or_actlevw})
        order.set(*w, week);
    for (const auto* y : {&f_ordpx.or_boekingj, &f_ordpx.or_gvlevj, &f_ordpx.or_bllevj, &f_ordpx.or_actlevj})
        order.set(*y, year);
}

void takeCustomer(Record& order, const Record& customer, const QString& standardVat)
{
    order.set(f_ordpx.or_klnaam, customer[klpx.kl_nam]);
    order.set(f_ordpx.or_bvw, customer[klpx.kl_bvw]);
    order.set(f_ordpx.or_lvw, customer[klpx.kl_lvw]);
    order.set(f_ordpx.or_munt, customer[klpx.kl_mnt]);
    order.set(f_ordpx.or_pt, customer[klpx.kl_pt]);
    order.set(f_ordpx.or_sector, customer[klpx.kl_sector]);
    // Kinds B, P and V take the standard VAT code, U takes "E" and N takes "N". With another kind
    // or none, or_btw keeps the value it had before the call.
    const QString kind = text::trim(customer[klpx.kl_srt]);
    if (kind == QLatin1StringView("B") || kind == QLatin1StringView("P") || kind == QLatin1StringView("V"))
        order.set(f_ordpx.or_btw, standardVat);
    else if (kind == QLatin1StringView("U"))
        order.set(f_ordpx.or_btw, QStringLiteral("E"));
    else if (kind == QLatin1StringView("N"))
        order.set(f_ordpx.or_btw, QStringLiteral("N"));
}

void recomputeBalance(Record& order)
{
    order.set(f_ordpx.or_saldo, order[f_ordpx.or_besteld] - order[f_ordpx.or_geleverd]);
}

// Only a part delivery changes the type: of 100 ordered, 40 delivered gives a balance of 60 and
// type S, while 0, 100 or more leaves the type alone. An order that is S already stays S when the
// rest is delivered.
void deliveredChanged(Record& order)
{
    recomputeBalance(order);
    const Decimal delivered = order[f_ordpx.or_geleverd];
    if (delivered.sign() > 0 && compare(delivered, order[f_ordpx.or_besteld]) < 0)
        order.set(f_ordpx.or_type, QStringLiteral("S"));
}

void reconfirm(Record& order)
{
    // The or_bllev term moves to or_orlev before it is cleared. Week 0 means no term, and the test
    // keeps a second call in a row from overwriting the kept term with zeros.
    if (!Decimal(order[f_ordpx.or_bllevw]).isZero()) {
        order.set(f_ordpx.or_orlevw, order[f_ordpx.or_bllevw]);
        order.set(f_ordpx.or_orlevj, order[f_ordpx.or_bllevj]);
    }
    order.set(f_ordpx.or_bllevw, Decimal(0));
    order.set(f_ordpx.or_bllevj, Decimal(0));
    // Priority 1 stays as it is; a higher number, say 2 or 9, becomes 5.
    if (compare(order[f_ordpx.or_prioriteit], Decimal(1)) > 0)
        order.set(f_ordpx.or_prioriteit, Decimal(5));
}

namespace {

// The rows of a table whose first key segment is `key`, in the tag's order.
template <class Visit>
void eachOf(data::WorkArea& area, const data::Tag& tag, const data::TextField& first, const QString& key, Visit visit)
{
    // The tag must have `first` as its leading segment: equal keys then lie together and the walk
    // can stop at the first different one. The visitor must not move this area, as skip goes on
    // from the current row.
    area.setOrder(tag.index);
    const QString k = text::trim(key);
    // A blank key visits nothing, so deleteLines with a blank order number removes no rows.
    if (k.isEmpty())
        return;
    for (area.seek(k, false); !area.eof() && text::trim(area.current()[first]) == k; area.skip())
        visit(area.current());
}

// Compares the codes as numbers. Text that is no number counts as 0, and an order without lines
// gives 0, so its first appended line becomes 20.
int highestLine(data::DataSession& session, const QString& order)
{
    routines::PrivateArea lines(session, f_orddpx);
    int highest = 0;
    eachOf(*lines, f_orddpx.code, f_orddpx.ord_code, order,
           [&](const Record& r) { highest = std::max(highest, text::trim(r[f_orddpx.ord_det]).toInt()); });
    return highest;
}

} // namespace

std::vector<Record> componentLines(data::DataSession& session, const QString& product)
{
    std::vector<Record> components;
    routines::PrivateArea list(session, f_kbdpx);
    eachOf(*list, f_kbdpx.keyboard, f_kbdpx.kbd_cod, product, [&](const Record& r) { components.push_back(r); });
    return components;
}

// Numbering goes on from the highest line: an order that ends at 60 gets 80, 100 and so on. The
// gaps of 20 leave room for the codes that codeBetween hands out.
int appendComponentLines(data::DataSession& session, const QString& order, const std::vector<Record>& components)
{
    int next = highestLine(session, order) + 20;
    documents::Ledger ledger(session, orderLines(), documents::Booking::never);
    documents::LineStore lines(ledger);
    data::Transaction tx(session.database());
    for (const Record& c : components) {
        Record l(f_orddpx);
        l.set(f_orddpx.ord_code, order);
        l.set(f_orddpx.ord_det, lineCode(next));
        l.set(f_orddpx.ord_grc, c[f_kbdpx.kbd_grc]);
        l.set(f_orddpx.ord_art, c[f_kbdpx.kbd_art]);
        l.set(f_orddpx.ord_oms, c[f_kbdpx.kbd_oms]);
        l.set(f_orddpx.ord_aant, c[f_kbdpx.kbd_aant]);
        l.set(f_orddpx.ord_prod, c[f_kbdpx.kbd_prod]);
        l.set(f_orddpx.ord_besteld, false);
        lines.insert(l);
        next += 20;
    }
    tx.commit();
    return static_cast<int>(components.size());
}

// nullopt means the product is unknown or not kb_geldig, and no message is shown here; 0 means it
// is valid but has no components. Otherwise the result is the number of lines added.
std::optional<int> appendComponents(data::DataSession& session, const QString& order, const QString& product)
{
    routines::PrivateArea products(session, f_kbpx);
    products->setOrder(f_kbpx.code.index);
    if (!products->seek(product, true) || !products->current()[f_kbpx.kb_geldig])
        return std::nullopt;
    const std::vector<Record> components = componentLines(session, product);
    if (components.empty()) {
        session::Dsp_Message(QStringLiteral("Geen componenten overgenomen"));
        return 0;
    }
    session::Dsp_Message(QStringLiteral("Opgelet, componentenlijst werd gewijzigd !"));
    return appendComponentLines(session, order, components);
}

// Takes the middle of two line codes: 20 and 40 give 30. Putting lines in again and again right
// after 20 gives 25, 22 and 21, after which no number is free and the result is nullopt. The
// caller must then renumber or refuse.
std::optional<QString> codeBetween(const QString& previous, const QString& next)
{
    const int before = text::trim(previous).toInt();
    const int after = text::trim(next).toInt();
    const int code = (before + after) / 2;
    // Also catches a next code that is blank or not above the previous one, since blank text reads
    // as 0.
    if (code <= before || code >= after)
        return std::nullopt;
    return lineCode(code);
}

void deleteLines(data::DataSession& session, const QString& order)
{
    routines::PrivateArea lines(session, f_orddpx);
    // The row numbers are gathered first and the rows deleted after the walk, so that no row
    // disappears while eachOf still has to skip on from it.
    std::vector<qint64> rows;
    eachOf(*lines, f_orddpx.code, f_orddpx.ord_code, order, [&](const Record&) { rows.push_back(lines->recno()); });
    // Removed for good: the lines of an order that never was leave no trace for a later order of that number.
    data::Transaction tx(session.database());
    for (const qint64 recno : rows)
        session.database().deleteRowForGood(f_orddpx, recno);
    tx.commit();
}

namespace {

// A note number that no note holds yet; the sections and lines an earlier note of it left are removed.
QString newNoteNumber(data::DataSession& session)
{
    routines::PrivateArea notes(session, f_hlpx);
    notes->setOrder(f_hlpx.code.index);
    const bool showing = session.showDeleted();
    // With deleted rows visible, the number of a deleted note counts as taken and another is
    // drawn. The earlier setting is put back afterwards because it belongs to the whole session.
    session.setShowDeleted(true);
    QString number;
    do {
        number = routines::NullLead(QString::number(routines::NieuwNummer(session, QStringLiteral("LVB"))), 8);
    } while (notes->seek(number, true));
    session.setShowDeleted(showing);
    return number;
}

// Fills what the lines of a tooling note share; quantity, price and article type are left for the
// caller to add.
Record noteLine(const QString& note, int det, const Record& order, const QString& text)
{
    Record d(f_dlpx);
    d.set(f_dlpx.dl_nrl, note);
    d.set(f_dlpx.dl_rub, standardSection);
    d.set(f_dlpx.dl_det, lineCode(det));
    d.set(f_dlpx.dl_imp, order[f_ordpx.or_imp]);
    d.set(f_dlpx.dl_btw, order[f_ordpx.or_btw]);
    d.set(f_dlpx.dl_oms, text);
    return d;
}

} // namespace

// Writes a header, one section and four lines, and returns the note number. Only the note is
// stored here: the changes to the order stay in the passed Record until the caller saves it.
QString writeToolingNote(data::DataSession& session, Record& order)
{
    const QString customer = text::trim(order[f_ordpx.or_klt]);
    routines::PrivateArea customers(session, klpx);
    customers->setOrder(klpx.code.index);
    const QString language = !customer.isEmpty() && customers->seek(customer, true)
        ? text::trim(customers->current()[klpx.kl_t])
        : QString();
    routines::PrivateArea products(session, f_kbpx);
    products->setOrder(f_kbpx.code.index);
    // If the product is not found this stays an empty record, and the text lines are still
    // written, with their labels but no description.
    Record product(f_kbpx);
    if (products->seek(order[f_ordpx.or_keyboard], true))
        product = products->current();

    const QString number = newNoteNumber(session);
    // newNoteNumber looks only at the note headers, so sections or lines may still exist under
    // this number. The cleanup has to come before new rows are written under it.
    routines::CleanDoc(session, QStringLiteral("L"), number);
    Record h(f_hlpx);
    h.set(f_hlpx.hl_nrl, number);
    h.set(f_hlpx.hl_klt, order[f_ordpx.or_klt]);
    h.set(f_hlpx.hl_naam, order[f_ordpx.or_klnaam]);
    h.set(f_hlpx.hl_bvw, order[f_ordpx.or_bvw]);
    h.set(f_hlpx.hl_lvw, order[f_ordpx.or_lvw]);
    h.set(f_hlpx.hl_ref, order[f_ordpx.or_ref]);
    h.set(f_hlpx.hl_mnt, order[f_ordpx.or_munt]);
    h.set(f_hlpx.hl_imp, order[f_ordpx.or_imp]);
    h.set(f_hlpx.hl_stimp, order[f_ordpx.or_imp]);
    h.set(f_hlpx.hl_stbtw, order[f_ordpx.or_btw]);
    h.set(f_hlpx.hl_agent, order[f_ordpx.or_agent]);
    h.set(f_hlpx.hl_dat, clock::today());
    h.set(f_hlpx.hl_bonnr, order[f_ordpx.or_cod]);
    h.set(f_hlpx.hl_oms, QStringLiteral("LEVERINGSBON VAN ORDER ") + withoutLeadingZeros(order[f_ordpx.or_cod]));
    h.set(f_hlpx.hl_taal, language);
    h.set(f_hlpx.hl_detail, true);
    routines::PrivateArea notes(session, f_hlpx);
    notes->appendRecord(h);

    Record r(f_rlpx);
    r.set(f_rlpx.rl_lnr, number);
    r.set(f_rlpx.rl_rnr, standardSection);
    r.set(f_rlpx.rl_oms, QStringLiteral("STANDAARD RUBRIEK"));
    r.set(f_rlpx.rl_afdpr, true);
    r.set(f_rlpx.rl_afddet, true);
    r.set(f_rlpx.rl_afdhf, false);
    routines::PrivateArea sections(session, f_rlpx);
    sections->appendRecord(r);

    const QString tool = order[f_ordpx.or_artypetool];
    // The note's lines name no article: they book nothing.
    documents::Ledger ledger(session, documents::deliveryNoteLines(), documents::Booking::never);
    documents::LineStore lines(ledger);
    lines.insert(noteLine(number, 20, order,
                          text::trim(noteText(language, QStringLiteral("ORDNR"))).toUpper() + QStringLiteral(" : ")
                              + text::trim(order[f_ordpx.or_cod]) + QStringLiteral(" / ORDER KLANT : ")
                              + text::trim(order[f_ordpx.or_ref])));
    Record l40 = noteLine(number, 40, order,
                          noteText(language, QStringLiteral("KLOMS")) + QStringLiteral(" : ")
                              + text::trim(product[f_kbpx.kb_kltoms]));
    l40.set(f_dlpx.dl_artype, tool);
    lines.insert(l40);
    Record l60 = noteLine(number, 60, order,
                          noteText(language, QStringLiteral("KBREF")) + QStringLiteral(" : ")
                              + text::trim(product[f_kbpx.kb_swtoms]) + QStringLiteral("/")
                              + text::trim(order[f_ordpx.or_keyboard]));
    l60.set(f_dlpx.dl_artype, tool);
    lines.insert(l60);
    // The one line with a quantity and a price, 1 times or_tooling, so the order must be priced
    // before the note is written.
    Record l80 = noteLine(number, 80, order, QStringLiteral("Tooling"));
    l80.set(f_dlpx.dl_aant, Decimal(1));
    l80.set(f_dlpx.dl_vkp, order[f_ordpx.or_tooling]);
    l80.set(f_dlpx.dl_artype, tool);
    lines.insert(l80);

    // Delivered is made equal to ordered and the balance set to 0, which keeps the rule of
    // recomputeBalance.
    order.set(f_ordpx.or_toolfak, true);
    order.set(f_ordpx.or_afboek, true);
    order.set(f_ordpx.or_geleverd, order[f_ordpx.or_besteld]);
    order.set(f_ordpx.or_saldo, Decimal(0));
    return number;
}

// Splits a quantity off a blanket order into a new order of type A, with copies of its lines. A
// parent that is missing, locked or deleted shows the same message and gives nullopt, before a
// number is drawn or a row written.
std::optional<QString> callOff(data::DataSession& session, const QString& blanket, const Decimal& quantity,
                               const QString& user, const QDate& today)
{
    routines::PrivateArea orders(session, f_ordpx);
    orders->setOrder(f_ordpx.code.index);
    if (!orders->seek(text::trim(blanket), true)) {
        session::Dsp_Message(lockedText);
        return std::nullopt;
    }
    if (!orders->tryLock()) {
        session::Dsp_Message(lockedText);
        return std::nullopt;
    }
    // Declared before the transaction on purpose: locals are destroyed in reverse order, so the
    // parent stays locked until after the commit.
    const HeldLock held(session, f_ordpx, orders->recno());
    // The deletion mark is tested and the parent copied only once the lock is held, so no other
    // holder of that lock can come between reading the balance and writing it.
    if (orders->current().deleted()) {
        session::Dsp_Message(lockedText);
        return std::nullopt;
    }
    const Record parent = orders->current();

    // Drawn before the transaction: the draw waits for the series while another workstation holds it.
    routines::PrivateArea numbers(session, f_ordpx);
    // The search for a free number needs its own area, because `orders` must stay on the blanket
    // order for the balance update below.
    numbers->setOrder(f_ordpx.code.index);
    QString number;
    {
        const bool showing = session.showDeleted();
        session.setShowDeleted(true);
        do {
            number = routines::NullLead(QString::number(routines::NieuwNummer(session, QStringLiteral("ORD"))), 8);
        } while (numbers->seek(number, true));
        session.setShowDeleted(showing);
    }

    std::vector<Record> lines;
    routines::PrivateArea lineArea(session, f_orddpx);
    eachOf(*lineArea, f_orddpx.code, f_orddpx.ord_code, blanket, [&](const Record& r) { lines.push_back(r); });

    data::Transaction tx(session.database());
    // A balance of 1000 less a call-off of 300 leaves 700. or_besteld and or_geleverd of the
    // parent do not change, so recomputeBalance on the parent would bring the 300 back.
    orders->set(f_ordpx.or_saldo, parent[f_ordpx.or_saldo] - quantity);

    // Fields not set below, such as customer, product and prices, stay those of the parent. The
    // row number is cleared because the copy is appended as a row of its own.
    Record child = parent;
    child.setRecno(0);
    child.set(f_ordpx.or_cod, number);
    child.set(f_ordpx.or_type, QStringLiteral("A"));
    child.set(f_ordpx.or_afroepchild, true);
    child.set(f_ordpx.or_afroepparentorder, parent[f_ordpx.or_cod]);
    child.set(f_ordpx.or_afroepparent, false);
    child.set(f_ordpx.or_besteld, quantity);
    child.set(f_ordpx.or_saldo, quantity);
    // A call-off is delivered on its own: nothing of it is delivered yet.
    child.set(f_ordpx.or_geleverd, Decimal(0));
    child.set(f_ordpx.or_afboek, false);
    child.set(f_ordpx.or_insaldo, false);
    child.set(f_ordpx.or_dat, today);
    child.set(f_ordpx.or_datbst, today);
    child.set(f_ordpx.or_datadmin, today);
    child.set(f_ordpx.or_opmaak, user);
    const Decimal week(orderWeek(today));
    const Decimal year(today.year());
    for (const auto* w : {&f_ordpx.or_boekingw, &f_ordpx.or_gvlevw, &f_ordpx.or_bllevw, &f_ordpx.or_actlevw})
        child.set(*w, week);
    for (const auto* y : {&f_ordpx.or_boekingj, &f_ordpx.or_gvlevj, &f_ordpx.or_bllevj, &f_ordpx.or_actlevj})
        child.set(*y, year);
    numbers->appendRecord(child);

    documents::Ledger ledger(session, orderLines(), documents::Booking::never);
    documents::LineStore copies(ledger);
    // Each line is copied by value and keeps its line number; only the order number, the row
    // number and the two ordering fields are reset, so the copies count as not ordered yet.
    for (Record l : lines) {
        l.setRecno(0);
        l.set(f_orddpx.ord_code, number);
        l.set(f_orddpx.ord_besteld, false);
        l.set(f_orddpx.ord_bestnr, QString());
        copies.insert(l);
    }
    tx.commit();
    return number;
}

} // namespace orv::orders

namespace orv::orders {

namespace {

// Week 7 of 2024 gives " 7/2024", the space keeping one-digit and two-digit weeks equally wide.
// Week 0 means no term and gives empty text.
QString term(const Decimal& week, const Decimal& year)
{
    if (week.isZero())
        return {};
    return QString::number(week.toInt()).rightJustified(2, QLatin1Char(' ')) + QLatin1Char('/')
        + QString::number(year.toInt()).rightJustified(4, QLatin1Char('0'));
}

} // namespace

std::vector<ComponentStatus> componentStatus(data::DataSession& session, const QString& order)
{
    std::vector<ComponentStatus> out;
    routines::PrivateArea lines(session, f_orddpx);
    routines::PrivateArea purchaseLines(session, f_bsdpx);
    purchaseLines->setOrder(f_bsdpx.OrderNr.index);
    routines::PrivateArea purchases(session, f_bshpx);
    purchases->setOrder(f_bshpx.OrderNr.index);
    const QString number = text::trim(order);
    eachOf(*lines, f_orddpx.code, f_orddpx.ord_code, number, [&](const Record& l) {
        ComponentStatus s;
        s.line = l[f_orddpx.ord_det];
        s.description = l[f_orddpx.ord_oms];
        Record key(f_bsdpx);
        key.set(f_bsdpx.bd_ordernr, number);
        key.set(f_bsdpx.bd_orderdet, l[f_orddpx.ord_det]);
        // The key joins order and line number, so the figures belong to exactly this component;
        // the row the seek lands on supplies them.
        if (purchaseLines->seek(purchaseLines->keyOf(f_bsdpx.OrderNr, key), true)) {
            const Record& p = purchaseLines->current();
            s.purchaseOrder = p[f_bsdpx.bd_nr];
            s.purchaseLine = p[f_bsdpx.bd_det];
            s.ordered = p[f_bsdpx.bd_aant];
            s.received = p[f_bsdpx.bd_gelev];
            s.wanted = term(p[f_bsdpx.bd_gevww], p[f_bsdpx.bd_gevjj]);
            s.confirmed = term(p[f_bsdpx.bd_bevww], p[f_bsdpx.bd_bevjj]);
            // Without a purchase line, a purchase order whose header carries this order number is
            // used. Only its number is filled in then, and quantities and terms keep their
            // defaults. The comparison is needed because this seek does not ask for an exact
            // match.
            s.receivedOn = p[f_bsdpx.bd_levdat];
        } else if (purchases->seek(number, false) && text::trim(purchases->current()[f_bshpx.bh_ordernr]) == number) {
            s.purchaseOrder = purchases->current()[f_bshpx.bh_nr];
        }
        out.push_back(s);
    });
    return out;
}

} // namespace orv::orders

namespace orv::orders {

std::unique_ptr<data::Cursor> confirmationRows(data::DataSession& session, const ConfirmationSelection& selection)
{
    data::Query q(session.database());
    // The trailing underscore is needed: `or` is an operator word in C++.
    auto or_ = q.from(f_ordpx);
    using Ref = data::Query::TableRef;
    const Ref kl(&klpx, QStringLiteral("kl"));
    const Ref ka(&f_kapx, QStringLiteral("ka"));
    const Ref kb(&f_kbpx, QStringLiteral("kb"));
    const Ref bw(&bwpx, QStringLiteral("bw"));
    const Ref lw(&lwpx, QStringLiteral("lw"));
    const Ref mt(&mntpx, QStringLiteral("mt"));
    const Ref eg(&eigenvb, QStringLiteral("eg"));
    const Ref us(&users, QStringLiteral("us"));
    // Left joins keep an order in the result when its customer, address, product or one of its
    // codes has no row; those columns then come back without a value.
    q.leftJoin(klpx, or_.col(f_ordpx.or_klt) == kl.col(klpx.kl_cod), kl.alias());
    q.leftJoin(f_kapx,
               or_.col(f_ordpx.or_klt) == ka.col(f_kapx.ka_ref) && or_.col(f_ordpx.or_levad) == ka.col(f_kapx.ka_cod),
               ka.alias());
    q.leftJoin(f_kbpx, or_.col(f_ordpx.or_keyboard) == kb.col(f_kbpx.kb_cod), kb.alias());
    q.leftJoin(bwpx, or_.col(f_ordpx.or_bvw) == bw.col(bwpx.bw_cod), bw.alias());
    q.leftJoin(lwpx, or_.col(f_ordpx.or_lvw) == lw.col(lwpx.lw_cod), lw.alias());
    q.leftJoin(mntpx, or_.col(f_ordpx.or_munt) == mt.col(mntpx.mt_cod), mt.alias());
    q.leftJoin(eigenvb, or_.col(f_ordpx.or_eigendom) == eg.col(eigenvb.eg_code), eg.alias());
    q.leftJoin(users, or_.col(f_ordpx.or_opmaak) == us.col(users.us_init), us.alias());
    // A condition that is true for every row, so that each filter can be added with && and a blank
    // selection yields all orders.
    data::Cond where = data::Cond::raw(QStringLiteral("1=1"));
    if (!text::trim(selection.customer).isEmpty())
        where = where && or_.col(f_ordpx.or_klt) == Value(text::trim(selection.customer));
    if (!text::trim(selection.from).isEmpty())
        where = where && or_.col(f_ordpx.or_cod) >= Value(text::trim(selection.from));
    if (!text::trim(selection.to).isEmpty())
        where = where && or_.col(f_ordpx.or_cod) <= Value(text::trim(selection.to));
    if (selection.unconfirmedOnly)
        where = where && or_.col(f_ordpx.or_bevestigd) == Value(false);
    q.where(where);
    q.select(or_.all());
    for (const auto* f : {&klpx.kl_nam, &klpx.kl_nam2, &klpx.kl_str, &klpx.kl_pnr, &klpx.kl_wpl, &klpx.kl_tel,
                          &klpx.kl_fax, &klpx.kl_t})
        q.select(kl.col(*f));
    q.select(ka.all()).select(kb.all()).select(bw.all()).select(lw.all()).select(mt.all()).select(eg.all());
    q.select(us.col(users.us_naam2)).select(us.col(users.us_funktie));
    // Orders that agree in customer, currency, both terms, ownership and address come out next to
    // each other, sorted by order number within such a group.
    for (const auto* f : {&f_ordpx.or_klt, &f_ordpx.or_munt, &f_ordpx.or_bvw, &f_ordpx.or_lvw, &f_ordpx.or_eigendom,
                          &f_ordpx.or_levad, &f_ordpx.or_cod})
        q.orderBy(or_.col(*f));
    return q.run(QStringLiteral("sqlOrders"));
}

// Works in two passes: first lock each order that can be locked, then mark them all in one
// transaction. The result names the orders whose lock was refused, without leading zeros; deleted
// rows and orders no longer found are passed over without being named.
QStringList markConfirmed(data::DataSession& session, data::Cursor& rows, const QDate& today)
{
    routines::PrivateArea orders(session, f_ordpx);
    orders->setOrder(f_ordpx.code.index);
    const int number = rows.table().fieldIndex(QStringLiteral("or_cod"));
    // An order being edited elsewhere would have its save write the mark away: it is left as it is.
    std::vector<std::pair<qint64, std::unique_ptr<HeldLock>>> held;
    QStringList unmarked;
    for (const Record& r : rows.rows()) {
        const QString code = text::trim(r.value(number).text());
        if (r.deleted() || !orders->seek(code, true))
            continue;
        if (orders->isLocked() || !orders->tryLock()) {
            unmarked << withoutLeadingZeros(code);
            continue;
        }
        held.emplace_back(orders->recno(), std::make_unique<HeldLock>(session, f_ordpx, orders->recno()));
    }
    data::Transaction tx(session.database());
    for (const auto& [recno, lock] : held) {
        // The seeks of the first pass have moved the area, so each order is fetched again by row
        // number before its fields are set.
        if (!orders->goTo(recno))
            continue;
        orders->set(f_ordpx.or_bevestigd, true);
        // The same mark that markPrinted sets: a confirmed order also drops out of ordersToPrint
        // when that selects by customer or selects everything.
        orders->set(f_ordpx.or_afd, QStringLiteral("*"));
        orders->set(f_ordpx.or_afddat, today);
    }
    tx.commit();
    return unmarked;
}

// A customer takes precedence over an order number. With a customer or with neither, only orders
// without the print mark are listed; an order asked for by number is listed even if marked, so it
// can be printed again.
QStringList ordersToPrint(data::DataSession& session, const QString& customer, const QString& order)
{
    data::Query q(session.database());
    auto o = q.from(f_ordpx);
    if (!text::trim(customer).isEmpty())
        q.where(o.col(f_ordpx.or_klt) == Value(text::trim(customer)) && o.col(f_ordpx.or_afd) == Value(QString()));
    else if (!text::trim(order).isEmpty())
        q.where(o.col(f_ordpx.or_cod) == Value(text::trim(order)));
    else
        q.where(o.col(f_ordpx.or_afd) == Value(QString()));
    q.select(o.col(f_ordpx.or_cod)).orderBy(o.col(f_ordpx.or_cod));
    const auto rows = q.run(QStringLiteral("_prtord"));
    QStringList out;
    for (rows->goTop(); !rows->eof(); rows->skip())
        out << text::trim(rows->value(f_ordpx.or_cod.name()).text());
    return out;
}

// False means only that the row lock was refused. An order that does not exist gives true, as
// there is nothing to mark.
bool markPrinted(data::DataSession& session, const QString& order)
{
    routines::PrivateArea orders(session, f_ordpx);
    orders->setOrder(f_ordpx.code.index);
    if (!orders->seek(text::trim(order), true))
        return true;
    if (!orders->tryLock())
        return false;
    const HeldLock held(session, f_ordpx, orders->recno());
    orders->set(f_ordpx.or_afd, QStringLiteral("*"));
    return true;
}

// Makes one label for each number from `from` up to and including `to`; kind None or a `from`
// above `to` gives an empty list.
std::vector<Label> labels(const LabelRequest& request)
{
    std::vector<Label> out;
    if (request.kind == LabelKind::None)
        return out;
    const QString order = text::trim(request.order);
    for (int n = request.from; n <= request.to; ++n) {
        Label l;
        l.order = order;
        // Number 7 becomes "00007". A number of more than five digits is not cut off and makes the
        // bar code longer.
        l.number = QString::number(n).rightJustified(5, QLatin1Char('0'));
        // Order "00001234" with label 7 gives "0000123400007". The long kind joins product,
        // edition, year, week and label number without separators or padding, so its length
        // follows the length of those fields.
        l.barcode = request.kind == LabelKind::Code128Long ? text::trim(request.product) + text::trim(request.edition)
                + text::trim(request.year) + text::trim(request.week) + l.number
                                                           : order + l.number;
        l.text = request.text.left(20);
        out.push_back(l);
    }
    return out;
}

} // namespace orv::orders
