/*
 * Drives the print and consultation forms as a clerk does and checks what comes out. ListPrints
 * fills an SQLite database with a small set of sales, movements and prices, fixes the clock and
 * points the printing configuration at the report layouts and at a file in a temporary folder. For
 * a printed list the form is started and set up, its OK button pressed by key, and the resulting
 * PDF turned into text that is searched for titles, names and amounts. The two consultation forms
 * are checked through their grid's model instead. The expected amounts follow from the seeded
 * rows, so changing a row there changes several tests.
 */
#include "driver.h"
#include "lists/forms.h"
#include "lists/module.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::schema;

namespace {

// Writes one row from field name and value pairs; fields not named keep what a new record holds,
// which the lists must cope with as well.
void add(data::Database& db, const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(table);
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    db.insertRow(table, r);
}

// The text of a printed PDF; with ORV_SCREENSHOTS set the PDF is kept there under `name` to be looked at.
QString pdfText(const QString& pdf, const QString& name)
{
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
        const QString keep = QDir(QString::fromLocal8Bit(where)).filePath(name + ".pdf");
        // QFile::copy does not overwrite, so a PDF kept by an earlier run has to go first.
        QFile::remove(keep);
        QFile::copy(pdf, keep);
    }
    QProcess text;
    // The layout option keeps the columns in place and "-" sends the text to standard output. If
    // the tool is not installed, the output is empty and the text checks fail.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// With ORV_SCREENSHOTS set, the form as it stands is kept there as `name`.png to be looked at.
void keepShot(QWidget& form, const QString& name)
{
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
        // Lets pending events and repaints finish, so that the picture shows the values just set.
        test::Driver::settle();
        form.grab().save(QDir(QString::fromLocal8Bit(where)).filePath(name + ".png"));
    }
}

// A small firm: two customers, groups and articles with stock and movements, transferred invoice lines.
class ListPrints : public ::testing::Test {
protected:
    // Done once for the suite: the registry of forms serves all its tests, while the data is made
    // anew for each.
    static void SetUpTestSuite() { lists::registerForms(); }
    void SetUp() override
    {
        // The lists count from today. This Saturday lies in week 10 of the weekly statistic and is
        // the last day of the article analysis.
        clock::set(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")),
                                  schema::allTables());
        db->updateAll();
        add(*db, klpx, {{"kl_cod", "000001"}, {"kl_nam", "Bakkerij Wouters"}});
        add(*db, klpx, {{"kl_cod", "000002"}, {"kl_nam", "Slagerij Claes"}});
        add(*db, lvpx, {{"lv_cod", "000010"}, {"lv_nam", "Groothandel Dirk"}});
        add(*db, f_grpx, {{"gr_cod", "AB"}, {"gr_oms", "Afvoer"}});
        // Stock 3 under a minimum of 5 puts the pipe on the list of articles below their minimum;
        // the bend, with 12 and no minimum, stays off it.
        add(*db, f_arpx,
            {{"ar_grc", "AB"},
             {"ar_cod", "BUIS"},
             {"ar_omn", "Buis 40 mm"},
             {"ar_voorraad", true},
             {"ar_vor", Decimal(3)},
             {"ar_min", Decimal(5)},
             {"ar_vkp1", Decimal::of("4.25")},
             {"ar_datc", QDate(2024, 5, 1)},
             {"ar_datv", QDate(2026, 2, 10)}});
        // ar_link ties the bend to the composition S1 added below, which the price list with
        // detail prints under it.
        add(*db, f_arpx,
            {{"ar_grc", "AB"},
             {"ar_cod", "BOCHT"},
             {"ar_omn", "Bocht 90"},
             {"ar_voorraad", true},
             {"ar_vor", Decimal(12)},
             {"ar_vkp1", Decimal(2)},
             {"ar_datc", QDate(2025, 1, 1)},
             {"ar_link", "S1"}});
        // Quantity times price makes the line amount, and document K counts against the sales. The
        // dates differ so that each statistic's period takes in its own choice of lines.
        auto line = [&](const char* dok, const char* nr, const char* klt, QDate dat, const char* art, int aan,
                        const char* price) {
            add(*db, f_fhpx,
                {{"fh_dok", dok},
                 {"fh_nrf", nr},
                 {"fh_rnr", "000020"},
                 {"fh_det", "000020"},
                 {"fh_klt", klt},
                 {"fh_dat", dat},
                 {"fh_gro", "AB"},
                 {"fh_art", art},
                 {"fh_oms", QString::fromLatin1(art)},
                 {"fh_aan", Decimal(aan)},
                 {"fh_bedbf", Decimal::of(price)}});
        };
        // The pipes come to 42,50 and 17,00 less 8,50, which is 51,00; with 12,00 for the bends
        // the whole is 63,00. Per customer that is 34,00 for Wouters (42,50 - 8,50) and 29,00 for
        // Claes (17,00 + 12,00).
        line("F", "00000001", "000001", QDate(2025, 4, 2), "BUIS", 10, "4.25");
        line("F", "00000002", "000002", QDate(2025, 9, 20), "BUIS", 4, "4.25");
        line("K", "00000001", "000001", QDate(2025, 10, 1), "BUIS", 2, "4.25");
        line("F", "00000003", "000002", QDate(2026, 1, 8), "BOCHT", 6, "2");
        // The quantities add up to the pipe's stock: 20 - 10 - 4 + 2 - 5 = 3. Keep the two in step
        // when adding a movement.
        for (auto [dat, bew, dok, klt, lev, aant] : {std::tuple {QDate(2026, 3, 2), "I", "A", "", "000010", "20"},
                                                     {QDate(2026, 3, 3), "O", "F", "000001", "", "-10"},
                                                     {QDate(2026, 3, 5), "O", "F", "000002", "", "-4"},
                                                     {QDate(2026, 3, 6), "O", "K", "000001", "", "2"},
                                                     {QDate(2026, 3, 9), "K", "W", "", "", "-5"}})
            add(*db, f_bvpx,
                {{"bv_dat", dat},
                 {"bv_grc", "AB"},
                 {"bv_art", "BUIS"},
                 {"bv_bew", bew},
                 {"bv_dok", dok},
                 {"bv_klt", klt},
                 {"bv_lev", lev},
                 {"bv_aant", Decimal::of(aant)},
                 {"bv_nrd", "00000001"}});
        add(*db, f_sarpx,
            {{"sar_cod", "S1"},
             {"sar_lnr", "000010"},
             {"sar_grc", "AB"},
             {"sar_art", "BOCHT"},
             {"sar_omn", "Bocht 90"},
             {"sar_aant", Decimal(2)}});
        // A price agreed with one customer, below the 4,25 of the article, so that the two can be
        // told apart on the list.
        add(*db, f_oprpx,
            {{"op_klt", "000001"}, {"op_grc", "AB"}, {"op_art", "BUIS"}, {"op_prijs", Decimal::of("3.90")}});
        // The part's standard article is the bend at 2,00 and its variant, added next, the pipe at
        // 4,25: a surcharge of 2,25.
        add(*db, f_proppx,
            {{"pr_cod", "KR"},
             {"pr_oms", "Afvoeren"},
             {"pr_grc", "AB"},
             {"pr_art", "BOCHT"},
             {"pr_artoms", "Bocht 90"}});
        add(*db, f_pdefpx,
            {{"wk_groep", "KR"},
             {"wk_code", "000001"},
             {"wk_grc", "AB"},
             {"wk_art", "BUIS"},
             {"wk_oms", "Buis 40 mm"}});
        add(*db, f_hfpx,
            {{"hf_doc", "F"},
             {"hf_nr", "00000001"},
             {"hf_klt", "000001"},
             {"hf_naam", "Bakkerij Wouters"},
             {"hf_dat", QDate(2025, 4, 2)}});
        // The price statistic prints a line for each of these categories.
        session::lists().tpgk.setRows({{QStringLiteral("Particulier"), QStringLiteral("1"), {}},
                                       {QStringLiteral("Aannemer"), QStringLiteral("2"), {}}});
        session::app().setDatabase(db);
        printing::config().layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        // Stands in for the file dialog, which would wait for a user. The lambda reads pdf when it
        // is called, so assigning it on the next line is early enough.
        printing::config().chooseFile = [this](const QString&, const QString&) { return pdf; };
        // Without an extension: the file is read back as pdf plus ".pdf". A test that prints
        // several lists writes them one after another to this same name.
        pdf = dir.filePath(QStringLiteral("lijst"));
    }
    void TearDown() override
    {
        // The lambda captures this fixture and must not outlive it.
        printing::config().chooseFile = {};
        session::lists().reset();
        session::app().closeDatabase();
        clock::reset();
    }
    // Prints the open form to a PDF by its OK button, pressed by key; the text of the pages.
    QString print(printing::PrintForm& form, const QString& name)
    {
        // The output is set in the fields directly; only the pressing of OK goes through the
        // keyboard. The message is announced before the key, because it appears while the key is
        // being handled.
        form.output_type = printing::FileOutput;
        form.sel_outputtype = QStringLiteral("PDF");
        form.sel_outputdestination = QStringLiteral("B");
        drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
        auto* ok = form.findChild<QPushButton*>(QStringLiteral("Command1"));
        // A method that returns a value cannot use ASSERT_NE, so the missing button is reported
        // and an empty text returned.
        EXPECT_NE(ok, nullptr);
        if (!ok)
            return {};
        ok->setFocus(Qt::TabFocusReason);
        drive.key(form, Qt::Key_Space);
        drive.verifyMessages();
        return pdfText(pdf + QStringLiteral(".pdf"), name);
    }

    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    QString pdf;
    test::Driver drive;
};

TEST_F(ListPrints, TheStatisticPerCustomerIsChosenTypedAndPrintedByKeys)
{
    lists::SalesStatisticsPrint form;
    ASSERT_TRUE(form.start());
    form.sluiten = false;
    test::Driver::activate(form);
    form.focusControl(form.control(QStringLiteral("lijst")));
    // From the first list two steps down reach the third; the choice is read after Tab has left
    // the field.
    drive.key(form, Qt::Key_Down);
    drive.key(form, Qt::Key_Down);
    drive.key(form, Qt::Key_Tab);
    ASSERT_EQ(form.lijst, 3) << "Klantstatistiek volgende 12 maanden";
    drive.click(form, QStringLiteral("sel_dat3"));
    // Home puts the cursor at the start of the date field, so the digits fill it from the day on:
    // 01 04 2025.
    drive.key(form, Qt::Key_Home);
    drive.type(form, QStringLiteral("01042025"));
    drive.key(form, Qt::Key_Tab);
    EXPECT_EQ(form.sel_dat, QDate(2025, 4, 1));
    keepShot(form, QStringLiteral("prtstat2"));
    // The twelve months from 1 April 2025 take in all four seeded lines, the first of 2 April 2025
    // and the last of 8 January 2026.
    const QString page = print(form, QStringLiteral("StatArtK"));
    // Bakkerij Wouters: 42,50 in April less the credit note of 8,50 in October.
    EXPECT_TRUE(page.contains(QStringLiteral("Bakkerij Wouters"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("42,50")));
    EXPECT_TRUE(page.contains(QStringLiteral("-8,50")));
    EXPECT_TRUE(page.contains(QStringLiteral("34,00")));
    EXPECT_TRUE(page.contains(QStringLiteral("Slagerij Claes")));
    // Wouters 34,00 and Claes 29,00 together.
    EXPECT_TRUE(page.contains(QStringLiteral("63,00"))) << "the grand total";
}

// The weekly statistic runs up to the last day of the chosen week, which it also gives the layout as sel_dat.
TEST_F(ListPrints, TheWeeklyStatisticEndsOnTheLastDayOfTheChosenWeek)
{
    auto& m = session::msys();
    m.define();
    // Week 10 therefore runs from 9 to 15 March, and its twelve weeks begin on 22 December 2025.
    m.set(session::ms.ms_eersteweek, QDate(2026, 1, 5)); // week 1 begins on a Monday
    lists::SalesStatisticsPrint form;
    ASSERT_TRUE(form.start());
    form.sluiten = false;
    test::Driver::activate(form);
    form.focusControl(form.control(QStringLiteral("lijst")));
    drive.key(form, Qt::Key_Down);
    drive.key(form, Qt::Key_Tab);
    ASSERT_EQ(form.lijst, 2) << "Artikelstatistiek vorige 12 weken";
    EXPECT_EQ(form.sel_week, 10) << "14 March lies in week 10";
    const QString page = print(form, QStringLiteral("statart"));
    // The clock stands at 14 March, but the period closes with the week, a day later. The value is
    // read after printing, because both the form and the layout must have it by then.
    EXPECT_EQ(form.sel_dat, QDate(2026, 3, 15)) << "the Sunday ending week 10";
    EXPECT_EQ(form.values.value(QStringLiteral("sel_dat")).date(), QDate(2026, 3, 15));
    // The bends of 8 January, in week 1: the third of the twelve weeks that end with week 10.
    EXPECT_TRUE(page.contains(QStringLiteral("BOCHT"))) << page.toStdString();
    // Six bends at 2,00.
    EXPECT_TRUE(page.contains(QStringLiteral("12,00"))) << page.toStdString();
    // The last pipe document is of 1 October 2025, well before 22 December.
    EXPECT_FALSE(page.contains(QStringLiteral("BUIS"))) << "sold before the twelve weeks";
}

// One loop prints each list in turn on the same data and looks for its title and for texts that
// can only be right if the proper rows and sums were taken.
TEST_F(ListPrints, EveryListPrintsItsRowsWithItsTotals)
{
    // A case names a registered form, an optional step that sets its fields, and the texts its
    // print must hold. An empty step prints the form as it starts.
    struct Case {
        QString form;
        std::function<void(printing::PrintForm&)> choose;
        QStringList shown;
    };
    // Where the amounts come from: 51,00 is the pipes' 42,50 + 17,00 - 8,50; 2,25 is the variant's
    // 4,25 less the bend's 2,00; 34,00 in the history is 42,50 less the credit note. The stock
    // list counts one article, because only the pipe is under its minimum.
    const std::vector<Case> cases {
        {QStringLiteral("prtstat2"), {}, {"VERKOOPSSTATISTIEK PER ARTIKEL", "BOCHT", "12,00", "51,00", "63,00"}},
        {QStringLiteral("prtart2"), {}, {"PRIJSLIJST", "AFVOER", "Buis 40 mm", "4,25", "Aantal artikels: 2"}},
        {QStringLiteral("prtart2"),
         [](printing::PrintForm& f) {
             // The cast relies on the case's form name: prtart2 must be registered as this class,
             // since a static_cast checks nothing.
             auto& a = static_cast<lists::ArticleListPrint&>(f);
             a.chooseList(2);
             a.sel_minvrr = true;
         },
         {"VOORRAADLIJST", "Buis 40 mm", "Aantal artikels: 1"}},
        {QStringLiteral("prtart2"),
         [](printing::PrintForm& f) { static_cast<lists::ArticleListPrint&>(f).chooseList(3); },
         {"PRIJSSTATISTIEK", "AB/BUIS", "Particulier", "Aannemer", "4,25"}},
        {QStringLiteral("prtart2"),
         [](printing::PrintForm& f) { static_cast<lists::ArticleListPrint&>(f).chooseList(4); },
         {"PRIJSLIJST MET DETAIL", "Bocht 90", "AB BOCHT"}},
        {QStringLiteral("prtart2"),
         [](printing::PrintForm& f) { static_cast<lists::ArticleListPrint&>(f).chooseList(5); },
         {"SPECIALE KLANTENPRIJZEN", "Bakkerij Wouters", "3,90"}},
        {QStringLiteral("prtprijs"),
         [](printing::PrintForm& f) { static_cast<lists::VariantPricePrint&>(f).prijsgroep = "1"; },
         {"LIJST ONDERDELEN MET VARIANTEN", "Afvoeren", "Buis 40 mm", "4,25", "2,25"}},
        {QStringLiteral("prtbew"),
         [](printing::PrintForm& f) {
             // From 4 March on, the sale to Claes of the 5th is the first of the pipe's movements,
             // so his name has to appear.
             auto& b = static_cast<lists::ArticleMovementPrint&>(f);
             b.PV_GRC = QStringLiteral("AB");
             b.PV_ART = QStringLiteral("BUIS");
             b.PV_DAT = QDate(2026, 3, 4);
         },
         {"LIJST VOORRAADBEWEGINGEN", "Slagerij Claes", "Totaal artikel"}},
        {QStringLiteral("prthist"), {}, {"HISTORIEK FACTUREN", "Bakkerij Wouters", "CN 00000001", "-8,50", "34,00"}},
        {QStringLiteral("prtbew2"),
         {},
         {"LIJST VOORRAADBEWEGINGEN", "Groothandel Dirk", "Bakkerij Wouters", "Totaal artikel"}},
        {QStringLiteral("prtartst"),
         [](printing::PrintForm& f) { static_cast<lists::ArticleAnalysisPrint&>(f).datum = 3; },
         {"ARTIKELANALYSE", "Artikel gecreëerd tussen 01/01/1980 en 14/03/2026", "Bocht 90", "Aantal artikels: 2"}},
    };
    for (const Case& c : cases) {
        // The form is owned by this round of the loop and is gone before the next is made.
        std::unique_ptr<ui::FormWindow> made = ui::FormRegistry::instance().make(c.form);
        auto* form = dynamic_cast<printing::PrintForm*>(made.get());
        ASSERT_NE(form, nullptr) << c.form.toStdString();
        ASSERT_TRUE(form->start());
        form->sluiten = false;
        test::Driver::activate(*form);
        // This form needs a group and a start date in every case; from 1 March all five movements
        // fall in the period.
        if (auto* movements = dynamic_cast<lists::MovementListPrint*>(form)) {
            movements->PV_GRC = QStringLiteral("AB");
            movements->PV_DAT = QDate(2026, 3, 1);
        }
        if (c.choose) {
            // As a clerk leaves the first field before choosing.
            if (auto* ok = form->findChild<QPushButton*>(QStringLiteral("Command1")))
                ok->setFocus(Qt::TabFocusReason);
            // The events of the focus change are handled first; otherwise leaving the field could
            // write its old content over the values chosen next.
            test::Driver::settle();
            c.choose(*form);
            // The fields were set behind the controls, which must show them before the form is
            // pictured and printed.
            form->refreshControls();
        }
        // The position in the table goes into the name, since prtart2 appears several times and
        // its pictures would replace each other. This works because c refers to the element in the
        // vector, not to a copy.
        keepShot(*form, form->name() + QString::number(static_cast<int>(&c - cases.data())));
        const QString page = print(*form, form->rapport);
        for (const QString& text : c.shown)
            EXPECT_TRUE(page.contains(text)) << c.form.toStdString() << " lacks " << text.toStdString() << "\n"
                                             << page.toStdString();
    }
}

// Looks at the stored invoice headers, not at the transferred lines: of the customer's documents
// only invoice 00000001 has a header, so one row is expected.
TEST_F(ListPrints, TheInvoicesOfACustomerAreListedAndOkCloses)
{
    lists::ConsultationList form(true);
    // The kind of search comes first, K for a customer, and then the value looked for.
    form.parameters = {Value(QStringLiteral("K")), Value(QStringLiteral("000001"))};
    ASSERT_TRUE(form.start());
    QAbstractItemModel* model = form.grid()->view()->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("00000001"));
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), QStringLiteral("Bakkerij Wouters"));
    keepShot(form, QStringLiteral("confact"));
    test::Driver::activate(form);
    drive.key(form, Qt::Key_Return);
    EXPECT_TRUE(form.closed());
}

TEST_F(ListPrints, TheArticlesMovementsListTheNewestFirst)
{
    lists::ArticleMovements form;
    form.parameters = {Value(QStringLiteral("AB")), Value(QStringLiteral("BUIS"))};
    ASSERT_TRUE(form.start());
    ASSERT_NE(form.grid(), nullptr);
    QAbstractItemModel* model = form.grid()->view()->model();
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("09/03/26"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("K"));
    EXPECT_EQ(model->data(model->index(4, 1)).toString(), QStringLiteral("I"));
    keepShot(form, QStringLiteral("bewart"));
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_TRUE(form.closed());
}

} // namespace
