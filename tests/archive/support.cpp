/*
 * Builds the surroundings an archive test runs in and takes them down again. SetUp turns the
 * engine names in the test parameter into two connection strings, opens the dossier database on
 * one, creates the store's tables on the other and enters both in the global application object.
 * The helpers then fill the two sides separately: add and logRow write dossier rows through db,
 * while store and storeLogged file documents over a new store connection. TearDown has to undo the
 * global settings, since they outlive the fixture object.
 */
#include "support.h"

#include "platform/base/clock.h"
#include "platform/ui/messages.h"
#include "routines/host.h"
#include "schema/all.h"
#include "schema/logs.h"
#include "session/app.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace orv::archive::test {

// Without ORV_TEST_PG the list is SQLite alone, whatever `crossed` says. With it, the plain list
// has two names and the crossed one four.
std::vector<std::string> engines(bool crossed)
{
    std::vector<std::string> out {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG")) {
        out.emplace_back("postgres");
        if (crossed)
            out.insert(out.end(), {"sqlite+postgres", "postgres+sqlite"});
    }
    return out;
}

void ArchiveTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // "sqlite", "postgres", or the dossier's engine and the store's: "postgres+sqlite".
    const QString param = QString::fromStdString(GetParam());
    const QString dossierEngine = param.section(u'+', 0, 0);
    // A single name serves both sides: "postgres" gives postgres twice, while "sqlite+postgres"
    // puts the dossier on SQLite and the store on PostgreSQL.
    const QString storeEngine = param.contains(u'+') ? param.section(u'+', 1, 1) : dossierEngine;
    pgBase_ = qEnvironmentVariable("ORV_TEST_PG");
    const auto make = [&](const QString& engine, const char* file) {
        if (engine == u"sqlite")
            return QStringLiteral("sqlite:") + dir.filePath(QString::fromLatin1(file));
        auto admin = data::openPostgres(pgBase_);
        const QString name = QStringLiteral("orva_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        // Noted once the CREATE has gone through, so TearDown drops just what this test made. The
        // parameter "postgres" leaves two names here, one for each side.
        pgDatabases_ << name;
        QString info = pgBase_;
        // The base connection string must hold a dbname= entry: that part alone is exchanged for
        // the new database, and the rest stays as given.
        info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + name);
        return QStringLiteral("postgres:") + info;
    };
    const QString dossier = make(dossierEngine, "d.db");
    storeConnection = make(storeEngine, "archief.db");
    db = data::Database::open(dossier, schema::allTables());
    db->updateAll();
    session = std::make_unique<data::DataSession>(db);
    auto& app = session::app();
    app.setDatabase(db);
    app.dossier = QStringLiteral("DEMO.DOS");
    app.dossierFolder = dir.path();
    app.programFolder = dir.path();
    app.tempFolder = dir.path() + u'/';
    app.sqlConnectionString = storeConnection;
    app.sqlConnectionStringQuorvel.clear();
    routines::host().message = [](const QString& text, int type, const QString& caption) {
        return ui::showMessage(text, static_cast<ui::MessageType>(type), caption);
    };
    auto c = openStore();
    createStoreTables(*c);
}

// The session goes before the database it was built on, and the application lets go of the
// database before db does.
void ArchiveTest::TearDown()
{
    drive.verifyMessages();
    routines::host().message = nullptr;
    session.reset();
    session::app().setDatabase(nullptr);
    db.reset();
    session::app().sqlConnectionString.clear();
    session::app().sqlConnectionStringQuorvel.clear();
    clock::reset();
    // WITH (FORCE) makes PostgreSQL end connections still open to a database, which would
    // otherwise block its drop. An exception here is swallowed, so a failed clean-up does not fail
    // the test.
    if (!pgDatabases_.isEmpty()) {
        try {
            auto admin = data::openPostgres(pgBase_);
            for (const QString& name : pgDatabases_)
                admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (...) { }
    }
}

std::unique_ptr<data::Connection> ArchiveTest::openStore() const
{
    return data::openConnection(storeTarget(storeConnection, dir.path()));
}

void ArchiveTest::add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(table);
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    db->insertRow(table, r);
}

void ArchiveTest::logRow(const QString& id, const QString& kind, const QString& number, const QDate& date,
                         const QString& relation, const char* amount, const QString& journal)
{
    // The kinds "AKF" and "AKN" get relation kind "L"; any other kind gets "K".
    const bool customer = kind != u"AKF" && kind != u"AKN";
    add(schema::archief_log,
        {{"al_id", id},
         {"al_document_type", kind},
         {"al_document_nr", number},
         {"al_document_datum", date},
         {"al_relatie_soort", customer ? "K" : "L"},
         {"al_relatie_nr", relation},
         {"al_dagboek", journal},
         {"al_bedrag", Decimal::of(amount)}});
}

qint64 ArchiveTest::store(const QString& name, const std::vector<std::pair<QString, QString>>& index,
                          const QString& text, const QByteArray& bytes, const QDateTime& at)
{
    auto c = openStore();
    StoredDocument d {name, bytes, QStringLiteral("pdf"), text, index};
    // An `at` left at its default is an invalid QDateTime and stands for the present moment.
    return storeDocument(*c, d, at.isValid() ? at : QDateTime::currentDateTime());
}

// With id "A1" both the document name and its indexkey are "A1.pdf", and 5 March 2024 is stored as
// the text "05/03/2024".
qint64 ArchiveTest::storeLogged(const QString& id, const QString& kind, const QString& number, const QDate& date,
                                const QString& relation, const QString& text)
{
    return store(id + QStringLiteral(".pdf"),
                 {{QStringLiteral("indexkey"), id + QStringLiteral(".pdf")},
                  {QStringLiteral("Maatschappij"), QStringLiteral("DEMO.DOS")},
                  {QStringLiteral("Document type"), kind},
                  {QStringLiteral("Document"), number},
                  {QStringLiteral("Klant"), relation},
                  {QStringLiteral("Datum"), date.toString(QStringLiteral("dd/MM/yyyy"))}},
                 text);
}

} // namespace orv::archive::test
