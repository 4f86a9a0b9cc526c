#include "platform/ui/form.h"
#include "platform/data/session.h"
#include "platform/ui/grid.h"

#include "platform/base/error.h"
#include "platform/ui/messages.h"
#include "platform/ui/showbatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace orv::ui {

// ---------------------------------------------------------------- focus manager

// One focus order for every form: leaving a control validates it (a refusal keeps the focus there),
// stores its value and runs its change hook once; entering a control runs its enter hook.
class FocusManager : public QObject {
public:
    static FocusManager& instance()
    {
        static FocusManager* m = [] {
            auto* fm = new FocusManager;
            QObject::connect(qApp, &QApplication::focusChanged, fm,
                             [fm](QWidget* old, QWidget* now) { fm->changed(old, now); });
            return fm;
        }();
        return *m;
    }

    void registerControl(Control* c)
    {
        if (QWidget* w = c->focusWidget())
            owners_[w] = c;
    }
    void unregisterForm(const FormWindow* f)
    {
        for (auto it = owners_.begin(); it != owners_.end();)
            if (&it.value()->form() == f)
                it = owners_.erase(it);
            else
                ++it;
    }
    Control* owner(QWidget* w) const
    {
        for (; w; w = w->parentWidget()) {
            auto it = owners_.find(w);
            if (it != owners_.end())
                return it.value();
        }
        return nullptr;
    }

    // Given the focus before its window could take it: entered when the focus arrives. Compared, never read.
    const Control* entering = nullptr;
    // Left already by the key that moves the focus on from it (Tab, Enter): the move itself does not leave it
    // again. Compared, never read.
    const Control* leftByKey = nullptr;

    // Leaves a control: validate, store, change hook, leave hook. False keeps the focus there.
    bool leave(Control* c)
    {
        if (!c->commit())
            return false;
        if (c->onLeave)
            c->onLeave();
        return true;
    }

    // While a form is built in its frame of the work area, hidden inside the window that has the focus, Qt
    // moves the focus into it as soon as the form puts it in one of its fields. That is no move of the clerk:
    // the control that had the focus is left, and the form's field entered, once the form shows.
    class Building {
    public:
        Building() { ++instance().building_; }
        ~Building() { --instance().building_; }
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;
    };
    // The form is shown (or was given up): the focus moves held back meanwhile, from where it was before.
    void release()
    {
        if (!holding_ || building_ > 0)
            return;
        holding_ = false;
        const QPointer<QWidget> from = heldFrom_;
        heldFrom_ = nullptr;
        QWidget* now = QApplication::focusWidget();
        if (now && now->isVisible()) {
            if (now != from)
                changed(from, now);
        } else if (from && from->isVisible()) {
            from->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    void changed(QWidget* old, QWidget* now)
    {
        if (busy_)
            return;
        if (building_ > 0 && (!now || !now->isVisible())) {
            if (!holding_)
                heldFrom_ = old;
            holding_ = true;
            return;
        }
        Control* from = owner(old);
        Control* to = owner(now);
        // Focus that goes to another window (a lookup, a dialog, the calculator) leaves no control: the
        // control is left when the focus next moves on within its own window, and coming back is no entry.
        if (from && (!now || now->window() != from->focusWidget()->window()))
            return;
        if (!from && to && to->form().focused_ && to->form().focused_ != to && !to->form().closed()
            && to->form().focused_->focusWidget() && to->form().focused_->focusWidget()->window() == now->window())
            from = to->form().focused_;
        if (from == to || (!from && to && to->form().focused_ == to && entering != to))
            return;
        if (from && !from->form().closed()) {
            if (from != leftByKey) {
                bool ok = false;
                {
                    const QScopedValueRollback busy(busy_, true);
                    ok = leave(from);
                }
                if (!ok) {
                    QPointer<QWidget> back = from->focusWidget();
                    QTimer::singleShot(0, back, [back] {
                        if (back)
                            back->setFocus(Qt::OtherFocusReason);
                    });
                    return;
                }
            }
            if (from->form().focused_ == from)
                from->form().focused_ = nullptr;
        }
        if (to) {
            to->form().focused_ = to;
            entering = nullptr;
            to->gotFocus();
            if (to->onEnter)
                to->onEnter();
            to->selectOnEntry();
        }
    }

    QHash<QWidget*, Control*> owners_;
    bool busy_ = false;
    int building_ = 0;
    bool holding_ = false;
    QPointer<QWidget> heldFrom_;
};

// ---------------------------------------------------------------- FormWindow

namespace {
ModalHandler& modalHandler()
{
    static ModalHandler h;
    return h;
}
} // namespace

ModalHandler setModalHandler(ModalHandler handler)
{
    ModalHandler old = std::move(modalHandler());
    modalHandler() = std::move(handler);
    return old;
}

namespace {

// The frame that FormRegistry::open has made for the form it is about to build: the first form made meanwhile
// without a parent of its own is built inside it.
QPointer<QWidget>& frameForNextForm()
{
    static QPointer<QWidget> frame;
    return frame;
}

QWidget* parentOrFrame(QWidget* parent)
{
    if (parent)
        return parent;
    QWidget* frame = frameForNextForm();
    frameForNextForm() = nullptr;
    return frame;
}

// A form built in a frame of the work area that has not taken it yet.
bool inUnusedFrame(const QWidget& form)
{
    const auto* sub = qobject_cast<const QMdiSubWindow*>(form.parentWidget());
    return sub && sub->widget() != &form;
}

} // namespace

FormWindow::FormWindow(QString name, QWidget* parent) : QWidget(parentOrFrame(parent)), name_(std::move(name))
{
    setObjectName(name_);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    // The form paints its own background: a change inside it is painted from the form up, not from the
    // window frame around it.
    setAutoFillBackground(true);
    FocusManager::instance();
}

FormWindow::~FormWindow()
{
    FocusManager::instance().unregisterForm(this);
    byName_.clear();
    controls_.clear();
}

void FormWindow::setState(FormState s)
{
    if (state_ == s)
        return;
    state_ = s;
    stateChanged();
}

void FormWindow::setCompareMark(const Control& c, const QString& mark)
{
    const QString member = c.field() ? c.field()->name : c.name();
    if (mark.isEmpty())
        compareMarks.erase(member);
    else
        compareMarks[member] = mark;
}

void FormWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

std::unique_ptr<Binding> FormWindow::bind(const FieldRef& field)
{
    if (!field.valid())
        return std::make_unique<ValueBinding>(Value(QString()));
    const auto key = std::make_pair(field.table, field.index);
    if (!values_.count(key))
        values_[key] = field.valid() ? field.def().blank() : Value(QString());
    const data::FieldDef* def = field.valid() ? &field.def() : nullptr;
    return std::make_unique<FunctionBinding>(
        [this, key] { return values_[key]; },
        [this, key, def](const Value& v) { values_[key] = def ? def->normalise(v) : v; }, def);
}

Control& FormWindow::adopt(std::unique_ptr<Control> c)
{
    Control& ref = *c;
    FocusManager::instance().registerControl(&ref);
    if (QWidget* w = ref.focusWidget())
        w->installEventFilter(this);
    controls_.push_back(std::move(c));
    if (const QString key = ref.name().toLower(); !byName_.contains(key))
        byName_.insert(key, &ref);
    if (ref.tabStopOnlyIf)
        ref.tabStop = ref.tabStopOnlyIf();
    ref.translateCaptions();
    // The administrator's stored properties of the object, when a reader is installed.
    ref.loadStored();
    ref.refresh();
    return ref;
}

Control* FormWindow::control(const QString& name) const
{
    return byName_.value(name.toLower(), nullptr);
}

bool FormWindow::writebuffer()
{
    if (!focused_ || inWritebuffer_)
        return true;
    bool ok = false;
    {
        // A hook that throws leaves the form able to store its values again.
        const QScopedValueRollback writing(inWritebuffer_, true);
        ok = FocusManager::instance().leave(focused_);
    }
    if (!ok && focused_->focusWidget())
        focused_->focusWidget()->setFocus(Qt::OtherFocusReason);
    return ok;
}

void FormWindow::focusControl(Control* c)
{
    if (c && c->focusWidget()) {
        c->focusWidget()->setFocus(Qt::OtherFocusReason);
        focused_ = c;
        // In a window not shown yet, or not active again after a message, the focus arrives only when it is
        // shown or active: that arrival is the entry. The keys typed meanwhile already reach the box (no window
        // manager gives the window back after a message): its text is selected at once, so that they replace it.
        const bool held = !c->focusWidget()->hasFocus();
        FocusManager::instance().entering = held ? c : nullptr;
        if (held)
            c->selectOnEntry();
    }
}

void FormWindow::focusNext(bool backwards)
{
    // The tab order is the order of creation: the order of the layout.
    if (controls_.empty())
        return;
    auto it = std::find_if(controls_.begin(), controls_.end(), [this](const auto& c) { return c.get() == focused_; });
    const auto n = static_cast<long>(controls_.size());
    long i = it == controls_.end() ? -1 : it - controls_.begin();
    for (long step = 0; step < n; ++step) {
        i = backwards ? (i - 1 + n) % n : (i + 1) % n;
        Control* c = controls_[static_cast<size_t>(i)].get();
        if (c->tabStop && c->editable() && c->shown() && c->focusWidget() && c->focusWidget()->isVisibleTo(this)
            && c->focusWidget()->focusPolicy() != Qt::NoFocus) {
            focusControl(c);
            return;
        }
    }
}

void FormWindow::refreshControls()
{
    // Controls shown by a change of state lay the form out once, not once each.
    const ShowBatch batch;
    refreshContainers();
    for (const auto& c : controls_)
        c->refresh();
}

bool FormWindow::start()
{
    try {
        if (!init())
            return false;
        if (startService())
            startService()(*this);
    } catch (const Error& e) {
        showMessage(e.message(), MessageType::Stop);
        return false;
    }
    refreshControls();
    return true;
}

std::function<void(FormWindow&)>& FormWindow::startService()
{
    static std::function<void(FormWindow&)> service;
    return service;
}

bool FormWindow::handleKey(int key, Qt::KeyboardModifiers mods)
{
    const bool enter
        = (key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    const bool tab
        = (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if (enter || tab) {
        // Enter moves to the next field, as Tab does; an edit box keeps its own Enter, a button is pressed.
        if (enter && focused_ && focused_->focusWidget() && focused_->focusWidget()->inherits("QPlainTextEdit"))
            return false;
        if (enter && focused_ && focused_->focusWidget() && focused_->focusWidget()->inherits("QPushButton")) {
            static_cast<QAbstractButton*>(focused_->focusWidget())->click();
            return true;
        }
        // A form with a default button is a dialog: Enter presses it, after the value typed is stored.
        if (enter) {
            if (QPushButton* d = defaultButton()) {
                if (writebuffer())
                    d->click();
                return true;
            }
        }
        // The value is stored first: it may change the state of the form (a confirmed key).
        if (!writebuffer())
            return true;
        const QScopedValueRollback left(FocusManager::instance().leftByKey, static_cast<const Control*>(focused_));
        focusNext(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
        return true;
    }
    if (key == Qt::Key_F2 && focused_ && focused_->onLookup && focused_->editable()) {
        focused_->onLookup();
        return true;
    }
    return false;
}

QPushButton* FormWindow::defaultButton() const
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (!b->isDefault() || !b->isEnabled() || !b->isVisibleTo(this))
            continue;
        // A form inside this one (a preview) keeps its own buttons.
        QWidget* owner = b->parentWidget();
        while (owner && !dynamic_cast<const FormWindow*>(owner))
            owner = owner->parentWidget();
        if (owner == this)
            return b;
    }
    return nullptr;
}

bool FormWindow::takeKey(int key, Qt::KeyboardModifiers mods)
{
    try {
        return handleKey(key, mods);
    } catch (const Error& err) {
        showMessage(err.message(), MessageType::Warning);
        return true;
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A row that the handling of this key reads twice is read once.
        const data::Turn turn;
        try {
            if (handleKey(k->key(), k->modifiers()))
                return true;
        } catch (const Error& err) {
            showMessage(err.message(), MessageType::Warning);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void FormWindow::contextMenuEvent(QContextMenuEvent* e)
{
    // What no widget of the form took goes on to the window around it, unless the form keeps its surface quiet.
    if (surfaceRightClick)
        e->ignore();
    else
        e->accept();
}

void FormWindow::keyPressEvent(QKeyEvent* e)
{
    // A key that a control ignored comes up to the form after the form has seen it through the
    // control's filter: it is handled once.
    if (QWidget* f = QApplication::focusWidget();
        f && f != this && isAncestorOf(f) && FocusManager::instance().owner(f)) {
        QWidget::keyPressEvent(e);
        return;
    }
    const data::Turn turn;
    try {
        if (handleKey(e->key(), e->modifiers())) {
            e->accept();
            return;
        }
    } catch (const Error& err) {
        showMessage(err.message(), MessageType::Warning);
        return;
    }
    QWidget::keyPressEvent(e);
}

void FormWindow::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        stateChanged();
}

namespace {

WindowSizes& installedSizes()
{
    static WindowSizes sizes;
    return sizes;
}

} // namespace

void setWindowSizes(WindowSizes sizes)
{
    installedSizes() = std::move(sizes);
}

const WindowSizes& windowSizes()
{
    return installedSizes();
}

void FormWindow::restoreSize(QWidget& frame)
{
    sizeRestored_ = true;
    const WindowSizes& sizes = windowSizes();
    if (!sizeable_ || !sizes.read)
        return;
    const QString path = name_.toUpper();
    QSize size = frame.size();
    if (const int w = sizes.read(path, QStringLiteral("Width")); w > 0)
        size.setWidth(w);
    if (const int h = sizes.read(path, QStringLiteral("Height")); h > 0)
        size.setHeight(h);
    frame.resize(size.expandedTo(frame.minimumSize()));
}

QWidget& FormWindow::frame()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->widget() == this)
        return *sub;
    return *this;
}

void FormWindow::bringFrameForward(bool centred, bool onTop)
{
    QWidget& f = frame();
    if (onTop)
        f.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    f.showNormal();
    auto* sub = qobject_cast<QMdiSubWindow*>(&f);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (centred) {
        if (area)
            f.move(area->viewport()->rect().center() - f.rect().center());
        else if (const QScreen* screen = f.screen())
            f.move(screen->availableGeometry().center() - f.rect().center());
    }
    f.raise();
    if (area)
        area->setActiveSubWindow(sub);
    QWidget* w = f.window();
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

void FormWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!sizeRestored_ && sizeable_ && !parentWidget()) {
        setMinimumSize(minimumSize().expandedTo(sizeHint()));
        restoreSize(*this);
    }
}

void FormWindow::stateChanged()
{
    // A new alignment lays the whole form out and paints it again: only when it changes.
    if (root_ && layout()) {
        const Qt::Alignment wanted = state_ == FormState::NewKey ? Qt::AlignTop : Qt::Alignment();
        const int at = layout()->indexOf(root_);
        QLayoutItem* item = at >= 0 ? layout()->itemAt(at) : nullptr;
        if (!item || item->alignment() != wanted)
            layout()->setAlignment(root_, wanted);
    }
    if (onStateChanged)
        onStateChanged(*this);
}

void FormWindow::requestClose()
{
    if (busy_ > 0) {
        closePending_ = true;
        return;
    }
    doClose();
}

void FormWindow::doClose()
{
    if (closed_)
        return;
    if (!mayClose())
        return;
    const bool keep = keptForReuse_ && FormRegistry::instance().keep(*this);
    closed_ = true;
    if (sizeable_ && sizeRestored_ && windowSizes().write) {
        QWidget* frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
        windowSizes().write(name_.toUpper(), QStringLiteral("Width"), frame->width());
        windowSizes().write(name_.toUpper(), QStringLiteral("Height"), frame->height());
    }
    closing();
    // The grids keep their column layout for this workstation.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* g = dynamic_cast<Grid*>(w))
            g->storeLayout();
    state_ = FormState::Closing;
    stateChanged();
    FocusManager::instance().unregisterForm(this);
    if (onClosed)
        onClosed(*this);
    if (keep) {
        setAside();
        return;
    }
    hide();
    if (QPointer<QWidget> p = parentWidget(); p && p->inherits("QMdiSubWindow")) {
        // Its close box: the sub-window is inside its own close, which asked this one; it closes once that
        // has returned.
        p->close();
        if (p && p->isVisible())
            QTimer::singleShot(0, p, [p] {
                if (p)
                    p->close();
            });
    }
    deleteLater();
}

void FormWindow::setAside()
{
    closed_ = true;
    state_ = FormState::Closing;
    FocusManager::instance().unregisterForm(this);
    // The frame would give the focus back to the field that had it; a form opened again starts as a new one.
    if (QWidget* w = QApplication::focusWidget(); w && isAncestorOf(w))
        w->clearFocus();
    hide();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub)
        return;
    QMdiArea* area = sub->mdiArea();
    const bool inFront = area && area->activeSubWindow() == sub;
    sub->hide();
    // A frame that closes hands the front to the frame that was in front before it; a hidden one does not.
    if (inFront) {
        const QList<QMdiSubWindow*> frames = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        QMdiSubWindow* next = nullptr;
        for (auto it = frames.rbegin(); it != frames.rend() && !next; ++it)
            if (*it != sub && !(*it)->isHidden())
                next = *it;
        area->setActiveSubWindow(next);
    }
}

bool FormWindow::reopen()
{
    if (!renew())
        return false;
    closed_ = closePending_ = modal_ = inWritebuffer_ = false;
    busy_ = 0;
    state_ = FormState::Free;
    focused_ = nullptr;
    parameters.clear();
    result = Value();
    compareMarks.clear();
    onClosed = nullptr;
    onStateChanged = nullptr;
    for (auto& [key, value] : values_)
        value = key.first->field(key.second).blank();
    for (const auto& c : controls_)
        FocusManager::instance().registerControl(c.get());
    return true;
}

void FormWindow::closeEvent(QCloseEvent* e)
{
    if (closed_) {
        e->accept();
        return;
    }
    e->ignore();
    requestClose();
}

FormWindow::Busy::Busy(FormWindow& f) : form_(&f)
{
    ++f.busy_;
}

FormWindow::Busy::~Busy()
{
    if (!form_)
        return;
    if (--form_->busy_ == 0 && form_->closePending_) {
        form_->closePending_ = false;
        form_->doClose();
    }
}

Value FormWindow::exec()
{
    modal_ = true;
    // The window and the field that had the focus get it back when the modal form is gone, unless the form
    // opened another one (the document it made), which then stays in front.
    QPointer<QWidget> activeBefore = QApplication::activeWindow();
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    std::vector<FormWindow*> openBefore = FormRegistry::instance().openForms();
    struct Restore {
        QPointer<QWidget>& window;
        QPointer<QWidget>& focus;
        const std::vector<FormWindow*>& before;
        const FormWindow* modal;
        ~Restore()
        {
            for (FormWindow* f : FormRegistry::instance().openForms())
                if (f != modal && !f->closed() && std::find(before.begin(), before.end(), f) == before.end())
                    return;
            if (window && window->isVisible()) {
                window->activateWindow();
                QApplication::setActiveWindow(window);
            }
            if (focus && focus->isVisible())
                focus->setFocus(Qt::OtherFocusReason);
        }
    } restore {activeBefore, focusBefore, openBefore, this};
    if (modalHandler()) {
        // A copy: the handler may install another one while it drives this form.
        ModalHandler h = modalHandler();
        QPointer<FormWindow> self(this);
        h(*this);
        // Closed first: a form may set its result as it closes.
        if (self && !self->closed_)
            self->doClose();
        return self ? self->result : Value();
    }
    Value out;
    QEventLoop loop;
    auto previous = onClosed;
    onClosed = [&, previous](FormWindow& f) {
        out = f.result;
        if (previous)
            previous(f);
        loop.quit();
    };
    // A form built for the work area that opens modally from its start is a window of its own after all.
    if (inUnusedFrame(*this))
        setParent(nullptr, windowFlags());
    setWindowModality(Qt::ApplicationModal);
    if (!parentWidget()) {
        setWindowFlag(Qt::Dialog, true);
        // A window of its own opens in the middle of the window it was opened from (else of the screen).
        adjustSize();
        const QWidget* over = activeBefore ? activeBefore->window() : nullptr;
        const QRect around = over && over->isVisible() ? over->frameGeometry()
            : screen()                                 ? screen()->availableGeometry()
                                                       : QRect();
        if (around.isValid())
            move(around.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
    loop.exec();
    return out;
}

// ---------------------------------------------------------------- FormRegistry

namespace {

FormWindow* formOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<FormWindow*>(w))
            return f;
    return nullptr;
}

// A kept form that is not shown again goes, with its frame.
void dropKept(FormWindow& form)
{
    (form.parentWidget() ? form.parentWidget() : &form)->deleteLater();
}

// Makes the form's window the active one again, with the focus where it was.
void giveFocusBack(FormWindow& form, const QPointer<QWidget>& focus)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    if (QWidget* w = form.window(); w && w->isVisible()) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
    }
    if (focus && form.isAncestorOf(focus) && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

} // namespace

FormRegistry& FormRegistry::instance()
{
    static FormRegistry r;
    return r;
}

void FormRegistry::add(const QString& name, Factory factory)
{
    factories_[name.toLower()] = std::move(factory);
    // A form kept from the former factory is none of the new one's.
    if (auto k = kept_.find(name.toLower()); k != kept_.end()) {
        if (k->second && k->second->closed())
            dropKept(*k->second);
        kept_.erase(k);
    }
}

bool FormRegistry::keep(FormWindow& form)
{
    const auto* sub = qobject_cast<const QMdiSubWindow*>(form.parentWidget());
    if (form.isModal() || !sub || !sub->mdiArea() || sub->widget() != &form)
        return false;
    QPointer<FormWindow>& slot = kept_[form.name().toLower()];
    if (slot && slot != &form)
        return false;
    slot = &form;
    return true;
}

bool FormRegistry::has(const QString& name) const
{
    return factories_.count(name.toLower()) > 0;
}

QStringList FormRegistry::names() const
{
    QStringList out;
    for (const auto& [n, f] : factories_)
        out << n;
    return out;
}

std::unique_ptr<FormWindow> FormRegistry::make(const QString& name) const
{
    auto it = factories_.find(name.toLower());
    if (it == factories_.end())
        return nullptr;
    return it->second();
}

FormWindow* FormRegistry::open(const QString& name, std::vector<Value> args)
{
    auto it = factories_.find(name.toLower());
    if (it == factories_.end()) {
        showMessage(QStringLiteral("Scherm %1 bestaat niet").arg(name), MessageType::Stop);
        return nullptr;
    }
    // The form that had the focus gets it back when this one closes (a print form opened from a document).
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    const QPointer<FormWindow> opener = formOf(focusBefore);
    // A form of this name kept from before is shown again, in its own frame, when it can be renewed.
    QPointer<FormWindow> reused;
    if (auto k = kept_.find(name.toLower()); k != kept_.end() && k->second && k->second->closed()) {
        reused = k->second;
        if (!reused->reopen()) {
            kept_.erase(k);
            dropKept(*reused);
            reused = nullptr;
        }
    }
    const QPointer<QWidget> built = !reused && frame ? frame() : nullptr;
    std::optional<FocusManager::Building> building;
    if (built || reused)
        building.emplace();
    // Whatever way this ends, the focus held back while the form was built moves on.
    struct Release {
        std::optional<FocusManager::Building>& building;
        ~Release()
        {
            building.reset();
            FocusManager::instance().release();
        }
    } release {building};
    if (reused) {
        reused->parameters = std::move(args);
        const bool started = reused->start();
        // Refused, or done at once (a print without its window): put aside again for the next time.
        if (!started || reused->closed()) {
            if (reused && !reused->closed())
                reused->setAside();
            return nullptr;
        }
        return shown(*reused, opener, focusBefore);
    }
    std::unique_ptr<FormWindow> form;
    {
        const QPointer<QWidget> outer = frameForNextForm();
        frameForNextForm() = built;
        form = it->second();
        frameForNextForm() = outer;
    }
    // A frame that holds no form once this one is made or gone (it refused, opened modally or closed) goes
    // again, without the form that it may still hold.
    const auto dropFrame = [&built](FormWindow* kept) {
        if (!built || (kept && kept->parentWidget() == built))
            return;
        for (FormWindow* inside : built->findChildren<FormWindow*>(Qt::FindDirectChildrenOnly))
            inside->setParent(nullptr);
        delete built.data();
    };
    form->parameters = std::move(args);
    if (!form->start()) {
        form.reset();
        dropFrame(nullptr);
        return nullptr;
    }
    FormWindow* f = form.release();
    if (f->closed()) {
        dropFrame(nullptr);
        return nullptr;
    }
    if (f->alwaysModal()) {
        open_.emplace_back(f);
        f->exec();
        open_.erase(std::remove_if(open_.begin(), open_.end(), [&](const auto& p) { return !p || p.data() == f; }),
                    open_.end());
        dropFrame(nullptr);
        return nullptr;
    }
    dropFrame(f);
    return shown(*f, opener, focusBefore);
}

FormWindow* FormRegistry::shown(FormWindow& form, const QPointer<FormWindow>& opener,
                                const QPointer<QWidget>& focusBefore)
{
    FormWindow* f = &form;
    open_.emplace_back(f);
    auto previous = f->onClosed;
    f->onClosed = [this, previous, opener, focusBefore](FormWindow& closedForm) {
        if (previous)
            previous(closedForm);
        open_.erase(
            std::remove_if(open_.begin(), open_.end(), [&](const auto& p) { return !p || p.data() == &closedForm; }),
            open_.end());
        if (changed)
            changed();
        // Once the closed form's window is gone, which lets the work area activate another one.
        if (opener && opener != &closedForm)
            QTimer::singleShot(0, opener, [opener, focusBefore] {
                // Not when another form has taken the focus meanwhile (one opened right after).
                const FormWindow* now = formOf(QApplication::focusWidget());
                if (opener && !opener->closed() && (!now || now == opener))
                    giveFocusBack(*opener, focusBefore);
            });
    };
    if (show)
        show(*f);
    else
        f->show();
    if (changed)
        changed();
    return f;
}

Value FormRegistry::openModal(const QString& name, std::vector<Value> args)
{
    auto it = factories_.find(name.toLower());
    if (it == factories_.end()) {
        showMessage(QStringLiteral("Scherm %1 bestaat niet").arg(name), MessageType::Stop);
        return {};
    }
    std::unique_ptr<FormWindow> form = it->second();
    form->parameters = std::move(args);
    if (!form->start())
        return {};
    FormWindow* f = form.release();
    open_.emplace_back(f);
    Value r = f->exec();
    open_.erase(std::remove_if(open_.begin(), open_.end(), [&](const auto& p) { return !p || p.data() == f; }),
                open_.end());
    return r;
}

FormWindow* FormRegistry::find(const QString& name) const
{
    for (const auto& p : open_)
        if (p && !p->closed() && p->name().compare(name, Qt::CaseInsensitive) == 0)
            return p.data();
    return nullptr;
}

std::vector<FormWindow*> FormRegistry::openForms() const
{
    std::vector<FormWindow*> out;
    for (const auto& p : open_)
        if (p && !p->closed())
            out.push_back(p.data());
    return out;
}

} // namespace orv::ui
