// Per-workstation properties and administrator switches in table proper, on each engine, and the window
// size a sizeable form keeps through them.
#include "fixture.h"

#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "schema/shell.h"
#include "session/app.h"
#include "shell/properties.h"

#include <QHeaderView>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

using namespace orv;
using schema::proper;

namespace {

// Checks on each engine that values stored in table proper belong to one user of a workstation.
// SetUp makes an empty database, hands it to the shared session app and logs griet on by setting
// USERNAME; data() then fetches the app's session, through which the tests write and read. Forms
// and grids reach the same rows once installWindowSizes has run: they store on closing and read on
// the next opening. A logOn in mid-test switches to another person's rows. TearDown undoes what is
// process-wide: the window sizes, the app's database and USERNAME.
class PropertiesTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, yet TearDown still runs, so TearDown has
        // to cope with a db that was never opened.
        ASSERT_TRUE(dir.isValid());
        dict.add(proper);
        target = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("dossier.db"));
        if (GetParam() == "postgres") {
            const QString base = qEnvironmentVariable("ORV_TEST_PG");
            // The remainder gives a random number of at most eleven digits, which keeps runs that
            // share one server out of each other's database.
            pgDatabase = QStringLiteral("orvpr_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
            data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase));
            QString info = base;
            // Only the dbname entry is swapped, up to the next blank: "host=h dbname=test user=u"
            // becomes "host=h dbname=orvpr_42 user=u". The base string must therefore hold such an
            // entry.
            info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgDatabase);
            target = QStringLiteral("postgres:") + info;
        }
        db = data::Database::open(target, dict);
        // The tables are made from dict, so proper has to be in it before this point.
        db->updateAll();
        session::app().setDatabase(db);
        // Saved before logOn replaces it, so that TearDown can put it back.
        savedUser = qEnvironmentVariable("USERNAME");
        logOn(QStringLiteral("griet"));
    }
    void TearDown() override
    {
        // Emptied while the database is still open, because the form and grid tests install sizes
        // that are kept in it.
        ui::setWindowSizes({});
        session::app().closeDatabase();
        db.reset();
        qputenv("USERNAME", savedUser.toUtf8());
        // The name is empty unless a Postgres database was made. FORCE ends connections that are
        // still open, and a failing drop is swallowed so that it does not count against the test.
        if (!pgDatabase.isEmpty()) {
            try {
                data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                    ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase));
            } catch (...) { }
        }
    }
    // Another person logged on to this workstation.
    static void logOn(const QString& user) { qputenv("USERNAME", user.toUtf8()); }
    data::DataSession& data() { return session::app().data(); }

    // Declared before db and so destroyed after it: the folder with the SQLite file goes last.
    QTemporaryDir dir;
    // Kept as a field because the two-program test hands the same target to the second process.
    QString target;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    QString pgDatabase;
    QString savedUser;
};

TEST_P(PropertiesTest, ValuesAreKeptPerWorkstationUserAndReadBackAsStored)
{
    const QString column = QStringLiteral("Klanten.Grid1.Columns(3)");
    // "-1" is the answer when nothing is stored for this user, path and name.
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("Width"), column), QStringLiteral("-1"));
    // The value is ten characters wide, filled with blanks on the left, so that a read which trims
    // would be noticed.
    shell::userpropertyWrite(data(), QStringLiteral("Width"), QStringLiteral("       120"), column);
    shell::userpropertyWrite(data(), QStringLiteral("ColumnOrder"), QStringLiteral("2"), column);
    // The path and the name are found whatever their case; the value comes back as it was stored.
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("WIDTH"), QStringLiteral(" klanten.grid1.columns(3) ")),
              QStringLiteral("       120"));
    // The same user, path and name again: the value is replaced and no row is added, which the
    // count at the end confirms.
    shell::userpropertyWrite(data(), QStringLiteral("Width"), QStringLiteral("80"), column);
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("Width"), column), QStringLiteral("80"));

    logOn(QStringLiteral("piet"));
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("Width"), column), QStringLiteral("-1"));
    shell::userpropertyWrite(data(), QStringLiteral("Width"), QStringLiteral("300"), column);
    logOn(QStringLiteral("griet"));
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("Width"), column), QStringLiteral("80"));
    // Three rows after five readings and four writes: Width and ColumnOrder of griet, and Width of
    // piet. The 80 went into the row that held 120.
    EXPECT_EQ(data().select(proper).count(), 3);
}

TEST_P(PropertiesTest, ARowHeldByAnotherSessionKeepsItsValueWithoutAMessage)
{
    shell::userpropertyWrite(data(), QStringLiteral("Height"), QStringLiteral("400"), QStringLiteral("KLANTEN"));
    // A second session on the same database plays the other user. The table holds one row, so
    // goTop lands on the Height row just written.
    data::DataSession other(db);
    data::WorkArea& held = other.select(proper);
    held.goTop();
    ASSERT_TRUE(held.tryLock());
    // The write has to come back without throwing although the row is locked; the value that is
    // read next is still the old 400.
    shell::userpropertyWrite(data(), QStringLiteral("Height"), QStringLiteral("500"), QStringLiteral("KLANTEN"));
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("Height"), QStringLiteral("KLANTEN")),
              QStringLiteral("400"));
    held.unlock();
    // The same write succeeds after the unlock, which shows that the lock alone held it back.
    shell::userpropertyWrite(data(), QStringLiteral("Height"), QStringLiteral("500"), QStringLiteral("KLANTEN"));
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("Height"), QStringLiteral("KLANTEN")),
              QStringLiteral("500"));
}

// Two programs under one workstation name and user store the size of the same window at the same moment,
// for many windows: each size is stored once, and neither program meets an error.
TEST_P(PropertiesTest, TwoProgramsOfOneWorkstationStoreTheSameSizeAtOnce)
{
    QProcess other;
    // The writer inherits this process's environment, and with it USERNAME, so both programs write
    // as griet. It stores "2" where this side stores "1", says "ready" once and then answers
    // "stored" to each window name it reads.
    other.start(QStringLiteral(ORV_PROPERTY_WRITER), {target, QStringLiteral("2")});
    ASSERT_TRUE(other.waitForReadyRead(20000)) << other.readAllStandardError().constData();
    ASSERT_EQ(other.readLine().trimmed(), "ready");
    constexpr int kWindows = 300;
    for (int i = 0; i < kWindows; ++i) {
        const QString window = QStringLiteral("FORM%1").arg(i);
        // The name is sent first and the own write follows without waiting for the answer, so that
        // the two writes can overlap. No event loop runs here, hence the explicit wait that pushes
        // the bytes out.
        other.write((window + QLatin1Char('\n')).toUtf8());
        other.waitForBytesWritten(1000);
        EXPECT_NO_THROW(shell::userpropertyWrite(data(), QStringLiteral("Height"), QStringLiteral("1"), window));
        // Waits for a whole line. On a time-out or a writer that has ended the loop stops, the
        // line read is empty and the assertion below ends the test.
        while (!other.canReadLine() && other.waitForReadyRead(20000)) { }
        ASSERT_EQ(other.readLine().trimmed(), "stored") << window.toStdString();
        const QString stored = shell::userpropertyRead(data(), QStringLiteral("Height"), window);
        // Which program writes last is left to chance, so either value is right.
        EXPECT_TRUE(stored == QLatin1String("1") || stored == QLatin1String("2")) << stored.toStdString();
    }
    // End of input is the writer's sign that no more windows follow.
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(20000));
    EXPECT_EQ(other.exitCode(), 0);
    // One row per window: a size stored by both programs as separate rows would push the count
    // above 300.
    EXPECT_EQ(data().select(proper).count(), kWindows);
}

TEST_P(PropertiesTest, ASwitchBecomesTheOppositeOfWhatWasShownAndTwiceIsAsBefore)
{
    const QString path = QStringLiteral("KLANTEN.TXTNAAM");
    // Looks the switch up by a key built from a record in which just the name and the code are
    // filled in; the other fields stay empty, which keeps rows of a workstation user out of the
    // search.
    const auto flag = [&] {
        data::WorkArea& a = data().select(proper);
        a.setOrder(proper.code);
        EXPECT_TRUE(a.seek(a.keyOf(proper.code,
                                   [&] {
                                       data::Record r(proper);
                                       r.set(proper.prop_name, path);
                                       r.set(proper.prop_code, QStringLiteral("READONLY"));
                                       return r;
                                   }()),
                           true));
        return a.current()[proper.prop_logval];
    };
    // The last argument is the state that was shown, and its opposite is stored: shown false gives
    // true. No row exists yet, so this first call also has to make it.
    shell::writeprop(data(), path, QStringLiteral("READONLY"), false);
    EXPECT_TRUE(flag());
    shell::writeprop(data(), path, QStringLiteral("READONLY"), true);
    EXPECT_FALSE(flag());
    // Per-workstation rows of the same object and name are other rows.
    shell::userpropertyWrite(data(), QStringLiteral("READONLY"), QStringLiteral("x"), path);
    shell::writeprop(data(), path, QStringLiteral("READONLY"), false);
    EXPECT_TRUE(flag());
}

TEST_P(PropertiesTest, ASizeableFormOpensAtTheSizeItWasLeftAtOnThisWorkstation)
{
    shell::installWindowSizes();
    const auto open = [](bool sizeable) {
        auto* f = new ui::FormWindow(QStringLiteral("klanten"));
        f->build(ui::layout::Form {{"Naam", ui::text({})}});
        f->setSizeable(sizeable);
        f->show();
        return f;
    };
    ui::FormWindow* f = open(true);
    // Nothing is stored yet, so the first opening shows the design size that the later sizes are
    // measured against.
    const QSize design = f->size();
    f->resize(design + QSize(150, 90));
    f->requestClose();
    // The width is stored as text right-justified to ten characters: a design width of 400 would
    // give 550 after seven blanks.
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("Width"), QStringLiteral("KLANTEN")),
              QString::number(design.width() + 150).rightJustified(10));

    f = open(true);
    EXPECT_EQ(f->size(), design + QSize(150, 90));
    f->requestClose();
    // Another user of the workstation has the design size; a form that is not sizeable stores nothing.
    logOn(QStringLiteral("piet"));
    f = open(true);
    EXPECT_EQ(f->size(), design);
    f->requestClose();
    // This form never calls setSizeable, so closing it leaves no row and the read answers "-1".
    f = new ui::FormWindow(QStringLiteral("fixed"));
    f->show();
    f->requestClose();
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("Width"), QStringLiteral("FIXED")), QStringLiteral("-1"));
}

TEST_P(PropertiesTest, AGridKeepsItsColumnOrderAndWidthsOnThisWorkstation)
{
    shell::installWindowSizes();
    data::DataSession s(db);
    auto& rows = s.select(proper); // any area serves: the columns are what is kept
    const auto open = [&rows] {
        auto* f = new ui::FormWindow(QStringLiteral("kivzoek"));
        ui::Grid* grid = nullptr;
        f->build(ui::layout::Widget([&grid](QWidget* parent) {
            grid = new ui::Grid(parent);
            // The object name becomes the middle part of the stored path, upper-cased:
            // KIVZOEK.KIVBROWSE1.COLUMNS(1).
            grid->setObjectName(QStringLiteral("kivbrowse1"));
            grid->saveLayout = true;
            return grid;
        }));
        // Comes after build, because grid is null until build has run the function that makes it.
        grid->setSource(rows, {ui::GridColumn::of(proper.prop_name), ui::GridColumn::of(proper.prop_code)});
        f->show();
        return std::pair {f, grid};
    };
    auto [f, grid] = open();
    // Header sections count from 0, stored columns from 1. Moving section 1 to the front puts
    // section 0 second, so COLUMNS(1) gets ColumnOrder 2.
    grid->view()->horizontalHeader()->moveSection(1, 0);
    grid->view()->setColumnWidth(0, 77);
    f->requestClose();
    EXPECT_EQ(
        shell::userpropertyRead(data(), QStringLiteral("ColumnOrder"), QStringLiteral("KIVZOEK.KIVBROWSE1.COLUMNS(1)")),
        QStringLiteral("2").rightJustified(10));
    EXPECT_EQ(shell::userpropertyRead(data(), QStringLiteral("Width"), QStringLiteral("KIVZOEK.KIVBROWSE1.COLUMNS(1)")),
              QStringLiteral("77").rightJustified(10));

    std::tie(f, grid) = open();
    // displayPosition takes a column index from 0 and answers a place from 1: the second column
    // now stands first.
    EXPECT_EQ(grid->displayPosition(1), 1);
    EXPECT_EQ(grid->view()->columnWidth(0), 77);
    f->requestClose();
    // Another workstation user sees the design.
    logOn(QStringLiteral("piet"));
    std::tie(f, grid) = open();
    EXPECT_EQ(grid->displayPosition(0), 1);
    f->requestClose();
}

// The engine's name becomes the end of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Engines, PropertiesTest, ::testing::ValuesIn(orv::test::shellEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
