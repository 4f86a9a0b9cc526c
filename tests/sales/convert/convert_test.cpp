/*
 * Turns delivery notes into invoices, or takes them over into an existing document, and compares
 * the stored headers and lines with what is expected. The fixture writes the notes, scripts the
 * answers to the questions and reads results back through sessions of their own, so that stored
 * data is compared. The later tests make writes fail one by one and let a second connection lock,
 * draw numbers or convert at the same moment. Their common rule is that a note ends up wholly
 * converted, once, or stays untouched.
 */
#include "sales/support/salesdb.h"

#include "platform/base/clock.h"
#include "platform/data/query.h"
#include "routines/numbering.h"
#include "sales/convert/convert.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "session/messages.h"

#include <QElapsedTimer>
#include <chrono>
#include <map>
#include <set>
#include <thread>

using namespace orv;
using namespace orv::schema;
using orv::sales::NoteConversion;

namespace {

using test::d;

class ConvertTest : public test::SalesDatabase {
protected:
    ConvertTest() : SalesDatabase({&f_hlpx, &f_rlpx, &f_dlpx, &f_hfpx, &f_rfpx, &f_dfpx, &nrpx}) { }
    void SetUp() override
    {
        SalesDatabase::SetUp();
        // The invoice date is taken from this clock, so it has to be fixed for the comparison and
        // released again in TearDown.
        clock::set(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    }
    void TearDown() override
    {
        clock::reset();
        SalesDatabase::TearDown();
    }
    // Stores a header and four lines: three articles in sections 000020 and 000040, and a line
    // without an article in 000100. The header gets no rate, which the first test relies on.
    void note(const char* number, const char* language = "N", const char* reference = "REF-9")
    {
        add(f_hlpx,
            {{"hl_nrl", number},
             {"hl_klt", "000001"},
             {"hl_naam", "Bakkerij Peeters"},
             {"hl_dat", QDate(2026, 3, 14)},
             {"hl_mnt", "EUR"},
             {"hl_taal", language},
             {"hl_ref", reference},
             {"hl_stbtw", "3"},
             {"hl_kkon", d("2")},
             {"hl_bonnr", "ORD1;"}});
        noteLine(number, "000020", "000020", "TAP-1", "2");
        noteLine(number, "000020", "000040", "TAP-2", "1");
        noteLine(number, "000040", "000020", "BUIS", "6");
        // With no article this line is listed as plain text by lines(). It carries a deposit of 4
        // at 1.5, which has to reach the invoice.
        add(f_dlpx,
            {{"dl_nrl", number},
             {"dl_rub", "000100"},
             {"dl_det", "000020"},
             {"dl_oms", "Bak"},
             {"dl_btw", "L"},
             {"dl_clg", "BAK"},
             {"dl_alg", d("4")},
             {"dl_blg", d("1.5")}});
    }
    // A quantity invoiced equal to the quantity itself leaves nothing to take over; see the
    // article AL below.
    void noteLine(const char* number, const char* section, const char* det, const char* article, const char* quantity,
                  const char* invoiced = "0")
    {
        add(f_dlpx,
            {{"dl_nrl", number},
             {"dl_rub", section},
             {"dl_det", det},
             {"dl_grc", "SAN"},
             {"dl_art", article},
             {"dl_oms", article},
             {"dl_aant", d(quantity)},
             {"dl_vkp", d("10")},
             {"dl_btw", "3"},
             {"dl_imp", "700000"},
             {"dl_agl", d(invoiced)},
             {"dl_bonnr", "ORD1"}});
    }
    // The lines of a document as "det text" or "det article quantity section-of-origin".
    QStringList lines(const char* kind, const char* number)
    {
        data::Query q(*db);
        auto l = q.from(f_dfpx);
        q.where(l.col(f_dfpx.df_doc) == Value(QString::fromLatin1(kind))
                && l.col(f_dfpx.df_nr) == Value(QString::fromLatin1(number)))
            .orderBy(l.col(f_dfpx.df_rnr))
            .orderBy(l.col(f_dfpx.df_det))
            .select(l.all());
        auto rows = q.run(QStringLiteral("t"));
        QStringList out;
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            const data::Record& r = rows->current();
            if (r[f_dfpx.df_art].isEmpty())
                out << r[f_dfpx.df_det] + u' ' + r[f_dfpx.df_oms];
            else
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(r[f_dfpx.df_det], r[f_dfpx.df_art], r[f_dfpx.df_aant].toString(0), r[f_dfpx.df_bonrub]);
        }
        return out;
    }
    // The key is the document kind and number for an invoice, such as "F00000001", and the bare
    // number for a note. A miss returns an empty record, so a removed header shows up as an empty
    // number field.
    data::Record header(const data::TableDef& table, const QString& key)
    {
        data::DataSession s(db);
        auto& a = s.select(table);
        a.setOrder(0);
        return a.seek(key, true) ? a.current() : data::Record(table);
    }
    // Answers are used up in order, and once they run out the answer is no. The default says yes
    // to the conversion and no to printing.
    NoteConversion conversion(std::vector<bool> answers = {true, false})
    {
        NoteConversion c(*session);
        // Held by a shared pointer because the callback outlives this method and may be copied;
        // the copies then use up one and the same list.
        auto shared = std::make_shared<std::vector<bool>>(std::move(answers));
        c.ask = [shared](const QString&) {
            if (shared->empty())
                return false;
            const bool a = shared->front();
            shared->erase(shared->begin());
            return a;
        };
        return c;
    }
};

TEST_P(ConvertTest, ANoteBecomesANewInvoiceOnce)
{
    note("00000123");
    // Starts as true, so that false afterwards proves the second answer was passed on.
    bool print = true;
    const auto invoice = conversion().createInvoice(QStringLiteral("00000123"), &print);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(*invoice, QStringLiteral("00000001"));
    EXPECT_FALSE(print);
    const QString dashes(42, u'-');
    // Three text lines come first, then the note's lines, renumbered in steps of 20 within one
    // section. The last figure of an article line is its section on the note, so BUIS still shows
    // 000040.
    EXPECT_EQ(lines("F", "00000001"),
              (QStringList {"000020 Leveringsbon nr 00000123 VAN 14/03/26", "000040 Referentie klant : REF-9",
                            "000060 " + dashes, "000080 TAP-1 2 000020", "000100 TAP-2 1 000020",
                            "000120 BUIS 6 000040", "000140 Bak"}));
    const data::Record h = header(f_hfpx, QStringLiteral("F00000001"));
    EXPECT_EQ(h[f_hfpx.hf_oms], QStringLiteral("FACTUUR VAN LEVERINGSNOTA 123"));
    EXPECT_EQ(h[f_hfpx.hf_klt], QStringLiteral("000001"));
    EXPECT_EQ(h[f_hfpx.hf_kkon], d("2"));
    EXPECT_EQ(h[f_hfpx.hf_bonnr], QStringLiteral("00000123"));
    EXPECT_EQ(h[f_hfpx.hf_order], QStringLiteral("ORD1;"));
    EXPECT_EQ(h[f_hfpx.hf_omr], d("1")) << "a note without a rate gives an invoice at 1";
    EXPECT_EQ(h[f_hfpx.hf_dat], QDate(2026, 3, 20));
    EXPECT_TRUE(h[f_hfpx.hf_detail]);
    // The deposit shown on the note is invoiced.
    data::DataSession s(db);
    auto& dl = s.select(f_dfpx);
    dl.setOrder(f_dfpx.code.index);
    // The key joins kind, number, section and line: F, 00000001, 000020 and 000140, the line
    // "Bak".
    ASSERT_TRUE(dl.seek(QStringLiteral("F00000001000020000140"), true));
    EXPECT_EQ(dl[f_dfpx.df_alg], d("4"));
    EXPECT_EQ(dl[f_dfpx.df_blg], d("1.5"));
    // This path marks the header and keeps it; the mark is what stops the second attempt below.
    EXPECT_TRUE(header(f_hlpx, QStringLiteral("00000123"))[f_hlpx.hl_fakt]);
    EXPECT_EQ(count(f_dlpx), 4); // the note keeps its lines

    EXPECT_FALSE(conversion().createInvoice(QStringLiteral("00000123")));
    // The whole list is compared, so the successful conversion before it gave no message.
    EXPECT_EQ(messages, QStringList {QStringLiteral("Leveringsbon is reeds gefaktureerd !")});
    EXPECT_FALSE(conversion({false}).createInvoice(QStringLiteral("00000999"))); // no such note
    EXPECT_EQ(count(f_hfpx), 1);
}

// The older conversion: the note's header goes, its lines stay, and the invoice carries no order or product.
TEST_P(ConvertTest, TheOlderConversionDeletesTheNotesHeader)
{
    note("00000123");
    ASSERT_TRUE(conversion().createInvoice(QStringLiteral("00000123"), nullptr, true));
    // Three text lines and the four lines of the note, as on the newer path.
    EXPECT_EQ(lines("F", "00000001").size(), 7);
    const data::Record h = header(f_hfpx, QStringLiteral("F00000001"));
    EXPECT_EQ(h[f_hfpx.hf_bonnr], QStringLiteral("00000123"));
    EXPECT_TRUE(h[f_hfpx.hf_order].isEmpty());
    // An empty number means the header was not found.
    EXPECT_TRUE(header(f_hlpx, QStringLiteral("00000123"))[f_hlpx.hl_nrl].isEmpty());
    EXPECT_EQ(count(f_dlpx), 4);
    // Gone, it is invoiced no second time.
    EXPECT_FALSE(conversion().createInvoice(QStringLiteral("00000123"), nullptr, true));
    EXPECT_EQ(count(f_hfpx), 1);

    // A note that "Aanmaken factuur" invoiced already is refused too, and keeps its header.
    note("00000124");
    ASSERT_TRUE(conversion().createInvoice(QStringLiteral("00000124")));
    // Leaves only the message of the refusal to be compared.
    messages.clear();
    EXPECT_FALSE(conversion().createInvoice(QStringLiteral("00000124"), nullptr, true));
    EXPECT_EQ(messages, QStringList {QStringLiteral("Leveringsbon is reeds gefaktureerd !")});
    EXPECT_EQ(count(f_hfpx), 2);
    EXPECT_FALSE(header(f_hlpx, QStringLiteral("00000124"))[f_hlpx.hl_nrl].isEmpty());
}

TEST_P(ConvertTest, AFrenchNoteGetsFrenchTextsAndNoAnswerChangesNothing)
{
    // Without a reference the reference line is still written, with nothing after the colon.
    note("00000007", "F", "");
    // A no to the first question comes before anything is written, so the same note can still be
    // converted afterwards.
    EXPECT_FALSE(conversion({false}).createInvoice(QStringLiteral("00000007")));
    EXPECT_EQ(count(f_hfpx), 0);
    ASSERT_TRUE(conversion().createInvoice(QStringLiteral("00000007")));
    const QStringList l = lines("F", "00000001");
    EXPECT_EQ(l.mid(0, 2),
              (QStringList {"000020 Note de livraison 00000007 de 14/03/26", "000040 Référence client :"}));
}

TEST_P(ConvertTest, TakeOverAppendsTheTickedNotesAndUndoGivesThemBack)
{
    add(f_hfpx, {{"hf_doc", "K"}, {"hf_nr", "00000050"}, {"hf_klt", "000001"}});
    // The highest line number present is 000180, so the lines taken over have to start at 000200.
    add(f_dfpx, {{"df_doc", "K"}, {"df_nr", "00000050"}, {"df_rnr", "000020"}, {"df_det", "000180"}, {"df_oms", "x"}});
    note("00000123");
    note("00000124", "N", "");
    noteLine("00000124", "000020", "000060", "AL", "3", "3"); // invoiced in full already
    add(f_hlpx, {{"hl_nrl", "00000125"}, {"hl_klt", "000001"}, {"hl_mnt", "EUR"}}); // a note without lines
    sales::TakeOverRecord done;
    const QStringList taken
        = conversion().takeOver(QStringLiteral("K"), QStringLiteral("00000050"),
                                {QStringLiteral("00000123"), QStringLiteral("00000124"), QStringLiteral("00000125")},
                                QStringLiteral("N"), &done);
    EXPECT_EQ(taken, (QStringList {"00000123", "00000124", "00000125"}));
    // Each note opens with an empty line and its number without leading zeros; a reference line
    // follows only where the note has one. AL is absent because its 3 pieces were already
    // invoiced, and the note without lines still gets its heading.
    EXPECT_EQ(lines("K", "00000050"),
              (QStringList {"000180 x", "000200 ", "000220 ZENDNOTA : 123", "000240 Uw Referentie : REF-9",
                            "000260 TAP-1 2 000020", "000280 TAP-2 1 000020", "000300 BUIS 6 000040", "000320 Bak",
                            "000340 ", "000360 ZENDNOTA : 124", "000380 TAP-1 2 000020", "000400 TAP-2 1 000020",
                            "000420 BUIS 6 000040", "000440 Bak", "000460 ", "000480 ZENDNOTA : 125"}));
    EXPECT_EQ(count(f_hlpx), 0);
    // Four lines of the first note, five of the second because of AL, and none of the third.
    EXPECT_EQ(count(f_dlpx), 9); // the takeover leaves the notes' lines

    // The new document undone, the notes come back and their lines lose the flag (as the invoice form hands
    // over the lines that came from notes).
    std::vector<data::Record> documentLines;
    {
        // The block ends this session before the lines are given back.
        data::DataSession s(db);
        auto& l = s.select(f_dfpx);
        for (l.goTop(); !l.eof(); l.skip())
            documentLines.push_back(l.current());
    }
    // For note 00000125 the document holds text lines only, so those have to be enough to bring
    // its header back.
    conversion().giveBackLines(documentLines);
    EXPECT_EQ(count(f_hlpx), 3) << "also the note of which no line was copied";
    data::DataSession s(db);
    auto& l = s.select(f_dlpx);
    for (l.goTop(); !l.eof(); l.skip())
        EXPECT_FALSE(l[f_dlpx.dl_uitgelev]) << l[f_dlpx.dl_art].toStdString();
}

TEST_P(ConvertTest, TakeOverFlagsTheLinesOfTheNoteTakenAndNoOthers)
{
    // The lines of another note come first in the table, so that the note's lines are not its first rows.
    note("00000100");
    note("00000123");
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000001"}, {"hf_klt", "000001"}});
    EXPECT_EQ(conversion().takeOver(QStringLiteral("F"), QStringLiteral("00000001"), {QStringLiteral("00000123")},
                                    QStringLiteral("N")),
              QStringList {QStringLiteral("00000123")});
    data::DataSession s(db);
    auto& l = s.select(f_dlpx);
    // The comparison works both ways: a line of 00000123 without the flag fails, and so does a
    // flagged line of 00000100.
    for (l.goTop(); !l.eof(); l.skip())
        EXPECT_EQ(static_cast<bool>(l[f_dlpx.dl_uitgelev]), l[f_dlpx.dl_nrl] == QLatin1String("00000123"))
            << l[f_dlpx.dl_nrl].toStdString() << " " << l[f_dlpx.dl_art].toStdString();
    // The other note is still open.
    EXPECT_EQ(conversion().openNotes(QStringLiteral("000001"), QStringLiteral("EUR"), Decimal(), QString()).size(), 1u);
}

// Another workstation draws an invoice number and keeps its transaction open a moment, as a form does while it
// notes the entry of the number: the conversion waits for it without keeping it from writing, and takes the
// next number, not the one the other drew.
TEST_P(ConvertTest, AConversionWhileAnotherWorkstationDrawsTakesTheNextNumber)
{
    note("00000123");
    // Brings the counter to 1, so the other workstation draws 2 and the conversion has to end with
    // 3.
    EXPECT_EQ(routines::NieuwNummer(*session, QStringLiteral("FAK")), 1);
    // A second connection to the same database plays the other workstation.
    auto otherDb = data::Database::open(target(), dictionary());
    data::DataSession other(otherDb);
    std::optional<data::Transaction> drawing;
    drawing.emplace(*otherDb);
    EXPECT_EQ(routines::NieuwNummer(other, QStringLiteral("FAK")), 2);
    std::optional<QString> made;
    // Needs its own thread, because the conversion waits until the transaction below is committed.
    std::thread converting([&] { made = conversion().createInvoice(QStringLiteral("00000123")); });
    // Gives the conversion time to arrive at its wait while the drawn number is still uncommitted.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    QElapsedTimer took;
    took.start();
    // The holder of the transaction draws from a second counter while the conversion waits; that
    // must neither throw nor take 3 seconds.
    EXPECT_NO_THROW(routines::NieuwNummer(other, QStringLiteral("LVB")));
    EXPECT_LT(took.elapsed(), 3000);
    drawing->commit();
    // Only after the join may the result be read, as the thread writes it.
    converting.join();
    EXPECT_EQ(made, QStringLiteral("00000003"));
}

// A conversion whose n-th write fails, for n = 1, 2, ... until one goes through: each failure leaves the note
// and the documents as they were; the conversion that goes through is whole.
TEST_P(ConvertTest, FailingEachWriteInTurnLeavesNoteAndDocumentWhollyDoneOrUntouched)
{
    // The counter belongs to the caller and starts again at 0 for each conversion. The error is
    // thrown before the n-th write takes place, so the n - 1 earlier ones are what has to be
    // rolled back.
    auto failingAt = [this](int n, int* writes) {
        NoteConversion c = conversion();
        *writes = 0;
        c.beforeWrite = [n, writes](const QString&) {
            if (++*writes == n)
                throw Error(ErrorKind::Io, QStringLiteral("schijf vol"));
        };
        return c;
    };
    note("00000123");
    int writes = 0;
    int n = 1;
    // Ends at the first n that lies beyond the last write, so n finishes one higher than the
    // number of writes.
    for (;; ++n) {
        NoteConversion c = failingAt(n, &writes);
        if (c.createInvoice(QStringLiteral("00000123")))
            break;
        EXPECT_EQ(count(f_hfpx) + count(f_rfpx) + count(f_dfpx), 0) << "write " << n;
        EXPECT_FALSE(header(f_hlpx, QStringLiteral("00000123"))[f_hlpx.hl_fakt]) << "write " << n;
        // Keeps a conversion that never succeeds from looping for ever.
        ASSERT_LT(n, 50);
    }
    // 1 invoice, 1 section, 3 text lines, 4 note lines and 1 mark make 10 writes, so the eleventh
    // round goes through.
    EXPECT_EQ(n, 11) << "invoice, section, 3 text lines, 4 note lines and the note's mark fail in turn";
    // One message for each of the ten failures.
    EXPECT_EQ(messages.size(), 10);
    EXPECT_TRUE(header(f_hlpx, QStringLiteral("00000123"))[f_hlpx.hl_fakt]);
    // The numbers drawn by the failed conversions were given back with them.
    EXPECT_EQ(lines("F", "00000001").size(), 7);

    // The take-over: text lines, copied lines with their note lines' marks, the header's removal.
    note("00000200");
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000060"}, {"hf_klt", "000001"}});
    // Adds up the document's lines and the flagged note lines, so a single zero shows that neither
    // was left behind. The lines of 00000123 do not disturb the sum: making an invoice marks the
    // header of a note, not its lines.
    auto marked = [this] {
        auto k = lines("F", "00000060").size();
        data::DataSession s(db);
        auto& dl = s.select(f_dlpx);
        for (dl.goTop(); !dl.eof(); dl.skip())
            k += dl[f_dlpx.dl_uitgelev] ? 1u : 0u;
        return k;
    };
    for (n = 1;; ++n) {
        NoteConversion c = failingAt(n, &writes);
        if (!c.takeOver(QStringLiteral("F"), QStringLiteral("00000060"), {QStringLiteral("00000200")},
                        QStringLiteral("N"))
                 .isEmpty())
            break;
        EXPECT_EQ(marked(), 0u) << "write " << n;
        EXPECT_EQ(header(f_hlpx, QStringLiteral("00000200"))[f_hlpx.hl_nrl], QStringLiteral("00000200"));
        ASSERT_LT(n, 50);
    }
    // 3 text lines, 4 copied lines, 4 marks and 1 header removal make 12 writes, so the thirteenth
    // round succeeds.
    EXPECT_EQ(n, 13) << "3 text lines, 4 lines and their 4 marks and the header fail in turn";
    EXPECT_EQ(lines("F", "00000060").size(), 7);
    EXPECT_TRUE(header(f_hlpx, QStringLiteral("00000200"))[f_hlpx.hl_nrl].isEmpty());
}

// A note that another workstation holds is converted on neither path; the holder's note stays as it was.
TEST_P(ConvertTest, ANoteHeldElsewhereIsNotConverted)
{
    note("00000123");
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000060"}, {"hf_klt", "000001"}});
    auto other = openAgain();
    data::DataSession holder(other);
    auto& h = holder.select(f_hlpx);
    h.setOrder(f_hlpx.code.index);
    ASSERT_TRUE(h.seek(QStringLiteral("00000123"), true));
    // The lock belongs to the second connection and is held while both conversions are tried.
    ASSERT_TRUE(h.tryLock());
    EXPECT_FALSE(conversion().createInvoice(QStringLiteral("00000123")));
    EXPECT_TRUE(conversion()
                    .takeOver(QStringLiteral("F"), QStringLiteral("00000060"), {QStringLiteral("00000123")},
                              QStringLiteral("N"))
                    .isEmpty());
    const QString locked = QStringLiteral("Record wordt gewijzigd door een andere gebruiker !");
    EXPECT_EQ(messages, (QStringList {locked, locked}));
    // Only the invoice added at the start is there, so the refused conversion created no header.
    EXPECT_EQ(count(f_hfpx), 1);
    EXPECT_TRUE(lines("F", "00000060").isEmpty());
    EXPECT_FALSE(header(f_hlpx, QStringLiteral("00000123"))[f_hlpx.hl_fakt]);
}

TEST_P(ConvertTest, TwoWorkstationsConvertingAtOnceInvoiceEachNoteOnce)
{
    for (int n = 1; n <= 15; ++n)
        note(QString::number(n).rightJustified(8, u'0').toLatin1().constData());
    // Each thread opens its own connection and session, as two workstations would. Both go through
    // the same numbers in the same order, so that they compete for the same notes.
    auto work = [this] {
        auto other = openAgain();
        data::DataSession s(other);
        NoteConversion c(s);
        // Answers by the text of the question, since one converter handles fifteen notes here and
        // a fixed list of answers would run out. A question with another beginning gets a no.
        c.ask = [](const QString& q) { return q.startsWith(QLatin1StringView("Wenst u zeken")); };
        for (int n = 1; n <= 15; ++n)
            c.createInvoice(QString::number(n).rightJustified(8, u'0'));
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    // What one passed over while the other held it stays to be converted; nothing is converted twice.
    NoteConversion rest = conversion({true, false, true, false, true, false, true, false, true, false, true, false});
    data::DataSession s(db);
    auto& h = s.select(f_hlpx);
    for (h.goTop(); !h.eof(); h.skip())
        if (!h[f_hlpx.hl_fakt])
            rest.createInvoice(h[f_hlpx.hl_nrl]);
    EXPECT_EQ(count(f_hfpx), 15);
    data::Query q(*db);
    auto f = q.from(f_hfpx);
    q.select(f.col(f_hfpx.hf_bonnr));
    auto rows = q.run(QStringLiteral("t"));
    // Fifteen invoices with fifteen different note numbers leave no room for a note invoiced twice
    // or left out.
    QSet<QString> notes;
    for (rows->goTop(); !rows->eof(); rows->skip())
        notes.insert(rows->current().value(0).text());
    EXPECT_EQ(notes.size(), 15);
}

// One workstation makes invoices of the notes while another takes the same notes over into an invoice: every
// note ends up invoiced once, by one path or the other.
TEST_P(ConvertTest, ConvertingAndTakingOverAtOnceInvoiceEachNoteOnce)
{
    const int notes = 12;
    auto numberOf = [](int n) { return QString::number(n).rightJustified(8, u'0'); };
    for (int n = 1; n <= notes; ++n)
        note(numberOf(n).toLatin1().constData());
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000900"}, {"hf_klt", "000001"}});
    std::thread a([&] {
        auto own = openAgain();
        data::DataSession s(own);
        NoteConversion c(s);
        c.ask = [](const QString& q) { return q.startsWith(QLatin1StringView("Wenst u zeken")); };
        for (int n = 1; n <= notes; ++n)
            c.createInvoice(numberOf(n));
    });
    // Runs from the last note down while the other thread runs up, so both paths get notes and
    // they meet on the way.
    std::thread b([&] {
        auto own = openAgain();
        data::DataSession s(own);
        NoteConversion c(s);
        for (int n = notes; n >= 1; --n)
            c.takeOver(QStringLiteral("F"), QStringLiteral("00000900"), {numberOf(n)}, QStringLiteral("N"));
    });
    a.join();
    b.join();
    // What both passed over while the other held it is converted now.
    for (int n = 1; n <= notes; ++n)
        if (!header(f_hlpx, numberOf(n))[f_hlpx.hl_nrl].isEmpty() && !header(f_hlpx, numberOf(n))[f_hlpx.hl_fakt])
            conversion().createInvoice(numberOf(n));
    // Each note's four lines are in exactly one document; a note taken over has lost its header, a note made
    // into an invoice carries its mark.
    std::map<QString, std::set<QString>> documentsOf;
    // The set of documents shows whether a note is spread over two of them; this count also
    // catches lines copied twice into the same one.
    std::map<QString, int> copied;
    {
        data::DataSession s(db);
        auto& l = s.select(f_dfpx);
        for (l.goTop(); !l.eof(); l.skip()) {
            const QString note = l[f_dfpx.df_bonnr];
            // Headings may name the note but have no section of origin. The line "Bak" has one, so
            // it counts although it has no article.
            if (note.isEmpty() || l[f_dfpx.df_bonrub].isEmpty())
                continue; // not a copied line
            documentsOf[note].insert(l[f_dfpx.df_doc] + l[f_dfpx.df_nr]);
            ++copied[note];
        }
    }
    int takenOver = 0;
    for (int n = 1; n <= notes; ++n) {
        const QString nr = numberOf(n);
        EXPECT_EQ(documentsOf[nr].size(), 1u) << nr.toStdString();
        EXPECT_EQ(copied[nr], 4) << nr.toStdString();
        const data::Record h = header(f_hlpx, nr);
        // 00000900 is the invoice that the second thread adds to; another document means the note
        // was made into an invoice of its own.
        const bool intoTheOpenInvoice = documentsOf[nr].count(QStringLiteral("F00000900")) == 1;
        takenOver += intoTheOpenInvoice ? 1 : 0;
        if (intoTheOpenInvoice)
            EXPECT_TRUE(h[f_hlpx.hl_nrl].isEmpty()) << nr.toStdString();
        else
            EXPECT_TRUE(h[f_hlpx.hl_fakt]) << nr.toStdString();
    }
    // The open invoice itself, and one more for each note that was not taken over into it.
    EXPECT_EQ(count(f_hfpx), 1 + notes - takenOver);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConvertTest, ::testing::ValuesIn(test::engines()));

} // namespace
