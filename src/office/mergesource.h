// The merge data of a letter: a data source is a named list of fields of a letter form, each with an
// expression over the current records of the export tables (the claim dossier and the list tables).
// build() makes the structure for one data source, language and document type; addRecord() appends one
// merge record from the tables' current rows. No widgets: the letter form positions the tables and calls.
#pragma once

#include "platform/base/value.h"
#include "platform/data/dictionary.h"
#include "platform/files/worddoc.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::office {

// One table whose current record feeds the merge; `blank` makes it contribute an empty record.
struct ExportTable {
    QString alias;
    bool blank = false;
    QString listType; // the list type of a list table; empty for the dossier tables
    bool list = false;
};

// A kind of document or list: its name shown, its code, and for a list the alias of its table.
struct TypeRow {
    QString name;
    QString code;
    QString alias;
};

// A column of the merge data.
struct MergeColumn {
    QString name;
    data::FieldType type = data::FieldType::Char;
    int width = 50;
    int decimals = 0;
    bool fromNumber = false; // the expression names a numeric field: written as text with its decimals
    bool fromDate = false; // the expression names a date field: written as a date text
};

class MergeSource {
public:
    MergeSource(data::DataSession& session, QString formName);

    // The export tables: a row per list type, then `dossiers` and `dossiers2`.
    std::vector<ExportTable> tExpTables;
    void setExportTables(const std::vector<TypeRow>& listTypes);
    // The merge fields of the last build, in definition order: (name, expression); fixed texts start with "_".
    std::vector<std::pair<QString, QString>> tExpData;

    // Builds the structure; false when no export table has fields (with a message) or the data source is
    // not defined for the form.
    bool build(const QString& dataSource, const QString& language, const QString& documentType,
               const std::vector<TypeRow>& documentTypes);
    // Appends one merge record from the current rows of the export tables.
    void addRecord(const QString& listType = {});

    [[nodiscard]] const std::vector<MergeColumn>& columns() const { return columns_; }
    // The records: per column, the value as the merge shows it.
    [[nodiscard]] const files::MergeTable& table() const { return table_; }
    // The combined source record of the last addRecord, by lower-case field name.
    [[nodiscard]] const QHash<QString, Value>& datarecord() const { return datarecord_; }

    // How a value shows in a merge column: numbers with "." and their decimals, dates as dd/mm/yyyy.
    [[nodiscard]] static QString show(const Value& v, const MergeColumn& column);

private:
    struct SourceField {
        QString name;
        data::FieldType type;
        int width;
        int decimals;
    };
    [[nodiscard]] const data::TableDef* tableOf(const QString& alias) const;
    [[nodiscard]] data::Record currentOf(const ExportTable& t) const;

    data::DataSession* session_;
    QString formName_;
    std::vector<MergeColumn> columns_;
    std::vector<std::pair<int, QString>> expressions_; // column index, expression (emptied when it fails)
    std::vector<std::pair<int, QString>> fixedTexts_; // column index, text
    files::MergeTable table_;
    QHash<QString, Value> datarecord_;
};

// The expression text with every ".name" (a field of the combined record) written as "alias.name".
QString qualifyRecordFields(const QString& expression, const QString& alias);

} // namespace orv::office
