// A quote by keys, as a clerk makes one: the header and its cost rates, a French customer, three rubrics, a
// composite article whose cost build-up is changed, free lines, the save and the print; its totals against
// figures worked out by hand. An undone new quote leaves no rubrics, lines or composition copies behind.
#include "sales/support/salesdb.h"

#include "driver.h"

#include "framework/actionmenu.h"
#include "framework/detailgrid.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "quotes/module.h"
#include "quotes/quoteform.h"
#include "routines/numbering.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/quotes.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A fitter's firm: an hour of labour costs 30 and a kilometre 1.00; sanitary material is raised by 25 %
// (material), 10 % (accessories) and 20 % (labour). The shower kit is composite: 2 taps at 5.00 with 3
// minutes each, and a set of seals at 4.00 counted as accessories.
class QuoteStory : public test::SalesDatabase {
protected:
    void SetUp() override
    {
        SalesDatabase::SetUp();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        auto& app = session::app();
        app.setDatabase(db);
        app.dossierFolder = dir.path();
        app.programFolder = dir.path();
        app.user = QStringLiteral("JD");
        app.workstation = QStringLiteral("WS1");
        app.language = QStringLiteral("N");
        clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        framework::KeyInput::drawNumber = routines::drawKey;
        framework::KeyInput::giveBackNumber = routines::giveBackKey;
        framework::KeyInput::registerNumber = routines::registerTypedKey;
        session::setMessageHook([](const session::MessageRequest& r) {
            return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
        });
        auto& ms = session::msys();
        ms.define();
        ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
        ms.set(session::ms.ms_uurkost, Decimal(30));
        ms.set(session::ms.ms_kmkost, Decimal(1));
        ms.set(session::ms.ms_prtdec, Decimal(2));
        ms.set(session::ms.ms_prtdechoofd, Decimal(2));
        ms.buildLists();
        saved = printing::config();
        auto& c = printing::config();
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        c.values = {{"firm_name", Value("Scheldeland Sanitair bv")}, {"firm_vat", Value("BE 0456.789.133")}};
        c.openFile = [](const QString&) { return true; };
        quotes::registerForms();

        add(nrpx, {{"nr_cod", "OFT"}, {"nr_master", true}});
        add(klpx,
            {{"kl_cod", "000003"},
             {"kl_nam", "Chauffage Lambert srl"},
             {"kl_str", "Rue Saint-Gilles 45"},
             {"kl_pnr", "4000"},
             {"kl_wpl", "Liège"},
             {"kl_t", "F"}});
        add(f_grpx, {{"gr_cod", "SAN"}, {"gr_oms", "Sanitair"}});
        add(f_mapx,
            {{"ma_cod", "SAN"},
             {"ma_oms", "Sanitair"},
             {"ma_verhmat", d("25")},
             {"ma_verhtoe", d("10")},
             {"ma_verhwer", d("20")}});
        add(f_arpx,
            {{"ar_grc", "SAN"},
             {"ar_cod", "DOUCHE"},
             {"ar_omn", "Douchekit"},
             {"ar_omf", "Kit de douche"},
             {"ar_nve", "st"},
             {"ar_fve", "pc"},
             {"ar_mat", "SAN"},
             {"ar_bvkp", true},
             {"ar_link", "_DOUCHEKIT"}});
        add(f_sarpx,
            {{"sar_cod", "_DOUCHEKIT"},
             {"sar_lnr", "000020"},
             {"sar_omn", "Robinet"},
             {"sar_aant", d("2")},
             {"sar_akp", d("5")},
             {"sar_mon", d("3")}});
        add(f_sarpx,
            {{"sar_cod", "_DOUCHEKIT"},
             {"sar_lnr", "000040"},
             {"sar_omn", "Joints"},
             {"sar_aant", d("1")},
             {"sar_akp", d("4")},
             {"sar_prtoeb", true}});
    }
    void TearDown() override
    {
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        drive.verifyMessages();
        printing::config() = saved;
        framework::KeyInput::drawNumber = {};
        framework::KeyInput::giveBackNumber = {};
        framework::KeyInput::registerNumber = {};
        clock::reset();
        session::app().closeDatabase();
        const QString keep = qEnvironmentVariable("ORV_KEEP_PRINTS");
        if (!keep.isEmpty())
            for (const QFileInfo& f : QDir(dir.path()).entryInfoList({QStringLiteral("*.pdf")}))
                QFile::copy(f.filePath(), QDir(keep).filePath(f.fileName()));
        SalesDatabase::TearDown();
    }

    quotes::QuoteForm& open()
    {
        ui::FormWindow* f = ui::FormRegistry::instance().open(QStringLiteral("offerte"));
        EXPECT_NE(f, nullptr);
        f->resize(1200, 700);
        test::Driver::activate(*f);
        return dynamic_cast<quotes::QuoteForm&>(*f);
    }
    static QString page(ui::FormWindow& f)
    {
        auto* tabs = f.findChild<QTabWidget*>();
        return tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString();
    }
    void toPage(ui::FormWindow& f, const char* name)
    {
        for (int i = 0; i < 8 && page(f) != QLatin1String(name); ++i)
            drive.key(f, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(page(f), QString::fromLatin1(name));
    }
    void fill(ui::FormWindow& f, const char* control, const QString& text)
    {
        ui::Control* c = f.control(QString::fromLatin1(control));
        ASSERT_TRUE(c) << control;
        if (dynamic_cast<ui::ComboBox*>(c)) {
            if (!c->focusWidget()->hasFocus())
                f.focusControl(c);
            QTest::qWait(QApplication::keyboardInputInterval() + 20);
        } else {
            drive.click(f, QString::fromLatin1(control));
            drive.key(f, Qt::Key_A, Qt::ControlModifier);
        }
        drive.type(f, text);
        drive.key(f, Qt::Key_Tab);
    }
    // With ORV_SCREENSHOTS naming a folder, the form as it stands is kept there for a look.
    static void look(QWidget& form, const char* name)
    {
        const QByteArray where = qgetenv("ORV_SCREENSHOTS");
        if (!where.isEmpty())
            form.grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QString::fromLatin1(name) + ".png"));
    }
    // A new quote started by keys: New, and Enter on the number drawn.
    void newQuote(ui::FormWindow& f)
    {
        drive.key(f, Qt::Key_F5);
        drive.key(f, Qt::Key_Return);
        ASSERT_EQ(f.state(), ui::FormState::Edit);
    }
    void rubric(ui::FormWindow& f, const char* title)
    {
        drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
        fill(f, "or_oms", QString::fromUtf8(title));
    }
    // The lines of the quote as "rubric line text quantity unit-price amount".
    std::vector<std::string> storedLines(const char* quote)
    {
        std::vector<std::string> out;
        for (const auto& r : rows(f_ofdpx, QStringLiteral("od_nr"), QString::fromLatin1(quote)))
            out.push_back(QStringLiteral("%1 %2 %3 %4 %5 %6")
                              .arg(r[f_ofdpx.od_rnr], r[f_ofdpx.od_lnr], text::trimRight(r[f_ofdpx.od_oms]),
                                   Decimal(r[f_ofdpx.od_aant]).toString(2), Decimal(r[f_ofdpx.od_vkp]).toString(2),
                                   Decimal(r[f_ofdpx.od_prijs]).toString(2))
                              .toStdString());
        std::sort(out.begin(), out.end());
        return out;
    }

    QTemporaryDir dir;
    printing::PrintConfig saved;
    test::Driver drive;
};

TEST_P(QuoteStory, AQuoteOfThreeRubricsPricedAndPrintedByKeys)
{
    quotes::QuoteForm& f = open();
    newQuote(f);
    fill(f, "oh_oms", QStringLiteral("Badkamer Lambert"));
    fill(f, "oh_afst", QStringLiteral("10"));
    look(f, "offerte-gegevens");
    // 30 an hour and a return trip of 2 x 10 km at 1.00.
    EXPECT_EQ(Decimal(f.record()[f_ofhpx.oh_netuurkost]), d("50"));

    toPage(f, "klant");
    fill(f, "oh_klt", QStringLiteral("3"));
    EXPECT_EQ(text::trim(f.record()[f_ofhpx.oh_naam1]), QStringLiteral("Chauffage Lambert srl"));
    EXPECT_EQ(text::trim(f.record()[f_ofhpx.oh_taal]), QStringLiteral("F"));
    look(f, "offerte-klant");
    // The address is the customer's while the code stands; the code cleared, it stays and may be typed.
    EXPECT_FALSE(f.control(QStringLiteral("oh_straat"))->editable());
    drive.click(f, QStringLiteral("oh_klt"));
    drive.key(f, Qt::Key_A, Qt::ControlModifier);
    drive.key(f, Qt::Key_Delete);
    drive.key(f, Qt::Key_Tab);
    EXPECT_TRUE(f.control(QStringLiteral("oh_straat"))->editable());
    EXPECT_EQ(text::trim(f.record()[f_ofhpx.oh_straat]), QStringLiteral("Rue Saint-Gilles 45"));
    fill(f, "oh_klt", QStringLiteral("3"));

    // A line before any rubric is refused.
    toPage(f, "detail");
    drive.expectMessage(quotes::QuoteForm::refusedLine);
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.verifyMessages();

    toPage(f, "rubrieken");
    rubric(f, "Sanitaire");
    rubric(f, "Pose");
    rubric(f, "Évacuation");
    look(f, "offerte-rubrieken");

    toPage(f, "detail");
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(f, "od_grc", QStringLiteral("SAN"));
    fill(f, "od_art", QStringLiteral("DOUCHE"));
    fill(f, "od_aant", QStringLiteral("2"));
    // The kit in French with its own copy of the composition, costed from it: 10.00 of taps, 4.00 of seals,
    // 6 minutes; 12.50 + 4.40 + 6.00 a kit.
    EXPECT_EQ(text::trimRight(f.line()[f_ofdpx.od_oms]), QStringLiteral("Kit de douche"));
    EXPECT_EQ(text::trim(f.line()[f_ofdpx.od_vke]), QStringLiteral("pc"));
    const QString copy = text::trim(f.line()[f_ofdpx.od_link]);
    EXPECT_FALSE(copy.isEmpty());
    EXPECT_NE(copy, QStringLiteral("_DOUCHEKIT"));
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_akp]), d("10"));
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_toeb]), d("4"));
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_mont]), d("6"));
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_vkp]), d("22.90"));
    look(f, "offerte-detail");
    // Labour raised by 50 % instead of 20 %: 7.50 of labour, 24.40 a kit, 48.80 the line. Leaving the mark-up
    // goes on to a new line, at its group.
    fill(f, "od_verhwer", QStringLiteral("50"));
    EXPECT_EQ(
        storedLines("00000001"),
        (std::vector<std::string> {"000020 000020 Kit de douche 2.00 24.40 48.80", "000020 000040  0.00 0.00 0.00"}));
    EXPECT_EQ(f.focusedControl()->name(), QStringLiteral("od_grc"));

    // Another rubric: its first line is entered at once.
    fill(f, "offerterubriek", QStringLiteral("Pose"));
    fill(f, "od_oms", QStringLiteral("Placement"));
    fill(f, "od_aant", QStringLiteral("3"));
    fill(f, "od_mont", QStringLiteral("60"));

    fill(f, "offerterubriek", QString::fromUtf8("Év"));
    fill(f, "od_oms", QStringLiteral("Tuyau"));
    fill(f, "od_aant", QStringLiteral("1"));
    fill(f, "od_akp", QStringLiteral("100"));
    fill(f, "od_verhmat", QStringLiteral("10"));
    // A line left blank at the end goes when the quote is saved.
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);

    EXPECT_EQ(storedLines("00000001"),
              (std::vector<std::string> {"000020 000020 Kit de douche 2.00 24.40 48.80",
                                         "000040 000020 Placement 3.00 50.00 150.00",
                                         "000060 000020 Tuyau 1.00 110.00 110.00"}));

    const QString file = dir.filePath(QStringLiteral("offerte.pdf"));
    ui::FormRegistry::instance().open(QStringLiteral("prtofferte"), {Value(QStringLiteral("00000001")), Value(file)});
    const QString printed = pdfText(file);
    // 48.80 + 150.00 + 110.00; the kit's components at 10.00 (5.00 + 25 %, 3 minutes at 50 + 50 %) and 4.40.
    for (const char* figure :
         {"OFFRE DE PRIX", "Kit de douche", "24,40", "48,80", "10,00", "4,40", "150,00", "110,00", "308,80"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(figure))) << figure << "\n" << printed.toStdString();
}

// The entry of the lines list's pop-up with that caption, chosen with the mouse.
void choose(QWidget& view, const char* caption)
{
    QMetaObject::invokeMethod(&view, "customContextMenuRequested", Q_ARG(QPoint, QPoint(20, 10)));
    test::Driver::settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "no pop-up";
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromLatin1(caption)) {
            ASSERT_TRUE(a->isEnabled()) << caption;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
            test::Driver::settle();
            return;
        }
    menu->close();
    ADD_FAILURE() << "no entry " << caption;
}

TEST_P(QuoteStory, CopiesOfCompositionsGoWithTheirLinesAndRubrics)
{
    quotes::QuoteForm& f = open();
    newQuote(f);
    toPage(f, "rubrieken");
    rubric(f, "Sanitair");
    rubric(f, "Reserve");
    toPage(f, "detail");
    fill(f, "offerterubriek", QStringLiteral("Sanitair"));
    fill(f, "od_grc", QStringLiteral("SAN"));
    fill(f, "od_art", QStringLiteral("DOUCHE"));
    fill(f, "od_aant", QStringLiteral("1"));
    const QString copy = text::trim(f.line()[f_ofdpx.od_link]);

    // Copied and pasted after the last line: the pasted line owns a copy of its own.
    QWidget& view = *f.lines().grid()->view();
    choose(view, "Copieren  lijn");
    choose(view, "Toevoegen lijn");
    const QString pasted = text::trim(f.line()[f_ofdpx.od_link]);
    EXPECT_FALSE(pasted.isEmpty());
    EXPECT_NE(pasted, copy);
    EXPECT_EQ(count(f_sarpx), 6);

    // The pasted line deleted: its copy goes, the first line's stays.
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(count(f_sarpx), 4);
    EXPECT_EQ(rows(f_sarpx, QStringLiteral("sar_cod"), pasted).size(), 0u);

    // The rubric deleted: its line goes with it; the line's copy stays while the copy buffer names that line.
    toPage(f, "rubrieken");
    drive.key(f, Qt::Key_Up, Qt::ControlModifier);
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(count(f_ofrpx), 1);
    EXPECT_EQ(count(f_ofdpx), 0);
    EXPECT_EQ(rows(f_sarpx, QStringLiteral("sar_cod"), copy).size(), 2u);
    // A new rubric under the code of the deleted one shows no lines of it.
    rubric(f, "Nieuw");
    toPage(f, "detail");
    EXPECT_TRUE(f.lines().controller().lines().eof() || text::trim(f.line()[f_ofdpx.od_oms]).isEmpty());

    // Copied, then deleted, then pasted: the pasted line still receives the composition, and what was kept for the
    // paste goes when the form closes.
    fill(f, "offerterubriek", QStringLiteral("Nieuw"));
    fill(f, "od_grc", QStringLiteral("SAN"));
    fill(f, "od_art", QStringLiteral("DOUCHE"));
    fill(f, "od_aant", QStringLiteral("1"));
    const QString deleted = text::trim(f.line()[f_ofdpx.od_link]);
    choose(view, "Copieren  lijn");
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    choose(view, "Toevoegen lijn");
    const QString again = text::trim(f.line()[f_ofdpx.od_link]);
    EXPECT_FALSE(again.isEmpty());
    EXPECT_NE(again, deleted);
    EXPECT_EQ(rows(f_sarpx, QStringLiteral("sar_cod"), again).size(), 2u);
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    f.close();
    test::Driver::settle();
    EXPECT_EQ(rows(f_sarpx, QStringLiteral("sar_cod"), deleted).size(), 0u);
    EXPECT_EQ(rows(f_sarpx, QStringLiteral("sar_cod"), copy).size(), 0u);
    EXPECT_EQ(rows(f_sarpx, QStringLiteral("sar_cod"), again).size(), 2u);
}

// The composition editor as a clerk uses it here: one component of 7.50 with 4 minutes, twice, is added to the
// composition it is opened on.
class ComponentAdder : public ui::FormWindow {
public:
    ComponentAdder() : FormWindow(QStringLiteral("artdetl")) { }

protected:
    bool init() override
    {
        data::Record r(f_sarpx);
        r.set(f_sarpx.sar_cod, parameter(0).text());
        r.set(f_sarpx.sar_lnr, QStringLiteral("000900"));
        r.set(f_sarpx.sar_omn, QStringLiteral("Extra"));
        r.set(f_sarpx.sar_aant, Decimal(2));
        r.set(f_sarpx.sar_akp, Decimal::of("7.50"));
        r.set(f_sarpx.sar_mon, Decimal(4));
        session::app().database().insertRow(f_sarpx, r);
        return false; // done at once
    }
};

TEST_P(QuoteStory, AnEditedCompositionGivesItsLineItsCosts)
{
    ui::FormRegistry::instance().add(QStringLiteral("artdetl"), [] { return std::make_unique<ComponentAdder>(); });
    quotes::QuoteForm& f = open();
    newQuote(f);
    fill(f, "oh_afst", QStringLiteral("10"));
    toPage(f, "rubrieken");
    rubric(f, "Sanitair");
    toPage(f, "detail");
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(f, "od_oms", QStringLiteral("Maatwerk"));
    fill(f, "od_aant", QStringLiteral("1"));
    fill(f, "od_akp", QStringLiteral("3"));
    // A line without composition gets an empty one, its print flags off, and then the editor's costs.
    drive.click(f, QStringLiteral("samenstelling"));
    EXPECT_FALSE(text::trim(f.line()[f_ofdpx.od_link]).isEmpty());
    EXPECT_FALSE(f.line()[f_ofdpx.od_afd]);
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_akp]), d("15"));
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_mont]), d("8"));
    // 15.00 of material and 8 minutes at 50 an hour, without mark-ups.
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_vkp]), d("21.67"));
    EXPECT_FALSE(f.control(QStringLiteral("od_akp"))->editable()) << "the composition gives the costs";
    const auto shown = [&f](const char* name) {
        ui::Control* c = f.control(QString::fromLatin1(name));
        return c && c->shown();
    };
    for (const char* mark : {"book", "schrapsamenstelling", "naarartikel", "od_afd", "od_prijzen"})
        EXPECT_TRUE(shown(mark)) << mark;

    // Deleted: the costs stay and may be typed again.
    drive.expectMessage(QStringLiteral("Wilt u zeker de detailrecords te schrappen"), ui::AnswerYes);
    drive.click(f, QStringLiteral("schrapsamenstelling"));
    drive.verifyMessages();
    EXPECT_TRUE(text::trim(f.line()[f_ofdpx.od_link]).isEmpty());
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_akp]), d("15"));
    EXPECT_TRUE(f.control(QStringLiteral("od_akp"))->editable());
    for (const char* mark : {"book", "schrapsamenstelling", "naarartikel", "od_afd", "od_prijzen"})
        EXPECT_FALSE(shown(mark)) << mark;
    EXPECT_EQ(count(f_sarpx), 2);
}

TEST_P(QuoteStory, AnUndoneNewQuoteLeavesNothingBehind)
{
    quotes::QuoteForm& f = open();
    newQuote(f);
    toPage(f, "rubrieken");
    rubric(f, "Sanitair");
    toPage(f, "detail");
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(f, "od_grc", QStringLiteral("SAN"));
    fill(f, "od_art", QStringLiteral("DOUCHE"));
    fill(f, "od_aant", QStringLiteral("1"));
    ASSERT_EQ(count(f_sarpx), 4); // the kit and the line's copy
    drive.expectMessage(QStringLiteral("wenst u zeker wijzigingen ongedaan te maken ?"), ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(count(f_ofhpx), 0);
    EXPECT_EQ(count(f_ofrpx), 0);
    EXPECT_EQ(count(f_ofdpx), 0);
    EXPECT_EQ(count(f_sarpx), 2); // the kit's own composition only
}

// The site moved further while the quote is edited: the lines shown afterwards carry the new labour rate.
TEST_P(QuoteStory, AFartherSiteRaisesThePriceOfTheLabourShownAfterwards)
{
    quotes::QuoteForm& f = open();
    newQuote(f);
    fill(f, "oh_afst", QStringLiteral("10"));
    toPage(f, "rubrieken");
    rubric(f, "Pose");
    toPage(f, "detail");
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(f, "od_oms", QStringLiteral("Plaatsing"));
    fill(f, "od_aant", QStringLiteral("2"));
    fill(f, "od_mont", QStringLiteral("60"));
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_vkp]), d("50")); // 30 an hour and 2 x 10 km at 1.00

    toPage(f, "gegevens");
    fill(f, "oh_afst", QStringLiteral("25"));
    toPage(f, "detail");
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_vkp]), d("80"));
    EXPECT_EQ(Decimal(f.line()[f_ofdpx.od_prijs]), d("160"));
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(storedLines("00000001"), (std::vector<std::string> {"000020 000020 Plaatsing 2.00 80.00 160.00"}));
}

// The rubric chosen from the drop-down with the mouse: its lines show at once, while browsing too.
TEST_P(QuoteStory, ARubricChosenWithTheMouseShowsItsLinesAtOnce)
{
    quotes::QuoteForm& f = open();
    newQuote(f);
    toPage(f, "rubrieken");
    rubric(f, "Afbraak");
    rubric(f, "Sanitair");
    toPage(f, "detail");
    for (const char* title : {"Afbraak", "Sanitair"}) {
        fill(f, "offerterubriek", QString::fromLatin1(title));
        if (f.lines().controller().lines().eof())
            drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
        fill(f, "od_oms", QStringLiteral("Werk ") + QString::fromLatin1(title));
        fill(f, "od_aant", QStringLiteral("1"));
    }
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);

    const auto chooseWithTheMouse = [&f](int row) {
        auto* box = dynamic_cast<ui::ComboBox*>(f.control(QStringLiteral("offerterubriek")));
        ASSERT_TRUE(box);
        box->combo()->showPopup();
        test::Driver::settle();
        QAbstractItemView* list = box->combo()->view();
        const QRect item = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        test::Driver::settle();
    };
    chooseWithTheMouse(0);
    EXPECT_EQ(text::trimRight(f.line()[f_ofdpx.od_oms]), QStringLiteral("Werk Afbraak"));
    chooseWithTheMouse(1);
    EXPECT_EQ(text::trimRight(f.line()[f_ofdpx.od_oms]), QStringLiteral("Werk Sanitair"));
}

// A follow-up screen that only notes the quote it was opened with.
class FollowUp : public ui::FormWindow {
public:
    FollowUp() : FormWindow(QStringLiteral("CopyOff")) { }
    static inline QString opened;

protected:
    bool init() override
    {
        opened = parameter(0).text();
        return false;
    }
};

TEST_P(QuoteStory, TheFollowUpStepsAreOfferedWhileBrowsingGreyedUntilTheirScreenExists)
{
    FollowUp::opened.clear();
    ui::FormRegistry::instance().add(QStringLiteral("CopyOff"), [] { return std::make_unique<FollowUp>(); });
    quotes::QuoteForm& f = open();
    newQuote(f);
    fill(f, "oh_oms", QStringLiteral("Badkamer"));
    const QStringList steps = {"Prijsaanvr.", "Wijzig Prav", "Overzicht", "Ovz per Mat", "Maak project", "Cumulstaat"};
    for (const QString& step : steps)
        EXPECT_FALSE(f.actions().listed().contains(step)) << step.toStdString() << " while editing";
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);

    for (const QString& step : steps)
        EXPECT_TRUE(f.actions().listed().contains(step)) << step.toStdString() << " while browsing";
    auto menu = f.actions().build();
    QAction* project = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == QLatin1String("Maak project"))
            project = a;
        else if (steps.contains(a->text()))
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString() << ": its screen is not there";
    }
    ASSERT_TRUE(project);
    ASSERT_TRUE(project->isEnabled());
    project->trigger();
    EXPECT_EQ(FollowUp::opened, QStringLiteral("00000001"));
}

INSTANTIATE_TEST_SUITE_P(Engines, QuoteStory, ::testing::ValuesIn(test::engines()));

} // namespace
