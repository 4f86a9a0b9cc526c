// Stored expressions over a data session: fields of the open work areas, variables, and the routines and
// actions the program registers. A filter typed by a user becomes a work-area filter whose SQL part runs in
// the database and whose rest is tested per row.
#pragma once

#include "platform/data/area.h"
#include "platform/data/session.h"
#include "platform/script/context.h"
#include "platform/script/expression.h"

#include <functional>
#include <map>
#include <memory>

namespace orv::script {

class DataContext : public Context {
public:
    explicit DataContext(data::DataSession& session);

    [[nodiscard]] data::DataSession& session() const { return *session_; }
    [[nodiscard]] quint64 epoch() const override;

    bool hasAlias(const QString& alias) override;
    QString currentAlias() override;
    int fieldSlot(const QString& alias, const QString& field) override;
    Value fieldValue(int slot) override;
    std::optional<Value> variable(const QString& name) override;
    void setVariable(const QString& name, const Value& value) override;
    std::optional<Value> callRoutine(const QString& name, std::span<const Value> args) override;
    Value openForm(const QString& form, std::span<const Value> args) override;
    void runLayout(const QString& layout, const LayoutRequest& request) override;
    void selectAlias(const QString& alias) override;
    void scan(const QString& alias, const Expression* condition, const std::function<bool()>& body) override;

    // What the caller adds: routines by name (before the program's own), forms by name, layouts by name.
    // Unset: no such name.
    std::function<std::optional<Value>(const QString& name, std::span<const Value> args)> routines;
    std::function<Value(const QString& form, std::span<const Value> args)> forms;
    std::function<void(const QString& layout, const LayoutRequest& request)> layouts;

    // While a filter tests a row that is not the current one, the fields of its alias read that row.
    void setRowOverride(const QString& alias, const data::Record* row);

private:
    struct Slot {
        QString alias;
        data::Area* area;
        int field;
    };
    data::DataSession* session_;
    std::vector<Slot> slots_;
    std::map<QString, Value> variables_;
    quint64 epoch_ = 1;
    QString overrideAlias_;
    const data::Record* override_ = nullptr;
};

// A filter for a work area from an expression text: the part that SQL can answer exactly goes to the
// database with its values bound, the rest is tested per row. Throws ScriptError on a malformed text.
data::Filter makeFilter(data::Area& area, const QString& text, std::shared_ptr<DataContext> context);

} // namespace orv::script
