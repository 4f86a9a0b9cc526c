// A document kind that exists only here, on the framework's document body: a receipt of goods from a
// supplier, whose lines book stock when the goods arrive, not as they are typed. Its form is a plain data form
// with the body's line grid; nothing of the sales documents is used.
#include "driver.h"

#include "documents/fields.h"
#include "framework/dataform.h"
#include "framework/document.h"
#include "framework/keyinput.h"
#include "platform/data/fixture.h"
#include "platform/data/query.h"
#include "routines/stock.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QTemporaryDir>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::Driver;

namespace {

// The header table. The form is keyed on its unique tag byNr, so a receipt number stands for one
// header.
struct Receipts : data::TableDef {
    Receipts() : TableDef("tst_ontv", "Ontvangsten") { }
    data::TextField nr = text("o_nr", 8, "Nummer");
    data::TextField lev = text("o_lev", 6, "Leverancier");
    data::Tag byNr = uniqueTag("o_nr", {nr});
};

// The lines carry two quantities: ol_aant is what the clerk types, ol_ontv is what has been booked
// as arrived. The second starts empty and is filled by the booking, which lets a later form know
// what the stock already holds.
struct ReceiptLines : data::TableDef {
    ReceiptLines() : TableDef("tst_ontvl", "Ontvangstlijnen") { }
    data::TextField nr = text("ol_nr", 8, "Nummer");
    data::TextField det = text("ol_det", 6, "Lijn");
    data::TextField grc = text("ol_grc", 3, "Groep");
    data::TextField art = text("ol_art", 25, "Artikel");
    data::NumField aant = number("ol_aant", 12, 3, "Aantal");
    data::NumField ontv = number("ol_ontv", 12, 3, "Ontvangen");
    // The document number comes first, so the lines of one receipt stand together in this order,
    // by line code.
    data::Tag code = tag("code", {nr, det});
};

const Receipts& receipts()
{
    // Built at the first call and kept for the whole run. The dictionary, the form and its fields
    // all refer to this one object.
    static const Receipts t;
    return t;
}
const ReceiptLines& receiptLines()
{
    static const ReceiptLines t;
    return t;
}
const documents::LineFields& receiptFields()
{
    // Tells the document body which column plays which part. The pointer to the table stays valid
    // because receiptLines() hands out a static object.
    static const documents::LineFields f {.table = &receiptLines(),
                                          .number = receiptLines().nr,
                                          .code = receiptLines().det,
                                          .group = receiptLines().grc,
                                          .article = receiptLines().art,
                                          .quantity = receiptLines().aant,
                                          .bookedQuantity = receiptLines().ontv};
    return f;
}

class ReceiptForm : public DataForm {
public:
    // The body is made first, since the columns, the layout and the key handling of the lines
    // below all go through the grid it owns.
    ReceiptForm() : DataForm(QStringLiteral("ontvangst"), receipts(), receipts().byNr)
    {
        // With onEvent, saving lines moves no stock. Goods are booked when arrived() is called,
        // which the tests do by hand.
        body = std::make_unique<DocumentBody>(*this, nullptr, receiptFields(), documents::Booking::onEvent);
        // The closures read record() when they are called, so the body gets the number and
        // supplier of the receipt now in the form, not of the one at construction.
        body->number = [this] { return documents::textOf(record(), receipts().nr); };
        body->supplier = [this] { return documents::textOf(record(), receipts().lev); };
        body->movementType = [] { return QStringLiteral("A"); };
        body->ledger().terms.stockOn = [] { return true; };
        // Asked when a line with arrived goods is deleted. On Yes the quantity in ol_ontv leaves
        // the stock again.
        body->askStockBack = [] { return ui::ask(QStringLiteral("Goederen terug uit voorraad halen ?")); };
        DetailGrid& lines = body->lines();
        lines.columns = {ui::GridColumn::of(receiptLines().grc), ui::GridColumn::of(receiptLines().art),
                         ui::GridColumn::of(receiptLines().aant), ui::GridColumn::of(receiptLines().ontv)};
        lines.gridRows = 4;
        // Tabbing out of the supplier lands in the group box of a fresh line without any line
        // command. A line left blank this way is dropped again in beforeSave.
        lines.autocreatefirstline = true;
        build(Column {
            Form {{"Ontvangst", key(receipts().nr)}, {"Leverancier", ui::text(receipts().lev).upper().mandatory()}},
            lines.layout(Row {Form {{"Groep", ui::text(receiptLines().grc).upper()},
                                    {"Artikel", ui::text(receiptLines().art).upper()}},
                              Form {{"Aantal", ui::number(receiptLines().aant)},
                                    {"Ontvangen", ui::number(receiptLines().ontv).readOnly()}}}),
        });
        // A typed 4 becomes 00000004, the full width of o_nr.
        keyInput()->zeroFill = 8;
    }
    // Owned by the form and public because the tests call arrived() and storedLines() on it. It
    // holds on to the form it was given, and as a member it is destroyed before the DataForm part.
    std::unique_ptr<DocumentBody> body;

protected:
    // Line keys such as Ctrl+Del work on the page control, so it is set on both ways into editing:
    // changing a receipt and creating one.
    void afterEdit() override { setPageControl(&body->lines()); }
    void onCreate() override { setPageControl(&body->lines()); }
    // Tabbing past the last quantity opens one more line, which is still empty at the save. It is
    // dropped here so that it is not stored. The save itself is never refused by this form.
    bool beforeSave() override
    {
        body->dropBlankLines();
        return true;
    }
    void requeryDetail(bool force) override
    {
        // The order matters: the base refreshes the detail lines, and only then can the body take
        // them over as what is already stored and arrived. Without that, a reopened receipt would
        // book its goods a second time.
        DataForm::requeryDetail(force);
        body->adoptStoredLines(true);
    }
};

// Runs each test on a database with the stock tables and the two receipt tables, with two articles
// that both start at a stock of 100.
class DocumentBodyTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The base fixture's session and database are let go before the same target is opened
        // again with this test's own dictionary.
        session.reset();
        db.reset();
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &schema::f_arpx, &schema::f_sarpx, &schema::f_bvpx, &schema::lvpx, &receipts(), &receiptLines()})
            dict_.add(*t);
        db_ = data::Database::open(target(), dict_);
        db_->updateAll();
        // The form is given no database of its own, so the application's must be set before one is
        // opened.
        session::app().setDatabase(db_);
        session::app().user = QStringLiteral("TST");
        for (const char* a : {"AAAPLAAT", "AAAVIJS"}) {
            data::Record r(schema::f_arpx);
            // The first three letters are the group and the rest the code: AAAPLAAT gives AAA and
            // PLAAT.
            r.set(schema::f_arpx.ar_grc, QString::fromLatin1(a).left(3));
            r.set(schema::f_arpx.ar_cod, QString::fromLatin1(a).mid(3));
            r.set(schema::f_arpx.ar_vor, Decimal(100));
            db_->insertRow(schema::f_arpx, r);
        }
    }
    void TearDown() override
    {
        // The application lets go of its share of the database before the fixture drops its own,
        // and both before the base cleans up.
        session::app().closeDatabase();
        db_.reset();
        EngineTest::TearDown();
    }

    // Reads the stock from the database, not from the form. The search is on the code without its
    // group, which is enough because the two codes differ. An unknown article gives -1, which no
    // expected stock equals.
    Decimal stock(const char* article)
    {
        data::Query q(*db_);
        auto a = q.from(schema::f_arpx);
        q.where(a.col(schema::f_arpx.ar_cod) == Value(QString::fromLatin1(article).mid(3)));
        const auto rows = q.run(QStringLiteral("s"));
        return rows->rows().empty() ? Decimal(-1) : rows->rows().front()[schema::f_arpx.ar_vor];
    }
    std::unique_ptr<ReceiptForm> open()
    {
        auto f = std::make_unique<ReceiptForm>();
        // EXPECT and not ASSERT, as ASSERT can only return from a void function.
        EXPECT_TRUE(f->start());
        f->resize(800, 500);
        Driver::activate(*f);
        return f;
    }
    void typeField(ReceiptForm& f, const char* t)
    {
        drive.type(f, QString::fromLatin1(t));
        drive.key(f, Qt::Key_Tab);
    }

    Driver drive;

private:
    data::Dictionary dict_;
    std::shared_ptr<data::Database> db_;
};

TEST_P(DocumentBodyTest, AReceiptTypedByKeysBooksItsGoodsWhenTheyArriveOnceAndGivesThemBackWhenDeleted)
{
    {
        auto f = open();
        // F5 starts a new receipt, and Enter on its number brings the form into Edit.
        drive.key(*f, Qt::Key_F5);
        drive.type(*f, QStringLiteral("4"));
        drive.key(*f, Qt::Key_Return);
        ASSERT_EQ(f->state(), ui::FormState::Edit);
        typeField(*f, "L01");
        ASSERT_EQ(drive.focused(*f), QStringLiteral("ol_grc"));
        for (auto [group, code, qty] : {std::tuple {"AAA", "PLAAT", "5"}, {"AAA", "VIJS", "3"}}) {
            typeField(*f, group);
            typeField(*f, code);
            drive.type(*f, QString::fromLatin1(qty));
            // Past the read-only box onto the line's OK: the next line.
            drive.key(*f, Qt::Key_Tab);
            EXPECT_EQ(drive.focused(*f), QStringLiteral("ol_grc"));
        }
        drive.key(*f, Qt::Key_PageDown);
        ASSERT_EQ(f->state(), ui::FormState::Browse);
        // Two, although the last Tab opened a third line: that one was blank.
        EXPECT_EQ(f->body->storedLines().size(), 2u);
        EXPECT_EQ(stock("AAAPLAAT"), Decimal(100)) << "typed is not yet arrived";

        // Called twice on purpose. The first call books 5 and writes it to ol_ontv; the second
        // finds 5 of 5 arrived and books nothing, so the stock is 105 and not 110.
        f->body->arrived();
        f->body->arrived();
        EXPECT_EQ(stock("AAAPLAAT"), Decimal(105));
        EXPECT_EQ(stock("AAAVIJS"), Decimal(103));
        EXPECT_EQ(drive.text(*f, "ol_ontv"), QStringLiteral("5,000")) << "what arrived is kept with the line";
        drive.key(*f, Qt::Key_Escape);
    }

    // Read again by a new form: what arrived is known, so nothing books twice, and a deleted line gives
    // back what arrived of it.
    auto f = open();
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    // This form never saw the earlier booking. The stock stays at 105 only because the arrived
    // quantity was read back with the lines.
    f->body->arrived();
    EXPECT_EQ(stock("AAAPLAAT"), Decimal(105));
    // At most four Tabs, so a changed tab order fails at the next check instead of looping
    // forever.
    for (int i = 0; i < 4 && drive.focused(*f) != QStringLiteral("ol_grc"); ++i)
        drive.key(*f, Qt::Key_Tab);
    ASSERT_EQ(drive.text(*f, "ol_art"), QStringLiteral("PLAAT"));
    // The answers are queued before the key that raises the questions, in the order they appear.
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Goederen terug uit voorraad halen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    // 105 less the 5 that had arrived. The other line keeps its 3.
    EXPECT_EQ(stock("AAAPLAAT"), Decimal(100));
    EXPECT_EQ(stock("AAAVIJS"), Decimal(103));
    EXPECT_EQ(f->body->storedLines().size(), 1u);
}

// A line deleted while another workstation holds its article, the clerk giving up waiting: the line stays, and
// so does what arrived of it.
TEST_P(DocumentBodyTest, ALineDeletedWhileItsArticleIsHeldStaysWithItsStock)
{
    auto f = open();
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, QStringLiteral("4"));
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    typeField(*f, "L01");
    typeField(*f, "AAA");
    typeField(*f, "PLAAT");
    drive.type(*f, QStringLiteral("5"));
    drive.key(*f, Qt::Key_Tab);
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    f->body->arrived();
    ASSERT_EQ(stock("AAAPLAAT"), Decimal(105));
    drive.key(*f, Qt::Key_Escape);

    // The new form is opened before the old one is destroyed by the assignment, and reads the
    // receipt from the database.
    f = open();
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    for (int i = 0; i < 4 && drive.focused(*f) != QStringLiteral("ol_grc"); ++i)
        drive.key(*f, Qt::Key_Tab);
    ASSERT_EQ(drive.text(*f, "ol_art"), QStringLiteral("PLAAT"));
    // A second session on the same database plays the other workstation. Its lock on the article
    // lasts as long as held does.
    data::DataSession other(session::app().databasePtr());
    auto held = routines::lockArticles(other, {QStringLiteral("AAAPLAAT")});
    ASSERT_TRUE(held && held->size() == 1);
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Goederen terug uit voorraad halen ?"), ui::AnswerYes);
    // The lock is met only after both questions are answered Yes. No here gives up the wait.
    drive.expectMessage(QStringLiteral("Artikel AAAPLAAT in gebruik, Opnieuw proberen ?"), ui::AnswerNo);
    // Called on the controller and not by Ctrl+Del, so that the exception reaches the test.
    EXPECT_THROW(f->body->lines().controller().deleteLine(false), Error);
    drive.verifyMessages();
    // Neither half of the delete has happened: the line is still stored and its 5 pieces are still
    // in stock.
    EXPECT_EQ(f->body->storedLines().size(), 1u);
    EXPECT_EQ(stock("AAAPLAAT"), Decimal(105));

    // Free again, the delete goes through with its stock.
    held.reset();
    // The delete starts anew, so both questions come again, but not the one about the lock.
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Goederen terug uit voorraad halen ?"), ui::AnswerYes);
    EXPECT_TRUE(f->body->lines().controller().deleteLine(false));
    drive.verifyMessages();
    // Checked before PageDown: line and stock change at the delete itself and do not wait for the
    // save of the receipt.
    EXPECT_TRUE(f->body->storedLines().empty());
    EXPECT_EQ(stock("AAAPLAAT"), Decimal(100));
    drive.key(*f, Qt::Key_PageDown);
}

// Each test above runs once for every engine in the list.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentBodyTest, ::testing::ValuesIn(test::engines()));

} // namespace
