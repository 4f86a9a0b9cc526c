/*
 * Movements are booked with UpdVrr, after which the article counters and the movement rows are
 * read back and compared. A movement goes to its own article first and then, when it has a link,
 * down through the composition lines, multiplying quantities on the way. Three counters matter:
 * ar_vor for the book stock, ar_ilb, which orders raise and receipts lower, and ar_ibo, which
 * reservations raise and deliveries release. The later tests add other sessions on the same
 * database, because a booking has to lock an article's row before changing it.
 */
#include "firm.h"

#include "platform/base/clock.h"
#include "platform/data/session.h"
#include "routines/stock.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/stock.h"
#include "schema/suppliers.h"

using namespace orv;
using namespace orv::routines;
using namespace orv::schema;
using orv::test::num;
using orv::test::txt;

namespace {

// Each test starts with four articles whose three counters stand at 10, so an expected value can
// be worked out as 10 plus or minus the bookings. The articles, the clock and the user are set
// after the base fixture is up, and the clock is reset before it is taken down.
class StockTest : public orv::test::FirmTest {
protected:
    void SetUp() override
    {
        FirmTest::SetUp();
        // Movements without a date of their own take this one, which is what makes their date
        // testable.
        clock::set(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
        // The user's name ends up in bv_inf when a movement has no text of its own.
        settings.user = QStringLiteral("JAN");
        article("AAAPLAAT", "Plaat 2 mm");
        article("AAAVIJS", "Vijs M4");
        article("BBBKAST", "Kast");
        article("BBBDEUR", "Deur");
    }
    void TearDown() override
    {
        clock::reset();
        FirmTest::TearDown();
    }
    // The first three characters of the key are the group and the rest is the code: "AAAVIJS"
    // becomes "AAA" and "VIJS". The stock is passed as text so that it becomes a Decimal without
    // going through floating point.
    void article(const char* key, const char* name, const char* stock = "10")
    {
        const QString k = QString::fromLatin1(key);
        add(f_arpx,
            {{"ar_grc", k.left(3)},
             {"ar_cod", k.mid(3)},
             {"ar_omn", QString::fromLatin1(name)},
             {"ar_nve", "stuk"},
             {"ar_vor", Decimal::of(stock)},
             {"ar_ilb", 10},
             {"ar_ibo", 10}});
    }
    // Adds one component to the composition named by code. A link names a further composition that
    // the component is itself made of, which is how a second level comes about.
    void line(const char* code, const char* component, const char* quantity, const char* link = "")
    {
        const QString c = QString::fromLatin1(component);
        add(f_sarpx,
            {{"sar_cod", code},
             {"sar_lnr", QString::number(20 * (++lines_)).rightJustified(6, QLatin1Char('0'))},
             {"sar_grc", c.left(3)},
             {"sar_art", c.mid(3)},
             {"sar_aant", Decimal::of(quantity)},
             {"sar_link", link}});
    }
    data::Record art(const char* key) { return row(f_arpx, f_arpx.artikel, QString::fromLatin1(key)); }
    Decimal vor(const char* key) { return num(art(key), "ar_vor"); }
    std::vector<data::Record> movements() { return rows(f_bvpx); }
    // Fills in just the fields most tests need; the others keep the defaults of StockMovement, and
    // a test sets them afterwards where they count.
    StockMovement move(const char* key, const char* type, const char* quantity, const char* link = "")
    {
        StockMovement m;
        m.article = QString::fromLatin1(key);
        m.type = QString::fromLatin1(type);
        m.quantity = Decimal::of(quantity);
        m.link = QString::fromLatin1(link);
        return m;
    }

    // Handed to UpdVrr with each booking, so a test can change it between two calls.
    StockSettings settings;
    int lines_ = 0;
};

// The first five fields go into the movement, the next three are the counters expected afterwards
// from a start of 10 each, and the last two describe the row.
struct TypeCase {
    const char* type;
    const char* quantity;
    const char* cancelled;
    const char* ordered;
    const char* customer;
    const char* vor;
    const char* ilb;
    const char* ibo;
    const char* kind; // nullptr: no movement row
    const char* rowQuantity;
};

TEST_P(StockTest, EachTypeMovesItsCountersAndWritesTheSignedChangeOfStock)
{
    // Receipts (A) lower ar_ilb by the ordered quantity plus the cancelled one: 10 - 6 - 1 = 3.
    // With nothing ordered the received quantity counts instead, 10 - 4 - 1 = 5, and for customer
    // MAN just the cancelled part, 10 - 1 = 9. KA reverses a receipt, 10 + 2 + 1 = 13. Its row has
    // an empty kind, which is not the same as nullptr. An unknown type such as X changes nothing
    // and still reports success.
    const TypeCase cases[] = {
        {"L", "5", "0", "0", "", "5", "10", "10", "O", "-5"},
        {"L", "0", "3", "0", "", "10", "10", "7", nullptr, nullptr}, // only the reservation is released
        {"L", "-5", "0", "0", "", "15", "10", "10", "O", "5"}, // a deleted delivery-note line
        {"F", "2", "1", "0", "", "8", "10", "9", "O", "-2"},
        {"T", "1", "0", "0", "", "9", "10", "10", "O", "-1"},
        {"K", "3", "2", "0", "", "13", "10", "10", "O", "3"}, // a credit note releases nothing
        {"W", "2", "0", "0", "", "8", "10", "10", "K", "-2"}, // correction from 10 to 8
        {"FL", "1", "0", "0", "", "9", "10", "10", "K", "-1"},
        {"HA", "4", "0", "0", "", "14", "10", "10", "I", "4"},
        {"H", "4", "0", "0", "", "6", "10", "10", "O", "-4"},
        {"R", "1", "0", "0", "", "11", "10", "10", "I", "1"},
        {"KL", "2", "0", "0", "", "12", "10", "10", "O", "2"},
        {"KK", "1", "0", "0", "", "9", "10", "10", "O", "-1"},
        {"G", "2", "1", "0", "", "8", "10", "9", "O", "-2"},
        {"A", "4", "1", "6", "", "14", "3", "10", "I", "4"},
        {"A", "4", "1", "0", "", "14", "5", "10", "I", "4"},
        {"A", "4", "1", "6", "MAN", "14", "9", "10", "I", "4"},
        {"KA", "2", "1", "0", "", "8", "13", "10", "", "-2"},
        {"B", "3", "0", "0", "", "10", "13", "10", nullptr, nullptr},
        {"KB", "3", "0", "0", "", "10", "7", "10", nullptr, nullptr},
        {"O", "2", "0", "0", "", "10", "10", "12", nullptr, nullptr},
        {"KO", "2", "0", "0", "", "10", "10", "8", nullptr, nullptr},
        {"X", "2", "1", "0", "", "10", "10", "10", nullptr, nullptr},
    };
    int n = 0;
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.quantity);
        // An article per case keeps the cases independent: each starts from 10, whatever the
        // earlier ones booked.
        const QString key = QStringLiteral("CAS%1").arg(++n);
        add(f_arpx,
            {{"ar_grc", "CAS"}, {"ar_cod", QString::number(n)}, {"ar_vor", 10}, {"ar_ilb", 10}, {"ar_ibo", 10}});
        StockMovement m;
        m.article = key;
        m.type = QString::fromLatin1(c.type);
        m.quantity = Decimal::of(c.quantity);
        m.cancelled = Decimal::of(c.cancelled);
        m.ordered = Decimal::of(c.ordered);
        m.customer = QString::fromLatin1(c.customer);
        // Rows of earlier cases stay in the table, so the check is on growth by one and not on a
        // total.
        const size_t before = movements().size();
        EXPECT_TRUE(UpdVrr(*session, m, settings));
        const data::Record a = row(f_arpx, f_arpx.artikel, key);
        EXPECT_EQ(num(a, "ar_vor"), Decimal::of(c.vor));
        EXPECT_EQ(num(a, "ar_ilb"), Decimal::of(c.ilb));
        EXPECT_EQ(num(a, "ar_ibo"), Decimal::of(c.ibo));
        const auto after = movements();
        if (!c.kind) {
            EXPECT_EQ(after.size(), before);
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        // Relies on rows() returning the newest movement last.
        const data::Record& r = after.back();
        EXPECT_EQ(txt(r, "bv_bew"), QString::fromLatin1(c.kind));
        EXPECT_EQ(num(r, "bv_aant"), Decimal::of(c.rowQuantity));
        EXPECT_EQ(txt(r, "bv_dok"), QString::fromLatin1(c.type));
        EXPECT_EQ(num(a, "ar_vor") - Decimal(10), num(r, "bv_aant")) << "the row is the change of the stock";
    }
}

TEST_P(StockTest, MovementRowCarriesTheLineAndItsDefaults)
{
    add(klpx, {{"kl_cod", "000001"}, {"kl_mnt", "USD"}});
    add(lvpx, {{"lv_cod", "000009"}, {"lv_mnt", "GBP"}});
    StockMovement m = move("AAAPLAAT", "F", "2");
    m.document = QStringLiteral("00000012");
    m.project = QStringLiteral("P1");
    m.salePrice = Decimal::of("12.5");
    m.customer = QStringLiteral("000001");
    ASSERT_TRUE(UpdVrr(*session, m, settings));
    // Assigning a new movement clears the document, project and customer of the previous one, so
    // they cannot leak into this row.
    m = move("AAAVIJS", "A", "3");
    m.supplier = QStringLiteral("000009");
    m.purchasePrice = Decimal::of("0.25");
    m.unit = QStringLiteral("PALLET"); // as wide as units are elsewhere
    m.date = QDate(2026, 2, 1);
    m.text = QStringLiteral("levering");
    ASSERT_TRUE(UpdVrr(*session, m, settings));
    m = move("AAAVIJS", "L", "1");
    // A customer code that starts with PL stands for a crew: the rest, 0007, goes to bv_ploeg and
    // the customer column stays empty. MAN, booked next, fills neither column.
    m.customer = QStringLiteral("PL0007");
    ASSERT_TRUE(UpdVrr(*session, m, settings));
    m.customer = QStringLiteral("MAN");
    ASSERT_TRUE(UpdVrr(*session, m, settings));

    const auto rs = movements();
    ASSERT_EQ(rs.size(), 4U);
    EXPECT_EQ(rs[0].value(QStringLiteral("bv_dat")).date(), QDate(2026, 3, 14));
    EXPECT_EQ(txt(rs[0], "bv_grc"), QStringLiteral("AAA"));
    EXPECT_EQ(txt(rs[0], "bv_art"), QStringLiteral("PLAAT"));
    EXPECT_EQ(txt(rs[0], "bv_oms"), QStringLiteral("Plaat 2 mm"));
    EXPECT_EQ(txt(rs[0], "bv_inf"), QStringLiteral("JAN"));
    EXPECT_EQ(txt(rs[0], "bv_ehc"), QStringLiteral("stuk"));
    EXPECT_EQ(txt(rs[0], "bv_nrd"), QStringLiteral("00000012"));
    EXPECT_EQ(txt(rs[0], "bv_pj"), QStringLiteral("P1"));
    EXPECT_EQ(num(rs[0], "bv_vkp"), Decimal::of("12.5"));
    EXPECT_EQ(txt(rs[0], "bv_klt"), QStringLiteral("000001"));
    // The currency is not on the movement; it is taken from the customer's record here and from
    // the supplier's in the next row.
    EXPECT_EQ(txt(rs[0], "bv_munt"), QStringLiteral("USD"));

    EXPECT_EQ(rs[1].value(QStringLiteral("bv_dat")).date(), QDate(2026, 2, 1));
    EXPECT_EQ(txt(rs[1], "bv_inf"), QStringLiteral("levering"));
    EXPECT_EQ(txt(rs[1], "bv_ehc"), QStringLiteral("PALLET"));
    EXPECT_EQ(txt(rs[1], "bv_lev"), QStringLiteral("000009"));
    EXPECT_EQ(txt(rs[1], "bv_munt"), QStringLiteral("GBP"));
    EXPECT_EQ(num(rs[1], "bv_akp"), Decimal::of("0.25"));

    EXPECT_EQ(txt(rs[2], "bv_ploeg"), QStringLiteral("0007"));
    EXPECT_EQ(txt(rs[2], "bv_klt"), QString());
    EXPECT_EQ(txt(rs[3], "bv_klt"), QString());
    EXPECT_EQ(txt(rs[3], "bv_ploeg"), QString());
}

TEST_P(StockTest, ArticlesThatKeepNoBookStockUnknownArticlesAndTheFloor)
{
    // With ar_updstock false the book stock stays at 4, but the reservation is still released: 5 -
    // 2 = 3.
    add(f_arpx, {{"ar_grc", "CCC"}, {"ar_cod", "DIENST"}, {"ar_updstock", false}, {"ar_vor", 4}, {"ar_ibo", 5}});
    article("CCCLAAG", "Laag", "-899999");
    StockMovement m = move("CCCDIENST", "L", "3");
    m.cancelled = 2;
    ASSERT_TRUE(UpdVrr(*session, m, settings));
    EXPECT_EQ(vor("CCCDIENST"), Decimal(4));
    EXPECT_EQ(num(art("CCCDIENST"), "ar_ibo"), Decimal(3));
    ASSERT_EQ(movements().size(), 1U) << "the row is still written";

    // -899999 - 5 gives -900004, which is past the floor.
    ASSERT_TRUE(UpdVrr(*session, move("CCCLAAG", "L", "5"), settings));
    EXPECT_EQ(vor("CCCLAAG"), Decimal(0)) << "a book stock below -900000 becomes 0";

    // An article that does not exist and has no text is passed over without a row, and the call
    // still succeeds.
    ASSERT_TRUE(UpdVrr(*session, move("ZZZONBEKEND", "L", "5"), settings));
    EXPECT_EQ(movements().size(), 2U);
    m = move("ZZZONBEKEND", "A", "5");
    // With a text the same unknown article does get a row: the text becomes the description and
    // the article code stays empty. Since the text is used up there, bv_inf falls back to the
    // user.
    m.text = QStringLiteral("Los materiaal");
    ASSERT_TRUE(UpdVrr(*session, m, settings));
    const auto rs = movements();
    ASSERT_EQ(rs.size(), 3U);
    EXPECT_EQ(txt(rs[2], "bv_art"), QString());
    EXPECT_EQ(txt(rs[2], "bv_oms"), QStringLiteral("Los materiaal"));
    EXPECT_EQ(txt(rs[2], "bv_inf"), QStringLiteral("JAN"));
    EXPECT_EQ(txt(rs[2], "bv_bew"), QStringLiteral("I"));
    EXPECT_EQ(num(rs[2], "bv_aant"), Decimal(5));
}

TEST_P(StockTest, ComponentsOfTwoLevelsAreBookedWithTheirQuantities)
{
    // A cupboard of 2 plates and 1 door; the door is 3 plates and 4 screws.
    line("_KAST", "AAAPLAAT", "2");
    line("_KAST", "BBBDEUR", "1", "_DEUR");
    line("_DEUR", "AAAPLAAT", "3");
    line("_DEUR", "AAAVIJS", "4");
    StockMovement m = move("BBBKAST", "L", "2", "_KAST");
    m.cancelled = 1;
    ASSERT_TRUE(UpdVrr(*session, m, settings));
    EXPECT_EQ(vor("BBBKAST"), Decimal(8));
    EXPECT_EQ(vor("BBBDEUR"), Decimal(8));
    EXPECT_EQ(vor("AAAPLAAT"), Decimal(0)); // 10 - 2 x 2 - 2 x 3
    EXPECT_EQ(vor("AAAVIJS"), Decimal(2));
    EXPECT_EQ(num(art("AAAVIJS"), "ar_ibo"), Decimal(6)); // the reservation follows the components
    // One row each for the cupboard, the door and the screws and two for the plates, which occur
    // at both levels; equal articles are not merged into one row.
    EXPECT_EQ(movements().size(), 5U);

    // Crediting one cupboard walks the same tree the other way: plates 0 + 2 + 3 = 5, screws 2 + 4
    // = 6. The last row written is that of the screws.
    ASSERT_TRUE(UpdVrr(*session, move("BBBKAST", "K", "1", "_KAST"), settings));
    EXPECT_EQ(vor("BBBKAST"), Decimal(9));
    EXPECT_EQ(vor("AAAPLAAT"), Decimal(5));
    EXPECT_EQ(vor("AAAVIJS"), Decimal(6));
    const auto rs = movements();
    EXPECT_EQ(txt(rs.back(), "bv_inf"), QStringLiteral("JAN"));
    EXPECT_EQ(num(rs.back(), "bv_aant"), Decimal(4));
}

TEST_P(StockTest, ACompositionThatHoldsItselfIsBookedOnce)
{
    line("_KAST", "AAAPLAAT", "2");
    line("_KAST", "BBBDEUR", "1", "_DEUR");
    // The door's composition leads back to the cupboard's. The cupboard is booked again as a
    // component, 10 - 1 - 1 = 8, but its lines are not expanded a second time, so the plates drop
    // by 2 once and the booking comes to an end.
    line("_DEUR", "BBBKAST", "1", "_KAST");
    ASSERT_TRUE(UpdVrr(*session, move("BBBKAST", "L", "1", "_KAST"), settings));
    EXPECT_EQ(vor("AAAPLAAT"), Decimal(8));
    EXPECT_EQ(vor("BBBDEUR"), Decimal(9));
    EXPECT_EQ(vor("BBBKAST"), Decimal(8)) << "the cupboard itself and once more as the door's component";
}

TEST_P(StockTest, WithoutStockKeepingRowsAreWrittenAndTheGivenLinkIsBookedOnce)
{
    line("_KAST", "AAAPLAAT", "2");
    line("_MASTER", "AAAVIJS", "5");
    session->select(f_arpx); // a composite article with a master composition of its own
    add(f_arpx, {{"ar_grc", "DDD"}, {"ar_cod", "SET"}, {"ar_bvkp", true}, {"ar_link", "_MASTER"}, {"ar_vor", 1}});
    // Switches off the change of the counters for all articles in the booking; the movement rows
    // are still written.
    settings.updvoor = false;
    // The link on the movement takes the place of the article's own _MASTER: the two rows are the
    // set and the plate, and no screws appear.
    ASSERT_TRUE(UpdVrr(*session, move("DDDSET", "L", "1", "_KAST"), settings));
    EXPECT_EQ(vor("DDDSET"), Decimal(1));
    EXPECT_EQ(vor("AAAPLAAT"), Decimal(10));
    const auto rs = movements();
    ASSERT_EQ(rs.size(), 2U);
    EXPECT_EQ(txt(rs[1], "bv_art"), QStringLiteral("PLAAT"));
    EXPECT_EQ(num(rs[1], "bv_aant"), Decimal(-2));
}

TEST_P(StockTest, ALockGivenUpBooksNothingForThatArticleAndTheOthersStill)
{
    line("_KAST", "AAAPLAAT", "2");
    line("_KAST", "AAAVIJS", "4");
    // A second session on the same database plays the other workstation. Its lock on the plates
    // lasts until unlock() is called.
    data::DataSession other(db);
    auto& holder = other.select(f_arpx);
    holder.setOrder(f_arpx.artikel.index);
    ASSERT_TRUE(holder.seek(QStringLiteral("AAAPLAAT"), true));
    ASSERT_TRUE(holder.tryLock());

    QStringList asked;
    const LockQuestion no = [&](const QString& q) {
        asked << q;
        return false;
    };
    // False means that at least one article was left out, not that nothing was booked: the
    // cupboard drops to 9 and the screws to 6 while the plates stay at 10. A caller must not
    // simply repeat the whole movement.
    EXPECT_FALSE(UpdVrr(*session, move("BBBKAST", "L", "1", "_KAST"), settings, no));
    EXPECT_EQ(asked, QStringList {QStringLiteral("Artikel AAAPLAAT in gebruik, Opnieuw proberen ?")});
    EXPECT_EQ(vor("AAAPLAAT"), Decimal(10));
    EXPECT_EQ(vor("BBBKAST"), Decimal(9));
    EXPECT_EQ(vor("AAAVIJS"), Decimal(6));
    for (const data::Record& r : movements())
        EXPECT_NE(txt(r, "bv_art"), QStringLiteral("PLAAT")) << "no row for stock that did not move";

    // Yes tries again; the other workstation has let go meanwhile.
    const LockQuestion yes = [&](const QString& q) {
        asked << q;
        // The lock is released before the answer is given, so the new attempt succeeds and the
        // question is not put again. That makes two questions in the whole test.
        holder.unlock();
        return true;
    };
    EXPECT_TRUE(UpdVrr(*session, move("AAAPLAAT", "L", "1"), settings, yes));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(vor("AAAPLAAT"), Decimal(9));
}

TEST_P(StockTest, ArticlesLockedBeforeATransactionAreHeldByItsBookingsAndByNobodyElse)
{
    const LockQuestion no = [](const QString&) { return false; };
    {
        auto locks = lockArticles(*session, {QStringLiteral("AAAPLAAT"), QStringLiteral("BBBKAST"), QString()}, no);
        ASSERT_TRUE(locks);
        // Three keys went in and the empty one is skipped, so a caller may pass lines that have no
        // article.
        EXPECT_EQ(locks->size(), 2u);
        data::DataSession other(db);
        EXPECT_FALSE(UpdVrr(other, move("AAAPLAAT", "L", "1"), settings, no)) << "another session waits and gives up";
        EXPECT_TRUE(UpdVrr(*session, move("AAAPLAAT", "L", "1"), settings, no)) << "the holder books at once";
        EXPECT_EQ(vor("AAAPLAAT"), Decimal(9));
    }
    // The locks belong to the object from lockArticles and went with the end of the block above,
    // so a different session can now book.
    data::DataSession other(db);
    EXPECT_TRUE(UpdVrr(other, move("AAAPLAAT", "L", "1"), settings, no)) << "let go with the locks";

    // One that another session holds gives up the lot.
    auto& holder = other.select(f_arpx);
    holder.setOrder(f_arpx.artikel.index);
    ASSERT_TRUE(holder.seek(QStringLiteral("BBBKAST"), true));
    ASSERT_TRUE(holder.tryLock());
    EXPECT_FALSE(lockArticles(*session, {QStringLiteral("AAAPLAAT"), QStringLiteral("BBBKAST")}, no));
    // This session neither asked for the locks nor holds any, so its booking shows that the failed
    // call kept no lock on the plates.
    data::DataSession third(db);
    EXPECT_TRUE(UpdVrr(third, move("AAAPLAAT", "L", "1"), settings, no));
}

// A document line seeks its article when it is chosen and books it within the same turn: the lock then reads
// the row once, and that read sees what another workstation booked in between.
TEST_P(StockTest, AnArticleSoughtInTheTurnIsLockedByOneReadThatSeesAnotherWorkstationsBooking)
{
    // The returned locks are not stored and are released at once. The call is made for its side
    // effect, so that opening the area is not counted among the statements below.
    ASSERT_TRUE(lockArticles(*session, {QStringLiteral("BBBKAST")})) << "the bookings' area is open, as after a line";
    data::Turn turn;
    auto& chosen = session->select(f_arpx);
    chosen.setOrder(f_arpx.arcod.index);
    ASSERT_TRUE(chosen.seek(QStringLiteral("AAAPLAAT"), true));
    const Decimal before = chosen[f_arpx.ar_vor];
    {
        // Opening the same target again gives a connection of its own, so this booking does not
        // show in the statement count of db.
        const auto elsewhere = data::Database::open(db->target());
        data::DataSession other(elsewhere);
        ASSERT_TRUE(UpdVrr(other, move("AAAPLAAT", "L", "2"), settings));
    }
    const auto& counts = db->connection().activity;
    const qint64 reads = counts.statements;
    {
        const auto locks = lockArticles(*session, {QStringLiteral("AAAPLAAT")});
        ASSERT_TRUE(locks);
        EXPECT_EQ(counts.statements - reads, 1) << "the row read under the lock, no seek before it";
        ASSERT_TRUE(UpdVrr(*session, move("AAAPLAAT", "L", "1"), settings));
    }
    // 10 - 2 - 1 = 7. Had the lock relied on the row sought before the other booking, the 2 taken
    // there would be lost and the stock would end at 9.
    EXPECT_EQ(vor("AAAPLAAT"), before - Decimal(3));
}

TEST_P(StockTest, TheCentralStockSeesEveryMovementItsOwnBookingMadeAndTheCallerKeepsItsArea)
{
    line("_KAST", "AAAPLAAT", "2");
    QStringList seen;
    // The callback gets the quantity as booked, without the sign of the stock change: 3 cupboards,
    // then 3 x 2 = 6 plates.
    settings.centralStock
        = [&](const StockMovement& m) { seen << m.article.trimmed() + QLatin1Char(' ') + m.quantity.toString(); };
    // UpdVrr works on the article table too, so the caller's area is given another order and
    // position first, to show that selection, order and row all come through the booking
    // unchanged.
    auto& mine = session->select(f_arpx);
    mine.setOrder(f_arpx.gromn.index);
    mine.goTop();
    const qint64 at = mine.recno();
    ASSERT_TRUE(UpdVrr(*session, move("BBBKAST", "L", "3", "_KAST"), settings));
    EXPECT_EQ(seen, (QStringList {QStringLiteral("BBBKAST 3"), QStringLiteral("AAAPLAAT 6")}));
    EXPECT_EQ(session->current(), &mine);
    EXPECT_EQ(mine.order(), f_arpx.gromn.index);
    EXPECT_EQ(mine.recno(), at);
    // The first row in this order is the plate, whose stock went from 10 to 4 through the
    // composition. The caller sees the new value without seeking again.
    EXPECT_EQ(mine[f_arpx.ar_vor], Decimal(4)) << "the caller's row is read again";
}

INSTANTIATE_TEST_SUITE_P(Engines, StockTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace
