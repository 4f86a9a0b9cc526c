// A control: one editor on a form, bound to a value (a member of the form's record object, a field of a
// table's current row, or a variable), following the conventions every control shares: the form state in
// which it may be edited, conditions for editing and showing, the administrator's switches, mandatory
// marking, validation and one change hook.
#pragma once

#include "platform/base/refusal.h"
#include "platform/base/value.h"
#include "platform/data/dictionary.h"
#include "platform/ui/formstate.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv::ui {

class FormWindow;

// A field of a table as a control names it.
struct FieldRef {
    FieldRef() = default;
    template <class T> FieldRef(const data::Field<T>& f) : table(f.table), index(f.index) // NOLINT
    { }
    FieldRef(const data::TableDef* t, int i) : table(t), index(i) { }
    [[nodiscard]] bool valid() const { return table && index >= 0; }
    [[nodiscard]] const data::FieldDef& def() const { return table->field(index); }
    const data::TableDef* table = nullptr;
    int index = -1;
};

// Where a control's value lives.
class Binding {
public:
    virtual ~Binding() = default;
    [[nodiscard]] virtual Value read() const = 0;
    // Stores a value; may throw orv::Error (a rule refused it, the row is locked).
    virtual void write(const Value& v) = 0;
    // The field's definition when the value is a field: type, width, decimals, caption.
    [[nodiscard]] virtual const data::FieldDef* field() const { return nullptr; }
};

// A binding to a plain value held by the binding itself (dialog fields, variables).
class ValueBinding final : public Binding {
public:
    explicit ValueBinding(Value initial = {}, const data::FieldDef* def = nullptr)
        : value_(std::move(initial)), def_(def)
    { }
    [[nodiscard]] Value read() const override { return value_; }
    void write(const Value& v) override { value_ = def_ ? def_->normalise(v) : v; }
    [[nodiscard]] const data::FieldDef* field() const override { return def_; }

private:
    Value value_;
    const data::FieldDef* def_;
};

// A binding through two functions.
class FunctionBinding final : public Binding {
public:
    FunctionBinding(std::function<Value()> get, std::function<void(const Value&)> set,
                    const data::FieldDef* def = nullptr)
        : get_(std::move(get)), set_(std::move(set)), def_(def)
    { }
    [[nodiscard]] Value read() const override { return get_(); }
    void write(const Value& v) override { set_(v); }
    [[nodiscard]] const data::FieldDef* field() const override { return def_; }

private:
    std::function<Value()> get_;
    std::function<void(const Value&)> set_;
    const data::FieldDef* def_;
};

// One stored property of an object as the property table holds it: its code and a value of each kind;
// the object takes the one that fits the type of its property of that name.
struct StoredProperty {
    QString code;
    QString text;
    Decimal number;
    bool logical = false;
};

class Control {
public:
    Control(FormWindow& form, QString name, std::unique_ptr<Binding> binding);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    [[nodiscard]] FormWindow& form() const { return *form_; }
    [[nodiscard]] const QString& name() const { return name_; }
    // The full path: the form's name, the containers' names and the control's, joined by ".".
    [[nodiscard]] QString path() const;
    void setContainerPath(const QString& p) { containerPath_ = p; }
    [[nodiscard]] QWidget* widget() const { return widget_; }
    [[nodiscard]] Binding& binding() const { return *binding_; }
    [[nodiscard]] const data::FieldDef* field() const { return binding_->field(); }
    // The widget that takes the focus (the editor inside a composite control).
    [[nodiscard]] virtual QWidget* focusWidget() const { return widget_; }

    // --- conventions ---
    // The form state in which the control may be edited (its stored property "STATUS" holds the number).
    EditWhen editWhen = EditWhen::Edit;
    // The same as a number, for the line code that still sets numbers; new code sets editWhen.
    class EditStateNumber {
    public:
        explicit EditStateNumber(EditWhen& when) : when_(when) { }
        EditStateNumber(const EditStateNumber&) = delete;
        EditStateNumber& operator=(const EditStateNumber&) = delete;
        EditStateNumber& operator=(int n)
        {
            when_ = editWhenFromNumber(n);
            return *this;
        }
        operator int() const { return toNumber(when_); } // NOLINT(google-explicit-constructor)

    private:
        EditWhen& when_;
    };
    EditStateNumber editState {editWhen};
    std::function<bool()> editOnlyIf;
    std::function<bool()> showOnlyIf;
    bool editOnCreate = false; // editable only while the form creates a new record
    // Asked once, when the form makes the control: its answer is whether Enter and Tab stop at the control
    // (a click still enters it).
    std::function<bool()> tabStopOnlyIf;
    bool tabStop = true; // false: Tab and Enter pass the control over; a click still reaches it
    bool mandatory = false; // saving refuses an empty value
    // Bound to the form's own record (or row): while criteria are typed, such text boxes take them.
    bool formField = false;
    bool userEnabled = true; // the administrator's switches from the stored properties
    bool userVisible = true;
    // The user properties behind the switches ("_GEBRUIKT", "_NIET_WIJZIGBAAR", "_NIET_WIJZIGBAAR_EDIT");
    // applying stored properties maps them onto userVisible, userEnabled and editOnCreate.
    bool used = true;
    bool notChangeable = false;
    bool changeableOnCreateOnly = false;
    QString caption; // the label's text (also the name of the field in messages)
    // The compare mark of a search by example: "+" from the value up, "-" below it, "E" empty, or none.
    QString compareMark;

    // Validation of the value shown before it is stored: valid, refused silently, or refused with the message
    // shown.
    std::function<Refusal(const Value&)> validator;
    // The change hook: runs once after a changed value was stored, however the control was left.
    std::function<void()> onChange;
    std::function<void()> onEnter;
    std::function<void()> onLeave;
    // F2 or the lookup button: opens the control's lookup (key inputs and text boxes with one).
    std::function<void()> onLookup;

    // --- value ---
    // What the editor shows, as a value of the bound type; nullopt when the text is no valid value
    // (an impossible date, letters in a number).
    [[nodiscard]] virtual std::optional<Value> displayed() const = 0;
    virtual void display(const Value& v) = 0;
    // Shows the bound value again (after a move to another record).
    void load();
    // True when the editor shows something else than the bound value.
    [[nodiscard]] bool dirty() const;
    // Validates what the editor shows and stores it; runs the change hook when the value changed.
    // False when refused: the message was shown, nothing was stored, the focus belongs here.
    bool commit();
    // The validation alone: the type's own check of what is shown, then the validator.
    [[nodiscard]] Refusal validate() const;

    // Recomputes enabled and visible from the form's state and the conditions, and shows the value. A control
    // that finds all of these as it last applied them, and its editor still showing that value, is left alone.
    // What is being typed in the focused control is kept, or replaced by the value (another line shown).
    enum class Typed { Kept, Replaced };
    void refresh(Typed typed = Typed::Kept);
    // The next refresh applies the state and shows the value again, even when it finds them unchanged (after
    // a property or a condition of the control's own changed).
    void forgetApplied() { applied_.reset(); }
    // The refreshes, over all forms, that applied a state and showed a value: the work a change costs.
    static inline qint64 appliedRefreshes = 0;
    // Entering the control, before the enter hook: oldValue takes the value shown.
    virtual void gotFocus();
    // After the enter hook: a text box selects its whole text, so that typing replaces it.
    virtual void selectOnEntry() { }
    // The value the control had when it was entered (a change hook may read it).
    Value oldValue;
    // The next commit runs the change hook even when the value did not change (after a lookup).
    void markChanged() { forceChange_ = true; }
    [[nodiscard]] bool editable() const;
    [[nodiscard]] bool shown() const;

    // --- properties by name (stored properties, the property editor, stored expressions) ---
    [[nodiscard]] virtual QStringList propertyNames() const;
    [[nodiscard]] virtual Value property(const QString& name) const;
    // The writable properties of the editor itself (its tooltip, its maximum length ...), by name in any case;
    // a null value, or false, for a name it does not have.
    [[nodiscard]] Value widgetValue(const QString& name) const;
    bool setWidgetValue(const QString& name, const Value& v);
    virtual bool setProperty(const QString& name, const Value& v);

    // Translates the captions of a captioned control (label, button, check box, options, list items) under
    // its path; the form runs it once, when it makes the control, before the stored properties.
    virtual void translateCaptions() { }

    // Applies the object's stored rows (read by the property table's reader for path(), upper case):
    // each code that names a property takes the value of that property's type; then the user properties
    // are mapped onto the switches as the kind of control does it.
    void applyStored(const std::vector<StoredProperty>& rows);
    // Reads the rows through the reader and applies them; nothing while no reader is installed.
    void loadStored();
    // The reader of stored properties by object path; set once the user has logged in.
    static std::function<std::vector<StoredProperty>(const QString& path)>& storedReader();

protected:
    // How a kind of control maps the user properties when stored rows are applied.
    enum class Mapping {
        AfterAllRows, // all three switches, also without rows (text boxes, spinners, option groups)
        AfterEachRow, // all three, only when the object has rows (check boxes, combo boxes)
        VisibleOnly, // only "_GEBRUIKT", also without rows (buttons)
        VisibleEachRow, // only "_GEBRUIKT", only when the object has rows (labels)
        EnabledVisible, // "_NIET_WIJZIGBAAR" and "_GEBRUIKT", also without rows (option groups)
    };
    [[nodiscard]] virtual Mapping mapping() const { return Mapping::AfterAllRows; }
    // While the form takes search criteria: whether the control is open, whatever the ordinary rule says;
    // nullopt keeps the ordinary rule (text boxes are open exactly when they are bound to the form's record).
    [[nodiscard]] virtual std::optional<bool> whileSearching() const { return std::nullopt; }
    // Text values lose their trailing blanks (text boxes), or are taken as stored.
    [[nodiscard]] virtual bool trimsStoredText() const { return false; }
    // Sets a property by name without refreshing; false when the control has no such property.
    virtual bool assign(const QString& name, const Value& v);
    // The mark keys of a search by example: Ctrl+P, Ctrl+M, Ctrl+G and (withEmpty) Ctrl+L. True when
    // the key was such a mark and is consumed.
    bool compareKey(int key, Qt::KeyboardModifiers mods, bool withEmpty);
    void showCompareMark(QWidget* w);
    // Sets a style mark (a dynamic property the style sheet reads) on one of the control's widgets and
    // polishes it again, only when the mark changes: reading a dynamic property back first searches every
    // property of the widget's classes, which a refresh of every control after each change paid each time.
    void mark(QWidget* w, const char* name, bool value);
    void mark(QWidget* w, const char* name, const QString& value);

    void setWidget(QWidget* w);
    virtual void applyEditable(bool editable) = 0;
    // Steps of a refresh of the kind of control: before the state is applied, and after the value is shown.
    // Both run at every refresh, also one that finds nothing changed.
    virtual void refreshing() { }
    virtual void refreshed() { }
    // Whether the control still shows what its last refresh showed, so that a refresh finding the form's state,
    // the conditions and the value unchanged may leave it as it is: its editor holds the bound value (nothing
    // else was put in it since), and nothing it shows hangs on something else that may have changed since
    // (the decimals of a setting, a text looked up elsewhere).
    [[nodiscard]] virtual bool stillShown() const { return !dirty(); }
    // The type-specific check of what the editor shows (a date that exists, digits that fit): the message, or
    // empty when it is valid.
    [[nodiscard]] virtual QString checkDisplayed() const;
    // Shows why a value was refused (a warning by default).
    virtual void refuse(const QString& message);

private:
    FormWindow* form_;
    QString name_;
    QString containerPath_;
    std::unique_ptr<Binding> binding_;
    QPointer<QWidget> widget_;
    Value lastCommitted_;
    bool committing_ = false;
    bool forceChange_ = false;
    struct Mark {
        const QWidget* widget;
        const char* name;
        QVariant value;
    };
    std::vector<Mark> marks_; // the style marks last set
    // What the last full refresh applied and showed.
    struct Applied {
        FormState state;
        bool searching;
        bool editable;
        bool visible;
        bool mandatory;
        bool tabStop;
        QString compareMark;
        Value value;
        bool operator==(const Applied& o) const;
    };
    std::optional<Applied> applied_;
    // True when the mark was already set so; else remembers it.
    bool marked(const QWidget* w, const char* name, const QVariant& value);
};

} // namespace orv::ui
