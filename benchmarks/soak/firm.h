// The soak test's shared firm and its figures: a few customers and articles on which eight workstations
// enter delivery notes and invoices, convert notes into invoices and transfer invoices to the bookkeeping.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/database.h"
#include "sales/transfer/transfer.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace orv::soak {

// Every article starts with this stock; the soak never sells that much.
inline const Decimal kOpeningStock = Decimal(100000);
inline constexpr int kArticles = 12;
inline constexpr int kCustomers = 4;

// "A01" .. "A12"; A01 carries returnable empties.
QString articleCode(int i);
QString customerCode(int i);

// The database target of the soak on the engine ("sqlite" or "postgres") in the folder: a dossier file in
// it, or a database of its own on the server that ORV_TEST_PG names.
QString target(const QString& engine, const QString& folder);
// Opens the database with every table of the program.
std::shared_ptr<data::Database> open(const QString& target);

// Makes the tables and the firm in an empty database; on PostgreSQL the database is made first.
void prepare(const QString& engine, const QString& folder);
// The settings every workstation uses (in memory: they live in a settings file in a dossier).
void applySettings();
sales::TransferSettings transferSettings(const QString& programFolder);

} // namespace orv::soak
