/*
 * Checks that a DataFormV6 has a toolbar of its own when its version is 6.0 and none at 5.0, and
 * that the Edit action there takes the form from browsing to editing.
 */
#include "dossier.h"

#include "framework/dataformv6.h"
#include "schema/codes.h"

#include <QAction>
#include <QToolBar>

using namespace orv;
using namespace orv::ui::layout;
using orv::schema::popx;

namespace {

class PostForm : public framework::DataFormV6 {
public:
    explicit PostForm(const char* version) : DataFormV6(QStringLiteral("tstpostv6"), popx, popx.pocod)
    {
        // Set in the constructor, so the version is known before start(), after which the tests
        // look for the toolbar.
        versie = Decimal::of(version);
        setCaption(QStringLiteral("Postnummers"));
        build(Form {{"Postnummer", key(popx.po_num)}, {"Gemeente", ui::text(popx.po_nam)}});
    }
};

using DataFormV6Test = test::DossierTest;

TEST_F(DataFormV6Test, HasItsOwnToolbarFromVersionSix)
{
    data::Record r(popx);
    r.set(popx.po_num, QStringLiteral("9000"));
    r.set(popx.po_nam, QStringLiteral("Gent"));
    data().select(popx).appendRecord(r);

    PostForm older("5.0");
    ASSERT_TRUE(older.start());
    EXPECT_EQ(older.toolbar(), nullptr);

    PostForm f("6.0");
    ASSERT_TRUE(f.start());
    test::Driver::activate(f);
    ASSERT_NE(f.toolbar(), nullptr);
    QStringList actions;
    // A separator has no text to show, so its object name stands in for it.
    for (QAction* a : f.toolbar()->actions())
        actions << (a->isSeparator() ? a->objectName() : a->text());
    EXPECT_EQ(actions, (QStringList {"space", "Edit"}));
    picture(f, QStringLiteral("dataformv6"));
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    // Action 0 is the separator, so Edit is at 1.
    f.toolbar()->actions().at(1)->trigger();
    EXPECT_EQ(f.state(), ui::FormState::Edit);
    f.nvundo(false);
}

} // namespace
