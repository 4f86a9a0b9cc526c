/*
 * Fetches a program update into the download folder of the dossier and edits the FTP settings it
 * needs. The files travel under temporary names ending in ".new": updateJobs lists them, the
 * "ftpconnect" dialog transfers them, and then placeUpdate gives them their own names or
 * discardUpdate removes them. The settings page and the download share the sysvar record in
 * memory, so a download uses what was entered even if it was not stored.
 */
#include "shell/admin/download.h"

#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "shell/admin/settingcontrols.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace orv::shell::admin {

using namespace ui::layout;
using session::sv;
using session::sysvar;

namespace {

// The paths of one update, worked out in one place so that listing, placing and discarding agree.
// The ".new" names are built from the first two members, which therefore have to be declared
// before them: members are initialised in the order of declaration.
struct UpdateFiles {
    QString archive, signature, newArchive, newSignature;
    explicit UpdateFiles(const QString& folder)
        : archive(os::resolvePath(folder, QStringLiteral("meta.zip"))),
          signature(os::resolvePath(folder, QStringLiteral("meta.zip.sig"))),
          newArchive(archive + QStringLiteral(".new")), newSignature(signature + QStringLiteral(".new"))
    { }
};

} // namespace

routines::FtpJobs updateJobs(const net::FtpServer& server, const QString& downloadFolder)
{
    const UpdateFiles f(downloadFolder);
    routines::FtpJobs jobs;
    jobs.setlogin(server.host, server.user, server.password, server.port);
    jobs.security = server.security;
    // The remote file keeps its plain name, while the local target is the ".new" path, so a
    // transfer leaves a pair that already waits untouched.
    jobs.addjob(QStringLiteral("D"), QStringLiteral("meta.zip.sig"), f.newSignature, server.port);
    jobs.addjob(QStringLiteral("D"), QStringLiteral("meta.zip"), f.newArchive, server.port);
    return jobs;
}

void discardUpdate(const QString& downloadFolder)
{
    const UpdateFiles f(downloadFolder);
    // Removing a file that is not there just fails without effect, so this may be called at any
    // time. The files under their own names are not touched.
    QFile::remove(f.newArchive);
    QFile::remove(f.newSignature);
}

QString placeUpdate(const QString& downloadFolder)
{
    const UpdateFiles f(downloadFolder);
    // If either file is missing, the other is thrown away and the pair that waited before stays in
    // place.
    if (!QFileInfo::exists(f.newArchive) || !QFileInfo::exists(f.newSignature)) {
        discardUpdate(downloadFolder);
        return QStringLiteral("de nieuwe versie is niet volledig aangekomen");
    }
    // The archive takes its name last: until then no new archive waits.
    QFile::remove(f.archive);
    // QFile::rename does not replace an existing file, so both names have to be free before the
    // new files can take them.
    QFile::remove(f.signature);
    // When the signature cannot be renamed, the archive is not tried at all.
    if (!QFile::rename(f.newSignature, f.signature) || !QFile::rename(f.newArchive, f.archive)) {
        discardUpdate(downloadFolder);
        // The archive's name is cleared as well, so that a pair placed by half does not look
        // ready; the signature may have moved already.
        QFile::remove(f.archive);
        return QStringLiteral("het bestand kon niet worden geplaatst in ") + downloadFolder;
    }
    return {};
}

DownloadDialog::DownloadDialog() : Dialog(QStringLiteral("kivdownload"))
{
    setCaption(QStringLiteral("Downloaden upgrade"));
    // The controls below work on this shared record; store is what saves it.
    auto& s = sysvar();
    build(Pages {
        Page {QStringLiteral("&Download"),
              Column {
                  Widget([](QWidget* parent) {
                      auto* l
                          = new QLabel(QStringLiteral("Opgelet : om een versie te kunnen downloaden moet u over een "
                                                      "internetverbinding beschikken, de instellingen moeten juist "
                                                      "ingesteld staan en de benodigde ocx-bestanden dienen "
                                                      "geinstalleerd te zijn"),
                                       parent);
                      l->setWordWrap(true);
                      l->setMinimumWidth(460);
                      return l;
                  }),
                  Buttons {{QStringLiteral("Nieuwe versie downloaden van internet"), [this] { download(); }}},
              }},
        Page {
            QStringLiteral("&Instellingen"),
            Column {
                Form {
                    {"Plaats dossier",
                     settingText(s, sv.ftpdir, 60).name(QStringLiteral("txtFtpdir")).editWhen(ui::EditWhen::Always)},
                    {"Naam ftp-site",
                     settingText(s, sv.ftpip, 46).name(QStringLiteral("txtFtpip")).editWhen(ui::EditWhen::Always)},
                    {"login naam",
                     settingText(s, sv.ftpuser, 23).name(QStringLiteral("txtFtpuser")).editWhen(ui::EditWhen::Always)},
                    {"Paswoord",
                     settingText(s, sv.ftppw, 22)
                         .name(QStringLiteral("txtFtppw"))
                         .editWhen(ui::EditWhen::Always)
                         .configure([](ui::Control& c) {
                             // The echo mode belongs to the line edit inside the control, which is
                             // reached through its focus widget. With another kind of widget the
                             // cast gives null and nothing is set.
                             if (auto* e = qobject_cast<QLineEdit*>(c.focusWidget()))
                                 e->setEchoMode(QLineEdit::Password);
                         })},
                    {"ftp poort",
                     settingNumber(s, sv.ftpport, 5, 0)
                         .name(QStringLiteral("txtFtpport"))
                         .editWhen(ui::EditWhen::Always)
                         .configure([](ui::Control& c) {
                             // A port is a plain number, so its digits are not grouped in
                             // thousands.
                             if (auto* box = dynamic_cast<ui::TextBox*>(&c))
                                 box->thousands = false;
                         })},
                },
                Buttons {{QStringLiteral("&Bewaren"), [this] { store(); }}},
            }},
    });
}

bool DownloadDialog::init()
{
    // Brings the current settings into the controls before the dialog is shown.
    refreshControls();
    return true;
}

bool DownloadDialog::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (mods == Qt::NoModifier && key == Qt::Key_Escape) {
        requestClose();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

void DownloadDialog::download()
{
    auto& s = sysvar();
    const QString folder = text::trim(s[sv.ftpdir]);
    // The trimmed folder goes back into the settings in memory, and the refresh shows it; this
    // does not store it.
    s.set(sv.ftpdir, folder);
    refreshControls();
    const QString download = os::resolvePath(folder, QStringLiteral("download"));
    // The folder "download" has to exist under the dossier's folder already; it is not created
    // here.
    if (folder.isEmpty() || !QFileInfo(download).isDir()) {
        ui::showMessage(QStringLiteral("De locatie van het dossier is ongeldig."));
        return;
    }
    net::FtpServer server;
    server.host = text::trim(s[sv.ftpip]);
    server.user = text::trim(s[sv.ftpuser]);
    server.password = text::trim(s[sv.ftppw]);
    server.port = s[sv.ftpport].toInt();
    // TLS is required unless the administrator let this host go without it.
    server.security
        = session::hostListed(s[sv.ftp_plaintext_hosts], server.host) ? net::FtpSecurity::None : net::FtpSecurity::Tls;
    // These early returns leave the dialog open, so the settings can be completed and the download
    // tried again.
    if (server.host.isEmpty() || server.user.isEmpty() || server.password.isEmpty()) {
        ui::showMessage(QStringLiteral("Log-on informatie is ongeldig"));
        return;
    }
    // Nothing of an earlier broken download may pass for this one.
    discardUpdate(download);
    // The call is modal: the transfer has ended when it returns, so its files can be handled right
    // after it.
    const Value ran = ui::FormRegistry::instance().openModal(QStringLiteral("ftpconnect"),
                                                             updateJobs(server, download).arguments());
    // The runner answers with a text, empty for success and otherwise the error. A value of
    // another type is taken to mean that the transfer did not start.
    QString error
        = ran.type() == ValueType::Text ? ran.text() : QStringLiteral("de bestandsoverdracht kon niet starten");
    // Placing happens only after a transfer without error, and an error from placing is reported
    // like one from the transfer. After a failed transfer the files that did arrive are removed.
    if (error.isEmpty())
        error = placeUpdate(download);
    else
        discardUpdate(download);
    // Three outcomes: success, a refused connection without TLS, and any other error. The second
    // is recognised by the words "TLS vereist" in the error, so the hint about the setting
    // disappears if that wording changes.
    if (error.isEmpty())
        ui::showMessage(QStringLiteral("De nieuwe versie is gedownload; ze wordt bij de volgende start geïnstalleerd."),
                        ui::MessageType::Information);
    else if (server.security == net::FtpSecurity::Tls && error.contains(QLatin1String("TLS vereist")))
        ui::showMessage(QStringLiteral("Downloaden mislukt : %1\nDe update wordt alleen over een beveiligde verbinding "
                                       "gedownload. Kan de server %2 geen TLS, dan kan de beheerder hem toelaten "
                                       "met de instelling ftp_plaintext_hosts; paswoord en bestanden gaan dan "
                                       "onbeveiligd over het netwerk.")
                            .arg(error, server.host),
                        ui::MessageType::Stop);
    else
        ui::showMessage(QStringLiteral("Downloaden mislukt : ") + error, ui::MessageType::Stop);
    // Once a transfer was tried the dialog closes, whether it succeeded or not.
    requestClose();
}

void DownloadDialog::store()
{
    // The settings are saved only when a database is open.
    if (session::app().hasDatabase())
        sysvar().save();
    ui::notice(QStringLiteral("BEWAARD ..."), 2000);
}

} // namespace orv::shell::admin
