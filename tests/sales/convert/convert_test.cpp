#include "platform/data/fixture.h"

#include "platform/base/clock.h"
#include "platform/data/query.h"
#include "routines/numbering.h"
#include "sales/convert/convert.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "session/messages.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

using namespace orv;
using namespace orv::schema;
using orv::sales::NoteConversion;

namespace orv {
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toStdString();
}
} // namespace orv

namespace {

Decimal d(const char* text)
{
    return Decimal::of(text);
}

const data::Dictionary& dictionary()
{
    static const data::Dictionary dict = [] {
        data::Dictionary out;
        for (const data::TableDef* t :
             std::initializer_list<const data::TableDef*> {&f_hlpx, &f_rlpx, &f_dlpx, &f_hfpx, &f_rfpx, &f_dfpx, &nrpx})
            out.add(*t);
        return out;
    }();
    return dict;
}

class ConvertTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        session.reset();
        db = data::Database::open(target(), dictionary());
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
        clock::set(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
        previousHook = session::setMessageHook([this](const session::MessageRequest& m) {
            messages.append(m.text);
            return session::AnswerOk;
        });
    }
    void TearDown() override
    {
        session::setMessageHook(previousHook);
        clock::reset();
        EngineTest::TearDown();
    }

    void add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
    {
        data::Record r(table);
        for (const auto& [field, value] : values)
            r.setValue(QString::fromLatin1(field), value);
        db->insertRow(table, r);
    }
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
    data::Record header(const data::TableDef& table, const QString& key)
    {
        data::DataSession s(db);
        auto& a = s.select(table);
        a.setOrder(0);
        return a.seek(key, true) ? a.current() : data::Record(table);
    }
    qint64 count(const data::TableDef& table)
    {
        data::DataSession s(db);
        return s.select(table).count();
    }
    NoteConversion conversion(std::vector<bool> answers = {true, false})
    {
        NoteConversion c(*session);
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

    QStringList messages;
    session::MessageHook previousHook;
};

TEST_P(ConvertTest, ANoteBecomesANewInvoiceOnce)
{
    note("00000123");
    bool print = true;
    const auto invoice = conversion().createInvoice(QStringLiteral("00000123"), &print);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(*invoice, QStringLiteral("00000001"));
    EXPECT_FALSE(print);
    const QString dashes(42, u'-');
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
    EXPECT_EQ(h[f_hfpx.hf_dat], QDate(2026, 3, 20));
    EXPECT_TRUE(h[f_hfpx.hf_detail]);
    // The deposit shown on the note is invoiced.
    data::DataSession s(db);
    auto& dl = s.select(f_dfpx);
    dl.setOrder(f_dfpx.code.index);
    ASSERT_TRUE(dl.seek(QStringLiteral("F00000001000020000140"), true));
    EXPECT_EQ(dl[f_dfpx.df_alg], d("4"));
    EXPECT_EQ(dl[f_dfpx.df_blg], d("1.5"));
    EXPECT_TRUE(header(f_hlpx, QStringLiteral("00000123"))[f_hlpx.hl_fakt]);
    EXPECT_EQ(count(f_dlpx), 4); // the note keeps its lines

    EXPECT_FALSE(conversion().createInvoice(QStringLiteral("00000123")));
    EXPECT_EQ(messages, QStringList {QStringLiteral("Leveringsbon is reeds gefaktureerd !")});
    EXPECT_FALSE(conversion({false}).createInvoice(QStringLiteral("00000999"))); // no such note
    EXPECT_EQ(count(f_hfpx), 1);
}

TEST_P(ConvertTest, AFrenchNoteGetsFrenchTextsAndNoAnswerChangesNothing)
{
    note("00000007", "F", "");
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
    add(f_dfpx, {{"df_doc", "K"}, {"df_nr", "00000050"}, {"df_rnr", "000020"}, {"df_det", "000180"}, {"df_oms", "x"}});
    note("00000123");
    note("00000124", "N", "");
    noteLine("00000124", "000020", "000060", "AL", "3", "3"); // invoiced in full already
    sales::TakeOverRecord done;
    const QStringList taken
        = conversion().takeOver(QStringLiteral("K"), QStringLiteral("00000050"),
                                {QStringLiteral("00000123"), QStringLiteral("00000124")}, QStringLiteral("N"), &done);
    EXPECT_EQ(taken, (QStringList {"00000123", "00000124"}));
    EXPECT_EQ(lines("K", "00000050"),
              (QStringList {"000180 x", "000200 ", "000220 ZENDNOTA : 123", "000240 Uw Referentie : REF-9",
                            "000260 TAP-1 2 000020", "000280 TAP-2 1 000020", "000300 BUIS 6 000040", "000320 Bak",
                            "000340 ", "000360 ZENDNOTA : 124", "000380 TAP-1 2 000020", "000400 TAP-2 1 000020",
                            "000420 BUIS 6 000040", "000440 Bak"}));
    EXPECT_EQ(count(f_hlpx), 0);
    EXPECT_EQ(count(f_dlpx), 9); // the takeover leaves the notes' lines

    // The new document undone, the notes come back and their lines lose the flag (as the invoice form hands
    // over the lines that came from notes).
    std::vector<data::Record> documentLines;
    {
        data::DataSession s(db);
        auto& l = s.select(f_dfpx);
        for (l.goTop(); !l.eof(); l.skip())
            documentLines.push_back(l.current());
    }
    conversion().giveBackLines(documentLines);
    EXPECT_EQ(count(f_hlpx), 2);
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
    for (l.goTop(); !l.eof(); l.skip())
        EXPECT_EQ(static_cast<bool>(l[f_dlpx.dl_uitgelev]), l[f_dlpx.dl_nrl] == QLatin1String("00000123"))
            << l[f_dlpx.dl_nrl].toStdString() << " " << l[f_dlpx.dl_art].toStdString();
    // The other note is still open.
    EXPECT_EQ(conversion().openNotes(QStringLiteral("000001"), QStringLiteral("EUR"), Decimal(), QString()).size(), 1u);
}

TEST_P(ConvertTest, AConversionWaitingForTheInvoiceSeriesKeepsNoOtherWorkstationFromWriting)
{
    note("00000123");
    EXPECT_EQ(routines::NieuwNummer(*session, QStringLiteral("FAK")), 1);
    // Another workstation holds the series, as it does while it draws a number.
    auto otherDb = data::Database::open(target(), dictionary());
    data::DataSession other(otherDb);
    auto& series = other.select(nrpx);
    series.goTop();
    ASSERT_TRUE(series.tryLock());
    std::optional<QString> made;
    std::thread converting([&] { made = conversion().createInvoice(QStringLiteral("00000123")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // It stores what it drew while the conversion waits.
    QElapsedTimer took;
    took.start();
    EXPECT_NO_THROW({
        data::Transaction tx(*otherDb);
        series.set(nrpx.nr_laatste, Decimal(1));
        tx.commit();
    });
    EXPECT_LT(took.elapsed(), 3000);
    series.unlock();
    converting.join();
    EXPECT_EQ(made, QStringLiteral("00000002"));
}

TEST_P(ConvertTest, AFailingWriteLeavesNoteAndDocumentAsTheyWere)
{
    note("00000123");
    for (const char* failing : {"factuur", "rubriek", "lijnen", "leveringsbon"}) {
        NoteConversion c = conversion();
        c.beforeWrite = [failing](const QString& step) {
            if (step == QLatin1StringView(failing))
                throw Error(ErrorKind::Io, QStringLiteral("schijf vol"));
        };
        EXPECT_FALSE(c.createInvoice(QStringLiteral("00000123"))) << failing;
        EXPECT_EQ(count(f_hfpx) + count(f_rfpx) + count(f_dfpx), 0) << failing;
        EXPECT_FALSE(header(f_hlpx, QStringLiteral("00000123"))[f_hlpx.hl_fakt]);
    }
    EXPECT_EQ(messages.size(), 4);
    // The number drawn by a failed conversion was given back with it.
    EXPECT_EQ(conversion().createInvoice(QStringLiteral("00000123")), QStringLiteral("00000001"));

    note("00000200");
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000060"}, {"hf_klt", "000001"}});
    for (const char* failing : {"lijnen", "leveringsbon"}) {
        NoteConversion c = conversion();
        c.beforeWrite = [failing](const QString& step) {
            if (step == QLatin1StringView(failing))
                throw Error(ErrorKind::Io, QStringLiteral("schijf vol"));
        };
        EXPECT_TRUE(c.takeOver(QStringLiteral("F"), QStringLiteral("00000060"), {QStringLiteral("00000200")},
                               QStringLiteral("N"))
                        .isEmpty());
        EXPECT_TRUE(lines("F", "00000060").isEmpty()) << failing;
        EXPECT_EQ(header(f_hlpx, QStringLiteral("00000200"))[f_hlpx.hl_nrl], QStringLiteral("00000200"));
    }
}

TEST_P(ConvertTest, TwoWorkstationsConvertingAtOnceInvoiceEachNoteOnce)
{
    for (int n = 1; n <= 15; ++n)
        note(QString::number(n).rightJustified(8, u'0').toLatin1().constData());
    auto work = [this] {
        auto other = data::Database::open(target(), dictionary());
        data::DataSession s(other);
        NoteConversion c(s);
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
    QSet<QString> notes;
    for (rows->goTop(); !rows->eof(); rows->skip())
        notes.insert(rows->current().value(0).text());
    EXPECT_EQ(notes.size(), 15);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConvertTest, ::testing::ValuesIn(test::engines()));

} // namespace
