// The supplier prints: the list and labels under their selections and status, the sheet with its contacts,
// and the older list that compares postal codes by their numbers.
#include "fixture.h"

#include "masterdata/suppliers/module.h"
#include "masterdata/suppliers/supplierform.h"
#include "masterdata/suppliers/supplierlist.h"
#include "masterdata/suppliers/supplierprint.h"
#include "printing/config.h"
#include "session/codelists.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>

using namespace orv;
using namespace orv::masterdata::suppliers;
using schema::f_kplvpx;
using schema::lvpx;

namespace {

// Sets up five suppliers that differ in country, language, postal code, status and type, so that
// each selection picks out a different group. Printing goes to a PDF file whose text is read back.
class SupplierPrintTest : public test::SupplierEngines {
protected:
    void SetUp() override
    {
        SupplierEngines::SetUp();
        code(schema::ltpx, {{"lt_cod", "000020"}, {"lt_oms", "Groothandel"}});
        // Name, code, country, language, postal code, status, type.
        add("000001", "Aqualux", "000020", "N", "1000", "G", "000020");
        add("000002", "Buizen", "000020", "F", "9300", "", "");
        add("000003", "Oude zaak", "000020", "N", "1000", "B", "");
        add("000004", "Dutch bv", "000040", "N", "5611", "", "");
        add("000005", "Antwerpse", "000020", "N", "0100", "G", "");
        // One supplier with a full address, as the sample dossier's.
        data::DataSession s(db);
        auto& a = s.select(lvpx);
        // The order has to be chosen before the seek, because the seek looks up its value in the
        // current order.
        a.setOrder(lvpx.code);
        if (a.seek(QStringLiteral("000001"), true)) {
            a.set(lvpx.lv_nam2, QStringLiteral("Afdeling sanitair"));
            a.set(lvpx.lv_str, QStringLiteral("Havenlaan 88"));
            a.set(lvpx.lv_tel, QStringLiteral("02 410 22 30"));
            a.set(lvpx.lv_email, QStringLiteral("info@aqualux.example"));
            a.set(lvpx.lv_nbtw, QStringLiteral("0412.398.765"));
            a.set(lvpx.lv_iban, QStringLiteral("BE36 3631 2345 6081"));
        }
        registerSupplierForms();
        printing::config().layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        // Takes the place of the file dialog and answers with a path without extension; printed()
        // adds .pdf when it reads the result. The function captures this, so TearDown must clear
        // it before the fixture goes.
        printing::config().chooseFile = [this](const QString&, const QString&) { return pdf; };
    }
    void TearDown() override
    {
        // Forms opened through the registry outlast the test that opened them and are deleted
        // here, before the base class takes down what they were working on.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        printing::config().chooseFile = {};
        SupplierEngines::TearDown();
    }
    void add(const char* cod, const char* name, const char* land, const char* taal, const char* pnr, const char* status,
             const char* type)
    {
        // The name serves as both lookup name and full name, so sorting by either gives the same
        // order. The town is the same for all and cannot tell two suppliers apart.
        code(lvpx,
             {{"lv_cod", cod},
              {"lv_opv", name},
              {"lv_nam", name},
              {"lv_lnd", land},
              {"lv_t", taal},
              {"lv_pnr", pnr},
              {"lv_wpl", "Stad"},
              {"lv_lvstatus", status},
              {"lv_typ", type}});
    }
    static QStringList codes(data::Cursor& c)
    {
        QStringList out;
        // Keeps the cursor's own order, so comparing with an expected list checks the sorting as
        // well as the selection.
        for (c.goTop(); !c.eof(); c.skip())
            out << c.value(QStringLiteral("lv_cod")).text().trimmed();
        return out;
    }
    // Prints the form to a PDF file; the text of its pages.
    QString printed(printing::PrintForm& f)
    {
        f.output_type = printing::FileOutput;
        f.sel_outputtype = QStringLiteral("PDF");
        f.sel_outputdestination = QStringLiteral("B");
        // Announced before the button is pressed, because the message appears while the print is
        // running.
        drive.expectMessage("Bestand aangemaakt");
        // The Ok button, by the key of the clerk who tabs to it.
        auto* ok = f.findChild<QPushButton*>(QStringLiteral("Command1"));
        ok->setFocus(Qt::TabFocusReason);
        drive.key(f, Qt::Key_Space);
        drive.verifyMessages();
        if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
            const QString keep = QDir(QString::fromLocal8Bit(where)).filePath(f.rapport + QStringLiteral(".pdf"));
            // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
            QFile::remove(keep);
            QFile::copy(pdf + QStringLiteral(".pdf"), keep);
        }
        QProcess text;
        // Needs the pdftotext program on the path. The final dash sends the text to standard
        // output, and -layout keeps the arrangement of the page. Each print uses the same file, so
        // the text must be read before the next one.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf + QStringLiteral(".pdf"), QStringLiteral("-")});
        // Also fails when the program could not be started, which keeps a missing tool from
        // passing as an empty page.
        EXPECT_TRUE(text.waitForFinished());
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    // Chooses a list type in its list by keyboard, as the clerk does.
    void chooseList(SupplierPrint& f, int n)
    {
        drive.click(f, QStringLiteral("lijst"));
        drive.key(f, Qt::Key_Home);
        // List types count from 1 and Home already selects the first, so type 3 takes two presses
        // of Down.
        for (int i = 1; i < n; ++i)
            drive.key(f, Qt::Key_Down);
        drive.key(f, Qt::Key_Tab);
        EXPECT_EQ(f.lijst, n);
    }
    // Built from the base fixture's folder, which exists by then because base classes are
    // constructed before the members of a derived class.
    QString pdf = dir.filePath(QStringLiteral("lev"));
};

TEST_P(SupplierPrintTest, TheListTakesTheFilledInSelectionsAndTheStatus)
{
    struct Case {
        const char* what;
        SupplierSelection selection;
        int order;
        QStringList expected;
    };
    // Despite its name this selection does carry a status, G, and those copied from it inherit
    // that. Only all, and the postal selections made from it, are without one.
    SupplierSelection none;
    none.status = QStringLiteral("G");
    SupplierSelection belgian = none;
    belgian.land = QStringLiteral("000020");
    SupplierSelection outOfUse;
    outOfUse.status = QStringLiteral("B");
    SupplierSelection all;
    SupplierSelection french = none;
    french.taal = QStringLiteral("F");
    SupplierSelection typed = none;
    typed.levtype = QStringLiteral("000020");
    SupplierSelection postal = all;
    // The stored codes are 0100 and 1000. As text, 100 equals neither, and being the start of 1000
    // is not enough. As a number, 0100 becomes 100 and matches, which leaves 000005 alone.
    postal.postnr = QStringLiteral("100");
    SupplierSelection numeric = postal;
    numeric.numericPostalCode = true;
    const std::vector<Case> cases {
        {"ordinary ones, those without status among them, by name",
         none,
         ByName,
         {"000005", "000001", "000002", "000004"}},
        {"by code", none, ByCode, {"000001", "000002", "000004", "000005"}},
        {"a supplier without status in another country stays out", belgian, ByName, {"000005", "000001", "000002"}},
        {"out of use", outOfUse, ByName, {"000003"}},
        {"by country, then postal code",
         all,
         ByCountryAndPostalCode,
         {"000005", "000001", "000003", "000002", "000004"}},
        {"language", french, ByName, {"000002"}},
        {"type", typed, ByName, {"000001"}},
        {"a postal code must match as text", postal, ByName, {}},
        {"or by its number", numeric, ByName, {"000005"}},
    };
    for (const Case& c : cases) {
        // Blank status counts as ordinary, but the other selections must still hold: Dutch bv has
        // no status and is listed under G, yet drops out once the country is 000020.
        auto cursor = supplierListCursor(*db, c.selection, c.order);
        EXPECT_EQ(codes(*cursor), c.expected) << c.what;
    }
    // The type selection leaves only 000001, so the first row must be Aqualux, with the
    // descriptions of its type and country joined in.
    auto joined = supplierListCursor(*db, typed, ByName);
    joined->goTop();
    EXPECT_EQ(joined->value(QStringLiteral("lt_oms")).text().trimmed(), QStringLiteral("Groothandel"));
    EXPECT_EQ(joined->value(QStringLiteral("ld_oms")).text().trimmed(), QStringLiteral("Belgie"));
}

TEST_P(SupplierPrintTest, TheSheetHasARowPerContactOrOneBlankRow)
{
    for (const char* contact : {"Piet", "Anna", "Joris"})
        code(f_kplvpx, {{"kp_ref", "000001"}, {"kp_cod", contact}, {"kp_nam", contact}});
    auto three = supplierSheetCursor(*db, QStringLiteral("000001"));
    EXPECT_EQ(three->rowCount(), 3);
    // A supplier without contacts still yields a row, with its own data filled in and the contact
    // fields blank; otherwise its sheet would have nothing to print.
    auto none = supplierSheetCursor(*db, QStringLiteral("000002"));
    ASSERT_EQ(none->rowCount(), 1);
    none->goTop();
    EXPECT_EQ(none->value(QStringLiteral("lv_nam")).text(), QStringLiteral("Buizen"));
    EXPECT_TRUE(none->value(QStringLiteral("kp_nam")).text().isEmpty());
    auto unknown = supplierSheetCursor(*db, QString());
    // Without a supplier code there is still one row, but with a single field instead of the
    // supplier's columns. The empty sheet printed further on relies on having a row.
    EXPECT_EQ(unknown->rowCount(), 1);
    EXPECT_EQ(unknown->table().fieldCount(), 1);
}

// From the supplier form: the sheet of the supplier shown, then the labels, which keep the status of the
// list page although their own page has none.
TEST_P(SupplierPrintTest, TheSupplierFormPrintsTheSheetOfItsSupplierAndTheLabelsKeepTheStatus)
{
    SupplierForm form;
    ASSERT_TRUE(form.start());
    // The byte array is kept in a variable because the row below takes a bare pointer into it.
    const QByteArray shown = form.shownKey().toLatin1();
    code(f_kplvpx, {{"kp_ref", shown.constData()}, {"kp_cod", "000001"}, {"kp_nam", "Sophie Lambotte"}});
    test::Driver::activate(form);
    form.perform(ui::NavAction::Print);
    auto* f = dynamic_cast<SupplierPrint*>(ui::FormRegistry::instance().find(QStringLiteral("prtlev")));
    ASSERT_NE(f, nullptr);
    // The form hands its current key to the print, which is how the sheet knows its supplier.
    EXPECT_EQ(f->lev, form.shownKey());
    EXPECT_EQ(f->caption(), QStringLiteral("Afdrukken leverancierslijst"));
    // The same print form is used for two runs and examined after each, so it has to survive the
    // first; sluiten is turned off before either.
    f->sluiten = false;
    test::Driver::activate(*f);
    chooseList(*f, 3);
    QString page = printed(*f);
    EXPECT_TRUE(page.contains(QStringLiteral("LEVERANCIERSFICHE"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Sophie Lambotte")));

    // The status chosen on the list page holds for the labels.
    chooseList(*f, 1);
    // The status is set in the member directly, so refreshControls must bring the controls into
    // line before the page is changed.
    f->sel_status = QStringLiteral("B");
    f->refreshControls();
    chooseList(*f, 2);
    page = printed(*f);
    // Oude zaak has status B and Antwerpse has G, so together they show that the labels were
    // limited by the status chosen earlier.
    EXPECT_TRUE(page.contains(QStringLiteral("Oude zaak"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Antwerpse")));

    // Opened without a code, the sheet prints empty.
    SupplierPrint empty;
    ASSERT_TRUE(empty.start());
    empty.sluiten = false;
    test::Driver::activate(empty);
    chooseList(empty, 3);
    page = printed(empty);
    EXPECT_TRUE(page.contains(QStringLiteral("LEVERANCIERSFICHE")));
    EXPECT_FALSE(page.contains(QStringLiteral("Aqualux")));
}

// The country is chosen by typing in its list, and the list prints the ordinary suppliers of that country.
TEST_P(SupplierPrintTest, ACountryChosenByKeyboardSelectsTheList)
{
    SupplierPrint f;
    ASSERT_TRUE(f.start());
    f.sluiten = false;
    test::Driver::activate(f);
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty())
        f.grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("prtlev.png")));
    drive.click(f, QStringLiteral("land"));
    drive.type(f, QStringLiteral("NED"));
    drive.key(f, Qt::Key_Tab);
    // Three letters are enough to reach the Dutch entry, and the form keeps the country's code,
    // not the name shown in the list.
    EXPECT_EQ(f.land, QStringLiteral("000040"));
    const QString page = printed(f);
    EXPECT_TRUE(page.contains(QStringLiteral("Dutch bv"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Aqualux")));
    // Dutch bv is the only supplier in country 000040 and has a blank status, so a count of 1 also
    // shows that blank is taken as ordinary here.
    EXPECT_TRUE(page.contains(QStringLiteral("Aantal leveranciers: 1")));
}

TEST_P(SupplierPrintTest, TheOlderListComparesPostalCodesByNumberAndPrintsLabels)
{
    SupplierPrintOld f;
    ASSERT_TRUE(f.start());
    f.sluiten = false;
    test::Driver::activate(f);
    // This form is given no choice between text and number: 100 finds Antwerpse at 0100 and passes
    // over Aqualux at 1000.
    f.spostnr = QStringLiteral("100");
    QString page = printed(f);
    EXPECT_TRUE(page.contains(QStringLiteral("Antwerpse"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Aqualux")));
    // Must be emptied before the labels are printed, or the selection would still hold them to
    // Antwerpse.
    f.spostnr.clear();
    f.etiketten = true;
    page = printed(f);
    EXPECT_TRUE(page.contains(QStringLiteral("Oude zaak"))) << "no status selection";
    EXPECT_TRUE(page.contains(QStringLiteral("Dutch bv")));
    EXPECT_TRUE(page.contains(QStringLiteral("NEDERLAND"))) << "a foreign label names its country";
}

// Runs each test above once per engine, with the cursors and printed pages held to the same
// expectations on each, so an engine that sorts or compares differently shows up under its own
// name.
INSTANTIATE_TEST_SUITE_P(Engines, SupplierPrintTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
