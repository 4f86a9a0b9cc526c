// A firm for the article screens on each engine: SQLite always, PostgreSQL when ORV_TEST_PG names a
// server. Every table of the program, the forms registered, numbering wired as at start-up, a fixed day.
#pragma once

#include "driver.h"
#include "platform/data/database.h"
#include "platform/data/session.h"

#include <QTemporaryDir>
#include <initializer_list>
#include <string>
#include <utility>

namespace orv::test {

std::vector<std::string> articleEngines();

class ArticleFirm : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Another workstation's connection to the same dossier.
    [[nodiscard]] std::shared_ptr<data::Database> otherWorkstation() const;
    qint64 add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values);
    // The stored row of the tag's key, read afresh.
    std::optional<data::Record> find(const data::TableDef& table, const data::Tag& tag, const QString& key);
    // Opens a registered form and makes it the active window.
    ui::FormWindow* open(const QString& name, std::vector<Value> args = {});

    QTemporaryDir dir;
    QString target;
    QString pgDatabase;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

} // namespace orv::test
