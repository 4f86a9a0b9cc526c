#include "fixture.h"

#include "platform/base/error.h"
#include "platform/data/query.h"

using namespace orv;
using namespace orv::data;
using orv::test::addKlant;
using orv::test::addOrder;
using orv::test::klant;
using orv::test::order;

namespace {

class QueryTest : public orv::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        addKlant(*session, "000010", "Bakker", "0");
        addKlant(*session, "000020", "O'Brien [50%]", "0");
        addOrder(*session, "1", "000010", "100.00");
        addOrder(*session, "2", "000020", "20.50");
        addOrder(*session, "3", "000099", "7.25"); // a customer that does not exist
        addOrder(*session, "4", "000010", "0.10");
    }

    // Orders numbered first to end - 1 in five figures, each of its number as amount, stored in one go.
    void storeOrders(int first, int end)
    {
        std::vector<Record> more;
        for (int i = first; i < end; ++i) {
            Record r(order());
            r.set(order().nr, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
            r.set(order().bedrag, Decimal(i));
            more.push_back(std::move(r));
        }
        Transaction tx(*db);
        db->insertRows(order(), more);
        tx.commit();
    }
};

TEST_P(QueryTest, OuterJoinGivesBlanksAndParametersAreValues)
{
    Query q(*db);
    auto o = q.from(order(), QStringLiteral("o"));
    auto k = q.leftJoin(klant(), o.col(order().klant) == Col {QStringLiteral("k"), &klant(), klant().code.index},
                        QStringLiteral("k"));
    q.select(o.col(order().nr)).select(o.col(order().bedrag)).select(k.col(klant().naam));
    q.where(o.col(order().bedrag) >= Param("min")).orderBy(o.col(order().nr));
    q.bind(QStringLiteral("min"), Decimal::of("5"));
    auto c = q.run(QStringLiteral("lijst"));
    QStringList rows;
    for (c->goTop(); !c->eof(); c->skip())
        rows << c->value(QStringLiteral("nr")).text() + QLatin1Char('|')
                + c->value(QStringLiteral("bedrag")).number().toString(2) + QLatin1Char('|')
                + c->value(QStringLiteral("naam")).text();
    EXPECT_EQ(rows, (QStringList {"1|100.00|Bakker", "2|20.50|O'Brien [50%]", "3|7.25|"}));

    // A user's text enters as a value: quotes and percent signs are just characters.
    Query q2(*db);
    auto kk = q2.from(klant());
    q2.where(beginsWith(kk.col(klant().naam).upperCased(), Value(QStringLiteral("o'bRIEN [50"))));
    EXPECT_EQ(q2.run(QStringLiteral("x"))->count(), 1);
    Query q3(*db);
    auto k3 = q3.from(klant());
    q3.where(kk.col(klant().naam) == Param("unbound"));
    (void)k3;
    EXPECT_THROW(q3.run(QStringLiteral("y")), Error);
}

TEST_P(QueryTest, ARowWithoutAPartnerSortsBelowEveryNameOnBothEngines)
{
    const Col code {QStringLiteral("k"), &klant(), klant().code.index};
    const struct {
        const char* name;
        bool byName; // else by the order's customer code
        bool ascending;
        QStringList rows;
    } cases[] = {
        {"by the partner's name", true, true, {"3", "1", "4", "2"}},
        {"by the partner's name, descending", true, false, {"2", "1", "4", "3"}},
        {"by the order's own field, descending", false, false, {"3", "2", "1", "4"}},
    };
    for (const auto& c : cases) {
        Query q(*db);
        auto o = q.from(order(), QStringLiteral("o"));
        auto k = q.leftJoin(klant(), o.col(order().klant) == code, QStringLiteral("k"));
        q.select(o.col(order().nr)).select(k.col(klant().naam));
        q.orderBy(c.byName ? k.col(klant().naam) : o.col(order().klant), c.ascending);
        for (const bool streamed : {false, true}) {
            std::unique_ptr<Area> rows = streamed ? std::unique_ptr<Area>(q.stream(QStringLiteral("lijst")))
                                                  : std::unique_ptr<Area>(q.run(QStringLiteral("lijst")));
            QStringList found;
            for (rows->goTop(); !rows->eof(); rows->skip())
                found << rows->value(QStringLiteral("nr")).text();
            EXPECT_EQ(found, c.rows) << c.name << (streamed ? " (streamed)" : "");
        }
    }
}

// A number, a date and a logical of a partner, then none, then the partner again: each row reads its own, as
// the rows come in one run and walked.
TEST_P(QueryTest, APartnersValuesComeBackAfterARowWithoutAPartner)
{
    addKlant(*session, "000030", "Claes", "12.50", true, QDate(2026, 1, 2));
    for (const auto& [nr, customer] : {std::pair {"5", "000030"}, {"6", "000098"}, {"7", "000030"}})
        addOrder(*session, nr, customer);
    Query q(*db);
    auto t = q.from(order(), QStringLiteral("o"));
    auto k = q.leftJoin(klant(), t.col(order().klant) == Col {QStringLiteral("k"), &klant(), klant().code.index},
                        QStringLiteral("k"));
    q.select(t.col(order().nr)).select(k.col(klant().saldo)).select(k.col(klant().datum)).select(k.col(klant().actief));
    q.where(t.col(order().nr) >= Value(QStringLiteral("5"))).orderBy(t.col(order().nr));
    for (const bool streamed : {false, true}) {
        std::unique_ptr<Area> rows = streamed ? std::unique_ptr<Area>(q.stream(QStringLiteral("lijst")))
                                              : std::unique_ptr<Area>(q.run(QStringLiteral("lijst")));
        QStringList found;
        for (rows->goTop(); !rows->eof(); rows->skip())
            found << QStringLiteral("%1|%2|%3|%4")
                         .arg(rows->value(QStringLiteral("nr")).text(),
                              rows->value(QStringLiteral("saldo")).number().toString(2),
                              rows->value(QStringLiteral("datum")).date().toString(Qt::ISODate),
                              rows->value(QStringLiteral("actief")).logical() ? QStringLiteral("ja")
                                                                              : QStringLiteral("nee"));
        EXPECT_EQ(found, (QStringList {"5|12.50|2026-01-02|ja", "6|0.00||nee", "7|12.50|2026-01-02|ja"}))
            << (streamed ? "walked: " : "in one run: ") << found.join(u' ').toStdString();
    }
}

TEST_P(QueryTest, AQueryRunAgainFollowsItsParametersItsChangesAndTheStructure)
{
    Query q(*db);
    auto o = q.from(order(), QStringLiteral("o"));
    q.where(o.col(order().klant) == Param("klant")).orderBy(o.col(order().nr)).select(o.col(order().nr));
    const auto numbers = [&](const char* customer) {
        q.bind(QStringLiteral("klant"), Value(QString::fromLatin1(customer)));
        auto c = q.run(QStringLiteral("orders"));
        QStringList out;
        for (c->goTop(); !c->eof(); c->skip())
            out << c->current().value(0).text();
        return std::pair(out, std::shared_ptr<Cursor>(std::move(c)));
    };
    const auto [first, firstCursor] = numbers("000010");
    EXPECT_EQ(first, (QStringList {"1", "4"}));
    // Run again with another value: the same definition, the rows of that value.
    const auto [second, secondCursor] = numbers("000020");
    EXPECT_EQ(second, QStringList {"2"});
    EXPECT_EQ(&firstCursor->table(), &secondCursor->table());

    // A condition, a column and a table added are in the next run.
    q.where(o.col(order().bedrag) >= Value(Decimal(1)));
    EXPECT_EQ(numbers("000010").first, QStringList {"1"});
    auto k = q.leftJoin(klant(), o.col(order().klant) == Col {QStringLiteral("k"), &klant(), klant().code.index},
                        QStringLiteral("k"));
    q.select(k.col(klant().naam));
    q.bind(QStringLiteral("klant"), Value(QStringLiteral("000010")));
    auto joined = q.run(QStringLiteral("orders"));
    ASSERT_EQ(joined->count(), 1);
    EXPECT_EQ(joined->value(QStringLiteral("naam")).text(), QStringLiteral("Bakker"));
    EXPECT_NE(&joined->table(), &secondCursor->table());

    // A change of structure drops the prepared statements: the next run prepares its own again.
    db->updateStructure(order());
    auto again = q.run(QStringLiteral("orders"));
    ASSERT_EQ(again->count(), 1);
    EXPECT_EQ(again->value(QStringLiteral("nr")).text(), QStringLiteral("1"));
    // A row read from a cursor keeps its definition when the cursor and its query are gone.
    Record kept;
    {
        Query q2(*db);
        auto o2 = q2.from(order());
        q2.where(o2.col(order().nr) == Value(QStringLiteral("1")));
        kept = q2.run(QStringLiteral("kort"))->current();
    }
    EXPECT_EQ(kept.value(QStringLiteral("bedrag")).number(), Decimal::of("100.00"));
    // Under another cursor name the rows are the same, the definition its own.
    auto other = q.run(QStringLiteral("andere"));
    EXPECT_EQ(other->table().name(), QStringLiteral("andere"));
    EXPECT_EQ(other->count(), 1);
}

TEST(TableDefinition, FindsAFieldByItsNameInAnyLetterCaseAndRefusesASecondOfOneName)
{
    CursorDef def(QStringLiteral("c"));
    for (int i = 0; i < 200; ++i)
        def.add(QStringLiteral("Veld%1").arg(i), FieldType::Char, 10);
    const std::vector<std::pair<QString, int>> cases {{"veld0", 0},    {"VELD199", 199}, {"Veld42", 42},
                                                      {"veld200", -1}, {"", -1},         {"veld4 ", -1}};
    for (const auto& [name, index] : cases)
        EXPECT_EQ(def.fieldIndex(name), index) << name.toStdString();
    EXPECT_THROW(def.add(QStringLiteral("VELD7"), FieldType::Char, 10), Error);
    EXPECT_EQ(def.fieldCount(), 200);
}

TEST_P(QueryTest, RoutinesAsPredicates)
{
    Query q(*db);
    auto o = q.from(order());
    q.where(o.col(order().klant) == Value(QStringLiteral("000010")));
    q.where([](const Record& r) { return r.value(QStringLiteral("bedrag")).number() > Decimal(1); });
    auto c = q.run(QStringLiteral("r"));
    ASSERT_EQ(c->count(), 1);
    EXPECT_EQ(c->value(QStringLiteral("nr")).text(), QStringLiteral("1"));
}

TEST_P(QueryTest, AStreamedQueryIsWalkedWithoutHoldingItsRowsAndHoldsThemWhenMoreIsAsked)
{
    // More rows than a server hands over at once, and one of them deleted.
    {
        std::vector<Record> rows;
        for (int i = 100; i < 1400; ++i) {
            Record r(order());
            r.set(order().nr, QString::number(i));
            r.set(order().klant, QStringLiteral("000010"));
            r.set(order().bedrag, Decimal(i));
            rows.push_back(std::move(r));
        }
        Transaction tx(*db);
        db->insertRows(order(), rows);
        tx.commit();
    }
    auto& o = session->select(order());
    o.setOrder(order().byNr);
    ASSERT_TRUE(o.seek(QStringLiteral("1000"), true));
    db->setDeleted(order(), o.recno(), true);

    Query q(*db);
    auto t = q.from(order());
    q.select(t.col(order().nr)).select(t.col(order().bedrag)).orderBy(t.col(order().nr));
    q.where([](const Record& r) { return r.value(QStringLiteral("nr")).text() != u"3"; });
    const auto rowsOf = [](Area& a, const std::function<void()>& inBetween = {}) {
        QStringList rows;
        for (a.goTop(); !a.eof(); a.skip()) {
            rows << QString::number(a.recno()) + u':' + a.value(QStringLiteral("nr")).text();
            if (rows.size() == 700 && inBetween)
                inBetween();
        }
        return rows;
    };
    auto held = q.run(QStringLiteral("lijst"));
    const QStringList expected = rowsOf(*held);
    ASSERT_EQ(expected.size(), 1302);

    auto s = q.stream(QStringLiteral("lijst"));
    // Other statements run on the connection in the middle of a walk.
    EXPECT_EQ(rowsOf(*s, [&] { EXPECT_EQ(q.run(QStringLiteral("other"))->count(), held->count()); }), expected);
    EXPECT_EQ(rowsOf(*s), expected); // walked again
    EXPECT_FALSE(s->held());
    EXPECT_EQ(s->count(), held->count());
    s->goBottom();
    held->goBottom();
    EXPECT_EQ(s->recno(), held->recno());
    EXPECT_EQ(s->value(QStringLiteral("nr")).text(), held->value(QStringLiteral("nr")).text());
    s->skip();
    EXPECT_TRUE(s->eof());
    ASSERT_TRUE(s->goTo(5));
    EXPECT_EQ(s->value(QStringLiteral("nr")).text(), expected[4].section(u':', 1));
    EXPECT_FALSE(s->goTo(99999));
    EXPECT_EQ(s->recno(), 5); // stays where it was
    EXPECT_FALSE(s->held());

    // A step back, or an order of its own, reads the rows into memory and goes on from the same row.
    s->skip(10);
    const QString at = s->value(QStringLiteral("nr")).text();
    s->skip(-1);
    EXPECT_TRUE(s->held());
    s->skip(1);
    EXPECT_EQ(s->value(QStringLiteral("nr")).text(), at);
    EXPECT_EQ(rowsOf(*s), expected);
    s->goTop();
    s->skip(10);
    const AreaState state = s->state();
    s->skip(3);
    s->restore(state);
    EXPECT_EQ(s->value(QStringLiteral("nr")).text(), expected[10].section(u':', 1));

    // Without routines the database counts the rows, and the pointer goes to a row without reading the rows
    // before it.
    Query all(*db);
    auto a = all.from(order());
    all.select(a.col(order().nr)).orderBy(a.col(order().nr));
    auto plain = all.stream(QStringLiteral("alle"));
    EXPECT_EQ(plain->value(QStringLiteral("nr")).text(), QStringLiteral("1")); // on its first row, as a run's cursor
    const QStringList every = rowsOf(*all.run(QStringLiteral("alle")));
    EXPECT_EQ(plain->count(), 1303);
    plain->goBottom();
    EXPECT_EQ(plain->recno(), 1303);
    EXPECT_EQ(plain->value(QStringLiteral("nr")).text(), QStringLiteral("999"));
    plain->skip();
    EXPECT_TRUE(plain->eof());
    ASSERT_TRUE(plain->goTo(700));
    EXPECT_FALSE(plain->goTo(1304));
    plain->skip(2);
    EXPECT_EQ(plain->value(QStringLiteral("nr")).text(), every[701].section(u':', 1));
    EXPECT_EQ(rowsOf(*plain), every);
    EXPECT_EQ(rowsOf(*plain), every);
    EXPECT_FALSE(plain->held());

    // A walk left half way ends its run when it goes.
    auto left = q.stream(QStringLiteral("lijst"));
    left->goTop();
    left->skip(10);
    left.reset();
    EXPECT_EQ(q.run(QStringLiteral("after"))->count(), held->count());
}

// The columns of a joined row are those of its partner on every row, whether the partner is the row before's,
// another one or none; in a walk over a statement that reads the tables as it goes, a partner changed in the
// middle of the walk shows its change on the rows after.
TEST_P(QueryTest, AJoinedRowShowsItsPartnerOnEveryRow)
{
    for (const auto& [nr, customer] : {std::pair {"5", "000020"}, {"6", "000099"}, {"7", "000010"}})
        addOrder(*session, nr, customer);
    Query q(*db);
    auto t = q.from(order(), QStringLiteral("o"));
    auto k = q.leftJoin(klant(), t.col(order().klant) == Col {QStringLiteral("k"), &klant(), klant().code.index},
                        QStringLiteral("k"));
    q.select(t.col(order().nr)).select(k.col(klant().naam)).select(k.col(klant().code));
    // In the order of a tag, so that SQLite reads the customers while it walks.
    q.orderBy(t.col(order().klant));
    const auto rowsOf = [](Area& a, const std::function<void(const QString&)>& after = {}) {
        QStringList rows;
        for (a.goTop(); !a.eof(); a.skip()) {
            const QString nr = a.value(QStringLiteral("nr")).text();
            rows << nr + u'|' + a.value(QStringLiteral("naam")).text() + u'|' + a.value(QStringLiteral("code")).text();
            if (after)
                after(nr);
        }
        return rows;
    };
    const QStringList expected {"1|Bakker|000010",
                                "4|Bakker|000010",
                                "7|Bakker|000010",
                                "2|O'Brien [50%]|000020",
                                "5|O'Brien [50%]|000020",
                                "3||",
                                "6||"};
    EXPECT_EQ(rowsOf(*q.run(QStringLiteral("lijst"))), expected);
    auto s = q.stream(QStringLiteral("lijst"));
    EXPECT_EQ(rowsOf(*s), expected);

    auto& customers = session->select(klant());
    customers.setOrder(klant().byCode);
    const auto rename = [&](const QString& name) {
        ASSERT_TRUE(customers.seek(QStringLiteral("000010"), true));
        customers.setValue(klant().naam.index, Value(name));
        customers.commit();
    };
    const auto renamedWhileWalking = [&] {
        QStringList changed = rowsOf(*s, [&](const QString& nr) {
            if (nr == u"1")
                rename(QStringLiteral("Bakker & Zn"));
        });
        rename(QStringLiteral("Bakker"));
        return changed;
    };
    const auto renamedFrom = [&](const QString& after) {
        QStringList renamed = expected;
        renamed[1] = "4|" + after + "|000010";
        renamed[2] = "7|" + after + "|000010";
        return renamed;
    };
    // Outside a transaction the rows are those of when the walk began: the server hands them over so, and
    // SQLite reads them ahead on a connection of their own.
    EXPECT_EQ(renamedWhileWalking(), renamedFrom(QStringLiteral("Bakker")));
    // Inside one SQLite walks on the connection that writes, and meets the new name on the next row.
    Transaction tx(*db);
    s = q.stream(QStringLiteral("lijst"));
    const QString after = db->dialect() == Dialect::Sqlite ? QStringLiteral("Bakker & Zn") : QStringLiteral("Bakker");
    EXPECT_EQ(renamedWhileWalking(), renamedFrom(after));
    tx.commit();
}

// A column selected upper-cased reads as the database's orv_upper gives it, a text and a memo alike.
TEST_P(QueryTest, AColumnSelectedUpperCasedReadsAsTheDatabaseUpperCasesIt)
{
    const QString odd = QString::fromUtf8("àéîõü ÿ šœž ß µ x");
    addKlant(*session, "000030", odd, "0");
    auto& customers = session->select(klant());
    customers.setValue(klant().memo_.index, Value::memo(odd + QStringLiteral(" memo")));
    customers.commit();
    Query q(*db);
    auto k = q.from(klant());
    q.select(k.col(klant().code)).select(k.col(klant().naam).upperCased(), QStringLiteral("groot"));
    q.select(k.col(klant().memo_).upperCased(), QStringLiteral("memo"));
    Statement& st = db->statement(QStringLiteral("SELECT code, orv_upper(naam), orv_upper(opm) FROM tst_klant "
                                                 "WHERE rec_deleted = 0 ORDER BY rec_no"));
    st.execute({});
    QStringList expected;
    while (st.next())
        expected << std::get<QString>(st.column(0)) + u'|' + std::get<QString>(st.column(1)) + u'|'
                + std::get<QString>(st.column(2));
    st.finish();
    ASSERT_EQ(expected.size(), 3);
    ASSERT_TRUE(expected.back().startsWith(QString::fromUtf8("000030|ÀÉÎÕÜ Ÿ ŠŒŽ")));
    auto rows = q.stream(QStringLiteral("lijst"));
    QStringList read;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        read << rows->value(QStringLiteral("code")).text() + u'|' + rows->value(QStringLiteral("groot")).text() + u'|'
                + rows->value(QStringLiteral("memo")).text();
        EXPECT_EQ(rows->value(QStringLiteral("memo")).type(), ValueType::Memo);
    }
    EXPECT_EQ(read, expected);
}

// A streamed list counts the rows its joins give: a join to a unique key adds none, a join to several rows
// of a customer adds them, a condition on the joined table keeps only the rows it holds for.
TEST_P(QueryTest, AStreamedJoinCountsTheRowsItsJoinsGive)
{
    const Col code {QStringLiteral("k"), &klant(), klant().code.index};
    const Col orderOf {QStringLiteral("o"), &order(), order().klant.index};
    struct Case {
        const char* name;
        std::function<void(Query&)> make;
        qint64 rows;
    };
    const std::vector<Case> cases {
        {"orders to their customer",
         [&](Query& q) {
             q.from(order(), QStringLiteral("o"));
             q.leftJoin(klant(), orderOf == code, QStringLiteral("k"));
         },
         4},
        {"customers to their orders",
         [&](Query& q) {
             q.from(klant(), QStringLiteral("k"));
             q.leftJoin(order(), orderOf == code, QStringLiteral("o"));
         },
         3},
        {"orders of a customer by name",
         [&](Query& q) {
             q.from(order(), QStringLiteral("o"));
             auto k = q.leftJoin(klant(), code == orderOf, QStringLiteral("k"));
             q.where(k.col(klant().naam) == Value(QStringLiteral("Bakker")));
         },
         2},
        {"a condition written in SQL with a percent sign",
         [&](Query& q) {
             q.from(order(), QStringLiteral("o"));
             q.where(Cond::raw(QStringLiteral("'%2' = '%' || '2'")));
         },
         4},
    };
    for (const auto& c : cases) {
        Query q(*db);
        c.make(q);
        EXPECT_EQ(q.run(QStringLiteral("lijst"))->count(), c.rows) << c.name;
        EXPECT_EQ(q.stream(QStringLiteral("lijst"))->count(), c.rows) << c.name;
        // Standing on a row by its number counts only up to it.
        auto s = q.stream(QStringLiteral("lijst"));
        EXPECT_FALSE(s->eof()) << c.name;
        EXPECT_TRUE(s->goTo(c.rows)) << c.name;
        EXPECT_FALSE(s->goTo(c.rows + 1)) << c.name;
        EXPECT_EQ(s->recno(), c.rows) << c.name;
    }
}

// A walk that reads only some fields of a streamed list finds the same rows with the same values in them,
// also where a join of several rows to one adds rows; the fields it does not read stand blank. When every
// field is read again, from the row it stands on or when a step back holds the rows, they are whole.
TEST_P(QueryTest, AWalkThatReadsSomeFieldsFindsTheSameRows)
{
    const Col code {QStringLiteral("k"), &klant(), klant().code.index};
    const Col orderOf {QStringLiteral("o"), &order(), order().klant.index};
    struct Case {
        const char* name;
        std::function<void(Query&)> make;
        QStringList read;
    };
    const std::vector<Case> cases {
        {"orders, their customer not read",
         [&](Query& q) {
             auto o = q.from(order(), QStringLiteral("o"));
             auto k = q.leftJoin(klant(), orderOf == code, QStringLiteral("k"));
             q.select(o.col(order().nr)).select(o.col(order().bedrag)).select(k.col(klant().naam));
             q.orderBy(o.col(order().nr));
         },
         {"nr"}},
        {"orders and their customer's name",
         [&](Query& q) {
             auto o = q.from(order(), QStringLiteral("o"));
             auto k = q.leftJoin(klant(), orderOf == code, QStringLiteral("k"));
             q.select(o.col(order().nr)).select(o.col(order().bedrag)).select(k.col(klant().naam));
             q.orderBy(o.col(order().bedrag));
         },
         {"naam", "bedrag"}},
        {"orders and their customer's record number",
         [&](Query& q) {
             auto o = q.from(order(), QStringLiteral("o"));
             auto k = q.leftJoin(klant(), orderOf == code, QStringLiteral("k"));
             q.select(o.col(order().nr)).select(k.col(klant().naam));
         },
         {"nr", "_rec_k"}},
        {"customers, each order a row, no order field read",
         [&](Query& q) {
             auto k = q.from(klant(), QStringLiteral("k"));
             auto o = q.leftJoin(order(), orderOf == code, QStringLiteral("o"));
             q.select(k.col(klant().code)).select(o.col(order().nr));
         },
         {"code"}},
    };
    const auto rowsOf = [](Area& a, const QStringList& fields) {
        QStringList rows;
        for (a.goTop(); !a.eof(); a.skip()) {
            QStringList row;
            for (const QString& f : fields)
                row << a.value(f).debugText();
            rows << row.join(u'|');
        }
        return rows;
    };
    for (const auto& c : cases) {
        Query q(*db);
        c.make(q);
        auto whole = q.run(QStringLiteral("lijst"));
        QStringList all;
        std::vector<bool> marks;
        for (const auto& f : whole->table().fields()) {
            all << f.name;
            marks.push_back(c.read.contains(f.name));
        }
        auto s = q.stream(QStringLiteral("lijst"));
        s->readOnly(marks);
        EXPECT_EQ(rowsOf(*s, c.read), rowsOf(*whole, c.read)) << c.name;
        for (s->goTop(); !s->eof(); s->skip())
            for (const auto& f : s->table().fields())
                if (!c.read.contains(f.name) && !f.name.startsWith(u'_'))
                    EXPECT_EQ(s->value(f.name), f.blank()) << c.name << " " << f.name.toStdString();

        s->goTop();
        s->skip();
        s->readOnly({});
        whole->goTop();
        whole->skip();
        EXPECT_TRUE(sameValues(s->current(), whole->current())) << c.name;
        EXPECT_EQ(rowsOf(*s, all), rowsOf(*whole, all)) << c.name;

        s->readOnly(marks);
        s->goTop();
        s->skip();
        s->skip(-1);
        ASSERT_TRUE(s->held());
        EXPECT_EQ(rowsOf(*s, all), rowsOf(*whole, all)) << c.name;

        // Told that the walks after it read every field, the walk of some is followed by whole ones.
        auto again = q.stream(QStringLiteral("lijst"));
        again->readOnly(marks);
        again->readLater(std::vector<bool>(marks.size(), true));
        EXPECT_EQ(rowsOf(*again, c.read), rowsOf(*whole, c.read)) << c.name;
        again->readOnly(std::vector<bool>(marks.size(), true));
        EXPECT_EQ(rowsOf(*again, all), rowsOf(*whole, all)) << c.name;
        again->readLater({});
        again->readOnly(marks);
        EXPECT_EQ(rowsOf(*again, c.read), rowsOf(*whole, c.read)) << c.name;
    }
}

// A streamed list that its routines filter counts the rows it walks, and stays on its row, when rows were
// written since it was opened.
TEST_P(QueryTest, AStreamedQueryCountsTheRowsItWalksAfterAWrite)
{
    Query q(*db);
    auto t = q.from(order());
    q.select(t.col(order().nr)).orderBy(t.col(order().nr));
    q.where([](const Record& r) { return r.value(QStringLiteral("nr")).text() != u"3"; });
    auto s = q.stream(QStringLiteral("lijst"));
    s->goTop();
    s->skip();
    ASSERT_EQ(s->value(QStringLiteral("nr")).text(), QStringLiteral("2"));
    Record r(order());
    r.set(order().nr, QStringLiteral("5"));
    session->select(order()).appendRecord(r);

    const qint64 counted = s->count();
    EXPECT_EQ(s->recno(), 2);
    EXPECT_EQ(s->value(QStringLiteral("nr")).text(), QStringLiteral("2"));
    qint64 walked = 0;
    for (s->goTop(); !s->eof(); s->skip())
        ++walked;
    EXPECT_EQ(counted, walked);
}

// A walk outside a transaction may read its rows ahead on a connection of its own; inside one it still meets
// the rows the transaction wrote. Ended halfway, or walked again, it gives the same rows.
TEST_P(QueryTest, AStreamedWalkMeetsTheRowsOfItsOwnTransactionAndEndsAnywhere)
{
    Query q(*db);
    auto t = q.from(order());
    q.select(t.col(order().nr)).select(t.col(order().bedrag)).orderBy(t.col(order().nr));
    const auto walk = [&q](int stopAfter = -1) {
        auto s = q.stream(QStringLiteral("lijst"));
        QStringList rows;
        for (s->goTop(); !s->eof() && rows.size() != stopAfter; s->skip())
            rows << s->value(QStringLiteral("nr")).text() + u'='
                    + s->value(QStringLiteral("bedrag")).number().toString();
        return rows;
    };
    std::vector<Record> more;
    for (int i = 10; i < 400; ++i) {
        Record r(order());
        r.set(order().nr, QString::number(i));
        r.set(order().bedrag, Decimal(i));
        more.push_back(std::move(r));
    }
    {
        Transaction tx(*db);
        db->insertRows(order(), more);
        const QStringList inside = walk();
        ASSERT_EQ(inside.size(), 394);
        EXPECT_TRUE(inside.contains(QStringLiteral("399=399")));
        tx.commit();
    }
    const QStringList all = walk();
    ASSERT_EQ(all.size(), 394);
    EXPECT_EQ(all.front(), QStringLiteral("1=100"));
    EXPECT_EQ(walk(100), all.mid(0, 100));

    auto s = q.stream(QStringLiteral("lijst"));
    QStringList twice;
    for (int pass = 0; pass < 2; ++pass)
        for (s->goTop(); !s->eof(); s->skip())
            twice << s->value(QStringLiteral("nr")).text();
    ASSERT_EQ(twice.size(), 2 * 394);
    EXPECT_EQ(twice.mid(0, 394), twice.mid(394));

    // Walked again inside a transaction begun after the cursor was made, it meets what the transaction wrote;
    // where the server keeps the rows of a run, it walks those again.
    Transaction tx(*db);
    Record late(order());
    late.set(order().nr, QStringLiteral("999"));
    db->insertRows(order(), {late});
    qint64 inside = 0;
    for (s->goTop(); !s->eof(); s->skip())
        ++inside;
    EXPECT_EQ(inside, db->connection().streamKeepsRows() ? 394 : 395);
    tx.rollback();
}

// A walk of many portions, left halfway and walked again, gives the same rows in their order; one whose
// statement the server refuses tells so, and does not pass for an empty walk.
TEST_P(QueryTest, ALongStreamedWalkLeftHalfwayWalksAgainAndAFailedOneTellsWhy)
{
    storeOrders(10, 5600);
    Query q(*db);
    auto t = q.from(order());
    q.select(t.col(order().nr)).select(t.col(order().bedrag)).orderBy(t.col(order().nr));
    auto s = q.stream(QStringLiteral("lijst"));
    const auto walk = [&s](int stopAfter) {
        QStringList rows;
        for (s->goTop(); !s->eof() && rows.size() != stopAfter; s->skip())
            rows << s->value(QStringLiteral("nr")).text() + u'='
                    + s->value(QStringLiteral("bedrag")).number().toString();
        return rows;
    };
    const QStringList half = walk(2500);
    const QStringList all = walk(-1);
    ASSERT_EQ(all.size(), 5594);
    EXPECT_EQ(all.mid(0, 2500), half);
    EXPECT_EQ(all[5589], QStringLiteral("05599=5599"));

    s.reset();
    db->connection().exec(QStringLiteral("DROP TABLE tst_order"));
    EXPECT_THROW(
        {
            auto gone = q.stream(QStringLiteral("lijst"));
            gone->goTop();
        },
        Error);
}

// Two long walks taken in turns, with reads and writes of the same connection between their rows: each walk
// gives its own rows, whole and in order, and each read and write its own answer.
TEST_P(QueryTest, LongWalksTakenInTurnsWithReadsAndWritesBetweenKeepTheirOwnRows)
{
    storeOrders(10, 3010);
    const auto list = [this](bool up) {
        Query q(*db);
        auto t = q.from(order());
        q.select(t.col(order().nr)).orderBy(t.col(order().nr), up);
        return q;
    };
    auto rising = list(true).stream(QStringLiteral("op"));
    auto falling = list(false).stream(QStringLiteral("af"));
    auto& orders = session->select(order());
    orders.setOrder(order().byNr);
    QStringList up, down;
    int written = 0;
    rising->goTop();
    falling->goTop();
    while (!rising->eof() || !falling->eof()) {
        if (!rising->eof()) {
            up << rising->value(QStringLiteral("nr")).text();
            rising->skip();
        }
        if (!falling->eof()) {
            down << falling->value(QStringLiteral("nr")).text();
            falling->skip();
        }
        if (up.size() % 700 == 0) {
            ASSERT_TRUE(orders.seek(QStringLiteral("01234"), true));
            EXPECT_EQ(orders[order().bedrag], Decimal(1234));
            Transaction tx(*db);
            Record r(order());
            r.set(order().nr, QStringLiteral("9%1").arg(++written, 4, 10, QLatin1Char('0')));
            orders.appendRecord(r);
            tx.commit();
        }
    }
    // Whether a walk meets the rows written after it began is the engine's affair.
    const auto writtenMeanwhile = [](const QString& nr) { return nr.startsWith(u'9'); };
    up.removeIf(writtenMeanwhile);
    down.removeIf(writtenMeanwhile);
    ASSERT_EQ(up.size(), 3004);
    EXPECT_EQ(up.mid(0, 3), (QStringList {"00010", "00011", "00012"}));
    EXPECT_EQ(up.mid(2998), (QStringList {"03008", "03009", "1", "2", "3", "4"}));
    QStringList reversed(down.rbegin(), down.rend());
    EXPECT_EQ(reversed, up);
    EXPECT_EQ(written, 4);
    EXPECT_TRUE(orders.seek(QStringLiteral("90004"), true));
}

TEST_P(QueryTest, WorkingCopyViewOverAJoinWritesBackOnCommit)
{
    Query q(*db);
    auto o = q.from(order(), QStringLiteral("o"));
    auto k = q.join(klant(), o.col(order().klant) == Col {QStringLiteral("k"), &klant(), klant().code.index},
                    QStringLiteral("k"));
    q.select(o.all()).select(k.col(klant().naam));
    q.where(o.col(order().klant) == Param("klant"));
    q.bind(QStringLiteral("klant"), QStringLiteral("000010"));
    View view(*session, std::move(q), QStringLiteral("v_order"), View::Mode::WorkingCopy,
              {QStringLiteral("o"), QStringLiteral("k")});
    Cursor& c = view.requery();
    ASSERT_EQ(c.count(), 2);
    c.goTop();
    c.setValue(QStringLiteral("bedrag"), Decimal::of("150"));
    c.setValue(QStringLiteral("naam"), QStringLiteral("Bakker NV")); // a field of the joined table
    c.skip();
    c.remove();
    c.append();
    c.setValue(QStringLiteral("nr"), QStringLiteral("5"));
    c.setValue(QStringLiteral("klant"), QStringLiteral("000010"));
    c.setValue(QStringLiteral("bedrag"), Decimal::of("1.5"));

    auto& orders = session->select(order());
    orders.setOrder(order().byNr);
    ASSERT_TRUE(orders.seek(QStringLiteral("1")));
    EXPECT_EQ(orders[order().bedrag], Decimal(100)); // nothing written before commit

    // Somebody else changes the header meanwhile: the commit is refused and nothing is half written.
    DataSession other(openDb());
    auto& oo = other.select(order());
    oo.setOrder(order().byNr);
    ASSERT_TRUE(oo.seek(QStringLiteral("1")));
    oo.set(order().bedrag, Decimal(99));
    EXPECT_THROW(view.commit(), Error);
    EXPECT_FALSE(orders.seek(QStringLiteral("5")));
    auto& kl = session->select(klant());
    kl.setOrder(klant().byCode);
    ASSERT_TRUE(kl.seek(QStringLiteral("000010")));
    EXPECT_EQ(kl[klant().naam], QStringLiteral("Bakker"));

    view.commit(true);
    orders.seek(QStringLiteral("1"));
    orders.skip(0);
    EXPECT_EQ(orders[order().bedrag], Decimal(150));
    EXPECT_FALSE(orders.seek(QStringLiteral("4"))); // deleted
    EXPECT_TRUE(orders.seek(QStringLiteral("5")));
    kl.seek(QStringLiteral("000010"));
    kl.skip(0);
    EXPECT_EQ(kl[klant().naam], QStringLiteral("Bakker NV"));
    EXPECT_FALSE(c.hasPending());
}

TEST_P(QueryTest, WriteThroughViewWritesEachChangeAtOnce)
{
    Query q(*db);
    auto o = q.from(order());
    q.where(o.col(order().nr) == Value(QStringLiteral("2")));
    View view(*session, std::move(q), QStringLiteral("v2"), View::Mode::WriteThrough);
    Cursor& c = view.requery();
    c.setValue(QStringLiteral("bedrag"), Decimal::of("21"));
    auto& orders = session->select(order());
    orders.setOrder(order().byNr);
    ASSERT_TRUE(orders.seek(QStringLiteral("2")));
    EXPECT_EQ(orders[order().bedrag], Decimal(21));
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
