// Layouts evaluate their expressions in the stored-expression language, and print the rows of a work area
// or a cursor.
#pragma once

#include "platform/data/area.h"
#include "platform/report/expression.h"
#include "platform/report/source.h"

#include <QHash>

#include <functional>
#include <span>

namespace orv::report {

class ScriptEvaluator : public Evaluator {
public:
    // Routines of this run the layouts may call by name, before the program's own (script::setProgramRoutines).
    using Routines = std::function<std::optional<Value>(const QString& name, std::span<const Value> args)>;
    explicit ScriptEvaluator(Routines routines = {}) : routines_(std::move(routines)) { }
    [[nodiscard]] std::unique_ptr<CompiledExpression> compile(const QString& text) override;

private:
    Routines routines_;
};

// The rows of an area as the engine reads them, from its first visible row on.
class AreaRowSource : public RowSource {
public:
    explicit AreaRowSource(data::Area& area) : area_(area) { }
    void first() override { area_.goTop(); }
    void next() override { area_.skip(1); }
    [[nodiscard]] bool eof() const override { return area_.eof(); }
    [[nodiscard]] std::optional<Value> field(const QString& name) const override;
    [[nodiscard]] QStringList fieldNames() const override;
    [[nodiscard]] Value value(int field) const override { return area_.value(field); }
    // The area counts its rows itself: a cursor that streams its rows counts them without reading them.
    [[nodiscard]] qint64 count() override { return area_.count(); }
    void readOnly(const std::optional<QSet<QString>>& names) override;
    void readLater(const QSet<QString>* names) override;

private:
    // The area's fields, marked where they have one of these names.
    [[nodiscard]] std::vector<bool> marked(const QSet<QString>& names) const;

    data::Area& area_;
    // Where each name asked for lies in the area's table: a layout asks for the same few fields on
    // every row. Found again when the area's table is another one or has gained fields.
    mutable const data::TableDef* indexedTable_ = nullptr;
    mutable size_t indexedFields_ = 0;
    mutable QHash<QString, int> indexes_;
};

} // namespace orv::report
