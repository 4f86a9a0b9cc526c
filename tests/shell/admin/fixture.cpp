/*
 * Builds a complete small dossier for each test of the administration windows and takes it down
 * afterwards. SetUp fills the dictionary, opens a new database on the chosen engine, puts the
 * shared session object in a known state and shows a main window with its menu. The helpers write
 * users, groups, modules and permissions as rows, and login then makes the menu follow them.
 * TearDown goes the other way, window first and database last, because the session object outlives
 * the test and must keep nothing of it.
 */
#include "shell/admin/fixture.h"

#include "platform/base/text.h"
#include "platform/data/connection.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"
#include "shell/admin/mainmenu.h"
#include "shell/admin/module.h"

#include <QMenuBar>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace orv::test {

std::vector<std::string> adminEngines()
{
    // SQLite needs no server and is always tested; PostgreSQL joins in when ORV_TEST_PG holds the
    // connection data.
    std::vector<std::string> out {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        out.emplace_back("postgres");
    return out;
}

void AdminTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // The dictionary must be filled before the database is opened with it, and updateAll then
    // brings these tables into the new database.
    for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
             &schema::users, &schema::permis, &schema::modules, &schema::usergrp, &schema::proper, &schema::f_sysvar,
             &schema::rkpx, &schema::popx, &schema::mntpx, &schema::f_grpx, &schema::f_artpg, &schema::ktpx,
             &schema::bwpx, &schema::agpx, &schema::arttype, &schema::f_usset, &schema::f_werk})
        dict.add(*t);
    QString target = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db"));
    if (engine() == "postgres") {
        const QString base = qEnvironmentVariable("ORV_TEST_PG");
        // A random name keeps runs on the same server apart. The remainder has at most 11 digits,
        // so the name stays within 18 characters.
        pgDatabase = QStringLiteral("orvadm_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
        data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase));
        QString info = base;
        // Everything after dbname= up to the next blank is replaced: "host=h dbname=a user=u"
        // becomes "host=h dbname=orvadm_42 user=u". Without a dbname= part nothing would change,
        // so ORV_TEST_PG must contain one.
        info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgDatabase);
        target = QStringLiteral("postgres:") + info;
    }
    db = data::Database::open(target, dict);
    db->updateAll();
    session::App& app = session::app();
    app.setDatabase(db);
    app.programName = QStringLiteral("ORVANDA");
    app.programFolder = dir.path();
    app.dossierFolder = dir.filePath(QStringLiteral("DEMO.DOS"));
    app.workstation = QStringLiteral("WS1");
    // These settings are written out even where they are off, since an earlier test may have
    // changed them in the shared session.
    app.maker = false;
    app.permissions = true;
    app.advancedAccess = false;
    app.userProperties = false;
    app.boek = false;
    app.language = QStringLiteral("N");
    QDir().mkpath(app.dossierFolder);
    session::msys().define();
    session::sysvar().resetToDefaults();
    shell::admin::registerForms();
    window = std::make_unique<ui::MainWindow>();
    shell::admin::buildMainMenu(*window);
    Driver::activate(*window);
}

void AdminTest::TearDown()
{
    // The window and its forms go first, while the database they work on is still open.
    window.reset();
    session::App& app = session::app();
    // Hooks set by a test may hold pointers to its fixture, so they must not survive it.
    app.rightsOf = nullptr;
    app.perUser = nullptr;
    app.user.clear();
    app.group.clear();
    app.loggedIn = false;
    app.closeDatabase();
    db.reset();
    if (!pgDatabase.isEmpty()) {
        // FORCE ends connections that are still open, which would otherwise block the drop. A
        // failure here is passed over, so that cleaning up does not fail a test that succeeded.
        try {
            data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase));
        } catch (...) { }
    }
}

void AdminTest::addUser(const QString& name, const QString& initials, const QString& group)
{
    data::DataSession s(db);
    data::Record r(schema::users);
    r.set(schema::users.us_naam, name);
    r.set(schema::users.us_init, initials);
    r.set(schema::users.us_grp, group);
    s.select(schema::users).appendRecord(r);
}

void AdminTest::addGroup(const QString& code, bool open, bool edit, bool remove, bool add, bool advanced)
{
    data::DataSession s(db);
    data::Record r(schema::usergrp);
    r.set(schema::usergrp.ug_code, code);
    r.set(schema::usergrp.ug_naam, QStringLiteral("Groep ") + code);
    r.set(schema::usergrp.ug_defopen, open);
    r.set(schema::usergrp.ug_defedit, edit);
    r.set(schema::usergrp.ug_defdel, remove);
    r.set(schema::usergrp.ug_defadd, add);
    r.set(schema::usergrp.ug_adv, advanced);
    s.select(schema::usergrp).appendRecord(r);
}

void AdminTest::addModule(const QString& code, const QString& description, const QString& program)
{
    data::DataSession s(db);
    data::Record r(schema::modules);
    r.set(schema::modules.mod_code, code);
    r.set(schema::modules.mod_oms, description);
    r.set(schema::modules.mod_program, program);
    s.select(schema::modules).appendRecord(r);
}

// Writes one row for the user, and with allowed set to true it grants instead of refusing.
// Existing rows are not looked up, so a second call with the same key adds a second row.
void AdminTest::refuse(const QString& key, const QString& user, bool allowed)
{
    data::DataSession s(db);
    data::Record r(schema::permis);
    r.set(schema::permis.per_code, key);
    r.set(schema::permis.per_user, user);
    r.set(schema::permis.per_actief, allowed);
    s.select(schema::permis).appendRecord(r);
}

// Sets the session directly, without the log-in form or a row in the users table. Rows for groups
// and permissions should be written before, because the refresh at the end works out the window
// for this user.
void AdminTest::login(const QString& initials, const QString& group)
{
    session::App& app = session::app();
    app.user = initials;
    app.group = group;
    app.loggedIn = true;
    window->refresh();
}

std::optional<bool> AdminTest::permisRow(const QString& key, const QString& user)
{
    data::DataSession s(db);
    auto& a = s.select(schema::permis);
    a.setOrder(schema::permis.code);
    // The index is searched with both parts at full width, 10 and 3: "COMMAND" and "JV" give
    // "COMMAND   JV ". No row gives nullopt, which differs from a row that says false.
    if (!a.seek(text::padRight(key, 10) + text::padRight(user, 3), true))
        return std::nullopt;
    return a[schema::permis.per_actief];
}

int AdminTest::permisRows()
{
    data::DataSession s(db);
    auto& a = s.select(schema::permis);
    int n = 0;
    for (a.goTop(); !a.eof(); a.skip())
        ++n;
    return n;
}

QAction* AdminTest::entry(const QString& pad, const QString& caption) const
{
    // As when the clerk opens the pad: its entries are worked out again.
    window->refreshMenus();
    for (QAction* p : window->menuBar()->actions()) {
        if (p->text().remove(QLatin1Char('&')) != pad || !p->menu())
            continue;
        // Captions are compared without the mnemonic sign and without the shortcut after the tab,
        // so "&Commando\tCtrl+K" matches "Commando".
        for (QAction* a : p->menu()->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == caption)
                return a;
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller still gets a null
    // pointer.
    ADD_FAILURE() << "no entry " << caption.toStdString() << " in " << pad.toStdString();
    return nullptr;
}

std::vector<ui::FormWindow*> AdminTest::open(const QString& name) const
{
    std::vector<ui::FormWindow*> out;
    // A form that is closed but still listed by the registry is not counted.
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
        if (f->name() == name && !f->closed())
            out.push_back(f);
    return out;
}

} // namespace orv::test
