// The page frame of a data form: pages made on a condition, enabled on a condition, translated, and a page of
// lines that points the line commands at its lines while the record is edited.
#include "doc_tables.h"
#include "driver.h"

#include "framework/dataform.h"
#include "framework/detailgrid.h"
#include "framework/pageframe.h"
#include "framework/properties.h"
#include "platform/ui/grid.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::DocDossier;
using orv::test::docHeader;
using orv::test::docLine;
using orv::test::Driver;

namespace {

// The string that closes each Page ties it to the frame->page(...) rule of the same name, and
// "data" ties Pages to the PageFrame. A page without a rule, such as "algemeen", is made and
// enabled unconditionally.
class PagedForm : public DataForm {
public:
    explicit PagedForm(bool extra) : DataForm(QStringLiteral("paged"), docHeader(), docHeader().byNr)
    {
        lines = &addDetail<DetailGrid>(*this, docLine(), QStringLiteral("lijnen"));
        lines->columns = {ui::GridColumn::of(docLine().art), ui::GridColumn::of(docLine().aant)};
        lines->controller().detail = QStringLiteral("l_det");
        // The lambda reads the header number when it is called, so the lines follow whichever
        // record the form shows.
        lines->controller().link({QStringLiteral("l_nr")},
                                 [this] { return std::vector<Value> {record()[docHeader().nr]}; });
        // A new line gets the same header number that the link selects on, so it belongs to the
        // record on screen.
        lines->controller().setkey = [this](data::Record& l) { l.set(docLine().nr, record()[docHeader().nr]); };
        frame = &addDetail<PageFrame>(*this, QStringLiteral("data"));
        // The value extra is captured by copy and stays fixed for the life of the form, whereas
        // infoOn below is read through this and can change after opening.
        frame->page(QStringLiteral("extra")).when([extra] { return extra; });
        frame->page(QStringLiteral("lijnen")).lines(*lines);
        frame->page(QStringLiteral("info")).enabledWhen([this] { return infoOn; });
        build(Column {
            Form {{"Nummer", key(docHeader().nr)}},
            Pages(
                {Page(QStringLiteral("Algemeen"), Form {{"Klant", ui::text(docHeader().klant)}},
                      QStringLiteral("algemeen")),
                 Page(QStringLiteral("$EXTRA"), Form {{"Datum", ui::date(docHeader().datum)}}, QStringLiteral("extra")),
                 Page(QStringLiteral("Lijnen"), lines->layout(Form {{"Artikel", ui::text(docLine().art)}}),
                      QStringLiteral("lijnen")),
                 Page(QStringLiteral("Info"), Form {{"", ui::check(docHeader().detail, QStringLiteral("Lijnen"))}},
                      QStringLiteral("info"))},
                QStringLiteral("data")),
        });
    }
    DetailGrid* lines = nullptr;
    PageFrame* frame = nullptr;
    bool infoOn = false;
};

class PageFrameTest : public ::testing::Test {
protected:
    void SetUp() override { framework::installCaptionServices(); }
    // session::app() is shared by the tests, so a translation hook or flag left behind would
    // change the captions in later ones.
    void TearDown() override
    {
        session::app().translateKey = nullptr;
        session::app().translate = false;
    }
    // EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value. The
    // caller owns the form and must keep it alive while using its tabs.
    std::unique_ptr<PagedForm> open(bool extra)
    {
        auto f = std::make_unique<PagedForm>(extra);
        EXPECT_TRUE(f->start());
        Driver::activate(*f);
        return f;
    }
    static QStringList captions(QTabWidget* t)
    {
        QStringList out;
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
        return out;
    }
    DocDossier d;
    Driver drive;
};

TEST_F(PageFrameTest, PagesAreMadeEnabledAndTranslatedByTheirConditions)
{
    // The hook gets the caption without its "$": "$EXTRA" arrives as the key "EXTRA". Any other
    // key gets its own text back.
    session::app().translateKey = [](const QString& key, const QString& text) {
        return key == QLatin1String("EXTRA") ? QStringLiteral("Extra gegevens") : text;
    };
    // Without translation a "$" caption shows as designed.
    EXPECT_EQ(captions(open(true)->frame->tabs()), (QStringList {"Algemeen", "$EXTRA", "Lijnen", "Info"}));
    // The hook was already installed for the check above, but it has no effect on captions until
    // this flag is set.
    session::app().translate = true;
    auto without = open(false);
    QTabWidget* tabs = without->frame->tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(captions(tabs), (QStringList {"Algemeen", "Lijnen", "Info"})); // the next page took the place
    auto with = open(true);
    EXPECT_EQ(captions(with->frame->tabs()), (QStringList {"Algemeen", "Extra gegevens", "Lijnen", "Info"}));

    // Without the extra page, Info sits at index 2 instead of 3, and infoOn still has its initial
    // false.
    EXPECT_FALSE(tabs->isTabEnabled(2));
    // Setting this plain member does not touch the tab; the enabling condition has to be asked
    // again first.
    without->infoOn = true;
    drive.key(*without, Qt::Key_F5); // any refresh asks again
    EXPECT_TRUE(tabs->isTabEnabled(2));
    EXPECT_FALSE(tabs->isVisible()); // hidden while the new key is typed
    // The answer is laid ready before Escape, because the question comes up while that key is
    // being handled.
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*without, Qt::Key_Escape);
    EXPECT_TRUE(tabs->isVisible());
    drive.verifyMessages();

    // A refresh that leaves every tab as it was repaints none of the tab bar; one that disables a tab does.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The comparison adds 1 for a paint event and 0 otherwise. Returning false lets the
            // event go on to the tab bar.
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    // Paints still pending from the Escape are worked off before the filter is installed,
    // otherwise they would be counted against the refresh.
    Driver::settle();
    tabs->tabBar()->installEventFilter(&paints);
    without->frame->refresh();
    Driver::settle();
    EXPECT_EQ(paints.count, 0);
    without->infoOn = false;
    without->frame->refresh();
    Driver::settle();
    EXPECT_FALSE(tabs->isTabEnabled(2));
    // At least one is asked for, not an exact number, as Qt decides how repaints are merged.
    EXPECT_GE(paints.count, 1);
}

TEST_F(PageFrameTest, APageOfLinesTakesTheLineCommandsOnlyWhileTheRecordIsEdited)
{
    auto f = open(false);
    QTabWidget* tabs = f->frame->tabs();
    tabs->setCurrentIndex(1); // browsing: the lines do not take the commands
    EXPECT_EQ(f->pageControl, nullptr);
    // Going back to the first tab makes the later setCurrentIndex(1) a real change; QTabWidget
    // signals nothing when the index stays the same.
    tabs->setCurrentIndex(0);
    // F5 starts a new record, "1" is its key and Return accepts it, which brings the form to Edit.
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "1");
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(f->pageControl, f->lines);
    EXPECT_TRUE(f->navState()[ui::NavAction::LineNew]);
    // The record is still being edited here, so it is the change of page alone that takes the line
    // commands away.
    tabs->setCurrentIndex(2); // leaving the page
    EXPECT_EQ(f->pageControl, nullptr);
    EXPECT_FALSE(f->navState()[ui::NavAction::LineNew]);
}

} // namespace
