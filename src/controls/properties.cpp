/*
 * Edits the properties of one object, or offers its user properties as a menu of switches when
 * allProperties is off. Opening finds the object and collect fills rows_ with its values, overlaid
 * with the stored ones. The value fields have no storage of their own: their bindings read and
 * write the row that current_ points to, and changes of row go through choose. Nothing edited in
 * the dialog reaches the database before accept, which stores only real differences.
 */
#include "controls/properties.h"

#include "platform/base/text.h"
#include "platform/ui/buttons.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/properties.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>

namespace orv::controls {

using namespace ui::layout;
using schema::proper;

namespace {

// The QPointer turns null when the menu is deleted, which happens on closing, so lastMenu never
// returns a dangling pointer.
QPointer<QMenu>& menuShown()
{
    static QPointer<QMenu> m;
    return m;
}

bool isText(ValueType t)
{
    return t == ValueType::Text || t == ValueType::Memo;
}

// The types that have a value field in the dialog and that accept can store. A property of another
// type is listed, but no value field appears for it.
bool editable(ValueType t)
{
    return isText(t) || t == ValueType::Number || t == ValueType::Logical;
}

// The list of properties in the focus order of the form: its value is the row chosen.
class PropertyList final : public ui::Control {
public:
    PropertyList(ui::FormWindow& form, QWidget* parent, std::unique_ptr<ui::Binding> binding)
        : Control(form, QStringLiteral("properties"), std::move(binding)), list_(new QListWidget(parent))
    {
        editWhen = ui::EditWhen::Always;
        list_->setMinimumSize(220, 260);
        setWidget(list_);
    }
    [[nodiscard]] QListWidget* list() const { return list_; }
    // The value is the row position, -1 when no row is selected.
    [[nodiscard]] std::optional<Value> displayed() const override { return Value(list_->currentRow()); }
    void display(const Value& v) override
    {
        const int row = static_cast<int>(v.number().toInt());
        if (list_->currentRow() != row)
            list_->setCurrentRow(row);
    }

protected:
    void applyEditable(bool on) override { list_->setEnabled(on); }

private:
    QListWidget* list_;
};

} // namespace

PropertyEditor::PropertyEditor() : Dialog(QStringLiteral("properties"))
{
    setCaption(QStringLiteral("Properties"));
    // The row is looked up at each call, so the same condition follows the choice from property to
    // property. Without a chosen row all three value fields are hidden.
    auto shownFor = [this](auto test) {
        return [this, test] {
            const Entry* r = row();
            return r && test(r->type);
        };
    };
    build(Column {
        Row {
            Widget([this](QWidget* p) {
                auto c = std::make_unique<PropertyList>(
                    *this, p,
                    std::make_unique<ui::FunctionBinding>(
                        [this] { return Value(current_); },
                        [this](const Value& v) { choose(static_cast<int>(v.number().toInt())); }));
                list_ = c->list();
                // Choosing can arrive through this signal as well as through the binding. Both end
                // in choose, which ignores a row that is already current.
                QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int r) { choose(r); });
                return adopt(std::move(c)).widget();
            }),
            Column {
                // As wide as the text field, whichever value field is shown: the window keeps its size
                // from one property to the next.
                Widget([](QWidget* p) {
                    auto* l = new QLabel(QStringLiteral("Instelling"), p);
                    l->setMinimumWidth(300);
                    return l;
                }),
                ui::text(proper.prop_chrval)
                    .name(QStringLiteral("chrval"))
                    .editWhen(ui::EditWhen::Always)
                    .showOnlyIf(shownFor([](ValueType t) { return isText(t); }))
                    .into(&chrVal_),
                ui::check(proper.prop_logval, QStringLiteral("True / False"))
                    .name(QStringLiteral("logval"))
                    .editWhen(ui::EditWhen::Always)
                    .showOnlyIf(shownFor([](ValueType t) { return t == ValueType::Logical; }))
                    .into(&logVal_),
                ui::number(proper.prop_numval)
                    .name(QStringLiteral("numval"))
                    .editWhen(ui::EditWhen::Always)
                    .showOnlyIf(shownFor([](ValueType t) { return t == ValueType::Number; }))
                    .into(&numVal_),
                Stretch(),
            },
        },
        Row {
            ui::button(QStringLiteral("Reset"), [this] { reset(); })
                .name(QStringLiteral("reset"))
                .editWhen(ui::EditWhen::Always),
            Stretch(),
            okCancel(),
        },
    });
    if (auto* c = dynamic_cast<ui::TextBox*>(chrVal_))
        c->edit()->setMinimumWidth(300);
}

PropertyEditor::~PropertyEditor() = default;

QMenu* PropertyEditor::lastMenu()
{
    return menuShown().data();
}

PropertyEditor::Entry* PropertyEditor::row()
{
    // Points into rows_, so the result must not be kept across a call of collect, which rebuilds
    // the list. A position of -1 or past the end gives null.
    return current_ >= 0 && current_ < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(current_)] : nullptr;
}

std::unique_ptr<ui::Binding> PropertyEditor::bind(const ui::FieldRef& field)
{
    const data::FieldDef* def = field.valid() ? &field.def() : nullptr;
    if (field.table != &proper)
        return Dialog::bind(field);
    const int which = field.index;
    // Both functions ask for the current row when they run instead of capturing one, so a single
    // binding serves whichever property is chosen. Without a row, reading gives false, zero or
    // empty text, and writing does nothing.
    return std::make_unique<ui::FunctionBinding>(
        [this, which]() -> Value {
            const Entry* r = row();
            if (which == proper.prop_logval.index)
                return Value(r && r->logVal);
            if (which == proper.prop_numval.index)
                return Value(r ? r->numVal : Decimal());
            return Value(r ? r->chrVal : QString());
        },
        [this, which](const Value& v) {
            Entry* r = row();
            if (!r)
                return;
            if (which == proper.prop_logval.index)
                r->logVal = v.logical();
            else if (which == proper.prop_numval.index)
                r->numVal = v.number();
            else
                r->chrVal = v.text();
        },
        which == proper.prop_chrval.index ? nullptr : def);
}

bool PropertyEditor::init()
{
    if (!framework::mayOpen(name()))
        return false;
    objectName_ = session::propertyPath(parameter(0).text());
    object_ = framework::findPropertyObject(objectName_);
    if (!object_ || !session::app().hasDatabase())
        return false;
    setCaption(QStringLiteral("Properties <%1>").arg(objectName_));
    const bool all = session::app().allProperties;
    collect(!all);
    if (!all) {
        popupMenu();
        // False also after the menu was shown: the menu takes the place of the dialog and outlasts
        // this call.
        return false;
    }
    for (const Entry& r : rows_)
        list_->addItem(r.name);
    // The items have to be in the list by now, because selecting a row in an empty QListWidget has
    // no effect.
    choose(rows_.empty() ? -1 : 0);
    focusControl(control(QStringLiteral("properties")));
    return true;
}

void PropertyEditor::collect(bool userOnly)
{
    rows_.clear();
    data::DataSession& s = session::app().data();
    for (const QString& listed : object_->names()) {
        // Upper case makes the prefix tests below independent of how the object spells its names.
        const QString name = listed.trimmed().toUpper();
        // What the object's data decides is never stored: its row source (and its type), its value.
        if (name.startsWith(QLatin1String("ROWSOURCE")) || name.startsWith(QLatin1String("VALUE"))
            || name.startsWith(QLatin1String("OLDVALUE")))
            continue;
        // The menu offers only names that begin with an underscore: "_GRID" would be kept,
        // "CAPTION" left out.
        if (userOnly && !name.startsWith(QLatin1Char('_')))
            continue;
        Entry r;
        r.name = name;
        const Value now = object_->value(name);
        // The object's present value decides the type, and with it which of the three value
        // members is used, also for a stored value.
        r.type = now.type();
        if (isText(r.type))
            r.chrVal = now.text();
        else if (r.type == ValueType::Number)
            r.numVal = now.number();
        else if (r.type == ValueType::Logical)
            r.logVal = now.logical();
        // A stored value takes precedence over the one the object has now.
        if (auto stored = session::storedProperty(s, objectName_, name)) {
            if (isText(r.type))
                r.chrVal = stored->text;
            else if (r.type == ValueType::Number)
                r.numVal = stored->number;
            else if (r.type == ValueType::Logical)
                r.logVal = stored->logical;
        }
        // Kept as the value at opening, for accept to compare with. Text is trimmed in the same
        // way there, so outer blanks alone do not count as a change.
        r.shown = isText(r.type)           ? Value(text::trim(r.chrVal))
            : r.type == ValueType::Number  ? Value(r.numVal)
            : r.type == ValueType::Logical ? Value(r.logVal)
                                           : Value();
        rows_.push_back(std::move(r));
    }
}

void PropertyEditor::popupMenu()
{
    if (rows_.empty())
        return;
    auto* m = new QMenu(QApplication::activeWindow());
    // The menu is not tied to the dialog, so it has to delete itself on closing.
    m->setAttribute(Qt::WA_DeleteOnClose);
    const QString path = objectName_;
    for (const Entry& r : rows_) {
        // The leading underscore is dropped from the caption only; the action keeps the full name
        // for storing.
        QAction* a = m->addAction(r.name.mid(1));
        a->setCheckable(true);
        a->setChecked(r.logVal);
        // Path, name and state are captured as copies, because the dialog and its rows may be gone
        // when an entry is clicked.
        QObject::connect(a, &QAction::triggered, m, [path, name = r.name, shown = r.logVal] {
            if (!session::app().hasDatabase())
                return;
            session::toggleProperty(session::app().data(), path, name, shown);
            // Looked up again by its path, since the object may have disappeared while the menu
            // was open.
            if (auto object = framework::findPropertyObject(path))
                object->reload();
        });
    }
    menuShown() = m;
    // popup returns at once, unlike exec, so the code after it does not wait for a choice.
    m->popup(QCursor::pos());
}

void PropertyEditor::choose(int r)
{
    if (r == current_)
        return;
    // Pending input has to be written while current_ still names the old row. The bindings write
    // to the current row, so the other way round the text typed for one property would land in the
    // next.
    writebuffer();
    current_ = r;
    // Selecting the row signals back into choose, which stops at once because current_ already
    // equals r.
    if (list_ && list_->currentRow() != r)
        list_->setCurrentRow(r);
    refreshControls();
}

void PropertyEditor::accept()
{
    data::DataSession& s = session::app().data();
    for (const Entry& r : rows_) {
        const ValueType type = object_->value(r.name).type();
        if (!editable(type) || r.name.startsWith(QLatin1String("ROWSOURCE"))
            || r.name.startsWith(QLatin1String("STATUS")))
            continue;
        const Value edited = isText(type) ? Value(text::trim(r.chrVal))
            : type == ValueType::Number   ? Value(r.numVal)
                                          : Value(r.logVal);
        // An untouched property is left alone, even if the table has changed since. Opened at 5
        // and still 5, it does not overwrite an 8 stored in the meantime.
        if (compare(edited, r.shown) == 0)
            continue;
        // What the table holds now for the object, else what the object has.
        Value reference = object_->value(r.name);
        if (auto stored = session::storedProperty(s, objectName_, r.name))
            reference = isText(type)        ? Value(text::trim(stored->text))
                : type == ValueType::Number ? Value(stored->number)
                                            : Value(stored->logical);
        else if (isText(type))
            reference = Value(text::trim(reference.text()));
        // Nothing is stored when the value is already in force: changed from 5 to 7 here while the
        // table has come to hold 7 too, it needs no write.
        if (compare(edited, reference) == 0)
            continue;
        // Only the member for the property's type is filled; the others get empty text, zero or
        // false.
        session::storeProperty(s,
                               {objectName_, r.name, isText(type) ? edited.text() : QString(),
                                type == ValueType::Number ? r.numVal : Decimal(),
                                type == ValueType::Logical && r.logVal});
    }
    requestClose();
}

void PropertyEditor::reset()
{
    // Acts on the stored properties of the whole object, not just the chosen row. Edits in rows_
    // are dropped, since the dialog closes without going through accept.
    session::resetProperties(session::app().data(), objectName_);
    requestClose();
}

} // namespace orv::controls
