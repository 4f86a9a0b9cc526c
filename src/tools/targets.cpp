#include "tools/targets.h"

#include "platform/base/error.h"
#include "platform/data/postgres/libpq.h"

namespace orv::tools {

QString serverTarget(const QString& given)
{
    QString info = given.trimmed();
    if (info.isEmpty())
        return {};
    if (info.startsWith(QLatin1String("postgres:")))
        info = info.mid(9).trimmed();
    char* problem = nullptr;
    PQconninfoOption* options = PQconninfoParse(info.toUtf8().constData(), &problem);
    if (!options) {
        const QString why = problem ? QString::fromUtf8(problem).trimmed() : QString();
        PQfreemem(problem);
        throw Error(ErrorKind::Invalid, QStringLiteral("Ongeldige verbinding met de server: %1").arg(why));
    }
    bool password = false;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            password = true;
    PQconninfoFree(options);
    if (password)
        throw Error(
            ErrorKind::Invalid,
            QStringLiteral("Een paswoord hoort niet in de verbinding: het kwam leesbaar in het dossier te staan. "
                           "Zet het in het pgpass-bestand van de gebruiker."));
    return QStringLiteral("postgres:") + info;
}

} // namespace orv::tools
