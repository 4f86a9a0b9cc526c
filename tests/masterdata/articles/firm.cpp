/*
 * Builds a new database for each test, points the program's global session at it and takes both
 * down again. The target string made in SetUp serves the main connection and the one of a second
 * workstation, so both reach the same data. Rows are added and found directly in the database,
 * past the forms. The hooks, the clock and the session are global, so TearDown has to reset them,
 * and forms must go before the database they read.
 */
#include "firm.h"

#include <QCoreApplication>

#include "controls/module.h"
#include "framework/keyinput.h"
#include "masterdata/module.h"
#include "platform/base/clock.h"
#include "platform/data/connection.h"
#include "routines/numbering.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace orv::test {

std::vector<std::string> articleEngines()
{
    std::vector<std::string> out {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        out.emplace_back("postgres");
    return out;
}

void ArticleFirm::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    if (GetParam() == "sqlite") {
        target = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db"));
    } else {
        const QString base = qEnvironmentVariable("ORV_TEST_PG");
        // A random name of at most eleven digits after the prefix, so that runs on the same server
        // don't meet in one database.
        pgDatabase = QStringLiteral("orva_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
        data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase));
        QString info = base;
        // Only the dbname part changes, up to the next blank; server and user stay. The setting
        // must therefore contain such a part.
        info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgDatabase);
        target = QStringLiteral("postgres:") + info;
    }
    db = data::Database::open(target);
    db->updateAll();
    session::App& app = session::app();
    app.setDatabase(db);
    app.dossierFolder = dir.path();
    app.user = QStringLiteral("JD");
    app.bevcre = true;
    // A fixed moment, 2 March 2026 at 9:15, keeps results that depend on the date the same on each
    // run.
    clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 15)));
    session::msys().define();
    framework::KeyInput::drawNumber = [](const QString& series, int width) {
        return routines::NullLead(QString::number(routines::NieuwNummer(series)), width);
    };
    framework::KeyInput::giveBackNumber = [](const QString& series, const QString& key) {
        // A key that is not a number was not drawn from the series, so nothing is given back for
        // it.
        bool ok = false;
        const qint64 n = key.trimmed().toLongLong(&ok);
        if (ok)
            routines::NieuwReturn(series, n);
    };
    controls::registerForms();
    masterdata::registerForms();
}

void ArticleFirm::TearDown()
{
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
        delete f;
    // Forms closed during the test go now, while their dossier is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::setModalHandler({});
    drive.verifyMessages();
    framework::KeyInput::drawNumber = {};
    framework::KeyInput::giveBackNumber = {};
    session::app().perUser = {};
    session::app().closeDatabase();
    session::app().dossierFolder.clear();
    clock::reset();
    db.reset();
    // Empty under SQLite, whose file goes with the temporary folder. The own connection is
    // released first, and a failing drop is swallowed so that it doesn't fail a finished test.
    if (!pgDatabase.isEmpty()) {
        try {
            data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase));
        } catch (...) { }
    }
}

std::shared_ptr<data::Database> ArticleFirm::otherWorkstation() const
{
    return data::Database::open(target);
}

qint64 ArticleFirm::add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(table);
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    return db->insertRow(table, r);
}

// Searches for the exact key in a session of its own. No match gives an empty result, which
// callers must rule out before they use the row.
std::optional<data::Record> ArticleFirm::find(const data::TableDef& table, const data::Tag& tag, const QString& key)
{
    data::DataSession s(db);
    auto& a = s.select(table);
    a.setOrder(tag);
    if (!a.seek(key, true))
        return std::nullopt;
    return a.current();
}

ui::FormWindow* ArticleFirm::open(const QString& name, std::vector<Value> args)
{
    ui::FormWindow* f = ui::FormRegistry::instance().open(name, std::move(args));
    EXPECT_NE(f, nullptr) << name.toStdString();
    if (f) {
        // Limits the window to 1366 x 740, whatever size the form would like.
        f->resize(f->sizeHint().boundedTo(QSize(1366, 740)));
        Driver::activate(*f);
    }
    return f;
}

} // namespace orv::test
