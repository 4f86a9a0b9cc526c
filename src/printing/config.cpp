#include "printing/config.h"

#include "platform/os/process.h"
#include "session/app.h"

#include <QDir>
#include <QFileDialog>

namespace orv::printing {

PrintConfig& config()
{
    static PrintConfig c = [] {
        PrintConfig d;
        d.chooseFile = [](const QString& folder, const QString& extension) {
            return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Bewaren als"), folder,
                                                QStringLiteral("*.") + extension);
        };
        d.openFile = [](const QString& path) { return os::openWithProgram(path); };
        return d;
    }();
    return c;
}

QString tempFolder()
{
    QString folder = config().tempDir;
    if (folder.isEmpty()) {
        const QString user = session::app().user.trimmed();
        folder = QDir(QDir::tempPath())
                     .filePath(QStringLiteral("orvanda-") + (user.isEmpty() ? QStringLiteral("user") : user.toLower()));
    }
    QDir().mkpath(folder);
    return folder;
}

QStringList layoutFolders()
{
    if (!config().layoutFolders.isEmpty())
        return config().layoutFolders;
    QStringList folders;
    const auto& app = session::app();
    if (!app.dossierFolder.isEmpty()) {
        folders << QDir(app.dossierFolder).filePath(QStringLiteral("USER"))
                << QDir(app.dossierFolder).filePath(QStringLiteral("REPORTS"));
    }
    if (!app.programFolder.isEmpty())
        folders << QDir(app.programFolder).filePath(QStringLiteral("reports"));
    return folders;
}

} // namespace orv::printing
