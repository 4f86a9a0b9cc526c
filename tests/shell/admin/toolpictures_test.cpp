// Not a check: renders the administration tools to pictures for a person to look at.
//   ORV_SCREENSHOT=/tmp/shot ./test_shelladmin --gtest_filter='*ToolPictures*'
#include "shell/admin/fixture.h"

#include "platform/ui/theme.h"
#include "schema/logs.h"
#include "schema/shell.h"
#include "schema/translation.h"
#include "session/app.h"
#include "shell/admin/favourites.h"
#include "shell/admin/shortcutmenu.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTreeWidget>

using namespace orv;
using orv::test::AdminTest;
using orv::test::Driver;

namespace {

class ToolPicturesTest : public AdminTest { };

TEST_F(ToolPicturesTest, Picture)
{
    const QString out = QString::fromLocal8Bit(qgetenv("ORV_SCREENSHOT"));
    if (out.isEmpty())
        GTEST_SKIP();
    for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
             &schema::menu, &schema::favor, &schema::register_, &schema::vertaal, &schema::vertaalu, &schema::taal})
        db->updateStructure(*t);
    ui::theme::apply(*qApp);
    addGroup(QStringLiteral("ADMIN"), true, true, true, true, true);
    login(QStringLiteral("AD"), QStringLiteral("ADMIN"));
    session::app().advancedAccess = true;
    session::app().tempFolder = dir.path() + QLatin1Char('/');
    window->show();
    window->setGeometry(0, 0, 1366, 768);
    Driver::settle();
    const auto shoot = [&](QWidget& w, const QString& name) {
        Driver::settle();
        w.grab().save(out + QLatin1Char('-') + name + QStringLiteral(".png"));
    };
    const auto form = [&](const char* name, const std::vector<Value>& args = {}) {
        ui::FormWindow* f = ui::FormRegistry::instance().open(QString::fromLatin1(name), args);
        EXPECT_TRUE(f) << name;
        if (f)
            shoot(*window, QString::fromLatin1(name));
        return f;
    };
    const auto close = [](ui::FormWindow* f) {
        if (f)
            f->requestClose();
        Driver::settle();
    };
    {
        QFile f(dir.filePath(QStringLiteral("menu.txt")));
        f.open(QIODevice::WriteOnly);
        f.write("FAV;Favorieten;DO FORM favor;;10\r\nUPD;Nieuwe versie downloaden;DO FORM kivdownload;;20\r\n"
                "CONV;Conversie oude dossiers;DO FORM convers_btw;;30\r\n");
        f.close();
        shell::admin::importMenuDefinitions(session::app().data(), dir.filePath(QStringLiteral("menu.txt")));
    }
    close(form("command"));
    ui::FormWindow* d = form("kivdownload");
    if (auto* tabs = d ? d->findChild<QTabWidget*>() : nullptr) {
        tabs->setCurrentIndex(1);
        shoot(*window, QStringLiteral("kivdownload-instellingen"));
    }
    close(d);
    close(form("convers_btw"));
    close(form("register"));
    auto* fav = dynamic_cast<shell::admin::FavouritesWindow*>(form("favor"));
    if (fav) {
        fav->newGroup();
        fav->drop(
            fav->tree()->topLevelItem(0),
            {QStringLiteral("000120"), QStringLiteral("Peeters Jan"), QStringLiteral("KL"), QStringLiteral("klanten")});
        shoot(*window, QStringLiteral("favor-tree"));
    }
    close(fav);
    close(form("vertaaldb"));
    test::ModalScript script([&](ui::FormWindow& f) {
        f.resize(f.sizeHint());
        f.show();
        shoot(f, f.name());
        f.requestClose();
    });
    ui::FormRegistry::instance().openModal(QStringLiteral("propadv"));
    ui::FormRegistry::instance().openModal(QStringLiteral("kivmenudefine"));
    ui::FormRegistry::instance().openModal(
        QStringLiteral("vertaal"), {Value(QStringLiteral("KLANTEN.CAPTION")), Value(QStringLiteral("Klanten"))});
}

} // namespace
