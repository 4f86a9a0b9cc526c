/*
 * Holds the one print configuration and works out the folders and named values that depend on it.
 * For each of them a configured value goes before what the session offers, so a caller that fills
 * config() first decides the outcome. The folders and values are worked out anew at each call and
 * follow a change of session or configuration.
 */
#include "printing/config.h"

#include "platform/os/process.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace orv::printing {

PrintConfig& config()
{
    // Built at the first call and then shared by reference, so a change made through config()
    // holds for the whole program.
    static PrintConfig c = [] {
        PrintConfig d;
        d.chooseFile = [](const QString& proposed, const QString& extension) {
            return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Bewaren als"), proposed,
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
        // A user "ADMIN" gets the folder "orvanda-admin"; a blank user name gives "orvanda-user".
        const QString user = session::app().user.trimmed();
        folder = QDir(QDir::tempPath())
                     .filePath(QStringLiteral("orvanda-") + (user.isEmpty() ? QStringLiteral("user") : user.toLower()));
    }
    // mkpath() also makes missing parent folders and accepts a folder that is already there.
    QDir().mkpath(folder);
    return folder;
}

QStringList layoutFolders()
{
    // A configured list replaces the default folders; the two are not joined.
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

QHash<QString, Value> runValues()
{
    using session::ms;
    using session::sv;
    const auto& m = session::msys();
    const auto text = [](const QString& v) { return Value(v.trimmed()); };
    QHash<QString, Value> values {
        {QStringLiteral("firm_name"), text(m[ms.ms_fnaam])},
        {QStringLiteral("firm_street"), text(m[ms.ms_fstraat])},
        {QStringLiteral("firm_zip"), text(m[ms.ms_fpnr])},
        {QStringLiteral("firm_city"), text(m[ms.ms_fwpl])},
        {QStringLiteral("firm_phone"), text(m[ms.ms_ftel1])},
        {QStringLiteral("firm_vat"), text(m[ms.ms_fbtw])},
        {QStringLiteral("firm_iban"), text(m[ms.ms_fbank1])},
        {QStringLiteral("firm_slogan"), Value(QString())},
        {QStringLiteral("firm_mail"), text(session::sysvar()[sv.email_cdo_from])},
    };
    // The configuration comes last because insert() replaces the value of a key that is already
    // there; its other names are added.
    for (auto it = config().values.begin(); it != config().values.end(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

} // namespace orv::printing
