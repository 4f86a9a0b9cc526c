#include "framework/recordcopy.h"

#include "framework/dataform.h"
#include "framework/keyinput.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"

namespace orv::framework {

using ui::MessageType;
using ui::showMessage;

bool RecordCopy::copy(bool noQuestion)
{
    if (form_.state() != ui::FormState::Browse || form_.area_->eof())
        return false;
    // A copy adds a record: the group's right to add counts as well as the form's own switch.
    if (!form_.allowCopy || !form_.groupAdd_) {
        form_.noRights();
        return false;
    }
    if (!noQuestion
        && showMessage(QStringLiteral("Wenst u dit record te copieren"), MessageType::YesNo) != ui::AnswerYes)
        return false;
    if (!form_.position()) {
        form_.nvreread();
        return false;
    }
    selCopyFromKey = text::trim(form_.shownKey());
    const std::optional<QString> given = nvcopyBefore ? nvcopyBefore() : std::optional<QString>(QString());
    if (!given)
        return false;
    // The key: the one the hook gave, or the next free number of the series (a number drawn for a copy is
    // not given back).
    const QString key = given->isEmpty() ? (form_.keyInput_ ? form_.drawFree() : QString()) : text::trim(*given);
    if (key.isEmpty())
        return false;
    const QString full = form_.keyInput_ ? form_.keyInput_->fullKey(key) : key;
    data::Record copy(*form_.table_);
    copy.copyByName(form_.formfield_ ? form_.record_ : form_.area_->current());
    const auto& segs = form_.mainIndex_.def().segments;
    auto split = data::keys::split(*form_.table_, form_.mainIndex_.def(), full);
    for (size_t i = 0; i < split.values.size() && i < segs.size(); ++i)
        copy.setValue(segs[i].field, split.values[i]);
    if (nvcopyUpdateRecord)
        nvcopyUpdateRecord(copy);
    try {
        data::SavedState keep(*form_.area_);
        data::Transaction tx(form_.session_->database());
        form_.area_->appendRecord(copy);
        form_.area_->commit();
        tx.commit();
    } catch (const Error& e) {
        form_.area_->revert();
        showMessage(e.kind() == ErrorKind::DuplicateKey ? form_.duplicateText(full, e) : e.message(),
                    MessageType::Warning);
        form_.nvreread();
        return false;
    }
    if (nvcopyView)
        nvcopyView(key);
    form_.goTo(full);
    if (nvcopyAfter)
        nvcopyAfter();
    return true;
}

} // namespace orv::framework
