#include "platform/ui/mainwindow.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "platform/ui/theme.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QTabBar>

#include <array>
#include <utility>
#include <vector>

namespace orv::ui {

namespace {

// The frame of a form in the work area. The work area repaints a frame's title bar and border at every
// change of focus inside its form, although an active frame looks the same whichever box has the focus: a
// move of the focus inside the frame in front is kept from the frame, the others (the frame or its form
// coming to the front) reach it. What it paints around its form it keeps as a picture, one in front and one
// behind, and copies, drawing it anew only after something it shows changed (size, title, state, the mouse
// over it, the style): a frame sent behind another and brought to the front again is not drawn again. A new
// look is drawn straight into its picture, in the paint that first shows it, and shown from there.
// Its icon is drawn in the title bar's own ink: the title bar of the frame in front has the accent's colour.
class FormFrame final : public QMdiSubWindow {
public:
    explicit FormFrame(QWidget* parent = nullptr)
        : QMdiSubWindow(parent), icon_(icon(QStringLiteral("form"))),
          iconInFront_(icon(QStringLiteral("form"), palette().color(QPalette::Active, QPalette::HighlightedText)))
    {
        setWindowIcon(icon_);
        const char* focusMoved = SLOT(_q_processFocusChanged(QWidget*, QWidget*));
        // The slot is found once; a frame behind is told of every move of the focus.
        const int slot = metaObject()->indexOfSlot(QMetaObject::normalizedSignature(focusMoved + 1));
        if (slot < 0 || !QObject::disconnect(qApp, SIGNAL(focusChanged(QWidget*, QWidget*)), this, focusMoved))
            return;
        QObject::connect(qApp, &QApplication::focusChanged, this,
                         [this, frameFocus = metaObject()->method(slot)](QWidget* old, QWidget* now) {
                             const bool inFront = (windowState() & Qt::WindowActive) && mdiArea()
                                 && mdiArea()->activeSubWindow() == this;
                             if (inFront && now && now != this && isAncestorOf(now))
                                 return;
                             frameFocus.invoke(this, Qt::DirectConnection, Q_ARG(QWidget*, old), Q_ARG(QWidget*, now));
                         });
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange) {
            const bool handled = QMdiSubWindow::event(e);
            const bool inFront = windowState() & Qt::WindowActive;
            if (inFront != drawnInFront_) {
                drawnInFront_ = inFront;
                // The icon of each state is in that state's picture.
                followingState_ = true;
                setWindowIcon(inFront ? iconInFront_ : icon_);
                followingState_ = false;
            }
            return handled;
        }
        // A frame out of sight stays at the back (see eventFilter), also when the work area raises it as it
        // sends it behind.
        if (e->type() == QEvent::ZOrderChange && isHidden()) {
            const bool handled = QMdiSubWindow::event(e);
            lower();
            return handled;
        }
        // A form asks its layout again whenever a label in it gets another text, and the frame then works out
        // its size limits and the regions of its title bar anew: they come out as they were while the frame's
        // minimum size and state are unchanged.
        if (e->type() == QEvent::LayoutRequest && !limitsChanged(ownLimits_))
            return true;
        switch (e->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::WindowIconChange:
            if (!followingState_)
                pictures_ = {};
            break;
        case QEvent::WindowTitleChange:
        case QEvent::ModifiedChange:
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
        case QEvent::Resize:
            pictures_ = {};
            break;
        default:
            break;
        }
        return QMdiSubWindow::event(e);
    }

    // The same, when the request reaches the form inside. A form shows nothing of its own focus: the focus
    // passing through it on the way to a box (a new record, a new line, the form coming to the front)
    // repaints none of it.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::LayoutRequest && o == widget() && !limitsChanged(formLimits_))
            return false; // the form's own layout has done its work
        if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && o == widget())
            return true;
        // A form that hides (set aside, or closing) hands the front to the frame behind it. The work area
        // raises that one, and paints a frame it raises whole, also where nothing covered it: this frame
        // goes to the back first, which leaves the other on top already.
        if (e->type() == QEvent::Hide && o == widget() && isVisible())
            lower();
        return QMdiSubWindow::eventFilter(o, e);
    }

    // A maximised frame has its buttons on the main window's menu bar; the work area takes them off when the
    // frame hides, and paints the whole menu bar again for it, whether they were there or not. A frame set
    // aside (the print form offered after each save, left with Escape) leaves the menu bar as it is.
    void hideEvent(QHideEvent* e) override
    {
        if (isMaximized())
            QMdiSubWindow::hideEvent(e);
    }

    void paintEvent(QPaintEvent* e) override
    {
        if (drawing_) {
            QMdiSubWindow::paintEvent(e);
            return;
        }
        // Begun before a new picture is drawn: drawing it is a paint of this frame of its own, into the
        // picture, which leaves the frame no longer painting when it ends.
        QPainter p(this);
        if (!upToDate())
            takePicture();
        // Under a clip of several rectangles the raster engine blends a picture row by row, and hands a long
        // run of rows to other threads and waits for them, longer than the copy takes. Each rectangle of the
        // region is drawn under a clip of its own, where the picture is copied straight.
        for (const QRect& r : e->region()) {
            p.setClipRect(r);
            for (const auto& [at, strip] : picture().strips)
                if (at.intersects(r))
                    p.drawPixmap(at.topLeft(), strip);
        }
    }

private:
    struct Limits {
        QSize minimum, hint;
        Qt::WindowStates states;
        bool operator==(const Limits&) const = default;
    };

    bool limitsChanged(Limits& seen) const
    {
        const Limits now {minimumSize(), minimumSizeHint(), windowState()};
        if (now == seen)
            return false;
        seen = now;
        return true;
    }

    // What the frame paints around its form, in one state: the strips of the title bar and the border.
    struct Picture {
        std::vector<std::pair<QRect, QPixmap>> strips;
        QRect form;
        QSize size;
        Qt::WindowStates states;
        QString title;
        qreal scale = 0;
    };

    Picture& picture() { return pictures_[windowState() & Qt::WindowActive ? 1 : 0]; }
    [[nodiscard]] const Picture& picture() const { return pictures_[windowState() & Qt::WindowActive ? 1 : 0]; }

    // The form inside paints its own background: the frame shows nothing under it.
    [[nodiscard]] QRect formArea() const
    {
        QWidget* form = widget();
        return form && form->isVisible() && form->autoFillBackground() ? form->geometry() : QRect();
    }

    [[nodiscard]] bool upToDate() const
    {
        const Picture& p = picture();
        return !drawing_ && !p.strips.empty() && p.size == size() && p.states == windowState()
            && p.title == windowTitle() && p.form == formArea() && qFuzzyCompare(p.scale, devicePixelRatioF());
    }

    // Draws what the frame shows around its form anew, as it is now, into the picture of its state.
    void takePicture()
    {
        Picture taken;
        taken.scale = devicePixelRatioF();
        taken.form = formArea();
        const QRegion edges = QRegion(rect()).subtracted(taken.form);
        QPixmap whole(size() * taken.scale);
        whole.setDevicePixelRatio(taken.scale);
        whole.fill(Qt::transparent);
        // Drawn while the frame paints itself: a paint of its own, which Qt takes for a repaint inside
        // the paint unless the frame is marked as not painting meanwhile.
        const bool painting = testAttribute(Qt::WA_WState_InPaintEvent);
        setAttribute(Qt::WA_WState_InPaintEvent, false);
        drawing_ = true;
        render(&whole, QPoint(), edges, QWidget::DrawWindowBackground);
        drawing_ = false;
        setAttribute(Qt::WA_WState_InPaintEvent, painting);
        for (const QRect& r : edges) {
            QPixmap strip
                = whole.copy(QRectF(QPointF(r.topLeft()) * taken.scale, QSizeF(r.size()) * taken.scale).toRect());
            strip.setDevicePixelRatio(taken.scale);
            taken.strips.emplace_back(r, strip);
        }
        taken.size = size();
        taken.states = windowState();
        taken.title = windowTitle();
        picture() = std::move(taken);
    }

    Limits ownLimits_, formLimits_;
    QIcon icon_, iconInFront_;
    bool drawnInFront_ = false;
    std::array<Picture, 2> pictures_; // behind, in front
    bool followingState_ = false;
    bool drawing_ = false;
};

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Orvanda"));
    setWindowIcon(icon(QStringLiteral("form")));
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("workArea"));
    area_->setBackground(theme::colours().workArea);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);

    toolbar_ = new NavToolbar(this);
    addToolBar(Qt::TopToolBarArea, toolbar_);

    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("formState"));
    statusBar()->addPermanentWidget(state_);
    statusBar()->setSizeGripEnabled(false);

    QPointer<MainWindow> self(this);
    FormRegistry::instance().show = [self](FormWindow& f) {
        if (self)
            self->addForm(f);
        else
            f.show();
    };
    FormRegistry::instance().frame = [self]() -> QWidget* { return self ? self->newFrame() : nullptr; };
    FormRegistry::instance().changed = [self] {
        if (self)
            self->refresh();
    };
    setMessageParent(this);
    setNoticeSink([self](const QString& text) {
        if (!self)
            return;
        if (text.isEmpty())
            self->statusBar()->clearMessage();
        else
            self->statusBar()->showMessage(text);
    });
    QObject::connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) { activated(w); });
    qApp->installEventFilter(this);
    resize(1280, 720);
    refresh();
}

MainWindow::~MainWindow()
{
    // The forms go first, while everything they tell on closing still stands.
    closing_ = true;
    qApp->removeEventFilter(this);
    QObject::disconnect(area_, nullptr, this, nullptr);
    delete area_;
    area_ = nullptr;
    FormRegistry::instance().show = nullptr;
    FormRegistry::instance().frame = nullptr;
    FormRegistry::instance().changed = nullptr;
    setNoticeSink(nullptr);
    if (messageParent() == this)
        setMessageParent(nullptr);
}

FormWindow* MainWindow::activeForm() const
{
    QMdiSubWindow* s = area_ ? area_->currentSubWindow() : nullptr;
    return s ? dynamic_cast<FormWindow*>(s->widget()) : nullptr;
}

QMdiSubWindow* MainWindow::newFrame()
{
    auto* frame = new FormFrame;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    area_->addSubWindow(frame);
    return frame;
}

QMdiSubWindow* MainWindow::addForm(FormWindow& form)
{
    // The frame the form was built in, or a new one for a form built on its own; a form kept from before is
    // shown again in its own frame.
    auto* sub = dynamic_cast<FormFrame*>(form.parentWidget());
    if (sub && sub->widget() == &form && sub->mdiArea() == area_) {
        form.show();
    } else {
        if (!sub || sub->widget() || sub->mdiArea() != area_)
            sub = static_cast<FormFrame*>(newFrame());
        // A form that made itself a window of its own (a dialog) is a part of its frame like any other.
        else if (form.isWindow())
            form.setParent(sub, form.windowFlags() & ~Qt::WindowType_Mask);
        sub->setWidget(&form);
    }
    sub->setMinimumSize(sub->minimumSizeHint());
    // As large as the form wants, within the work area; each next one a step further. The frames of forms
    // kept for the next time while closed do not count.
    const QSize room = area_->viewport()->size();
    const QSize want = sub->sizeHint().expandedTo(sub->minimumSizeHint());
    qsizetype others = 0;
    for (QMdiSubWindow* other : area_->subWindowList()) {
        const auto* inside = dynamic_cast<const FormWindow*>(other->widget());
        if (other != sub && !(inside && inside->closed() && other->isHidden()))
            ++others;
    }
    const int step = 26 * static_cast<int>(others % 8);
    // Placed `step + 8` in from the corner, and as far from the opposite edges.
    const int inset = step + 8;
    sub->resize(want.boundedTo(room - QSize(inset + 8, inset + 8)).expandedTo(sub->minimumSizeHint()));
    sub->move(inset, inset);
    if (form.sizeable())
        form.restoreSize(*sub);
    if (form.keptAside()) {
        sub->setWindowFlag(Qt::WindowStaysOnTopHint);
        sub->move(0, 0);
    } else {
        for (QMdiSubWindow* other : area_->subWindowList()) {
            auto* aside = other != sub ? dynamic_cast<FormWindow*>(other->widget()) : nullptr;
            if (!aside || !aside->keptAside() || aside->closed())
                continue;
            const int right = other->geometry().right() + 1 + 10;
            sub->move(right + sub->width() <= room.width() ? right : sub->x(), other->y());
            break;
        }
    }

    QPointer<MainWindow> self(this);
    auto previous = form.onStateChanged;
    form.onStateChanged = [self, previous](FormWindow& f) {
        if (previous)
            previous(f);
        if (self && (self->activeForm() == &f || f.state() == FormState::Closing))
            self->refresh();
    };
    sub->show();
    area_->setActiveSubWindow(sub);
    refresh();
    return sub;
}

void MainWindow::activated(QMdiSubWindow*)
{
    // The work area watches the keys of the whole program for Ctrl+Tab; this window's filter goes before it.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    refresh();
}

void MainWindow::refresh()
{
    if (refreshing_ || closing_)
        return;
    refreshing_ = true;
    toolbar_->setForm(activeForm());
    if (menusFor_ != menuState())
        refreshMenus();
    showState();
    refreshing_ = false;
}

void MainWindow::showState()
{
    const FormWindow* f = activeForm();
    QString text;
    bool editing = false;
    if (f && !f->closed() && dynamic_cast<const Navigable*>(f)) {
        switch (f->state()) {
        case FormState::Browse:
            text = QStringLiteral("Raadplegen");
            break;
        case FormState::Edit:
            text = f->creating() ? QStringLiteral("Nieuw record") : QStringLiteral("Wijzigen");
            editing = true;
            break;
        case FormState::NewKey:
            text = QStringLiteral("Nieuwe code");
            editing = true;
            break;
        default:
            break;
        }
    }
    state_->setText(text);
    // Without a data form there is no state: not even its empty frame stays.
    state_->setVisible(!text.isEmpty());
    theme::setStyleProperty(state_, "editing", editing);
}

// ---------------------------------------------------------------- menus

QMenu* MainWindow::addMenu(const QString& title)
{
    QMenu* m = menuBar()->addMenu(title);
    QObject::connect(m, &QMenu::aboutToShow, this, [this] { refreshMenus(); });
    return m;
}

QAction* MainWindow::addEntry(QMenu* menu, MenuEntry entry)
{
    QString text = entry.caption;
    if (!entry.key.isEmpty())
        text += QLatin1Char('\t')
            + (entry.keyLabel.isEmpty() ? entry.key.toString(QKeySequence::NativeText) : entry.keyLabel);
    QAction* a = menu->addAction(text);
    a->setStatusTip(entry.statusTip);
    const size_t index = entries_.size();
    QObject::connect(a, &QAction::triggered, this, [this, index] {
        const Entry& e = entries_[index];
        if (!e.enabledIf || e.enabledIf())
            e.run();
        refresh();
    });
    if (entry.key.count() == 1)
        entriesOfKey_[entry.key[0].toCombined()].push_back(index);
    entries_.push_back({a, entry.key, std::move(entry.enabledIf), std::move(entry.run)});
    a->setEnabled(!entries_.back().enabledIf || entries_.back().enabledIf());
    return a;
}

QAction* MainWindow::addFormEntry(QMenu* menu, const QString& caption, const QString& form, std::vector<Value> args,
                                  const QKeySequence& key, std::function<bool()> enabledIf)
{
    MenuEntry e;
    e.caption = caption;
    e.key = key;
    e.enabledIf
        = [form, extra = std::move(enabledIf)] { return FormRegistry::instance().has(form) && (!extra || extra()); };
    e.run = [form, args = std::move(args)] { FormRegistry::instance().open(form, args); };
    return addEntry(menu, std::move(e));
}

QAction* MainWindow::addNavEntry(QMenu* menu, const QString& caption, NavAction action, const QKeySequence& key,
                                 const QString& statusTip)
{
    MenuEntry e;
    e.caption = caption;
    e.key = key;
    e.statusTip = statusTip;
    e.enabledIf = [this, action] { return navStateOf(activeForm())[action]; };
    e.run = [this, action] { performOn(activeForm(), action); };
    return addEntry(menu, std::move(e));
}

void MainWindow::addSeparator(QMenu* menu)
{
    menu->addSeparator();
}

MainWindow::MenuState MainWindow::menuState() const
{
    MenuState s;
    const FormWindow* f = activeForm();
    s.form = f;
    if (f) {
        s.state = f->state();
        s.creating = f->creating();
    }
    s.nav = navStateOf(f).enabled;
    return s;
}

void MainWindow::refreshMenus()
{
    menusFor_ = menuState();
    for (const Entry& e : entries_)
        e.action->setEnabled(!e.enabledIf || e.enabledIf());
}

bool MainWindow::runKey(const QKeyCombination& key)
{
    const auto it = entriesOfKey_.constFind(key.toCombined());
    if (it == entriesOfKey_.cend())
        return false;
    for (const size_t i : *it) {
        const Entry& e = entries_[i];
        if (e.enabledIf && !e.enabledIf())
            continue;
        // A copy: the entry's run may add entries.
        auto run = e.run;
        run();
        refresh();
        return true;
    }
    return false;
}

namespace {

// Alt and a letter: a key that may choose a page.
bool isAccessKey(const QKeyCombination& key)
{
    return key.keyboardModifiers() == Qt::AltModifier && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z;
}

// The page of the form that Alt and this letter choose: an enabled tab of a visible tab bar of the form whose
// caption has the letter as its access key.
std::optional<std::pair<QTabBar*, int>> pageOfAccessKey(FormWindow& form, const QKeyCombination& key)
{
    if (!isAccessKey(key))
        return std::nullopt;
    for (QTabBar* bar : form.findChildren<QTabBar*>()) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabEnabled(i) && QKeySequence::mnemonic(bar->tabText(i)) == QKeySequence(key))
                return std::pair(bar, i);
    }
    return std::nullopt;
}

} // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    // A key that its widget leaves travels up through every parent to the window, some fourteen for a box on a
    // form, and its override before it, so that a parent may take it before a shortcut does. Ctrl or Shift
    // pressed alone (the Ctrl of Ctrl+A) is a key no widget does anything with, and no shortcut; Tab and
    // Shift+Tab move the focus and are no shortcut either, so their override needs no parent. Once the widget
    // with the focus has let such a key pass, it goes no further. (Alt alone goes on: the menu bar watches
    // the window for it.)
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        const bool tab = e->type() == QEvent::ShortcutOverride && (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            && (k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
        if (key == Qt::Key_Control || key == Qt::Key_Shift || tab)
            if (QWidget* focus = QApplication::focusWidget(); focus && watched != focus && watched->isWidgetType()
                && static_cast<QWidget*>(watched)->isAncestorOf(focus)) {
                e->accept();
                return true;
            }
    }
    // Alt and a letter chooses the active form's page of that access key before a menu of the same letter.
    if (e->type() == QEvent::ShortcutOverride || (e->type() == QEvent::KeyPress && pageKey_)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QKeyCombination key(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key()));
        if (e->type() == QEvent::KeyPress) {
            // The key press that follows the override has done its work.
            const bool same = *pageKey_ == key;
            pageKey_.reset();
            return same;
        }
        // Any other key's override travels up through every parent of its widget: it is let pass at once.
        if (!isAccessKey(key))
            return QMainWindow::eventFilter(watched, e);
        auto* w = qobject_cast<QWidget*>(watched);
        FormWindow* form = activeForm();
        if (w && form && form->isAncestorOf(w) && !QApplication::activePopupWidget()
            && !QApplication::activeModalWidget())
            if (const auto page = pageOfAccessKey(*form, key)) {
                page->first->setCurrentIndex(page->second);
                k->accept();
                pageKey_ = key;
                return true;
            }
        return QMainWindow::eventFilter(watched, e);
    }
    if (e->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    // Only the first delivery: not again while the key travels up to the parents.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? w != focus : !(w == this || dynamic_cast<FormWindow*>(w)))
        return false;
    if (w->window() != this || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    if (key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta)
        return false;
    // Ctrl+Tab turns the pages of a form that has them; elsewhere the work area goes to the next window.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier))
        for (QWidget* p = focus; p && p != this; p = p->parentWidget())
            if (auto* f = dynamic_cast<FormWindow*>(p))
                return f->takeKey(key, k->modifiers());
    const QKeyCombination combination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(key));
    return runKey(combination);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    area_->closeAllSubWindows();
    for (QMdiSubWindow* s : area_->subWindowList()) {
        auto* f = dynamic_cast<FormWindow*>(s->widget());
        if (f && !f->closed()) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

void MainWindow::about()
{
    auto* box = new AboutBox;
    if (box->start())
        box->exec();
    else
        delete box;
}

} // namespace orv::ui
