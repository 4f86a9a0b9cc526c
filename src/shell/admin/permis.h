// The per-form rights editor: for the form it is opened on (its path in capitals and its state), the four
// rights of every user group. OK writes a rights row per group; "Annuleren" writes nothing.
#pragma once

#include "platform/ui/dialogs.h"
#include "session/app.h"

class QTableWidget;

namespace orv::shell::admin {

class PermisForm : public ui::Dialog {
public:
    PermisForm();
    [[nodiscard]] QTableWidget* grid() const { return grid_; }
    void accept() override;

protected:
    bool init() override;

private:
    struct Row {
        QString group;
        session::FormRights rights;
    };
    QTableWidget* grid_ = nullptr;
    std::vector<Row> rows_;
    QString path_;
};

// Ctrl+F11 on a form: opens the rights editor on it (for a session with advanced access).
bool openRightsEditor(ui::FormWindow& form);

} // namespace orv::shell::admin
