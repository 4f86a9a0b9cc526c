// A small firm's tables and a database on each engine, for the data-layer tests.
#pragma once

#include "platform/data/database.h"
#include "platform/data/session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orv::test {

struct Klant : data::TableDef {
    Klant() : TableDef("tst_klant", "Klanten") { }
    data::TextField code = text("code", 6, "Code");
    data::TextField naam = text("naam", 30, "Naam");
    data::NumField saldo = number("saldo", 12, 2, "Saldo");
    data::DateField datum = date("datum", "Datum");
    data::BoolField actief = logical("actief", "Actief");
    data::TextField memo_ = memo("opm", "Opmerking");
    data::Tag byCode = uniqueTag("code", {code}, true);
    data::Tag byNaam = tag("naam", {upper(naam)});
    data::Tag byDatum = tag("datum", {datum, code});
    data::Tag actieven = [this] {
        auto t = tag("actief", {upper(naam)});
        where(t, actief, data::TagCondition::Op::Equal, true);
        return t;
    }();
};

struct Order : data::TableDef {
    Order() : TableDef("tst_order", "Orders") { }
    data::TextField nr = text("nr", 8, "Nummer");
    data::TextField klant = text("klant", 6, "Klant");
    data::NumField bedrag = number("bedrag", 12, 2, "Bedrag");
    data::Tag byNr = primaryTag("nr", {nr});
    data::Tag byKlant = tag("klant", {klant});
};

// A code table, kept in memory.
struct Land : data::TableDef {
    Land() : TableDef("tst_land", "Landen") { keepInMemory(); }
    data::TextField code = text("code", 3, "Code");
    data::TextField naam = text("naam", 30, "Naam");
    data::Tag byCode = primaryTag("code", {code});
};

const Klant& klant();
const Order& order();
const Land& land();
const data::Dictionary& testDictionary();

// Where the tests run: "sqlite" always, "postgres" when ORV_TEST_PG names a server.
std::vector<std::string> engines();

class EngineTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    // A connection text for this test's own database on the engine under test.
    QString target() const { return target_; }
    std::shared_ptr<data::Database> openDb() const;

    std::shared_ptr<data::Database> db;
    std::unique_ptr<data::DataSession> session;

private:
    QTemporaryDir dir_;
    QString target_;
    QString pgSchema_;
};

// The integer in the first column of the first row of a query; -1 when it gives no row.
qint64 scalar(data::Database& db, const QString& sql);

// Adds a customer row through the session's work area; returns its record number.
qint64 addKlant(data::DataSession& s, const QString& code, const QString& naam, const char* saldo = "0",
                bool actief = true, QDate datum = {});
// Adds an order row through the session's work area.
void addOrder(data::DataSession& s, const QString& nr, const QString& klantCode, const char* bedrag = "0");

} // namespace orv::test
