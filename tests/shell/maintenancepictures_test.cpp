// Not a check: renders the maintenance screens to pictures for a person to look at.
//   ORV_SCREENSHOT=/tmp/shot ./test_shell --gtest_filter='*MaintenancePictures*'
#include "fixture.h"

#include "driver.h"
#include "platform/ui/theme.h"
#include "session/app.h"
#include "shell/maintenanceforms.h"
#include "shell/repairform.h"

#include <QApplication>

using namespace orv;

namespace {

TEST(MaintenancePictures, Picture)
{
    // The value is the beginning of a path, not a folder: /tmp/shot gives /tmp/shot-kivrepair.png
    // and /tmp/shot-updatealldbc.png.
    const QString out = QString::fromLocal8Bit(qgetenv("ORV_SCREENSHOT"));
    // Without the variable the test is skipped, so ordinary test runs write no pictures.
    if (out.isEmpty())
        GTEST_SKIP();
    ui::theme::apply(*qApp);
    test::ProgramFolder folder("sqlite");
    session::app().programFolder = folder.path();
    test::Driver drive;
    shell::RepairForm repair;
    // The repair form takes the dossier's folder as its parameter, which must be set before
    // start().
    repair.parameters = {Value(folder.dossier())};
    ASSERT_TRUE(repair.start());
    repair.show();
    test::Driver::settle();
    repair.grab().save(out + QStringLiteral("-kivrepair.png"));
    shell::UpdateAllForm all;
    all.show();
    all.run();
    test::Driver::settle();
    all.grab().save(out + QStringLiteral("-updatealldbc.png"));
}

} // namespace
