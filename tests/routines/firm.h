// A small firm's dossier for the routines over the declared tables: articles, compositions, customers,
// currencies, stock, purchasing, projects and bookkeeping, on each engine.
#pragma once

#include "platform/data/fixture.h"

#include <initializer_list>
#include <ostream>
#include <utility>

namespace orv {
// Amounts read as numbers in failure messages.
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toStdString();
}
} // namespace orv

namespace orv::test {

// The declared tables that the firm's database holds.
const data::Dictionary& firmDictionary();

class FirmTest : public EngineTest {
protected:
    void SetUp() override;

    // Appends a row with the named fields set; returns its record number.
    qint64 add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values);
    // The row found by the key on the tag (exact), or a blank record when there is none.
    data::Record row(const data::TableDef& table, const data::Tag& tag, const QString& key);
    // The live rows of a table in record order.
    std::vector<data::Record> rows(const data::TableDef& table);
};

// A row's value by field name, for short expectations.
inline Decimal num(const data::Record& r, const char* field)
{
    return r.value(QString::fromLatin1(field)).number();
}
inline QString txt(const data::Record& r, const char* field)
{
    return r.value(QString::fromLatin1(field)).text();
}

} // namespace orv::test
