// A record as the link handles it: a claim dossier's row of `dossiers` and row of `dossiers2` of one code,
// reached together by field name, or a repair project's row; and the evaluation of field-map expressions on
// it. In an expression a name written with a leading point (".ds_vplaat") is a field of the record.
#pragma once

#include "claims/fieldmap.h"
#include "platform/base/value.h"
#include "platform/data/record.h"

#include <QString>
#include <functional>
#include <span>
#include <vector>

namespace orv::claims {

class ClaimRecord {
public:
    ClaimRecord(); // blank rows of both dossier tables
    ClaimRecord(data::Record main, data::Record expertise);
    // A record of one row (a repair project).
    explicit ClaimRecord(data::Record only);

    [[nodiscard]] bool has(const QString& field) const;
    // The field's value; a null value for a name of neither table.
    [[nodiscard]] Value value(const QString& field) const;
    [[nodiscard]] QString text(const QString& field) const { return value(field).text().trimmed(); }
    // False for a name of neither table.
    bool setValue(const QString& field, const Value& v);
    [[nodiscard]] QString code() const { return text(QStringLiteral("ds_code")); }

    [[nodiscard]] const data::Record& main() const { return rows_.front(); }
    [[nodiscard]] const data::Record& expertise() const { return rows_.back(); }
    [[nodiscard]] const std::vector<data::Record>& rows() const { return rows_; }

private:
    std::vector<data::Record> rows_;
};

// Evaluates expressions and conditions of the field map on a dossier. Failures raise orv::Error (or the
// script's error) with a text the user can read.
class Evaluator {
public:
    using Routine = std::function<Value(std::span<const Value>)>;
    explicit Evaluator(ClaimRecord& record) : record_(record) { }
    // A routine that expressions may call, such as the link's own import functions.
    void addRoutine(const QString& name, Routine routine);
    // A row that expressions may name by its alias ("klpx.kl_nam"), such as the customer of a project.
    void addRow(const QString& alias, const data::Record& row);

    Value evaluate(const QString& expression);
    // An empty condition holds.
    bool holds(const QString& condition);
    // Stores a value into a target expression: a dossier field (".ds_vplaat" or "ds_vplaat").
    void assign(const QString& target, const Value& v);

private:
    ClaimRecord& record_;
    std::vector<std::pair<QString, Routine>> routines_;
    std::vector<std::pair<QString, data::Record>> rows_;
};

// The check before a record is sent, over the rows of `map` that must be filled (`verplicht`) or that warn
// when empty (`mldleeg`) and have an expression, evaluated on `record`. With empty mandatory fields `refuse`
// is given the message that names them, each on a line of its own, and the answer is false; with only
// warned ones empty the user is asked whether to go on. A row whose expression cannot be evaluated is named
// to `invalid` and left out. `head` names the record and ends in two line breaks.
bool fieldsFilled(const FieldMap& map, const ClaimRecord& record, const QString& head,
                  const std::function<void(const QString& text)>& invalid,
                  const std::function<void(const QString& text)>& refuse);

// The field name of a target expression: ".ds_vplaat" gives "ds_vplaat"; empty when it names no field.
QString fieldOfTarget(const QString& target);

} // namespace orv::claims
