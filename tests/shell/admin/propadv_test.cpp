// The advanced settings: Ctrl+F12 opens them only with advanced access; the option shown follows the session,
// OK sets the right-click assignment, the tick boxes act at once, also when the dialog is cancelled.
#include "fixture.h"

#include "session/app.h"
#include "shell/admin/propadv.h"

#include <QCheckBox>

using namespace orv;
using orv::shell::admin::AdvancedSettings;

namespace {

// Drives the advanced settings through the real key on an open form and checks the session flags
// before and after. pressCtrlF12 opens a host form, sends the key, lets a script act on whatever
// modal form appears and returns what it saw. The flags live in the one session object that the
// tests share, so TearDown clears them after closing the forms and before the base class takes the
// dossier down.
class PropadvTest : public test::AdminTest {
protected:
    void TearDown() override
    {
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            f->requestClose();
        test::Driver::settle();
        session::App& app = session::app();
        app.advancedAccess = app.translate = app.allowPropChange = app.allProperties = app.loadProperties = false;
        app.debug = false;
        AdminTest::TearDown();
    }
    // Presses Ctrl+F12 on an open form; the forms that came up, with the option they showed.
    QStringList pressCtrlF12(const std::function<void(AdvancedSettings&)>& steps = {})
    {
        QStringList seen;
        ui::FormWindow* host = ui::FormRegistry::instance().open(QStringLiteral("userlog"));
        test::Driver::activate(*host);
        // The script must be in place before the key is sent, because the dialog opens and ends
        // inside that key press.
        test::ModalScript script([&](ui::FormWindow& f) {
            auto* a = dynamic_cast<AdvancedSettings*>(&f);
            // Each form is noted as name and option, such as "propadv 4"; a form of another type
            // is noted with 0.
            seen << QStringLiteral("%1 %2").arg(f.name()).arg(a ? a->option() : 0);
            // Steps given by the test must end the dialog themselves, with Return or Escape;
            // otherwise it is closed here.
            if (a && steps)
                steps(*a);
            else
                f.requestClose();
        });
        drive.key(*host, Qt::Key_F12, Qt::ControlModifier);
        host->requestClose();
        test::Driver::settle();
        return seen;
    }
};

TEST_F(PropadvTest, OnlyASessionWithAdvancedAccessOpensIt)
{
    addGroup(QStringLiteral("KANTOOR"), true);
    login(QStringLiteral("JV"), QStringLiteral("KANTOOR"));
    // An empty list means no modal form came up at all.
    EXPECT_TRUE(pressCtrlF12().isEmpty());
    session::app().advancedAccess = true;
    EXPECT_EQ(pressCtrlF12(), QStringList {"propadv 4"});
}

TEST_F(PropadvTest, TheOptionFollowsTheSessionAndOkSetsTheRightClick)
{
    addGroup(QStringLiteral("KANTOOR"), true);
    login(QStringLiteral("JV"), QStringLiteral("KANTOOR"));
    session::App& app = session::app();
    app.advancedAccess = true;
    struct Case {
        bool translate, propChange, all;
        int shown;
    };
    // Translate wins over the other two flags. Without it, a property change with all properties
    // is 2 and without them 1; all properties alone counts for nothing and shows 4.
    for (const Case c : {Case {true, true, true, 3}, Case {false, true, true, 2}, Case {false, true, false, 1},
                         Case {false, false, true, 4}}) {
        app.translate = c.translate;
        app.allowPropChange = c.propChange;
        app.allProperties = c.all;
        EXPECT_EQ(pressCtrlF12(), QStringList {QStringLiteral("propadv %1").arg(c.shown)});
    }
    struct Choice {
        int option;
        bool translate, propChange, all;
    };
    // Each round starts from the flags the last one left, so the false values test clearing too:
    // option 2 leaves two flags on, and option 3 must turn both off.
    for (const Choice c : {Choice {1, false, true, false}, Choice {2, false, true, true},
                           Choice {3, true, false, false}, Choice {4, false, false, false}}) {
        pressCtrlF12([&](AdvancedSettings& a) {
            a.setOption(c.option);
            drive.key(a, Qt::Key_Return);
        });
        EXPECT_EQ(app.translate, c.translate) << c.option;
        EXPECT_EQ(app.allowPropChange, c.propChange) << c.option;
        EXPECT_EQ(app.allProperties, c.all) << c.option;
    }
}

TEST_F(PropadvTest, TheTickBoxesActAtOnceAlsoWhenCancelled)
{
    addGroup(QStringLiteral("KANTOOR"), true);
    login(QStringLiteral("JV"), QStringLiteral("KANTOOR"));
    session::App& app = session::app();
    app.advancedAccess = true;
    app.loadProperties = true;
    app.allowPropChange = true;
    pressCtrlF12([&](AdvancedSettings& a) {
        EXPECT_TRUE(a.loadProperties()->isChecked());
        a.loadProperties()->setChecked(false);
        a.debugMode()->setChecked(true);
        // On OK option 4 would clear allowPropChange, so the flag still being true at the end
        // shows that Escape dropped the choice.
        a.setOption(4);
        drive.key(a, Qt::Key_Escape);
    });
    EXPECT_FALSE(app.loadProperties);
    EXPECT_TRUE(app.debug);
    EXPECT_TRUE(app.allowPropChange) << "Annuleren leaves the right click as it was";
}

} // namespace
