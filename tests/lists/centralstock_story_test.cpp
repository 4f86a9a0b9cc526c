// Two dossiers on one central stock, by the clerk's keys: delivery notes typed in dossier B book the central
// article in dossier A, the stock dossier; one while another workstation of A holds that article (the
// question, then giving up), one while A's movement table refuses every row; then a note typed in A itself.
// Whatever happens, the central stock equals the sum of its movement rows.
#include "sales/support/salesdb.h"

#include "driver.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "routines/host.h"
#include "routines/numbering.h"
#include "sales/module.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "shell/centralstock.h"

#include <QApplication>
#include <QComboBox>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using orv::test::d;

namespace {

// Runs once for each engine with two databases: db, from the base fixture, serves as dossier B,
// and stock, opened here, as dossier A. Customer and groups go into both, the article into B
// alone. Each step of the story types a note through deliver and then reads the stored rows back
// with localStock and centralFigures, so the figures compared are those in the databases, not
// those on a form.
class CentralStockStory : public test::SalesDatabase {
protected:
    // The base fixture comes first because db and target() are used below. The hooks and dossier
    // names set here outlive a single test, so TearDown has to take them back.
    void SetUp() override
    {
        SalesDatabase::SetUp();
        ASSERT_TRUE(dir.isValid());
        stock = openStockDossier();
        clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        // These hooks are static members of KeyInput, shared by every form; the new notes typed
        // below get their numbers through them.
        framework::KeyInput::drawNumber = routines::drawKey;
        framework::KeyInput::giveBackNumber = routines::giveBackKey;
        framework::KeyInput::registerNumber = routines::registerTypedKey;
        // Messages raised through the session and, below, through the routines' host both end in
        // ui::showMessage, so one way of expecting and answering them serves for either source.
        session::setMessageHook([](const session::MessageRequest& r) {
            return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
        });
        routines::host().message = [](const QString& text, int type, const QString& caption) {
            return ui::showMessage(text, static_cast<ui::MessageType>(type), caption);
        };
        auto& ms = session::msys();
        ms.define();
        // The rate stands under 3, the code that ms_btwcode and the article's ar_btw also name.
        ms.set(session::ms.ms_btw(3), Decimal(21));
        ms.set(session::ms.ms_btwcode, QStringLiteral("3"));
        ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
        ms.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        ms.set(session::ms.ms_prtdec, Decimal(2));
        ms.buildLists();
        sales::registerForms();
        // Both dossiers know the customer and the groups; "BOU" is kept centrally as "CEN".
        for (data::Database* dossier : {db.get(), stock.get()}) {
            put(*dossier, klpx,
                {{"kl_cod", "000001"},
                 {"kl_nam", "Bouwwerken Peeters"},
                 {"kl_mnt", "EUR"},
                 {"kl_t", "N"},
                 {"kl_srt", "B"},
                 {"kl_prijsgroep", "1"}});
            // The central group differs from the article's own: a movement of BOU PLAAT is booked
            // in A under group CEN with the same article code, which the messages write as
            // CENPLAAT.
            put(*dossier, f_grpx,
                {{"gr_cod", "BOU"},
                 {"gr_oms", "Bouw"},
                 {"gr_voorraad_centraal", true},
                 {"gr_voorraad_centraal_groep", "CEN"}});
            put(*dossier, f_grpx, {{"gr_cod", "CEN"}, {"gr_oms", "Centraal"}});
            put(*dossier, mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}, {"mt_munt", "EUR"}});
        }
        // Put in B only, so A starts without a central article and the first movement must create
        // it from zero. The 40 here starts the local series 37, 33, 28.
        put(*db, f_arpx,
            {{"ar_grc", "BOU"},
             {"ar_cod", "PLAAT"},
             {"ar_omn", "Gipsplaat"},
             {"ar_nve", "ST"},
             {"ar_avkp1", d("9.50")},
             {"ar_btw", "3"},
             {"ar_vor", Decimal(40)},
             {"ar_updstock", true}});
        // The start-up file's settings; the dossiers' names resolve to their databases.
        auto& app = session::app();
        app.stockDossiers = QStringLiteral("A;B");
        app.stockDossier = QStringLiteral("A");
        app.user = QStringLiteral("JD");
        app.programFolder = dir.path();
        // The name A, in either case, leads to the stock database and every other name to B's. The
        // lambda captures the fixture, so it must not stay set once the fixture is gone.
        data::Dossiers::setResolver(
            [this](const QString& name) { return name.toUpper() == QLatin1String("A") ? stockTarget : target(); });
    }
    // The order matters: forms go while their databases are still open, then the central stock
    // stops, and after that the dossiers are forgotten and the database closed. The base teardown
    // runs last because db and its target come from the base.
    void TearDown() override
    {
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        drive.verifyMessages();
        shell::stopCentralStock();
        data::Dossiers::forget();
        data::Dossiers::setResolver({});
        auto& app = session::app();
        app.stockDossiers.clear();
        app.stockDossier.clear();
        app.dossierFolder.clear();
        app.closeDatabase();
        routines::host().message = {};
        framework::KeyInput::drawNumber = {};
        framework::KeyInput::giveBackNumber = {};
        framework::KeyInput::registerNumber = {};
        clock::reset();
        // Lets go of A before its database is dropped; FORCE ends connections that might still be
        // open.
        stock.reset();
        if (!stockPg.isEmpty()) {
            // A drop that fails is swallowed, so the base teardown still runs.
            try {
                data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                    ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(stockPg));
            } catch (...) { }
        }
        SalesDatabase::TearDown();
    }

    // With SQLite, A is a file in the temporary folder and vanishes with it. With PostgreSQL a
    // separate database is created under a random name, so that runs side by side do not meet, and
    // the base connection string is reused with its dbname part replaced. The name is kept in
    // stockPg for TearDown.
    std::shared_ptr<data::Database> openStockDossier()
    {
        if (GetParam() == "sqlite") {
            stockTarget = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("a.db"));
        } else {
            const QString base = qEnvironmentVariable("ORV_TEST_PG");
            stockPg = QStringLiteral("orvt_a%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
            data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(stockPg));
            QString info = base;
            info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + stockPg);
            stockTarget = QStringLiteral("postgres:") + info;
        }
        auto a = data::Database::open(stockTarget, schema::allTables());
        a->updateAll();
        return a;
    }
    static void put(data::Database& into, const data::TableDef& table, test::Fields values)
    {
        data::Record r(table);
        for (const auto& [field, value] : values)
            r.setValue(QString::fromLatin1(field), value);
        into.insertRow(table, r);
    }

    // The program working in a dossier: its database, and the central stock made as after its opening.
    void workIn(const char* dossier)
    {
        // Forms opened in the previous dossier must not live on into the next one.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        auto& app = session::app();
        app.closeDatabase();
        // Only "A" selects the stock database; any other name works in B.
        app.setDatabase(QLatin1String(dossier) == QLatin1String("A") ? stock : db);
        app.dossierFolder = dir.filePath(QString::fromLatin1(dossier) + QStringLiteral(".DOS"));
        // Started after database and folder are set, since both tell which dossier the program is
        // in. The earlier pointer in central is replaced, so settings such as lockAttempts belong
        // to one workIn.
        central = shell::startCentralStock();
    }

    // A delivery note for the customer with one line, typed and saved.
    void deliver(const char* group, const char* quantity, const std::function<void()>& whileTyping = {})
    {
        ui::FormWindow* note = ui::FormRegistry::instance().open(QStringLiteral("levbon"));
        ASSERT_NE(note, nullptr);
        note->resize(1200, 700);
        test::Driver::activate(*note);
        // F5 and Return together bring the form to a new note in Edit; the lines below rely on
        // that state.
        drive.key(*note, Qt::Key_F5);
        drive.key(*note, Qt::Key_Return);
        ASSERT_EQ(note->state(), ui::FormState::Edit);
        fill(*note, "hl_klt", QStringLiteral("000001"));
        // The lines, on their page.
        for (int i = 0; i < 6 && page(*note) != QLatin1String("detail"); ++i)
            drive.key(*note, Qt::Key_Tab, Qt::ControlModifier);
        // The loop above gives up after six page changes, so a missing page fails here instead of
        // turning pages forever.
        ASSERT_EQ(page(*note), QStringLiteral("detail"));
        fill(*note, "dl_grc", QString::fromLatin1(group));
        fill(*note, "dl_art", QStringLiteral("PLAAT"));
        // Runs when the article is known but the quantity is not yet typed, the last moment before
        // the movement is booked. Locks and expected messages set here therefore meet that
        // booking.
        if (whileTyping)
            whileTyping();
        fill(*note, "dl_aant", QString::fromLatin1(quantity));
        // Checked before the note is saved: the question or warning has to come when the quantity
        // is left, not at PageDown.
        drive.verifyMessages();
        drive.key(*note, Qt::Key_PageDown);
        ASSERT_EQ(note->state(), ui::FormState::Browse);
        delete note;
    }
    static QString page(ui::FormWindow& f)
    {
        // An empty name stands for a form without tabs or without a current page, which lets the
        // caller's loop and assertion handle it.
        auto* tabs = f.findChild<QTabWidget*>();
        return tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString();
    }
    void fill(ui::FormWindow& f, const char* control, const QString& text)
    {
        ui::Control* c = f.control(QString::fromLatin1(control));
        ASSERT_TRUE(c) << control;
        if (dynamic_cast<ui::ComboBox*>(c)) {
            if (!c->focusWidget()->hasFocus())
                f.focusControl(c);
            // A combo box adds keys typed in quick succession to its search text; waiting past the
            // interval makes the new text start a fresh search.
            QTest::qWait(QApplication::keyboardInputInterval() + 20);
        } else {
            drive.click(f, QString::fromLatin1(control));
            // Selecting the whole content first makes the typed text replace the old value instead
            // of joining it.
            drive.key(f, Qt::Key_A, Qt::ControlModifier);
        }
        drive.type(f, text);
        // Leaving the field with Tab is what hands the typed value to the form, as it does for a
        // clerk.
        drive.key(f, Qt::Key_Tab);
    }

    Decimal localStock() const
    {
        // B has a single article in group BOU, so the first row found is PLAAT.
        return rows(f_arpx, QStringLiteral("ar_grc"), Value(QStringLiteral("BOU"))).at(0)[f_arpx.ar_vor];
    }
    // The central article in A and the sum of its movement rows there.
    std::pair<Decimal, Decimal> centralFigures() const
    {
        // A new session on A for each call reads what is stored now, not what an earlier session
        // held. Without a central article or movements both figures stay zero.
        data::DataSession s(stock);
        Decimal vor;
        auto& a = s.select(f_arpx);
        for (a.goTop(); !a.eof(); a.skip())
            if (text::trim(a[f_arpx.ar_grc]) == QLatin1String("CEN"))
                vor = a[f_arpx.ar_vor];
        Decimal sum;
        auto& b = s.select(f_bvpx);
        for (b.goTop(); !b.eof(); b.skip())
            if (text::trim(b[f_bvpx.bv_grc]) == QLatin1String("CEN"))
                sum += b[f_bvpx.bv_aant];
        return {vor, sum};
    }

    QTemporaryDir dir;
    std::shared_ptr<data::Database> stock;
    QString stockTarget;
    // Empty with SQLite; a name here tells TearDown that there is a database to drop.
    QString stockPg;
    // Set by workIn and not owned by the fixture; the tests check it for null before use.
    routines::CentralStock* central = nullptr;
    test::Driver drive;
};

// The steps build on each other: the central article made by the first sale is the one held in the
// second, and the figures carry over. Local stock goes 40, 37, 33, 28 while the central one stays
// at -3 through lock and fault, then reaches -5.
TEST_P(CentralStockStory, TwoDossiersSellFromOneCentralStockThroughLocksAndFaults)
{
    workIn("B");
    ASSERT_NE(central, nullptr);
    EXPECT_TRUE(central->voorraad_centraal);
    EXPECT_FALSE(central->voorraad_is_stockdossier);
    central->lockAttempts = 5;

    // A sale in B: its own stock and the central article, made by this first movement.
    deliver("BOU", "3");
    EXPECT_EQ(localStock(), Decimal(37));
    auto [vor, rowsSum] = centralFigures();
    // The central article began at zero, so selling 3 leaves -3, with one movement row of -3
    // behind it.
    EXPECT_EQ(vor, Decimal(-3));
    EXPECT_EQ(rowsSum, vor);

    // Another workstation of A holds the central article while the quantity is typed: asked, given up.
    data::DataSession other(stock);
    auto& holder = other.select(f_arpx);
    deliver("BOU", "4", [&] {
        // The key is the group in three positions followed by the code. The article can be found
        // only because the first delivery created it.
        ASSERT_TRUE(holder.seek(f_arpx.artikel, QStringLiteral("CENPLAAT"), true));
        ASSERT_TRUE(holder.tryLock());
        drive.expectMessage(QStringLiteral("Artikel CENPLAAT in gebruik, Opnieuw proberen ?"), ui::AnswerNo);
    });
    // Released before the next delivery, which has to fail on the movement table and not on this
    // lock.
    holder.unlock();
    // Giving up affects the central side alone: B still goes from 37 to 33, and the 4 reach
    // neither the central article nor its movements.
    EXPECT_EQ(localStock(), Decimal(33));
    std::tie(vor, rowsSum) = centralFigures();
    EXPECT_EQ(vor, Decimal(-3));
    EXPECT_EQ(rowsSum, vor);

    // A's movement table refuses every row, as a full disk would: the clerk is told, nothing half-written.
    if (GetParam() == "sqlite") {
        // SQLite takes the refusal inside the trigger itself; PostgreSQL needs a function for the
        // trigger to call.
        stock->connection().exec(
            QStringLiteral("CREATE TRIGGER vol BEFORE INSERT ON f_bvpx BEGIN SELECT RAISE(ABORT, 'schijf vol'); END"));
    } else {
        stock->connection().exec(QStringLiteral(
            "CREATE FUNCTION vol() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'schijf vol'; END $$ LANGUAGE plpgsql"));
        stock->connection().exec(
            QStringLiteral("CREATE TRIGGER vol BEFORE INSERT ON f_bvpx FOR EACH ROW EXECUTE FUNCTION vol()"));
    }
    deliver("BOU", "5", [&] { drive.expectMessage(QStringLiteral("De centrale voorraad van artikel CENPLAAT")); });
    EXPECT_EQ(localStock(), Decimal(28));
    std::tie(vor, rowsSum) = centralFigures();
    // Still -3: had the article been lowered without its row, it would read -8 against a sum of
    // -3.
    EXPECT_EQ(vor, Decimal(-3));
    EXPECT_EQ(rowsSum, vor);
    // PostgreSQL wants the table named when a trigger is dropped, SQLite does not accept it.
    // Without the drop the sale in A would be refused too.
    stock->connection().exec(QStringLiteral("DROP TRIGGER vol")
                             + (GetParam() == "sqlite" ? QString() : QStringLiteral(" ON f_bvpx")));

    // A sale in A, the stock dossier, of the central article itself: booked there once.
    workIn("A");
    ASSERT_NE(central, nullptr);
    EXPECT_TRUE(central->voorraad_is_stockdossier);
    deliver("CEN", "2");
    std::tie(vor, rowsSum) = centralFigures();
    // From -3 to -5. Booking the sale both as A's own stock and as central stock would give -7.
    EXPECT_EQ(vor, Decimal(-5));
    EXPECT_EQ(rowsSum, vor);
}

INSTANTIATE_TEST_SUITE_P(Engines, CentralStockStory, ::testing::ValuesIn(test::engines()));

} // namespace
