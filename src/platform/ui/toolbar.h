// The navigation toolbar: one for the whole session, docked in the main window. It keeps no state of its
// own: each refresh asks the active form what it allows, and each click runs the action on that form.
// Its buttons never take the focus, so the field being typed in keeps it and is stored first.
#pragma once

#include "platform/ui/navigation.h"

#include <QPointer>
#include <QToolBar>
#include <functional>

namespace orv::ui {

class FormWindow;

// What a form allows now: a navigable form's own state; any other form can only be closed, and only
// while it is free or browsing (FormState::Free, FormState::Browse). Nothing for no form or a closing one.
[[nodiscard]] NavState navStateOf(const FormWindow* form);
// Runs an action on a form when its state allows it.
void performOn(FormWindow* form, NavAction action);

class NavToolbar : public QToolBar {
public:
    explicit NavToolbar(QWidget* parent = nullptr);

    // The form the buttons act on (the active one); null for none.
    void setForm(FormWindow* form);
    [[nodiscard]] FormWindow* form() const { return form_; }
    // Recomputes every button from the form's state.
    void refresh();
    [[nodiscard]] const NavState& state() const { return state_; }
    // The button of an action; null for actions without one.
    [[nodiscard]] QAction* action(NavAction a) const;
    // Told after every refresh.
    std::function<void()> refreshed;

    // The indicator of internal messages at the end: shown only while the session runs the message
    // centre and the user wants messages announced on the toolbar. Once hidden it stays hidden.
    void showMessageIndicator(bool on);
    void setNewMessages(bool on);
    [[nodiscard]] QAction* messageIndicator() const { return mail_; }
    // A click on the indicator (the message centre shows itself).
    std::function<void()> onMessages;
    // Tool tips on or off (a setting of the session).
    void setToolTips(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void add(NavAction a, const QString& tip);

    QPointer<FormWindow> form_;
    NavState state_;
    std::array<QAction*, static_cast<size_t>(NavAction::Count)> actions_ {};
    QAction* mail_ = nullptr;
    bool mailHidden_ = false;
    bool toolTips_ = true;
};

} // namespace orv::ui
