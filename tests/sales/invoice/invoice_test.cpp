// The invoice form driven by keys: a clerk makes, edits, undoes and deletes invoices and credit notes,
// and stock and empties always agree with the stored lines.
#include "fixture.h"

#include "documents/entries.h"
#include "platform/ui/control.h"
#include "platform/ui/grid.h"
#include "sales/entries.h"
#include "schema/documents.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTableView>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <tuple>

using namespace orv;
using namespace orv::schema;
using orv::test::Driver;
using orv::test::InvoiceDossier;

namespace {

class InvoiceFormTest : public InvoiceDossier { };

// The part of a widget painted while it watches.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget& w) { w.installEventFilter(this); }
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    // The pixels painted since the last look.
    qint64 take()
    {
        qint64 n = 0;
        for (const QRect& r : std::exchange(region, QRegion()))
            n += static_cast<qint64>(r.width()) * r.height();
        return n;
    }
};

TEST_P(InvoiceFormTest, AnInvoiceIsMadeEditedUndoneAndDeletedByKeyboard)
{
    auto agrees = [this](const char* when) {
        EXPECT_EQ(stock(), stockOfLines()) << when;
        EXPECT_EQ(balance("BAK"), balanceOfLines("BAK")) << when;
    };
    auto f = open("F");
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(drive.text(*f, "hf_nr"), QStringLiteral("00000001"));
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_EQ(page(*f), QStringLiteral("klant"));
    EXPECT_EQ(drive.focused(*f), QStringLiteral("hf_klt"));
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*f, "hf_klt"), QStringLiteral("000001"));
    EXPECT_EQ(drive.text(*f, "hf_naam"), QStringLiteral("Bakkerij Peeters"));

    // The first line is there when the page shows; an article line with empties, another article, and
    // a line whose quantity is typed before its article.
    toPage(*f, "detail");
    field(*f, "df_grc", QStringLiteral("D"));
    EXPECT_EQ(drive.text(*f, "df_grc"), QStringLiteral("DRANKEN"));
    field(*f, "df_art", QStringLiteral("COLA"));
    EXPECT_EQ(drive.text(*f, "df_oms"), QStringLiteral("Cola 25 cl"));
    field(*f, "df_aant", QStringLiteral("10"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(90));
    EXPECT_FALSE(f->control(QStringLiteral("df_art"))->editable()) << "an article with a quantity stays";
    EXPECT_FALSE(f->control(QStringLiteral("df_grc"))->editable()) << "so does its group";
    field(*f, "df_alg", QStringLiteral("2"));
    EXPECT_EQ(balance("BAK"), Decimal(2));
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    field(*f, "df_art", QStringLiteral("BIER"));
    field(*f, "df_aant", QStringLiteral("4"));
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    field(*f, "df_aant", QStringLiteral("3"));
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(96)) << "no article yet: nothing booked";
    field(*f, "df_art", QStringLiteral("BIER"));
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(93)) << "booked when the article is accepted";
    agrees("after the first section");

    // A second section with a weight line, booked by its pieces.
    toPage(*f, "rubrieken");
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    field(*f, "rf_oms", QStringLiteral("Tweede rubriek"));
    toPage(*f, "detail");
    field(*f, "rubriek", QStringLiteral("T"));
    EXPECT_EQ(f->core().currentSection(), QStringLiteral("000120"));
    if (f->core().lines().controller().lines().rowCount() == 0)
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    field(*f, "df_grc", QStringLiteral("D"));
    field(*f, "df_art", QStringLiteral("KAAS"));
    field(*f, "df_aant", QStringLiteral("2,5"));
    field(*f, "df_stuks", QStringLiteral("3"));
    EXPECT_EQ(stock()[QStringLiteral("KAAS")], Decimal(97));
    agrees("after the second section");
    EXPECT_LE(f->minimumSizeHint().width(), 1366) << "fits a 1366x768 screen";
    EXPECT_LE(f->minimumSizeHint().height(), 620) << "fits the work area of a 1366x768 screen";
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
        f->resize(f->minimumSizeHint());
        for (const char* name : {"klant", "rubrieken", "detail", "leeggoed", "afsluiting"}) {
            toPage(*f, name);
            f->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("factuur_%1.png").arg(name)));
        }
        toPage(*f, "detail");
    }

    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000001")).size(), 5u);
    const auto header = rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000001"));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_TRUE(header[0][f_hfpx.hf_detail]);
    // By hand: code 1 (6 %) 10 x 2 x 1.25 + 2.5 x 12.50 = 56.25, VAT 3.38; code 3 (21 %) 4 x 2.00 + 3 x 2.00
    // = 14.00, VAT 2.94; empties 2 x 3.00 = 6.00 without VAT.
    EXPECT_EQ(Decimal(header[0][f_hfpx.hf_totex]), Decimal::of("76.25"));
    EXPECT_EQ(Decimal(header[0][f_hfpx.hf_totbtw]), Decimal::of("6.32"));
    EXPECT_EQ(Decimal(header[0][f_hfpx.hf_totin]), Decimal::of("82.57"));
    agrees("after saving");

    // Edit: change a quantity, delete a line with its goods back, enter one again.
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    toPage(*f, "detail");
    field(*f, "rubriek", QStringLiteral("S"));
    EXPECT_EQ(f->core().currentSection(), QStringLiteral("000020"));
    drive.click(*f, QStringLiteral("df_aant"));
    EXPECT_EQ(drive.text(*f, "df_art"), QStringLiteral("COLA"));
    field(*f, "df_aant", QStringLiteral("6"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(94));
    drive.key(*f, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(drive.text(*f, "df_art"), QStringLiteral("BIER"));
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(97));
    // A change of quantity books no prices; the reversal of a deleted line books the line's.
    const auto prices = [this](const char* article) {
        QStringList out;
        for (const auto& m : rows(f_bvpx, QStringLiteral("bv_art"), QString::fromLatin1(article)))
            out << Decimal(m[f_bvpx.bv_aant]).toString() + QLatin1Char('@') + Decimal(m[f_bvpx.bv_vkp]).toString();
        return out.join(QLatin1Char(' '));
    };
    EXPECT_TRUE(prices("COLA").endsWith(QStringLiteral("@0"))) << prices("COLA").toStdString();
    EXPECT_TRUE(prices("BIER").endsWith(QStringLiteral("@2"))) << prices("BIER").toStdString();
    drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(100)) << "entering a line again reverses its booking";
    agrees("while editing");

    // Undo keeps what was written and booked; the header follows the lines.
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    agrees("after undo");
    EXPECT_EQ(Decimal(rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000001"))[0][f_hfpx.hf_totex]),
              Decimal::of("52.25"))
        << "6 x 2 x 1.25 + 31.25 + 6.00";

    // Deleting the invoice takes its sections and lines, and the goods come back.
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_TRUE(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000001")).empty());
    EXPECT_TRUE(rows(f_rfpx, QStringLiteral("rf_nr"), QStringLiteral("00000001")).empty());
    EXPECT_EQ(stock(), (std::map<QString, Decimal> {{"COLA", 100}, {"BIER", 100}, {"KAAS", 100}}));
    EXPECT_EQ(balance("BAK"), Decimal(0));
    EXPECT_TRUE(rows(f_lgklpx, QStringLiteral("lk_cod"), QStringLiteral("BAK")).empty());

    // Its number waits for the tables to be packed.
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_A, Qt::ControlModifier);
    drive.type(*f, QStringLiteral("1"));
    drive.expectMessage(QStringLiteral("Code geschrapt, code kan slechts opnieuw gebruikt worden na reorganisatie !"));
    drive.key(*f, Qt::Key_Return);
    drive.verifyMessages();
    EXPECT_NE(f->state(), ui::FormState::Edit);
}

TEST_P(InvoiceFormTest, ACreditNoteGivesEmptiesBackAndFollowsCodeCustomerAndSectionChanges)
{
    auto f = open("K");
    EXPECT_EQ(f->caption(), QStringLiteral("Kredietnota's"));
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    toPage(*f, "detail");
    field(*f, "df_grc", QStringLiteral("D"));
    field(*f, "df_art", QStringLiteral("COLA"));
    field(*f, "df_aant", QStringLiteral("5"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(105)) << "a credit note takes the goods back";
    field(*f, "df_alg", QStringLiteral("2"));
    EXPECT_EQ(balance("BAK"), Decimal(-2)) << "and gives the crates back";

    // Another code on the empties line moves the count from the former code.
    toPage(*f, "leeggoed");
    EXPECT_EQ(drive.text(*f, "lg_clg"), QStringLiteral("BAK"));
    field(*f, "lg_clg", QStringLiteral("KRAT"));
    EXPECT_EQ(drive.text(*f, "lg_oms"), QStringLiteral("Krat"));
    EXPECT_EQ(balance("BAK"), Decimal(0));
    EXPECT_EQ(balance("KRAT"), Decimal(-2));

    // Another customer: the currency stays while there are lines, the crates move along.
    toPage(*f, "klant");
    field(*f, "hf_klt", QStringLiteral("2"));
    EXPECT_EQ(drive.text(*f, "hf_naam"), QStringLiteral("Export NV"));
    EXPECT_EQ(orv::text::trim(f->record()[f_hfpx.hf_mnt]), QStringLiteral("EUR"));
    EXPECT_EQ(orv::text::trim(f->record()[f_hfpx.hf_stbtw]), QStringLiteral("E"));
    EXPECT_EQ(balance("KRAT", "000001"), Decimal(0));
    EXPECT_EQ(balance("KRAT", "000002"), Decimal(-2));

    // Deleting the standard section deletes its lines, after one question for their goods.
    toPage(*f, "rubrieken");
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(100));
    EXPECT_EQ(rows(f_rfpx, QStringLiteral("rf_doc"), QStringLiteral("K")).size(), 1u);
    const auto lines = rows(f_dfpx, QStringLiteral("df_doc"), QStringLiteral("K"));
    ASSERT_EQ(lines.size(), 1u) << "the empties line stays in its own section";
    EXPECT_EQ(orv::text::trim(lines[0][f_dfpx.df_rnr]), QStringLiteral("000100"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(balance("KRAT", "000002"), balanceOfLines("KRAT"));

    // Deleting the credit note without putting back leaves the balance as it was.
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerNo);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_TRUE(rows(f_dfpx, QStringLiteral("df_doc"), QStringLiteral("K")).empty());
    EXPECT_EQ(balance("KRAT", "000002"), Decimal(-2));
}

// The empties of a document stay with its customer: another customer takes them over, also by way of an
// emptied code, and undo gives them back to the customer the header keeps.
TEST_P(InvoiceFormTest, TheEmptiesFollowTheCustomerAndGoBackOnUndo)
{
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000003"}, {"hf_klt", "000001"}, {"hf_mnt", "EUR"}, {"hf_detail", true}});
    add(f_rfpx, {{"rf_doc", "F"}, {"rf_nr", "00000003"}, {"rf_rnr", "000100"}, {"rf_oms", "Leeggoed"}});
    add(f_dfpx,
        {{"df_doc", "F"},
         {"df_nr", "00000003"},
         {"df_rnr", "000100"},
         {"df_det", "000020"},
         {"df_clg", "BAK"},
         {"df_alg", Decimal(3)},
         {"df_btw", "L"}});
    add(f_lgklpx, {{"lk_cod", "BAK"}, {"lk_klt", "000001"}, {"lk_aantal", Decimal(3)}});
    auto f = open("F", "00000003");
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.click(*f, QStringLiteral("hf_klt"));
    drive.key(*f, Qt::Key_A, Qt::ControlModifier);
    drive.key(*f, Qt::Key_Delete);
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(balance("BAK", "000001"), Decimal(3)) << "an emptied code moves nothing";
    toPage(*f, "leeggoed");
    field(*f, "lg_alg", QStringLiteral("4"));
    EXPECT_EQ(balance("BAK", "000001"), Decimal(4)) << "the customer chosen last keeps them meanwhile";
    EXPECT_EQ(balance("BAK", ""), Decimal(0));
    toPage(*f, "klant");
    field(*f, "hf_klt", QStringLiteral("2"));
    EXPECT_EQ(balance("BAK", "000001"), Decimal(0));
    EXPECT_EQ(balance("BAK", "000002"), Decimal(4));
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(orv::text::trim(f->record()[f_hfpx.hf_klt]), QStringLiteral("000001"));
    EXPECT_EQ(balance("BAK", "000001"), Decimal(4)) << "the count written stays; the customer is the header's";
    EXPECT_EQ(balance("BAK", "000002"), Decimal(0));
}

// A line offers the units by their names in the document's language, sorted and each once; a unit without a
// name in that language is not offered.
TEST_P(InvoiceFormTest, TheLinesOfferTheUnitsInTheDocumentsLanguage)
{
    add(f_ehpx, {{"eh_code", "ST"}, {"eh_omn", "stuk"}, {"eh_omf", "pièce"}});
    add(f_ehpx, {{"eh_code", "KG"}, {"eh_omn", "kg"}, {"eh_omf", "kg"}});
    add(f_ehpx, {{"eh_code", "STK"}, {"eh_omn", "stuk"}});
    add(f_ehpx, {{"eh_code", "PK"}, {"eh_omf", "paquet"}});
    const struct {
        const char* number;
        const char* language;
        QStringList units;
    } cases[] = {
        {"00000003", "N", {QStringLiteral("kg"), QStringLiteral("stuk")}},
        {"00000004", "F", {QStringLiteral("kg"), QStringLiteral("paquet"), QStringLiteral("pièce")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        add(f_hfpx,
            {{"hf_doc", "F"}, {"hf_nr", c.number}, {"hf_klt", "000001"}, {"hf_mnt", "EUR"}, {"hf_taal", c.language}});
        auto f = open("F", c.number);
        toPage(*f, "detail");
        auto* unit = dynamic_cast<ui::ComboBox*>(f->control(QStringLiteral("df_vke")));
        ASSERT_TRUE(unit);
        QStringList offered;
        for (int i = 0; i < unit->combo()->count(); ++i)
            if (!unit->combo()->itemText(i).isEmpty())
                offered << unit->combo()->itemText(i);
        EXPECT_EQ(offered, c.units);
    }
}

// A save after any change of the lines stores their totals, also when the closing page was not shown: a
// price or a discount changes them as much as a quantity.
TEST_P(InvoiceFormTest, ASaveAfterAnyChangeOfTheLinesStoresTheirTotals)
{
    add(f_hfpx,
        {{"hf_doc", "F"},
         {"hf_nr", "00000004"},
         {"hf_klt", "000001"},
         {"hf_mnt", "EUR"},
         {"hf_detail", true},
         {"hf_kas", Decimal(100)},
         {"hf_totex", Decimal(50)},
         {"hf_totbtw", Decimal::of("10.50")},
         {"hf_totin", Decimal::of("60.50")}});
    add(f_rfpx, {{"rf_doc", "F"}, {"rf_nr", "00000004"}, {"rf_rnr", "000020"}, {"rf_oms", "Standaardrubriek"}});
    add(f_dfpx,
        {{"df_doc", "F"},
         {"df_nr", "00000004"},
         {"df_rnr", "000020"},
         {"df_det", "000020"},
         {"df_oms", "Werk"},
         {"df_btw", "3"},
         {"df_aant", Decimal(1)},
         {"df_vkp", Decimal(50)}});
    auto f = open("F", "00000004");
    const auto stored = [this] { return rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000004")).front(); };
    for (auto [box, typed, excl, vat, incl] :
         {std::tuple {"df_vkp", "60", "60.00", "12.60", "72.60"}, {"df_kort", "10", "54.00", "11.34", "65.34"}}) {
        SCOPED_TRACE(box);
        drive.key(*f, Qt::Key_F6);
        ASSERT_EQ(f->state(), ui::FormState::Edit);
        toPage(*f, "detail");
        field(*f, box, QString::fromLatin1(typed));
        drive.key(*f, Qt::Key_PageDown);
        ASSERT_EQ(f->state(), ui::FormState::Browse);
        EXPECT_EQ(Decimal(stored()[f_hfpx.hf_totex]), Decimal::of(excl));
        EXPECT_EQ(Decimal(stored()[f_hfpx.hf_totbtw]), Decimal::of(vat));
        EXPECT_EQ(Decimal(stored()[f_hfpx.hf_totin]), Decimal::of(incl));
        EXPECT_EQ(Decimal(stored()[f_hfpx.hf_kas]), Decimal(100)) << "the cash received stays";
    }
}

// An invoice and a credit note of one number are two documents; opening on a number shows it or the next
// one of the kind; editing takes the printed mark away; an undone new document gives its number back.
TEST_P(InvoiceFormTest, KindsNumbersAndThePrintedMark)
{
    for (const char* kind : {"F", "K"}) {
        add(f_hfpx,
            {{"hf_doc", kind}, {"hf_nr", "00000005"}, {"hf_klt", "000001"}, {"hf_mnt", "EUR"}, {"hf_afd", "*"}});
        add(f_rfpx, {{"rf_doc", kind}, {"rf_nr", "00000005"}, {"rf_rnr", "000020"}, {"rf_oms", "Standaardrubriek"}});
        add(f_dfpx,
            {{"df_doc", kind},
             {"df_nr", "00000005"},
             {"df_rnr", "000020"},
             {"df_det", "000020"},
             {"df_grc", "DRK"},
             {"df_art", "BIER"},
             {"df_aant", Decimal(4)}});
    }
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000009"}, {"hf_klt", "000001"}, {"hf_mnt", "EUR"}});
    routines::RegisterKey(QStringLiteral("FAK"), 9);
    add(f_hfpx, {{"hf_doc", "K"}, {"hf_nr", "00000020"}, {"hf_klt", "000001"}, {"hf_mnt", "EUR"}});
    // Also where the firm searches first on opening: the document asked for is shown at once.
    session::sysvar().set(session::sv.dataform_autosearch, true);
    for (auto [asked, shown] : {std::pair {"7", "00000009"}, {"15", "00000009"}}) {
        auto f = open("F", asked);
        EXPECT_EQ(drive.text(*f, "hf_nr"), QString::fromLatin1(shown)) << "the next invoice, or the last one";
    }
    session::sysvar().set(session::sv.dataform_autosearch, false);
    auto f = open("F", "00000005");
    EXPECT_EQ(drive.text(*f, "hf_nr"), QStringLiteral("00000005"));
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    const auto invoice = [this](const char* kind) {
        for (const auto& h : rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000005")))
            if (orv::text::trim(h[f_hfpx.hf_doc]) == QLatin1String(kind))
                return h;
        return data::Record(f_hfpx);
    };
    EXPECT_EQ(orv::text::trim(invoice("F")[f_hfpx.hf_afd]), QString()) << "edited: to be printed again";
    EXPECT_EQ(orv::text::trim(invoice("K")[f_hfpx.hf_afd]), QStringLiteral("*"));

    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(104)) << "only the invoice's own line comes back";
    EXPECT_TRUE(rows(f_dfpx, QStringLiteral("df_doc"), QStringLiteral("F")).empty());
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_doc"), QStringLiteral("K")).size(), 1u);
    EXPECT_EQ(rows(f_rfpx, QStringLiteral("rf_doc"), QStringLiteral("K")).size(), 1u);

    // A new invoice that is undone gives its number back; its number is typed with the header in view.
    toPage(*f, "detail");
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(page(*f), QStringLiteral("klant"));
    EXPECT_EQ(drive.text(*f, "hf_nr"), QStringLiteral("00000010"));
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(drive.text(*f, "hf_nr"), QStringLiteral("00000010"));
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
}

// The print form opens after the first save of a new document with its number, printing at once when
// the firm prints after creation; not after saving an edited one; and at opening when asked.
TEST_P(InvoiceFormTest, ThePrintFormOpensAfterTheFirstSaveAndWhenAskedAtOpening)
{
    // The print form notes how it was opened and does not open.
    struct PrintStub : ui::FormWindow {
        PrintStub() : FormWindow(QStringLiteral("prtfak")) { }
        static std::vector<QStringList>& calls()
        {
            static std::vector<QStringList> c;
            return c;
        }
        bool init() override
        {
            QStringList args;
            for (const Value& v : parameters)
                args << v.debugText();
            calls().push_back(args);
            return false;
        }
    };
    ui::FormRegistry::instance().add(QStringLiteral("prtfak"), [] { return std::make_unique<PrintStub>(); });
    PrintStub::calls().clear();
    {
        auto f = open("K");
        for (bool direct : {false, true}) {
            session::msys().set(session::ms.ms_afdcrea, direct);
            drive.key(*f, Qt::Key_F5);
            drive.key(*f, Qt::Key_Return);
            drive.type(*f, QStringLiteral("1"));
            drive.key(*f, Qt::Key_Tab);
            drive.key(*f, Qt::Key_PageDown);
            ASSERT_EQ(f->state(), ui::FormState::Browse);
        }
        drive.key(*f, Qt::Key_F6);
        drive.key(*f, Qt::Key_PageDown);
        ASSERT_EQ(f->state(), ui::FormState::Browse);
    }
    sales::InvoiceForm again;
    again.parameters = {Value(QStringLiteral("K")), Value(QStringLiteral("1")), Value(true)};
    ASSERT_TRUE(again.start());
    EXPECT_EQ(PrintStub::calls(),
              (std::vector<QStringList> {{QStringLiteral("\"00000001\"")},
                                         {QStringLiteral("\"00000002\""), QStringLiteral(".T.")},
                                         {QStringLiteral("\"00000001\""), QStringLiteral(".T.")}}));
    session::msys().set(session::ms.ms_afdcrea, false);
}

// The article chooses the line's VAT code only under a rate code on the header: an export customer's "E"
// stays on the line, and so does the "B" of fiscal representation.
TEST_P(InvoiceFormTest, TheArticleSetsTheVatCodeOnlyUnderARateCode)
{
    for (auto [customer, fiscal, expected] : {std::tuple {"1", false, "1"}, {"2", false, "E"}, {"1", true, "B"}}) {
        SCOPED_TRACE(expected);
        auto f = open("F");
        drive.key(*f, Qt::Key_F5);
        drive.key(*f, Qt::Key_Return);
        drive.type(*f, QString::fromLatin1(customer));
        drive.key(*f, Qt::Key_Tab);
        if (fiscal)
            drive.click(*f, QStringLiteral("hf_fisk"));
        toPage(*f, "detail");
        field(*f, "df_grc", QStringLiteral("D"));
        field(*f, "df_art", QStringLiteral("COLA"));
        EXPECT_EQ(orv::text::trim(f->core().lines().controller().line()[f_dfpx.df_btw]), QString::fromLatin1(expected));
        drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
        drive.key(*f, Qt::Key_Escape);
        drive.verifyMessages();
    }
}

// Lines wait for a customer and a currency; sections do not.
TEST_P(InvoiceFormTest, LinesWaitForACustomerAndACurrency)
{
    const QString refused
        = QStringLiteral("Er dient een klant en muntcode ingevuld te zijn voor u lijnen kan toevoegen");
    auto f = open("F");
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.expectMessage(refused);
    toPage(*f, "detail");
    drive.verifyMessages();
    EXPECT_EQ(f->core().lines().controller().lines().rowCount(), 0);
    drive.expectMessage(refused);
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(f->core().lines().controller().lines().rowCount(), 0);
    toPage(*f, "rubrieken");
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(f->core().storedSections().size(), 3u) << "the standard, the empties and the new section";
    toPage(*f, "klant");
    field(*f, "hf_klt", QStringLiteral("1"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
}

// With commissions on, a line ends only with its commission: Enter in the VAT list goes to the commission
// while it is 0, and leaving the commission by the keyboard ends the line.
TEST_P(InvoiceFormTest, ALineEndsAtItsOkOnlyWithVatAccountAndCommission)
{
    session::msys().set(session::ms.ms_kommissie, true);
    auto f = open("F");
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    toPage(*f, "detail");
    field(*f, "df_grc", QStringLiteral("D"));
    field(*f, "df_art", QStringLiteral("BIER"));
    field(*f, "df_aant", QStringLiteral("2"));
    f->focusControl(f->control(QStringLiteral("df_btw")));
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("df_kom"));
    EXPECT_EQ(f->core().lines().controller().lines().rowCount(), 1);
    drive.click(*f, QStringLiteral("df_kom"));
    drive.key(*f, Qt::Key_A, Qt::ControlModifier);
    drive.type(*f, QStringLiteral("5"));
    drive.key(*f, Qt::Key_Tab);
    Driver::settle();
    EXPECT_EQ(f->core().lines().controller().lines().rowCount(), 2) << "the next line";
    EXPECT_EQ(drive.focused(*f), QStringLiteral("df_grc"));
    f->focusControl(f->control(QStringLiteral("df_artype")));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_NE(drive.focused(*f), QStringLiteral("df_afddet")) << "the print flag is reached with the mouse only";
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_doc"), QStringLiteral("F")).size(), 1u) << "the blank line is not kept";
}

// Lines another screen wrote into the invoice (a delivery note taken over) are read when the line page
// shows and are not booked again; undoing the new invoice hands them back and leaves their goods booked.
TEST_P(InvoiceFormTest, LinesTakenOverFromADeliveryNoteAreReadAndHandedBackOnUndo)
{
    std::vector<data::Record> handedBack;
    sales::InvoiceForm::takeOverUndone
        = [&handedBack](data::DataSession&, const std::vector<data::Record>& lines) { handedBack = lines; };
    auto f = open("F");
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    // As the take-over screen does: the new invoice is stored first, so that the notes it takes are never
    // left without it.
    ASSERT_TRUE(f->storeNew());
    EXPECT_EQ(rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000001")).size(), 1u);
    for (const auto& d : f->details())
        d->store();
    add(f_dfpx,
        {{"df_doc", "F"},
         {"df_nr", "00000001"},
         {"df_rnr", "000020"},
         {"df_det", "000020"},
         {"df_grc", "DRK"},
         {"df_art", "BIER"},
         {"df_aant", Decimal(3)},
         {"df_bonnr", "00000042"}});
    toPage(*f, "detail");
    EXPECT_EQ(drive.text(*f, "df_art"), QStringLiteral("BIER")) << "the line page reads the lines again";
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    field(*f, "df_art", QStringLiteral("COLA"));
    field(*f, "df_aant", QStringLiteral("2"));
    EXPECT_EQ(stock(), (std::map<QString, Decimal> {{"COLA", 98}, {"BIER", 100}, {"KAAS", 100}}));
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(stock(), (std::map<QString, Decimal> {{"COLA", 100}, {"BIER", 100}, {"KAAS", 100}}));
    ASSERT_EQ(handedBack.size(), 1u);
    EXPECT_EQ(orv::text::trim(handedBack[0][f_dfpx.df_bonnr]), QStringLiteral("00000042"));
    EXPECT_TRUE(rows(f_dfpx, QStringLiteral("df_doc"), QStringLiteral("F")).empty());
    EXPECT_TRUE(rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000001")).empty()) << "undone: gone again";
    sales::InvoiceForm::takeOverUndone = {};
}

// The closing page's totals, each worked out by hand.
TEST_P(InvoiceFormTest, TheClosingPageTotalsAsWorkedOutByHand)
{
    struct Line {
        const char* vat;
        const char* quantity;
        const char* price;
    };
    struct Case {
        const char* name;
        const char* currency;
        const char* global;
        const char* cash;
        bool vatOnDiscounted;
        bool fiscal;
        std::vector<Line> lines;
        const char* excl;
        const char* vat;
        const char* incl;
    };
    const std::vector<Case> cases {
        {"quantity 0 counts as 1", "EUR", "0", "0", false, false, {{"3", "0", "12.50"}}, "12.50", "2.63", "15.13"},
        {"VAT on the discounted amount",
         "EUR",
         "10",
         "2",
         true,
         false,
         {{"3", "1", "100"}},
         "90.00",
         "18.52",
         "108.52"},
        {"VAT on the base", "EUR", "10", "2", false, false, {{"3", "1", "100"}}, "90.00", "18.90", "108.90"},
        {"whole francs", "BEF", "0", "0", false, false, {{"3", "1", "100.40"}}, "100", "21", "121"},
        {"a regime gives no VAT",
         "EUR",
         "0",
         "0",
         false,
         false,
         {{"E", "2", "25"}, {"3", "1", "10"}},
         "60.00",
         "2.10",
         "62.10"},
        {"fiscal representation at 6 %",
         "EUR",
         "0",
         "2",
         false,
         true,
         {{"3", "1", "100"}, {"1", "1", "100"}},
         "200.00",
         "12.00",
         "212.00"},
        {"seven codes, none dropped",
         "EUR",
         "0",
         "0",
         false,
         false,
         {{"1", "1", "10"},
          {"2", "1", "10"},
          {"3", "1", "10"},
          {"E", "1", "10"},
          {"N", "1", "10"},
          {"L", "1", "10"},
          {"M", "1", "10"}},
         "70.00",
         "3.90",
         "73.90"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session::msys().set(session::ms.ms_btwber, c.vatOnDiscounted);
        const QString number = QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0'));
        add(f_hfpx,
            {{"hf_doc", "F"},
             {"hf_nr", number},
             {"hf_klt", "000001"},
             {"hf_mnt", c.currency},
             {"hf_glkort", Decimal::of(c.global)},
             {"hf_kkon", Decimal::of(c.cash)},
             {"hf_fisk", c.fiscal},
             {"hf_fiskbtw", Decimal(6)},
             {"hf_detail", true}});
        int code = 0;
        for (const Line& l : c.lines)
            add(f_dfpx,
                {{"df_doc", "F"},
                 {"df_nr", number},
                 {"df_rnr", "000020"},
                 {"df_det", QStringLiteral("%1").arg(code += 20, 6, 10, QLatin1Char('0'))},
                 {"df_oms", "lijn"},
                 {"df_btw", l.vat},
                 {"df_aant", Decimal::of(l.quantity)},
                 {"df_vkp", Decimal::of(l.price)}});
        auto f = open("F", number.toLatin1().constData());
        ASSERT_EQ(orv::text::trim(f->record()[f_hfpx.hf_nr]), number);
        drive.key(*f, Qt::Key_F6);
        ASSERT_EQ(f->state(), ui::FormState::Edit);
        toPage(*f, "afsluiting");
        EXPECT_EQ(Decimal(f->record()[f_hfpx.hf_totex]), Decimal::of(c.excl));
        EXPECT_EQ(Decimal(f->record()[f_hfpx.hf_totbtw]), Decimal::of(c.vat));
        EXPECT_EQ(Decimal(f->record()[f_hfpx.hf_totin]), Decimal::of(c.incl));
        drive.key(*f, Qt::Key_PageDown);
        EXPECT_EQ(f->state(), ui::FormState::Browse);
    }

    // Cash: received 100.00 on 60.50 gives 39.50 back and marks the invoice paid; 50.00 gives nothing back;
    // a negative amount is refused.
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000099"}, {"hf_klt", "000001"}, {"hf_mnt", "EUR"}});
    add(f_dfpx,
        {{"df_doc", "F"},
         {"df_nr", "00000099"},
         {"df_rnr", "000020"},
         {"df_det", "000020"},
         {"df_btw", "3"},
         {"df_aant", Decimal(1)},
         {"df_vkp", Decimal(50)}});
    auto f = open("F", "00000099");
    drive.key(*f, Qt::Key_F6);
    toPage(*f, "afsluiting");
    EXPECT_EQ(Decimal(f->record()[f_hfpx.hf_totin]), Decimal::of("60.50"));
    field(*f, "hf_kas", QStringLiteral("100"));
    EXPECT_EQ(Decimal(f->record()[f_hfpx.hf_terug]), Decimal::of("39.50"));
    EXPECT_TRUE(f->record()[f_hfpx.hf_voldaan]);
    field(*f, "hf_kas", QStringLiteral("50"));
    EXPECT_EQ(Decimal(f->record()[f_hfpx.hf_terug]), Decimal(0));
    drive.expectMessage(QStringLiteral("Bedrag wordt altijd positief gestockeerd, ook voor kredietnota's !"));
    field(*f, "hf_kas", QStringLiteral("-5"));
    drive.verifyMessages();
    EXPECT_EQ(drive.focused(*f), QStringLiteral("hf_kas"));
}

// Random key sequences against a simple model, on an invoice and on a credit note: whatever lines,
// sections and empties lines are typed, changed, entered again or deleted, whatever customer is chosen,
// saved or undone, the stock equals 100 less the stored invoice lines plus the credit-note lines (less
// what the clerk chose not to put back), and the customers' empties equal the stored empties lines.
TEST_P(InvoiceFormTest, StockAndEmptiesFollowTheStoredLinesWhateverTheKeys)
{
    const int seed = qEnvironmentVariableIntValue("ORV_SEED") ? qEnvironmentVariableIntValue("ORV_SEED") : 9;
    std::mt19937 random(static_cast<unsigned>(seed));
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::map<QString, Decimal> lost;
    const char* articles[] = {"COLA", "BIER", "KAAS"};
    const char* crates[] = {"BAK", "KRAT"};
    const char* customers[] = {"000001", "000002"};
    // The balance of every customer and code as the stored documents say it (kind "K" gives back).
    auto balancesOfDocuments = [this] {
        std::map<QString, Decimal> out;
        for (const auto* crate : {"BAK", "KRAT"})
            for (const auto* customer : {"000001", "000002"})
                out[QString::fromLatin1(crate) + QLatin1Char('/') + QLatin1String(customer)] = Decimal(0);
        for (const char* kind : {"F", "K"})
            for (const auto& h : rows(f_hfpx, QStringLiteral("hf_doc"), QString::fromLatin1(kind)))
                for (const auto& l : rows(f_dfpx, QStringLiteral("df_nr"), h[f_hfpx.hf_nr]))
                    if (orv::text::trim(l[f_dfpx.df_doc]) == QLatin1String(kind)
                        && orv::text::trim(l[f_dfpx.df_rnr]) == QLatin1String("000100")
                        && !orv::text::trim(l[f_dfpx.df_clg]).isEmpty()) {
                        const QString k
                            = orv::text::trim(l[f_dfpx.df_clg]) + QLatin1Char('/') + orv::text::trim(h[f_hfpx.hf_klt]);
                        const Decimal n = l[f_dfpx.df_alg];
                        out[k] = QLatin1String(kind) == QLatin1String("F") ? out[k] + n : out[k] - n;
                    }
        return out;
    };
    auto balances = [this] {
        std::map<QString, Decimal> out;
        for (const auto* crate : {"BAK", "KRAT"})
            for (const auto* customer : {"000001", "000002"})
                out[QString::fromLatin1(crate) + QLatin1Char('/') + QLatin1String(customer)] = balance(crate, customer);
        return out;
    };
    for (const char* kind : {"F", "K"}) {
        SCOPED_TRACE(kind);
        QStringList log;
        auto f = open(kind);
        bool saved = false;
        int titles = 0;
        auto create = [&] {
            drive.key(*f, Qt::Key_F5);
            drive.key(*f, Qt::Key_Return);
            ASSERT_EQ(f->state(), ui::FormState::Edit);
            drive.type(*f, QStringLiteral("1"));
            drive.key(*f, Qt::Key_Tab);
            toPage(*f, "detail");
            field(*f, "df_grc", QStringLiteral("D"));
            saved = false;
        };
        create();
        auto current = [&f]() -> const data::Record& { return f->core().lines().controller().line(); };
        auto onLine = [&] { return !f->core().lines().controller().lines().eof(); };
        auto groupSet = [&] { return !orv::text::trim(current()[f_dfpx.df_grc]).isEmpty(); };
        auto quantity = [&] {
            const bool weight = current()[f_dfpx.df_hoev];
            field(*f, weight ? "df_stuks" : "df_aant", QString::number(1 + pick(9)));
        };
        auto onEmpties = [&] { return !f->core().empties().controller().lines().eof(); };
        for (int step = 0; step < 70; ++step) {
            ASSERT_EQ(f->state(), ui::FormState::Edit);
            const int op = pick(17);
            log << QString::number(op);
            SCOPED_TRACE(log.join(QLatin1Char(' ')).toStdString());
            switch (op) {
            case 0:
            case 1: // a new line: article, then quantity
                drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
                if (!groupSet())
                    field(*f, "df_grc", QStringLiteral("D"));
                field(*f, "df_art", QString::fromLatin1(articles[pick(3)]));
                quantity();
                break;
            case 2: // a new line: the quantity before the article
                drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
                field(*f, "df_aant", QString::number(1 + pick(9)));
                if (!groupSet())
                    field(*f, "df_grc", QStringLiteral("D"));
                field(*f, "df_art", QString::fromLatin1(articles[pick(2)]));
                break;
            case 3: // another quantity on the current line
                if (onLine() && !orv::text::trim(current()[f_dfpx.df_art]).isEmpty())
                    quantity();
                break;
            case 4: // crates with a cola line
                if (onLine() && orv::text::trim(current()[f_dfpx.df_art]) == QLatin1String("COLA"))
                    field(*f, "df_alg", QString::number(pick(4)));
                break;
            case 5: // a line up or down
                drive.key(*f, pick(2) ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
                break;
            case 6: { // delete the line, goods back or not
                if (!onLine())
                    break;
                const Decimal booked = f->core().bookedQuantity(current());
                const QString art = orv::text::trim(current()[f_dfpx.df_art]);
                const bool back = pick(2) == 0;
                drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
                if (!booked.isZero()) {
                    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"),
                                        back ? ui::AnswerYes : ui::AnswerNo);
                    if (!back)
                        lost[art] = lost[art] + (QLatin1String(kind) == QLatin1String("F") ? booked : -booked);
                }
                drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
                drive.verifyMessages();
                break;
            }
            case 7: // enter the line again
                drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
                break;
            case 8: // save, and edit again
                drive.key(*f, Qt::Key_PageDown);
                ASSERT_EQ(f->state(), ui::FormState::Browse);
                ASSERT_EQ(balances(), balancesOfDocuments()) << "each customer holds the empties of his documents";
                saved = true;
                drive.key(*f, Qt::Key_F6);
                toPage(*f, "detail");
                break;
            case 9: // undo, and edit again
                drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
                drive.key(*f, Qt::Key_Escape);
                drive.verifyMessages();
                ASSERT_EQ(f->state(), ui::FormState::Browse);
                ASSERT_EQ(balances(), balancesOfDocuments()) << "each customer holds the empties of his documents";
                if (!saved) {
                    // A new document that is undone is gone with its lines: start another.
                    ASSERT_TRUE(rows(f_dfpx, QStringLiteral("df_doc"), QString::fromLatin1(kind)).empty());
                    ASSERT_TRUE(rows(f_rfpx, QStringLiteral("rf_doc"), QString::fromLatin1(kind)).empty());
                    create();
                    break;
                }
                drive.key(*f, Qt::Key_F6);
                toPage(*f, "detail");
                break;
            case 10: { // a new section, whose lines the line page then shows
                toPage(*f, "rubrieken");
                drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
                const QString title
                    = QString(QLatin1Char("ABCDFGHIJKMNOPQRTUVWXYZ"[titles++ % 23])) + QStringLiteral(" rubriek");
                field(*f, "rf_oms", title);
                toPage(*f, "detail");
                field(*f, "rubriek", title.left(1));
                break;
            }
            case 11: { // the lines of another section
                const auto sections = f->core().storedSections();
                if (sections.empty())
                    break;
                const auto& [code, title] = sections[static_cast<size_t>(pick(static_cast<int>(sections.size())))];
                if (code == QLatin1String("000100") || title.isEmpty())
                    break;
                field(*f, "rubriek", title.left(1));
                break;
            }
            case 12: { // delete a section with its lines, goods back or not
                toPage(*f, "rubrieken");
                for (int i = pick(3); i > 0; --i)
                    drive.key(*f, Qt::Key_Down, Qt::ControlModifier);
                auto& sections = f->core().sections().controller();
                if (sections.lines().eof() || sections.lines().recno() > sections.lines().rowCount()) {
                    toPage(*f, "detail");
                    break;
                }
                const QString code = orv::text::trim(sections.line()[f_rfpx.rf_rnr]);
                std::map<QString, Decimal> booked;
                for (const auto& l : f->core().storedLines())
                    if (orv::text::trim(l[f_dfpx.df_rnr]) == code)
                        if (const Decimal q = f->core().bookedQuantity(l); !q.isZero())
                            booked[orv::text::trim(l[f_dfpx.df_art])] = booked[orv::text::trim(l[f_dfpx.df_art])] + q;
                const bool back = pick(2) == 0;
                drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
                if (!booked.empty()) {
                    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"),
                                        back ? ui::AnswerYes : ui::AnswerNo);
                    if (!back)
                        for (const auto& [art, q] : booked)
                            lost[art] = lost[art] + (QLatin1String(kind) == QLatin1String("F") ? q : -q);
                }
                drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
                drive.verifyMessages();
                toPage(*f, "detail");
                break;
            }
            case 13: // an empties line typed on the empties page
                toPage(*f, "leeggoed");
                drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
                field(*f, "lg_clg", QString::fromLatin1(crates[pick(2)]));
                field(*f, "lg_alg", QString::number(1 + pick(5)));
                toPage(*f, "detail");
                break;
            case 14: { // another code or count, deleted or entered again on the empties page
                toPage(*f, "leeggoed");
                if (pick(2))
                    drive.key(*f, Qt::Key_Up, Qt::ControlModifier);
                if (onEmpties()) {
                    switch (pick(4)) {
                    case 0:
                        field(*f, "lg_clg", QString::fromLatin1(crates[pick(2)]));
                        break;
                    case 1:
                        field(*f, "lg_alg", QString::number(pick(6)));
                        break;
                    case 2:
                        drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
                        drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
                        drive.verifyMessages();
                        break;
                    default:
                        drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
                        break;
                    }
                }
                toPage(*f, "detail");
                break;
            }
            case 16: // a line inserted above the current one
                drive.key(*f, Qt::Key_Insert, Qt::ControlModifier);
                if (!onLine() || !orv::text::trim(current()[f_dfpx.df_art]).isEmpty())
                    break;
                if (!groupSet())
                    field(*f, "df_grc", QStringLiteral("D"));
                field(*f, "df_art", QString::fromLatin1(articles[pick(3)]));
                quantity();
                break;
            case 15: // another customer (or the code emptied on the way)
                toPage(*f, "klant");
                if (pick(4) == 0) {
                    drive.click(*f, QStringLiteral("hf_klt"));
                    drive.key(*f, Qt::Key_A, Qt::ControlModifier);
                    drive.key(*f, Qt::Key_Delete);
                    drive.key(*f, Qt::Key_Tab);
                }
                field(*f, "hf_klt", QString::fromLatin1(customers[pick(2)]));
                toPage(*f, "detail");
                break;
            }
            ASSERT_EQ(stock(), stockOfLines(lost));
            for (const char* crate : crates) {
                ASSERT_EQ(balance(crate, "000001") + balance(crate, "000002"), balanceOfLines(crate)) << crate;
            }
        }
        drive.key(*f, Qt::Key_PageDown);
        ASSERT_EQ(f->state(), ui::FormState::Browse);
        ASSERT_EQ(balances(), balancesOfDocuments());
    }
}

// A code typed without its group and picked from the article lookup takes the group of the row chosen there,
// also when the lookup hands back the very code that was typed.
TEST_P(InvoiceFormTest, TheArticleLookupGivesTheLineItsGroup)
{
    ui::FormRegistry::instance().add(QStringLiteral("serart"),
                                     [] { return std::make_unique<ui::FormWindow>(QStringLiteral("serart")); });
    ui::setModalHandler([](ui::FormWindow& w) {
        session::app().groep = QStringLiteral("DRK");
        w.result = Value(QStringLiteral("COLA"));
        w.requestClose();
    });
    auto f = open("F");
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    toPage(*f, "detail");
    drive.click(*f, QStringLiteral("df_art"));
    drive.type(*f, QStringLiteral("COLA"));
    drive.key(*f, Qt::Key_F2);
    ui::setModalHandler({});
    EXPECT_EQ(drive.text(*f, "df_grc"), QStringLiteral("DRANKEN")) << "the groups are listed in capitals";
    EXPECT_EQ(drive.text(*f, "df_oms"), QStringLiteral("Cola 25 cl"));
    EXPECT_EQ(drive.focused(*f), QStringLiteral("df_oms"));
}

TEST_P(InvoiceFormTest, EmptiesWaitingForTheCustomersBalanceKeepNoOtherWorkstationFromWriting)
{
    add(f_lgklpx, {{"lk_cod", "BAK"}, {"lk_klt", "000001"}, {"lk_aantal", Decimal(5)}});
    auto f = open("F");
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    toPage(*f, "detail");
    field(*f, "df_grc", QStringLiteral("D"));
    field(*f, "df_art", QStringLiteral("COLA"));
    field(*f, "df_aant", QStringLiteral("10"));

    // Another workstation holds the balance while it books a crate of its own.
    std::atomic<bool> held = false;
    qint64 took = -1;
    std::thread other([&] {
        auto otherDb = data::Database::open(target(), schema::allTables());
        data::DataSession s(otherDb);
        auto& balances = s.select(f_lgklpx);
        balances.goTop();
        if (!balances.tryLock())
            return;
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        QElapsedTimer timer;
        timer.start();
        try {
            data::Transaction tx(*otherDb);
            balances.set(f_lgklpx.lk_aantal, Decimal(6));
            tx.commit();
            took = timer.elapsed();
        } catch (const Error&) { }
        balances.unlock();
    });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    field(*f, "df_alg", QStringLiteral("2"));
    other.join();
    EXPECT_GE(took, 0) << "the other workstation's write failed";
    EXPECT_LT(took, 3000);
    EXPECT_EQ(balance("BAK"), Decimal(8));
}

// A clerk types lines all day: each typed line reaches its tables in a few short transactions, never a commit
// per field, that wait for no disk until the save; it reads the article and the code tables once.
TEST_P(InvoiceFormTest, ATypedLineRunsFewStatementsAndCommits)
{
    auto f = open("F");
    data::Connection& c = f->dataSession().database().connection();
    data::Connection& app = session::app().database().connection();
    const bool shared = &c == &app;
    const auto durable = [&] { return c.activity.durableCommits + (shared ? 0 : app.activity.durableCommits); };
    const qint64 durableBefore = durable();
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    // The new invoice's number, its note and its sections are work in progress as its lines are.
    EXPECT_EQ(durable() - durableBefore, 0);
    field(*f, "hf_klt", QStringLiteral("1"));
    toPage(*f, "detail");
    struct Count {
        qint64 statements = 0;
        qint64 commits = 0;
        qint64 paints = 0;
        qint64 trips = 0;
        qint64 refreshes = 0; // of controls that had anything to show again
    };
    test::Paints paints(*f);
    auto* grid = f->findChild<ui::Grid*>(QStringLiteral("lijnen_grid"));
    ASSERT_TRUE(grid);
    PaintedArea gridPainted(*grid->view()->viewport());
    auto now = [&] {
        Count n {c.activity.statements, c.activity.durableCommits, paints.count, c.activity.roundTrips,
                 ui::Control::appliedRefreshes};
        if (!shared) {
            n.statements += app.activity.statements;
            n.commits += app.activity.durableCommits;
            n.trips += app.activity.roundTrips;
        }
        return n;
    };
    // A line costs what its keys cost from the key that starts it (the next line, which also leaves the one
    // before) to its last box.
    const char* articles[] = {"BIER", "COLA", "BIER", "COLA", "BIER"};
    std::vector<Count> perLine;
    std::vector<qint64> gridRows;
    const auto rowPixels
        = [&] { return static_cast<qint64>(grid->view()->viewport()->width()) * grid->view()->rowHeight(0); };
    for (int i = 0; i < 5; ++i) {
        gridPainted.take();
        const Count before = now();
        if (i > 0)
            drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
        else
            field(*f, "df_grc", QStringLiteral("D"));
        field(*f, "df_art", QString::fromLatin1(articles[i]));
        field(*f, "df_aant", QStringLiteral("3"));
        field(*f, "df_vkp", QStringLiteral("2,10"));
        field(*f, "df_kort", QStringLiteral("5"));
        const Count after = now();
        perLine.push_back({after.statements - before.statements, after.commits - before.commits,
                           after.paints - before.paints, after.trips - before.trips,
                           after.refreshes - before.refreshes});
        gridRows.push_back(gridPainted.take() / rowPixels());
    }
    const Count beforeSave = now();
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    // The save reads the stored lines once, for the blank lines and the totals before it writes and for the
    // saved invoice it shows.
    const qint64 save = now().statements - beforeSave.statements;
    EXPECT_LE(save, 14);
    EXPECT_GE(now().commits - beforeSave.commits, 1) << "the save waits for the disk, and the lines with it";
    const bool sqlite = db->dialect() == data::Dialect::Sqlite;
    // SQLite undoes a failed statement alone: the booking's writes take no savepoints there.
    const qint64 most = sqlite ? 14 : 17;
    // The first line also marks the invoice as having lines: a few statements more.
    for (size_t i = 0; i < perLine.size(); ++i) {
        EXPECT_LE(perLine[i].statements, i == 0 ? most + 5 : most) << "line " << i + 1;
        // PostgreSQL takes a savepoint around each single write inside a transaction, so that a failed one can
        // be caught; the savepoints and the BEGIN travel with the statements after them, and the new line's
        // COMMIT with the line. The article's lock, with its table's share, is one exchange and its release
        // one. The early lines also prepare statements that the later ones find made (13 round trips from the
        // fourth line on).
        if (!sqlite && i > 0)
            EXPECT_LE(perLine[i].trips, i < 3 ? 15 : 13) << "line " << i + 1;
        // The lines of a new invoice are work in progress until its save: they wait for no disk.
        EXPECT_EQ(perLine[i].commits, 0) << "line " << i + 1;
        // Each key paints the box it changed, not the panels and the page under it, never the form or the
        // frame of pages around the page, nor the grid's header; the first line also types its group.
        EXPECT_LE(perLine[i].paints, 55) << "line " << i + 1;
        // The lines grid paints the new line and the one it leaves, not the rows above them.
        EXPECT_LE(gridRows[i], 2) << "line " << i + 1;
        // The form's controls are refreshed after each change; only those whose value or state changed show
        // anything again (about a hundred a line when each showed its value again).
        EXPECT_LE(perLine[i].refreshes, 22) << "line " << i + 1;
    }
    std::cout << "a typed line: " << perLine.back().statements << " statements, " << perLine.back().commits
              << " durable commits, " << perLine.back().paints << " paint events; the first: " << perLine[0].statements
              << " statements, " << perLine[0].commits << " durable commits, " << perLine[0].paints << " paint events; "
              << perLine.back().trips << " round trips to a server; " << perLine.back().refreshes
              << " control refreshes; the save: " << save << " statements; grid rows painted: " << gridRows.back()
              << "\n";
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(91));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(94));
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000001")).size(), 5u);
}

// A workstation dies while a clerk enters a new invoice: at the next start what it booked goes back, its lines
// go and its number is handed out again, even when another workstation drew a number after it.
TEST_P(InvoiceFormTest, AnInvoiceLeftHalfTypedByADeadWorkstationIsUndoneAtTheNextStart)
{
    sales::registerEntryUndos();
    auto f = open("F");
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(drive.text(*f, "hf_nr"), QStringLiteral("00000001"));
    drive.key(*f, Qt::Key_Return);
    field(*f, "hf_klt", QStringLiteral("1"));
    toPage(*f, "detail");
    field(*f, "df_grc", QStringLiteral("D"));
    field(*f, "df_art", QStringLiteral("COLA"));
    field(*f, "df_aant", QStringLiteral("10"));
    field(*f, "df_alg", QStringLiteral("2"));
    ASSERT_EQ(stock()[QStringLiteral("COLA")], Decimal(90));
    ASSERT_EQ(balance("BAK"), Decimal(2));
    // Another workstation draws the next number meanwhile.
    EXPECT_EQ(routines::NieuwNummer(session::app().data(), QStringLiteral("FAK")), 2);

    ASSERT_EQ(rows(docentry, QStringLiteral("de_number"), QStringLiteral("00000001")).size(), 1u);
    // While the clerk is at work, a start elsewhere leaves the invoice alone.
    EXPECT_EQ(documents::recoverEntries(session::app().data()), 0);
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(90));

    // The workstation dies: its locks go with it.
    f->dataSession().database().releaseAll(&f->dataSession());
    EXPECT_EQ(documents::recoverEntries(session::app().data()), 1);
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(100));
    EXPECT_EQ(balance("BAK"), Decimal(0));
    EXPECT_TRUE(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000001")).empty());
    EXPECT_TRUE(rows(f_rfpx, QStringLiteral("rf_nr"), QStringLiteral("00000001")).empty());
    EXPECT_TRUE(rows(docentry, QStringLiteral("de_number"), QStringLiteral("00000001")).empty());
    EXPECT_EQ(documents::recoverEntries(session::app().data()), 0) << "undone once";
    EXPECT_EQ(routines::NieuwNummer(session::app().data(), QStringLiteral("FAK")), 1)
        << "the number is handed out again";
    EXPECT_EQ(routines::NieuwNummer(session::app().data(), QStringLiteral("FAK")), 3);
    f.release()->deleteLater();
}

// An invoice saved before its workstation died keeps everything: only its note is left over.
TEST_P(InvoiceFormTest, ASavedInvoiceKeepsItsLinesWhenItsNoteIsLeftOver)
{
    sales::registerEntryUndos();
    auto f = open("F");
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    field(*f, "hf_klt", QStringLiteral("1"));
    toPage(*f, "detail");
    field(*f, "df_grc", QStringLiteral("D"));
    field(*f, "df_art", QStringLiteral("BIER"));
    field(*f, "df_aant", QStringLiteral("4"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_TRUE(rows(docentry, QStringLiteral("de_number"), QStringLiteral("00000001")).empty())
        << "a saved invoice takes its note away";
    // A note the save could not take away any more.
    data::Record note(docentry);
    note.set(docentry.de_table, QStringLiteral("f_hfpx"));
    note.set(docentry.de_kind, QStringLiteral("F"));
    note.set(docentry.de_number, QStringLiteral("00000001"));
    note.set(docentry.de_series, QStringLiteral("FAK"));
    db->insertRow(docentry, note);
    EXPECT_EQ(documents::recoverEntries(session::app().data()), 1);
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(96));
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000001")).size(), 1u);
    EXPECT_TRUE(rows(docentry, QStringLiteral("de_number"), QStringLiteral("00000001")).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceFormTest, ::testing::ValuesIn(test::engines()));

} // namespace
