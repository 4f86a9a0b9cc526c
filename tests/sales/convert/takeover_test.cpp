// "Fakturatie verzendnotas" driven by keys from the invoice form: the ticked notes join the document after the
// line being typed, lock the document's header, and come back when the new invoice is undone.
#include "../invoice/fixture.h"

#include "platform/ui/grid.h"
#include "sales/convert/takeoverform.h"
#include "sales/module.h"

#include <QDir>
#include <QTableView>

using namespace orv;
using namespace orv::schema;

namespace {

// Plays a take-over from start to undo against a stored dossier. note() puts delivery notes
// straight into the header and line tables before the invoice form opens, and the test then types
// an invoice, ticks two notes in the screen opened from it and confirms. Results are read back
// mainly with lines() and rows(), so a change visible only in the form does not pass. The order
// matters: the notes must exist before the list opens, and the undo is checked against the state
// note() left.
class TakeOverScreenTest : public test::InvoiceDossier {
protected:
    // Writes one header and one goods line and books no stock. The stock check at the end of the
    // test relies on that.
    void note(const char* number, const char* customer, const char* article, int quantity, bool invoiced = false)
    {
        add(f_hlpx,
            {{"hl_nrl", number},
             {"hl_klt", customer},
             {"hl_mnt", "EUR"},
             {"hl_ref", "Werf Gent"},
             {"hl_dat", QDate(2026, 3, 1)},
             {"hl_detail", true},
             {"hl_fakt", invoiced}});
        add(f_dlpx,
            {{"dl_nrl", number},
             {"dl_rub", "000020"},
             {"dl_det", "000020"},
             {"dl_grc", "DRK"},
             {"dl_art", article},
             {"dl_oms", article},
             {"dl_aant", Decimal(quantity)},
             {"dl_btw", "3"}});
    }
    // The document's lines as "det article quantity" or "det text".
    QStringList lines() const
    {
        data::Query q(*db);
        auto l = q.from(f_dfpx);
        // Line numbers are zero-padded text, so ordering by text is also numeric order: "000080"
        // comes before "000100".
        q.where(l.col(f_dfpx.df_nr) == Value(QStringLiteral("00000001"))).orderBy(l.col(f_dfpx.df_det)).select(l.all());
        auto c = q.run(QStringLiteral("_l"));
        QStringList out;
        // A blank article marks a text line. The outer trimmed() reduces an empty one to its bare
        // number, "000040" without a trailing space.
        for (const auto& r : c->rows())
            out << (orv::text::trim(r[f_dfpx.df_art]).isEmpty()
                        ? (r[f_dfpx.df_det] + u' ' + orv::text::trimRight(r[f_dfpx.df_oms])).trimmed()
                        : QStringLiteral("%1 %2 %3")
                              .arg(r[f_dfpx.df_det], orv::text::trim(r[f_dfpx.df_art]),
                                   Decimal(r[f_dfpx.df_aant]).toString(0)));
        return out;
    }
};

TEST_P(TakeOverScreenTest, TickedNotesFollowTheLineBeingTypedAndComeBackWhenTheInvoiceIsUndone)
{
    // Has to precede open(), which finds the form by its registered name.
    sales::registerForms();
    note("00000007", "000001", "COLA", 5);
    note("00000008", "000001", "BIER", 3);
    note("00000009", "000001", "BIER", 1, true); // invoiced from its own form: not listed
    note("00000010", "000002", "COLA", 2); // another customer
    auto* f = dynamic_cast<sales::InvoiceForm*>(
        ui::FormRegistry::instance().open(QStringLiteral("factuur"), {Value(QStringLiteral("F"))}));
    ASSERT_TRUE(f);
    f->resize(1200, 700);
    test::Driver::activate(*f);
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    toPage(*f, "detail");
    field(*f, "df_grc", QStringLiteral("D"));
    field(*f, "df_art", QStringLiteral("KAAS"));
    // Selecting everything makes the new text replace the old, and no Tab follows, so the box has
    // not been left when the button is clicked.
    drive.click(*f, QStringLiteral("df_oms"));
    drive.key(*f, Qt::Key_A, Qt::ControlModifier);
    drive.type(*f, QStringLiteral("Kaas uit de kelder")); // still being typed when the notes are taken over

    drive.click(*f, QStringLiteral("overnemenlvb"));
    auto* screen = dynamic_cast<sales::TakeOverForm*>(ui::FormRegistry::instance().find(QStringLiteral("faktvzn")));
    ASSERT_TRUE(screen);
    test::Driver::activate(*screen);
    auto* grid = screen->findChild<ui::Grid*>(QStringLiteral("notas"));
    ASSERT_TRUE(grid);
    // Fatal on a mismatch, because the loop below indexes rows 0 and 1.
    ASSERT_EQ(grid->view()->model()->rowCount(), 2) << "the invoiced note and the other customer's are not listed";
    EXPECT_EQ(grid->view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nr Levnota"));
    for (int row = 0; row < 2; ++row) {
        grid->view()->setFocus();
        grid->view()->setCurrentIndex(grid->view()->model()->index(row, 0));
        drive.key(*screen, Qt::Key_Space);
    }
    // Writes a picture only when the variable is set; an ordinary run leaves no file.
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty())
        screen->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("faktvzn.png")));
    EXPECT_LE(screen->minimumSizeHint().width(), 1366);
    drive.key(*screen, Qt::Key_Return); // Enter confirms, from the grid
    test::Driver::settle();
    EXPECT_FALSE(ui::FormRegistry::instance().find(QStringLiteral("faktvzn")));

    // Numbers go up by 20 and each note adds four lines: a blank, its number without leading
    // zeros, its reference and its goods. Note 7 takes 000040 to 000100 and note 8 takes 000120 to
    // 000180. KAAS shows 0 because no quantity was typed.
    EXPECT_EQ(lines(),
              (QStringList {"000020 KAAS 0", "000040", "000060 ZENDNOTA : 7", "000080 Uw Referentie : Werf Gent",
                            "000100 COLA 5", "000120", "000140 ZENDNOTA : 8", "000160 Uw Referentie : Werf Gent",
                            "000180 BIER 3"}));
    // lines() prints the article of a goods line, not its description, so the typed text needs its
    // own check.
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_det"), QStringLiteral("000020")).front()[f_dfpx.df_oms],
              QStringLiteral("Kaas uit de kelder"))
        << "the text being typed was written first";
    EXPECT_TRUE(f->record()[f_hfpx.hf_detail]);
    EXPECT_FALSE(f->control(QStringLiteral("hf_mnt"))->editable()) << "the currency is locked by the lines";
    // The take-over removes the note's header row, so the undo has to put it back.
    EXPECT_TRUE(rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000007")).empty());
    EXPECT_TRUE(rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000008")).empty());
    toPage(*f, "detail");
    // One typed line plus two notes of four lines makes 9.
    EXPECT_EQ(f->core().lines().controller().lines().rowCount(), 9) << "the line page reads the lines again";

    // Undoing the new invoice brings the notes back as they were; their goods stay booked by the notes.
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    // The answer is queued before the key because the question comes up while Escape is being
    // handled.
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_TRUE(lines().isEmpty());
    for (const char* n : {"00000007", "00000008"}) {
        // Exactly one: a header restored twice fails as well as a missing one.
        EXPECT_EQ(rows(f_hlpx, QStringLiteral("hl_nrl"), QString::fromLatin1(n)).size(), 1u) << n;
        for (const auto& l : rows(f_dlpx, QStringLiteral("dl_nrl"), QString::fromLatin1(n)))
            EXPECT_FALSE(l[f_dlpx.dl_uitgelev]) << n;
    }
    // If the undo also returned the notes' goods, COLA would stand at 105 and BIER at 103.
    EXPECT_EQ(stock(), (std::map<QString, Decimal> {{"COLA", 100}, {"BIER", 100}, {"KAAS", 100}}));
    f->close();
    test::Driver::settle();
}

// Runs the test once for each engine in engines(), so the expectations must hold on every one.
INSTANTIATE_TEST_SUITE_P(Engines, TakeOverScreenTest, ::testing::ValuesIn(test::engines()));

} // namespace
