// The application object's state that every screen reads: who is logged in, in which dossier and
// language, on which workstation, and the dossier's default data session.
#pragma once

#include "platform/data/database.h"
#include "platform/data/session.h"

#include <functional>
#include <memory>

namespace orv::session {

// The rights of a user group on one form: what a right takes away the form cannot do.
struct FormRights {
    bool open = true;
    bool edit = true;
    bool remove = true;
    bool add = true;
};

class App {
public:
    static App& instance();

    QString user; // the user's code
    QString userName;
    QString group; // the user's group
    QString language = QStringLiteral("N");
    QString workstation;
    QString dossier;
    QString dossierFolder;
    QString programFolder;
    bool maker = false; // maker mode: no rights apply
    bool permissions = true; // rights are applied
    bool loadProperties = false; // controls apply their stored properties
    bool allowPropChange = false;
    bool translate = false; // captions are translated

    // The dossier's database and the program's default data session.
    void setDatabase(std::shared_ptr<data::Database> db);
    [[nodiscard]] bool hasDatabase() const { return db_ != nullptr; }
    [[nodiscard]] data::Database& database() const;
    [[nodiscard]] const std::shared_ptr<data::Database>& databasePtr() const { return db_; }
    [[nodiscard]] data::DataSession& data() const;
    void closeDatabase();

    // Services that later parts of the program provide; each has a working default.
    // The group's rights on a form (by its name); the default allows everything.
    std::function<std::optional<FormRights>(const QString& formPath)> rightsOf;
    // The translation of a key in the current language; the default gives the default text.
    std::function<QString(const QString& key, const QString& defaultText)> translateKey;
    // Whether the user may use a permission key.
    std::function<bool(const QString& key, bool edit)> perUser;

    [[nodiscard]] QString tr(const QString& key, const QString& defaultText) const;

private:
    App();
    std::shared_ptr<data::Database> db_;
    std::unique_ptr<data::DataSession> session_;
};

inline App& app()
{
    return App::instance();
}

} // namespace orv::session
