/*
 * Reads the installation's settings file into a map of lower-case keys and writes that map back as
 * key=value lines. Comment lines are not kept in the map, so writing drops them and puts its own
 * heading first.
 */
#include "shell/installation.h"

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/secrets.h"

#include <QFile>

namespace orv::shell {

Installation Installation::read(const QString& programFolder)
{
    Installation in;
    QFile f(os::resolvePath(programFolder, QString::fromLatin1(installationFileName)));
    if (!f.open(QIODevice::ReadOnly))
        return in;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Splits at the first "=", so a value may contain more of them: "updatekey=abc=" gives
        // "abc=". Lines without a key are skipped, and of two lines with the same key the last one
        // counts.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        in.values_.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return in;
}

void Installation::write(const QString& programFolder) const
{
    QString out = QStringLiteral("# Instellingen van de installatie; geschreven door orvanda-tool.\n");
    for (auto it = values_.begin(); it != values_.end(); ++it)
        out += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
    os::writeFile(os::resolvePath(programFolder, QString::fromLatin1(installationFileName)), out.toUtf8());
}

void Installation::setCode(const QString& key, const QString& code)
{
    setValue(key, os::hashPassword(code.trimmed()));
}

} // namespace orv::shell
