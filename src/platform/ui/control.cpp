/*
 * Carries a value between a control's editor and its binding, and works out from the form's state,
 * the administrator's switches and the control's own conditions whether the editor is open and
 * visible. refresh() brings the bound value out through load() and display(); commit() takes it
 * back through validate() and the binding's write, then reads it again. Both paths leave
 * lastCommitted_ as the baseline that decides whether the change hook runs. Properties arrive by
 * name through assign(), are mapped onto the switches, and take effect once forgetApplied() and
 * refresh() have run.
 */
#include "platform/ui/control.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/showbatch.h"
#include "platform/ui/theme.h"

#include <QMetaProperty>
#include <QWidget>

namespace orv::ui {

// The binding is dereferenced without a test by load(), dirty() and commit(), so it must not be
// null. The form is held by a plain pointer and must outlive the control.
Control::Control(FormWindow& form, QString name, std::unique_ptr<Binding> binding)
    : form_(&form), name_(std::move(name)), binding_(std::move(binding))
{ }

Control::~Control() = default;

// A form "Order", container path "Lines" and name "Price" give "Order.Lines.Price"; without a
// container path it is "Order.Price".
QString Control::path() const
{
    QString p = form_->name();
    if (!containerPath_.isEmpty())
        p += QLatin1Char('.') + containerPath_;
    return p + QLatin1Char('.') + name_;
}

// The widget must not be null here. It is kept in a QPointer, so once Qt deletes it refresh()
// finds null and returns at once.
void Control::setWidget(QWidget* w)
{
    widget_ = w;
    w->setObjectName(name_);
}

void Control::load()
{
    Value v = binding_->read();
    // The value just shown becomes the baseline, so leaving the control without typing does not
    // count as a change, also after a move to another record.
    lastCommitted_ = v;
    display(v);
}

// Text that is no valid value counts as dirty. With a field definition both sides are normalised
// first, so a difference that normalising removes is not taken for an edit.
bool Control::dirty() const
{
    auto shownValue = displayed();
    if (!shownValue)
        return true;
    Value bound = binding_->read();
    if (const auto* f = field())
        return compare(f->normalise(*shownValue), f->normalise(bound)) != 0;
    return compare(*shownValue, bound) != 0;
}

QString Control::checkDisplayed() const
{
    return displayed() ? QString() : QStringLiteral("Ongeldige invoer !");
}

void Control::refuse(const QString& message)
{
    showMessage(message, MessageType::Warning);
}

Refusal Control::validate() const
{
    if (QString msg = checkDisplayed(); !msg.isEmpty())
        return Refusal::because(std::move(msg));
    // The dereference relies on checkDisplayed(): an override must return a message whenever
    // displayed() is empty.
    if (validator)
        return validator(*displayed());
    return {};
}

bool Control::commit()
{
    // A hook or message that leads back here while a commit is running gets true and does nothing,
    // so the value is not stored twice and the hook does not recurse.
    if (committing_)
        return true;
    committing_ = true;
    struct Reset {
        bool* flag;
        ~Reset() { *flag = false; }
    } reset {&committing_};

    // What was typed before the control closed is thrown away, and the answer is still true so
    // that the caller is not held back.
    if (!editable()) {
        // A control that may not be edited keeps the bound value.
        if (dirty())
            load();
        return true;
    }
    if (const Refusal r = validate()) {
        if (!r.isSilent())
            refuse(r.message());
        return false;
    }
    const Value shownValue = *displayed();
    // An untouched value is not written. Only Error is turned into a message; other exceptions
    // pass through, with the flag still cleared by Reset.
    if (dirty()) {
        try {
            binding_->write(shownValue);
        } catch (const Error& e) {
            showMessage(e.message(), MessageType::Warning);
            return false;
        }
    }
    // The binding may store something else than it was given, as ValueBinding does when it
    // normalises, so the stored value is read back and shown.
    const Value stored = binding_->read();
    display(stored);
    // With a baseline of 5 and 7 stored the hook runs; a second commit compares 7 with 7 and stays
    // quiet, unless markChanged() was called in between.
    const bool changed = compare(stored, lastCommitted_) != 0 || stored.type() != lastCommitted_.type() || forceChange_;
    // Cleared before the hook runs, so a markChanged() made inside the hook holds for the next
    // commit.
    forceChange_ = false;
    lastCommitted_ = stored;
    // The hook still sees the value the box had when it was entered as the old one.
    struct Entered {
        Value& old;
        Value now;
        // Runs after onChange, even when that throws; the hook therefore reads the former value in
        // oldValue, and the next commit starts from the stored one.
        ~Entered() { old = now; }
    } entered {oldValue, stored};
    if (changed && onChange)
        onChange();
    return true;
}

bool Control::editable() const
{
    // An answer from whileSearching() overrules everything below, the administrator's switch
    // included.
    if (form_->searching())
        if (const auto open = whileSearching())
            return *open;
    if (!userEnabled)
        return false;
    if (!editableIn(editWhen, form_->state()))
        return false;
    if (editOnCreate && !form_->creating())
        return false;
    if (editOnlyIf && !editOnlyIf())
        return false;
    return true;
}

bool Control::shown() const
{
    // While a new key is typed only the controls of every state and of that state are shown.
    return userVisible && shownIn(editWhen, form_->state()) && (!showOnlyIf || showOnlyIf());
}

// The types are compared first, so a number 0 and a logical false are different even if compare()
// would call them equal.
bool Control::Applied::operator==(const Applied& o) const
{
    return state == o.state && searching == o.searching && editable == o.editable && visible == o.visible
        && mandatory == o.mandatory && tabStop == o.tabStop && compareMark == o.compareMark
        && value.type() == o.value.type() && compare(value, o.value) == 0;
}

void Control::refresh(Typed typed)
{
    if (!widget_)
        return;
    // Runs before the state is worked out, so an override can still change what editable() and
    // shown() depend on.
    refreshing();
    const bool canEdit = editable();
    const bool visible = shown();
    Applied now {.state = form_->state(),
                 .searching = form_->searching(),
                 .editable = canEdit,
                 .visible = visible,
                 .mandatory = mandatory,
                 .tabStop = tabStop,
                 .compareMark = compareMark,
                 .value = binding_->read()};
    // A form refreshes all its controls after each change; most find what they show unchanged.
    if (applied_ && *applied_ == now && widget_->isHidden() != visible && stillShown()) {
        // Reached only when the widget's own hidden flag agrees as well; isHidden() does not
        // report a widget that is unseen merely because its parent is hidden.
        refreshed();
        return;
    }
    // Dropped before the work starts: when typed text is kept below, no snapshot remains and the
    // next refresh runs in full.
    applied_.reset();
    ++appliedRefreshes;
    // Its marks first: a widget is polished when it is first made visible, and a mark set before that costs
    // no second polish.
    applyEditable(canEdit);
    ShowBatch::setVisible(widget_, visible);
    // Focused, bound to 5 with 7 typed: Kept leaves the 7 in the editor, Replaced shows 5 again.
    // Without focus the bound value is shown either way.
    const bool loading = typed == Typed::Replaced || !form_->isFocusedControl(this) || !dirty();
    if (loading)
        load();
    refreshed();
    if (loading) {
        // Applying the state may have cleared the compare mark; the value is the one just shown.
        now.compareMark = compareMark;
        now.value = lastCommitted_;
        applied_ = std::move(now);
    }
}

void Control::gotFocus()
{
    // From here the editor may show what is being typed.
    applied_.reset();
    // When the editor holds no valid value, the bound value serves as the old one.
    oldValue = displayed().value_or(binding_->read());
}

namespace {

// The widget properties an administrator may store: the writable ones of the editor of text, number or
// logical type, except those that the value, the form's state or the control's own properties decide.
QMetaProperty widgetProperty(const QWidget* w, const QString& name)
{
    if (!w)
        return {};
    static const QStringList decided = {
        QStringLiteral("objectName"),     QStringLiteral("text"),         QStringLiteral("plainText"),
        QStringLiteral("html"),           QStringLiteral("markdown"),     QStringLiteral("checked"),
        QStringLiteral("value"),          QStringLiteral("currentIndex"), QStringLiteral("currentText"),
        QStringLiteral("readOnly"),       QStringLiteral("enabled"),      QStringLiteral("visible"),
        QStringLiteral("hidden"),         QStringLiteral("windowTitle"),  QStringLiteral("date"),
        QStringLiteral("dateTime"),       QStringLiteral("time"),         QStringLiteral("displayText"),
        QStringLiteral("tristate"),       QStringLiteral("checkState"),   QStringLiteral("modified"),
        QStringLiteral("cursorPosition"), QStringLiteral("selectedText"),
    };
    const QMetaObject* meta = w->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QString n = QString::fromLatin1(p.name());
        // The name matches in any case, but the exclusion list is tested with the property's own
        // spelling: "TEXT" finds "text", which is in the list and so stays out of reach.
        if (!name.isEmpty() && n.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const int type = p.metaType().id();
        const bool simple = type == QMetaType::Bool || type == QMetaType::Int || type == QMetaType::Double
            || type == QMetaType::QString;
        if (p.isWritable() && p.isDesignable() && !p.isEnumType() && simple && !decided.contains(n))
            return p;
    }
    return {};
}

// Each name goes back through widgetProperty(), so the list offers only what widgetValue() can
// find.
QStringList widgetPropertyNames(const QWidget* w)
{
    QStringList out;
    if (!w)
        return out;
    const QMetaObject* meta = w->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QString n = QString::fromLatin1(meta->property(i).name());
        if (widgetProperty(w, n).isValid())
            out << n.toUpper();
    }
    return out;
}

} // namespace

QStringList Control::propertyNames() const
{
    // These are the names that property() and assign() handle themselves; a name added there
    // belongs here too.
    QStringList names = {QStringLiteral("ENABLED"),          QStringLiteral("VISIBLE"),
                         QStringLiteral("CAPTION"),          QStringLiteral("_GEBRUIKT"),
                         QStringLiteral("_NIET_WIJZIGBAAR"), QStringLiteral("_NIET_WIJZIGBAAR_EDIT"),
                         QStringLiteral("_VERPLICHT"),       QStringLiteral("STATUS")};
    // Then every other writable property of its editor.
    for (const QString& n : widgetPropertyNames(focusWidget()))
        if (!names.contains(n))
            names << n;
    return names;
}

// Whole and floating numbers both come back as a number, which makes applyStored() take the row's
// number for either.
Value Control::widgetValue(const QString& name) const
{
    const QWidget* w = focusWidget();
    const QMetaProperty p = widgetProperty(w, name);
    if (!p.isValid())
        return {};
    const QVariant v = p.read(w);
    switch (p.metaType().id()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
        return Value(Decimal(v.toInt()));
    case QMetaType::Double:
        return Value(Decimal::fromDouble(v.toDouble(), 4));
    default:
        return Value(v.toString());
    }
}

bool Control::setWidgetValue(const QString& name, const Value& v)
{
    QWidget* w = focusWidget();
    const QMetaProperty p = widgetProperty(w, name);
    if (!p.isValid())
        return false;
    // The property's type decides the conversion, not the type of the value passed in.
    switch (p.metaType().id()) {
    case QMetaType::Bool:
        return p.write(w, v.logical());
    case QMetaType::Int:
        return p.write(w, static_cast<int>(v.number().toInt()));
    case QMetaType::Double:
        return p.write(w, v.number().toDouble());
    default:
        return p.write(w, v.text());
    }
}

// The type of the result matters as well as its value: applyStored() uses it to choose which
// column of a row to take.
Value Control::property(const QString& name) const
{
    const QString n = name.toUpper();
    if (n == QLatin1String("ENABLED"))
        return userEnabled;
    if (n == QLatin1String("VISIBLE"))
        return userVisible;
    if (n == QLatin1String("_GEBRUIKT"))
        return used;
    if (n == QLatin1String("_NIET_WIJZIGBAAR"))
        return notChangeable;
    if (n == QLatin1String("_NIET_WIJZIGBAAR_EDIT"))
        return changeableOnCreateOnly;
    if (n == QLatin1String("_VERPLICHT"))
        return mandatory;
    if (n == QLatin1String("CAPTION"))
        return caption;
    if (n == QLatin1String("STATUS"))
        return toNumber(editWhen);
    return widgetValue(n);
}

// Changes the named member only. Setting "_GEBRUIKT" leaves userVisible as it was until
// setProperty() or applyStored() maps it.
bool Control::assign(const QString& name, const Value& v)
{
    const QString n = name.toUpper();
    if (n == QLatin1String("ENABLED"))
        userEnabled = v.logical();
    else if (n == QLatin1String("VISIBLE"))
        userVisible = v.logical();
    else if (n == QLatin1String("_GEBRUIKT"))
        used = v.logical();
    else if (n == QLatin1String("_NIET_WIJZIGBAAR"))
        notChangeable = v.logical();
    else if (n == QLatin1String("_NIET_WIJZIGBAAR_EDIT"))
        changeableOnCreateOnly = v.logical();
    else if (n == QLatin1String("_VERPLICHT"))
        mandatory = v.logical();
    else if (n == QLatin1String("CAPTION"))
        caption = v.text();
    else if (n == QLatin1String("STATUS"))
        editWhen = editWhenFromNumber(static_cast<int>(v.number().toInt()));
    else
        return setWidgetValue(n, v);
    return true;
}

bool Control::setProperty(const QString& name, const Value& v)
{
    if (!assign(name, v))
        return false;
    // A user property set by hand takes effect at once, as after loading it.
    const QString n = name.toUpper();
    // Follows the kinds of mapping: the two visible-only kinds ignore both "_NIET_WIJZIGBAAR"
    // properties, and EnabledVisible ignores the "_EDIT" one.
    if (n == QLatin1String("_GEBRUIKT"))
        userVisible = used;
    else if (n == QLatin1String("_NIET_WIJZIGBAAR") && mapping() != Mapping::VisibleOnly
             && mapping() != Mapping::VisibleEachRow)
        userEnabled = !notChangeable;
    else if (n == QLatin1String("_NIET_WIJZIGBAAR_EDIT") && mapping() != Mapping::VisibleOnly
             && mapping() != Mapping::VisibleEachRow && mapping() != Mapping::EnabledVisible)
        editOnCreate = changeableOnCreateOnly;
    // The snapshot does not hold the caption or the editor's own properties, so without this the
    // refresh could find nothing changed and skip the control.
    forgetApplied();
    refresh();
    return true;
}

void Control::applyStored(const std::vector<StoredProperty>& rows)
{
    auto mapAll = [this] {
        userEnabled = !notChangeable;
        userVisible = used;
        editOnCreate = changeableOnCreateOnly;
    };
    for (const StoredProperty& row : rows) {
        const QString code = row.code.trimmed();
        // The present value's type selects the column; an unknown code gives a null value and
        // falls to the default case.
        const Value current = property(code);
        switch (current.type()) {
        case ValueType::Text:
        case ValueType::Memo:
            assign(code, trimsStoredText() ? text::trimRight(row.text) : row.text);
            break;
        case ValueType::Number:
            assign(code, row.number);
            break;
        case ValueType::Logical:
            assign(code, row.logical);
            break;
        default:
            break; // no such property, or one of another type
        }
        // Mapping inside the loop leaves the switches alone when there are no rows. It also
        // overrides a direct switch: a row ENABLED = false is undone at once by mapAll() while
        // notChangeable is false.
        if (mapping() == Mapping::AfterEachRow)
            mapAll();
        else if (mapping() == Mapping::VisibleEachRow)
            userVisible = used;
    }
    // These kinds map once after the loop, so the switches are set from the user properties even
    // for an empty list.
    if (mapping() == Mapping::AfterAllRows) {
        mapAll();
    } else if (mapping() == Mapping::VisibleOnly) {
        userVisible = used;
    } else if (mapping() == Mapping::EnabledVisible) {
        userEnabled = !notChangeable;
        userVisible = used;
    }
    forgetApplied();
    refresh();
}

std::function<std::vector<StoredProperty>(const QString& path)>& Control::storedReader()
{
    // One reader serves all controls; it is returned by reference so that a caller installs it by
    // assignment.
    static std::function<std::vector<StoredProperty>(const QString&)> reader;
    return reader;
}

void Control::loadStored()
{
    if (const auto& reader = storedReader())
        applyStored(reader(path().toUpper()));
}

bool Control::compareKey(int key, Qt::KeyboardModifiers mods, bool withEmpty)
{
    // The keypad flag is masked out, so Ctrl with a keypad key counts, while Ctrl+Shift does not.
    if (!form_->searching() || (mods & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    QString mark;
    QString member;
    switch (key) {
    case Qt::Key_P:
        mark = member = QStringLiteral("+");
        break;
    case Qt::Key_M:
        mark = member = QStringLiteral("-");
        break;
    case Qt::Key_L:
        if (!withEmpty)
            return false;
        // The only key whose two marks differ: "E" is what the control shows, "*" is what the form
        // receives.
        mark = QStringLiteral("E");
        member = QStringLiteral("*");
        break;
    case Qt::Key_G:
        break; // back to the default comparison
    default:
        return false;
    }
    // Set before the refresh, which compares it with the snapshot and so applies the state again
    // when the mark is new.
    compareMark = mark;
    form_->setCompareMark(*this, member);
    // The outcome is not looked at: the key counts as consumed even when the value shown is
    // refused.
    commit();
    refresh();
    return true;
}

void Control::showCompareMark(QWidget* w)
{
    // Outside a search the mark is wiped here, which is why refresh() copies compareMark into its
    // snapshot again afterwards.
    if (!form_->searching())
        compareMark.clear();
    const QString style = compareMark == QLatin1String("+") ? QStringLiteral("from")
        : compareMark == QLatin1String("-")                 ? QStringLiteral("below")
        : compareMark == QLatin1String("E")                 ? QStringLiteral("empty")
                                                            : QString();
    // An empty style is passed on too, since that is what takes an earlier mark off the widget.
    mark(w, "compare", style);
}

bool Control::marked(const QWidget* w, const char* name, const QVariant& value)
{
    // Names are compared by content, as equal literals may have different addresses. The pointer
    // itself is kept, so a name must live as long as the control; a string literal does.
    for (Mark& m : marks_)
        if (m.widget == w && qstrcmp(m.name, name) == 0) {
            if (m.value == value)
                return true;
            m.value = value;
            return false;
        }
    // A first mark is reported as new even when it is false or empty, so the style property is set
    // once in any case.
    marks_.push_back({w, name, value});
    return false;
}

void Control::mark(QWidget* w, const char* name, bool value)
{
    if (w && !marked(w, name, value))
        theme::setStyleProperty(w, name, value);
}

void Control::mark(QWidget* w, const char* name, const QString& value)
{
    if (w && !marked(w, name, value))
        theme::setStyleText(w, name, value);
}

} // namespace orv::ui
