// What a report reads: its rows (a cursor), the caller's named values and arrays, and the current
// rows of other tables. The data layer binds its cursors to RowSource; the engine never writes.
#pragma once

#include "platform/base/value.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace orv::report {

// A cursor the engine walks once or twice per run (twice when a layout prints the page count).
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    [[nodiscard]] virtual bool eof() const = 0;
    // The value of a field of the current row; nullopt when the source has no such field.
    // Names compare without regard to case.
    [[nodiscard]] virtual std::optional<Value> field(const QString& name) const = 0;
    // Every field name, so that the engine can keep the previous row for group footers.
    [[nodiscard]] virtual QStringList fieldNames() const = 0;
    // The current row's value of the field at a place in fieldNames(): group footers and the summary show the
    // last row of their group after the cursor has moved on.
    [[nodiscard]] virtual Value value(int field) const;
    // The rows a walk from first() visits; by default they are walked and counted.
    [[nodiscard]] virtual qint64 count();
    // Until said again, only the fields of these names (in small letters) are read: a source may leave the
    // others blank. None: any field may be read.
    virtual void readOnly(const std::optional<QSet<QString>>& names) { static_cast<void>(names); }
    // What the walks after the next one read, so that a source that can walk the same rows again reads them
    // already; null: nothing is known of them.
    virtual void readLater(const QSet<QString>* names) { static_cast<void>(names); }
};

// Everything a run hands to the layout's expressions besides its own variables.
struct RunData {
    RowSource* rows = nullptr; // the print cursor; none prints one pass of bands
    QString alias; // the cursor's own name for "alias.field"
    QHash<QString, Value> values; // named values, such as the copy being printed
    QHash<QString, std::vector<Value>> arrays; // arrays, indexed from 1 in expressions
    QHash<QString, const RowSource*> tables; // current rows of other tables, by alias
};

// Rows held in memory: test cursors, and small cursors that a caller builds itself.
class MemoryRowSource : public RowSource {
public:
    explicit MemoryRowSource(QStringList names, std::vector<std::vector<Value>> rows = {});
    void append(std::vector<Value> row);

    void first() override { pos_ = 0; }
    void next() override
    {
        if (pos_ < rows_.size())
            ++pos_;
    }
    [[nodiscard]] bool eof() const override { return pos_ >= rows_.size(); }
    [[nodiscard]] std::optional<Value> field(const QString& name) const override;
    [[nodiscard]] QStringList fieldNames() const override { return names_; }
    [[nodiscard]] Value value(int field) const override;
    [[nodiscard]] qint64 count() override { return static_cast<qint64>(rows_.size()); }

private:
    QStringList names_;
    std::vector<std::vector<Value>> rows_;
    std::size_t pos_ = 0;
};

} // namespace orv::report
