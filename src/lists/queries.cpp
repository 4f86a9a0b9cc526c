/*
 * Turns the selections of the list screens into database queries and returns the rows as a cursor
 * the caller owns. Some lists hand back the joined rows as the query gave them; others walk those
 * rows, compute prices, margins or totals, and fill a second cursor with columns of its own.
 * Joined rows are read by field name and computed rows are written by column position, so a column
 * list and the setValue calls below it must change together. Joins for names and descriptions are
 * left joins, which keep a line whose article, customer or supplier is not found.
 */
#include "lists/queries.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/dates.h"
#include "routines/prices.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "schema/suppliers.h"

#include <map>

namespace orv::lists {

using data::Cond;
using data::Cursor;
using data::CursorDef;
using data::FieldType;
using data::Query;
using data::Record;
using namespace orv::schema;

namespace {

// A join condition needs the reference before the table is joined, so it is made here and its
// alias is then handed to leftJoin. The reference holds a pointer to the table definition, which
// has to outlive it.
Query::TableRef ref(const data::TableDef& t, const char* alias)
{
    return {&t, QString::fromLatin1(alias)};
}

// A cursor of its own fields, filled row by row from the values of a routine.
struct Column {
    QString name;
    FieldType type;
    // Stays 0 for a type that needs no width, such as the date column of the movement list.
    int width = 0;
    int decimals = 0;
};

// The order of the columns fixes the indexes used with setValue later, the first column being 0.
// Inserting one in the middle shifts each index after it.
std::unique_ptr<Cursor> emptyCursor(const QString& alias, const std::vector<Column>& columns)
{
    auto def = std::make_unique<CursorDef>(alias);
    for (const Column& c : columns)
        def->add(c.name, c.type, c.width, c.decimals);
    return std::make_unique<Cursor>(std::move(def), alias);
}

// A field of a query's row, found by its name (the row is the cursor's, not the table's).
template <class T> T at(const Record& r, const data::Field<T>& f)
{
    const Value& v = r.value(f.name());
    // Chosen at compile time from the field's own value type. The last branch takes what is left
    // to be a date, so a field of a further type needs a branch of its own.
    if constexpr (std::is_same_v<T, QString>)
        return v.text();
    else if constexpr (std::is_same_v<T, Decimal>)
        return v.number();
    else if constexpr (std::is_same_v<T, bool>)
        return v.logical();
    else
        return v.date();
}

// Fixed widths keep the two parts apart: group "A" with code "BC" and group "AB" with code "C"
// would both read "ABC" if simply joined. The padding also makes a map sorted on this key run by
// group and then by code.
QString key(const Record& r, const data::TextField& group, const data::TextField& code)
{
    return text::padRight(at(r, group), 3) + text::padRight(at(r, code), 25);
}

// The number a price unit begins with ("100", "100 st"); 0 for a unit that is a word ("KG").
Decimal unitCount(const QString& unit)
{
    const QString t = text::trim(unit);
    qsizetype n = 0;
    // Stops at the first character that is neither a digit nor a point, so "100 st" yields "100"
    // and "KG" an empty text. What Decimal cannot parse becomes 0, which the caller must take as
    // "no count" and not use as a divisor.
    while (n < t.size() && (t.at(n).isDigit() || t.at(n) == QLatin1Char('.')))
        ++n;
    return Decimal::parse(t.left(n)).value_or(Decimal());
}

} // namespace

// ---------------------------------------------------------------- sales statistics

const QStringList& statColumns()
{
    // These are fixed field names, not a statement about the calendar: position i receives the
    // period that RelMonth numbers i + 1, so ST_Feb holds period 2 in a weekly list too. The order
    // must match the col array in salesStatistics.
    static const QStringList names {QStringLiteral("ST_Diz"), QStringLiteral("ST_Feb"), QStringLiteral("ST_Mrt"),
                                    QStringLiteral("ST_Apr"), QStringLiteral("ST_Mei"), QStringLiteral("ST_Jun"),
                                    QStringLiteral("ST_Jul"), QStringLiteral("ST_Aug"), QStringLiteral("ST_Sep"),
                                    QStringLiteral("ST_Okt"), QStringLiteral("ST_Nov"), QStringLiteral("ST_Dec")};
    return names;
}

// The date from which the twelve columns are counted. A weekly list takes the last day of the
// chosen week: with firstWeek on the 1st of a month and week 3, that is 3 * 7 - 1 = 20 days later,
// the 21st. The other kinds take the from date as it stands.
QDate statReference(const StatSelection& s)
{
    if (weekly(s.kind))
        return s.firstWeek.addDays(qint64(s.week) * 7 - 1);
    return s.from;
}

std::unique_ptr<Cursor> salesStatistics(data::Database& db, const StatSelection& s)
{
    const QDate reference = statReference(s);
    const bool weeks = weekly(s.kind);
    // A weekly list looks back 12 * 7 = 84 days from the reference, the others look forward 365
    // days. Both ends are included, so the query covers 85 or 366 days; the check on the column
    // number further down decides what is counted.
    const QDate first = weeks ? reference.addDays(-84) : reference;
    const QDate last = weeks ? reference : reference.addDays(365);
    const QString group = text::trimRight(s.group);
    const QString article = text::trimRight(s.article);
    // A customer left in the selection is ignored unless the statistic is split per customer;
    // otherwise totals per article would cover one customer without showing it.
    const QString customer = perCustomer(s.kind) ? text::trim(s.customer) : QString();

    Query q(db);
    auto h = q.from(f_fhpx, QStringLiteral("h"));
    auto a = ref(f_arpx, "a");
    q.leftJoin(f_arpx, a.col(f_arpx.ar_grc) == h.col(f_fhpx.fh_gro) && a.col(f_arpx.ar_cod) == h.col(f_fhpx.fh_art),
               a.alias());
    auto k = ref(klpx, "k");
    q.leftJoin(klpx, k.col(klpx.kl_cod) == h.col(f_fhpx.fh_klt), k.alias());
    Cond where = h.col(f_fhpx.fh_dat) >= Value(first) && h.col(f_fhpx.fh_dat) <= Value(last);
    if (!customer.isEmpty())
        where = where && h.col(f_fhpx.fh_klt) == Value(customer);
    // The article narrows the selection inside a chosen group. With a blank group it is ignored.
    if (!group.isEmpty()) {
        where = where && h.col(f_fhpx.fh_gro) == Value(group);
        if (!article.isEmpty())
            where = where && h.col(f_fhpx.fh_art) == Value(article);
    }
    q.where(where);
    // Lines without an article never count.
    q.where([](const Record& r) { return !text::trim(r.value(f_fhpx.fh_art.name()).text()).isEmpty(); });
    // Date comes first because the first line met for a row supplies its name and description:
    // these are taken from the oldest sale in the period.
    q.orderBy(h.col(f_fhpx.fh_dat))
        .orderBy(h.col(f_fhpx.fh_dok))
        .orderBy(h.col(f_fhpx.fh_nrf))
        .orderBy(h.col(f_fhpx.fh_rnr))
        .orderBy(h.col(f_fhpx.fh_det));
    // Fields looped over together must have the same type to form one list of pointers, so the
    // date and the logical field are selected by themselves.
    for (const auto* f :
         {&f_fhpx.fh_dok, &f_fhpx.fh_klt, &f_fhpx.fh_gro, &f_fhpx.fh_art, &f_fhpx.fh_oms, &f_fhpx.fh_ehc})
        q.select(h.col(*f));
    q.select(h.col(f_fhpx.fh_dat));
    for (const auto* f : {&f_fhpx.fh_aan, &f_fhpx.fh_bedbf, &f_fhpx.fh_stuks})
        q.select(h.col(*f));
    q.select(h.col(f_fhpx.fh_hoev)).select(a.col(f_arpx.ar_gew)).select(k.col(klpx.kl_cod)).select(k.col(klpx.kl_nam));
    auto lines = q.run(QStringLiteral("_statlines"));

    struct Row {
        QString klant, naam, grc, art, oms;
        Decimal col[12];
        Decimal tot;
    };
    std::map<QString, Row> rows;
    for (lines->goTop(); !lines->eof(); lines->skip()) {
        const Record& l = lines->current();
        Decimal quantity = at(l, f_fhpx.fh_aan);
        // A line without a quantity counts as one, so its amount is not lost. The division by the
        // unit comes after this: 250 at "100 st" becomes 2.5, and at a price of 12 the line is
        // worth 30.
        if (quantity.isZero())
            quantity = Decimal(1);
        const Decimal unit = unitCount(at(l, f_fhpx.fh_ehc));
        if (unit > Decimal())
            quantity = quantity / unit;
        Decimal value;
        switch (s.value) {
        case StatValue::Prices:
            value = Decimal(at(l, f_fhpx.fh_bedbf)) * quantity;
            break;
        case StatValue::Quantities: {
            const Decimal weight = at(l, f_arpx.ar_gew);
            // A zero weight would wipe the line out, so the plain quantity counts instead. A
            // weight of 0.5 turns 2.5 into 1.25.
            value = s.weights && !weight.isZero() ? quantity * weight : quantity;
            break;
        }
        case StatValue::Pieces:
            // Lines flagged by fh_hoev take their pieces from fh_stuks as stored, without division
            // by the unit. For the others the quantity worked out above stands.
            value = at(l, f_fhpx.fh_hoev) ? Decimal(at(l, f_fhpx.fh_stuks)) : quantity;
            break;
        }
        // Credit-note lines are stored as sold; they take back what the invoice counted.
        if (text::trim(at(l, f_fhpx.fh_dok)) == QLatin1String("K"))
            value = -value;
        const int c = routines::RelMonth(at(l, f_fhpx.fh_dat), reference, weeks);
        const QString article = key(l, f_fhpx.fh_gro, f_fhpx.fh_art);
        // The map's sort order becomes the order of the finished list, so the customer, padded to
        // six, goes in front when rows are split per customer. Without it, sales of one article to
        // different customers would share a row.
        const QString rowKey = perCustomer(s.kind) ? text::padRight(at(l, f_fhpx.fh_klt), 6) + article : article;
        auto [it, created] = rows.try_emplace(rowKey);
        Row& row = it->second;
        // Filled in once, from the first line of the row. When the statistic is not split per
        // customer, klant and naam are those of the first buyer found and do not describe the
        // whole row.
        if (created) {
            row.klant = at(l, f_fhpx.fh_klt);
            // An empty kl_cod after the left join tells that no customer record matched. Such
            // sales remain in the list as ONBEKEND.
            const bool known = !text::trim(at(l, klpx.kl_cod)).isEmpty();
            row.naam = known ? QString(at(l, klpx.kl_nam)) : QStringLiteral("ONBEKEND");
            row.grc = at(l, f_fhpx.fh_gro);
            row.art = article;
            row.oms = at(l, f_fhpx.fh_oms);
        }
        // The check guards the array and keeps other periods out of the total as well as the
        // columns. Rounding follows each addition: three amounts of 0.004 give 0.00, not 0.01, so
        // moving it to the end would change figures.
        if (c >= 1 && c <= 12) {
            row.col[c - 1] = (row.col[c - 1] + value).round(2);
            row.tot = (row.tot + value).round(2);
        }
    }

    // Positions 0 to 4 are the texts, 5 to 16 the twelve periods and 17 the total. The loop that
    // fills the records relies on them.
    std::vector<Column> columns {{QStringLiteral("ST_Klant"), FieldType::Char, 6},
                                 {QStringLiteral("ST_KlantNaam"), FieldType::Char, 30},
                                 {QStringLiteral("ST_Grc"), FieldType::Char, 3},
                                 {QStringLiteral("ST_Art"), FieldType::Char, 28},
                                 {QStringLiteral("ST_Oms"), FieldType::Char, 45}};
    for (const QString& name : statColumns())
        columns.push_back({name, FieldType::Numeric, 12, 2});
    columns.push_back({QStringLiteral("ST_Tot"), FieldType::Numeric, 12, 2});
    auto cursor = emptyCursor(QStringLiteral("Statistiek"), columns);
    for (const auto& [k, row] : rows) {
        Record r(cursor->table());
        r.setValue(0, Value(row.klant));
        r.setValue(1, Value(row.naam.left(30)));
        r.setValue(2, Value(row.grc));
        r.setValue(3, Value(row.art));
        r.setValue(4, Value(row.oms.left(45)));
        for (int i = 0; i < 12; ++i)
            r.setValue(5 + i, Value(row.col[i]));
        r.setValue(17, Value(row.tot));
        cursor->addRow(r);
    }
    cursor->goTop();
    return cursor;
}

// ---------------------------------------------------------------- article lists

namespace {

// The articles of the common selection in the chosen order, joined with group and supplier.
struct ArticleQuery {
    Query q;
    Query::TableRef a, g, l;
};

// Adds the conditions and the order shared by the article lists to a query that already holds the
// articles as a and their groups as g. With hidden set and no group chosen, groups marked gr_nafd
// are left out; the price statistic passes false and keeps them.
void selectArticles(Query& q, const Query::TableRef& a, const Query::TableRef& g, const ArticleSelection& s,
                    bool hidden)
{
    const QString group = text::trimRight(s.group);
    const QString article = text::trimRight(s.article);
    std::optional<Cond> where;
    // Ties each condition to the former ones with "and". While none has been added, where stays
    // empty and the query gets no filter.
    auto add = [&](const Cond& c) { where = where ? *where && c : c; };
    // The code is matched by its beginning: "12" finds "12", "120" and "12A". The group must match
    // exactly.
    if (!article.isEmpty()) {
        add(a.col(f_arpx.ar_grc) == Value(group));
        add(beginsWith(a.col(f_arpx.ar_cod), Value(article)));
    } else if (!group.isEmpty()) {
        add(a.col(f_arpx.ar_grc) == Value(group));
    }
    if (!text::trim(s.type).isEmpty())
        add(a.col(f_arpx.ar_type) == Value(text::trim(s.type)));
    // Without a chosen group the groups kept off the lists, and articles of no group, are left out.
    if (hidden && group.isEmpty())
        add(g.col(f_grpx.gr_cod) != Value(QString()) && g.col(f_grpx.gr_nafd) != Value(true));
    if (s.list == ArticleList::Stock) {
        add(a.col(f_arpx.ar_voorraad) == Value(true));
        // Compares two columns of the same row as raw SQL text, so it depends on the articles
        // having the alias a. An article standing exactly at its minimum is listed too.
        if (s.underMinimum)
            add(Cond::raw(QStringLiteral("a.ar_vor <= a.ar_min")));
    }
    if (where)
        q.where(*where);
    q.orderBy(a.col(f_arpx.ar_grc));
    q.orderBy(s.order == ArticleOrder::Code ? a.col(f_arpx.ar_cod) : a.col(f_arpx.ar_omn));
    // Settles the order among articles of one group that have the same description.
    q.orderBy(a.col(f_arpx.ar_cod));
}

} // namespace

std::unique_ptr<Cursor> articleList(data::Database& db, const ArticleSelection& s)
{
    Query q(db);
    // The special prices start from their own table, with the customer as the sole selection:
    // group, article, type and order settings have no effect in this branch.
    if (s.list == ArticleList::CustomerPrices) {
        auto o = q.from(f_oprpx, QStringLiteral("o"));
        auto a = ref(f_arpx, "a");
        q.leftJoin(f_arpx,
                   a.col(f_arpx.ar_grc) == o.col(f_oprpx.op_grc) && a.col(f_arpx.ar_cod) == o.col(f_oprpx.op_art),
                   a.alias());
        auto k = ref(klpx, "k");
        q.leftJoin(klpx, k.col(klpx.kl_cod) == o.col(f_oprpx.op_klt), k.alias());
        auto m = ref(mntpx, "m");
        q.leftJoin(mntpx, m.col(mntpx.mt_cod) == o.col(f_oprpx.op_munt), m.alias());
        if (!text::trim(s.customer).isEmpty())
            q.where(o.col(f_oprpx.op_klt) == Value(text::trim(s.customer)));
        q.orderBy(o.col(f_oprpx.op_klt)).orderBy(o.col(f_oprpx.op_grc)).orderBy(o.col(f_oprpx.op_art));
        q.select(o.all()).select(a.all()).select(k.all()).select(m.all());
        return q.run(QStringLiteral("sqlArt"));
    }
    auto a = q.from(f_arpx, QStringLiteral("a"));
    auto g = ref(f_grpx, "g");
    q.leftJoin(f_grpx, g.col(f_grpx.gr_cod) == a.col(f_arpx.ar_grc), g.alias());
    auto l = ref(lvpx, "l");
    q.leftJoin(lvpx, l.col(lvpx.lv_cod) == a.col(f_arpx.ar_lev), l.alias());
    q.select(a.all()).select(g.all()).select(l.all());
    if (s.list == ArticleList::Compositions) {
        auto c = ref(f_sarpx, "c");
        // An article gets one row for each line of the composition its ar_link names, and a single
        // row when there is none. The test on an empty link belongs in the join: in the where
        // clause it would drop the articles without a composition, and without it a blank link
        // could match a blank sar_cod.
        q.leftJoin(f_sarpx,
                   c.col(f_sarpx.sar_cod) == a.col(f_arpx.ar_link) && a.col(f_arpx.ar_link) != Value(QString()),
                   c.alias());
        q.select(c.all());
    }
    selectArticles(q, a, g, s, true);
    // Added after the shared order, so that it sorts the composition lines within one article.
    // Placed earlier it would scatter the lines of an article over the list.
    if (s.list == ArticleList::Compositions)
        q.orderBy(ref(f_sarpx, "c").col(f_sarpx.sar_lnr));
    return q.run(QStringLiteral("sqlArt"));
}

// Gives each article one row per usable price category, in the order the categories are passed in.
// toBase receives a currency code and an amount and has to return the amount in the currency of
// the sales prices, because those are compared with it unconverted.
std::unique_ptr<Cursor> priceStatistic(data::Database& db, const ArticleSelection& s,
                                       const std::vector<PriceCategory>& categories,
                                       const std::function<Decimal(const QString&, const Decimal&)>& toBase)
{
    Query q(db);
    auto a = q.from(f_arpx, QStringLiteral("a"));
    auto g = ref(f_grpx, "g");
    q.leftJoin(f_grpx, g.col(f_grpx.gr_cod) == a.col(f_arpx.ar_grc), g.alias());
    auto p = ref(f_artpg, "p");
    q.leftJoin(f_artpg, p.col(f_artpg.ap_cod) == a.col(f_arpx.ar_prgroep), p.alias());
    q.select(a.all()).select(g.col(f_grpx.gr_oms)).select(p.col(f_artpg.ap_oms));
    // The copy carries a list kind without stock conditions, so selectArticles skips the stock
    // filters whatever list the caller had chosen.
    ArticleSelection all = s;
    all.list = ArticleList::Margins;
    selectArticles(q, a, g, all, false);
    auto articles = q.run(QStringLiteral("_articles"));

    auto cursor = emptyCursor(QStringLiteral("sqlPrijs"),
                              {{QStringLiteral("CA_Groep"), FieldType::Char, 30},
                               {QStringLiteral("CA_Artikel"), FieldType::Char, 28},
                               {QStringLiteral("CA_Oms"), FieldType::Char, 45},
                               {QStringLiteral("CA_Type"), FieldType::Char, 20},
                               {QStringLiteral("CA_Akp"), FieldType::Numeric, 13, 3},
                               {QStringLiteral("CA_Vkp"), FieldType::Numeric, 13, 3},
                               {QStringLiteral("CA_Vast"), FieldType::Numeric, 13, 3},
                               {QStringLiteral("CA_MarBed"), FieldType::Numeric, 13, 3},
                               // Wide enough for every margin: a loss of 100 % or a mark-up of
                               // thousands of percent is printed, not refused.
                               {QStringLiteral("CA_MarPer"), FieldType::Numeric, 10, 2}});
    for (articles->goTop(); !articles->eof(); articles->skip()) {
        const Record& r = articles->current();
        const Decimal purchase = routines::MinPercent(toBase(text::trim(at(r, f_arpx.ar_munt)), at(r, f_arpx.ar_akpvv)),
                                                      at(r, f_arpx.ar_kort));
        const QString name
            = (text::trimRight(at(r, f_arpx.ar_grc)) + QLatin1Char('/') + text::trimRight(at(r, f_arpx.ar_cod)))
                  .left(28);
        int position = 0;
        for (const PriceCategory& c : categories) {
            // The code doubles as an index: categories 1 to 9 read elements 0 to 8 of vkp and
            // avkp. Text that is not a number converts to 0 and is skipped too. This happens
            // before position is raised, so a skipped category leaves no gap in the descriptions.
            const int n = c.code.toInt();
            if (n < 1 || n > 9)
                continue;
            const Decimal sale = at(r, f_arpx.vkp[size_t(n - 1)]);
            const Decimal fixed = at(r, f_arpx.avkp[size_t(n - 1)]);
            // A fixed price, when there is one, takes the place of the sales price. With a
            // purchase price of 80, a sales price of 100 and no fixed price the margin is 20; a
            // fixed price of 90 makes it 10.
            const Decimal margin = (fixed.isZero() ? sale : fixed) - purchase;
            // Keeping the divisor at 1 or more rules out a division by zero for an article without
            // a purchase price. At 80 a margin of 20 gives 25 %; at 0.50 a margin of 1.50 is
            // divided by 1 and gives 150 %.
            const Decimal divisor = purchase > Decimal(1) ? purchase : Decimal(1);
            QString description;
            // The rows of one article share this column for different texts: its description on
            // the first, its price group on the second, its last change on the third, nothing
            // after that. With fewer than three categories the later texts do not appear.
            if (position == 0)
                description = at(r, f_arpx.ar_omn);
            else if (position == 1)
                description = at(r, f_artpg.ap_oms);
            else if (position == 2)
                description = QStringLiteral("Laatst gewijzigd : ")
                    + QDate(at(r, f_arpx.ar_datw)).toString(QStringLiteral("dd/MM/yyyy"));
            ++position;
            Record row(cursor->table());
            row.setValue(0, Value(QString(at(r, f_grpx.gr_oms)).left(30)));
            row.setValue(1, Value(name));
            row.setValue(2, Value(description.left(45)));
            row.setValue(3, Value(c.name.left(20)));
            row.setValue(4, Value(purchase.round(3)));
            row.setValue(5, Value(sale.round(3)));
            row.setValue(6, Value(fixed.round(3)));
            row.setValue(7, Value(margin.round(3)));
            row.setValue(8, Value((margin / divisor * Decimal(100)).round(2)));
            cursor->addRow(row);
        }
    }
    cursor->goTop();
    return cursor;
}

// Sets each variant beside the standard article of its group, with both prices in one category and
// their difference. The articles are read into a map beforehand, so the rows find theirs without a
// query each.
std::unique_ptr<Cursor> variantPrices(data::DataSession& session, const PriceCategory& category,
                                      const routines::PriceSettings& settings)
{
    data::Database& db = session.database();
    // The articles the groups name, standard and variant alike, by their key.
    std::map<QString, Record> articles;
    // Runs once for the standard articles and once for the variants. The inner join leaves out a
    // group and code with no article behind them.
    const auto named = [&](const data::TableDef& by, const data::TextField& group, const data::TextField& code) {
        Query a(db);
        auto art = a.from(f_arpx, QStringLiteral("a"));
        const Query::TableRef naming(&by, QStringLiteral("b"));
        a.join(by, naming.col(group) == art.col(f_arpx.ar_grc) && naming.col(code) == art.col(f_arpx.ar_cod),
               naming.alias());
        a.select(art.all());
        auto rows = a.run(QStringLiteral("_variant_articles"));
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            // The price routine is handed an article record, so the row is copied into one laid
            // out as f_arpx. The copy goes by position and needs the article's fields to be the
            // whole selection, in table order.
            Record r(f_arpx);
            for (int i = 0; i < f_arpx.fieldCount(); ++i)
                r.load(i, rows->current().value(i));
            // An article named by several groups, or both as standard and as variant, comes back
            // more than once; the first copy is kept.
            articles.try_emplace(key(r, f_arpx.ar_grc, f_arpx.ar_cod), r);
        }
    };
    named(f_proppx, f_proppx.pr_grc, f_proppx.pr_art);
    named(f_pdefpx, f_pdefpx.wk_grc, f_pdefpx.wk_art);
    const std::map<QString, Decimal> promotions = routines::runningPromotions(session, settings);
    const int n = category.code.toInt();
    // An article missing from the map is priced 0. Promotions are looked up by the key without its
    // trailing spaces, whereas the articles map uses the padded key; mixing the two would miss
    // entries.
    const auto price = [&](const QString& article) {
        const auto it = articles.find(article);
        if (it == articles.end())
            return Decimal();
        const auto promotion = promotions.find(text::trimRight(article));
        return routines::categoryPrice(settings, it->second, n,
                                       promotion == promotions.end() ? Decimal() : promotion->second);
    };

    Query q(db);
    auto p = q.from(f_proppx, QStringLiteral("p"));
    auto a = ref(f_arpx, "a");
    q.leftJoin(f_arpx, a.col(f_arpx.ar_grc) == p.col(f_proppx.pr_grc) && a.col(f_arpx.ar_cod) == p.col(f_proppx.pr_art),
               a.alias());
    auto v = ref(f_pdefpx, "v");
    // A group without variants still gives one row, with the fields of v empty. A group with three
    // variants gives three rows, each repeating the standard article.
    q.leftJoin(f_pdefpx, v.col(f_pdefpx.wk_groep) == p.col(f_proppx.pr_cod), v.alias());
    // The joined article's code, under a name of its own, serves as a mark: it is empty when the
    // standard article was not found.
    q.select(p.all()).select(a.col(f_arpx.ar_cod), QStringLiteral("found")).select(v.all());
    q.orderBy(p.col(f_proppx.pr_cod)).orderBy(v.col(f_pdefpx.wk_code));
    auto rows = q.run(QStringLiteral("_variants"));

    auto cursor = emptyCursor(QStringLiteral("PrijsLijst"),
                              {{QStringLiteral("PR_Cod"), FieldType::Char, 6},
                               {QStringLiteral("PR_Groep"), FieldType::Char, 30},
                               {QStringLiteral("PR_Type"), FieldType::Char, 20},
                               {QStringLiteral("PR_StGrc"), FieldType::Char, 3},
                               {QStringLiteral("PR_StArt"), FieldType::Char, 25},
                               {QStringLiteral("PR_StArtOms"), FieldType::Char, 40},
                               {QStringLiteral("PR_StPrijs"), FieldType::Numeric, 12, 2},
                               {QStringLiteral("PR_Grc"), FieldType::Char, 3},
                               {QStringLiteral("PR_Art"), FieldType::Char, 25},
                               {QStringLiteral("PR_Oms"), FieldType::Char, 40},
                               {QStringLiteral("PR_Prijs"), FieldType::Numeric, 12, 2},
                               {QStringLiteral("PR_Opleg"), FieldType::Numeric, 12, 2}});
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const Record& r = rows->current();
        Record row(cursor->table());
        row.setValue(0, Value(QString(at(r, f_proppx.pr_cod))));
        row.setValue(1, Value(QString(at(r, f_proppx.pr_oms))));
        row.setValue(2, Value(category.name.left(20)));
        // Remains 0 when the standard article is not found, so PR_Opleg then equals the variant's
        // price.
        Decimal standard;
        if (!text::trim(r.value(QStringLiteral("found")).text()).isEmpty()) {
            row.setValue(3, Value(QString(at(r, f_proppx.pr_grc))));
            row.setValue(4, Value(QString(at(r, f_proppx.pr_art))));
            row.setValue(5, Value(QString(at(r, f_proppx.pr_artoms))));
            standard = price(key(r, f_proppx.pr_grc, f_proppx.pr_art)).round(2);
            row.setValue(6, Value(standard));
        }
        if (!text::trim(at(r, f_pdefpx.wk_groep)).isEmpty()) {
            // Both prices are rounded before the subtraction, so the surcharge agrees with the
            // figures beside it: 10.004 and 12.006 become 10.00 and 12.01 and differ by 2.01,
            // where the unrounded prices would give 2.00.
            const Decimal variant = price(key(r, f_pdefpx.wk_grc, f_pdefpx.wk_art)).round(2);
            row.setValue(7, Value(QString(at(r, f_pdefpx.wk_grc))));
            row.setValue(8, Value(QString(at(r, f_pdefpx.wk_art))));
            row.setValue(9, Value(QString(at(r, f_pdefpx.wk_oms))));
            row.setValue(10, Value(variant));
            row.setValue(11, Value(variant - standard));
        }
        cursor->addRow(row);
    }
    cursor->goTop();
    return cursor;
}

// ---------------------------------------------------------------- invoice history

std::unique_ptr<Cursor> invoiceHistory(data::Database& db, const QDate& from, const QString& customer,
                                       const QString& group, const QString& article)
{
    Query q(db);
    auto h = q.from(f_fhpx, QStringLiteral("h"));
    auto k = ref(klpx, "k");
    q.leftJoin(klpx, k.col(klpx.kl_cod) == h.col(f_fhpx.fh_klt), k.alias());
    auto m = ref(mntpx, "m");
    q.leftJoin(mntpx, m.col(mntpx.mt_cod) == h.col(f_fhpx.fh_mnt), m.alias());
    // The given day itself is included, and there is no end date.
    Cond where = h.col(f_fhpx.fh_dat) >= Value(from);
    if (!text::trim(customer).isEmpty())
        where = where && h.col(f_fhpx.fh_klt) == Value(text::trim(customer));
    // Group and article work as a pair here: the group takes effect once an article is given.
    if (!text::trim(article).isEmpty())
        where = where && h.col(f_fhpx.fh_gro) == Value(text::trimRight(group))
            && h.col(f_fhpx.fh_art) == Value(text::trimRight(article));
    q.where(where);
    // Customer comes first, so that the lines of one customer stand together and run by date
    // within it.
    q.orderBy(h.col(f_fhpx.fh_klt))
        .orderBy(h.col(f_fhpx.fh_dat))
        .orderBy(h.col(f_fhpx.fh_dok))
        .orderBy(h.col(f_fhpx.fh_nrf))
        .orderBy(h.col(f_fhpx.fh_det));
    q.select(h.all()).select(k.all()).select(m.all());
    return q.run(QStringLiteral("Historiek"));
}

// ---------------------------------------------------------------- stock movements

std::unique_ptr<Cursor> articleMovements(data::Database& db, const QString& group, const QString& article)
{
    Query q(db);
    auto b = q.from(f_bvpx, QStringLiteral("b"));
    q.where(b.col(f_bvpx.bv_grc) == Value(text::trimRight(group))
            && b.col(f_bvpx.bv_art) == Value(text::trimRight(article)));
    // Both keys run downwards, so the latest movements head the list.
    q.orderBy(b.col(f_bvpx.bv_dat), false).orderBy(b.col(f_bvpx.bv_bew), false);
    for (const auto* f : {&f_bvpx.bv_bew, &f_bvpx.bv_dok, &f_bvpx.bv_nrd, &f_bvpx.bv_oms})
        q.select(b.col(*f));
    q.select(b.col(f_bvpx.bv_dat)).select(b.col(f_bvpx.bv_aant));
    return q.run(QStringLiteral("_bewart"));
}

// One query serves the three kinds of list; the kind decides which arguments count. PerSupplier
// looks at the supplier and ignores group and article, the others do the reverse. The caller
// chooses the alias of the finished cursor, so it has to be the name by which its rows are
// addressed.
std::unique_ptr<Cursor> movementList(data::Database& db, MovementList list, const QDate& from, const QDate& today,
                                     const QString& group, const QString& article, const QString& supplier,
                                     const QString& alias)
{
    Query q(db);
    auto b = q.from(f_bvpx, QStringLiteral("b"));
    auto l = ref(lvpx, "l");
    q.leftJoin(lvpx, l.col(lvpx.lv_cod) == b.col(f_bvpx.bv_lev), l.alias());
    auto k = ref(klpx, "k");
    q.leftJoin(klpx, k.col(klpx.kl_cod) == b.col(f_bvpx.bv_klt), k.alias());
    auto a = ref(f_arpx, "a");
    q.leftJoin(f_arpx, a.col(f_arpx.ar_grc) == b.col(f_bvpx.bv_grc) && a.col(f_arpx.ar_cod) == b.col(f_bvpx.bv_art),
               a.alias());
    // Movements dated after today are left out; those of today and of the from date are included.
    Cond where = b.col(f_bvpx.bv_dat) >= Value(from) && b.col(f_bvpx.bv_dat) <= Value(today);
    if (list == MovementList::PerSupplier) {
        where = where && b.col(f_bvpx.bv_lev) == Value(text::trim(supplier));
    } else {
        where = where && b.col(f_bvpx.bv_grc) == Value(text::trimRight(group));
        // For a single article the code is compared even when blank, so an empty choice does not
        // widen into the whole group. In the list per article a blank code does mean the whole
        // group.
        if (list == MovementList::OneArticle || !text::trim(article).isEmpty())
            where = where && b.col(f_bvpx.bv_art) == Value(text::trimRight(article));
    }
    q.where(where);
    // Within an article the movement kind comes before the date, so the dates start again for each
    // kind.
    q.orderBy(b.col(f_bvpx.bv_grc))
        .orderBy(b.col(f_bvpx.bv_art))
        .orderBy(b.col(f_bvpx.bv_bew))
        .orderBy(b.col(f_bvpx.bv_dat));
    q.select(b.all())
        .select(l.col(lvpx.lv_nam))
        .select(k.col(klpx.kl_cod))
        .select(k.col(klpx.kl_nam))
        .select(a.col(f_arpx.ar_omn));
    auto rows = q.run(QStringLiteral("_movements"));

    auto cursor = emptyCursor(alias,
                              {{QStringLiteral("CS_dat"), FieldType::Date},
                               {QStringLiteral("CS_PER"), FieldType::Char, 6},
                               {QStringLiteral("CS_GRC"), FieldType::Char, 3},
                               {QStringLiteral("cs_ake"), FieldType::Char, 4},
                               {QStringLiteral("cs_art"), FieldType::Char, 25},
                               {QStringLiteral("cs_aant"), FieldType::Numeric, 9, 2},
                               {QStringLiteral("cs_pj"), FieldType::Char, 8},
                               {QStringLiteral("cs_AKP"), FieldType::Numeric, 12, 2},
                               {QStringLiteral("cs_vkp"), FieldType::Numeric, 12, 2},
                               {QStringLiteral("cs_dok"), FieldType::Char, 1},
                               {QStringLiteral("cs_NRD"), FieldType::Char, 8},
                               {QStringLiteral("cs_bew"), FieldType::Char, 1},
                               {QStringLiteral("cs_naam"), FieldType::Char, 30},
                               {QStringLiteral("cs_aroms"), FieldType::Char, 42}});
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const Record& r = rows->current();
        // The customer's name when the movement names a customer, else the supplier's.
        const QString name
            = text::trim(at(r, f_bvpx.bv_klt)).isEmpty() ? QString(at(r, lvpx.lv_nam)) : QString(at(r, klpx.kl_nam));
        Record row(cursor->table());
        row.setValue(0, Value(QDate(at(r, f_bvpx.bv_dat))));
        row.setValue(1, Value(QString(at(r, f_bvpx.bv_per))));
        row.setValue(2, Value(QString(at(r, f_bvpx.bv_grc))));
        // Cut to the four characters of its column. The document sign, the name and the
        // description are shortened to theirs in the same way.
        row.setValue(3, Value(QString(at(r, f_bvpx.bv_ehc)).left(4)));
        row.setValue(4, Value(QString(at(r, f_bvpx.bv_art))));
        // Rounded to the two decimals the column holds; the two prices below are treated alike.
        row.setValue(5, Value(Decimal(at(r, f_bvpx.bv_aant)).round(2)));
        row.setValue(6, Value(QString(at(r, f_bvpx.bv_pj))));
        row.setValue(7, Value(Decimal(at(r, f_bvpx.bv_akp)).round(2)));
        row.setValue(8, Value(Decimal(at(r, f_bvpx.bv_vkp)).round(2)));
        row.setValue(9, Value(QString(at(r, f_bvpx.bv_dok)).left(1)));
        row.setValue(10, Value(QString(at(r, f_bvpx.bv_nrd))));
        row.setValue(11, Value(QString(at(r, f_bvpx.bv_bew))));
        row.setValue(12, Value(name.left(30)));
        row.setValue(13, Value(QString(at(r, f_arpx.ar_omn)).left(42)));
        cursor->addRow(row);
    }
    cursor->goTop();
    return cursor;
}

// ---------------------------------------------------------------- article analysis

std::unique_ptr<Cursor> articleAnalysis(data::Database& db, AnalysisDate by, const QDate& from, const QDate& to,
                                        const QString& group, AnalysisOrder order)
{
    Query q(db);
    auto a = q.from(f_arpx, QStringLiteral("a"));
    auto g = ref(f_grpx, "g");
    q.leftJoin(f_grpx, g.col(f_grpx.gr_cod) == a.col(f_arpx.ar_grc), g.alias());
    // The three analyses differ in this column alone. The last branch, ar_datc, takes whatever is
    // neither LastSold nor LastChanged, and analysisTitle chooses its text in the same way: a new
    // kind of date has to be added in both.
    const data::DateField& field = by == AnalysisDate::LastSold ? f_arpx.ar_datv
        : by == AnalysisDate::LastChanged                       ? f_arpx.ar_datw
                                                                : f_arpx.ar_datc;
    // Both limits are included, so equal dates select a single day.
    Cond where = a.col(field) >= Value(from) && a.col(field) <= Value(to);
    if (!text::trim(group).isEmpty())
        where = where && a.col(f_arpx.ar_grc) == Value(text::trimRight(group));
    q.where(where);
    q.orderBy(a.col(f_arpx.ar_grc));
    q.orderBy(order == AnalysisOrder::Description ? a.col(f_arpx.ar_omn) : a.col(f_arpx.ar_cod));
    q.orderBy(a.col(f_arpx.ar_cod));
    q.select(a.all()).select(g.all());
    return q.run(QStringLiteral("sqlArtStat"));
}

// Gives, for example, "Artikels laatst verkocht tussen 01/02/2024 en 29/02/2024". The capitals in
// the format matter: in Qt "MM" is the month and "mm" the minutes. An invalid date leaves its
// place empty.
QString analysisTitle(AnalysisDate by, const QDate& from, const QDate& to)
{
    const QString start = by == AnalysisDate::LastSold ? QStringLiteral("Artikels laatst verkocht tussen ")
        : by == AnalysisDate::LastChanged              ? QStringLiteral("Artikel laatst gewijzigd tussen ")
                                                       : QStringLiteral("Artikel gecreëerd tussen ");
    const QString format = QStringLiteral("dd/MM/yyyy");
    return start + from.toString(format) + QStringLiteral(" en ") + to.toString(format);
}

// ---------------------------------------------------------------- consultation

namespace {

// The shared query behind the notes and the invoices: the caller names the table and which of its
// fields play each part. The result has number, date and name, whatever the kind. Kind K compares
// the customer, O searches the orders and B the products.
std::unique_ptr<Cursor> consult(data::Database& db, const data::TableDef& table, const data::TextField& number,
                                const data::DateField& date, const data::TextField& name,
                                const data::TextField& customer, const data::TextField& orders,
                                const data::TextField& products, const QString& kind, const QString& code,
                                const QString& alias)
{
    // Lower case and surrounding spaces in the kind are accepted: " k" works as "K".
    const QString k = text::upper(kind.trimmed());
    const QString wanted = text::trimRight(code);
    Query q(db);
    auto t = q.from(table, QStringLiteral("t"));
    q.select(t.col(number)).select(t.col(date)).select(t.col(name));
    if (k == QLatin1String("K")) {
        q.where(t.col(customer) == Value(text::trim(code)));
    } else if ((k == QLatin1String("O") || k == QLatin1String("B")) && !wanted.isEmpty()) {
        // A part of the document's list of orders or products, as a value, never a pattern.
        q.where(data::contains(t.col(k == QLatin1String("O") ? orders : products), Value(wanted)));
    } else {
        // An unknown kind, or O or B with a blank code, yields an empty cursor that still has its
        // columns, so the list can open without rows. The blank code has to end up here, because
        // an empty text is contained in every text and would select all documents.
        q.where(Cond::raw(QStringLiteral("1 = 0")));
    }
    return q.run(alias);
}

} // namespace

// For notes, kind O searches hl_bonnr and kind B searches hl_keyboard. The field arguments go by
// position and several share a type, so the compiler would not notice two of them swapped.
std::unique_ptr<Cursor> consultNotes(data::Database& db, const QString& kind, const QString& code)
{
    return consult(db, f_hlpx, f_hlpx.hl_nrl, f_hlpx.hl_dat, f_hlpx.hl_naam, f_hlpx.hl_klt, f_hlpx.hl_bonnr,
                   f_hlpx.hl_keyboard, kind, code, QStringLiteral("sqlLevbon"));
}

// The same search on the invoice table, where kind O looks in hf_order and kind B in hf_keyboard.
// The alias differs from that of the notes, which keeps the two cursors apart by name.
std::unique_ptr<Cursor> consultInvoices(data::Database& db, const QString& kind, const QString& code)
{
    return consult(db, f_hfpx, f_hfpx.hf_nr, f_hfpx.hf_dat, f_hfpx.hf_naam, f_hfpx.hf_klt, f_hfpx.hf_order,
                   f_hfpx.hf_keyboard, kind, code, QStringLiteral("sqlFact"));
}

} // namespace orv::lists
