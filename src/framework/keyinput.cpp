/*
 * Turns typed text into a stored key, checks it against its table and keeps the row copy, tooltip
 * and description in step with it. Keys from a lookup or the Data button are written into the box
 * by setKeyAndConfirm, so they pass the same validation as typed ones. Validation ends in the
 * form's acceptKey for a master key and in validateOther for another code. Seeks run on a work
 * area that may be the form's own, so callers save its position around them. Display calls
 * updateChild, which skips the seek while the same key is shown.
 */
#include "framework/keyinput.h"

#include "framework/dataform.h"
#include "framework/descriptionbox.h"
#include "framework/idcard.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/script/data_context.h"
#include "platform/script/expression.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "platform/ui/showbatch.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace orv::framework {

// These three hooks are shared by all key inputs and may be unset; each is tested before it is
// called, and draw() then returns an empty key.
std::function<QString(const QString&, int)> KeyInput::drawNumber;
std::function<void(const QString&, const QString&)> KeyInput::giveBackNumber;
std::function<void(const QString&, const QString&)> KeyInput::registerNumber;

namespace {
// validateKey compares a refusal's message with this text to decide whether the lookup opens by
// itself, so a refusal worded differently does not open it.
const QString kInvalid = QStringLiteral("Ongeldige invoer !");
Refusal invalid()
{
    return Refusal::because(kInvalid);
}
const QString kCreate = QStringLiteral("Code bestaat niet, wenst u ze aan te maken");

// A double click in the key box opens the lookup while the key may be looked up.
class DoubleClick final : public QObject {
public:
    // The filter is a child of the line edit and is deleted with it.
    explicit DoubleClick(KeyInput* k) : QObject(k->edit()), key_(k) { }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            const ui::FormState st = key_->form().state();
            if ((st == ui::FormState::Edit || st == ui::FormState::Free) && key_->editable()) {
                key_->lookup(false);
                // The event stops here, so the line edit does not also select the word under the
                // mouse.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    KeyInput* key_;
};
} // namespace

KeyInput::KeyInput(DataForm& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent)
    : TextBox(form, std::move(name), std::move(binding), parent), dataForm_(&form), session_(&form.dataSession())
{
    build(parent);
}

// The cast leaves dataForm_ null on a plain dialog. Such a key needs both tableKey and mainIndex,
// because their fallbacks go through owner(), which throws there.
KeyInput::KeyInput(ui::FormWindow& form, data::DataSession& session, QString name, std::unique_ptr<ui::Binding> binding,
                   QWidget* parent)
    : TextBox(form, std::move(name), std::move(binding), parent), dataForm_(dynamic_cast<DataForm*>(&form)),
      session_(&session)
{
    build(parent);
    // This must follow build(), which sets NewKey for both constructors.
    editWhen = ui::EditWhen::Always;
}

void KeyInput::build(QWidget* parent)
{
    editWhen = ui::EditWhen::NewKey;
    // The key box with the Data button and the identity-card button beside it.
    box_ = new QWidget(parent);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The line edit made by TextBox moves into the row, and the row becomes the control's widget.
    // focusWidget() therefore has to name the edit, or the focus would go to the container.
    edit()->setParent(box_);
    row->addWidget(edit());
    dataButton_ = new QToolButton(box_);
    dataButton_->setObjectName(QStringLiteral("Data"));
    dataButton_->setIcon(ui::icon(QStringLiteral("form")));
    dataButton_->setToolTip(QStringLiteral("Gegevens"));
    // Without a focus policy, a click on the button leaves the focus in the key box.
    dataButton_->setFocusPolicy(Qt::NoFocus);
    dataButton_->setVisible(false);
    QObject::connect(dataButton_, &QToolButton::clicked, dataButton_, [this] { openDataForm(); });
    row->addWidget(dataButton_);
    idCard_ = new IdCardButton(*this, box_);
    idCard_->setVisible(false);
    row->addWidget(idCard_);
    row->addStretch(1);
    setWidget(box_);
    edit()->installEventFilter(new DoubleClick(this));
    validator = [this](const Value& v) { return validateKey(v); };
    onLookup = [this] { lookup(false); };
    onEnter = [this] { enteredWith_ = edit()->text(); };
    onLeave = [this] { leaving(); };
}

KeyInput::~KeyInput() = default;

// Throws on a form that is no data form; code that also runs on dialogs tests dataForm_ first or
// relies on tableKey and mainIndex.
DataForm& KeyInput::owner() const
{
    if (!dataForm_)
        throw Error(ErrorKind::Invalid, QStringLiteral("Sleutelveld %1 hoort bij geen gegevensscherm").arg(name()));
    return *dataForm_;
}

int KeyInput::tagIndex() const
{
    return mainIndex >= 0 ? mainIndex : owner().mainIndex().index;
}

QWidget* KeyInput::focusWidget() const
{
    return edit();
}

const data::TableDef& KeyInput::keyTable() const
{
    return tableKey ? *tableKey : owner().table();
}

data::WorkArea& KeyInput::keyArea() const
{
    // Tables are compared by address. For the form's own table this is the area the form itself
    // stands on, so a seek here moves the form's row unless the caller restores it.
    if (dataForm_ && (!tableKey || tableKey == &dataForm_->table()))
        return static_cast<data::WorkArea&>(dataForm_->area());
    return session_->select(keyTable());
}

int KeyInput::fillWidth() const
{
    // An explicit width wins, also 0, which switches filling off for a series key. With -1, a key
    // with a series takes the field's width, or 6 without a field, and a key without a series is
    // not filled.
    if (zeroFill >= 0)
        return zeroFill;
    return series.isEmpty() ? 0 : (field() ? field()->width : 6);
}

QString KeyInput::normalised(const QString& typed) const
{
    // A shape replaces both the zero filling and the upper-casing, and it gets the text untrimmed.
    if (shape && !text::trim(typed).isEmpty())
        return shape(typed);
    const QString t = text::trim(typed);
    const int width = fillWidth();
    bool digits = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    // With width 8, "12" gets six zeros and becomes "00000012". "12A" is not all digits and goes
    // on to the upper-case rule, and a number already at the width stays as it is.
    if (width > 0 && digits && t.size() < width)
        return QString(width - t.size(), QLatin1Char('0')) + t;
    return upperCase ? text::upper(t) : t;
}

std::optional<Value> KeyInput::displayed() const
{
    auto v = TextBox::displayed();
    // Values of another type pass unchanged.
    if (v && v->type() == ValueType::Text)
        return Value(normalised(v->text()));
    return v;
}

void KeyInput::display(const Value& v)
{
    TextBox::display(v);
    updateChild();
}

QString KeyInput::checkDisplayed() const
{
    return TextBox::checkDisplayed();
}

void KeyInput::applyEditable(bool editable)
{
    TextBox::applyEditable(editable);
    const bool visible = shown() && ui::shownIn(editWhen, form().state());
    ui::ShowBatch::setVisible(box_, visible);
    ui::ShowBatch::setVisible(dataButton_, visible && !dataform.isEmpty());
    // The Data button of a form that is not part of the program yet does nothing, so it is off.
    dataButton_->setEnabled(!dataform.isEmpty() && ui::FormRegistry::instance().has(dataform));
    ui::ShowBatch::setVisible(idCard_, visible && eid);
    idCard_->setEnabled(form().state() == ui::FormState::Edit);
    // The description follows the key box: hidden with it, editable with allowEditName while the key is empty.
    if (DescriptionBox* d = descriptionBox()) {
        // userVisible is compared first, so the description box is refreshed only when its
        // visibility really changes.
        if (!visible && d->userVisible) {
            d->userVisible = false;
            d->refresh();
        } else if (visible && !d->userVisible) {
            d->userVisible = true;
            d->refresh();
        }
        if (allowEditName)
            d->setActive(editable && edit()->text().trimmed().isEmpty());
    }
}

QString KeyInput::groupValue() const
{
    if (tableGroep)
        return tableGroep();
    return {};
}

QString KeyInput::fullKey(const QString& key) const
{
    const QString group = groupValue();
    if (group.isEmpty() || !tableGroep)
        return text::trimRight(key);
    const auto& tag = keyTable().tagDef(tagIndex());
    // The group is padded to the width of the first segment so that the code starts at its own
    // position: group "AB" in a segment of 4 with key "12" gives "AB  12". A tag of one segment
    // adds no padding.
    const int width = tag.segments.size() > 1 ? keyTable().field(tag.segments.front().field).width : group.size();
    return text::trimRight(text::padRight(group, width) + key);
}

// Leaves the area on the key's tag and moves its row, so callers that must keep their place hold a
// SavedState around the call.
bool KeyInput::seekKey(const QString& key) const
{
    data::WorkArea& a = keyArea();
    const int tag = tagIndex();
    if (a.order() != tag)
        a.setOrder(tag);
    return a.seek(fullKey(key), true);
}

// ---------------------------------------------------------------- numbering

QString KeyInput::draw()
{
    if (series.isEmpty() && dbForm.isEmpty())
        return {};
    // The first series is remembered because a journal choice overwrites it. If "FAK" was replaced
    // by "KLT", a later empty choice brings back "FAK".
    if (originalSeries.isEmpty())
        originalSeries = series;
    if (!dbForm.isEmpty()) {
        const QString chosen = text::trim(ui::FormRegistry::instance().openModal(dbForm).text());
        series = chosen.isEmpty() ? originalSeries : chosen;
    }
    if (series.isEmpty() || !drawNumber)
        return {};
    // The drawn number gets a width even when zeroFill is 0: then the field's width counts, or 6
    // without a field.
    return drawNumber(series, zeroFill > 0 ? zeroFill : (field() ? field()->width : 6));
}

void KeyInput::registerTyped(const QString& key, const QString& drawn)
{
    // Taking over the drawn number needs no action. With "00000012" drawn, typing "00000050"
    // registers 50, while typing "ABC" gives "00000012" back.
    if (series.isEmpty() || key == drawn)
        return;
    // Only a number above 0 moves the series: a code of letters would start it again at 1.
    bool ok = false;
    const qint64 n = text::trim(key).toLongLong(&ok);
    if (ok && n > 0 && !seriesNoUpdate) {
        if (registerNumber)
            registerNumber(series, key);
    } else if (!drawn.isEmpty() && giveBackNumber) {
        giveBackNumber(series, drawn);
    }
}

// ---------------------------------------------------------------- validation

Refusal KeyInput::validateKey(const Value& v)
{
    // A dialog has no last key, so nothing counts as confirmed there; that matters only to master
    // keys.
    const int last = dataForm_ ? dataForm_->lastKey() : 0;
    const bool confirmed = last == Qt::Key_Return || last == Qt::Key_Enter || last == Qt::Key_Tab;
    QString key = v.text();
    // Once the form has left NewKey the master key is settled, and checking it again would call
    // acceptKey a second time.
    if (masterKey && form().state() != ui::FormState::NewKey)
        return {};
    // Reset before the checks below, so that a flag from an earlier refused key does not linger.
    invalidInput = false;
    // An empty key.
    if (text::trim(key).isEmpty() && allowBlank && !(masterKey && confirmed))
        return {};
    // A new master key is checked only when it is confirmed.
    if (masterKey && !confirmed)
        return {};
    // The stored code passes before checkOk and before any seek, so its row need not exist.
    if (keepStored && !masterKey && text::trim(key) == text::trim(binding().read().text()))
        return {};
    if (checkOk && !checkOk())
        return invalid();
    // A zero-filled key of value 0 is no key (a series key may also be a code of letters).
    if (zeroFill > 0 && !noDelete && nullLeadSearchForm.isEmpty() && text::trim(key).toLongLong() == 0) {
        // toLongLong() yields 0 for "00000000" and also for text that is no number, such as "AB",
        // so both are emptied. A series key with zeroFill left at -1 does not come here.
        edit()->clear();
        if (allowBlank && !masterKey)
            return {};
        return invalid();
    }
    Refusal refused;
    // With zeroFill 8, "00000012" skips the search form and goes straight to the seek, while a
    // word is offered to the form.
    if (!masterKey && !nullLeadSearchForm.isEmpty() && !(zeroFill > 0 && text::trim(key).toLongLong() > 0)) {
        refused = searchForm(key);
        // The search form has replaced the text of the box, so the key is read again.
        key = edit()->text();
    }
    // valid() holds while nothing has refused; used as a condition, a Refusal is true when there
    // is one.
    if (refused.valid())
        refused = masterKey ? owner().acceptKey(key) : validateOther(key);
    if (refused && allowInvalidInput) {
        invalidInput = true;
        return {};
    }
    // The lookup is queued so that this validation returns before a modal form opens. The line
    // edit is the context object, so the call is dropped if the edit is gone by then.
    if (refused && session::msys()[session::ms.ms_browse] && refused.message() == kInvalid) {
        // The lookup opens at once for a refused key.
        QMetaObject::invokeMethod(
            edit(), [this] { lookup(false); }, Qt::QueuedConnection);
    }
    return refused;
}

Refusal KeyInput::searchForm(const QString& typed)
{
    // A text that is no key: the search form finds the key.
    if (text::trim(typed).isEmpty() || (nullLeadCondition && !nullLeadCondition()))
        return {};
    {
        // The block ends before the search form opens, so the area is back in its place by then.
        data::SavedState keep(keyArea());
        if (seekKey(typed))
            return {};
    }
    QString value = nullLeadSearchFormValueModify ? nullLeadSearchFormValueModify(typed) : QString();
    if (value.isEmpty())
        value = typed;
    // Clears the group that an earlier lookup may have left in the application, so that the search
    // is not tied to it.
    session::app().groep.clear();
    const QString userFilter = makeFilter(nullLeadSearchFormFilter);
    const Value r
        = ui::FormRegistry::instance().openModal(nullLeadSearchForm, {Value(value), {}, {}, {}, {}, Value(userFilter)});
    const QString chosen = text::trimRight(r.text());
    edit()->setText(chosen);
    // checkOk is asked again because the box now holds another key than the one it judged before.
    if (chosen.isEmpty() || (checkOk && !checkOk())) {
        edit()->clear();
        return invalid();
    }
    return {};
}

// Seeks the key and, when it is unknown, offers to create it. On success the area returns to its
// old row, unless positioneer keeps it on the row found.
Refusal KeyInput::validateOther(const QString& key)
{
    if (text::trim(key).isEmpty())
        return allowBlank ? Refusal() : invalid();
    std::optional<data::SavedState> keep;
    keep.emplace(keyArea());
    bool found = seekKey(key);
    if (!found) {
        // The saved position is released before the creation form opens and taken anew after the
        // refresh, so it does not span the changes made in that form.
        keep.reset();
        if (creaForm.isEmpty() || !ui::ask(kCreate))
            return invalid();
        ui::FormRegistry::instance().openModal(creaForm, {Value(key)});
        static_cast<data::WorkArea&>(keyArea()).refresh();
        keep.emplace(keyArea());
        // Only the seek tells whether the form really saved this key; it may have been cancelled.
        if (!seekKey(key))
            return invalid();
        // No number was drawn here, so a number above 0 can be registered but there is nothing to
        // give back.
        if (!series.isEmpty())
            registerTyped(key, QString());
        found = true;
    }
    // endCheck runs while the area still stands on the row found, so it can read that row.
    const bool ok = !endCheck || endCheck();
    if (positioneer)
        keep->dismiss();
    return ok ? Refusal() : invalid();
}

// Runs at each loss of focus: keyOk comes first, then onCreate or onEdit once a master key has
// brought the form into Edit, and lostFocusAfter last.
void KeyInput::leaving()
{
    if (keyOk)
        keyOk();
    if (masterKey && form().state() == ui::FormState::Edit) {
        if (owner().creating()) {
            if (onCreate)
                onCreate();
        } else if (onEdit) {
            onEdit();
        }
    }
    if (lostFocusAfter)
        lostFocusAfter();
}

// ---------------------------------------------------------------- lookups and forms

QString KeyInput::makeFilter(const QString& text) const
{
    // {expression}: its value as a literal, so that a value can never change the structure of the filter.
    QString out;
    // Copies the text and replaces each pair of braces by a value. A number is rounded to a whole
    // one, so 2.6 becomes 3, and other values become quoted literals.
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), i);
        if (open < 0) {
            out += text.mid(i);
            break;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        // A brace that is not closed is copied as plain text with all that follows it.
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        const Value v = evaluate(text.mid(open + 1, close - open - 1));
        if (v.type() == ValueType::Number)
            out += v.number().round(0).toString(0);
        else
            out += script::quoteLiteral(text::trimRight(v.text()));
        i = close + 1;
    }
    return out;
}

Value KeyInput::evaluate(const QString& expression) const
{
    if (text::trim(expression).isEmpty())
        return {};
    // The fields of the form's record are variables of their own name.
    script::DataContext context(*session_);
    // On a dialog there is no form record, so the expression gets no variables from here.
    if (const DataForm* f = dataForm_)
        for (int i = 0; i < f->table().fieldCount(); ++i)
            context.setVariable(f->table().field(i).name, f->record().value(i));
    return script::Expression::parse(expression).evaluate(context);
}

void KeyInput::setKeyAndConfirm(const QString& key)
{
    // The group goes back to its source before the confirmation, because the validation builds the
    // full key from the group as it stands then.
    if (retGroep && setGroep)
        setGroep(session::app().groep);
    form().focusControl(this);
    edit()->setText(key);
    // As if Enter were pressed in the box: the key is validated at once.
    if (dataForm_ ? dataForm_->confirmFocused() : form().writebuffer())
        form().focusNext();
}

void KeyInput::lookup(bool filtered)
{
    if (!editable())
        return;
    // Without a lookup of its own, only a master key borrows the form's; for another code an empty
    // name ends the call further down.
    QString form = lookupForm.isEmpty() && masterKey ? owner().lookupForm : lookupForm;
    QString userFilter;
    if (filtered && !filterForm.isEmpty()) {
        const Value r = ui::FormRegistry::instance().openModal(filterForm);
        // A filter form that returns null counts as cancelled, just like "EXIT".
        userFilter = r.isNull() ? QStringLiteral("EXIT") : r.text();
        if (userFilter == QLatin1String("EXIT"))
            return;
        if (!lookupFormFilter.isEmpty())
            form = lookupFormFilter;
    } else if (filtered && !dataform.isEmpty() && dataForm_ && dataForm_->formfield()) {
        // The code's data form collects search values and hands back the key it found.
        const Value r = ui::FormRegistry::instance().openModal(dataform, {Value("-1"), Value(true)});
        const QString chosen = text::trimRight(r.text());
        if (!chosen.isEmpty())
            setKeyAndConfirm(chosen);
        return;
    }
    if (form.isEmpty())
        return;
    const QString typed = text::trim(edit()->text());
    QString group = groupValue();
    // This group only steers the lookup; fullKey() does not use it when the key is sought.
    if (group.isEmpty() && tableGroepOpzform)
        group = tableGroepOpzform();
    if (!filtered && !lookupFormFilter.isEmpty() && group.isEmpty())
        form = lookupFormFilter;
    session::App& app = session::app();
    // The group is passed through the application object, and the lookup may change it there. The
    // comparison after the form closes relies on that.
    app.groep = group;
    data::WorkArea& a = keyArea();
    a.setOrder(tagIndex());
    QString chosen;
    {
        data::SavedState keep(a);
        const Value r = ui::FormRegistry::instance().openModal(form,
                                                               {Value(typed), Value(group), Value(QString()),
                                                                Value(QString()), Value(makeFilter(filter)),
                                                                Value(userFilter), Value(!opzReturn.isEmpty())});
        if (!opzReturn.isEmpty()) {
            // The lookup hands back the chosen row by its record number.
            const qint64 recno = r.type() == ValueType::Number ? r.number().toInt() : 0;
            // The row's field and the selectedRecord hook need the area on the chosen row, so both
            // are served before the saved position is restored.
            if (recno > 0 && a.goTo(recno)) {
                if (selectedRecord)
                    selectedRecord(a.current());
                chosen = text::trimRight(a.value(opzReturn).text());
            }
        } else {
            chosen = text::trimRight(r.text());
        }
        if (positioneer)
            keep.dismiss();
    }
    if (chosen.isEmpty())
        return;
    // The same code in another group than the one typed against is another key.
    if (chosen == typed && !(retGroep && setGroep && app.groep != group)) {
        // Picking the key that is already there does not confirm it again, and the focus does not
        // move on.
        edit()->setText(chosen);
        return;
    }
    setKeyAndConfirm(chosen);
}

void KeyInput::openDataForm()
{
    if (dataform.isEmpty())
        return;
    const QString key = text::trim(edit()->text());
    // An empty key in a locked box has no record to open and could not take a chosen key either.
    if (key.isEmpty() && !editable())
        return;
    ui::FormRegistry& registry = ui::FormRegistry::instance();
    if (ui::FormWindow* open = registry.find(dataform)) {
        // An open data form is closed first; one that edits is saved, and stays when the save fails.
        if (auto* d = dynamic_cast<DataForm*>(open)) {
            // Two things must hold before the form may close: the save succeeds and the form has
            // left Edit.
            if (d->state() == ui::FormState::Edit && (!d->nvsave() || d->state() == ui::FormState::Edit))
                return;
            if (d->state() == ui::FormState::NewKey)
                d->nvundo(false);
        }
        open->requestClose();
    }
    if (!key.isEmpty()) {
        data::SavedState keep(keyArea());
        // A key that is not in the table is reported here, and its data form is not opened.
        if (!seekKey(key)) {
            ui::showMessage(QStringLiteral("Niet gevonden"), ui::MessageType::Information);
            return;
        }
    }
    const QString group = groupValue();
    QString result = key;
    // With an empty key the form serves to pick one, and its answer becomes the key. With a key,
    // the form opens on that record and the same key is confirmed afterwards, if the box is
    // editable.
    if (key.isEmpty())
        result = text::trimRight(registry.openModal(dataform, {Value(group + key), Value(true)}).text());
    else
        registry.openModal(dataform, {Value(fullKey(key)), Value(true)});
    if (!result.isEmpty() && editable())
        setKeyAndConfirm(result);
}

// ---------------------------------------------------------------- description

DescriptionBox* KeyInput::descriptionBox() const
{
    // Sought by name at each call; null when no name is set or when the named control is not a
    // description box.
    return updateObject.isEmpty() ? nullptr : dynamic_cast<DescriptionBox*>(form().control(updateObject));
}

bool KeyInput::childShown(const QString& key) const
{
    // A key being typed for a new record counts as shown, so updateChild does not seek its row.
    // The comparison uses the full key, so the same code in another group is another key.
    return editWhen == ui::EditWhen::NewKey || (childKey_ && *childKey_ == fullKey(key));
}

bool KeyInput::descriptionShown(const DescriptionBox& d, const QString& key)
{
    // The box keeps "key;text" of what it shows; a text changed since is looked up again.
    const QString& cache = d.tag;
    const qsizetype semi = cache.indexOf(QLatin1Char(';'));
    // A tag "12;Hout" holds key "12" and text "Hout". Without a semicolon only the key is
    // compared, since the box's text is then matched with itself.
    const QString cachedKey = semi < 0 ? cache : cache.left(semi);
    const QString cachedText = semi < 0 ? d.edit()->text() : cache.mid(semi + 1);
    return key == cachedKey && d.edit()->text() == cachedText && !cache.isEmpty();
}

// True only if nothing would change by showing the key again; while the form collects search
// values it is false.
bool KeyInput::stillShown() const
{
    // The row and the description also hang on the group and on what the description box shows now.
    if (!TextBox::stillShown() || (dataForm_ && dataForm_->setFilter))
        return false;
    const QString key = text::trimRight(edit()->text());
    if (!childShown(key))
        return false;
    const DescriptionBox* d = descriptionBox();
    return !d || updateField.isEmpty() || descriptionShown(*d, key);
}

void KeyInput::updateChild()
{
    const bool searching = dataForm_ && dataForm_->setFilter;
    const QString key = text::trimRight(edit()->text());
    // The tooltip and the copy of the key's row (not for a key being typed).
    // A key shown again (every refresh of the form) is not sought again.
    if (!searching && !childShown(key)) {
        data::SavedState keep(keyArea());
        const bool found = !key.isEmpty() && seekKey(key);
        // An empty or unknown key leaves a blank record of the key table, so fields of an earlier
        // row do not remain.
        record = found ? keyArea().current() : data::Record(keyTable());
        if (!tooltipExpr.isEmpty())
            edit()->setToolTip(found ? evaluate(tooltipExpr).text().left(127) : QString());
        // Remembered for an unknown key too, so that a refresh does not seek it again.
        childKey_ = fullKey(key);
    }
    DescriptionBox* d = descriptionBox();
    if (!d || updateField.isEmpty())
        return;
    if (searching) {
        // Search values have no description.
        d->setBlank();
        edit()->setToolTip(QString());
        return;
    }
    if (descriptionShown(*d, key))
        return;
    data::SavedState keep(keyArea());
    const bool store = dataForm_ && form().state() == ui::FormState::Edit;
    if (!key.isEmpty() && seekKey(key)) {
        const Value v = evaluate(updateField);
        // A known key brings its own description, so free typing is switched off.
        if (allowEditName)
            d->setActive(false);
        d->show(v, store);
        // For a description that is not text only the key is kept, and descriptionShown then
        // leaves the text out of account.
        d->tag = v.type() == ValueType::Text ? key + QLatin1Char(';') + text::trimRight(v.text()) : key;
    } else {
        // With allowEditName the text stays, because the user may have typed it as a free
        // description.
        if (updateObjectBlank && !allowEditName)
            d->show(Value(QString()), store);
        if (allowEditName && (editWhen == ui::EditWhen::Always || ui::names(editWhen, form().state())))
            d->setActive(true);
        // An empty tag does not count as shown, so the next update seeks the description again.
        d->tag.clear();
    }
}

KeySpec keyBox(ui::FieldRef field, const data::Tag& keyTag, data::DataSession& session, QString& value)
{
    // The list is shared by the returned KeySpec and the factory. Settings chained after this call
    // therefore still reach the control, as the factory reads the list when it creates one.
    auto settings = std::make_shared<std::vector<std::function<void(KeyInput&)>>>();
    ui::ControlSpec spec = ui::text(field);
    const data::TableDef* table = keyTag.table;
    const int tag = keyTag.index;
    const data::FieldDef* def = field.valid() ? &field.def() : nullptr;
    // The session and `value` are held by reference, so both must outlive the controls made from
    // this spec.
    spec.factory([settings, table, tag, def, &session, &value](
                     ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
        auto k = std::make_unique<KeyInput>(
            form, session, s.controlName(),
            std::make_unique<ui::FunctionBinding>([&value] { return Value(value); },
                                                  [&value](const Value& v) { value = text::trimRight(v.text()); }, def),
            parent);
        // Table and tag are set before the settings are applied, so a setting can still replace
        // them.
        k->tableKey = table;
        k->mainIndex = tag;
        for (const auto& apply : *settings)
            apply(*k);
        return k;
    });
    return KeySpec(spec, settings);
}

KeySpec keyBox(ui::FieldRef field, const data::Tag& keyTag, data::DataSession& session)
{
    auto settings = std::make_shared<std::vector<std::function<void(KeyInput&)>>>();
    ui::ControlSpec spec = ui::text(field);
    const data::TableDef* table = keyTag.table;
    const int tag = keyTag.index;
    spec.factory([settings, table, tag, field, &session](ui::FormWindow& form, QWidget* parent,
                                                         const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
        // Here the form makes the binding, so no outside string is held; the session must still
        // outlive the control.
        auto k = std::make_unique<KeyInput>(form, session, s.controlName(), form.bind(field), parent);
        k->tableKey = table;
        k->mainIndex = tag;
        for (const auto& apply : *settings)
            apply(*k);
        return k;
    });
    return KeySpec(spec, settings);
}

QString KeyInput::verwerkid(const os::IdentityHolder& holder)
{
    return findOrCreateCustomer(*this, holder);
}

} // namespace orv::framework
