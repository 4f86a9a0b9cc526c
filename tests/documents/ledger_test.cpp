// The booking ledger over two document kinds that only this test declares: a sale that books every change
// of its lines (with sections and returnable empties) and a receipt that books when its goods arrive. They
// reach the stock and the empties through the document layer alone.
#include "documents/store.h"
#include "platform/base/clock.h"
#include "platform/data/faults.h"
#include "platform/data/fixture.h"
#include "routines/stock.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/stock.h"
#include "schema/suppliers.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>

using namespace orv;
using data::Record;
using documents::Booking;
using documents::Ledger;
using documents::LineStore;
using documents::textOf;

namespace {

// Lines of the sale kind. saleFields() gives the columns their meaning: rub is the section, det
// the line code, clg and alg the code and count of returnable empties.
struct SaleLines : data::TableDef {
    SaleLines() : TableDef("tst_sale_lines", "Verkooplijnen") { }
    data::TextField nr = text("sl_nr", 8);
    data::TextField rub = text("sl_rub", 6);
    data::TextField det = text("sl_det", 6);
    data::TextField grc = text("sl_grc", 3);
    data::TextField art = text("sl_art", 25);
    data::NumField aant = number("sl_aant", 12, 3);
    data::NumField vkp = number("sl_vkp", 14, 4);
    data::TextField clg = text("sl_clg", 4);
    data::NumField alg = number("sl_alg", 4, 0);
    data::TextField link = text("sl_link", 20);
    // Fields are initialised in the order they are declared, so the tag must stay below the fields
    // it names. It sorts a document's lines by section first and then by code.
    data::Tag code = tag("code", {nr, rub, det});
};

// Lines of the receipt kind. The number alone does not identify a document here: the same number
// may exist under another soort, so the tag starts with it.
struct ReceiptLines : data::TableDef {
    ReceiptLines() : TableDef("tst_receipt_lines", "Ontvangstlijnen") { }
    data::TextField soort = text("ol_soort", 1);
    data::TextField nr = text("ol_nr", 8);
    data::TextField det = text("ol_det", 6);
    data::TextField grc = text("ol_grc", 3);
    data::TextField art = text("ol_art", 25);
    data::NumField aant = number("ol_aant", 12, 3);
    // How much of aant has arrived and been booked. It is stored with the line, so a ledger made
    // later can learn it from the row.
    data::NumField ontv = number("ol_ontv", 12, 3);
    data::Tag code = tag("code", {soort, nr, det});
};

// One instance for the whole run, made on first use. saleFields() and dictionary() refer to this
// same object, so it must not be created per call.
const SaleLines& sale()
{
    static const SaleLines t;
    return t;
}
const ReceiptLines& receipt()
{
    static const ReceiptLines t;
    return t;
}

// A sale has neither a kind nor a booked quantity, so those fields are left out. That is why the
// tests pass {} as the kind when they ask for its lines.
const documents::LineFields& saleFields()
{
    static const documents::LineFields f {.table = &sale(),
                                          .number = sale().nr,
                                          .section = sale().rub,
                                          .code = sale().det,
                                          .group = sale().grc,
                                          .article = sale().art,
                                          .quantity = sale().aant,
                                          .link = sale().link,
                                          .salePrice = sale().vkp,
                                          .emptiesCode = sale().clg,
                                          .emptiesCount = sale().alg};
    return f;
}
// A receipt has a bookedQuantity but no section, composition link or empties. The designated
// initialisers must follow the order in which LineFields declares its members.
const documents::LineFields& receiptFields()
{
    static const documents::LineFields f {.table = &receipt(),
                                          .kind = receipt().soort,
                                          .number = receipt().nr,
                                          .code = receipt().det,
                                          .group = receipt().grc,
                                          .article = receipt().art,
                                          .quantity = receipt().aant,
                                          .bookedQuantity = receipt().ontv};
    return f;
}

// Also the list that the fault tests walk: a table left out here would get no faults installed and
// would be missing from their snapshots.
const data::Dictionary& dictionary()
{
    static const data::Dictionary d = [] {
        data::Dictionary out;
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &schema::f_arpx, &schema::f_sarpx, &schema::f_bvpx, &schema::f_lgpx, &schema::f_lgklpx, &schema::klpx,
                 &schema::lvpx, &sale(), &receipt()})
            out.add(*t);
        return out;
    }();
    return d;
}

// The first three characters are the group and the rest is the code within it: "AAAPLAAT" is
// stored as "AAA" and "PLAAT".
const QStringList kArticles {QStringLiteral("AAAPLAAT"), QStringLiteral("AAAVIJS"), QStringLiteral("BBBKAST")};
// The opening stock of each article; the expected stocks below are counted from it.
const Decimal kStart(100);

// Gives each test a database with three articles at the opening stock and two empties codes, and
// offers readers that look at what was really stored.
class LedgerTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        clock::set(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
        // The old session is let go before db is replaced, and the new one is made only when
        // updateAll() has run on the new database.
        session.reset();
        db = data::Database::open(target(), dictionary());
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
        for (const QString& a : kArticles) {
            Record r(schema::f_arpx);
            r.set(schema::f_arpx.ar_grc, a.left(3));
            r.set(schema::f_arpx.ar_cod, a.mid(3));
            r.set(schema::f_arpx.ar_vor, kStart);
            db->insertRow(schema::f_arpx, r);
        }
        for (const char* code : {"BAK", "PAL"}) {
            Record r(schema::f_lgpx);
            r.set(schema::f_lgpx.lg_cod, QString::fromLatin1(code));
            db->insertRow(schema::f_lgpx, r);
        }
    }
    void TearDown() override
    {
        // The clock is set for the whole program, so it is put back here; otherwise later tests
        // would run on the fixed day.
        clock::reset();
        EngineTest::TearDown();
    }

    // The terms are functions, not values. The customer is read from the fixture at the moment it
    // is asked for, so assigning the member changes who is booked from then on. The ledger must
    // not outlive the fixture.
    std::unique_ptr<Ledger> saleLedger()
    {
        auto l = std::make_unique<Ledger>(*session, saleFields(), Booking::onEveryChange);
        l->terms.movementType = [] { return QStringLiteral("F"); };
        l->terms.number = [] { return QStringLiteral("00000007"); };
        l->terms.customer = [this] { return customer; };
        l->terms.emptiesOn = [] { return true; };
        return l;
    }

public:
    // Public, like the readers below, because Expected calls them from outside the class. An
    // article that is not found gives -999, a value that no expected stock here comes near, so the
    // comparison fails visibly.
    Decimal stock(const QString& article)
    {
        auto& a = session->select(schema::f_arpx);
        a.setOrder(schema::f_arpx.artikel);
        return a.seek(article, true) ? a.current()[schema::f_arpx.ar_vor] : Decimal(-999);
    }
    // The customers' empties balances: customer|code -> count.
    std::map<QString, Decimal> balances()
    {
        // Rows for the same customer and code are added together, so the result does not depend on
        // how many rows carry the balance.
        std::map<QString, Decimal> out;
        for (const Record& r : rowsOf(schema::f_lgklpx))
            out[r[schema::f_lgklpx.lk_klt].trimmed() + u'|' + r[schema::f_lgklpx.lk_cod].trimmed()]
                += r[schema::f_lgklpx.lk_aantal];
        return out;
    }
    // Reads through an alias of its own and closes it again, so that the position of other open
    // areas is not disturbed. The records are copied out before the close.
    std::vector<Record> rowsOf(const data::TableDef& t)
    {
        std::vector<Record> out;
        auto& a = session->open(t, QStringLiteral("_rows"));
        for (a.goTop(); !a.eof(); a.skip())
            out.push_back(a.current());
        session->close(QStringLiteral("_rows"));
        return out;
    }
    // Builds a line without storing it. Callers use section "000100" for empties and "000020" for
    // articles; the number must equal the one in saleLedger().
    Record saleLine(const char* section, const char* code, const QString& article, int quantity,
                    const QString& empties = {}, int count = 0)
    {
        Record r(sale());
        r.set(sale().nr, QStringLiteral("00000007"));
        r.set(sale().rub, QString::fromLatin1(section));
        r.set(sale().det, QString::fromLatin1(code));
        r.set(sale().grc, article.left(3));
        r.set(sale().art, article.mid(3));
        r.set(sale().aant, Decimal(quantity));
        r.set(sale().clg, empties);
        r.set(sale().alg, Decimal(count));
        return r;
    }

    QString customer = QStringLiteral("K001");
};

// What the stored lines of the sale say must be booked, beside what the user kept out of stock.
struct Expected {
    std::map<QString, Decimal> kept; // article -> quantity that did not go back
    // Works out stock and balances afresh from the stored lines and compares them with what was
    // booked. It does not know which step ran, so it holds after every kind of change.
    void check(LedgerTest& t, LineStore& store, const QString& holder, const char* step)
    {
        std::map<QString, Decimal> sold;
        std::map<QString, Decimal> empties;
        for (const Record& l : store.lines({}, QStringLiteral("00000007"))) {
            const QString a = documents::articleKey(l, saleFields());
            if (!a.isEmpty())
                sold[a] += l[sale().aant];
            // Only section "000100" counts for empties. The random steps also put a code and a
            // count on article lines, and those must not reach a balance. Articles, on the other
            // hand, count in every section.
            if (l[sale().rub] == QLatin1String("000100") && !l[sale().clg].isEmpty())
                empties[holder + u'|' + l[sale().clg].trimmed()] += l[sale().alg];
        }
        // For example 100 - 4 still on lines - 3 deleted without going back = 93.
        for (const QString& a : kArticles)
            EXPECT_EQ(t.stock(a), kStart - sold[a] - kept[a]) << step << ' ' << a.toStdString();
        std::map<QString, Decimal> balances = t.balances();
        // A balance that was booked and reversed may remain as a row of zero, while the lines give
        // no entry at all. Zeros are dropped on both sides so that the maps can be compared.
        std::erase_if(balances, [](const auto& b) { return b.second.isZero(); });
        std::erase_if(empties, [](const auto& b) { return b.second.isZero(); });
        EXPECT_EQ(balances, empties) << step;
    }
};

// Applies 150 random changes to one sale and compares the bookings with the stored lines after
// each. A booking that is forgotten, doubled or made for the wrong article or customer shows at
// the step that caused it.
TEST_P(LedgerTest, WhatIsBookedEqualsWhatTheStoredLinesSayWhateverIsDoneToThem)
{
    auto ledger = saleLedger();
    LineStore store(*ledger);
    Expected expected;
    // A fixed seed gives the same sequence in every run, so the step and op in a failure message
    // can be found again.
    QRandomGenerator random(20261229);
    int code = 0;
    const QStringList empties {QStringLiteral("BAK"), QStringLiteral("PAL")};
    for (int step = 0; step < 150; ++step) {
        const std::vector<Record> lines = store.lines({}, QStringLiteral("00000007"));
        // An empty document has nothing to change, so the step must then insert.
        const int op = lines.empty() ? 0 : static_cast<int>(random.bounded(7));
        const Record pick = lines.empty() ? Record() : lines[random.bounded(static_cast<quint32>(lines.size()))];
        // About one in five has no article, to cover lines that may not touch the stock.
        const QString article = random.bounded(5) == 0 ? QString() : kArticles[random.bounded(3)];
        switch (op) {
        case 0: // a new line, an article line or an empties line
        case 1:
            // Each insert gets a new code, so keys do not repeat even after deletions. Padding to
            // six digits makes the text order equal to the order of insertion: 000020, 000040,
            // 000060.
            code += 20;
            if (random.bounded(3) == 0)
                store.insert(saleLine("000100", qPrintable(QString::number(code).rightJustified(6, u'0')), {}, 0,
                                      empties[random.bounded(2)], static_cast<int>(random.bounded(1, 6))));
            else
                store.insert(saleLine("000020", qPrintable(QString::number(code).rightJustified(6, u'0')), article,
                                      static_cast<int>(random.bounded(0, 9))));
            break;
        case 2: { // another quantity or count
            Record l = pick;
            // The upper bound is excluded: -2 to 8. A negative quantity raises the stock, so -2
            // gives 102.
            l.set(sale().aant, Decimal(static_cast<int>(random.bounded(-2, 9))));
            l.set(sale().alg, Decimal(static_cast<int>(random.bounded(0, 6))));
            store.update(l);
            break;
        }
        case 3: { // another article or empties code
            Record l = pick;
            // When the article is empty both parts become empty: the line loses its article and
            // the former one must go back to stock.
            l.set(sale().grc, article.left(3));
            l.set(sale().art, article.mid(3));
            l.set(sale().clg, empties[random.bounded(2)]);
            store.update(l);
            break;
        }
        case 4: { // deleted, the goods back to stock or not
            const bool back = random.bounded(2) == 0;
            // A line of 4 deleted without going back disappears from the sum of the lines while
            // the stock stays at 96. The 4 is remembered here to keep the equation true.
            if (!back && !documents::articleKey(pick, saleFields()).isEmpty())
                expected.kept[documents::articleKey(pick, saleFields())] += pick[sale().aant];
            store.remove(pick, {.stock = back, .empties = true, .keepStock = {}});
            break;
        }
        case 5: { // another customer takes the document's empties
            const QString former = customer;
            // The member changes before the ledger is told, so terms.customer already gives the
            // new one; the former is passed separately. Afterwards the whole balance must stand
            // under the new customer, since check() gets that one as holder.
            customer = customer == QLatin1String("K001") ? QStringLiteral("K002") : QStringLiteral("K001");
            ledger->customerChanged(lines, former, customer);
            break;
        }
        case 6: // the document is read afresh: the ledger learns the stored lines again
            ledger->adopt(lines, true);
            // Learning lines that are already booked must not book them again; the check below
            // would show a doubled stock movement.
            break;
        }
        expected.check(*this, store, customer, qPrintable(QStringLiteral("step %1 op %2").arg(step).arg(op)));
        // After a first difference the later steps would mostly repeat it, so the test stops
        // there.
        if (HasFailure())
            return;
    }
    store.removeAll({}, QStringLiteral("00000007"));
    // No lines are left, so no balances may remain, and the stock is the opening stock less what
    // was kept out.
    expected.check(*this, store, customer, "deleted");
}

// A form reads the lines of one document after another through one reader: each read gives that document's
// lines alone, of its kind and number, in code order, as a reader made for it alone would.
TEST_P(LedgerTest, OneReaderGivesEachDocumentItsOwnLines)
{
    struct Line {
        const char* kind;
        const char* number;
        const char* code;
    };
    // Stored out of code order, and with number 00000012 under two kinds, so that neither the
    // order nor the selection can come out right by chance.
    const Line lines[] = {{"A", "00000012", "000040"},
                          {"A", "00000013", "000020"},
                          {"A", "00000012", "000020"},
                          {"O", "00000012", "000060"},
                          {"A", "00000013", "000040"}};
    for (const Line& l : lines) {
        Record r(receipt());
        r.set(receipt().soort, QString::fromLatin1(l.kind));
        r.set(receipt().nr, QString::fromLatin1(l.number));
        r.set(receipt().det, QString::fromLatin1(l.code));
        // Written straight to the table, without a ledger, because only the reading is tested
        // here.
        db->insertRow(receipt(), r);
    }
    const auto codes = [](const std::vector<Record>& read) {
        QStringList out;
        for (const Record& r : read)
            out << r[receipt().soort] + r[receipt().nr] + u'/' + r[receipt().det];
        return out.join(u' ');
    };
    // One reader serves the whole loop: the same number under another kind, another number, the
    // first document again, and last a document without lines.
    documents::StoredLines reader(*db, receiptFields());
    for (const auto& [kind, number] :
         {std::pair {"A", "00000012"}, {"O", "00000012"}, {"A", "00000013"}, {"A", "00000012"}, {"O", "00000099"}}) {
        const QString k = QString::fromLatin1(kind), n = QString::fromLatin1(number);
        const std::vector<Record> read = reader.of(k, n);
        EXPECT_EQ(codes(read), codes(documents::storedLines(*db, receiptFields(), k, n))) << kind << number;
        for (const Record& r : read)
            EXPECT_EQ(r[receipt().soort] + r[receipt().nr], k + n);
        // A record from the reader must carry the number of its stored row, not the bare values
        // alone.
        for (const Record& r : read)
            EXPECT_GT(r.recno(), 0);
    }
    // The comparison above would also pass if both ways of reading were wrong alike, so this one
    // names the expected lines. 000020 comes first although it was stored after 000040.
    EXPECT_EQ(codes(reader.of(QStringLiteral("A"), QStringLiteral("00000012"))),
              QStringLiteral("A00000012/000020 A00000012/000040"));
}

TEST_P(LedgerTest, AnArrivedLineKeepsItsArticleSoThatWhatArrivedGoesBackWithIt)
{
    Ledger ledger(*session, receiptFields(), Booking::onEvent);
    ledger.terms.movementType = [] { return QStringLiteral("A"); };
    ledger.terms.number = [] { return QStringLiteral("00000012"); };
    LineStore store(ledger);
    // blank() fills in the kind and number, which is why the lines can be found by them below
    // although the test does not set them.
    Record r = store.blank(QStringLiteral("A"), QStringLiteral("00000012"));
    r.set(receipt().det, QStringLiteral("000020"));
    r.set(receipt().grc, QStringLiteral("AAA"));
    r.set(receipt().art, QStringLiteral("PLAAT"));
    r.set(receipt().aant, Decimal(5));
    store.insert(r);
    // Booking::onEvent books nothing at the insert. The stock moves here, by the 5 on the stored
    // line.
    store.arrived(store.lines(QStringLiteral("A"), QStringLiteral("00000012")));
    ASSERT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart + Decimal(5));

    // Another article on a line whose plates arrived is refused: what arrived is kept under its article.
    Record l = store.lines(QStringLiteral("A"), QStringLiteral("00000012")).front();
    l.set(receipt().art, QStringLiteral("VIJS"));
    try {
        store.update(l);
        // Reached only if the update did not throw. ADD_FAILURE lets the test go on, so the checks
        // after it also report what was stored.
        ADD_FAILURE() << "the article of an arrived line changed";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::RuleRefused);
    }
    // Refusing is not enough: the stored line must still have its old article.
    EXPECT_EQ(textOf(store.lines(QStringLiteral("A"), QStringLiteral("00000012")).front(), receiptFields().article),
              QStringLiteral("PLAAT"));

    // Read again the next day and deleted: the plates that arrived go out again, the screws never moved.
    Ledger again(*session, receiptFields(), Booking::onEvent);
    again.terms = ledger.terms;
    LineStore reread(again);
    // The second ledger shares only the terms with the first, so it must learn from the stored
    // lines what has arrived before they are removed: 105 - 5 = 100.
    again.adopt(reread.lines(QStringLiteral("A"), QStringLiteral("00000012")), true);
    reread.removeAll(QStringLiteral("A"), QStringLiteral("00000012"));
    EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart);
    EXPECT_EQ(stock(QStringLiteral("AAAVIJS")), kStart);
}

TEST_P(LedgerTest, ACompositionLineIsWrittenWithEveryComponentBookedOrNotAtAll)
{
    // SET1 holds two screws and a cabinet.
    for (auto [line, article, quantity] : {std::tuple {"000020", "AAAVIJS", 2}, {"000040", "BBBKAST", 1}}) {
        Record c(schema::f_sarpx);
        c.set(schema::f_sarpx.sar_cod, QStringLiteral("SET1"));
        c.set(schema::f_sarpx.sar_lnr, QString::fromLatin1(line));
        c.set(schema::f_sarpx.sar_grc, QString::fromLatin1(article).left(3));
        c.set(schema::f_sarpx.sar_art, QString::fromLatin1(article).mid(3));
        c.set(schema::f_sarpx.sar_aant, Decimal(quantity));
        db->insertRow(schema::f_sarpx, c);
    }
    auto ledger = saleLedger();
    QStringList asked;
    // Answers no to every question and records it, so the test can tell that the user was asked,
    // and how often.
    ledger->terms.ask = [&asked](const QString& q) {
        asked << q;
        return false;
    };
    LineStore store(*ledger);
    Record line = saleLine("000020", "000020", QStringLiteral("AAAPLAAT"), 3);
    // The link ties the line to the components of SET1, which are booked along with the line's own
    // article.
    line.set(sale().link, QStringLiteral("SET1"));

    // Another workstation holds the cabinet: the user gives up, and neither the line nor any stock moves.
    data::DataSession other(db);
    // A second session plays the other workstation. The lock lasts as long as held does, so it
    // must stay alive until after the refused insert.
    auto held = routines::lockArticles(other, {QStringLiteral("BBBKAST")});
    // held is tested before it is used, because the lock can fail to be given; without it the
    // insert below would prove nothing.
    ASSERT_TRUE(held && held->size() == 1);
    try {
        store.insert(line);
        ADD_FAILURE() << "a line whose component stayed locked was written";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Locked);
    }
    EXPECT_EQ(asked, QStringList {QStringLiteral("Artikel BBBKAST in gebruik, Opnieuw proberen ?")});
    // The plates and screws were free, yet they must not have moved either: one locked component
    // holds back the line and all its bookings.
    EXPECT_TRUE(store.lines({}, QStringLiteral("00000007")).empty());
    for (const QString& a : kArticles)
        EXPECT_EQ(stock(a), kStart) << a.toStdString();

    held.reset();
    // The same record goes in once the lock is gone. Its quantity 3 multiplies each component: 3
    // plates, 3 x 2 = 6 screws and 3 x 1 = 3 cabinets.
    store.insert(line);
    EXPECT_EQ(store.lines({}, QStringLiteral("00000007")).size(), 1u);
    EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart - Decimal(3));
    EXPECT_EQ(stock(QStringLiteral("AAAVIJS")), kStart - Decimal(6));
    EXPECT_EQ(stock(QStringLiteral("BBBKAST")), kStart - Decimal(3));
}

TEST_P(LedgerTest, AReceiptBooksWhenItsGoodsArriveAndAQuoteNever)
{
    Ledger ledger(*session, receiptFields(), Booking::onEvent);
    ledger.terms.movementType = [] { return QStringLiteral("A"); };
    ledger.terms.number = [] { return QStringLiteral("00000012"); };
    ledger.terms.supplier = [] { return QStringLiteral("L01"); };
    LineStore store(ledger);
    auto line = [&](const char* code, const char* article, int quantity) {
        Record r = store.blank(QStringLiteral("A"), QStringLiteral("00000012"));
        r.set(receipt().det, QString::fromLatin1(code));
        r.set(receipt().grc, QString::fromLatin1(article).left(3));
        r.set(receipt().art, QString::fromLatin1(article).mid(3));
        r.set(receipt().aant, Decimal(quantity));
        return store.insert(r);
    };
    line("000020", "AAAPLAAT", 5);
    line("000040", "AAAVIJS", 3);
    EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart) << "ordered is not received";

    store.arrived(store.lines(QStringLiteral("A"), QStringLiteral("00000012")));
    EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart + Decimal(5));
    EXPECT_EQ(stock(QStringLiteral("AAAVIJS")), kStart + Decimal(3));

    // A changed quantity waits for its goods; what arrived once is not booked again.
    Record first = store.lines(QStringLiteral("A"), QStringLiteral("00000012")).front();
    first.set(receipt().aant, Decimal(8));
    store.update(first);
    // The update from 5 to 8 moves nothing by itself. The next arrival books only the difference,
    // 105 + 3 = 108, and the one after it finds nothing left to book.
    EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart + Decimal(5));
    store.arrived(store.lines(QStringLiteral("A"), QStringLiteral("00000012")));
    store.arrived(store.lines(QStringLiteral("A"), QStringLiteral("00000012")));
    EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart + Decimal(8));
    EXPECT_EQ(stock(QStringLiteral("AAAVIJS")), kStart + Decimal(3));

    // The receipt read again (another screen, the next day) knows what arrived: nothing is booked twice.
    Ledger again(*session, receiptFields(), Booking::onEvent);
    again.terms = ledger.terms;
    LineStore reread(again);
    // The new ledger learns the booked 8 and 3 from the rows, so the arrival that follows finds no
    // difference.
    again.adopt(reread.lines(QStringLiteral("A"), QStringLiteral("00000012")), true);
    reread.arrived(reread.lines(QStringLiteral("A"), QStringLiteral("00000012")));
    EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart + Decimal(8));

    // A line deleted takes back what arrived of it, and a line that never arrived takes nothing.
    Record added = reread.blank(QStringLiteral("A"), QStringLiteral("00000012"));
    added.set(receipt().det, QStringLiteral("000060"));
    added.set(receipt().grc, QStringLiteral("BBB"));
    added.set(receipt().art, QStringLiteral("KAST"));
    added.set(receipt().aant, Decimal(4));
    reread.insert(added);
    // 8 plates and 3 screws go out again. The 4 cabinets were ordered but never arrived, so taking
    // them out would leave 96 instead of 100.
    reread.removeAll(QStringLiteral("A"), QStringLiteral("00000012"));
    for (const QString& a : kArticles)
        EXPECT_EQ(stock(a), kStart) << a.toStdString();

    Ledger quote(*session, receiptFields(), Booking::never);
    LineStore quotes(quote);
    Record q = quotes.blank(QStringLiteral("O"), QStringLiteral("00000013"));
    q.set(receipt().grc, QStringLiteral("AAA"));
    q.set(receipt().art, QStringLiteral("PLAAT"));
    q.set(receipt().aant, Decimal(6));
    quotes.insert(q);
    // Neither the arrival nor the removal may book for a ledger with Booking::never.
    quotes.arrived(quotes.lines(QStringLiteral("O"), QStringLiteral("00000013")));
    quotes.removeAll(QStringLiteral("O"), QStringLiteral("00000013"));
    EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart);
    // The rows are +5 plates, +3 screws, +3 plates, and one reversal for each of the two articles.
    // The repeated arrivals, the cabinets and the quote added none.
    EXPECT_EQ(rowsOf(schema::f_bvpx).size(), 5u) << "two arrivals, one more arrived, two reversals";
}

// Every write of a line, a booking or a balance fails in turn, as a full disk would: the tables stay wholly as
// before, the ledger with them, and the same step then succeeds and books once.
class LedgerFaultTest : public LedgerTest {
protected:
    void installFaults() { test::installFaults(*db, dictionary().tables()); }
    // Makes the nth write from now on fail; -1 turns that off again.
    void failWrite(int n) { test::failWrite(*db, n); }
    // Every field of every table in the dictionary as one text, so that comparing two snapshots
    // shows a change anywhere: in lines, stock, movements or balances.
    QString snapshot()
    {
        QString out;
        for (const data::TableDef* t : dictionary().tables()) {
            for (const Record& r : rowsOf(*t)) {
                for (int i = 0; i < t->fieldCount(); ++i)
                    out += r.value(i).debugText() + u'|';
                out += u'\n';
            }
        }
        return out;
    }
};

TEST_P(LedgerFaultTest, AFailedWriteLeavesTheLineAndTheStockWhollyBefore)
{
    installFaults();
    auto ledger = saleLedger();
    LineStore store(*ledger);
    Expected expected;
    // The steps run in this order and each builds on the one before. A step is repeated after a
    // failure, so it reads its line afresh inside the function instead of keeping a record from an
    // earlier attempt.
    const std::vector<std::pair<const char*, std::function<void()>>> steps {
        {"insert", [&] { store.insert(saleLine("000020", "000020", QStringLiteral("AAAPLAAT"), 4)); }},
        {"empties", [&] { store.insert(saleLine("000100", "000040", {}, 0, QStringLiteral("BAK"), 3)); }},
        {"quantity",
         [&] {
             // front() is the article line, since section 000020 sorts before 000100; for the same
             // reason back() in a later step is the empties line. The stock goes from 96 to 93.
             Record l = store.lines({}, QStringLiteral("00000007")).front();
             l.set(sale().aant, Decimal(7));
             store.update(l);
         }},
        {"article",
         [&] {
             Record l = store.lines({}, QStringLiteral("00000007")).front();
             // The 7 move from one article to the other: the plates return to 100 and the cabinets
             // drop to 93.
             l.set(sale().grc, QStringLiteral("BBB"));
             l.set(sale().art, QStringLiteral("KAST"));
             store.update(l);
         }},
        {"count",
         [&] {
             Record l = store.lines({}, QStringLiteral("00000007")).back();
             // The count stays 3 and only the code changes, so the balance must leave BAK and
             // appear under PAL together.
             l.set(sale().clg, QStringLiteral("PAL"));
             store.update(l);
         }},
        {"one line", [&] { store.remove(store.lines({}, QStringLiteral("00000007")).front()); }},
        {"delete", [&] { store.removeAll({}, QStringLiteral("00000007")); }},
    };
    for (const auto& [name, step] : steps) {
        bool done = false;
        // Each round lets the fault strike one write later, until n lies beyond the step's last
        // write and the step succeeds. The limit of 40 ends the loop if that never happens, and
        // done then stays false.
        for (int n = 1; n < 40 && !done; ++n) {
            const QString before = snapshot();
            failWrite(n);
            try {
                step();
                done = true;
            } catch (const Error&) {
                // A failure halfway, such as after the line but before its stock, must leave no
                // trace in any table.
                EXPECT_EQ(snapshot(), before) << name << " write " << n;
            }
            // After a success the fault has not struck yet; left on, it would hit a write of a
            // later step.
            failWrite(-1);
            // Runs after failed and successful attempts alike. If the ledger in memory had kept
            // something of a failed attempt, the retry would book a wrong difference and show
            // here.
            expected.check(*this, store, customer, name);
            if (HasFailure())
                return;
        }
        EXPECT_TRUE(done) << name;
    }
    // Everything was deleted with the goods going back, so all the fault rounds together must
    // cancel out.
    for (const QString& a : kArticles)
        EXPECT_EQ(stock(a), kStart) << a.toStdString();
}

TEST_P(LedgerFaultTest, AFailedArrivalLeavesTheReceiptAndTheStockWhollyBefore)
{
    installFaults();
    Ledger ledger(*session, receiptFields(), Booking::onEvent);
    ledger.terms.movementType = [] { return QStringLiteral("A"); };
    ledger.terms.number = [] { return QStringLiteral("00000012"); };
    LineStore store(ledger);
    // The stock is the opening stock plus what the stored lines say arrived.
    auto agrees = [&](const char* step) {
        Decimal arrived;
        for (const Record& l : store.lines(QStringLiteral("A"), QStringLiteral("00000012")))
            arrived += l[receipt().ontv];
        EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart + arrived) << step;
    };
    auto line = [&](int quantity) {
        Record r = store.blank(QStringLiteral("A"), QStringLiteral("00000012"));
        r.set(receipt().det, QStringLiteral("000020"));
        r.set(receipt().grc, QStringLiteral("AAA"));
        r.set(receipt().art, QStringLiteral("PLAAT"));
        r.set(receipt().aant, Decimal(quantity));
        return r;
    };
    // Stock after each step: 100 on ordering 5, 105 on arrival, still 105 when 9 are ordered, 109
    // on the second arrival and 100 after the deletion.
    const std::vector<std::pair<const char*, std::function<void()>>> steps {
        {"line", [&] { store.insert(line(5)); }},
        {"arrival", [&] { store.arrived(store.lines(QStringLiteral("A"), QStringLiteral("00000012"))); }},
        {"more ordered",
         [&] {
             Record l = store.lines(QStringLiteral("A"), QStringLiteral("00000012")).front();
             l.set(receipt().aant, Decimal(9));
             store.update(l);
         }},
        {"second arrival", [&] { store.arrived(store.lines(QStringLiteral("A"), QStringLiteral("00000012"))); }},
        {"delete", [&] { store.removeAll(QStringLiteral("A"), QStringLiteral("00000012")); }},
    };
    for (const auto& [name, step] : steps) {
        bool done = false;
        for (int n = 1; n < 40 && !done; ++n) {
            const QString before = snapshot();
            failWrite(n);
            try {
                step();
                done = true;
            } catch (const Error&) {
                // For an arrival this covers the line's booked quantity as well: if it stayed
                // raised after a failure, the retry would find nothing left to book.
                EXPECT_EQ(snapshot(), before) << name << " write " << n;
            }
            failWrite(-1);
            agrees(name);
            if (HasFailure())
                return;
        }
        EXPECT_TRUE(done) << name;
    }
    EXPECT_EQ(stock(QStringLiteral("AAAPLAAT")), kStart);
}

INSTANTIATE_TEST_SUITE_P(Engines, LedgerTest, ::testing::ValuesIn(test::engines()));
// The derived fixture is a suite of its own and needs its own instantiation; the tests declared
// for LedgerTest are not repeated under it.
INSTANTIATE_TEST_SUITE_P(Engines, LedgerFaultTest, ::testing::ValuesIn(test::engines()));

} // namespace
