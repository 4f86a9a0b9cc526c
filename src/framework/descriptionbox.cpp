/*
 * Shows the text that belongs to a code, either handed in through show() or looked up at each
 * display when updateField is set. Both ways leave the text in shown_, which display() prefers
 * over the bound value. A lookup also keeps the code it found in tag, to tell a new code from a
 * repeated one. It works in the form's data session, or in the application's when the form is no
 * DataForm.
 */
#include "framework/descriptionbox.h"

#include "framework/dataform.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/script/data_context.h"
#include "platform/script/expression.h"
#include "platform/ui/form.h"
#include "platform/ui/showbatch.h"
#include "platform/ui/theme.h"
#include "session/app.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>

namespace orv::framework {

namespace {
// A double click puts the text on the clipboard.
class CopyOnDoubleClick final : public QObject {
public:
    explicit CopyOnDoubleClick(QLineEdit* edit) : QObject(edit), edit_(edit) { }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick)
            QGuiApplication::clipboard()->setText(edit_->text());
        return QObject::eventFilter(o, e);
    }

private:
    QLineEdit* edit_;
};
} // namespace

DescriptionBox::DescriptionBox(ui::FormWindow& form, QString name, std::unique_ptr<ui::Binding> binding,
                               QWidget* parent)
    : TextBox(form, std::move(name), std::move(binding), parent)
{
    // Its double click copies the description; it opens no zoom dialog.
    allowZoom = false;
    editWhen = ui::EditWhen::Edit;
    upperCase = true;
    // The line edit is the filter's Qt parent and deletes it, so nothing here has to keep or free
    // it.
    edit()->installEventFilter(new CopyOnDoubleClick(edit()));
    edit()->setMinimumWidth(edit()->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30);
    edit()->setMaximumWidth(QWIDGETSIZE_MAX);
}

void DescriptionBox::setActive(bool on)
{
    if (active_ == on)
        return;
    active_ = on;
    forgetApplied();
    refresh();
}

void DescriptionBox::applyEditable(bool editable)
{
    // Both conditions must hold: an inactive box stays read-only and out of the tab order even
    // while the form is editing.
    TextBox::applyEditable(active_ && editable);
    edit()->setFocusPolicy(active_ && editable ? Qt::StrongFocus : Qt::NoFocus);
    // Hidden while a new key is typed, unless the box belongs to that state or to all.
    const bool visible = shown() && ui::shownIn(editWhen, form().state());
    ui::ShowBatch::setVisible(widget(), visible);
}

void DescriptionBox::show(const Value& v, bool store)
{
    // Kept so that a later refresh shows this text again instead of the bound value.
    shown_ = v;
    if (store) {
        try {
            binding().write(v);
        } catch (const Error&) { // a description that cannot be stored is still shown
        }
    }
    TextBox::display(v);
}

void DescriptionBox::setBlank()
{
    tag.clear();
    shown_ = Value(QString());
    TextBox::display(Value(QString()));
}

void DescriptionBox::display(const Value& v)
{
    if (!updateField.isEmpty())
        lookUp();
    // A blank text in shown_ still counts as a text and hides the bound value; only a box that was
    // never given one shows v.
    TextBox::display(shown_ ? *shown_ : v);
}

void DescriptionBox::lookUp()
{
    session::App& app = session::app();
    if (updateField.isEmpty() || !table || !app.hasDatabase())
        return;
    auto* owner = dynamic_cast<DataForm*>(&form());
    data::DataSession& s = owner ? owner->dataSession() : app.data();
    bool positioned = true;
    // Declared outside the block below so that the guard lives until the function ends: updateCode
    // and the expression may still read the row positioned there.
    std::optional<data::SavedState> keepPos;
    if (posUpdateTable) {
        auto& a = s.select(*posUpdateTable);
        keepPos.emplace(a);
        if (posUpdateIndex >= 0)
            a.setOrder(posUpdateIndex);
        positioned = a.seek(posUpdateCode ? posUpdateCode() : QString(), false);
        // Without its positioning row the box goes blank, updateCode's result is not used and the
        // last branch clears tag.
        if (!positioned)
            shown_ = Value(QString());
    }
    const QString code = updateCode ? updateCode() : QString();
    if (positioned && text::trim(code).isEmpty()) {
        // An empty code (a new record) never keeps the description of the code before.
        shown_ = Value(QString());
        tag.clear();
    } else if (positioned && code != tag) {
        // Reached when the code differs from tag. For a code "A1" that is found, the first refresh
        // reads the table, the second keeps the text and clears tag, and the third reads again.
        auto& a = s.select(*table);
        data::SavedState keep(a);
        if (mainIndex >= 0)
            a.setOrder(mainIndex);
        if (a.seek(code, true)) {
            script::DataContext context(s);
            // Evaluated while the area still stands on the found row, because the expression takes
            // its fields from there.
            shown_ = script::Expression::parse(updateField).evaluate(context);
            tag = code;
        } else {
            shown_ = Value(QString());
            tag.clear();
        }
    } else {
        // The same code again: the next refresh looks it up anew.
        tag.clear();
    }
}

ui::ControlSpec description(ui::FieldRef field)
{
    ui::ControlSpec spec(ui::ControlSpec::Kind::Text, field);
    spec.factory([](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
        return std::make_unique<DescriptionBox>(form, s.controlName(), form.bind(s.field()), parent);
    });
    return spec;
}

} // namespace orv::framework
