/*
 * Runs an editable combo box whose text is checked as a key when it is confirmed with Enter or
 * Tab. The constructor hooks validateCode and lookup into the control. keyCombo then sets the key
 * role, table and tag, so these are known before codes are read or checked. A master key is handed
 * to the form's acceptKey, while another code is sought in its table and may be created through a
 * form. The list is a picking aid filled on first use; validation seeks the table and does not
 * consult the list.
 */
#include "framework/keycombo.h"

#include "framework/dataform.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QLineEdit>

namespace orv::framework {

namespace {
const QString kInvalid = QStringLiteral("Ongeldige invoer !");
}

KeyCombo::KeyCombo(DataForm& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent)
    : Control(form, std::move(name), std::move(binding)), combo_(new QComboBox(parent))
{
    combo_->setEditable(true);
    // Without NoInsert, Enter would add the typed text to the list, which is meant to hold only
    // codes read from the table.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    setWidget(combo_);
    // The lower bound of 1 keeps the box typable for a field of width 0.
    if (const auto* f = field())
        combo_->lineEdit()->setMaxLength(std::max(f->width, 1));
    validator = [this](const Value& v) { return validateCode(v); };
    onLookup = [this] { lookup(); };
}

DataForm& KeyCombo::owner() const
{
    return static_cast<DataForm&>(form());
}

int KeyCombo::tag() const
{
    // Tag 0 is a real tag, so only a negative mainIndex falls back to the form's main index.
    return mainIndex >= 0 ? mainIndex : owner().mainIndex().index;
}

void KeyCombo::loadCodes()
{
    const data::TableDef& t = tableKey ? *tableKey : owner().table();
    const auto& segs = t.tagDef(tag()).segments;
    if (segs.empty())
        return;
    const QString keep = combo_->currentText();
    // The walk uses a session of its own on the same database, not the form's session.
    data::DataSession s(owner().dataSession().databasePtr());
    auto& a = s.select(t);
    a.setOrder(tag());
    combo_->clear();
    // In a key of group and code the last segment is the code, which is what the user types.
    const int field = segs.back().field;
    int n = 0;
    // At most 1000 codes are listed; later ones can still be typed.
    for (a.goTop(); !a.eof() && n < 1000; a.skip(), ++n)
        combo_->addItem(text::trimRight(a.value(field).text()));
    // clear() also empties the edit line, so the text saved above is put back.
    combo_->setEditText(keep);
}

std::optional<Value> KeyCombo::displayed() const
{
    QString t = text::trimRight(combo_->currentText());
    const auto* f = field();
    // With width 6, "42" gets four zeros and becomes "000042". Unlike KeyInput, letters are filled
    // too: "A1" becomes "0000A1".
    if (nullLead && f && !text::trim(t).isEmpty() && t.size() < f->width)
        t = QString(f->width - t.size(), QLatin1Char('0')) + text::trim(t);
    return Value(t);
}

void KeyCombo::display(const Value& v)
{
    combo_->setEditText(text::trimRight(v.text()));
}

void KeyCombo::applyEditable(bool editable)
{
    // Editable only while the form edits (the form's own key also while a new key is typed).
    const ui::FormState st = form().state();
    const bool on = editable && (st == ui::FormState::Edit || (masterKey && st == ui::FormState::NewKey));
    combo_->setEnabled(on);
    combo_->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    // A filled list is not read again here; after that only a created code, or a call from
    // outside, reloads it.
    if (on && combo_->count() == 0)
        loadCodes();
}

Refusal KeyCombo::validateCode(const Value& v)
{
    DataForm& f = owner();
    const int last = f.lastKey();
    if (last != Qt::Key_Return && last != Qt::Key_Enter && last != Qt::Key_Tab)
        return {};
    const QString code = text::trimRight(v.text());
    if (code.isEmpty())
        return allowBlank ? Refusal() : Refusal::because(kInvalid);
    if (masterKey) {
        // The form decides, as for its key input: an existing record is read and edited with its lock.
        return f.acceptKey(code);
    }
    const data::TableDef& t = tableKey ? *tableKey : f.table();
    const QString group = tableGroep ? tableGroep() : QString();
    // The group is not padded here, so tableGroep must return it at the full width of its segment.
    const QString key = text::trimRight(group + code);
    data::WorkArea& a = f.dataSession().select(t);
    data::SavedState keep(a);
    a.setOrder(tag());
    if (a.seek(key, true))
        return {};
    if (creaForm.isEmpty() || !ui::ask(QStringLiteral("Code bestaat niet, wenst u ze aan te maken")))
        return Refusal::because(kInvalid);
    ui::FormRegistry::instance().openModal(creaForm, {Value(code)});
    a.refresh();
    // The creation form may have been cancelled or have saved another code, so a second seek
    // decides.
    if (!a.seek(key, true))
        return Refusal::because(kInvalid);
    loadCodes();
    return {};
}

void KeyCombo::lookup()
{
    if (opzForm.isEmpty())
        return;
    const Value r = ui::FormRegistry::instance().openModal(opzForm, {Value(text::trim(combo_->currentText()))});
    const QString chosen = text::trimRight(r.text());
    if (chosen.isEmpty())
        return;
    combo_->setEditText(chosen);
    DataForm& f = owner();
    // confirmFocused works on the focused control, so the text and the focus must be set before
    // it.
    f.focusControl(this);
    // Validated at once, as if Enter were pressed.
    if (f.confirmFocused())
        f.focusNext();
}

ui::ControlSpec keyCombo(ui::FieldRef field, const data::Tag* keyTag)
{
    ui::ControlSpec spec(ui::ControlSpec::Kind::Text, field);
    const data::TableDef* table = keyTag ? keyTag->table : nullptr;
    const int index = keyTag ? keyTag->index : -1;
    spec.factory([table, index](ui::FormWindow& form, QWidget* parent,
                                const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
        // The cast is unchecked: this spec belongs only in the layout of a DataForm.
        auto k
            = std::make_unique<KeyCombo>(static_cast<DataForm&>(form), s.controlName(), form.bind(s.field()), parent);
        k->masterKey = table == nullptr;
        // applyEditable still narrows this to the Edit and NewKey states.
        if (k->masterKey)
            k->editWhen = ui::EditWhen::Always;
        k->tableKey = table;
        k->mainIndex = index;
        return k;
    });
    return spec;
}

} // namespace orv::framework
