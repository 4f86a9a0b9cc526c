#include "driver.h"

#include "controls/lookup.h"
#include "controls/module.h"
#include "platform/data/database.h"
#include "session/app.h"

#include <QTemporaryDir>

using namespace orv;
using orv::test::Driver;

namespace {

// Every lookup of the program opens over a dossier's tables with its columns and orders, and closes on Esc.
TEST(ControlsModule, EveryLookupOpensOverItsTable)
{
    QTemporaryDir dir;
    auto db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")));
    db->updateAll();
    session::app().setDatabase(db);
    controls::registerForms();
    Driver drive;
    int opened = 0;
    for (const QString& name : ui::FormRegistry::instance().names()) {
        if (!name.startsWith(QLatin1String("ser")) && !name.startsWith(QLatin1String("basis_"))
            && !name.startsWith(QLatin1String("opz")))
            continue;
        if (name == QLatin1String("opzof"))
            continue; // its quote table comes with the quotes
        ui::setModalHandler([&](ui::FormWindow& f) {
            // Lookups of their own kind (the article search, the older browse lookups) have tests of their own.
            auto* found = dynamic_cast<controls::LookupForm*>(&f);
            if (!found) {
                f.requestClose();
                return;
            }
            auto& lookup = *found;
            Driver::activate(lookup);
            EXPECT_GE(lookup.grid()->model()->columnCount(), 1) << name.toStdString();
            EXPECT_TRUE(lookup.caption().startsWith(QLatin1String("Opzoeken"))) << name.toStdString();
            ++opened;
            drive.type(lookup, QStringLiteral("a"));
            drive.key(lookup, Qt::Key_Escape);
        });
        const Value r = ui::FormRegistry::instance().openModal(name);
        EXPECT_TRUE(r.text().isEmpty()) << name.toStdString();
    }
    ui::setModalHandler({});
    EXPECT_GE(opened, 30);
    session::app().closeDatabase();
}

} // namespace
