// Not a check: renders the administration screens to pictures for a person to look at.
//   ORV_SCREENSHOT=/tmp/shot ./test_shelladmin --gtest_filter='*Picture*'
#include "shell/admin/fixture.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/theme.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "shell/admin/mainmenu.h"
#include "shell/admin/users.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabWidget>

using namespace orv;
using orv::test::AdminTest;
using orv::test::Driver;

namespace {

// Photographs the administration screens one after another against a filled dossier, each picture
// a PNG beside the path in ORV_SCREENSHOT. The rows and the login come first, then the toolbar and
// the shown window, because the pictures are grabs of live widgets. Screens opened in the main
// window are photographed inside it; modal ones are caught by a modal handler and photographed by
// themselves. The session flag and the about box's callback are global, so they are put back on
// the way.
class PictureTest : public AdminTest { };

TEST_F(PictureTest, Picture)
{
    // This is a prefix, not a folder: /tmp/shot gives /tmp/shot-users.png, /tmp/shot-systeem-0.png
    // and so on.
    const QString out = QString::fromLocal8Bit(qgetenv("ORV_SCREENSHOT"));
    if (out.isEmpty())
        GTEST_SKIP();
    ui::theme::apply(*qApp);
    addGroup(QStringLiteral("ADMIN"), true);
    addGroup(QStringLiteral("CLERK"), true, true, false, false);
    addUser(QStringLiteral("JANSSENS"), QStringLiteral("JJ"), QStringLiteral("CLERK"));
    for (const char* m : {"Systeeminstellingen", "Documentinstellingen", "Leveranciers diskette", "Klanten",
                          "Leveranciers", "Artikelgroepen", "Artikels", "Facturen en kredietnota's"})
        addModule(QString::fromUtf8(m).left(8).toUpper(), QString::fromUtf8(m));
    login(QStringLiteral("AD"), QStringLiteral("ADMIN"));
    session::msys().set(session::ms.ms_fnaam, QStringLiteral("DRUKKERIJ CLAES BV"));
    shell::admin::buildManagementToolbar(*window);
    window->show();
    window->setGeometry(0, 0, 1366, 768);
    Driver::settle();

    // Settles before the grab so that pending layout and paint events are handled and the picture
    // shows the final state.
    auto shoot = [&](QWidget& w, const QString& name) {
        Driver::settle();
        w.grab().save(out + QLatin1Char('-') + name + QStringLiteral(".png"));
    };
    auto* users = ui::FormRegistry::instance().open(QStringLiteral("users"));
    ASSERT_NE(users, nullptr);
    // F6 puts the form in edit, so the picture shows it that way. This is also why Escape below
    // raises a question.
    drive.key(*users, Qt::Key_F6);
    shoot(*window, QStringLiteral("users"));
    if (auto* tabs = users->findChild<QTabWidget*>())
        tabs->setCurrentIndex(1);
    shoot(*window, QStringLiteral("users-permissies"));
    // The answer has to be registered before Escape is pressed, since the question comes up while
    // that key is handled.
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*users, Qt::Key_Escape);
    users->requestClose();
    Driver::settle();

    ui::FormRegistry::instance().open(QStringLiteral("usergrp"));
    shoot(*window, QStringLiteral("usergrp"));
    for (auto* f : ui::FormRegistry::instance().openForms())
        f->requestClose();
    Driver::settle();

    auto* systeem = ui::FormRegistry::instance().open(QStringLiteral("systeem"));
    ASSERT_NE(systeem, nullptr);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(systeem->parentWidget()))
        sub->showMaximized();
    auto* tabs = systeem->findChild<QTabWidget*>();
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        shoot(*window, QStringLiteral("systeem-%1").arg(i));
    }
    systeem->requestClose();
    Driver::settle();

    session::app().advancedAccess = true;
    for (const char* name : {"opties", "permis", "userlog", "userlog_message"}) {
        // The handler stands in for the user at a modal screen: openModal runs it, and the screen
        // is done when it returns.
        auto previous = ui::setModalHandler([&](ui::FormWindow& f) {
            f.show();
            f.adjustSize();
            shoot(f, f.name());
            // The sizes each screen needs, against the screen it must fit.
            std::cout << f.name().toStdString() << " " << f.width() << "x" << f.height() << "\n";
        });
        ui::FormRegistry::instance().openModal(QString::fromLatin1(name), {Value(QStringLiteral("USERS")), Value(1)});
        ui::setModalHandler(previous);
    }
    session::app().advancedAccess = false;
    ui::AboutBox::user = QStringLiteral("JANSSENS");
    ui::AboutBox::firm = QStringLiteral("DRUKKERIJ CLAES BV");
    ui::AboutBox::version = QStringLiteral("1.0  (28/12/2026, 09:00:00)");
    // An empty function, not a null one, so the box has something to call; it is cleared again
    // after the picture.
    ui::AboutBox::showErrorLog = [] {};
    ui::AboutBox about;
    about.start();
    about.show();
    shoot(about, QStringLiteral("about"));
    about.hide();
    ui::AboutBox::showErrorLog = nullptr;
    // The management toolbar and a menu opened.
    for (QAction* p : window->menuBar()->actions())
        if (p->text() == QLatin1String("&Beheer") && p->menu()) {
            // popup() returns at once, where exec() would wait for a choice. The menu is a window
            // of its own, so it is grabbed separately.
            p->menu()->popup(window->mapToGlobal(QPoint(60, 24)));
            Driver::settle();
            p->menu()->grab().save(out + QStringLiteral("-menu-beheer.png"));
            p->menu()->close();
        }
    shoot(*window, QStringLiteral("main"));
}

} // namespace
