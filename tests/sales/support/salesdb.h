// A sales database on each engine for the tests of the sales routines and screens: the tables a test
// names (every table when it names none), the messages the routines show collected instead of asked, and
// small helpers to write and read rows.
#pragma once

#include "platform/data/fixture.h"

#include "platform/base/decimal.h"
#include "platform/data/query.h"
#include "session/messages.h"

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace orv {
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toStdString();
}
} // namespace orv

namespace orv::test {

inline Decimal d(const char* text)
{
    return Decimal::of(text);
}

using Fields = std::initializer_list<std::pair<const char*, Value>>;

class SalesDatabase : public EngineTest {
protected:
    // The tables of the database; empty for every table of the program.
    explicit SalesDatabase(std::vector<const data::TableDef*> tables = {}) : tables_(std::move(tables)) { }
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] const data::Dictionary& dictionary() const { return *dictionary_; }
    // Another connection to the same database, as another workstation has.
    [[nodiscard]] std::shared_ptr<data::Database> openAgain() const;

    void add(const data::TableDef& table, Fields values);
    // The rows whose field holds the value.
    [[nodiscard]] std::vector<data::Record> rows(const data::TableDef& table, const QString& field,
                                                 const Value& value) const;
    // The first row that the condition, made over the table's columns, selects; blank values when none.
    [[nodiscard]] data::Record first(const data::TableDef& table,
                                     const std::function<data::Cond(const data::Query::TableRef&)>& where) const;
    [[nodiscard]] qint64 count(const data::TableDef& table) const;

    // What the routines showed through the message hook (each answered OK).
    QStringList messages;

private:
    std::vector<const data::TableDef*> tables_;
    const data::Dictionary* dictionary_ = nullptr;
    session::MessageHook previousHook_;
    std::mutex messagesLock_;
};

} // namespace orv::test
