// A dossier with the tables of the customer screens, a few code rows and a fixed clock; on PostgreSQL too
// when the test environment names a server.
#pragma once

#include "driver.h"

#include "framework/keyinput.h"
#include "masterdata/customers/customerform.h"
#include "platform/base/clock.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/app.h"

#include <QTemporaryDir>

namespace orv::test {

// The engines a test runs on: SQLite, and PostgreSQL when ORV_TEST_PG names a server.
std::vector<std::string> customerEngines();

// The parameter is the engine ("sqlite" or "postgres").
class CustomerDossier : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Inserts a row given as field names and texts.
    qint64 row(const data::TableDef& t, std::initializer_list<std::pair<const char*, const char*>> values);
    qint64 customer(const char* code, const char* name);
    // The stored rows of a table whose field equals the value.
    std::vector<data::Record> rows(const data::TableDef& t, const char* field, const QString& value);
    // The customer form, shown and active.
    std::unique_ptr<masterdata::customers::CustomerForm>
    open(const masterdata::customers::CustomerForm::Switches& switches = {});
    static void page(masterdata::customers::CustomerForm& f, const char* name);

    QTemporaryDir dir;
    QString pgDatabase;
    std::shared_ptr<data::Database> db;
    Driver drive;
    int drawn = 0;
};

} // namespace orv::test
