// The calculation file of a claim dossier for the damage-calculation program: the dossier's calculation
// fields and lines as "@" items, written out and read back into the dossier.
#pragma once

#include "claims/fieldmap.h"
#include "claims/record.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace orv::data {
class DataSession;
}

namespace orv::claims {

// Takes the first item off `text` (which must begin with "@"): its code and value, trimmed. False, with
// both empty, when the text does not begin with an item. `raw` gets the value with its blanks, as the parts of
// a calculation line stand at fixed positions in it.
bool readkey(QString& text, QString& code, QString& value, QString* raw = nullptr);

class Infopad {
public:
    // `separator` is the workstation's decimal sign, in which amounts are written and also read.
    Infopad(data::DataSession& session, FieldMap map, QChar separator);

    // The text of the dossier: its key, the calculation fields of the map and the calculation lines.
    QString make(const ClaimRecord& dossier);
    // Reads a text back into its dossier and replaces the dossier's calculation lines; false when nothing
    // was stored.
    bool read(const QString& text);

    [[nodiscard]] const QStringList& shown() const { return shown_; }
    QDate today = QDate::currentDate();

private:
    void show(const QString& text);
    QString number(const QString& raw) const; // a read amount with a point

    data::DataSession& session_;
    FieldMap map_;
    QChar separator_;
    QStringList shown_;
};

} // namespace orv::claims
