#include "shell/program.h"

#include "platform/base/error.h"
#include "platform/ui/messages.h"
#include "session/messages.h"
#include "shell/application.h"
#include "shell/modules.h"
#include "shell/testscript.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <thread>

namespace orv::shell {

namespace {

// Whatever error reaches the event loop is shown with its cause, and the program goes on: a damaged page
// read while a clerk works, a full disk, a lock, a right that is missing.
class ProgramApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const Error& e) {
            tell(e.kind(), e.message());
        } catch (const std::exception& e) {
            tell(ErrorKind::Internal, QString::fromUtf8(e.what()));
        }
        return false;
    }

private:
    void tell(ErrorKind kind, const QString& message)
    {
        session::logError(message);
        if (telling_)
            return; // the message itself failed: the log keeps it
        telling_ = true;
        QString text = message;
        if (kind == ErrorKind::Corrupt)
            text += QStringLiteral("\nHet dossier is beschadigd. Sluit het programma en meld opnieuw aan met "
                                   "\"Inloggen met herstelling bestanden\".");
        else if (kind == ErrorKind::Internal)
            text = QStringLiteral("Onverwachte fout: ") + text;
        try {
            ui::showMessage(text, ui::MessageType::Stop);
        } catch (...) { }
        telling_ = false;
    }
    bool telling_ = false;
};

} // namespace

int runProgram(int argc, char** argv)
{
    ProgramApplication qapp(argc, argv);
    // While the dossier opens, the system's font list is read and the image format plugins are loaded: the
    // main window's first text and its toolbars' standard icons need them. Both serve every thread.
    std::jthread warmUp([] {
        QFontDatabase::families();
        QImageReader::supportedImageFormats();
    });
    QApplication::setApplicationName(QStringLiteral("Orvanda"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The standard dialogs (choosing a file, a printer) speak Dutch like the program's own screens.
    QTranslator standardTexts;
    if (standardTexts.load(QLocale(QLocale::Dutch, QLocale::Belgium), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&standardTexts);
    installScreens(qapp);
    Application app;
    const auto script = TestScript::fromEnvironment();
    if (script)
        script->install(app);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    return app.run(args);
}

} // namespace orv::shell
