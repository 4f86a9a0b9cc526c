// The archive's fixture: a dossier database with the program's tables and a document store, each on the
// engine under test (a database of its own on the throw-away PostgreSQL server, else SQLite files in a
// temporary folder); the routines' messages go through the message seam that the driver answers.
#pragma once

#include "archive/store.h"
#include "driver.h"
#include "platform/data/database.h"
#include "platform/data/session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orv::archive::test {

// The engines of dossier and store: the same one, and with `crossed` also each with the other's store.
std::vector<std::string> engines(bool crossed = false);

class ArchiveTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a row to a dossier table by field names.
    void add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values);
    // A log row of a filed document.
    void logRow(const QString& id, const QString& kind, const QString& number, const QDate& date,
                const QString& relation, const char* amount = "0", const QString& journal = {});
    // A stored document with its index values; its id.
    qint64 store(const QString& name, const std::vector<std::pair<QString, QString>>& index, const QString& text = {},
                 const QByteArray& bytes = "%PDF-1.4 test", const QDateTime& at = {});
    // A stored invoice as the print files it: indexkey, Maatschappij, kind, number, customer, date.
    qint64 storeLogged(const QString& id, const QString& kind, const QString& number, const QDate& date,
                       const QString& relation, const QString& text = {});
    [[nodiscard]] std::unique_ptr<data::Connection> openStore() const;

    QTemporaryDir dir;
    QString storeConnection; // the store's connection string, as the start-up file names it
    std::shared_ptr<data::Database> db;
    std::unique_ptr<data::DataSession> session;
    orv::test::Driver drive;

private:
    QStringList pgDatabases_;
    QString pgBase_;
};

} // namespace orv::archive::test
