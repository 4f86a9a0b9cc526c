// The layout editor: system layouts copied to USER before they are changed, the firm's own layouts never
// replaced unasked, new layouts made in USER.
#include "driver.h"
#include "platform/report/layout_file.h"
#include "printing/designer.h"
#include "printing/editrap.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

// Runs the layout editor on a dossier without a USER folder. The static editor hook is swapped for
// a lambda that notes the cleaned path, so a test reads from `edited` which layout would have been
// opened, and no real designer starts.
class LayoutEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dossier.path(QStringLiteral("USER"))).removeRecursively();
        // The hook is reached through a static function and outlives this fixture. The old one is
        // kept because the lambda below captures `this` and would dangle once the test is over.
        previous_ = LayoutEditor::editor();
        LayoutEditor::editor() = [this](const QString& path) { edited << QDir::cleanPath(path); };
        // The pointer is set before the assertion: GoogleTest still runs TearDown after a fatal
        // failure in SetUp, and TearDown uses it.
        form = new LayoutEditor;
        ASSERT_TRUE(form->start());
        Driver::activate(*form);
    }
    void TearDown() override
    {
        // Close and settle come before the hook is put back, so whatever the closing form still
        // does meets the recording hook.
        form->requestClose();
        Driver::settle();
        LayoutEditor::editor() = previous_;
    }
    // Cleaned in the same way as the paths in `edited`, so the two compare as plain strings.
    QString user(const QString& name) const { return QDir::cleanPath(dossier.path(QStringLiteral("USER/") + name)); }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that can't be opened reads as empty, so a missing copy shows up as a difference
        // from a layout that has content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void choose(QListWidget* list, const QString& name)
    {
        // MatchFixedString ignores case, hence the check for exactly one hit. A failed assertion
        // leaves this helper only, not the test that called it.
        const auto items = list->findItems(name, Qt::MatchFixedString);
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items.front());
    }

    Dossier dossier;
    Driver drive;
    LayoutEditor* form = nullptr;
    QStringList edited;

private:
    std::function<void(const QString&)> previous_;
};

TEST_F(LayoutEditorTest, ASystemLayoutIsCopiedToUserAndAnOwnLayoutIsNeverReplacedUnasked)
{
    EXPECT_EQ(form->systemList()->count(), 2); // header.rep and invoice.rep, not the style sheet
    EXPECT_EQ(form->userList()->count(), 0);
    const QByteArray system = read(dossier.path(QStringLiteral("REPORTS/invoice.rep")));

    choose(form->systemList(), QStringLiteral("invoice.rep"));
    // The answer is registered before action(), because the question comes up while that call is
    // running.
    drive.expectMessage(QStringLiteral("als user-rapport in te stellen"), ui::AnswerYes);
    form->action();
    EXPECT_EQ(edited, QStringList {user(QStringLiteral("invoice.rep"))});
    EXPECT_EQ(read(user(QStringLiteral("invoice.rep"))), system);
    ASSERT_EQ(form->userList()->count(), 1);
    EXPECT_EQ(form->userList()->item(0)->text(), QStringLiteral("invoice.rep"));
    // The copy finds the dossier's house style and logo.
    EXPECT_NO_THROW(loadLayoutForEditing(user(QStringLiteral("invoice.rep"))));

    // The firm changed its copy; a second Yes asks before anything is replaced.
    QFile own(user(QStringLiteral("invoice.rep")));
    ASSERT_TRUE(own.open(QIODevice::Append));
    // The extra line makes the copy differ from the system layout, so comparing bytes tells
    // whether it was replaced.
    own.write("# eigen ontwerp\n");
    own.close();
    const QByteArray changed = read(user(QStringLiteral("invoice.rep")));
    edited.clear();
    drive.expectMessage(QStringLiteral("als user-rapport in te stellen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Bestand bestaat reeds, overschrijven ?"), ui::AnswerNo);
    form->action();
    // No to overwriting refuses the copy, not the editing: the firm's own file is still the one
    // opened.
    EXPECT_EQ(edited, QStringList {user(QStringLiteral("invoice.rep"))});
    EXPECT_EQ(read(user(QStringLiteral("invoice.rep"))), changed);
    // Yes replaces it.
    drive.expectMessage(QStringLiteral("als user-rapport in te stellen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Bestand bestaat reeds, overschrijven ?"), ui::AnswerYes);
    form->action();
    EXPECT_EQ(read(user(QStringLiteral("invoice.rep"))), system);

    // No: the system layout itself.
    edited.clear();
    drive.expectMessage(QStringLiteral("als user-rapport in te stellen"), ui::AnswerNo);
    form->action();
    // With No to the first question nothing is copied, so the overwrite question isn't expected
    // here, although USER holds a file of that name.
    EXPECT_EQ(edited, QStringList {QDir::cleanPath(dossier.path(QStringLiteral("REPORTS/invoice.rep")))});
    drive.verifyMessages();
}

TEST_F(LayoutEditorTest, ANewLayoutIsMadeInUserOnlyOnce)
{
    // action() follows the current tab: index 2 makes a new layout, index 1 edits the chosen user
    // layout. The first test stays on the opening tab, which works from the system list.
    form->pages()->setCurrentIndex(2);
    drive.expectMessage(QStringLiteral("Vul eerst een bestandsnaam in !"));
    form->action();
    EXPECT_TRUE(edited.isEmpty());

    // A name that tries to leave the folder stays inside USER.
    form->newName()->setText(QStringLiteral("../lijst"));
    // "../lijst" ends as USER/lijst.rep: the folder part is dropped and the extension added.
    form->action();
    ASSERT_EQ(edited, QStringList {user(QStringLiteral("lijst.rep"))});
    const report::Layout made = loadLayoutForEditing(user(QStringLiteral("lijst.rep")));
    EXPECT_NE(made.band(report::BandKind::Detail), nullptr);
    EXPECT_EQ(form->userList()->count(), 1);

    QFile f(user(QStringLiteral("lijst.rep")));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("# eigen\n");
    f.close();
    const QByteArray own = read(user(QStringLiteral("lijst.rep")));
    edited.clear();
    // The same name in capitals finds the existing lijst.rep. It is opened under its own spelling,
    // without a question, and the added line is still there.
    form->newName()->setText(QStringLiteral("LIJST"));
    form->action();
    EXPECT_EQ(edited, QStringList {user(QStringLiteral("lijst.rep"))});
    EXPECT_EQ(read(user(QStringLiteral("lijst.rep"))), own);

    // The user page edits what is there; an empty list does nothing.
    form->pages()->setCurrentIndex(1);
    edited.clear();
    form->action();
    EXPECT_EQ(edited, QStringList {user(QStringLiteral("lijst.rep"))});
    form->userList()->clear();
    edited.clear();
    form->action();
    EXPECT_TRUE(edited.isEmpty());
}

} // namespace
