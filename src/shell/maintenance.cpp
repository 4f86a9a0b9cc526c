/*
 * Brings the dossier folders of an installation up to the program's dictionary and reports how one
 * database differs from it. For each dossier the stamp comparison decides whether there is work;
 * then come opening, copying the metadata and updating the structures, in that order, and each
 * outcome becomes a status text in the list handed to the callbacks. The check only collects
 * differences and turns them into one message.
 */
#include "shell/maintenance.h"

#include "platform/os/paths.h"
#include "schema/all.h"
#include "shell/dossier.h"
#include "shell/metadata.h"
#include "shell/sessionfiles.h"
#include "shell/update.h"

#include <QDir>

namespace orv::shell {

std::vector<DossierStatus> updateAllDossiers(const QString& programFolder, bool skipStandardTables,
                                             const std::function<void(const QString&)>& step,
                                             const std::function<void(const std::vector<DossierStatus>&)>& changed)
{
    schema::allTables();
    const ProgramUpdate update(programFolder);
    // An update that fails verify() is not installed, and the dossiers are still handled with what
    // the program folder holds.
    if (update.waiting() && update.verify())
        update.install();

    QStringList names = listDossiers(programFolder);
    names.sort(Qt::CaseInsensitive);
    std::vector<DossierStatus> out;
    for (const QString& name : names) {
        // The row goes in with a blank status, so `changed` shows the dossier before its work
        // starts. The reference is taken after push_back, because growing the vector invalidates
        // earlier ones.
        out.push_back({name, {}});
        DossierStatus& row = out.back();
        if (step)
            step(QStringLiteral("Aanpassen dossier ") + name);
        if (changed)
            changed(out);
        const QString folder = os::resolvePath(programFolder, name);
        // Also false when the program folder has no stamp file, so such a dossier gets the
        // "already done" text too.
        if (!metadataNewer(programFolder, folder)) {
            row.status = QString::fromLatin1(updateAlreadyDone);
        } else {
            // A std::exception ends only this dossier: its row says failed and the loop goes on.
            // Structures are touched only after a complete copy.
            try {
                auto db = DossierDatabase::open(folder, true);
                if (!db) {
                    row.status = QString::fromLatin1(updateInUse);
                } else if (!copyMetadata(programFolder, folder, skipStandardTables)) {
                    row.status = QString::fromLatin1(updateFailed);
                } else {
                    updateStructures(*db->database(), programFolder, folder);
                    row.status = QString::fromLatin1(updateDone);
                }
            } catch (const std::exception&) {
                row.status = QString::fromLatin1(updateFailed);
            }
        }
        if (changed)
            changed(out);
    }
    return out;
}

bool translationsInStandardTable(const QString& programFolder)
{
    bool on = false;
    // The last line with YES or NO wins: NO followed by YES gives true. Another value leaves the
    // earlier answer standing, and without the key the answer is false.
    for (const IniLine& l :
         readIniFile(os::resolvePath(programFolder, QString::fromLatin1(startupFileName)), /*upperCase=*/true)) {
        if (l.key != QLatin1String("VERTAAL_DATABASE"))
            continue;
        if (l.value.startsWith(QLatin1String("YES")))
            on = true;
        else if (l.value.startsWith(QLatin1String("NO")))
            on = false;
    }
    return on;
}

QStringList structureChanges(data::Database& db)
{
    QStringList changes;
    for (const data::TableDef* t : schema::allTables().tables()) {
        const data::StructureReport r = db.checkStructure(*t);
        if (r.missing)
            changes << QStringLiteral("tabel %1 ontbreekt").arg(t->name());
        for (const QString& c : r.changes)
            changes << t->name() + QStringLiteral(": ") + c;
    }
    return changes;
}

QString checkSync(data::Database& db)
{
    const QStringList changes = structureChanges(db);
    if (changes.isEmpty())
        return QStringLiteral("Database is syncroon");
    // The first difference follows the "!" on the same line; each next one starts a new line.
    return QStringLiteral("Metagegevens zijn niet gesyncroniseerd ! ") + changes.join(QLatin1Char('\n'));
}

} // namespace orv::shell
