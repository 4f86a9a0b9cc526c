/*
 * Builds and clears away the dossier in which the customer tests run. SetUp makes an empty
 * database on the engine named by the test parameter, fills in the session and pins the clock and
 * the number source, so that dates and new codes are predictable. The helpers write and read rows
 * through the database itself, independent of the forms under test. TearDown undoes the global
 * settings, because session, clock and number source are shared by the whole process.
 */
#include "fixture.h"

#include "platform/data/connection.h"
#include "schema/all.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace orv::test {

// SQLite runs everywhere; Postgres joins only when ORV_TEST_PG holds a connection string.
std::vector<std::string> customerEngines()
{
    std::vector<std::string> out {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        out.emplace_back("postgres");
    return out;
}

void CustomerDossier::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    QString target = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db"));
    if (GetParam() == "postgres") {
        const QString base = qEnvironmentVariable("ORV_TEST_PG");
        // A random name below 100000000000 keeps test runs on one server out of each other's
        // database.
        pgDatabase = QStringLiteral("orvk_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
        data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase));
        QString info = base;
        // Only the dbname= entry is exchanged, so ORV_TEST_PG must contain one; host and login
        // stay as given.
        info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgDatabase);
        target = QStringLiteral("postgres:") + info;
    }
    db = data::Database::open(target, schema::allTables());
    db->updateAll();
    session::App& app = session::app();
    app.setDatabase(db);
    app.dossierFolder = dir.path();
    app.user = QStringLiteral("JD");
    app.userName = QStringLiteral("JAN");
    app.boek = false;
    app.fact = true;
    app.rodaxis = false;
    app.language = QStringLiteral("N");
    session::sysvar().resetToDefaults();
    clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)));
    // Refers to this test object, so TearDown must take it away before the object is gone.
    framework::KeyInput::drawNumber = [this](const QString&, int) { return QString::number(++drawn); };
    row(schema::ldpx, {{"ld_cod", "000020"}, {"ld_oms", "Belgie"}, {"ld_btw", "BE"}});
    row(schema::ldpx, {{"ld_cod", "000040"}, {"ld_oms", "Nederland"}, {"ld_btw", "NL"}});
}

void CustomerDossier::TearDown()
{
    session::app().rightsOf = nullptr;
    session::app().perUser = nullptr;
    session::app().maker = false;
    framework::KeyInput::drawNumber = {};
    clock::reset();
    session::app().dossierFolder.clear();
    session::app().closeDatabase();
    // The test's own hold on the database ends before the DROP below; FORCE ends connections that
    // are still open.
    db.reset();
    if (!pgDatabase.isEmpty()) {
        try {
            data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase));
        } catch (...) { }
    }
}

qint64 CustomerDossier::row(const data::TableDef& t, std::initializer_list<std::pair<const char*, const char*>> values)
{
    data::Record r(t);
    for (auto [f, v] : values)
        r.setValue(QString::fromLatin1(f), Value(QString::fromUtf8(v)));
    return db->insertRow(t, r);
}

qint64 CustomerDossier::customer(const char* code, const char* name)
{
    return row(schema::klpx,
               {{"kl_cod", code},
                {"kl_opv", name},
                {"kl_nam", name},
                {"kl_eeg", "BE"},
                {"kl_lnd", "000020"},
                {"kl_t", "N"},
                {"kl_klstatus", "G"}});
}

// Walks the whole table and compares trimmed text, so the value must be given without outer
// blanks. Returns copies that stay usable after the session closes.
std::vector<data::Record> CustomerDossier::rows(const data::TableDef& t, const char* field, const QString& value)
{
    std::vector<data::Record> out;
    data::DataSession s(db);
    auto& a = s.select(t);
    for (a.goTop(); !a.eof(); a.skip())
        if (a.current().value(QString::fromLatin1(field)).text().trimmed() == value)
            out.push_back(a.current());
    return out;
}

// A failed start is reported but the form is still returned, so the calling test goes on.
std::unique_ptr<masterdata::customers::CustomerForm>
CustomerDossier::open(const masterdata::customers::CustomerForm::Switches& switches)
{
    auto f = std::make_unique<masterdata::customers::CustomerForm>(switches);
    EXPECT_TRUE(f->start());
    f->resize(1200, 700);
    Driver::activate(*f);
    return f;
}

void CustomerDossier::page(masterdata::customers::CustomerForm& f, const char* name)
{
    f.showPage(QString::fromLatin1(name));
}

} // namespace orv::test
