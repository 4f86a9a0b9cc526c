// Permission keys and form rights reach every way into a screen: the menu entry and its hot key, the
// management toolbar, the form registry and DoForm.
#include "shell/admin/fixture.h"

#include "framework/dataform.h"
#include "platform/base/text.h"
#include "routines/register.h"
#include "schema/shell.h"
#include "session/app.h"
#include "shell/admin/mainmenu.h"
#include "shell/admin/permis.h"
#include "shell/admin/rights.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

using namespace orv;
using orv::test::AdminTest;
using orv::test::Driver;

namespace {

// A screen of a later part of the program, standing in under its real name.
class Stand : public ui::FormWindow {
public:
    explicit Stand(const QString& name) : FormWindow(name) { build(ui::layout::Form {{"Code", ui::text({})}}); }
};

class RightsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        ui::FormRegistry::instance().add(QStringLiteral("paramet"),
                                         [] { return std::make_unique<Stand>(QStringLiteral("paramet")); });
        addGroup(QStringLiteral("CLERK"), true);
        addGroup(QStringLiteral("GUEST"), false);
        addUser(QStringLiteral("JANSSENS"), QStringLiteral("JJ"), QStringLiteral("CLERK"));
    }
};

TEST_F(RightsTest, ARefusedKeyGreysItsEntryAndItsHotKeyReachesTheFormInstead)
{
    ui::FormRegistry::instance().add(QStringLiteral("factuur"),
                                     [] { return std::make_unique<Stand>(QStringLiteral("factuur")); });
    refuse(QStringLiteral("PARAMET"), QStringLiteral("JJ"));
    refuse(QStringLiteral("FACTUUR"), QStringLiteral("JJ"));
    login(QStringLiteral("JJ"), QStringLiteral("CLERK"));
    window->refreshMenus();
    EXPECT_FALSE(entry("Beheer", "Basisparameters")->isEnabled());
    EXPECT_FALSE(entry("KlantenAdmin", "Factuur")->isEnabled());
    EXPECT_FALSE(entry("KlantenAdmin", "Kredietnotas")->isEnabled());
    EXPECT_TRUE(entry("Beheer", "Gebruikers")->isEnabled());
    // The key of a refused entry does nothing: no screen opens, and the key goes on to the form.
    auto* users = ui::FormRegistry::instance().open(QStringLiteral("users"));
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(window->runKey(QKeyCombination(Qt::ControlModifier, Qt::Key_F5)));
    drive.key(*users, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_TRUE(open("paramet").empty());
    // The management toolbar types the same key and opens its documents under the same keys.
    QToolBar* bar = shell::admin::buildManagementToolbar(*window);
    for (QAction* a : bar->actions())
        if (a->objectName() == QLatin1String("parameters") || a->objectName() == QLatin1String("factuur"))
            a->trigger();
    EXPECT_TRUE(open("paramet").empty());
    EXPECT_TRUE(open("factuur").empty());

    // Maker mode passes every key.
    session::app().maker = true;
    window->refreshMenus();
    EXPECT_TRUE(entry("Beheer", "Basisparameters")->isEnabled());
    session::app().maker = false;

    // Allowed again (the row stays, with its flag on): the key opens the screen, once.
    {
        data::DataSession s(db);
        auto& a = s.select(schema::permis);
        a.setOrder(schema::permis.code);
        ASSERT_TRUE(a.seek(text::padRight("PARAMET", 10) + "JJ", true));
        a.set(schema::permis.per_actief, true);
    }
    drive.key(*users, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(open("paramet").size(), 1U);
    window->refreshMenus();
    EXPECT_FALSE(entry("Beheer", "Basisparameters")->isEnabled()); // open now
    for (QAction* a : bar->actions())
        if (a->objectName() == QLatin1String("parameters"))
            a->trigger(); // brings the open one forward
    EXPECT_EQ(open("paramet").size(), 1U);
    // With the credit notes open the invoices are greyed as well, whatever the keys.
    session::app().maker = true;
    ASSERT_NE(ui::FormRegistry::instance().open(QStringLiteral("factuur"), {Value("K")}), nullptr);
    window->refreshMenus();
    EXPECT_FALSE(entry("KlantenAdmin", "Factuur")->isEnabled());
    EXPECT_FALSE(entry("KlantenAdmin", "Kredietnotas")->isEnabled());
    session::app().maker = false;
    drive.verifyMessages();
}

TEST_F(RightsTest, AGroupWithoutTheOpenRightReachesTheScreenByNoRoute)
{
    {
        data::DataSession s(db);
        shell::admin::storeRights(s, QStringLiteral("USERS"), QStringLiteral("CLERK"), {false, true, true, true});
    }
    login(QStringLiteral("JJ"), QStringLiteral("CLERK"));
    // The menu offers it (the key is allowed), the screen itself refuses.
    QAction* users = entry("Beheer", "Gebruikers");
    ASSERT_TRUE(users->isEnabled());
    drive.expectMessage("Geen rechten");
    users->trigger();
    drive.expectMessage("Geen rechten");
    EXPECT_EQ(ui::FormRegistry::instance().open(QStringLiteral("users")), nullptr);
    drive.expectMessage("Geen rechten");
    routines::DoForm(QStringLiteral("users"));
    drive.verifyMessages();
    EXPECT_TRUE(open("users").empty());

    // The settings form is no data form: its rights come through the same rule.
    {
        data::DataSession s(db);
        shell::admin::storeRights(s, QStringLiteral("SYSTEEM"), QStringLiteral("CLERK"), {false, false, false, false});
    }
    drive.expectMessage("Geen rechten");
    entry("Systeem", "Instellingen")->trigger();
    drive.verifyMessages();
    EXPECT_TRUE(open("systeem").empty());
}

TEST_F(RightsTest, TheGroupsDefaultsServeUntilAFormHasItsOwnRow)
{
    data::DataSession s(db);
    struct Case {
        const char* group;
        const char* form;
        std::optional<bool> open;
    };
    {
        shell::admin::storeRights(s, QStringLiteral("USERGRP"), QStringLiteral("GUEST"), {true, false, false, false});
    }
    const std::vector<Case> cases = {
        {"CLERK", "USERS", true}, // the group's default
        {"GUEST", "USERS", false}, // the group's default
        {"GUEST", "USERGRP", true}, // the form's own row wins
        {"NOBODY", "USERS", std::nullopt}, // no row, no group
    };
    for (const auto& c : cases) {
        auto r = shell::admin::rightsOf(s, QString::fromLatin1(c.form), QString::fromLatin1(c.group));
        ASSERT_EQ(r.has_value(), c.open.has_value()) << c.group << " " << c.form;
        if (r)
            EXPECT_EQ(r->open, *c.open) << c.group << " " << c.form;
    }
    // A later change of the defaults does not reach a form with its own row.
    login(QStringLiteral("JJ"), QStringLiteral("NOBODY"));
    drive.expectMessage("Gebruikersrechten niet of verkeerd ingesteld !");
    EXPECT_EQ(ui::FormRegistry::instance().open(QStringLiteral("users")), nullptr);
    drive.verifyMessages();
    // Rights switched off (no groups at the login) and maker mode open every form.
    session::app().permissions = false;
    EXPECT_NE(ui::FormRegistry::instance().open(QStringLiteral("users")), nullptr);
    session::app().permissions = true;
    session::app().maker = true;
    EXPECT_NE(ui::FormRegistry::instance().open(QStringLiteral("users")), nullptr);
    session::app().maker = false;
}

TEST_F(RightsTest, RightsTakeAwayEditingOnTheOpenForm)
{
    {
        data::DataSession s(db);
        shell::admin::storeRights(s, QStringLiteral("USERS"), QStringLiteral("CLERK"), {true, false, true, false});
    }
    login(QStringLiteral("JJ"), QStringLiteral("CLERK"));
    auto* f = dynamic_cast<framework::DataForm*>(ui::FormRegistry::instance().open(QStringLiteral("users")));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->allowEdit);
    EXPECT_FALSE(f->allowAdd);
    EXPECT_TRUE(f->allowDelete);
    // "Wijzig Record" and "Nieuw Record" are greyed; their keys reach the form, which does not edit.
    window->refreshMenus();
    EXPECT_FALSE(entry("Bestand", "Wijzig Record")->isEnabled());
    EXPECT_TRUE(entry("Bestand", "Schrap Record")->isEnabled());
    drive.key(*f, Qt::Key_F6);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    drive.expectMessage("Geen rechten");
    EXPECT_FALSE(f->nvnew());
    drive.verifyMessages();
    EXPECT_EQ(f->state(), ui::FormState::Browse);
}

TEST_F(RightsTest, CtrlF11EditsTheRightsOfTheFormForEveryGroup)
{
    login(QStringLiteral("JJ"), QStringLiteral("CLERK"));
    auto* f = ui::FormRegistry::instance().open(QStringLiteral("users"));
    ASSERT_NE(f, nullptr);
    Driver::activate(*window);
    int opened = 0;
    auto previous = ui::setModalHandler([&](ui::FormWindow& editor) {
        ++opened;
        auto* p = dynamic_cast<shell::admin::PermisForm*>(&editor);
        ASSERT_NE(p, nullptr);
        QTableWidget* g = p->grid();
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("CLERK"));
        EXPECT_FALSE(g->isColumnHidden(2)); // a data form browsing: all four rights
        EXPECT_EQ(g->item(1, 1)->checkState(), Qt::Unchecked); // GUEST's default
        g->setFocus();
        g->setCurrentCell(0, 2);
        QTest::keyClick(g, Qt::Key_Space); // CLERK may no longer edit
        p->buttons()->pressOk();
    });
    // Without advanced access nothing opens.
    drive.key(*f, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(opened, 0);
    session::app().advancedAccess = true;
    drive.key(*f, Qt::Key_F11, Qt::ControlModifier);
    session::app().advancedAccess = false;
    ui::setModalHandler(previous);
    EXPECT_EQ(opened, 1);
    data::DataSession s(db);
    auto clerk = shell::admin::storedRights(s, QStringLiteral("USERS"), QStringLiteral("CLERK"));
    auto guest = shell::admin::storedRights(s, QStringLiteral("USERS"), QStringLiteral("GUEST"));
    ASSERT_TRUE(clerk && guest);
    EXPECT_TRUE(clerk->open);
    EXPECT_FALSE(clerk->edit);
    EXPECT_TRUE(clerk->remove);
    EXPECT_FALSE(guest->open); // written with the defaults it was shown with
    // The next copy of the form follows the new row.
    auto* again = dynamic_cast<framework::DataForm*>(ui::FormRegistry::instance().open(QStringLiteral("users")));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->allowEdit);
}

TEST_F(RightsTest, TheMovementListStaysOpenBesideTheInventoryAndEachStatisticHasItsOwnKey)
{
    for (const char* name : {"invent", "prtbew2", "prtstat2", "prtartst"})
        ui::FormRegistry::instance().add(QString::fromLatin1(name),
                                         [name] { return std::make_unique<Stand>(QString::fromLatin1(name)); });
    login(QStringLiteral("JJ"), QStringLiteral("CLERK"));
    ASSERT_NE(ui::FormRegistry::instance().open(QStringLiteral("invent")), nullptr);
    EXPECT_FALSE(entry("Voorraad", "Inventarisatie")->isEnabled());
    EXPECT_TRUE(entry("Voorraad", "Kontrolelijst voorraadbewegingen")->isEnabled());

    QList<QChar> keys;
    for (const char* caption : {"Artikel statistiek", "Artikelanalyse"}) {
        const QString text = entry("Statistiek", caption)->text().section(QLatin1Char('\t'), 0, 0);
        if (const qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0)
            keys << text.at(at + 1).toUpper();
    }
    EXPECT_EQ(keys, QList<QChar>({QLatin1Char('A')})) << "only the analysis answers to A";
}

TEST_F(RightsTest, OnAFormWithoutRecordsOnlyTheOpenRightIsOfferedButAllFourAreWritten)
{
    login(QStringLiteral("JJ"), QStringLiteral("CLERK"));
    session::app().advancedAccess = true;
    auto previous = ui::setModalHandler([&](ui::FormWindow& editor) {
        auto* p = dynamic_cast<shell::admin::PermisForm*>(&editor);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->grid()->isColumnHidden(2));
        EXPECT_TRUE(p->grid()->isColumnHidden(4));
        p->grid()->item(0, 1)->setCheckState(Qt::Unchecked);
        p->buttons()->pressOk();
    });
    ui::FormRegistry::instance().openModal(QStringLiteral("permis"), {Value("USERLOG_MESSAGE"), Value(0)});
    ui::setModalHandler(previous);
    session::app().advancedAccess = false;
    data::DataSession s(db);
    auto clerk = shell::admin::storedRights(s, QStringLiteral("USERLOG_MESSAGE"), QStringLiteral("CLERK"));
    ASSERT_TRUE(clerk);
    EXPECT_FALSE(clerk->open);
    EXPECT_TRUE(clerk->edit && clerk->remove && clerk->add);
}

} // namespace

namespace {

TEST_F(RightsTest, TheStockTerminalMenuHasItsScreenAndExitOnly)
{
    login(QStringLiteral("JJ"), QStringLiteral("CLERK"));
    window = std::make_unique<ui::MainWindow>();
    shell::admin::buildStockTerminalMenu(*window);
    ASSERT_EQ(window->menuBar()->actions().size(), 1);
    EXPECT_FALSE(entry("Bestand", "Aanpassen voorraad")->isEnabled()); // the screen is not in the program
    EXPECT_TRUE(entry("Bestand", "Exit")->isEnabled());

    // With the screen: it opens at once, and F12 opens no second copy.
    ui::FormRegistry::instance().add(QStringLiteral("vrrupdord"),
                                     [] { return std::make_unique<Stand>(QStringLiteral("vrrupdord")); });
    window = std::make_unique<ui::MainWindow>();
    shell::admin::buildStockTerminalMenu(*window);
    EXPECT_EQ(open("vrrupdord").size(), 1u);
    window->refreshMenus();
    EXPECT_FALSE(entry("Bestand", "Aanpassen voorraad")->isEnabled());
    EXPECT_FALSE(window->runKey(QKeyCombination(Qt::NoModifier, Qt::Key_F12)));
    EXPECT_EQ(open("vrrupdord").size(), 1u);
}

} // namespace

// The entry of the dossier's own software is there for an executable named special, in any case and with any
// extension, in the dossier's program folder or in the dossier itself.
TEST_F(RightsTest, TheDossiersOwnSoftwareIsOfferedForAProgramNamedSpecial)
{
    const QString dossier = session::app().dossierFolder;
    const auto offered = [&] {
        window->refreshMenus();
        return entry("Systeem", "Maatsoftware")->isEnabled();
    };
    const auto put = [](const QString& path, bool executable) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | (executable ? QFile::ExeOwner : QFile::Permissions()));
    };
    EXPECT_FALSE(offered());
    put(dossier + QStringLiteral("/specialist"), true);
    put(dossier + QStringLiteral("/special.txt"), false);
    EXPECT_FALSE(offered());
    ASSERT_TRUE(QDir(dossier).mkpath(QStringLiteral("Prog")));
    put(dossier + QStringLiteral("/Prog/SPECIAL.sh"), true);
    EXPECT_TRUE(offered());
}
