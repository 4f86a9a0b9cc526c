// A claim dossier as the link handles it: the row of `dossiers` and the row of `dossiers2` of one code,
// reached together by field name, and the evaluation of field-map expressions on it. In an expression a
// name written with a leading point (".ds_vplaat") is a field of the dossier.
#pragma once

#include "platform/base/value.h"
#include "platform/data/record.h"

#include <QString>
#include <functional>

namespace orv::claims {

class ClaimRecord {
public:
    ClaimRecord(); // blank rows of both tables
    ClaimRecord(data::Record main, data::Record expertise);

    [[nodiscard]] bool has(const QString& field) const;
    // The field's value; a null value for a name of neither table.
    [[nodiscard]] Value value(const QString& field) const;
    [[nodiscard]] QString text(const QString& field) const { return value(field).text().trimmed(); }
    // False for a name of neither table.
    bool setValue(const QString& field, const Value& v);
    [[nodiscard]] QString code() const { return text(QStringLiteral("ds_code")); }

    [[nodiscard]] const data::Record& main() const { return main_; }
    [[nodiscard]] const data::Record& expertise() const { return expertise_; }

private:
    data::Record main_;
    data::Record expertise_;
};

// Evaluates expressions and conditions of the field map on a dossier. Failures raise orv::Error (or the
// script's error) with a text the user can read.
class Evaluator {
public:
    using Routine = std::function<Value(std::span<const Value>)>;
    explicit Evaluator(ClaimRecord& record) : record_(record) { }
    // A routine that expressions may call, such as the link's own import functions.
    void addRoutine(const QString& name, Routine routine);

    Value evaluate(const QString& expression);
    // An empty condition holds.
    bool holds(const QString& condition);
    // Stores a value into a target expression: a dossier field (".ds_vplaat" or "ds_vplaat").
    void assign(const QString& target, const Value& v);

private:
    ClaimRecord& record_;
    std::vector<std::pair<QString, Routine>> routines_;
};

// The field name of a target expression: ".ds_vplaat" gives "ds_vplaat"; empty when it names no field.
QString fieldOfTarget(const QString& target);

} // namespace orv::claims
