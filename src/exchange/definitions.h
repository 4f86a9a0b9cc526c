// The import and export definitions of a table, as stored in `expimp`: one export header with its field rows
// in output order, one import header with its field rows. The engines, the editor and the runners read and
// write them only through these functions.
#pragma once

#include "platform/data/session.h"

#include <QString>
#include <vector>

namespace orv::exchange {

enum FileType { NoType = 0, FixedWidth = 1, Delimited = 2, TableFile = 3, Sheet = 4, Xml = 5 };

inline const QString standardDefinition = QStringLiteral("STANDAARD");

// The five file types as the editor's lists show them, with the extension proposed for an export file.
struct FileTypeInfo {
    int type;
    QString caption;
    QString extension;
};
const std::vector<FileTypeInfo>& fileTypes();
QString extensionOf(int type);

// A definition name as stored: upper case, filled with blanks to 20 characters.
QString definitionName(const QString& name);
// The key of a header row on tag `code`: definition + kind + table (30) + 30 blanks.
QString headerKey(const QString& definition, const QString& kind, const QString& table);

// Gives every row without a definition name the name "STANDAARD".
void nameDefinitions(data::DataSession& session);

struct ExportField {
    QString description; // ei_comment: also the column name of an output table
    QString expression; // ei_expr, or the field name of older rows without one
    int from = 0;
    int to = 0;
    QString columnType; // "C", "N" or "D" for output tables
    int width = 0;
    int decimals = 0;
};

struct ExportDefinition {
    bool exists = false;
    int type = NoType;
    QString fileName;
    QString description; // ei_tablename
    QString filter;
    QString filterForm;
    QString afterExport;
    QString separator; // one character; blank means ";", "C" one value per line
    bool ticked = false;
    bool append = false;
    bool columnHeaders = false;
    QString xmlHeader;
    QString xmlDetail;
    std::vector<ExportField> fields; // the rows in use, in stored order
};

struct ImportField {
    QString description;
    QString field; // target field, upper case
    QString expression;
    int from = 0;
    int to = 0;
    QString sourceColumn; // ei_veldnaam: the column of a table file that feeds the field
};

struct ImportDefinition {
    bool exists = false;
    int type = NoType;
    QString fileName;
    QString description;
    QString separator;
    bool emptyFirst = false; // ei_delete
    bool ticked = false;
    QString mainCode; // binding of the key: its last point-separated part is the key field
    QString mainIndex;
    QString counter; // ei_bstcode
    std::vector<ImportField> fields; // the rows in use, in stored order
};

ExportDefinition loadExport(data::DataSession& session, const QString& definition, const QString& table);
ImportDefinition loadImport(data::DataSession& session, const QString& definition, const QString& table);

// Writes both headers and replaces every field row of the definition, in one transaction. Export field rows
// of type 1 keep their columns; of the other types they are numbered by their place. Import field rows keep
// `to` only for type 1.
void saveDefinitions(data::DataSession& session, const QString& definition, const QString& table,
                     const ExportDefinition& exportSide, const ImportDefinition& importSide);

// The header rows of a kind ("ET" or "IT"), in stored order or in the order of tag `code` (by definition and
// table); `definition` empty: every name.
struct HeaderRow {
    QString definition; // as stored, 20 characters
    QString table; // trimmed
    QString description;
    bool ticked = false;
};
std::vector<HeaderRow> headers(data::DataSession& session, const QString& kind, const QString& definition,
                               bool inTagOrder);

// The work area of the definitions in this session, under an alias of its own.
data::WorkArea& definitionsArea(data::DataSession& session);

} // namespace orv::exchange
