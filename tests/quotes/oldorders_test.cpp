/*
 * Tests the two ways an older order becomes a document, along with the purge of finished orders
 * and the reading of pick notes. takeOver appends whole orders to an existing note, invoice or
 * credit note and removes their headers. convert makes a new note or invoice from the quantities
 * marked for delivery now and lowers the order lines by them. Each test writes headers and lines
 * through the fixture's helpers, runs the operation, then reads lines, stock and messages back
 * from the tables. Locks taken in a second session stand for another user, and every test runs
 * once per database engine.
 */
#include "sales/support/salesdb.h"

#include "platform/base/clock.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "quotes/oldorders.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/quotes.h"
#include "schema/sales.h"
#include "schema/stock.h"

using namespace orv;
using namespace orv::schema;
using orv::quotes::OlderOrders;
using orv::quotes::TargetDocument;

namespace {

using test::d;

// Both articles start at 50 in ar_vor and 20 in ar_ibo, so every later stock figure is one of
// these with the moved quantities taken off or added. A test that changes these starting values
// shifts the expectations of the others too.
class OlderOrdersTest : public test::SalesDatabase {
protected:
    void SetUp() override
    {
        SalesDatabase::SetUp();
        clock::set(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
        add(f_arpx,
            {{"ar_grc", "SAN"}, {"ar_cod", "TAP"}, {"ar_omn", "Kraan"}, {"ar_vor", d("50")}, {"ar_ibo", d("20")}});
        add(f_arpx,
            {{"ar_grc", "SAN"}, {"ar_cod", "BUIS"}, {"ar_omn", "Buis"}, {"ar_vor", d("50")}, {"ar_ibo", d("20")}});
        add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Bakkerij Peeters"}, {"kl_t", "N"}});
    }
    void TearDown() override
    {
        // The fixed time is set outside the database, so it has to be undone here or it would
        // carry over into tests that run afterwards.
        clock::reset();
        SalesDatabase::TearDown();
    }
    // Writes a header only. An order without lines is valid input here and still appears in
    // openOrders. The currency is always EUR, so a test that needs another one adds its header
    // directly.
    void order(const char* number, const char* reference = "")
    {
        add(f_hopx,
            {{"ho_nr", number},
             {"ho_klt", "000001"},
             {"ho_naam", "Bakkerij Peeters"},
             {"ho_dat", QDate(2026, 3, 2)},
             {"ho_ref", reference},
             {"ho_mnt", "EUR"},
             {"ho_taal", "N"},
             {"ho_pj", "PJ1"}});
    }
    // The argument now fills do_nulev, which convert reads, and delivered fills do_gelev. With
    // weight set, quantity is the weight while pieces and now count pieces.
    void line(const char* number, const char* section, const char* det, const char* article, const char* quantity,
              const char* now = "0", const char* delivered = "0", bool weight = false, const char* pieces = "0")
    {
        add(f_dopx,
            {{"do_nr", number},
             {"do_rnr", section},
             {"do_det", det},
             {"do_grc", "SAN"},
             {"do_art", article},
             {"do_oms", article},
             {"do_aant", d(quantity)},
             {"do_hoev", weight},
             {"do_stuks", d(pieces)},
             {"do_vkp", d("10")},
             {"do_btw", "3"},
             {"do_nulev", d(now)},
             {"do_gelev", d(delivered)}});
    }
    // The lines of a delivery note as "det article quantity" or "det text".
    QStringList noteLines(const char* number)
    {
        // The numbers are zero-padded to a fixed width, so ordering them as text gives their
        // numeric order, and the expected lists can rely on it.
        data::Query q(*db);
        auto l = q.from(f_dlpx);
        q.where(l.col(f_dlpx.dl_nrl) == Value(QString::fromLatin1(number)))
            .orderBy(l.col(f_dlpx.dl_rub))
            .orderBy(l.col(f_dlpx.dl_det));
        auto rows = q.run(QStringLiteral("t"));
        QStringList out;
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            const data::Record& r = rows->current();
            if (r[f_dlpx.dl_art].isEmpty())
                out << (r[f_dlpx.dl_det] + u' ' + r[f_dlpx.dl_oms]).trimmed();
            else
                out << QStringLiteral("%1 %2 %3")
                           .arg(r[f_dlpx.dl_det], r[f_dlpx.dl_art], r[f_dlpx.dl_aant].toString(0));
        }
        return out;
    }
    data::Record article(const char* code)
    {
        return first(f_arpx,
                     [code](const auto& t) { return t.col(f_arpx.ar_cod) == Value(QString::fromLatin1(code)); });
    }
    data::Record orderLine(const char* det)
    {
        // Matches on do_det alone, without the order or section. That is why the over-delivery
        // test gives the lines of its two orders different do_det values.
        return first(f_dopx, [det](const auto& t) { return t.col(f_dopx.do_det) == Value(QString::fromLatin1(det)); });
    }
    OlderOrders older(bool answer = true)
    {
        OlderOrders o(*session);
        // The answer is captured by value because the callback outlives this call. The same answer
        // goes to every question, so a test that must tell questions apart sets its own callback.
        o.ask = [answer](const QString&) { return answer; };
        return o;
    }
};

TEST_P(OlderOrdersTest, OrdersJoinTheNoteWholeAfterItsLastLineAndLeaveTheList)
{
    add(f_hlpx, {{"hl_nrl", "00000050"}, {"hl_klt", "000001"}, {"hl_mnt", "EUR"}});
    // The highest existing do_det equivalent is 000120, not the count of lines, so the first line
    // added must be 000140 and the rest follow in steps of 20.
    for (const char* det : {"000020", "000120"})
        add(f_dlpx, {{"dl_nrl", "00000050"}, {"dl_rub", "000020"}, {"dl_det", det}, {"dl_oms", "Eerder"}});
    order("00000007", "BRIEF 12");
    line("00000007", "000020", "000020", "TAP", "10", "0", "4");
    line("00000007", "000040", "000020", "BUIS", "3", "0", "3"); // wholly delivered: stays out
    order("00000008");
    line("00000008", "000020", "000020", "BUIS", "6");
    order("00000009"); // another currency: not listed
    add(f_hopx, {{"ho_nr", "00000010"}, {"ho_klt", "000001"}, {"ho_mnt", "USD"}});

    auto o = older();
    // Orders 7, 8 and 9 are in EUR and are listed, 9 even without lines; order 10 in USD is not.
    // Once 7 and 8 are taken over, only 9 remains.
    ASSERT_EQ(o.openOrders("000001", "EUR", Decimal(), "").size(), 3u);
    const QStringList taken = o.takeOver({"L", "00000050", "PJ1", "000001"}, {"00000007", "00000008"});
    EXPECT_EQ(taken, (QStringList {"00000007", "00000008"}));
    // Each order brings a blank line and a heading with its number stripped of leading zeros. The
    // reference line appears for order 7 only, since order 8 was given none.
    EXPECT_EQ(noteLines("00000050"),
              (QStringList {"000020 Eerder", "000120 Eerder", "000140", "000160 KLANTENORDER : 7",
                            "000180 Uw Referentie : BRIEF 12", "000200 TAP 10", "000220", "000240 KLANTENORDER : 8",
                            "000260 BUIS 6"}));
    // The full quantity went out of stock and out of the customers' orders.
    EXPECT_EQ(article("TAP")[f_arpx.ar_vor], d("40"));
    // The whole ordered 10 is taken off, 20 - 10, although 4 of them were already marked as
    // delivered.
    EXPECT_EQ(article("TAP")[f_arpx.ar_ibo], d("10"));
    // 50 - 6: the wholly delivered line of 3 in order 7 moves no stock.
    EXPECT_EQ(article("BUIS")[f_arpx.ar_vor], d("44"));
    // The headers are gone, the lines stay as they were.
    EXPECT_EQ(o.openOrders("000001", "EUR", Decimal(), "").size(), 1u);
    EXPECT_EQ(orderLine("000020")[f_dopx.do_gelev], d("4"));
}

TEST_P(OlderOrdersTest, AnOrderHeldOrGoneIsLeftOutAndNothingIsWritten)
{
    add(f_hlpx, {{"hl_nrl", "00000050"}, {"hl_klt", "000001"}});
    order("00000007");
    line("00000007", "000020", "000020", "TAP", "10");

    // The lock must belong to another session to act as a second user. It is held on the order
    // header, which takeOver has to remove.
    auto other = openAgain();
    data::DataSession otherSession(other);
    auto& headers = otherSession.select(f_hopx);
    headers.setOrder(f_hopx.code.index);
    ASSERT_TRUE(headers.seek(QStringLiteral("00000007"), true));
    ASSERT_TRUE(headers.tryLock());
    auto o = older();
    // Order 7 is locked and 99 does not exist. Each gives its own message, in the order asked, and
    // neither stops the other from being tried.
    EXPECT_TRUE(o.takeOver({"L", "00000050", "", "000001"}, {"00000007", "00000099"}).isEmpty());
    EXPECT_EQ(messages,
              (QStringList {"Record wordt gewijzigd door een andere gebruiker !",
                            "Dit record werd reeds door een andere gebruiker geschrapt"}));
    EXPECT_TRUE(noteLines("00000050").isEmpty());
    EXPECT_EQ(article("TAP")[f_arpx.ar_vor], d("50"));
    headers.unlock();
}

TEST_P(OlderOrdersTest, AnArticleHeldElsewhereWritesNothingUntilItIsFree)
{
    add(f_hlpx, {{"hl_nrl", "00000050"}, {"hl_klt", "000001"}});
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000060"}, {"hf_klt", "000001"}});
    order("00000007");
    line("00000007", "000020", "000020", "BUIS", "2");
    // The held article comes second on purpose: BUIS is free and comes first, so a movement
    // written before TAP was found locked would show up in BUIS stock.
    line("00000007", "000020", "000040", "TAP", "10", "4");
    auto other = openAgain();
    data::DataSession otherSession(other);
    auto& held = otherSession.select(f_arpx);
    held.setOrder(f_arpx.artikel.index);
    // The article index is keyed on group and code joined together, SAN and TAP.
    ASSERT_TRUE(held.seek(QStringLiteral("SANTAP"), true));
    ASSERT_TRUE(held.tryLock());
    // Declared before the OlderOrders object because its callback keeps a reference to this list.
    QStringList asked;
    OlderOrders o(*session);
    o.ask = [&asked](const QString& q) {
        asked << q;
        return q.startsWith(QStringLiteral("Wenst u")); // the conversion yes, waiting longer no
    };
    // Looks at everything a half-done transfer could leave: document lines, f_bvpx rows, stock of
    // both articles, the order header and the quantity still to be delivered now.
    const auto untouched = [&] {
        EXPECT_EQ(count(f_dlpx), 0);
        EXPECT_EQ(count(f_dfpx), 0);
        EXPECT_EQ(count(f_bvpx), 0);
        EXPECT_EQ(article("BUIS")[f_arpx.ar_vor], d("50"));
        EXPECT_EQ(article("TAP")[f_arpx.ar_ibo], d("20"));
        EXPECT_EQ(o.openOrders("000001", "EUR", Decimal(), "").size(), 1u);
        EXPECT_EQ(orderLine("000040")[f_dopx.do_nulev], d("4"));
    };
    for (const TargetDocument& target :
         {TargetDocument {"L", "00000050", "", "000001"}, TargetDocument {"F", "00000060", "", "000001"}}) {
        SCOPED_TRACE(target.kind.toStdString());
        // Cleared on each pass so that the check for exactly one message counts this target alone.
        messages.clear();
        EXPECT_TRUE(o.takeOver(target, {"00000007"}).isEmpty());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().startsWith(QStringLiteral("Order 7 werd niet overgenomen: Artikel in gebruik")));
        untouched();
    }
    messages.clear();
    EXPECT_FALSE(o.convert(QStringLiteral("00000007"), true));
    EXPECT_EQ(messages.size(), 1);
    // The one header is invoice 60 from the start of the test, so the failed conversion left no
    // empty invoice behind.
    EXPECT_EQ(count(f_hfpx), 1);
    untouched();
    EXPECT_TRUE(asked.contains(QStringLiteral("Artikel SANTAP in gebruik, Opnieuw proberen ?")));

    // Free again: the order goes over once, its goods out of stock and out of the customers' orders.
    held.unlock();
    EXPECT_EQ(o.takeOver({"L", "00000050", "", "000001"}, {"00000007"}), QStringList {"00000007"});
    // The note had no lines, so numbering starts at 000020. TAP goes over with its full 10, not
    // the 4 set for delivery now, which only convert uses.
    EXPECT_EQ(noteLines("00000050"),
              (QStringList {"000020", "000040 KLANTENORDER : 7", "000060 BUIS 2", "000080 TAP 10"}));
    EXPECT_EQ(article("BUIS")[f_arpx.ar_vor], d("48"));
    EXPECT_EQ(article("BUIS")[f_arpx.ar_ibo], d("18"));
    EXPECT_EQ(article("TAP")[f_arpx.ar_vor], d("40"));
    EXPECT_EQ(article("TAP")[f_arpx.ar_ibo], d("10"));
    // One f_bvpx row for each article line taken over; the blank line and the heading add none.
    EXPECT_EQ(count(f_bvpx), 2);
    // The header went with the first transfer, so a repeat finds no order and stock is not lowered
    // twice.
    EXPECT_TRUE(o.takeOver({"L", "00000050", "", "000001"}, {"00000007"}).isEmpty());
    EXPECT_EQ(article("TAP")[f_arpx.ar_vor], d("40"));
}

TEST_P(OlderOrdersTest, ACreditNoteTakesTheOrderUnderItsOwnKind)
{
    // The credit note and the invoice share number 3, so lines stored or looked up by number alone
    // would mix the two documents.
    add(f_hfpx, {{"hf_doc", "K"}, {"hf_nr", "00000003"}, {"hf_klt", "000001"}});
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000003"}, {"hf_klt", "000001"}});
    order("00000007");
    line("00000007", "000020", "000020", "TAP", "2");
    older().takeOver({"K", "00000003", "", "000001"}, {"00000007"});
    // A blank line, the heading and the article line.
    EXPECT_EQ(count(f_dfpx), 3);
    for (const data::Record& r : rows(f_dfpx, "df_nr", Value(QStringLiteral("00000003"))))
        EXPECT_EQ(r[f_dfpx.df_doc], QStringLiteral("K"));
    EXPECT_EQ(article("TAP")[f_arpx.ar_vor], d("52")); // goods back in stock, as a credit note's own lines
}

TEST_P(OlderOrdersTest, OneStepMakesADocumentOfWhatIsToBeDeliveredNow)
{
    order("00000007");
    line("00000007", "000020", "000020", "TAP", "10", "4");
    line("00000007", "000020", "000040", "BUIS", "120", "3", "0", true, "10"); // 120 kg in 10 pieces
    line("00000007", "000020", "000060", "TAP", "5"); // nothing now

    const auto note = older().convert(QStringLiteral("00000007"), false);
    ASSERT_TRUE(note);
    // convert puts no blank line or heading in front; the order is named in the header text
    // instead. The third line has nothing to deliver now and is left out.
    EXPECT_EQ(noteLines(note->toLatin1().constData()), (QStringList {"000020 TAP 4", "000040 BUIS 120"}));
    const data::Record h = first(f_hlpx, [](const auto& t) { return t.col(f_hlpx.hl_nrl) != Value(QString()); });
    // The date is the order's own, 2 March, not the clock's 20 March.
    EXPECT_EQ(h[f_hlpx.hl_oms], QStringLiteral("LEVERINGSBON VAN BESTELLING 7 VAN 02/03/26"));
    EXPECT_EQ(h[f_hlpx.hl_bonnr], QStringLiteral("00000007"));
    const data::Record weightLine
        = first(f_dlpx, [](const auto& t) { return t.col(f_dlpx.dl_det) == Value(QStringLiteral("000040")); });
    // For a weight line the delivery counts in pieces: 3 of 10 go out and 7 stay in backorder,
    // while the whole 120 kg is put on the note.
    EXPECT_EQ(weightLine[f_dlpx.dl_stuks], d("3"));
    EXPECT_EQ(weightLine[f_dlpx.dl_backorder], d("7"));
    const data::Record first20
        = first(f_dlpx, [](const auto& t) { return t.col(f_dlpx.dl_det) == Value(QStringLiteral("000020")); });
    EXPECT_EQ(first20[f_dlpx.dl_backorder], d("6"));

    // The order line keeps what remains, 10 - 4 = 6, and do_nulev returns to zero. The next
    // convert therefore finds nothing to deliver even though 6 are still open.
    EXPECT_EQ(orderLine("000020")[f_dopx.do_aant], d("6"));
    EXPECT_EQ(orderLine("000020")[f_dopx.do_gelev], d("4"));
    EXPECT_EQ(orderLine("000020")[f_dopx.do_nulev], d("0"));
    EXPECT_EQ(orderLine("000040")[f_dopx.do_stuks], d("7"));
    EXPECT_EQ(orderLine("000040")[f_dopx.do_aant], d("0"));
    // Only the 4 delivered now leave stock, 50 - 4, unlike takeOver, which moves the full
    // quantity.
    EXPECT_EQ(article("TAP")[f_arpx.ar_vor], d("46"));
    EXPECT_EQ(article("TAP")[f_arpx.ar_ibo], d("16"));

    // Nothing left to deliver now: a message, no document.
    EXPECT_FALSE(older().convert(QStringLiteral("00000007"), true));
    EXPECT_EQ(messages, (QStringList {"Geen lijnen gevonden om te factureren !!"}));
    // No answer: nothing either.
    EXPECT_FALSE(older(false).convert(QStringLiteral("00000007"), false));
    EXPECT_EQ(count(f_hfpx), 0);
}

TEST_P(OlderOrdersTest, MoreDeliveredThanOrderedGoesNegativeOnANoteOnly)
{
    struct Case {
        bool invoice;
        const char* left;
    };
    // Ordered 10 and delivering 12 leaves 10 - 12 = -2 after a note, while an invoice stops at 0.
    for (const Case& c : {Case {false, "-2"}, Case {true, "0"}}) {
        SCOPED_TRACE(c.invoice ? "invoice" : "note");
        const char* nr = c.invoice ? "00000021" : "00000020";
        order(nr);
        add(f_dopx,
            {{"do_nr", nr},
             {"do_rnr", "000020"},
             {"do_det", c.invoice ? "000080" : "000060"},
             {"do_grc", "SAN"},
             {"do_art", "TAP"},
             {"do_aant", d("10")},
             {"do_nulev", d("12")}});
        ASSERT_TRUE(older().convert(QString::fromLatin1(nr), c.invoice));
        EXPECT_EQ(orderLine(c.invoice ? "000080" : "000060")[f_dopx.do_aant], d(c.left));
    }
}

TEST_P(OlderOrdersTest, ThePurgeDeletesOrdersWithNothingLeft)
{
    order("00000001");
    line("00000001", "000020", "000020", "TAP", "0");
    order("00000002");
    line("00000002", "000020", "000020", "TAP", "0");
    line("00000002", "000020", "000040", "TAP", "5");
    order("00000003"); // no lines
    // Order 1 has only a zero line and order 3 has no lines, so both go. Order 2 stays because one
    // of its lines still has 5.
    EXPECT_EQ(older().purgeDelivered(), 2);
    EXPECT_EQ(older().openOrders("000001", "EUR", Decimal(), "").size(), 1u);
    EXPECT_EQ(count(f_dopx), 3); // lines stay
}

TEST_P(OlderOrdersTest, APickNoteListsTheComponentsUnderTheirLine)
{
    add(f_arpx, {{"ar_grc", "SAN"}, {"ar_cod", "KIT"}, {"ar_omn", "Set"}, {"ar_link", "KITSAM"}});
    for (const char* lnr : {"000020", "000040", "000060"})
        add(f_sarpx, {{"sar_cod", "KITSAM"}, {"sar_lnr", lnr}, {"sar_omn", "Deel"}, {"sar_aant", d("2")}});
    order("00000004");
    add(f_ropx, {{"ro_nr", "00000004"}, {"ro_rnr", "000020"}, {"ro_oms", "Keuken"}, {"ro_afddet", true}});
    // Added before the kit although it has the higher do_det, so the expected list also proves the
    // sorting.
    line("00000004", "000020", "000040", "BUIS", "120", "0", "0", true, "12");
    line("00000004", "000020", "000020", "KIT", "1");
    const auto rows = quotes::pickNote(*session, QStringLiteral("00000004"));
    QStringList got;
    for (const auto& r : rows)
        got << r.line + u'|' + r.description + u'|' + r.quantity.toString()
                + (r.small ? QStringLiteral("|klein") : QString());
    // A component's key is its parent's do_det followed by its own sar_lnr, which keeps it
    // directly beneath that line. The weight line shows its 120 as quantity and its 12 pieces in
    // the description.
    EXPECT_EQ(got,
              (QStringList {"000020|KIT |1", "000020000020|Deel|2|klein", "000020000040|Deel|2|klein",
                            "000020000060|Deel|2|klein", "000040|BUIS  (12 stuks)|120"}));
    EXPECT_TRUE(quotes::pickNote(*session, QStringLiteral("00000099")).empty());
}

// The pick notes of a range: the orders in it, read as they exist, whatever the width of the range.
TEST_P(OlderOrdersTest, APickNoteRangeReadsTheOrdersThatExistInIt)
{
    for (const char* number : {"00000001", "00000003", "00000004", "00000120"})
        order(number);
    struct Case {
        const char *first, *last;
        QStringList orders;
    };
    // Short bounds are padded, so 2 to 4 finds orders 3 and 4. An upper bound below the first
    // yields the first order alone, and 5 to 100 falls in a gap and yields none.
    for (const Case& c : {Case {"00000001", "99999999", {"00000001", "00000003", "00000004", "00000120"}},
                          Case {"2", "4", {"00000003", "00000004"}}, Case {"00000003", "00000001", {"00000003"}},
                          Case {"00000004", "", {"00000004"}}, Case {"00000005", "00000100", {}}}) {
        SCOPED_TRACE(std::string(c.first) + "-" + c.last);
        EXPECT_EQ(quotes::ordersBetween(*session, QString::fromLatin1(c.first), QString::fromLatin1(c.last)), c.orders);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, OlderOrdersTest, ::testing::ValuesIn(test::engines()));

} // namespace
