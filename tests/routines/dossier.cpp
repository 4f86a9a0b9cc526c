/*
 * Gives a test a database of its own on one engine and removes it afterwards. The constructor
 * settles one target string, and openAgain builds each connection from it, so a second connection
 * reaches the same data. The fixture lends the first connection to the application object for the
 * length of a test.
 */
#include "dossier.h"

#include "schema/all.h"
#include "session/app.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace orv::test {

std::vector<std::string> dossierEngines()
{
    std::vector<std::string> out {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        out.emplace_back("postgres");
    return out;
}

Dossier::Dossier(const std::string& engine)
{
    if (engine == "sqlite") {
        target_ = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("dossier.db"));
    } else {
        const QString base = qEnvironmentVariable("ORV_TEST_PG");
        pgDatabase_ = QStringLiteral("orvr_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
        data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase_));
        QString info = base;
        // The server string must hold a dbname= part, as only that is swapped: "host=h dbname=a"
        // becomes "host=h dbname=orvr_5".
        info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgDatabase_);
        target_ = QStringLiteral("postgres:") + info;
    }
    db = openAgain();
    session = std::make_unique<data::DataSession>(db);
}

Dossier::~Dossier()
{
    // The session works on the connection, so it goes first, and both go before the database is
    // dropped.
    session.reset();
    db.reset();
    if (!pgDatabase_.isEmpty()) {
        try {
            // PostgreSQL can't drop the database a connection is on, hence the base one; FORCE
            // ends connections that openAgain left behind. An exception must not leave a
            // destructor.
            data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
        } catch (...) { }
    }
}

void Dossier::create(std::initializer_list<const data::TableDef*> tables)
{
    for (const data::TableDef* t : tables)
        db->updateStructure(*t);
}

std::shared_ptr<data::Database> Dossier::openAgain() const
{
    return data::Database::open(target_, schema::allTables());
}

void DossierTest::SetUp()
{
    dossier = std::make_unique<Dossier>(GetParam());
    session::app().setDatabase(dossier->db);
}

void DossierTest::TearDown()
{
    session::app().closeDatabase();
    dossier.reset();
}

} // namespace orv::test
