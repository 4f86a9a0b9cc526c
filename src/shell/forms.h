// The start-up's dialogs: the dossier start screen, the login and the password change.
#pragma once

#include "platform/ui/dialogs.h"
#include "platform/ui/timer.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace orv::shell {

class Login;

// "licentie": the dossier list; OK warns for the template dossier, Annuleren keeps the selection, a minute
// without a key gives "Exit"; F9 unlocks the repair button and stops the idle timer.
class DossierScreen : public ui::Dialog {
public:
    explicit DossierScreen(const QStringList& dossiers);
    [[nodiscard]] QComboBox* list() const { return list_; }
    [[nodiscard]] QPushButton* repairButton() const { return repair_; }
    [[nodiscard]] ui::Timer& idleTimer() { return idle_; }
    void accept() override;
    void cancel() override;
    void timedOut();
    // Opens the check and repair of the chosen dossier's database (when it has one).
    std::function<void(const QString& dossier)> onRepair;

protected:
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QComboBox* list_ = nullptr;
    QPushButton* repair_ = nullptr;
    ui::Timer idle_;
    bool unlocked_ = false;
};

// "login": the user list, the password, the start modes, the password change and the printer list. The result
// is false when a user logged in, true when nobody did.
class LoginForm : public ui::Dialog {
public:
    LoginForm(Login& login, const QString& proposed);
    [[nodiscard]] QComboBox* users() const { return users_; }
    [[nodiscard]] QLineEdit* password() const { return password_; }
    [[nodiscard]] QPushButton* modesButton() const { return toggle_; }
    [[nodiscard]] QWidget* modes() const { return modes_; }
    [[nodiscard]] ui::Timer& idleTimer() { return idle_; }
    void choose(const QString& user);
    void typePassword(const QString& text);
    void chooseLogType(int type);
    void toggleModes();
    void changePassword();
    void accept() override;
    void cancel() override;

protected:
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Login& login_;
    QComboBox* users_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* toggle_ = nullptr;
    QWidget* modes_ = nullptr;
    std::vector<QRadioButton*> types_;
    ui::Timer idle_;
};

// "chpw": the old password, the new one and its confirmation. The result is the new password or "\verkeerd".
class ChangePasswordForm : public ui::Dialog {
public:
    explicit ChangePasswordForm(QString stored);
    [[nodiscard]] QLineEdit* field(int i) const { return fields_.at(static_cast<size_t>(i)); }
    void fill(const QString& old, const QString& fresh, const QString& confirm);
    void accept() override;
    void cancel() override;

private:
    QString stored_;
    std::vector<QLineEdit*> fields_;
};

// A password field: at most 20 characters, letters turned to capitals, shown as "*".
QLineEdit* passwordField(QWidget* parent);

} // namespace orv::shell
