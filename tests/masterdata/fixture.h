// A small dossier for the master-data screens: a database with every table of the program, the lookups
// and forms registered, and key numbering wired as the start-up wires it.
#pragma once

#include "driver.h"
#include "platform/data/database.h"
#include "platform/data/session.h"

#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

namespace orv::test {

class Dossier : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a row with these field values; returns its record number.
    qint64 add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values);
    // The row of the table whose tag key is `key`, read afresh; nullopt when none (deleted rows hidden).
    std::optional<data::Record> find(const data::TableDef& table, const data::Tag& tag, const QString& key);
    qint64 count(const data::TableDef& table);
    // Opens a registered form with its arguments and makes it the active window.
    ui::FormWindow* open(const QString& name, std::vector<Value> args = {});

    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

} // namespace orv::test
