/*
 * Gives each test a fresh SQLite database in a temporary folder and sets the application-wide
 * state that forms read; TearDown() puts that state back. Tests reach their rows through data(),
 * which takes the session from the application, so it can be used only after SetUp() has handed
 * the database over.
 */
#include "dossier.h"

#include "controls/module.h"
#include "framework/properties.h"
#include "session/app.h"

#include <QPixmap>

namespace orv::test {

void DossierTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")));
    db->updateAll();
    session::app().setDatabase(db);
    session::app().loadProperties = true;
    session::app().permissions = false; // the rights tests switch them on
    controls::registerForms();
    framework::installFormServices();
}

void DossierTest::TearDown()
{
    // A handler may refer to locals of the finished test, so it goes first.
    ui::setModalHandler({});
    session::App& app = session::app();
    app.loadProperties = false;
    app.allowPropChange = false;
    app.allProperties = false;
    app.permissions = true;
    app.rightsOf = nullptr;
    app.closeDatabase();
    Driver::settle();
}

data::DataSession& DossierTest::data() const
{
    return session::app().data();
}

void DossierTest::picture(QWidget& w, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORV_SHOTS");
    if (folder.isEmpty())
        return;
    Driver::settle();
    w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace orv::test
