#include "platform/base/library.h"

#include "platform/base/error.h"

#include <QLibrary>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace orv::library {

Address resolve(const char* file, const char* function)
{
    // Never destroyed: a connection closed while the program ends may still call its library.
    static auto* mutex = new std::mutex;
    static auto* loaded = new std::map<std::string, std::unique_ptr<QLibrary>>;
    const std::lock_guard lock(*mutex);
    std::unique_ptr<QLibrary>& lib = (*loaded)[file];
    if (!lib) {
        lib = std::make_unique<QLibrary>(QString::fromUtf8(file));
        // Kept loaded: the functions looked up in it are remembered by their callers.
        lib->setLoadHints(QLibrary::PreventUnloadHint);
    }
    if (!lib->isLoaded() && !lib->load())
        throw Error(ErrorKind::Unavailable,
                    QStringLiteral("De bibliotheek %1 kan niet worden geladen: %2")
                        .arg(QString::fromUtf8(file), lib->errorString()));
    const Address address = lib->resolve(function);
    if (!address)
        throw Error(ErrorKind::Unavailable,
                    QStringLiteral("De bibliotheek %1 heeft geen functie %2")
                        .arg(QString::fromUtf8(file), QString::fromUtf8(function)));
    return address;
}

} // namespace orv::library
