// The login: who the session's user is, with what language, group and rights; and the password change.
//
// Passwords are typed in capitals, hold at most 20 characters and are stored as Argon2id hashes. A password
// that an older installation stored in clear is accepted once and stored hashed at that login. The maker
// password and the six mode codes are settings of the installation (installation.h).
#pragma once

#include "shell/dossiercodes.h"

#include <QString>
#include <QStringList>

namespace orv::data {
class DataSession;
}
namespace orv::session {
class App;
}

namespace orv::shell {

// The text the password change gives when nothing is to change.
inline constexpr const char* noNewPassword = "\\verkeerd";

class Login {
public:
    // `codes`: the maker and mode codes of the dossier (DossierCodes::read of its session).
    Login(session::App& app, data::DataSession& session, DossierCodes codes, bool fastLogin);

    // Every user name, in stored order.
    [[nodiscard]] QStringList userNames() const;
    // The proposed name: the given one, else the start-up file's, else the workstation user's login name.
    [[nodiscard]] static QString proposedName(const QString& given, const QString& pcuser);
    // Whether a user of exactly that name exists.
    [[nodiscard]] bool exists(const QString& name) const;
    // A user without password is let in at once when the name was handed in or fast login is on.
    bool letInWithoutDialog(const QString& name, bool nameGiven);

    enum class Outcome {
        Stay, // nothing happened, or a wrong password with tries left (the message was shown)
        LoggedIn,
        Refused, // the last try was used
    };
    // OK: the typed password for the chosen name.
    Outcome confirm(const QString& name, const QString& typed);
    [[nodiscard]] int triesLeft() const { return tries_; }

    // Whether the typed password is the user's stored one (hash, legacy clear value or empty).
    [[nodiscard]] static bool matches(const QString& stored, const QString& typed);
    // The stored password of a user (empty when none or no such user).
    [[nodiscard]] QString storedPassword(const QString& name) const;
    // Judges the change dialog's fields; shows the message; the new password or noNewPassword.
    static QString judgeChange(const QString& stored, const QString& old, const QString& fresh, const QString& confirm);
    // Stores a new password of a user, hashed (an empty one stays empty: no password).
    void storePassword(const QString& name, const QString& password);

private:
    void grant(const QString& name, bool withLanguage);

    session::App& app_;
    data::DataSession& session_;
    DossierCodes codes_;
    bool fastLogin_;
    int tries_ = 3;
};

} // namespace orv::shell
