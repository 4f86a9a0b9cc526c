// The claims platform's field map as the link and its editor hold it: one row per platform field, in the
// stored order. The editor works on a list of rows and saves it whole; the link reads the rows of an edition.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::claims {

struct FieldMapRow {
    QString oms;
    QString expr;
    QString informnr; // up to four characters, compared padded
    int maxlen = 0;
    bool exportRow = false;
    bool verplicht = false;
    int blok = 0;
    int vanpos = 0;
    int totpos = 0;
    bool importRow = false;
    QString impfunctie;
    QString impveld;
    // "J" or "N" in the claim-dossier edition; a relation letter ("V", "E", "M") in the repair-project one.
    QString infrelatie = QStringLiteral("N");
    QString expiff;
    bool doorsturenleeg = false;
    QString infrelatienaam;
    bool audatex = false;
    bool infupdleeg = false;
    QString impiff;
    bool datumJjmmdd = false;
    // Not edited in the row dialog; kept with the row and written back as it is.
    bool mldleeg = false;

    // The import target: the import field, else the expression.
    [[nodiscard]] QString target() const { return impveld.trimmed().isEmpty() ? expr.trimmed() : impveld.trimmed(); }
    [[nodiscard]] bool isRelation() const { return infrelatie.trimmed().toUpper() == QLatin1String("J"); }
    bool operator==(const FieldMapRow&) const = default;
};

using FieldMap = std::vector<FieldMapRow>;

// Every row of the table, in stored order.
FieldMap loadFieldMap(data::DataSession& session);
// Replaces the table by the rows in list order (their position from 1 as the order) in one transaction:
// on any failure the table keeps what it held and the error is raised.
void saveFieldMap(data::DataSession& session, const FieldMap& rows);

// The row whose platform number equals `code` padded to four characters; the last such row.
std::optional<FieldMapRow> findField(const FieldMap& map, const QString& code);
// The index of the last row whose number equals `code` padded to four; -1 without a match or for an empty code.
int searchField(const FieldMap& map, const QString& code);
// The last position a dialog proposes when the first position changes: first + maximum length - 1 while the
// last is still 0, else the last as it stands.
int proposedLastPosition(int first, int maxlen, int last);

} // namespace orv::claims
