// "Overzicht gebruikers die ingelogd zijn": the sessions running on any dossier of the installation, of which
// the user sends one a text or an order to quit through the dialog "Bericht sturen".
#pragma once

#include "platform/ui/dialogs.h"
#include "shell/admin/sessions.h"

class QListWidget;

namespace orv::shell::admin {

class UserLogForm : public ui::FormWindow {
public:
    UserLogForm();
    [[nodiscard]] QListWidget* list() const { return list_; }
    [[nodiscard]] const std::vector<RunningSession>& sessions() const { return sessions_; }
    // Asks the message for the listed session and writes it (nothing after Cancel). The list stays open.
    void send(int row);

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    QListWidget* list_ = nullptr;
    std::vector<RunningSession> sessions_;
};

// The message dialog: its result is the message file's text ("*M" and the text, or "*Q"), empty after Cancel.
class UserMessageDialog : public ui::Dialog {
public:
    UserMessageDialog();
    void accept() override;
    void cancel() override;

protected:
    bool init() override;
};

// showusers: the list, modal.
void showUsers();

// The about box with the firm, the user and the program file's version and date.
void showAbout();

} // namespace orv::shell::admin
