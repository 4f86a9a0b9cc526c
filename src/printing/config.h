// What the printing framework reads of the settings and the session, in one place. The shell fills it at
// start-up from the settings; tests fill it themselves. Every member has a working default.
#pragma once

#include "platform/base/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace orv::printing {

struct PrintConfig {
    // --- settings ---
    bool papersize = true; // the preparation writes the printer's paper size
    bool prtDocFlow = false; // print forms may print over a document flow
    QString filePath; // start folder of the save dialog of file output
    QString archiveInputDirectory; // input folder of the document archive
    bool archiveLogging = false;
    QString archiveLoggingDirectory; // folder of digitaalArchief.txt; empty: the temporary folder

    // --- the session ---
    // The user's own temporary folder: layout copies and output files. Empty: a folder per user under
    // the system's temporary folder.
    QString tempDir;
    // Where a layout named without folder is looked for, in this order. Empty: the dossier's USER and
    // REPORTS folders, then the program's own reports folder.
    QStringList layoutFolders;
    // Named values every run hands to its layouts besides the form's own (the firm's data of the
    // letterhead).
    QHash<QString, Value> values;

    // --- seams ---
    // Pause between the attempts to write a layout that is in use.
    int retryDelayMs = 1000;
    // The save dialog of file output: the file it proposes (folder and name) and the extension offered;
    // empty when cancelled.
    std::function<QString(const QString& proposed, const QString& extension)> chooseFile;
    // Opens a written file with its program (destination "open", drafts of mails).
    std::function<bool(const QString& path)> openFile;
    // Before an archive copy of that file name is written: removes the document store's earlier copies of
    // it. None: nothing to remove (no store).
    std::function<void(const QString& fileName)> clearArchivedCopy;
};

// The one configuration of the program.
PrintConfig& config();

// The temporary folder, made when missing.
QString tempFolder();
// The layout folders in search order.
QStringList layoutFolders();
// The named values of a run before the form's own: the firm's data from the dossier's settings for the
// letterhead (firm_name, firm_street, firm_zip, firm_city, firm_phone, firm_mail, firm_vat, firm_iban,
// firm_slogan), overridden by the configuration's values.
QHash<QString, Value> runValues();

} // namespace orv::printing
