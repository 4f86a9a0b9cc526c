// A dossier's database for the routine tests, on SQLite and, when ORV_TEST_PG names a server, on
// PostgreSQL; only the tables a test names are created.
#pragma once

#include "platform/data/database.h"
#include "platform/data/session.h"

#include "platform/net/servers.h" // also readable QString values in failure messages

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>

namespace orv::test {

std::vector<std::string> dossierEngines();

class Dossier {
public:
    explicit Dossier(const std::string& engine);
    ~Dossier();
    Dossier(const Dossier&) = delete;
    Dossier& operator=(const Dossier&) = delete;

    void create(std::initializer_list<const data::TableDef*> tables);
    [[nodiscard]] const QString& target() const { return target_; }
    // Another connection to the same database, as another workstation has.
    [[nodiscard]] std::shared_ptr<data::Database> openAgain() const;

    std::shared_ptr<data::Database> db;
    std::unique_ptr<data::DataSession> session;

private:
    QTemporaryDir dir_;
    QString target_;
    QString pgDatabase_;
};

// A test on each engine, with the dossier also installed as the application's database.
class DossierTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    data::DataSession& s() { return *dossier->session; }

    std::unique_ptr<Dossier> dossier;
};

} // namespace orv::test
