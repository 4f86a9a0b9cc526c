// Showing and setting one setting of a dossier by name, for the settings that no screen edits.
//
// A system setting (ms_*) lives in the dossier's MS_SYS.MEM and is changed only while nobody works in the
// dossier, since a session writes that file whole. Any other setting is a dossier-wide row of f_sysvar; a
// password setting is stored encrypted under the installation's key in the program folder.
#pragma once

#include <QString>
#include <optional>

namespace orv::tools {

struct SettingShown {
    QString name; // as declared
    QString kind; // "MS_SYS.MEM" or "f_sysvar"
    QString value; // as it is now (after the change), in the settings file's form; a password as asterisks
};

// The setting's value, after setting it to `value` when given (text as typed; a number with a point;
// a logical T, F, .T. or .F.; a date yyyy-mm-dd, empty for none). Error Missing for a name that is not
// declared, Error Invalid for a value that is not of the setting's type, Error Locked when the dossier is in
// use in a way that forbids the change.
SettingShown dossierSetting(const QString& dossierFolder, const QString& name,
                            const std::optional<QString>& value = std::nullopt);

} // namespace orv::tools
