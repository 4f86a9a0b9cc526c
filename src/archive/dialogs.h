// The archive's two dialogs: "kivdigitaalarchiefopties", the folders, the action log and the document
// kinds that the search form offers, all settings of the workstation or the dossier; and
// "kivdigitaalarchiefkeychange", which rewrites one index value of a stored document.
#pragma once

#include "archive/fields.h"
#include "platform/ui/dialogs.h"
#include "session/settings.h"

#include <functional>

class QLabel;

namespace orv::archive {

class OptionsDialog : public ui::Dialog {
public:
    OptionsDialog();
    void accept() override;
    // The folder picker ("..."); an empty answer changes nothing.
    std::function<QString(const QString& start)> chooseFolder;
    // "..." of the setting: a chosen folder replaces it.
    void browse(session::Setting<QString> setting);

protected:
    bool init() override;
};

// Opened with the index name, its current value and the document's id in the store.
class KeyChangeDialog : public ui::Dialog {
public:
    KeyChangeDialog();
    data::Record sel;
    void accept() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    QLabel* name_ = nullptr;
};

} // namespace orv::archive
