/*
 * Follows the components of customer orders through purchasing and prints the result, with a sheet
 * of reminders for suppliers if asked. printFollowUp() drives it: selectionOf() turns the ticked
 * choices into a selection, followUp() builds the rows and the reminders in one pass, and
 * followUpCursor() sorts the rows into "sqlOrder" for the print. Weeks are compared through
 * routines::WYDat() and term2days(), not as week numbers, so that comparisons hold across a change
 * of year. The choices live in a record on the single table description that followUpChoices()
 * returns.
 */
#include "production/followup.h"

#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "orders/rules.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/files/sheet.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "printing/listprint.h"
#include "routines/dates.h"
#include "routines/scoped.h"
#include "schema/orders.h"
#include "schema/purchasing.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QDir>
#include <QHash>
#include <algorithm>

namespace orv::production {

using namespace orv::schema;
using data::Record;

namespace {

// Narrows a numeric field value to the int that WYDat() and the row fields take.
int whole(const Value& v)
{
    return static_cast<int>(v.number().toInt());
}

// Order numbers are compared as numbers when both are, so that "12" finds "00000012".
bool sameOrder(const QString& a, const QString& b)
{
    bool digitsA = false;
    bool digitsB = false;
    // Both texts must be numbers for the numeric comparison. "12" against "12A" is compared as
    // text and differs; so does an empty text against "0".
    const qlonglong na = text::trim(a).toLongLong(&digitsA);
    const qlonglong nb = text::trim(b).toLongLong(&digitsB);
    return digitsA && digitsB ? na == nb : text::trim(a) == text::trim(b);
}

// The part of a purchase order's header that a row needs. Left blank when the header isn't found.
struct Supplier {
    QDate created;
    QString code;
    QString name;
};

} // namespace

// Walks the orders by number, applies the order-level tests first, then makes one row per
// component and applies the row-level tests to it. An order without components gives no rows. Both
// results come from the same rows, so the reminders follow the selection as well.
FollowUp followUp(data::DataSession& session, const FollowUpSelection& selection, const QDate& today, int punctualWeeks)
{
    FollowUp out;
    // WYDat() turns a week and year into a number that counts in days: the differences below are
    // held against 7 times a number of weeks.
    const int thisWeek = routines::WYDat(orders::orderWeek(today), today.year());
    const int limit = routines::WYDat(selection.week, selection.year);

    data::Query q(session.database());
    auto o = q.from(f_ordpx);
    // Orders with or_afroepparent set are left out whatever the selection; those with or_afboek
    // set only when open orders are asked for.
    data::Cond c = o.col(f_ordpx.or_afroepparent) == Value(false);
    if (selection.openOrders)
        c = c && o.col(f_ordpx.or_afboek) == Value(false);
    q.where(c).orderBy(o.col(f_ordpx.or_cod));
    const auto orders = q.run(QStringLiteral("opvolging_orders"));

    routines::PrivateArea headers(session, f_bshpx);
    headers->setOrder(f_bshpx.bhnr.index);
    QHash<QString, Supplier> suppliers;
    // Looks a purchase order up once and keeps the answer, also when there is no such header,
    // since many components can share one order. The reference points into the hash and a later
    // insert may move it, so callers copy what they need at once.
    auto supplierOf = [&](const QString& number) -> const Supplier& {
        auto it = suppliers.find(number);
        if (it == suppliers.end()) {
            Supplier s;
            if (headers->seek(number, true)) {
                const Record& h = headers->current();
                s = {h[f_bshpx.bh_datc], text::trim(h[f_bshpx.bh_lev]), text::trim(h[f_bshpx.bh_levnaam])};
            }
            it = suppliers.insert(number, s);
        }
        return *it;
    };

    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const Record& r = orders->current();
        const QString number = text::trim(r[f_ordpx.or_cod]);
        if (number.isEmpty())
            continue;
        // A blank order in the selection lets every order pass.
        if (!text::trim(selection.order).isEmpty() && !sameOrder(number, selection.order))
            continue;
        // Week 0 means no limit. An order planned in the limit week itself is still included.
        if (selection.week != 0 && routines::WYDat(whole(r[f_ordpx.or_actlevw]), whole(r[f_ordpx.or_actlevj])) > limit)
            continue;
        const int promised = routines::WYDat(whole(r[f_ordpx.or_bllevw]), whole(r[f_ordpx.or_bllevj]));
        for (const orders::ComponentStatus& s : orders::componentStatus(session, number)) {
            FollowUpRow row;
            row.line = text::trim(s.line);
            // Texts are cut to the width of their cursor columns: 40 here, 30 for the names of
            // customer and supplier.
            row.description = text::trim(s.description).left(40);
            row.priority = whole(r[f_ordpx.or_prioriteit]);
            row.product = text::trim(r[f_ordpx.or_keyboard]);
            row.order = number;
            row.productDescription = text::trim(r[f_ordpx.or_kboms]);
            row.customer = text::trim(r[f_ordpx.or_klt]);
            row.customerName = text::trim(r[f_ordpx.or_klnaam]).left(30);
            row.products = r[f_ordpx.or_besteld];
            row.planWeek = whole(r[f_ordpx.or_actlevw]);
            row.planYear = whole(r[f_ordpx.or_actlevj]);
            row.promisedWeek = whole(r[f_ordpx.or_bllevw]);
            row.promisedYear = whole(r[f_ordpx.or_bllevj]);
            row.purchaseOrder = text::trim(s.purchaseOrder);
            row.purchaseLine = text::trim(s.purchaseLine);
            // Quantities, dates and terms are taken over only when there is a purchase line.
            // Without one they keep their blank defaults, and the tests below count on that.
            if (!row.purchaseLine.isEmpty()) {
                row.ordered = s.ordered;
                row.received = s.received;
                row.receivedOn = s.receivedOn;
                row.wanted = s.wanted;
                row.confirmed = s.confirmed;
                if (row.confirmed.isEmpty()) {
                    row.purchaseStatus = unconfirmed;
                } else {
                    // Strictly earlier than this week: a term that equals thisWeek is not yet
                    // late.
                    if (routines::term2days(row.confirmed) < Decimal(thisWeek))
                        row.purchaseStatus = delayed;
                    // Set apart from the purchase status, so a row can be both delayed and
                    // punctual. With punctualWeeks 2 the limit is 14 days: a promise 14 days ahead
                    // is marked, one 21 days ahead is not. A promise already past gives a negative
                    // difference and is marked too.
                    if (r[f_ordpx.or_punctueel] && promised - thisWeek <= 7 * punctualWeeks)
                        row.deliveryStatus = punctual;
                }
            } else if (row.purchaseOrder.isEmpty()) {
                // Neither a purchase line nor a purchase order. A component that has an order but
                // no line gets no status.
                row.purchaseStatus = notOrdered;
            }
            if (!row.purchaseOrder.isEmpty()) {
                const Supplier& h = supplierOf(row.purchaseOrder);
                row.purchaseDate = h.created;
                row.supplier = h.code;
                row.supplierName = h.name.left(30);
            }

            // Keeps components with a wanted term but no confirmed one. Those without a purchase
            // line have no wanted term, so they drop out here.
            if (selection.unconfirmed && !(row.confirmed.isEmpty() && !row.wanted.isEmpty()))
                continue;
            // Components that were not ordered have no receipt date and so stay in the list.
            if (selection.notReceived && row.receivedOn.isValid())
                continue;
            // The same comparison as for the delayed status, turned round to drop what is not
            // late: a row without a confirmed term can't be overdue.
            if (selection.overdue
                && (row.confirmed.isEmpty() || Decimal(thisWeek) <= routines::term2days(row.confirmed)))
                continue;
            if (selection.ordered && row.purchaseOrder.isEmpty())
                continue;
            // Comes after the filters, so a row left out of the list gives no reminder, and before
            // the move below, which empties `row`. The balance is what is still to come: 100
            // ordered and 40 received gives 60.
            if (row.purchaseStatus == unconfirmed || row.purchaseStatus == delayed)
                out.reminders.push_back(
                    {row.supplier, row.supplierName, row.purchaseOrder, row.description, row.ordered - row.received,
                     row.purchaseStatus == unconfirmed ? QStringLiteral("Nog niet bevestigd")
                                                       : QStringLiteral("Bevestigde levertermijn overschreden"),
                     row.confirmed});
            out.rows.push_back(std::move(row));
        }
    }
    // Brings the reminders of one supplier together, by purchase order. Being stable, the sort
    // keeps the lines of one purchase order in the order they were found.
    std::stable_sort(out.reminders.begin(), out.reminders.end(), [](const Reminder& a, const Reminder& b) {
        return std::tie(a.supplier, a.purchaseOrder) < std::tie(b.supplier, b.purchaseOrder);
    });
    return out;
}

// Sort 1 is by planned week, 3 by product, other values by order number; equal weeks or products
// fall back on the order number. The sort is stable, so the components of an order stay in the
// order followUp() gave them. `rows` is not changed and must live only until the call returns.
std::unique_ptr<data::Cursor> followUpCursor(const std::vector<FollowUpRow>& rows, int sort)
{
    std::vector<const FollowUpRow*> sorted;
    sorted.reserve(rows.size());
    for (const FollowUpRow& r : rows)
        sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), [sort](const FollowUpRow* a, const FollowUpRow* b) {
        // Weeks in time as every list compares them: week 54 of a year lies between weeks 1 and 2 of the next.
        const int weekA = routines::WYDat(a->planWeek, a->planYear);
        const int weekB = routines::WYDat(b->planWeek, b->planYear);
        if (sort == 1 && weekA != weekB)
            return weekA < weekB;
        if (sort == 3 && a->product != b->product)
            return a->product < b->product;
        return a->order < b->order;
    });

    using data::FieldType;
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("sqlOrder"));
    // This table and the `values` array below are matched by position alone: 26 entries in each. A
    // column added, removed or moved in one needs the same change in the other, or the values land
    // in the wrong fields.
    const struct {
        const char* name;
        FieldType type;
        int width;
        int decimals;
    } fields[] = {
        {"or_nr", FieldType::Char, 8, 0},
        {"or_det", FieldType::Char, 6, 0},
        {"or_oms", FieldType::Char, 40, 0},
        {"or_bhnr", FieldType::Char, 8, 0},
        {"or_bhdet", FieldType::Char, 6, 0},
        {"or_prioriteit", FieldType::Numeric, 1, 0},
        {"or_bststatus", FieldType::Char, 1, 0},
        {"or_lvstatus", FieldType::Char, 1, 0},
        {"or_keyboard", FieldType::Char, 10, 0},
        {"or_cod", FieldType::Char, 8, 0},
        {"or_besteld", FieldType::Numeric, 10, 2},
        {"or_gelev", FieldType::Numeric, 10, 2},
        {"or_gevterm", FieldType::Char, 7, 0},
        {"or_bevterm", FieldType::Char, 7, 0},
        {"or_levdat", FieldType::Date, 0, 0},
        {"or_kboms", FieldType::Char, 50, 0},
        {"or_klt", FieldType::Char, 6, 0},
        {"or_klnaam", FieldType::Char, 30, 0},
        {"or_kbbesteld", FieldType::Numeric, 10, 0},
        {"or_actlevw", FieldType::Numeric, 2, 0},
        {"or_actlevj", FieldType::Numeric, 4, 0},
        {"or_bllevw", FieldType::Numeric, 2, 0},
        {"or_bllevj", FieldType::Numeric, 4, 0},
        {"or_bstdat", FieldType::Date, 0, 0},
        {"or_lev", FieldType::Char, 6, 0},
        {"or_levnaam", FieldType::Char, 30, 0},
    };
    for (const auto& f : fields)
        def->add(QString::fromLatin1(f.name), f.type, f.width, f.decimals);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("sqlOrder"));
    for (const FollowUpRow* r : sorted) {
        cursor->append();
        const Value values[] = {
            Value(QString()),
            Value(r->line),
            Value(r->description),
            Value(r->purchaseOrder),
            Value(r->purchaseLine),
            Value(Decimal(r->priority)),
            Value(r->purchaseStatus),
            Value(r->deliveryStatus),
            Value(r->product),
            Value(r->order),
            Value(r->ordered),
            Value(r->received),
            Value(r->wanted),
            Value(r->confirmed),
            Value(r->receivedOn),
            Value(r->productDescription),
            Value(r->customer),
            Value(r->customerName),
            Value(r->products),
            Value(Decimal(r->planWeek)),
            Value(Decimal(r->planYear)),
            Value(Decimal(r->promisedWeek)),
            Value(Decimal(r->promisedYear)),
            Value(r->purchaseDate),
            Value(r->supplier),
            Value(r->supplierName),
        };
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
            cursor->setValue(i, values[i]);
    }
    cursor->acceptChanges();
    cursor->goTop();
    return cursor;
}

// Writes one line per reminder under seven headings; the values in each line must stay in the
// order of the headings. The result tells whether the sheet could be written, and printFollowUp()
// turns false into a warning.
bool writeReminders(const QString& path, const std::vector<Reminder>& reminders)
{
    std::vector<std::vector<Value>> rows;
    rows.reserve(reminders.size());
    for (const Reminder& r : reminders)
        rows.push_back({Value(r.supplier), Value(r.supplierName), Value(r.purchaseOrder), Value(r.description),
                        Value(r.balance), Value(r.reason), Value(r.confirmed)});
    return files::writeSheet(path,
                             {QStringLiteral("am_lev"), QStringLiteral("am_levnaam"), QStringLiteral("am_bhnr"),
                              QStringLiteral("am_oms"), QStringLiteral("am_saldo"), QStringLiteral("am_reden"),
                              QStringLiteral("am_bevterm")},
                             rows);
}

// Made at the first call and kept for the whole run, so that records and controls built on these
// fields all refer to the same description.
const FollowUpChoices& followUpChoices()
{
    static const FollowUpChoices fields;
    return fields;
}

// The starting choices have "not received" ticked, so that without further input the list shows
// the components still to come.
data::Record defaultFollowUpChoices()
{
    data::Record r(followUpChoices());
    r.set(followUpChoices().ngelev, true);
    return r;
}

// `choices` must be a record on followUpChoices(), as its fields are read by that table's indexes.
// The tick for reminders is not part of the selection; printFollowUp() reads it itself, because it
// does not change which rows are found.
FollowUpSelection selectionOf(const data::Record& choices, const QString& order)
{
    const FollowUpChoices& c = followUpChoices();
    FollowUpSelection s;
    s.order = text::trim(order);
    s.openOrders = choices[c.openstaand];
    s.unconfirmed = choices[c.nbev];
    s.notReceived = choices[c.ngelev];
    s.overdue = choices[c.overtijd];
    s.week = whole(choices.value(c.week2.index));
    s.year = whole(choices.value(c.jaar2.index));
    s.ordered = choices[c.besteld];
    return s;
}

// Builds the page with the choices. Control names start with "fu_", which keeps them apart from
// other controls on the same form, and describe() must use the name given to the description box
// beside the order.
ui::layout::Node followUpPage(printing::ListPrintForm& form, QString& order)
{
    using namespace ui::layout;
    const FollowUpChoices& c = followUpChoices();
    // Takes caption and control name from the field itself, so a new choice needs just one line in
    // the form below.
    auto tick = [](const data::BoolField& f) {
        return ui::check(f, f.def().caption).editWhen(ui::EditWhen::Always).name(QStringLiteral("fu_") + f.name());
    };
    // Weeks and years are typed as they are read: without thousands separators.
    auto plain = [](const data::NumField& f) {
        return ui::number(f)
            .editWhen(ui::EditWhen::Always)
            .name(QStringLiteral("fu_") + f.name())
            .configure([](ui::Control& box) {
                // The thousands setting belongs to the text box type, so a control of another type
                // is left as it is.
                if (auto* b = dynamic_cast<ui::TextBox*>(&box))
                    b->thousands = false;
            });
    };
    return Column {
        Form {
            {"Order",
             Row {framework::keyBox(f_ordpx.or_cod, f_ordpx.code, form.session(), order)
                      .zeroFill(8)
                      .lookup(QStringLiteral("serord"))
                      .dataForm(QStringLiteral("order"))
                      .describe(QStringLiteral("fu_klnaam"), QStringLiteral("or_klnaam"))
                      .name(QStringLiteral("fu_order")),
                  framework::description(f_ordpx.or_klnaam).name(QStringLiteral("fu_klnaam"))}},
            {"", tick(c.openstaand)},
            {"", tick(c.nbev)},
            {"", tick(c.ngelev)},
            {"", tick(c.overtijd)},
            {"Tot planningsweek", Row {plain(c.week2), plain(c.jaar2), Stretch {}}},
            {"", tick(c.besteld)},
            {"", tick(c.aanmaning)},
        },
        Stretch {},
    };
}

// Gathers the rows, writes the reminders if ticked, and then prints. A sheet that can't be written
// gives a warning, but the list is printed all the same; the result is that of the print alone.
bool printFollowUp(printing::ListPrintForm& form, const data::Record& choices, const QString& order, const QDate& today)
{
    const int weeks = static_cast<int>(Decimal(session::sysvar()[session::sv.punctueellev]).toInt());
    FollowUp found = followUp(form.session(), selectionOf(choices, order), today, weeks);
    // When ticked, the sheet is written even if there are no reminders; it then has headings and
    // no lines.
    if (choices[followUpChoices().aanmaning]) {
        const session::App& app = session::app();
        // An explicitly set program folder goes before the one progdir() gives.
        const QString folder = app.programFolder.isEmpty() ? app.progdir() : app.programFolder;
        const QString path = QDir(folder).filePath(remindersFile);
        if (!writeReminders(path, found.reminders))
            ui::showMessage(QStringLiteral("Bestand kon niet worden aangemaakt : ") + QDir::toNativeSeparators(path),
                            ui::MessageType::Warning);
    }
    // Title value, layout and cursor are set before listRun(), the last step. The form's sort
    // number goes straight to followUpCursor(), so the form's sort orders must match its numbers:
    // 1 for the week, 3 for the product.
    form.values.insert(QStringLiteral("buffer1"), Value(QStringLiteral("Ordercomponenten detail")));
    form.rapport = QStringLiteral("opord");
    data::Cursor& rows = form.session().addCursor(followUpCursor(found.rows, form.volgorde));
    rows.goTop();
    return form.listRun();
}

} // namespace orv::production
