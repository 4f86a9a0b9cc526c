#include "session/app.h"

#include "platform/base/error.h"

#include <QSysInfo>

namespace orv::session {

App& App::instance()
{
    static App a;
    return a;
}

App::App()
{
    workstation = QSysInfo::machineHostName().toUpper();
}

void App::setDatabase(std::shared_ptr<data::Database> db)
{
    session_.reset();
    db_ = std::move(db);
    if (db_)
        session_ = std::make_unique<data::DataSession>(db_);
}

data::Database& App::database() const
{
    if (!db_)
        throw Error(ErrorKind::Missing, "Geen dossier geopend");
    return *db_;
}

data::DataSession& App::data() const
{
    if (!session_)
        throw Error(ErrorKind::Missing, "Geen dossier geopend");
    return *session_;
}

void App::closeDatabase()
{
    session_.reset();
    db_.reset();
}

QString App::tr(const QString& key, const QString& defaultText) const
{
    if (translateKey) {
        QString t = translateKey(key, defaultText);
        if (!t.isEmpty())
            return t;
    }
    return defaultText;
}

} // namespace orv::session
