// A small shop on each engine for the counter and warehouse rules: euro and dollar, beer at 21 % and juice
// at 6 %, a few articles in stock, the counter customer and two registers.
#pragma once

#include "sales/support/salesdb.h"

#include "platform/data/record.h"

namespace orv::test {

class CounterDatabase : public SalesDatabase {
protected:
    void SetUp() override;
    void TearDown() override;

    // An article of group DRK with its book stock and actual stock.
    void article(const QString& code, const char* price, const QString& vat, const char* stock = "100");
    // A ticket header; returns its record number.
    qint64 ticket(const QString& number, const QDate& date, int payment, const QString& currency = "EUR",
                  const QString& register_ = "KASSA1");
    void ticketLine(const QString& number, int line, const QString& code, const char* quantity, const char* price,
                    const QString& vat = {}, const char* discount = "0");
    // The stored row whose field holds the value, as a row of its table (to be changed and written back).
    [[nodiscard]] data::Record stored(const data::TableDef& table, const data::TextField& field,
                                      const QString& value) const;
    // The article's row.
    [[nodiscard]] data::Record articleRow(const QString& code) const;
    [[nodiscard]] Decimal stock(const QString& code) const;
};

} // namespace orv::test
