/*
 * Turns keystrokes into a search text and moves the form's work area to the matching record. Each
 * accepted key goes through setText, which rebuilds the caption around the text, and Enter hands
 * the text to seek. That tries the key on the tag first, then the form's own hook, then the search
 * form, and stops at the first one that settles the outcome. The plain caption is kept in the
 * form's oldCaption_, which has to be set before the caption is first changed.
 */
#include "framework/directsearch.h"

#include "framework/dataform.h"
#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace orv::framework {

void DirectSearch::setText(const QString& typed)
{
    // Saved only once per search: taken again at the second key, the caption would grow to
    // "X(1)(12)" instead of "X(12)".
    if (!form_.oldCaption_)
        form_.oldCaption_ = form_.caption();
    text_ = typed;
    form_.setCaption(*form_.oldCaption_ + QLatin1Char('(') + typed + QLatin1Char(')'));
}

bool DirectSearch::seek()
{
    const QString typed = text_;
    const int tag = index >= 0 ? index : form_.mainIndex_.index;
    QString key = typed;
    if ((form_.keyInput_ && form_.keyInput_->zeroFills()) || nullLeadPos > 0) {
        // Filled to the key's own width: the key input's, else the last segment's (the number after a group).
        int width = nullLeadPos;
        if (width <= 0 && form_.keyInput_)
            width = form_.keyInput_->fillWidth();
        if (width <= 0) {
            const auto& segs = form_.table_->tagDef(tag).segments;
            width = segs.empty() ? 0 : form_.table_->field(segs.back().field).width;
        }
        key = text::trim(key);
        // With width 6, "123" becomes "000123", while the longer "1234567" keeps its last six
        // characters, "234567".
        if (width > 0)
            key = key.size() >= width ? key.right(width) : QString(width - key.size(), QLatin1Char('0')) + key;
    }
    if (key.isEmpty() || tag < 0)
        return false;
    // On the form's own key, the group goes before it (the kind of a document).
    if (form_.keyInput_ && tag == form_.mainIndex_.index)
        key = form_.keyInput_->fullKey(key);
    auto restoreCaption = [this] {
        text_.clear();
        if (form_.oldCaption_)
            form_.setCaption(*form_.oldCaption_);
        form_.oldCaption_.reset();
    };
    {
        // The inner block ends this saved state before the hook or the search form runs; only a
        // hit dismisses it and keeps the new order and position.
        data::SavedState keep(*form_.area_);
        form_.area_->setOrder(tag);
        if (form_.area_->seek(key, true)) {
            keep.dismiss();
            form_.nvreread();
            return true;
        }
    }
    if (nvDirectSearchUser && nvDirectSearchUser(typed)) {
        restoreCaption();
        return true;
    }
    if (!searchForm.isEmpty()) {
        QString value = nvDirectSearchValueModify ? nvDirectSearchValueModify(typed) : QString();
        if (value.isEmpty())
            value = typed;
        const Value r
            = ui::FormRegistry::instance().openModal(searchForm, {Value(value), {}, {}, {}, {}, Value(QString())});
        restoreCaption();
        const QString chosen = text::trimRight(r.text());
        data::SavedState keep(*form_.area_);
        form_.area_->setOrder(tag);
        // The chosen key is sought as returned, without zero-filling or a group before it.
        if (!chosen.isEmpty() && form_.area_->seek(chosen, true)) {
            keep.dismiss();
            form_.nvreread();
            return true;
        }
        return false;
    }
    const QString before = form_.oldCaption_ ? *form_.oldCaption_ : form_.caption();
    text_.clear();
    // Keeps the caption without the message, so the next key typed gives "X(1)".
    form_.oldCaption_ = before;
    form_.setCaption(before + QStringLiteral("(record niet gevonden)"));
    return false;
}

bool DirectSearch::key(int key, Qt::KeyboardModifiers mods)
{
    if (form_.state() != ui::FormState::Browse)
        return false;
    if (auto* c = form_.focusedControl(); c && c->editable() && dynamic_cast<ui::TextBox*>(c))
        return false;
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // With no text, Enter is left unhandled for the form.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter))
        return !text_.isEmpty() && seek();
    if (key == Qt::Key_Backspace) {
        if (text_.isEmpty())
            return false;
        setText(text_.left(text_.size() - 1));
        return true;
    }
    if (key == Qt::Key_Delete) {
        setText(QString());
        return true;
    }
    QChar c;
    // Qt's codes for digits and capital letters equal their character codes, so a letter is
    // lowered unless Shift is down.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        c = QChar(key);
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        c = (mods & Qt::ShiftModifier) ? QChar(key) : QChar(key).toLower();
    else if (key == Qt::Key_Plus || key == Qt::Key_Slash || key == Qt::Key_Backslash || key == Qt::Key_Minus
             || key == Qt::Key_Percent)
        c = QChar(key);
    if (c.isNull())
        return false;
    setText(text_ + c);
    return true;
}

} // namespace orv::framework
