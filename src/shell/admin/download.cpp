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

QString fetchUpdate(const net::FtpServer& server, const QString& downloadFolder, const net::TransferProgress& progress)
{
    const QString archive = os::resolvePath(downloadFolder, QStringLiteral("meta.zip"));
    const QString signature = os::resolvePath(downloadFolder, QStringLiteral("meta.zip.sig"));
    const QString newArchive = archive + QStringLiteral(".new");
    const QString newSignature = signature + QStringLiteral(".new");
    const auto discard = [&] {
        QFile::remove(newArchive);
        QFile::remove(newSignature);
    };
    net::TransferResult r = net::ftpDownload(server, QStringLiteral("meta.zip.sig"), newSignature, progress);
    if (r)
        r = net::ftpDownload(server, QStringLiteral("meta.zip"), newArchive, progress);
    if (!r) {
        discard();
        return r.error.isEmpty() ? QStringLiteral("onbekende fout") : r.error;
    }
    // The archive takes its name last: until then no new archive waits.
    QFile::remove(archive);
    QFile::remove(signature);
    if (!QFile::rename(newSignature, signature) || !QFile::rename(newArchive, archive)) {
        discard();
        QFile::remove(archive);
        return QStringLiteral("het bestand kon niet worden geplaatst in ") + downloadFolder;
    }
    return {};
}

DownloadDialog::DownloadDialog() : Dialog(QStringLiteral("kivdownload"))
{
    setCaption(QStringLiteral("Downloaden upgrade"));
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
        Page {QStringLiteral("&Instellingen"),
              Column {
                  Form {
                      {"Plaats dossier", settingText(s, sv.ftpdir, 60).name(QStringLiteral("txtFtpdir")).editState(0)},
                      {"Naam ftp-site", settingText(s, sv.ftpip, 46).name(QStringLiteral("txtFtpip")).editState(0)},
                      {"login naam", settingText(s, sv.ftpuser, 23).name(QStringLiteral("txtFtpuser")).editState(0)},
                      {"Paswoord",
                       settingText(s, sv.ftppw, 22)
                           .name(QStringLiteral("txtFtppw"))
                           .editState(0)
                           .configure([](ui::Control& c) {
                               if (auto* e = qobject_cast<QLineEdit*>(c.focusWidget()))
                                   e->setEchoMode(QLineEdit::Password);
                           })},
                      {"ftp poort",
                       settingNumber(s, sv.ftpport, 5, 0)
                           .name(QStringLiteral("txtFtpport"))
                           .editState(0)
                           .configure([](ui::Control& c) {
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
    s.set(sv.ftpdir, folder);
    refreshControls();
    const QString download = os::resolvePath(folder, QStringLiteral("download"));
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
    if (server.host.isEmpty() || server.user.isEmpty() || server.password.isEmpty()) {
        ui::showMessage(QStringLiteral("Log-on informatie is ongeldig"));
        return;
    }
    const QString error = [&] {
        Busy busy(*this);
        ui::notice(QStringLiteral("Downloaden van ") + server.host + QStringLiteral(" ..."));
        const QString e = fetchUpdate(server, download);
        ui::clearNotice();
        return e;
    }();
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
    requestClose();
}

void DownloadDialog::store()
{
    if (session::app().hasDatabase())
        sysvar().save();
    ui::notice(QStringLiteral("BEWAARD ..."), 2000);
}

} // namespace orv::shell::admin
