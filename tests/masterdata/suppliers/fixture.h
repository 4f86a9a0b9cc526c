// A dossier with the tables of the supplier screens, a few code rows and a fixed clock.
#pragma once

#include "driver.h"

#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "schema/codes.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace orv::test {

// Each test gets its own database, and engine() decides in SetUp where it lies. The session, the
// clock and the number source are process-wide, so TearDown has to undo them for the next test.
class SupplierDossier : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString target = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db"));
        if (engine() == "postgres") {
            // A database of its own on the shared throw-away server.
            const QString base = qEnvironmentVariable("ORV_TEST_PG");
            // The remainder keeps the random part to at most 11 digits; a name per test keeps runs
            // on one server apart. The member is set before the CREATE, so TearDown also tries the
            // drop when creation fails.
            pgDatabase = QStringLiteral("orvlv_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
            data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase));
            QString info = base;
            // Only the dbname part is swapped, so ORV_TEST_PG must hold one in key=value form:
            // "host=h dbname=main" becomes "host=h dbname=orvlv_123".
            info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgDatabase);
            target = QStringLiteral("postgres:") + info;
        }
        db = data::Database::open(target);
        db->updateAll();
        session::app().setDatabase(db);
        session::app().dossierFolder = dir.path();
        session::app().user = QStringLiteral("JD");
        session::app().userName = QStringLiteral("JAN");
        // File names and log lines carry this moment, which lets tests compare them literally.
        clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)));
        // Numbers run 1, 2, 3 whatever the series or width, without leading zeros. The lambda
        // holds this fixture's pointer, so it must be cleared before the fixture is gone.
        framework::KeyInput::drawNumber = [this](const QString&, int) { return QString::number(++drawn); };
        code(schema::ldpx, {{"ld_cod", "000020"}, {"ld_oms", "Belgie"}, {"ld_btw", "BE"}});
        code(schema::ldpx, {{"ld_cod", "000040"}, {"ld_oms", "Nederland"}, {"ld_btw", "NL"}});
    }
    void TearDown() override
    {
        framework::KeyInput::drawNumber = {};
        clock::reset();
        session::app().dossierFolder.clear();
        session::app().closeDatabase();
        // The fixture lets go of its own handle before the drop; FORCE ends connections that still
        // linger. The drop runs over the base connection because PostgreSQL refuses to drop the
        // database one is connected to.
        db.reset();
        if (!pgDatabase.isEmpty()) {
            // A failed clean-up is swallowed so that it does not turn a passed test into a
            // failure.
            try {
                data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                    ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase));
            } catch (...) { }
        }
    }
    // The engine the dossier lies on: "sqlite", or "postgres" in the tests run on both.
    [[nodiscard]] virtual std::string engine() const { return "sqlite"; }

    qint64 code(const data::TableDef& t, std::initializer_list<std::pair<const char*, const char*>> values)
    {
        data::Record r(t);
        for (auto [f, v] : values)
            r.setValue(QString::fromLatin1(f), Value(QString::fromUtf8(v)));
        return db->insertRow(t, r);
    }
    // The country code refers to the "Belgie" row that SetUp adds, so this is to be called after
    // it.
    qint64 supplier(const char* cod, const char* name)
    {
        return code(schema::lvpx,
                    {{"lv_cod", cod},
                     {"lv_opv", name},
                     {"lv_nam", name},
                     {"lv_eeg", "BE"},
                     {"lv_lnd", "000020"},
                     {"lv_lvstatus", "G"}});
    }
    // The stored rows of a table whose field equals the value.
    std::vector<data::Record> rows(const data::TableDef& t, const char* field, const QString& value)
    {
        // Reads the whole table and compares trimmed text, so padding in the stored field does not
        // matter but outer spaces in the wanted value would prevent a match. No order is set;
        // callers that need one sort the result.
        std::vector<data::Record> out;
        data::DataSession s(db);
        auto& a = s.select(t);
        for (a.goTop(); !a.eof(); a.skip())
            if (a.current().value(QString::fromLatin1(field)).text().trimmed() == value)
                out.push_back(a.current());
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    Driver drive;
    int drawn = 0;
    // Stays empty on SQLite, which tells TearDown that there is nothing to drop.
    QString pgDatabase;
};

// "sqlite" always, "postgres" when ORV_TEST_PG names a server.
inline std::vector<std::string> engines()
{
    std::vector<std::string> out {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        out.emplace_back("postgres");
    return out;
}

// The supplier dossier on each engine.
class SupplierEngines : public SupplierDossier, public ::testing::WithParamInterface<std::string> {
protected:
    // The base SetUp calls this virtually, so the test parameter picks the database.
    [[nodiscard]] std::string engine() const override { return GetParam(); }
};

} // namespace orv::test
