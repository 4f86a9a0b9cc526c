// The window of a form: a named object with controls built from a layout, one focus order that
// validates and stores each value exactly once, hooks for its start and end, and closing deferred until
// the running operation has ended.
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/formstate.h"
#include "platform/ui/layout.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPushButton;

namespace orv::ui {

class FormWindow : public QWidget {
public:
    explicit FormWindow(QString name, QWidget* parent = nullptr);
    ~FormWindow() override;

    [[nodiscard]] const QString& name() const { return name_; }
    // What the form is doing (FormState): browsing, editing, typing a new key, closing, or free.
    [[nodiscard]] FormState state() const { return state_; }
    void setState(FormState s);
    // True while a new record is being created (editOnCreate controls).
    [[nodiscard]] virtual bool creating() const { return false; }
    // True while the criteria of a search by example are typed: text boxes and spinners take compare marks.
    [[nodiscard]] virtual bool searching() const { return false; }
    // A control's compare mark for the search: "+", "-", "*" (empty) or "" (the default comparison), by
    // the name of the control's field.
    virtual void setCompareMark(const Control& c, const QString& mark);
    std::map<QString, QString> compareMarks;

    void setCaption(const QString& caption);
    // The form translates its caption itself (a lookup, whose caption carries the search text); the start-up's
    // translation of captions leaves it alone.
    bool ownCaptionTranslation = false;
    [[nodiscard]] QString caption() const { return windowTitle(); }
    // A right click on the form's own surface, where no control is, opens what the program offers there (the
    // property editor, the translation editor, the main window's shortcut menu). Off, it does nothing there;
    // the controls keep their own right click.
    bool surfaceRightClick = true;

    // The values the form was opened with (up to nine), and the value it hands back when it closes.
    std::vector<Value> parameters;
    [[nodiscard]] Value parameter(size_t i) const { return i < parameters.size() ? parameters[i] : Value(); }
    Value result;

    // Builds the form's widgets and controls from a layout; may be called once.
    void build(const layout::Node& root);
    [[nodiscard]] Control* control(const QString& name) const;
    // The widget of a container of the layout by its name (any case): a form, row, column, group or page, or
    // the QTabWidget (or, stacked, QStackedWidget) of a Pages node; nullptr when the layout made none.
    [[nodiscard]] QWidget* container(const QString& name) const;
    // Brings the page of that name to the front of its Pages node; false when there is no such page.
    bool showPage(const QString& name);
    [[nodiscard]] const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // Adds a control made elsewhere (a framework control placed by hand).
    Control& adopt(std::unique_ptr<Control> c);
    // True when the field is one of the form's own record (its controls take search criteria).
    [[nodiscard]] virtual bool ownsField(const FieldRef& field) const
    {
        (void)field;
        return false;
    }
    // Where a control's field is read and written. The plain form keeps one value per field; data forms
    // bind to their record object or to the table row.
    virtual std::unique_ptr<Binding> bind(const FieldRef& field);

    // --- focus ---
    [[nodiscard]] Control* focusedControl() const { return focused_; }
    [[nodiscard]] bool isFocusedControl(const Control* c) const { return focused_ == c; }
    // Stores what the focused control shows, as if the user left it (before a toolbar or menu action).
    // False when its validation refused: the focus stays there and the action must not go on.
    bool writebuffer();
    void focusControl(Control* c);
    // Moves the focus to the next editable control (Enter as in a form of fields).
    void focusNext(bool backwards = false);
    // The button that Enter presses from any field (a dialog's OK); null on a form of fields, where Enter
    // moves on.
    [[nodiscard]] QPushButton* defaultButton() const;
    // Recomputes every control's state and shows the bound values.
    void refreshControls();

    // --- life ---
    // Runs the start hook; false means the form refuses to open.
    bool start();
    // What the program adds to the start of every form, after the form's own start accepted and before
    // its controls are refreshed (the stored properties of its objects); installed once at start-up.
    static std::function<void(FormWindow&)>& startService();
    // Closes the form now, or as soon as the running operation ends.
    void requestClose();
    [[nodiscard]] bool closed() const { return closed_; }
    // Would a close asked now close the form at once? Not while it edits or an operation runs.
    [[nodiscard]] bool closesNow() { return !closed_ && busy_ == 0 && mayClose(); }
    // Marks an operation as running: a close asked meanwhile waits until the last guard is gone.
    class Busy {
    public:
        explicit Busy(FormWindow& f);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        QPointer<FormWindow> form_;
    };
    [[nodiscard]] bool busy() const { return busy_ > 0; }

    // Shows the form and waits until it closes (a modal form); returns its result.
    Value exec();
    [[nodiscard]] bool isModal() const { return modal_; }

    // A sizeable form may be made larger than its design and keeps its window size per workstation (see
    // WindowSizes); other forms open at the size their layout asks.
    void setSizeable(bool on) { sizeable_ = on; }
    [[nodiscard]] bool sizeable() const { return sizeable_; }
    // Gives `frame` (the form's sub-window, or the form itself) the stored width and height of a sizeable
    // form; a missing value keeps the design size, and nothing gets smaller than the frame's minimum.
    void restoreSize(QWidget& frame);
    // The form's frame: its sub-window in the main window's work area, or the form itself when it is a window
    // of its own. What the form does to "its window" it does to this, never to the main window around it.
    [[nodiscard]] QWidget& frame();
    // Brings the frame back to the front, restored and active; `centred` places it in the middle of the work
    // area (or of the screen), `onTop` keeps it above the other frames until it closes.
    void bringFrameForward(bool centred = false, bool onTop = false);

    // A form that is modal by its nature: opened by name it runs modally, as a window of its own with no
    // close box, and has closed again when the registry's open returns.
    void setAlwaysModal(bool on) { alwaysModal_ = on; }
    [[nodiscard]] bool alwaysModal() const { return alwaysModal_; }

    // A form built once per session (the print form offered after each saved document): closed in the work
    // area it is hidden and kept, and opened again by its name it is renewed and shown once more instead of
    // built anew (FormRegistry::open).
    void setKeptForReuse(bool on) { keptForReuse_ = on; }
    [[nodiscard]] bool keptForReuse() const { return keptForReuse_; }

    // A form kept aside (the favourites): the main window shows it in its top left corner above the other
    // forms, and places a form that opens meanwhile at its top and, when there is room, 10 pixels to its right.
    void setKeptAside(bool on) { keptAside_ = on; }
    [[nodiscard]] bool keptAside() const { return keptAside_; }

    // Called by the main window and the toolbar whenever the form's state may have changed.
    std::function<void(FormWindow&)> onStateChanged;
    // Called once when the form is gone.
    std::function<void(FormWindow&)> onClosed;

    // A key the main window holds back from its work area for the form (Ctrl+Tab between the pages): true when
    // the form used it.
    bool takeKey(int key, Qt::KeyboardModifiers mods);

protected:
    // Hook: the form prepares itself; false refuses to open.
    virtual bool init() { return true; }
    // Hook of a form kept for reuse: puts back everything a new form of its kind starts with, before it starts
    // again; false when this one cannot be shown again (a new one is built then).
    virtual bool renew() { return false; }
    // Hook: may the form close now? (a data form refuses while editing)
    virtual bool mayClose() { return true; }
    // Hook: the form is closing.
    virtual void closing() { }
    // Keys reach the form before its controls; true consumes the key.
    virtual bool handleKey(int key, Qt::KeyboardModifiers mods);

    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void stateChanged();

private:
    friend class FocusManager;
    friend class FormRegistry;
    // A kept form made ready to start again: the base as a new form has it, then renew().
    bool reopen();
    // A kept form closed without its window: hidden with its frame, the focus taken out of it.
    void setAside();
    QWidget* buildNode(const layout::Node& n, QWidget* parent, const QString& containerPath);
    // The place of a node that is left out: an empty hidden widget.
    static QWidget* leftOut(QWidget* parent);
    // Gives a container its name and keeps it to be found by it.
    QWidget* named(QWidget* w, const QString& name);
    void refreshContainers();
    [[nodiscard]] QString objectPath(const QString& containerPath, const QString& name) const;
    void doClose();

    QString name_;
    FormState state_ = FormState::Free;
    std::vector<std::unique_ptr<Control>> controls_;
    // The controls by their name in small letters (the first of a name), for the lookups by name.
    QHash<QString, Control*> byName_;
    Control* focused_ = nullptr;
    int busy_ = 0;
    bool closePending_ = false;
    bool closed_ = false;
    bool modal_ = false;
    bool inWritebuffer_ = false;
    bool sizeable_ = false;
    bool sizeRestored_ = false;
    // The built layout: while a new key is typed it keeps to the top, as the pages around it are hidden.
    QWidget* root_ = nullptr;
    bool keptAside_ = false;
    bool alwaysModal_ = false;
    bool keptForReuse_ = false;
    std::vector<std::unique_ptr<Binding>> ownValues_;
    std::vector<std::pair<QString, QPointer<QWidget>>> containers_;
    // Pages enabled only while their condition holds.
    std::vector<std::pair<QPointer<QWidget>, std::function<bool()>>> pageConditions_;
    std::map<std::pair<const data::TableDef*, int>, Value> values_;
};

// Where sizeable forms keep their window size, by the form's name and "Width" or "Height": read gives
// the stored value or -1, write stores one. The program installs them once a dossier is open.
struct WindowSizes {
    std::function<int(const QString& form, const QString& property)> read;
    std::function<void(const QString& form, const QString& property, int value)> write;
};
void setWindowSizes(WindowSizes sizes);
// The installed store: window sizes, and any other value a workstation keeps for an object path (the
// column order and widths of grids).
[[nodiscard]] const WindowSizes& windowSizes();

// Tests take over modal forms: the handler drives the form and closes it; exec() then returns at once.
using ModalHandler = std::function<void(FormWindow&)>;
ModalHandler setModalHandler(ModalHandler handler);

// Forms by name: open with arguments, find an open one, refuse to open, modal result. Subjects register
// their forms in their module.cpp; screens of other subjects are reached only by name.
class FormRegistry {
public:
    using Factory = std::function<std::unique_ptr<FormWindow>()>;
    static FormRegistry& instance();

    void add(const QString& name, Factory factory);
    [[nodiscard]] bool has(const QString& name) const;
    [[nodiscard]] QStringList names() const;
    // Makes the form without starting or showing it (to look at its kind); null when there is none.
    [[nodiscard]] std::unique_ptr<FormWindow> make(const QString& name) const;
    // Opens the form with its arguments; nullptr when it refused to open (or does not exist). A form
    // that opens modally (its own decision in init) has closed again when this returns.
    FormWindow* open(const QString& name, std::vector<Value> args = {});
    // Opens the form modally and returns its result; an empty value when it refused to open.
    Value openModal(const QString& name, std::vector<Value> args = {});
    [[nodiscard]] FormWindow* find(const QString& name) const;
    [[nodiscard]] bool isOpen(const QString& name) const { return find(name) != nullptr; }
    [[nodiscard]] std::vector<FormWindow*> openForms() const;

    // Where opened forms are shown (the main window's work area); without one they are top-level windows.
    std::function<void(FormWindow&)> show;
    // The frame in which the next form that opens is built, so that `show` places it without moving its
    // widgets to another parent (which would polish every one of them again); null: built on its own.
    std::function<QWidget*()> frame;
    // Told after a form opened or closed (menus follow which forms are open).
    std::function<void()> changed;

private:
    friend class FormWindow;
    // Takes a closing form kept for reuse as the one of its name; false when it is not kept (it is not in a
    // frame of the work area, is modal, or another of its name is kept).
    bool keep(FormWindow& form);
    // An opened form among the open ones and shown; its focus goes back to `focusBefore` when it closes.
    FormWindow* shown(FormWindow& form, const QPointer<FormWindow>& opener, const QPointer<QWidget>& focusBefore);

    std::map<QString, Factory> factories_;
    std::vector<QPointer<FormWindow>> open_;
    std::map<QString, QPointer<FormWindow>> kept_;
};

// Makes a control of type C on the form over the binding, editable in every form state, and hands it to
// the form; the widget is the caller's to place (a control that a form lays out by hand).
template <class C, class... Args>
C* addControl(FormWindow& form, QWidget* parent, const QString& name, std::unique_ptr<Binding> binding, Args&&... args)
{
    auto c = std::make_unique<C>(form, name, std::move(binding), parent, std::forward<Args>(args)...);
    c->editWhen = EditWhen::Always;
    C* raw = c.get();
    form.adopt(std::move(c));
    return raw;
}

} // namespace orv::ui
