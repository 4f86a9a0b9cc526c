// A complete Context held in memory: aliases with rows, variables, properties, routines, forms and layouts.
// For tests, and for hosts that hand a stored text a few values of their own.
#pragma once

#include "platform/script/context.h"

#include <QHash>
#include <vector>

namespace orv::script {

class MemoryContext : public Context {
public:
    using Function = std::function<Value(std::span<const Value>)>;
    using LayoutFunction = std::function<void(const QString& layout, const LayoutRequest&)>;

    // An alias with its field names and rows (row-major, one value per field). The first alias becomes current.
    void addAlias(const QString& alias, const QStringList& fields, std::vector<std::vector<Value>> rows);
    // The current row of an alias, 0-based; the row count means "past the last row" (fields read as .NULL.).
    void setRow(const QString& alias, int row);
    [[nodiscard]] int row(const QString& alias) const;

    void addRoutine(const QString& name, Function f);
    void addForm(const QString& name, Function f);
    void addLayout(const QString& name, LayoutFunction f);

    // Properties by dotted path ("thisform.caption"). A one-name path is looked up under the implicit object.
    void setImplicitObject(const QString& dottedPath);
    void defineProperty(const QString& dottedPath, const Value& value);
    void releaseVariable(const QString& name);

    quint64 epoch() const override { return epoch_; }
    bool hasAlias(const QString& alias) override;
    QString currentAlias() override;
    int fieldSlot(const QString& alias, const QString& field) override;
    Value fieldValue(int slot) override;
    std::optional<Value> variable(const QString& name) override;
    void setVariable(const QString& name, const Value& value) override;
    std::optional<Value> property(const QStringList& path) override;
    bool setProperty(const QStringList& path, const Value& value) override;
    std::optional<Value> callRoutine(const QString& name, std::span<const Value> args) override;
    Value openForm(const QString& form, std::span<const Value> args) override;
    void runLayout(const QString& layout, const LayoutRequest& request) override;
    void selectAlias(const QString& alias) override;
    void scan(const QString& alias, const Expression* condition, const std::function<bool()>& body) override;

private:
    struct Table {
        QString name;
        QStringList fields;
        std::vector<std::vector<Value>> rows;
        int row = 0;
    };
    int tableIndex(const QString& alias) const;
    QString propertyKey(const QStringList& path) const;

    std::vector<Table> tables_;
    int current_ = -1;
    QHash<QString, Value> variables_;
    QHash<QString, Value> properties_;
    QString implicit_;
    QHash<QString, Function> routines_;
    QHash<QString, Function> forms_;
    QHash<QString, LayoutFunction> layouts_;
    quint64 epoch_ = 1;
};

} // namespace orv::script
