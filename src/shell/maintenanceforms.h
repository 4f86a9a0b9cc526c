// The maintenance screens and routines of the shell, by the names commands and the dossier screen use.
#pragma once

#include "platform/ui/form.h"

class QLabel;
class QTreeWidget;

namespace orv::shell {

// "Aanpassen dossiers": brings every dossier of the installation up to the program's dictionary and lists
// each dossier's status (its list `log`, its status line `StatusText`).
class UpdateAllForm : public ui::FormWindow {
public:
    UpdateAllForm();
    void run();
    [[nodiscard]] QTreeWidget* log() const { return log_; }
    [[nodiscard]] QLabel* statusText() const { return status_; }

private:
    QTreeWidget* log_ = nullptr;
    QLabel* status_ = nullptr;
};

// Opens the check and repair of a dossier (its folder) modally.
void openRepair(const QString& dossierFolder);

// Registers kivrepair, updatealldbc and the routines updatealldbc and checksync.
void registerMaintenance();

} // namespace orv::shell
