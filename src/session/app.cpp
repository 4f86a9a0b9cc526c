#include "session/app.h"

#include "platform/base/error.h"
#include "platform/base/text.h"

#include <QDir>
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
    tempFolder = QDir::tempPath();
    if (!tempFolder.endsWith(QLatin1Char('/')))
        tempFolder += QLatin1Char('/');
    for (int i = 0; i < interestCount; ++i)
        interests.append(QString());
}

namespace {

using Member = std::variant<QString App::*, bool App::*, int App::*, Decimal App::*>;

struct PropertyName {
    const char* name;
    Member member;
};

// The established names of the properties that the start-up file and stored expressions reach.
const std::vector<PropertyName>& propertyNames()
{
    static const std::vector<PropertyName> names {
        {"user", &App::user},
        {"username", &App::userName},
        {"usergrp", &App::group},
        {"taal", &App::language},
        {"machine", &App::workstation},
        {"dossier", &App::dossier},
        {"progdir", &App::dossierFolder},
        {"exedir", &App::programFolder},
        {"tempdir", &App::tempFolder},
        {"progname", &App::programName},
        {"parameters", &App::parameters},
        {"messagedossier", &App::messageDossier},
        {"sql_connectionstring", &App::sqlConnectionString},
        {"sql_connectionstringquorvel", &App::sqlConnectionStringQuorvel},
        {"voorraad_dossiers", &App::stockDossiers},
        {"voorraad_dossier_stock", &App::stockDossier},
        {"fotos_path", &App::photoFolder},
        {"kiv", &App::maker},
        {"permissions", &App::permissions},
        {"loadproperties", &App::loadProperties},
        {"allowpropchange", &App::allowPropChange},
        {"vertaal", &App::translate},
        {"logtype", &App::logType},
        {"repair", &App::repair},
        {"loginok", &App::loginOk},
        {"login_loggedin", &App::loggedIn},
        {"login_exclusive", &App::exclusive},
        {"terminate", &App::terminate},
        {"interfaceversie", &App::interfaceVersion},
        {"openscreens", &App::openScreens},
        {"boek", &App::boek},
        {"fact", &App::fact},
        {"rodaxis", &App::rodaxis},
        {"allproperties", &App::allProperties},
        {"advancedaccess", &App::advancedAccess},
        {"design", &App::design},
        {"vertaal_database", &App::translateDatabase},
        {"vertaal_setup", &App::translateSetup},
        {"createtranslation", &App::createTranslation},
        {"debug", &App::debug},
        {"modifyreport", &App::modifyReport},
        {"tooltips", &App::tooltips},
        {"xpstyle", &App::xpStyle},
        {"speedup", &App::speedUp},
        {"newmessagebox", &App::newMessageBox},
        {"allowimportexport", &App::allowImportExport},
        {"bevcre", &App::bevcre},
        {"messageserver", &App::messageServer},
        {"userproperties", &App::userProperties},
        {"geengrc", &App::geenGrc},
        {"print_melding_tonen", &App::printMeldingTonen},
        {"verplichtcolor", &App::verplichtColor},
        {"mesret", &App::mesret},
        {"lasterror", &App::lastError},
    };
    return names;
}

const Member* findMember(const QString& name)
{
    const QString wanted = text::lower(name.trimmed());
    for (const PropertyName& p : propertyNames())
        if (wanted == QLatin1StringView(p.name))
            return &p.member;
    return nullptr;
}

const Member& memberOf(const QString& name)
{
    const Member* m = findMember(name);
    if (!m)
        throw Error(ErrorKind::Missing, QStringLiteral("Eigenschap %1 bestaat niet").arg(name));
    return *m;
}

} // namespace

bool App::hasProperty(const QString& name)
{
    return findMember(name) != nullptr;
}

Value App::property(const QString& name) const
{
    return std::visit([this](auto m) { return Value(this->*m); }, memberOf(name));
}

void App::setProperty(const QString& name, const Value& value)
{
    const Member& member = memberOf(name);
    const auto refuse = [&] {
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("Eigenschap %1 kan de waarde %2 niet bevatten").arg(name, value.debugText()));
    };
    const ValueType t = value.type();
    if (auto* s = std::get_if<QString App::*>(&member)) {
        if (t != ValueType::Text && t != ValueType::Memo)
            refuse();
        this->** s = value.text();
    } else if (auto* b = std::get_if<bool App::*>(&member)) {
        if (t != ValueType::Logical)
            refuse();
        this->** b = value.logical();
    } else if (auto* n = std::get_if<Decimal App::*>(&member)) {
        if (t != ValueType::Number)
            refuse();
        this->** n = value.number();
    } else if (auto* i = std::get_if<int App::*>(&member)) {
        if (t != ValueType::Number || value.number() != value.number().truncate(0))
            refuse();
        this->** i = static_cast<int>(value.number().toInt());
    }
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
