#include "driver.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QRegion>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

using namespace orv;
using namespace orv::ui;
using orv::test::Driver;

namespace {

// A free form with one field that offers whatever state the test gives it, and stores the field before
// every action, as a data form does.
class FakeForm : public FormWindow, public Navigable {
public:
    FakeForm() : FormWindow(QStringLiteral("fake"))
    {
        build(
            layout::Form {{"Naam", ui::text(FieldRef()).name(QStringLiteral("naam")).onChange([this] { ++changed; })}});
    }
    [[nodiscard]] NavState navState() const override { return state; }
    void perform(NavAction a) override
    {
        if (!writebuffer())
            return;
        performed.push_back(a);
        stateChanged();
    }
    bool handleKey(int key, Qt::KeyboardModifiers mods) override
    {
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
            keysSeen.push_back(key);
            return true;
        }
        return FormWindow::handleKey(key, mods);
    }
    void setNavState(std::initializer_list<NavAction> on)
    {
        state = {};
        for (NavAction a : on)
            state.set(a, true);
        stateChanged();
    }
    NavState state;
    std::vector<NavAction> performed;
    std::vector<int> keysSeen;
    int changed = 0;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>();
        Driver::activate(*window);
    }
    FakeForm* open()
    {
        auto* f = new FakeForm;
        EXPECT_TRUE(f->start());
        window->addForm(*f);
        Driver::activate(*window);
        f->focusControl(f->control(QStringLiteral("naam")));
        Driver::settle();
        return f;
    }
    std::vector<NavAction> enabledButtons() const
    {
        std::vector<NavAction> out;
        for (int i = 0; i < static_cast<int>(NavAction::Count); ++i)
            if (QAction* a = window->toolbar()->action(NavAction(i)); a && a->isEnabled())
                out.push_back(NavAction(i));
        return out;
    }
    Driver drive;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, TheToolbarFollowsTheActiveFormAndItsState)
{
    EXPECT_TRUE(enabledButtons().empty()); // no form
    FakeForm* f = open();
    EXPECT_EQ(window->activeForm(), f);
    f->setNavState({NavAction::Next, NavAction::Last, NavAction::New, NavAction::Exit});
    EXPECT_EQ(enabledButtons(),
              std::vector<NavAction>({NavAction::Next, NavAction::Last, NavAction::New, NavAction::Exit}));
    f->setNavState({NavAction::Save, NavAction::Undo});
    EXPECT_EQ(enabledButtons(), std::vector<NavAction>({NavAction::Save, NavAction::Undo}));

    // A form that is no data form can only be closed, and only while free or browsing.
    auto* plain = new FormWindow(QStringLiteral("plain"));
    plain->build(layout::Form {{"Info", ui::text(FieldRef())}});
    window->addForm(*plain);
    EXPECT_EQ(window->activeForm(), plain);
    EXPECT_EQ(enabledButtons(), std::vector<NavAction>({NavAction::Exit}));
    plain->setState(ui::FormState::Edit);
    EXPECT_TRUE(enabledButtons().empty());
    plain->setState(ui::FormState::Free);
    QTest::mouseClick(window->toolbar()->widgetForAction(window->toolbar()->action(NavAction::Exit)), Qt::LeftButton);
    Driver::settle();
    EXPECT_EQ(window->activeForm(), f);
    EXPECT_EQ(enabledButtons(), std::vector<NavAction>({NavAction::Save, NavAction::Undo}));
}

TEST_F(MainWindowTest, AToolbarClickKeepsTheFocusAndStoresTheFieldOnce)
{
    FakeForm* f = open();
    f->setNavState({NavAction::Save});
    QLineEdit* edit = qobject_cast<QLineEdit*>(f->control(QStringLiteral("naam"))->focusWidget());
    ASSERT_EQ(QApplication::focusWidget(), edit);
    drive.type(*f, QStringLiteral("Janssens"));
    QWidget* save = window->toolbar()->widgetForAction(window->toolbar()->action(NavAction::Save));
    QTest::mouseClick(save, Qt::LeftButton);
    Driver::settle();
    EXPECT_EQ(f->performed, std::vector<NavAction>({NavAction::Save}));
    EXPECT_EQ(f->changed, 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Leaving the field afterwards finds nothing new to store.
    QTest::mouseClick(save, Qt::LeftButton);
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(f->changed, 1);
}

TEST_F(MainWindowTest, AMenuKeyComesFirstWhileEnabledAndFallsThroughWhileDisabled)
{
    QMenu* bestand = window->addMenu(QStringLiteral("B&estand"));
    QAction* nieuw = window->addNavEntry(bestand, QStringLiteral("&Nieuw Record"), NavAction::New, Qt::Key_F5);
    EXPECT_EQ(nieuw->text(), QStringLiteral("&Nieuw Record\tF5"));
    FakeForm* f = open();
    f->setNavState({NavAction::New});
    EXPECT_TRUE(nieuw->isEnabled());
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(f->performed, std::vector<NavAction>({NavAction::New}));
    EXPECT_TRUE(f->keysSeen.empty());

    f->setNavState({NavAction::Save});
    EXPECT_FALSE(nieuw->isEnabled());
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(f->performed.size(), 1u);
    EXPECT_EQ(f->keysSeen, std::vector<int>({Qt::Key_F5}));
}

TEST_F(MainWindowTest, AKeyOfSeveralEntriesRunsTheFirstEnabledOneInTheOrderTheyCame)
{
    QMenu* extra = window->addMenu(QStringLiteral("E&xtra"));
    std::vector<QString> ran;
    bool firstOn = false;
    bool secondOn = false;
    const auto entry = [&](const char* name, const QKeySequence& key, bool* on) {
        MenuEntry e;
        e.caption = QString::fromLatin1(name);
        e.key = key;
        e.enabledIf = [on] { return *on; };
        e.run = [&ran, name] { ran.push_back(QString::fromLatin1(name)); };
        window->addEntry(extra, std::move(e));
    };
    entry("eerste", Qt::Key_F7, &firstOn);
    entry("ander", Qt::Key_F8, &firstOn);
    entry("tweede", Qt::Key_F7, &secondOn);
    const auto f7 = [&] { return window->runKey(QKeyCombination(Qt::Key_F7)); };
    EXPECT_FALSE(f7());
    secondOn = true;
    EXPECT_TRUE(f7());
    firstOn = true;
    EXPECT_TRUE(f7());
    EXPECT_FALSE(window->runKey(QKeyCombination(Qt::ControlModifier, Qt::Key_F7)));
    EXPECT_EQ(ran, std::vector<QString>({QStringLiteral("tweede"), QStringLiteral("eerste")}));
}

// Ctrl alone, and the override of Tab, go no further than the box the key was pressed in; Alt alone still
// reaches the window, where the menu bar watches for it.
TEST_F(MainWindowTest, CtrlAloneAndTabStayInTheBoxAndAltAloneReachesTheWindow)
{
    FakeForm* f = open();
    QWidget* box = f->control(QStringLiteral("naam"))->focusWidget();
    ASSERT_TRUE(box->hasFocus());
    struct Seen : QObject {
        std::vector<std::pair<QEvent::Type, int>> keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)
                keys.emplace_back(e->type(), static_cast<QKeyEvent*>(e)->key());
            return false;
        }
    } atBox, atWindow;
    box->installEventFilter(&atBox);
    window->installEventFilter(&atWindow);
    for (const Qt::Key k : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt}) {
        QTest::keyPress(box, k);
        QTest::keyRelease(box, k);
    }
    QTest::keyClick(box, Qt::Key_Tab);
    using Seen_ = std::vector<std::pair<QEvent::Type, int>>;
    EXPECT_EQ(atBox.keys,
              Seen_({{QEvent::ShortcutOverride, Qt::Key_Control},
                     {QEvent::KeyPress, Qt::Key_Control},
                     {QEvent::ShortcutOverride, Qt::Key_Shift},
                     {QEvent::KeyPress, Qt::Key_Shift},
                     {QEvent::ShortcutOverride, Qt::Key_Alt},
                     {QEvent::KeyPress, Qt::Key_Alt},
                     {QEvent::ShortcutOverride, Qt::Key_Tab},
                     {QEvent::KeyPress, Qt::Key_Tab}}));
    EXPECT_EQ(atWindow.keys, Seen_({{QEvent::ShortcutOverride, Qt::Key_Alt}, {QEvent::KeyPress, Qt::Key_Alt}}));
}

TEST_F(MainWindowTest, AFormEntryIsDisabledUntilItsScreenExists)
{
    QMenu* beheer = window->addMenu(QStringLiteral("&Beheer"));
    // A name of its own each run: the registry outlives the test.
    static int run = 0;
    const QString name = QStringLiteral("tst_transp%1").arg(++run);
    QAction* entry = window->addFormEntry(beheer, QStringLiteral("Transporteurs"), name);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_FALSE(window->runKey(QKeyCombination(Qt::Key_F9)));
    FormRegistry::instance().add(name, [] { return std::make_unique<FakeForm>(); });
    window->refreshMenus();
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    Driver::settle();
    ASSERT_NE(window->activeForm(), nullptr);
    EXPECT_EQ(window->activeForm()->name(), QStringLiteral("fake"));
    EXPECT_EQ(window->workArea()->subWindowList().size(), 1);
}

TEST_F(MainWindowTest, TheMessageIndicatorStaysHiddenOnceHidden)
{
    QAction* mail = window->toolbar()->messageIndicator();
    EXPECT_FALSE(mail->isVisible());
    window->toolbar()->showMessageIndicator(true);
    EXPECT_TRUE(mail->isVisible());
    window->toolbar()->showMessageIndicator(false);
    window->toolbar()->showMessageIndicator(true);
    EXPECT_FALSE(mail->isVisible());
}

TEST_F(MainWindowTest, NoticesGoToTheStatusBar)
{
    notice(QStringLiteral("Bezig met afdrukken"));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Bezig met afdrukken"));
    clearNotice();
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

} // namespace

namespace {

// A form that puts the focus in its field as it starts, and may refuse to open or may be a dialog.
class StartingForm : public FormWindow {
public:
    static inline bool refuse = false;
    static inline int entered = 0;
    StartingForm() : FormWindow(QStringLiteral("starting"))
    {
        build(layout::Form {{"Code", ui::text(FieldRef()).name(QStringLiteral("code")).onEnter([] { ++entered; })}});
    }

protected:
    bool init() override
    {
        focusControl(control(QStringLiteral("code")));
        return !refuse;
    }
};

class StartingDialog : public Dialog {
public:
    StartingDialog() : Dialog(QStringLiteral("startingdialog"))
    {
        build(layout::Form {{"Code", ui::text(FieldRef()).name(QStringLiteral("code"))}});
    }
};

// A form opened from a field is built inside its frame of the work area and starts with the focus in its own
// field: the field it was opened from is left once, as the new form shows, and the new one entered once. A form
// that refuses leaves the focus where it was and no frame behind; a dialog sits in its frame like any form.
TEST_F(MainWindowTest, AFormOpenedFromAFieldTakesTheFocusOnceItShows)
{
    FakeForm* opener = open();
    QWidget* field = opener->control(QStringLiteral("naam"))->focusWidget();
    ASSERT_EQ(QApplication::focusWidget(), field);
    static int run = 0;
    const QString name = QStringLiteral("tst_starting%1").arg(++run);
    FormRegistry::instance().add(name, [] { return std::make_unique<StartingForm>(); });

    StartingForm::refuse = true;
    StartingForm::entered = 0;
    drive.type(*opener, QStringLiteral("Peeters"));
    EXPECT_EQ(FormRegistry::instance().open(name), nullptr);
    Driver::settle();
    EXPECT_EQ(window->workArea()->subWindowList().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(opener->changed, 0);
    EXPECT_EQ(StartingForm::entered, 0);

    StartingForm::refuse = false;
    FormWindow* started = FormRegistry::instance().open(name);
    ASSERT_NE(started, nullptr);
    Driver::settle();
    EXPECT_EQ(started->parentWidget(), window->workArea()->currentSubWindow());
    EXPECT_EQ(QApplication::focusWidget(), started->control(QStringLiteral("code"))->focusWidget());
    EXPECT_EQ(opener->changed, 1);
    EXPECT_EQ(StartingForm::entered, 1);

    const QString dialog = name + QStringLiteral("d");
    FormRegistry::instance().add(dialog, [] { return std::make_unique<StartingDialog>(); });
    FormWindow* d = FormRegistry::instance().open(dialog);
    ASSERT_NE(d, nullptr);
    Driver::settle();
    EXPECT_FALSE(d->isWindow());
    EXPECT_EQ(d->parentWidget(), window->workArea()->currentSubWindow());
    EXPECT_TRUE(d->isVisible());
}

// The ink of a frame's title-bar icon: the mean colour of its drawn pixels.
QColor inkOf(const QMdiSubWindow& frame)
{
    const QImage image = frame.windowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > 128) {
                r += c.red();
                g += c.green();
                b += c.blue();
                ++n;
            }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// The title bar of the frame in front has the accent's colour: its icon is drawn in the title's ink there,
// and in its own colours again once another frame comes in front.
TEST_F(MainWindowTest, EveryFrameShowsItsIconAgainstItsTitleBar)
{
    open();
    open();
    const auto frames = window->workArea()->subWindowList();
    ASSERT_EQ(frames.size(), 2);
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QColor bar = frames[0]->palette().color(QPalette::Active, QPalette::Highlight);
    for (QMdiSubWindow* front : {frames[1], frames[0]}) {
        window->workArea()->setActiveSubWindow(front);
        Driver::settle();
        QMdiSubWindow* behind = front == frames[0] ? frames[1] : frames[0];
        ASSERT_TRUE(inkOf(*front).isValid());
        EXPECT_GT(distance(inkOf(*front), bar), 200);
        EXPECT_NE(inkOf(*behind), inkOf(*front));
    }
}

// The paint events of one widget, and the part of it they painted.
class PaintsOf : public QObject {
public:
    explicit PaintsOf(QWidget* w) { w->installEventFilter(this); }
    int count = 0;
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++count;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

// The focus moving inside the form in front leaves its frame as it is drawn, and of the form only the box
// that gains or loses it, also when the focus passes through the form itself; the focus going into a form
// behind brings that form's frame to the front, and both title bars are drawn again.
TEST_F(MainWindowTest, AFocusMoveRepaintsAFrameOnlyWhenItComesToTheFront)
{
    FakeForm* behind = open();
    FakeForm* front = open();
    const auto frames = window->workArea()->subWindowList();
    ASSERT_EQ(frames.size(), 2);
    ASSERT_EQ(window->workArea()->activeSubWindow(), front->parentWidget());
    PaintsOf frontFrame(front->parentWidget());
    PaintsOf behindFrame(behind->parentWidget());
    PaintsOf frontForm(front);
    QWidget* box = front->control(QStringLiteral("naam"))->focusWidget();
    for (QWidget* w : {static_cast<QWidget*>(front), box, static_cast<QWidget*>(front), box}) {
        w->setFocus(Qt::TabFocusReason);
        Driver::settle();
    }
    EXPECT_EQ(frontFrame.count, 0);
    EXPECT_TRUE(frontForm.painted.subtracted(QRect(box->mapTo(front, QPoint()), box->size())).isEmpty())
        << "the form painted " << frontForm.painted.boundingRect().width() << "x"
        << frontForm.painted.boundingRect().height();

    behind->control(QStringLiteral("naam"))->focusWidget()->setFocus(Qt::MouseFocusReason);
    Driver::settle();
    EXPECT_EQ(window->workArea()->activeSubWindow(), behind->parentWidget());
    EXPECT_GT(frontFrame.count, 0);
    EXPECT_GT(behindFrame.count, 0);
}

// A frame sent behind another and brought to the front again shows itself as it did each time, from the
// pictures it keeps of both states; a title given to it while behind is shown, behind and in front.
TEST_F(MainWindowTest, AFrameShownAgainInEitherStateShowsWhatItShowsNow)
{
    FakeForm* first = open();
    FakeForm* second = open();
    auto* one = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    auto* other = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    ASSERT_TRUE(one && other);
    other->move(one->geometry().bottomRight() + QPoint(20, 20));
    const auto seen = [&](QMdiSubWindow* front) {
        window->workArea()->setActiveSubWindow(front);
        QTest::qWait(20);
        Driver::settle();
        const QRect at(one->mapTo(window.get(), QPoint()), one->size());
        return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().copy(at);
    };
    const QImage inFront = seen(one);
    const QImage behind = seen(other);
    EXPECT_NE(inFront, behind);
    EXPECT_EQ(seen(one), inFront);
    EXPECT_EQ(seen(other), behind);
    one->setWindowTitle(QStringLiteral("Een andere titel"));
    const QImage renamedBehind = seen(other);
    EXPECT_NE(renamedBehind, behind);
    const QImage renamed = seen(one);
    EXPECT_NE(renamed, inFront);
    EXPECT_EQ(seen(other), renamedBehind);
    EXPECT_EQ(seen(one), renamed);
}

// A frame that something covered in part paints again what was covered: its title bar and its border beside
// its form, a region of several rectangles, as it showed them before.
TEST_F(MainWindowTest, AFrameUncoveredInPartShowsWhatItShowedBefore)
{
    FakeForm* form = open();
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_TRUE(frame);
    Driver::settle();
    const auto seen = [&] { return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage(); };
    const QImage before = seen();
    QWidget cover(frame->parentWidget());
    cover.setAutoFillBackground(true);
    QPalette red = cover.palette();
    red.setColor(QPalette::Window, Qt::red);
    cover.setPalette(red);
    const QPoint formAt = form->mapTo(frame, QPoint());
    cover.setGeometry(QRect(frame->pos(), QSize(formAt.x() + 30, formAt.y() + 30)));
    cover.show();
    cover.raise();
    Driver::settle();
    ASSERT_NE(seen(), before);
    cover.hide();
    Driver::settle();
    EXPECT_EQ(seen(), before);
}

// Counts the title bars it draws.
class TitleBars : public QProxyStyle {
public:
    mutable int drawn = 0;
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p,
                            const QWidget* w) const override
    {
        drawn += c == CC_TitleBar;
        QProxyStyle::drawComplexControl(c, o, p, w);
    }
};

// A frame keeps a picture of its title bar and border, in front and behind. One that goes behind another
// frame and comes to the front again as it was (the form that opened another one, once that one closes) is
// copied both ways; one whose title changed meanwhile is drawn anew, with that title.
TEST_F(MainWindowTest, AFrameThatComesAndGoesInFrontIsCopiedUnlessItChanged)
{
    static int run = 0;
    const QString name = QStringLiteral("tst_picture%1").arg(++run);
    FormRegistry::instance().add(name, [] { return std::make_unique<FakeForm>(); });
    FakeForm* first = open();
    auto* frame = static_cast<QMdiSubWindow*>(first->parentWidget());
    TitleBars style;
    frame->setStyle(&style);
    Driver::settle();
    const QImage inFront = frame->grab().toImage();
    // The title bars drawn while another form opens and closes again.
    const auto openAndCloseAnother = [&](const std::function<void()>& meanwhile) {
        style.drawn = 0;
        FormWindow* other = FormRegistry::instance().open(name);
        Driver::settle();
        EXPECT_NE(window->workArea()->activeSubWindow(), frame);
        meanwhile();
        other->requestClose();
        Driver::settle();
        EXPECT_EQ(window->workArea()->activeSubWindow(), frame);
        return style.drawn;
    };

    EXPECT_GT(openAndCloseAnother([] {}), 0); // its look behind, the first time
    EXPECT_EQ(openAndCloseAnother([] {}), 0);
    EXPECT_EQ(frame->grab().toImage(), inFront);

    EXPECT_GT(openAndCloseAnother([&] { frame->setWindowTitle(QStringLiteral("Een andere titel")); }), 0);
    EXPECT_NE(frame->grab().toImage(), inFront);
    frame->setStyle(nullptr);
}

// A frame is drawn once in the state it is first shown in, into the picture it copies from then on; the frame
// that goes behind a new one is drawn once in its new state.
TEST_F(MainWindowTest, AFrameIsDrawnOnceForEachNewLook)
{
    TitleBars style;
    const auto show = [&] {
        auto* f = new FakeForm;
        EXPECT_TRUE(f->start());
        window->addForm(*f)->setStyle(&style);
        Driver::settle();
    };
    show();
    EXPECT_EQ(style.drawn, 1);
    style.drawn = 0;
    show();
    EXPECT_EQ(style.drawn, 2);
    for (QMdiSubWindow* frame : window->workArea()->subWindowList())
        frame->setStyle(nullptr);
}

// A frame that hides (a form set aside for the next time) leaves the menu bar as it is; a maximised one takes
// the buttons it has there along.
TEST_F(MainWindowTest, AFrameThatHidesTouchesTheMenuBarOnlyWhenMaximised)
{
    window->addMenu(QStringLiteral("Bestand"));
    auto* frame = static_cast<QMdiSubWindow*>(open()->parentWidget());
    PaintsOf bar(window->menuBar());
    frame->hide();
    Driver::settle();
    EXPECT_EQ(bar.count, 0);

    frame->showMaximized();
    Driver::settle();
    QWidget* buttons = window->menuBar()->cornerWidget(Qt::TopRightCorner);
    ASSERT_TRUE(buttons && buttons->isVisible());
    frame->hide();
    Driver::settle();
    EXPECT_FALSE(window->menuBar()->cornerWidget(Qt::TopRightCorner) && buttons->isVisible());
}

// The frame that comes to the front as the one before it closes or is set aside (kept for the next time) is
// painted again only where that one covered it: the rest of it stood on the screen already.
TEST_F(MainWindowTest, AFrameThatGoesAwayRepaintsWhatItCoveredOnly)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "set aside" : "closed");
        FakeForm* behind = open();
        auto* front = new FakeForm;
        front->setKeptForReuse(kept);
        ASSERT_TRUE(front->start());
        const QWidget* frame = window->addForm(*front);
        Driver::settle();
        const QRect covered(behind->mapFrom(window->workArea()->viewport(), frame->pos()), frame->size());
        ASSERT_TRUE(behind->rect().intersects(covered) && !covered.contains(behind->rect()));
        PaintsOf paints(behind);
        front->requestClose();
        Driver::settle();
        EXPECT_EQ(window->workArea()->activeSubWindow(), behind->parentWidget());
        EXPECT_GT(paints.count, 0);
        const QRect outside = paints.painted.subtracted(covered).boundingRect();
        EXPECT_TRUE(outside.isEmpty()) << "painted " << outside.width() << "x" << outside.height() << " outside";
        if (kept) {
            window->addForm(*front);
            Driver::settle();
            EXPECT_EQ(window->workArea()->subWindowList(QMdiArea::StackingOrder).constLast(), frame);
        }
        behind->requestClose();
        Driver::settle();
    }
}

TEST_F(MainWindowTest, TheCloseBoxOfAScreenTakesItsWindowAway)
{
    static int run = 0;
    const QString name = QStringLiteral("tst_closebox%1").arg(++run);
    FormRegistry::instance().add(name, [] { return std::make_unique<FakeForm>(); });
    QPointer<FormWindow> form = FormRegistry::instance().open(name);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(window->workArea()->subWindowList().size(), 1);
    window->workArea()->subWindowList().front()->close(); // what the close box does
    Driver::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workArea()->subWindowList().isEmpty());
    EXPECT_TRUE(form.isNull());
}

} // namespace

namespace {

// The status bar shows the state of the active form only: once a form closes its state goes with it, and the
// form that opened it is active again with the focus where it was.
TEST_F(MainWindowTest, AClosedFormTakesItsStateAlongAndGivesTheFocusBack)
{
    static int run = 0;
    const QString name = QStringLiteral("tst_state%1").arg(++run);
    FormRegistry::instance().add(name, [] { return std::make_unique<FakeForm>(); });
    auto* state = window->findChild<QLabel*>(QStringLiteral("formState"));
    ASSERT_NE(state, nullptr);
    const auto openForm = [&] {
        auto* f = static_cast<FakeForm*>(FormRegistry::instance().open(name));
        Driver::activate(*window);
        f->focusControl(f->control(QStringLiteral("naam")));
        Driver::settle();
        return f;
    };
    FakeForm* first = openForm();
    first->setState(ui::FormState::Browse);
    EXPECT_EQ(state->text(), QStringLiteral("Raadplegen"));
    QWidget* field = QApplication::focusWidget();
    ASSERT_TRUE(first->isAncestorOf(field));

    FakeForm* second = openForm();
    second->setState(ui::FormState::Edit);
    EXPECT_EQ(window->activeForm(), second);
    EXPECT_EQ(state->text(), QStringLiteral("Wijzigen"));
    second->setState(ui::FormState::Free);
    second->requestClose();
    Driver::settle();
    EXPECT_EQ(window->activeForm(), first);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(state->text(), QStringLiteral("Raadplegen"));

    first->requestClose();
    Driver::settle();
    EXPECT_EQ(window->activeForm(), nullptr);
    EXPECT_EQ(state->text(), QString());
    EXPECT_FALSE(state->isVisible());
}

} // namespace
