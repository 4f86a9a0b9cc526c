// The list print base: list types with their pages, stored choices, summary, current record, page count,
// the list letterhead and editing the layout instead of printing.
#include "driver.h"
#include "mail_support.h"
#include "platform/data/cursor.h"
#include "platform/ui/controls.h"
#include "printing/config.h"
#include "printing/editrap.h"
#include "printing/listprint.h"
#include "schema/shell.h"
#include "session/app.h"
#include "support.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

// The tests look for these texts in the printed PDF, so wording and assertions change together.
// The test that edits the layout replaces "Klantenlijst", and {totpages} is the value that the
// page count before a run fills in.
const char* const customerList = "report klantlijst\n"
                                 "include \"common.sty\"\n"
                                 "variable aantal count\n"
                                 "band pageheader 12\n"
                                 "  text \"Klantenlijst\" at 0,0 size 100x8 style title\n"
                                 "band detail 6\n"
                                 "  field naam at 0,0 size 100x5\n"
                                 "band summary 8\n"
                                 "  text \"Aantal klanten: {aantal}\" at 0,1 size 100x5\n"
                                 "band pagefooter 8\n"
                                 "  text \"Pagina {_page} van {totpages}\" at 0,2 size 80x4\n";

// A list of customers: a list and labels (whose page needs no output choice), by code or by name.
class CustomerList : public ListPrintForm {
public:
    // The name is the key under which the output choices are kept. Two forms with the default name
    // therefore share their stored choices, which the first test relies on.
    explicit CustomerList(const QString& name = QStringLiteral("prtklant")) : ListPrintForm(name)
    {
        rapport = QStringLiteral("klantlijst");
        // The last value of an entry says that the type needs no output choice: choosing it sets
        // no_output and hides the output area. Types are numbered from 1, so chooseList(2) takes
        // "Etiketten".
        listTypes = {{QStringLiteral("Lijst"), ui::layout::Stretch(), false},
                     {QStringLiteral("Etiketten"), ui::layout::Stretch(), true}};
        sortOrders = {QStringLiteral("Code"), QStringLiteral("Naam")};
        // Keeps the form open after a run, so that one test can call ok() several times on the
        // same form.
        sluiten = false;
    }
    // Builds the cursor anew on each call and then hands over to listRun(). A test can thus change
    // rows, standOn or a print option between two calls and see it in the next print.
    bool ok() override
    {
        auto def = std::make_unique<data::CursorDef>(QStringLiteral("klanten"));
        def->add(QStringLiteral("naam"), data::FieldType::Char, 40);
        auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("klanten"));
        for (int i = 1; i <= rows; ++i) {
            cursor->append();
            // The number is padded to two digits, so 5 gives "Klant 05". Without the zero, a
            // search for "Klant 1" would also find "Klant 10".
            cursor->setValue(QStringLiteral("naam"), Value(QStringLiteral("Klant %1").arg(i, 2, 10, QChar(u'0'))));
        }
        cursor->acceptChanges();
        // The session takes over the cursor and the local pointer is empty after the move, so
        // positioning goes through the returned reference.
        data::Cursor& c = session().addCursor(std::move(cursor));
        c.goTop();
        if (standOn > 0)
            c.goTo(standOn);
        return listRun();
    }
    int rows = 30;
    // Record number from 1 on which ok() leaves the cursor before printing; 0 leaves it on the
    // first record.
    qint64 standOn = 0;
};

class ListPrintTest : public ::testing::Test {
protected:
    // The list letterhead starts at 120, to the right of the title, which ends at 100, so both
    // stay readable when they are merged into one page header.
    void SetUp() override
    {
        dossier.writeReport(QStringLiteral("klantlijst.rep"), QString::fromUtf8(customerList));
        dossier.writeReport(QStringLiteral("headlst.rep"),
                            QStringLiteral("report headlst\ninclude \"common.sty\"\n"
                                           "band pageheader 12\n"
                                           "  text \"LIJSTHOOFDING\" at 120,0 "
                                           "size 50x5\n"));
    }
    // Reads from the last job only. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value; without a job the failure is recorded and the empty text keeps back() from
    // being called on an empty list.
    QString printedPage(int page = 1)
    {
        EXPECT_FALSE(dossier.printers->jobs.empty());
        return dossier.printers->jobs.empty() ? QString() : pdfPage(dossier.printers->jobs.back().file, page);
    }
    Dossier dossier;
    Driver drive;
};

TEST_F(ListPrintTest, TheListTypeShowsItsPageAndTheChoicesAreStoredPerForm)
{
    {
        // The block destroys this form before the next one starts, so what the second form shows
        // comes from the stored choices.
        CustomerList f;
        ASSERT_TRUE(f.start());
        auto* outputArea = f.findChild<QGroupBox*>(QStringLiteral("afdruktab"));
        ASSERT_NE(outputArea, nullptr);
        EXPECT_FALSE(outputArea->isHidden());
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("printerLabel"))->text(),
                  QStringLiteral("Afdrukken op printer "));
        Driver::activate(f);
        snapshot(f, QStringLiteral("listprint"));
        f.chooseList(2);
        EXPECT_TRUE(f.no_output);
        EXPECT_TRUE(outputArea->isHidden());
        f.chooseList(1);
        EXPECT_FALSE(outputArea->isHidden());
        // Chosen with the mouse in the list type's box.
        auto* type = dynamic_cast<ui::ComboBox*>(f.control(QStringLiteral("lijst")));
        ASSERT_NE(type, nullptr);
        type->combo()->setCurrentIndex(1);
        // Qt emits activated() only when the user chooses, not on setCurrentIndex(), so the test
        // emits it itself. The box counts from 0 and lijst from 1: index 1 becomes list 2.
        emit type->combo()->activated(1);
        EXPECT_EQ(f.lijst, 2);
        EXPECT_TRUE(outputArea->isHidden());
        f.chooseList(1);

        f.chooseList(2);
        // List 2, order 2 and screen output all differ from the defaults 1, 1 and printer, so a
        // choice that was not restored shows up below.
        f.volgorde = 2;
        f.chooseOutput(ScreenOutput);
        EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("Kivbutton1"))->isVisibleTo(&f));
        f.saveOutputChoice();
    }
    CustomerList again;
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.lijst, 2);
    EXPECT_EQ(again.volgorde, 2);
    EXPECT_EQ(again.output_type, ScreenOutput);
    EXPECT_TRUE(again.findChild<QGroupBox*>(QStringLiteral("afdruktab"))->isHidden());

    // The default instance name stores and restores nothing.
    CustomerList unnamed(QStringLiteral("kivmultiprint1"));
    ASSERT_TRUE(unnamed.start());
    EXPECT_EQ(unnamed.lijst, 1);
    EXPECT_EQ(unnamed.output_type, PrinterOutput);
    EXPECT_FALSE(unnamed.findChild<QPushButton*>(QStringLiteral("Kivbutton1"))->isVisibleTo(&unnamed));
    // Nor does a form that keeps no choices, under the name that stored them.
    CustomerList forgetful;
    // Set before start(), which brings back the stored choices; afterwards lijst would already be
    // 2.
    forgetful.rememberChoices = false;
    ASSERT_TRUE(forgetful.start());
    EXPECT_EQ(forgetful.lijst, 1);
    EXPECT_EQ(forgetful.volgorde, 1);
    EXPECT_EQ(forgetful.output_type, PrinterOutput);
    EXPECT_FALSE(forgetful.findChild<QPushButton*>(QStringLiteral("Kivbutton1"))->isVisibleTo(&forgetful));
}

TEST_F(ListPrintTest, SummaryCurrentRecordPageCountAndTheListLetterhead)
{
    CustomerList f;
    ASSERT_TRUE(f.start());
    // The detail rows are left out but still counted, hence 30 in the summary and no "Klant 01" on
    // the page.
    f.summary = true;
    ASSERT_TRUE(f.ok());
    QString page = printedPage();
    EXPECT_TRUE(page.contains(QStringLiteral("Aantal klanten: 30"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Klant 01")));

    // Only the record the cursor stood on.
    f.summary = false;
    f.nodetail = true;
    // Records are appended in order, so record 5 is "Klant 05"; its neighbours must stay off the
    // page.
    f.standOn = 5;
    ASSERT_TRUE(f.ok());
    page = printedPage();
    EXPECT_TRUE(page.contains(QStringLiteral("Klant 05")));
    EXPECT_FALSE(page.contains(QStringLiteral("Klant 04")));
    EXPECT_FALSE(page.contains(QStringLiteral("Klant 06")));
    // standOn is still 5 here: gotop wins over the position that ok() gave the cursor.
    f.gotop = true; // the first record
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(printedPage().contains(QStringLiteral("Klant 01")));

    // Three copies as separate runs: the pages are counted before each, and the list letterhead is merged.
    f.nodetail = false;
    // Sixty rows of height 6 take 360, enough for more than one page; the check on pages below
    // guards that.
    f.rows = 60;
    f.pagbereken = true;
    f.headerlijst = true;
    f.printcopies = true;
    f.copies = 3;
    // The runs above already left jobs behind, so the three copies are counted from here.
    const size_t before = dossier.printers->jobs.size();
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(dossier.printers->jobs.size(), before + 3);
    const int pages = pdfPages(dossier.printers->jobs.back().file);
    ASSERT_GE(pages, 2);
    EXPECT_EQ(f.values.value(QStringLiteral("totpages")).number().toInt(), pages);
    page = printedPage(1);
    EXPECT_TRUE(page.contains(QStringLiteral("Pagina 1 van %1").arg(pages))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("LIJSTHOOFDING")));
}

TEST_F(ListPrintTest, MrOpensAUserCopyOfTheLayoutInsteadOfPrinting)
{
    // Set before start(), so that the form shows its check box for editing the layout. The setting
    // belongs to the application and is put back at the end.
    session::app().modifyReport = true;
    QStringList edited;
    const auto previous = LayoutEditor::editor();
    // The editor is shared by all forms and this one refers to the local list, so the previous
    // editor has to return before the test ends.
    LayoutEditor::editor() = [&](const QString& path) { edited << path; };
    CustomerList f;
    f.sluiten = true;
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.control(QStringLiteral("cbxModifyReport"))->shown());
    f.modifyReport = true;
    // False here means that nothing was printed. The run also clears modifyReport, so the next
    // ok() prints again.
    EXPECT_FALSE(f.ok());
    EXPECT_FALSE(f.modifyReport);
    EXPECT_TRUE(dossier.printers->jobs.empty());
    const QString copy = dossier.path(QStringLiteral("USER/klantlijst.rep"));
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(QDir::cleanPath(edited.front()), QDir::cleanPath(copy));

    // The next print takes the user copy; the form stays open while report editing is allowed.
    QFile user(copy);
    ASSERT_TRUE(user.open(QIODevice::ReadWrite));
    const QByteArray text = user.readAll().replace("Klantenlijst", "Onze klanten");
    // Emptying the file also brings the position back to 0 after readAll(), so the new text starts
    // at the beginning.
    user.resize(0);
    user.write(text);
    user.close();
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(printedPage().contains(QStringLiteral("Onze klanten")));
    EXPECT_FALSE(f.closed());
    LayoutEditor::editor() = previous;
    session::app().modifyReport = false;
}

} // namespace
