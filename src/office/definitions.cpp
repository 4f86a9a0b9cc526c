/*
 * Collects the files a new letter can start from, and decides whether an edited letter definition
 * may be accepted. letterTemplates only reads folders. checkDefinition stops at the first rule
 * that fails and returns its message, but it also changes the record it is given, so a caller has
 * to show that record again after a refusal.
 */
#include "office/definitions.h"

#include "office/letters.h"
#include "routines/files.h"
#include "schema/letters.h"

#include <QDir>
#include <QFileInfo>

namespace orv::office {

using schema::autodocs;

std::vector<LetterTemplate> letterTemplates(const QString& folder1, const QString& documentFolder,
                                            const QString& folder2, int* proposed, const QString& preferred)
{
    std::vector<LetterTemplate> out;
    if (proposed)
        *proposed = -1;
    auto templatesOf = [&](const QString& folder, bool mayPropose) {
        // An empty path would make QDir list the current directory.
        if (folder.isEmpty())
            return;
        const QDir d(folder);
        for (const QString& f :
             d.entryList({u'*' + kTemplateExtension, u'*' + kOpenTemplateExtension}, QDir::Files, QDir::Name)) {
            out.push_back({QFileInfo(f).completeBaseName(), d.filePath(f)});
            // Each match overwrites the one before, so the last one wins, and the position counts
            // in the whole list. Only the template name is lowered here, so preferred must already
            // be lower case.
            if (mayPropose && proposed && out.back().name.toLower().startsWith(preferred))
                *proposed = static_cast<int>(out.size()) - 1;
        }
    };
    templatesOf(folder1, true);
    if (!documentFolder.isEmpty()) {
        const QDir d(documentFolder);
        for (const QString& f : d.entryList({QStringLiteral("_*")}, QDir::Files, QDir::Name))
            out.push_back({QFileInfo(f).completeBaseName(), d.filePath(f)});
    }
    templatesOf(folder2, false);
    return out;
}

QString checkDefinition(data::Record& d, bool creating, const std::function<bool(const QString&)>& codeExists,
                        const QString& documentFolder, const QString& oldFile)
{
    const QString code = d[autodocs.ad_code].trimmed().toUpper();
    if (creating && (code.isEmpty() || codeExists(code)))
        return QStringLiteral("Bestandscode bestaat al of ongeldig");
    QString file = d[autodocs.ad_file].trimmed();
    if (file.size() > 75)
        return QStringLiteral("Bestandsnaam te lang, maximum 75 karakters");
    // The name goes back into the record before the refusal, so the next OK checks the adjusted
    // name.
    if (!routines::validFileName(file) || file.isEmpty()) {
        d.set(autodocs.ad_file, file);
        return QStringLiteral("Bestandsnaam ongeldig, naam werd aangepast");
    }
    const QStringList follow {d[autodocs.ad_volgdoc1].trimmed(), d[autodocs.ad_volgdoc2].trimmed(),
                              d[autodocs.ad_volgdoc3].trimmed()};
    if (follow.contains(code))
        return QStringLiteral("Vervolgdocument mag niet hetzelfde zijn als het hoofddocument");
    const bool hasFollowUps = std::any_of(follow.begin(), follow.end(), [](const QString& f) { return !f.isEmpty(); });
    // The print mode matters only when at least one follow-up letter is filled in; without any, a
    // mode of 0 is accepted.
    if (hasFollowUps) {
        const int mode = static_cast<int>(d[autodocs.ad_volgtype].toInt());
        if (mode != 1 && mode != 2)
            return QStringLiteral("Vul eerst het type van de vervolgbrieven in");
        if (d[autodocs.ad_typedoc].trimmed() == QLatin1String("L"))
            return QStringLiteral("Een document met vervolgbrieven mag geen lijst zijn");
    }
    // The kind of list belongs to type L alone. A leftover of an earlier choice is dropped here,
    // even when the next check still refuses.
    if (d[autodocs.ad_typedoc].trimmed() != QLatin1String("L"))
        d.set(autodocs.ad_typelijst, QString());
    const QString path = letterDocument(documentFolder, file);
    const QString oldPath = letterDocument(documentFolder, oldFile.trimmed());
    // A definition may keep its own document, so existence is tested only for a new letter or a
    // changed path. Case is ignored: going from "Brief" to "brief" counts as unchanged.
    if ((creating || path.toLower() != oldPath.toLower()) && QFileInfo::exists(path))
        return QStringLiteral("Documentnaam bestaat reeds !");
    d.set(autodocs.ad_code, code);
    return {};
}

} // namespace orv::office
