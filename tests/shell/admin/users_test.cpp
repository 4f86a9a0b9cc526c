// The users screen and its permissions page, driven by a clerk's keys.
#include "shell/admin/fixture.h"

#include "platform/base/text.h"
#include "schema/shell.h"
#include "session/app.h"
#include "shell/admin/users.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTest>

using namespace orv;
using orv::test::AdminTest;
using orv::test::Driver;

namespace {

class UsersTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        addGroup(QStringLiteral("ADMIN"), true, true, true, true, true);
        addGroup(QStringLiteral("CLERK"), true);
        addUser(QStringLiteral("JANSSENS"), QStringLiteral("JJ"), QStringLiteral("CLERK"));
        addModule(QStringLiteral("KLANT"), QStringLiteral("Klanten"));
        addModule(QStringLiteral("FACTUUR"), QStringLiteral("Facturen"));
        addModule(QStringLiteral("ARTIKELS"), QStringLiteral("Artikels"));
        addModule(QStringLiteral("WEEG"), QStringLiteral("Weegbrug"), QStringLiteral("KIVWEEG"));
        login(QStringLiteral("AD"), QStringLiteral("ADMIN"));
        form = dynamic_cast<shell::admin::UsersForm*>(ui::FormRegistry::instance().open(QStringLiteral("users")));
        ASSERT_NE(form, nullptr);
        Driver::activate(*window);
    }
    QStringList ticks() const
    {
        QStringList out;
        QTableWidget* g = form->permissions();
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, 0)->text() + (g->item(r, 1)->checkState() == Qt::Checked ? "+" : "-");
        return out;
    }
    // Ticks or unticks a row with the space bar, as a clerk does.
    void toggle(int row)
    {
        QTableWidget* g = form->permissions();
        g->setFocus();
        g->setCurrentCell(row, 1);
        QTest::keyClick(g, Qt::Key_Space);
    }
    shell::admin::UsersForm* form = nullptr;
};

TEST_F(UsersTest, PermissionsAreRefusalsStoredOnSaveAndKeptWhenAllowedAgain)
{
    EXPECT_TRUE(form->permissions()->isHidden()); // only while a user is edited
    drive.key(*form, Qt::Key_F6);
    ASSERT_EQ(form->state(), ui::FormState::Edit);
    EXPECT_FALSE(form->permissions()->isHidden());
    // Every module of this program, all allowed without rows.
    EXPECT_EQ(ticks(), QStringList({"Klanten+", "Facturen+", "Artikels+"}));
    toggle(1);
    drive.key(*form, Qt::Key_PageDown);
    ASSERT_EQ(form->state(), ui::FormState::Browse);
    EXPECT_TRUE(form->permissions()->isHidden());
    EXPECT_EQ(permisRows(), 1);
    EXPECT_EQ(permisRow("FACTUUR", "JJ"), std::optional<bool>(false));
    // The refused key is what the menu asks.
    session::app().user = QStringLiteral("JJ");
    EXPECT_FALSE(session::app().perUser(QStringLiteral("FACTUUR"), false));
    EXPECT_TRUE(session::app().perUser(QStringLiteral("KLANT"), false));
    session::app().user = QStringLiteral("AD");

    drive.key(*form, Qt::Key_F6);
    EXPECT_EQ(ticks(), QStringList({"Klanten+", "Facturen-", "Artikels+"}));
    toggle(1);
    drive.key(*form, Qt::Key_PageDown);
    EXPECT_EQ(permisRows(), 1);
    EXPECT_EQ(permisRow("FACTUUR", "JJ"), std::optional<bool>(true));
}

TEST_F(UsersTest, NewInitialsShowTheirOwnRightsAndTheOldRowsStay)
{
    refuse(QStringLiteral("KLANT"), QStringLiteral("JJ"));
    refuse(QStringLiteral("ARTIKELS"), QStringLiteral("PP"));
    drive.key(*form, Qt::Key_F6);
    EXPECT_EQ(ticks(), QStringList({"Klanten-", "Facturen+", "Artikels+"}));
    // Unsaved ticks of the old initials are not written under the new ones.
    toggle(1);
    drive.click(*form, "us_init");
    form->control("us_init")->focusWidget()->setFocus();
    QTest::keyClick(form->control("us_init")->focusWidget(), Qt::Key_A, Qt::ControlModifier);
    drive.type(*form, "pp");
    drive.key(*form, Qt::Key_PageDown);
    ASSERT_EQ(form->state(), ui::FormState::Browse);
    EXPECT_EQ(permisRows(), 2);
    EXPECT_EQ(permisRow("FACTUUR", "PP"), std::nullopt);
    drive.key(*form, Qt::Key_F6);
    EXPECT_EQ(form->permissionsOf(), QStringLiteral("PP"));
    EXPECT_EQ(ticks(), QStringList({"Klanten+", "Facturen+", "Artikels-"}));
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*form, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(permisRow("KLANT", "JJ"), std::optional<bool>(false));
}

TEST_F(UsersTest, ANewUserNeedsInitialsAndGetsPermissionsOnlyAfterTheFirstSave)
{
    drive.key(*form, Qt::Key_F5);
    ASSERT_EQ(form->state(), ui::FormState::NewKey);
    drive.type(*form, "peeters");
    drive.key(*form, Qt::Key_Return);
    ASSERT_EQ(form->state(), ui::FormState::Edit);
    EXPECT_TRUE(form->permissions()->isHidden());
    // Only existing groups are offered, by their names.
    auto* groups = qobject_cast<QComboBox*>(form->control("us_grp")->widget());
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->itemText(1), QStringLiteral("Groep CLERK"));
    drive.expectMessage("Gebruikersinitialen mogen niet leeg zijn !!");
    drive.key(*form, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(form->state(), ui::FormState::Edit);
    drive.click(*form, "us_init");
    drive.type(*form, "pe");
    drive.click(*form, "us_grp");
    drive.key(*form, Qt::Key_End); // the last group
    drive.key(*form, Qt::Key_PageDown);
    ASSERT_EQ(form->state(), ui::FormState::Browse);
    data::DataSession s(db);
    auto& a = s.select(schema::users);
    a.setOrder(schema::users.user);
    ASSERT_TRUE(a.seek(text::padRight("PEETERS", 20), true));
    EXPECT_EQ(a[schema::users.us_init], QStringLiteral("PE"));
    EXPECT_EQ(a[schema::users.us_grp], QStringLiteral("CLERK"));
    EXPECT_EQ(a[schema::users.us_paswoord], QString()); // no password until the user sets one
    EXPECT_EQ(permisRows(), 0);
}

} // namespace
