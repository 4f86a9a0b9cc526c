/*
 * Lists the contents of the product bins, or recomputes their value, stores it and lists that.
 * BinPrint::ok() chooses between the two paths: binContents() only reads, while revalueBins()
 * writes lines and products and passes its results to binValueCursor(). Both paths end in a cursor
 * named "sqlKeyboard", put in the form's session before listRun(). The number of the chosen sort
 * order goes unchanged to the sort functions, so the captions in the form must follow the values
 * of BinSort.
 */
#include "production/bins.h"

#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "orders/choices.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "production/rules.h"
#include "routines/scoped.h"
#include "schema/orders.h"

#include <QWidget>
#include <algorithm>
#include <map>

namespace orv::production {

using namespace orv::schema;
using data::Record;

// Joins the lines to their products, filters, and sorts in memory. The left join keeps a line
// whose product row is gone. A blank product code means no filter on product; otherwise only
// blanks at the end are dropped before comparing.
std::unique_ptr<data::Cursor> binContents(data::DataSession& session, const QString& product, bool leaveOutInWork,
                                          int sort)
{
    data::Query q(session.database());
    auto b = q.from(f_bakpx);
    const data::Query::TableRef k(&f_kbpx, QStringLiteral("kb"));
    q.leftJoin(f_kbpx, b.col(f_bakpx.bk_kb) == k.col(f_kbpx.kb_cod), k.alias());
    q.select(b.all()).select(k.all());
    if (!text::trim(product).isEmpty())
        q.where(b.col(f_bakpx.bk_kb) == Value(text::trimRight(product)));
    if (leaveOutInWork)
        q.where([](const Record& r) { return !r.value(QStringLiteral("kb_bew")).logical(); });
    auto rows = q.run(QStringLiteral("sqlKeyboard"));

    // Sorted here, so that the lines of a missing product (blank bin code) stand alike on every engine.
    std::vector<Record> sorted(rows->rows().begin(), rows->rows().end());
    auto field = [](const Record& r, const char* name) { return r.value(QString::fromLatin1(name)).text(); };
    // The key is bin code, product, line code. For a sort by product the first part is the same
    // empty text everywhere, so the product decides. The sort is stable: lines with equal keys
    // keep the order the query gave them.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Record& x, const Record& y) {
        const auto key = [&](const Record& r) {
            return std::make_tuple(sort == ByBin ? field(r, "kb_bak") : QString(), field(r, "bk_kb"),
                                   field(r, "bk_code"));
        };
        return key(x) < key(y);
    });
    // The records were copied to `sorted` above, so the cursor can be emptied and filled again in
    // the new order.
    rows->clear();
    for (Record& r : sorted)
        rows->addRow(std::move(r));
    rows->goTop();
    return rows;
}

namespace {

// What revalueBins() remembers of a bin line: the record number to find it again, the two factors
// of its value, and the value now stored, to see whether a write is needed.
struct Line {
    qint64 recno = 0;
    Decimal quantity;
    Decimal price;
    Decimal stored;
};

// Locks every row of the product's bin, or none: false when another holds one of them.
bool lockAll(data::WorkArea& products, qint64 product, data::WorkArea& lines, const std::vector<Line>& bin)
{
    std::vector<qint64> taken;
    // Unlocks just the lines locked by this call; the current position of `lines` moves along with
    // it.
    auto release = [&] {
        for (qint64 r : taken)
            if (lines.goTo(r))
                lines.unlock();
    };
    for (const Line& l : bin) {
        // A line that can't be found again counts as a failure, just like one held by another.
        if (!lines.goTo(l.recno) || !lines.tryLock()) {
            release();
            return false;
        }
        taken.push_back(l.recno);
    }
    // The product comes last, after its lines. With an empty bin this is the one lock that
    // decides.
    if (!products.goTo(product) || !products.tryLock()) {
        release();
        return false;
    }
    return true;
}

} // namespace

// Reads all lines and products first, then handles one product at a time: compute, lock, write,
// unlock. Each product has its own transaction, so one that is held elsewhere doesn't stop the
// rest. It is reported in `locked` and still listed with its computed value.
BinValues revalueBins(data::DataSession& session)
{
    BinValues out;
    routines::PrivateArea lines(session, f_bakpx);
    std::map<QString, std::vector<Line>> bins;
    lines->setOrder(f_bakpx.code.index);
    for (lines->goTop(); !lines->eof(); lines->skip()) {
        const Record& r = lines->current();
        // Grouped by the product code without trailing blanks, the same form in which the products
        // look up their bin below. Lines whose code matches no product are not looked up, so they
        // are neither valued nor written.
        bins[text::trimRight(r[f_bakpx.bk_kb])].push_back(
            {lines->recno(), r[f_bakpx.bk_aant], r[f_bakpx.bk_prijs], r[f_bakpx.bk_totaal]});
    }

    routines::PrivateArea products(session, f_kbpx);
    products->setOrder(f_kbpx.code.index);
    // Copied aside because the loop below moves the products area around to lock and write.
    std::vector<std::pair<qint64, Record>> all;
    for (products->goTop(); !products->eof(); products->skip())
        all.emplace_back(products->recno(), products->current());

    for (const auto& [recno, p] : all) {
        const QString code = text::trimRight(p[f_kbpx.kb_cod]);
        // A product without lines gets the empty list: its value adds up to 0, and a stored value
        // other than 0 is still replaced.
        const auto found = bins.find(code);
        const std::vector<Line> none;
        const std::vector<Line>& bin = found == bins.end() ? none : found->second;
        const Decimal coefficient = p[f_kbpx.kb_coef];
        BinValue v;
        v.bin = text::trimRight(QString(p[f_kbpx.kb_bak]).left(6));
        v.product = code;
        v.switchName = text::trimRight(QString(p[f_kbpx.kb_swtoms]).left(40));
        v.coefficient = coefficient;
        v.secondCoefficient = p[f_kbpx.kb_vcoeff];
        std::vector<std::pair<qint64, Decimal>> values;
        // `value` adds up the line values from binLineValue(), `cost` the plain quantity x price.
        // Only lines whose value differs from the stored one are kept for writing.
        for (const Line& l : bin) {
            const Decimal value = binLineValue(l.quantity, l.price, coefficient);
            v.value += value;
            v.cost += l.quantity * l.price;
            if (value != l.stored)
                values.emplace_back(l.recno, value);
        }
        // The second coefficient is a percentage of the whole cost, rounded once at the end: a
        // cost of 12.345 at 50 gives 6.1725, so 6.17. Rounding per line could give another total.
        v.secondValue = (v.cost * v.secondCoefficient / 100).round(2);

        // Takes the unchanged lines too, so that the product's total is not stored while another
        // station holds a line it is made of.
        if (!lockAll(*products, recno, *lines, bin)) {
            out.locked << code;
        } else {
            // Line values and product value are committed together, so the stored total does not
            // part from its lines halfway.
            data::Transaction tx(session.database());
            for (const auto& [line, value] : values)
                if (lines->goTo(line))
                    lines->set(f_bakpx.bk_totaal, value);
            // The product row is written only when its value really changes.
            if (products->goTo(recno) && Decimal(products->current()[f_kbpx.kb_waarde]) != v.value)
                products->set(f_kbpx.kb_waarde, v.value);
            tx.commit();
            // The locks are let go after the commit, so whoever takes them next finds the new
            // values in place. The whole bin is released, not just the lines that were written.
            for (const Line& l : bin)
                if (lines->goTo(l.recno))
                    lines->unlock();
            if (products->goTo(recno))
                products->unlock();
        }
        // Products without lines were brought up to date above but do not appear in the list.
        if (!bin.empty())
            out.rows.push_back(std::move(v));
    }
    return out;
}

// Sorts pointers, so `rows` itself stays in its order; the values are then put in the cursor,
// which doesn't need `rows` afterwards. Any sort other than ByBin is by product.
std::unique_ptr<data::Cursor> binValueCursor(const std::vector<BinValue>& rows, int sort)
{
    std::vector<const BinValue*> sorted;
    for (const BinValue& r : rows)
        sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), [sort](const BinValue* a, const BinValue* b) {
        if (sort == ByBin && a->bin != b->bin)
            return a->bin < b->bin;
        return a->product < b->product;
    });
    using data::FieldType;
    // The setValue() numbers below follow this order: 3 is the cost, 5 the value at the first
    // coefficient, 7 the value at the second.
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("sqlKeyboard"));
    def->add(QStringLiteral("cur_baknr"), FieldType::Char, 6);
    def->add(QStringLiteral("cur_keyboard"), FieldType::Char, 10);
    def->add(QStringLiteral("cur_omsswitch"), FieldType::Char, 40);
    def->add(QStringLiteral("cur_bakwaarde"), FieldType::Numeric, 14, 4);
    def->add(QStringLiteral("cur_coef"), FieldType::Numeric, 8, 4);
    def->add(QStringLiteral("cur_restwaarde"), FieldType::Numeric, 14, 4);
    def->add(QStringLiteral("cur_vcoef"), FieldType::Numeric, 8, 4);
    def->add(QStringLiteral("cur_vrestwaarde"), FieldType::Numeric, 14, 4);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("sqlKeyboard"));
    for (const BinValue* r : sorted) {
        cursor->append();
        cursor->setValue(0, Value(r->bin));
        cursor->setValue(1, Value(r->product));
        cursor->setValue(2, Value(r->switchName));
        cursor->setValue(3, Value(r->cost));
        cursor->setValue(4, Value(r->coefficient));
        cursor->setValue(5, Value(r->value));
        cursor->setValue(6, Value(r->secondCoefficient));
        cursor->setValue(7, Value(r->secondValue));
    }
    cursor->acceptChanges();
    cursor->goTop();
    return cursor;
}

namespace {

// Describes the form's own tick box as a table field, so that it can be shown and bound like a
// field of a real table.
struct BinChoices : data::TableDef {
    BinChoices() : TableDef("_bakkeuzes", "Keuzes bakjes") { }
    data::BoolField nbewerking = logical("nbewerking", "Goederen in bewerking niet afdrukken");
};
// One instance for the whole program. BinPrint::bind() recognises the table by its address, so a
// second instance would not be recognised.
const BinChoices& binChoices()
{
    static const BinChoices fields;
    return fields;
}

} // namespace

BinPrint::BinPrint() : ListPrintForm(QStringLiteral("prtbak")), choices(binChoices())
{
    using namespace ui::layout;
    rapport = QStringLiteral("bak");
    Node contents = Column {
        Form {
            {"Keyboard",
             Row {framework::keyBox(f_kbpx.kb_cod, f_kbpx.code, session(), keyboard)
                      .mask(f_kbpx.codeMask)
                      .lookup(QStringLiteral("serkb"))
                      .dataForm(QStringLiteral("eindfab"))
                      .describe(QStringLiteral("kb_swtoms"), QStringLiteral("kb_swtoms"))
                      .with([](framework::KeyInput& k) { k.upperCase = true; })
                      .name(QStringLiteral("keyboard")),
                  framework::description(f_kbpx.kb_swtoms)
                      .name(QStringLiteral("kb_swtoms"))
                      .configure([](ui::Control& box) {
                          // Wide enough for a product's whole switch description.
                          if (QWidget* w = box.widget())
                              w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 44);
                      })}},
            {"",
             ui::check(binChoices().nbewerking, QStringLiteral("Goederen in bewerking niet afdrukken"))
                 .editWhen(ui::EditWhen::Always)
                 .name(QStringLiteral("nbewerking"))},
        },
        Stretch {},
    };
    Node values = Column {
        ui::label(QStringLiteral("De waarde van elk bakje wordt herberekend en bewaard.")),
        Stretch {},
    };
    // The order counts: ok() takes list 2 as the value list, and sort orders 1 and 2 must stay
    // ByProduct and ByBin.
    listTypes = {{QStringLiteral("Inhoud bakjes"), contents}, {QStringLiteral("Lijst waarde bakjes"), values}};
    sortOrders = {QStringLiteral("Keyboard"), QStringLiteral("Baknr")};
}

// The product code passed by the caller is in place before the base sets up the form. The caption
// comes after it, as a name set by the base would otherwise replace it.
bool BinPrint::init()
{
    keyboard = text::trimRight(parameter(0).text());
    if (!ListPrintForm::init())
        return false;
    setCaption(QStringLiteral("Afdrukken bakjes"));
    return true;
}

// Fields of the choices table are tied to the record `choices`; the rest goes to the base.
std::unique_ptr<ui::Binding> BinPrint::bind(const ui::FieldRef& field)
{
    return field.table == &binChoices() ? orders::bindChoice(choices, field) : ListPrintForm::bind(field);
}

// When writebuffer() refuses, it stops before anything is computed or stored. For the value list
// the new values are committed before listRun(), so they stay stored whatever the print returns.
bool BinPrint::ok()
{
    if (!writebuffer())
        return false;
    if (lijst == 2) {
        rapport = QStringLiteral("bakjes");
        const BinValues valued = revalueBins(session());
        session().addCursor(binValueCursor(valued.rows, volgorde));
        const bool printed = listRun();
        // The list shows their values all the same; the clerk is told which were not stored.
        if (!valued.locked.isEmpty())
            ui::showMessage(QStringLiteral("De waarde van deze eindfabrikaten werd niet bewaard, ze worden "
                                           "momenteel gewijzigd :\n")
                                + valued.locked.join(QLatin1Char('\n')),
                            ui::MessageType::Warning);
        return printed;
    } else {
        // Set again on each run, because an earlier value list on the same form leaves "bakjes"
        // here.
        rapport = QStringLiteral("bak");
        session().addCursor(binContents(session(), keyboard, choices[binChoices().nbewerking], volgorde));
    }
    return listRun();
}

} // namespace orv::production
