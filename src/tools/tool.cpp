#include "tools/tool.h"

#include "archive/loader.h"
#include "exchange/sisterfirms.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "routines/host.h"
#include "schema/all.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"
#include "shell/admin/articleimport.h"
#include "shell/dossier.h"
#include "shell/dossiercodes.h"
#include "shell/installation.h"
#include "shell/maintenance.h"
#include "shell/metadata.h"
#include "shell/modules.h"
#include "shell/setup.h"
#include "shell/update.h"
#include "tools/dossiercopy.h"
#include "tools/largefirm.h"
#include "tools/settings.h"
#include "tools/targets.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace orv::tools {

using namespace orv::shell;

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

int usage()
{
    err() << "Gebruik:\n"
             "  orvanda-tool setup <map> [--template <map>]\n"
             "  orvanda-tool dossier <map> <NAAM.DOS> [--server <verbinding>] [--template <map>]\n"
             "  orvanda-tool sample <map> [<NAAM.DOS>] [--server <verbinding>] [--template <map>]\n"
             "  orvanda-tool largefirm <map> [<NAAM.DOS>] [--server <verbinding>] [--scale <deel>]\n"
             "  orvanda-tool largefirm-version   (de versie van wat largefirm maakt)\n"
             "  orvanda-tool copy <dossiermap> <postgres:<verbinding> | sqlite> [--replace]\n"
             "  orvanda-tool load <dossiermap> <tabel.txt>... [--encoding utf-8|1252]\n"
             "  orvanda-tool setting <dossiermap> <instelling> [<waarde>]\n"
             "  orvanda-tool import <dossiermap>   (de bestanden van de map Import)\n"
             "  orvanda-tool code <dossiermap> <maker|mode1..mode6>   (de code op de standaardinvoer)\n"
             "  orvanda-tool code <dossiermap> --from <programmamap>   (de codes van ORVANDA.CFG overnemen)\n"
             "  orvanda-tool update-key <map> <publieke sleutel>\n"
             "  orvanda-tool update-all <map>\n";
    err().flush();
    return 2;
}

// Takes "--name" out of the arguments; whether it was there.
bool flag(QStringList& args, const QString& name)
{
    return args.removeAll(name) > 0;
}

// Takes "--name value" out of the arguments.
QString option(QStringList& args, const QString& name, const QString& fallback = {})
{
    const qsizetype i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return fallback;
    const QString v = args.at(i + 1);
    args.remove(i, 2);
    return v;
}

} // namespace

int runTool(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString templateFolder = option(args, QStringLiteral("--template"), defaultTemplateFolder());
    const QString serverOption = option(args, QStringLiteral("--server"));
    const QString scaleOption = option(args, QStringLiteral("--scale"));
    const bool replace = flag(args, QStringLiteral("--replace"));
    if (args == QStringList {QStringLiteral("largefirm-version")}) {
        out() << largeFirmVersion() << "\n";
        out().flush();
        return 0;
    }
    if (args.size() < 2)
        return usage();
    const QString command = args.at(0);
    const QString folder = QDir(args.at(1)).absolutePath();
    try {
        const QString server = serverTarget(serverOption);
        if (command == QLatin1String("setup") && args.size() == 2) {
            const SetupResult r = setupProgramFolder(folder, templateFolder, QDateTime::currentDateTime());
            for (const QString& d : r.created)
                out() << "Dossier " << d << " gemaakt\n";
            for (const QString& d : r.kept)
                out() << "Dossier " << d << " bestaat al en blijft zoals het is\n";
            if (r.metadataRenewed)
                out() << "Metagegevens vernieuwd\n";
            out() << "Programmamap: " << QDir::toNativeSeparators(folder) << "\n";
            out().flush();
            return 0;
        }
        if (command == QLatin1String("dossier") && args.size() == 3) {
            refreshProgramMetadata(folder, QDateTime::currentDateTime());
            createDossier(dossierFolder(folder, args.at(2)), templateFolder, folder, server);
            out() << "Dossier " << QFileInfo(dossierFolder(folder, args.at(2))).fileName() << " gemaakt\n";
            out().flush();
            return 0;
        }
        if (command == QLatin1String("sample") && (args.size() == 2 || args.size() == 3)) {
            const QString dossier = dossierFolder(folder, args.value(2, QStringLiteral("DEMO.DOS")));
            refreshProgramMetadata(folder, QDateTime::currentDateTime());
            createDossier(dossier, templateFolder, folder, server,
                          QDir(templateFolder).filePath(QStringLiteral("demo")));
            out() << "Voorbeelddossier " << QFileInfo(dossier).fileName() << " gemaakt\n";
            out().flush();
            return 0;
        }
        if (command == QLatin1String("largefirm") && (args.size() == 2 || args.size() == 3)) {
            LargeFirmOptions o;
            o.dossierFolder = dossierFolder(folder, args.value(2, QStringLiteral("LARGE.DOS")));
            o.templateFolder = templateFolder;
            o.programFolder = folder;
            o.serverTarget = server;
            if (!scaleOption.isEmpty()) {
                bool ok = false;
                o.scale = scaleOption.toDouble(&ok);
                if (!ok)
                    return usage();
            }
            refreshProgramMetadata(folder, QDateTime::currentDateTime());
            const LargeFirmReport r = makeLargeFirm(o, [](const LargeFirmStep& step) {
                out() << QStringLiteral("%1: %2 rijen in %3 s\n")
                             .arg(step.table)
                             .arg(step.rows)
                             .arg(static_cast<double>(step.milliseconds) / 1000.0, 0, 'f', 1);
                out().flush();
            });
            out() << QStringLiteral("Dossier %1 gemaakt in %2 s\n")
                         .arg(QFileInfo(o.dossierFolder).fileName())
                         .arg(static_cast<double>(r.milliseconds) / 1000.0, 0, 'f', 1);
            out().flush();
            return 0;
        }
        if (command == QLatin1String("copy") && args.size() == 3) {
            const CopyReport r = copyDossier(folder, args.at(2), replace);
            out() << QStringLiteral("%1 rijen uit %2 tabellen gekopieerd naar %3\n")
                         .arg(r.rows)
                         .arg(r.tables)
                         .arg(r.target);
            out().flush();
            return 0;
        }
        if (command == QLatin1String("load") && args.size() >= 3) {
            const QString asked = text::lower(option(args, QStringLiteral("--encoding")));
            FileEncoding encoding = FileEncoding::Detect;
            if (asked == QLatin1String("utf-8") || asked == QLatin1String("utf8"))
                encoding = FileEncoding::Utf8;
            else if (asked == QLatin1String("1252") || asked == QLatin1String("cp1252")
                     || asked == QLatin1String("windows-1252"))
                encoding = FileEncoding::Cp1252;
            else if (!asked.isEmpty())
                throw Error(ErrorKind::Invalid, QStringLiteral("--encoding %1: kies utf-8 of 1252").arg(asked));
            schema::allTables();
            const auto held = DossierDatabase::open(folder, /*exclusive=*/false);
            if (!held)
                throw Error(ErrorKind::Locked,
                            QStringLiteral("Het dossier is in gebruik door een sessie die alleen werkt"));
            for (qsizetype i = 2; i < args.size(); ++i) {
                const qint64 rows = loadTableFile(*held->database(), QDir(args.at(i)).absolutePath(), encoding);
                out() << QStringLiteral("%1: %2 rijen toegevoegd\n").arg(QFileInfo(args.at(i)).fileName()).arg(rows);
                out().flush();
            }
            return 0;
        }
        if (command == QLatin1String("import") && args.size() == 2) {
            // The dossier opened for batch work, then the fixed imports of its Import folder.
            schema::allTables();
            const auto held = DossierDatabase::open(folder, /*exclusive=*/false);
            if (!held)
                throw Error(ErrorKind::Locked,
                            QStringLiteral("Het dossier is in gebruik door een sessie die alleen werkt"));
            session::App& app = session::app();
            app.dossierFolder = folder;
            app.dossier = QFileInfo(folder).fileName();
            app.programFolder = QFileInfo(folder).absolutePath();
            app.setDatabase(held->database());
            session::sysvar().load(app.data());
            session::msys().DefPublic();
            app.loadProperties = false;
            routines::host().notice = [](const QString& text, int) {
                if (!text.isEmpty())
                    out() << text << "\n";
                out().flush();
            };
            installRoutines();
            exchange::registerRoutines();
            admin::batchImport(app.data(), folder);
            app.closeDatabase();
            return 0;
        }
        if (command == QLatin1String("archive-load") && args.size() == 3) {
            // The store is named as the program names it: "postgres:<conninfo>", or a SQLite file.
            const QString target = archive::storeTarget(args.at(1), QDir::currentPath());
            auto store = data::openConnection(target);
            const archive::LoadResult r = archive::loadInputFolder(*store, args.at(2), QDateTime::currentDateTime());
            out() << QStringLiteral("%1 documenten geladen, %2 wachten op hun indexbestand\n")
                         .arg(r.loaded)
                         .arg(r.waiting);
            for (const QString& f : r.failed)
                out() << f << u'\n';
            out().flush();
            return r.failed.isEmpty() ? 0 : 1;
        }
        if (command == QLatin1String("setting") && (args.size() == 3 || args.size() == 4)) {
            const SettingShown r = dossierSetting(folder, args.at(2),
                                                  args.size() == 4 ? std::optional<QString>(args.at(3)) : std::nullopt);
            out() << QStringLiteral("%1 (%2) = %3\n").arg(r.name, r.kind, r.value);
            out().flush();
            return 0;
        }
        if (command == QLatin1String("code") && args.size() >= 3) {
            // The codes belong to the dossier: a program folder cannot grant them.
            const QString from = option(args, QStringLiteral("--from"));
            if (!hasDatabase(folder))
                throw Error(ErrorKind::Invalid,
                            QStringLiteral("%1 is geen dossier: de codes horen bij het dossier (orvanda-tool code "
                                           "<map>/NAAM.DOS maker)")
                                .arg(QDir::toNativeSeparators(folder)));
            if (from.isEmpty() && (args.size() != 3 || !DossierCodes::keys().contains(args.at(2))))
                return usage();
            QString code;
            if (from.isEmpty()) {
                QTextStream in(stdin);
                code = in.readLine().trimmed().toUpper();
                if (code.isEmpty() || code.size() > 20) {
                    err() << "Een code heeft 1 tot 20 tekens\n";
                    err().flush();
                    return 1;
                }
            }
            schema::allTables();
            const auto held = DossierDatabase::open(folder, /*exclusive=*/false);
            if (!held)
                throw Error(ErrorKind::Locked,
                            QStringLiteral("Het dossier is in gebruik door een sessie die alleen werkt"));
            data::DataSession session(held->database());
            if (from.isEmpty()) {
                DossierCodes::set(session, args.at(2), code);
                return 0;
            }
            const Installation inst = Installation::read(from);
            int taken = 0;
            for (const QString& key : DossierCodes::keys())
                if (!inst.value(key).isEmpty()) {
                    DossierCodes::setHash(session, key, inst.value(key));
                    ++taken;
                }
            out() << QStringLiteral("%1 codes overgenomen uit %2\n")
                         .arg(taken)
                         .arg(QDir::toNativeSeparators(
                             os::resolvePath(from, QString::fromLatin1(installationFileName))));
            out().flush();
            return 0;
        }
        if (command == QLatin1String("install-update") && args.size() == 3) {
            QString why;
            if (!ProgramUpdate(folder).install(&why)) {
                err() << why << "\n";
                err().flush();
                return 1;
            }
            os::startProgram(args.at(2), {}, folder);
            return 0;
        }
        if (command == QLatin1String("update-all") && args.size() == 2) {
            // The program's metadata first, then every dossier up to it; one line per dossier.
            refreshProgramMetadata(folder, QDateTime::currentDateTime());
            bool failed = false;
            for (const DossierStatus& d : updateAllDossiers(folder, translationsInStandardTable(folder))) {
                out() << d.folder << ": " << d.status << "\n";
                failed = failed || d.status == QLatin1String(updateFailed) || d.status == QLatin1String(updateInUse);
            }
            out().flush();
            return failed ? 1 : 0;
        }
        if (command == QLatin1String("update-key") && args.size() == 3) {
            Installation inst = Installation::read(folder);
            inst.setValue(QStringLiteral("updatekey"), args.at(2).trimmed());
            inst.write(folder);
            return 0;
        }
    } catch (const std::exception& e) {
        err() << e.what() << "\n";
        err().flush();
        return 1;
    }
    return usage();
}

} // namespace orv::tools
