/*
 * Gives a test its own temporary folder, a reset application object and, for engine tests, a
 * freshly created database. EngineTest turns its parameter into a target string, opens it with the
 * shared dictionary, brings the tables up to date and hands the result to both the data session
 * and the application. TearDown lets go of them again before a Postgres database is dropped.
 */
#include "fixture.h"

#include "platform/os/secrets.h"
#include "schema/codes.h"
#include "schema/shell.h"
#include "schema/translation.h"
#include "session/app.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace orv::test {

namespace {

// Built at the first call and then shared by the databases the tests open.
const data::Dictionary& dictionary()
{
    static data::Dictionary d = [] {
        data::Dictionary dict;
        dict.add(schema::f_sysvar);
        dict.add(schema::taal);
        dict.add(schema::order_type);
        dict.add(schema::f_logpx);
        return dict;
    }();
    return d;
}

} // namespace

std::vector<std::string> engines()
{
    // A variable that is set but empty counts as absent, so sqlite then runs alone.
    std::vector<std::string> out {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        out.emplace_back("postgres");
    return out;
}

void resetApp(const QString& folder)
{
    session::App& a = session::app();
    // The old database is closed before the folders change under the application.
    a.closeDatabase();
    a.user.clear();
    a.workstation = QStringLiteral("WERKPOST1");
    a.userProperties = false;
    a.dossier.clear();
    a.dossierFolder = folder;
    a.programFolder = folder;
    a.tempFolder = folder + QLatin1Char('/');
    a.language = QStringLiteral("N");
    a.newMessageBox = false;
    a.debug = false;
    a.interests.clear();
    os::setSecretKeyFolder(folder);
}

void SessionTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    resetApp(dir.path());
}

void SessionTest::TearDown()
{
    session::app().closeDatabase();
}

void EngineTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    resetApp(dir.path());
    QString target;
    if (GetParam() == "sqlite") {
        target = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("dossier.db"));
    } else {
        // The variable holds a connection string with a dbname= part. That database is only used
        // to create and drop the test's own one, named for instance orvs_48210933714, and the
        // replace below points the string at the new name.
        const QString base = qEnvironmentVariable("ORV_TEST_PG");
        pgDatabase_ = QStringLiteral("orvs_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
        data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase_));
        QString info = base;
        info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgDatabase_);
        target = QStringLiteral("postgres:") + info;
    }
    db = data::Database::open(target, dictionary());
    db->updateAll();
    session = std::make_unique<data::DataSession>(db);
    session::app().setDatabase(db);
}

void EngineTest::TearDown()
{
    // The session was made on db, so it goes first, and the drop comes after both. pgDatabase_
    // stays empty for sqlite, which skips the drop.
    session::app().closeDatabase();
    session.reset();
    db.reset();
    if (!pgDatabase_.isEmpty()) {
        // A drop that fails does not change the test's result.
        try {
            data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
        } catch (...) { }
    }
}

} // namespace orv::test
