// A dossier on each engine with the shell's settings tables, and the application state reset around
// every test.
#pragma once

#include "platform/data/database.h"
#include "platform/data/session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orv::test {

// Where the tests run: "sqlite" always, "postgres" when ORV_TEST_PG names a server.
std::vector<std::string> engines();

// Puts the application object back as a fresh run has it, with its folders in `folder`.
void resetApp(const QString& folder);

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QTemporaryDir dir;
};

class EngineTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<data::Database> db;
    std::unique_ptr<data::DataSession> session;
    QTemporaryDir dir;

private:
    QString pgDatabase_;
};

} // namespace orv::test
