#include "tools/settings.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/os/secrets.h"
#include "schema/all.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"
#include "shell/dossier.h"

#include <QDir>
#include <QFileInfo>

namespace orv::tools {

namespace {

Value parsed(const session::SettingDef& d, const QString& typed)
{
    const QString t = typed.trimmed();
    const auto refuse = [&]() -> Value {
        throw Error(ErrorKind::Invalid, QStringLiteral("%1 is geen waarde voor %2").arg(typed, d.name));
    };
    switch (d.type) {
    case session::SettingType::Text:
        return Value(typed);
    case session::SettingType::Number: {
        if (t.isEmpty())
            return Value(Decimal());
        const auto n = Decimal::parse(t);
        return n ? Value(*n) : refuse();
    }
    case session::SettingType::Logical: {
        const QString u = text::upper(t);
        if (u == QLatin1String("T") || u == QLatin1String(".T."))
            return Value(true);
        if (u == QLatin1String("F") || u == QLatin1String(".F."))
            return Value(false);
        return refuse();
    }
    case session::SettingType::Date: {
        if (t.isEmpty())
            return Value(QDate());
        const QDate date = QDate::fromString(t, Qt::ISODate);
        return date.isValid() ? Value(date) : refuse();
    }
    }
    return refuse();
}

QString shown(const session::SettingDef& d, const Value& v)
{
    switch (d.type) {
    case session::SettingType::Text:
        return d.secret && !v.text().isEmpty() ? QStringLiteral("********") : v.text();
    case session::SettingType::Number:
        return v.number().toString();
    case session::SettingType::Logical:
        return v.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case session::SettingType::Date:
        return v.date().isValid() ? v.date().toString(Qt::ISODate) : QString();
    }
    return {};
}

} // namespace

SettingShown dossierSetting(const QString& dossierFolder, const QString& name, const std::optional<QString>& value)
{
    schema::allTables();
    SettingShown out;
    session::SystemSettings ms;
    if (ms.has(name)) {
        const int i = ms.definitions().indexOf(name);
        const session::SettingDef& d = ms.definitions().setting(i);
        // The hold keeps sessions out while the file is read and written, and shows that none works now.
        const auto held = shell::DossierDatabase::open(dossierFolder, /*exclusive=*/value.has_value());
        if (!held)
            throw Error(ErrorKind::Locked,
                        QStringLiteral("Er wordt in het dossier gewerkt; een systeeminstelling wijzigt u als niemand "
                                       "erin werkt"));
        ms.define();
        ms.restore(dossierFolder);
        if (value) {
            ms.setValue(i, parsed(d, *value));
            ms.write(dossierFolder);
        }
        return {d.name, QString::fromLatin1(session::SystemSettings::fileName), shown(d, ms.value(i))};
    }
    session::Sysvar sv;
    if (!sv.has(name))
        throw Error(ErrorKind::Missing, QStringLiteral("Een instelling %1 bestaat niet").arg(name));
    const int i = sv.definitions().indexOf(name);
    const session::SettingDef& d = sv.definitions().setting(i);
    // The key of the installation's secrets is in the program folder, above the dossier.
    os::setSecretKeyFolder(QFileInfo(QDir::cleanPath(dossierFolder)).absolutePath());
    const auto held = shell::DossierDatabase::open(dossierFolder, /*exclusive=*/false);
    if (!held)
        throw Error(ErrorKind::Locked, QStringLiteral("Het dossier is in gebruik door een sessie die alleen werkt"));
    data::DataSession session(held->database());
    sv.load(session);
    if (value) {
        sv.setValue(i, parsed(d, *value));
        sv.save(session);
    }
    return {d.name, QStringLiteral("f_sysvar"), shown(d, sv.value(i))};
}

} // namespace orv::tools
