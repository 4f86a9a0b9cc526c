/*
 * Points the process-wide application session at a fresh SQLite database in a temporary folder
 * before a test and detaches it afterwards. The helpers use the same database handle as the
 * session, so rows a test adds are there for the forms, and rows a form saves can be looked up by
 * the test.
 */
#include "fixture.h"

#include "controls/module.h"
#include "framework/keyinput.h"
#include "masterdata/module.h"
#include "routines/numbering.h"
#include "session/app.h"
#include "session/systemsettings.h"

namespace orv::test {

void Dossier::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")));
    db->updateAll();
    session::App& app = session::app();
    app.setDatabase(db);
    app.dossierFolder = dir.path();
    app.bevcre = true;
    session::msys().define();
    framework::KeyInput::drawNumber = [](const QString& series, int width) {
        return routines::NullLead(QString::number(routines::NieuwNummer(series)), width);
    };
    framework::KeyInput::giveBackNumber = [](const QString& series, const QString& key) {
        // Only a whole number goes back to its series: " 000020 " is returned as 20, while "A12"
        // leaves ok false and nothing is returned.
        bool ok = false;
        const qint64 n = key.trimmed().toLongLong(&ok);
        if (ok)
            routines::NieuwReturn(series, n);
    };
    controls::registerForms();
    masterdata::registerForms();
}

void Dossier::TearDown()
{
    // Forms still open are destroyed while the session still has its database.
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
        delete f;
    ui::setModalHandler({});
    drive.verifyMessages();
    session::app().closeDatabase();
    session::app().dossierFolder.clear();
}

qint64 Dossier::add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(table);
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    return db->insertRow(table, r);
}

std::optional<data::Record> Dossier::find(const data::TableDef& table, const data::Tag& tag, const QString& key)
{
    data::DataSession s(db);
    auto& a = s.select(table);
    a.setOrder(tag);
    if (!a.seek(key, true))
        return std::nullopt;
    return a.current();
}

qint64 Dossier::count(const data::TableDef& table)
{
    data::DataSession s(db);
    return s.select(table).count();
}

ui::FormWindow* Dossier::open(const QString& name, std::vector<Value> args)
{
    ui::FormWindow* f = ui::FormRegistry::instance().open(name, std::move(args));
    // A non-fatal check, since ASSERT macros cannot be used in a function that returns a value; a
    // failed open is passed on as null.
    EXPECT_NE(f, nullptr) << name.toStdString();
    if (f)
        Driver::activate(*f);
    return f;
}

} // namespace orv::test
