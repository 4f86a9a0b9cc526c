/*
 * Decides after a save whether the print form opens with the saved record's key, directly or after
 * a yes/no question; failed preconditions end it silently.
 */
#include "framework/printaftersave.h"

#include "framework/dataform.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/systemsettings.h"

namespace orv::framework {

using ui::MessageType;
using ui::showMessage;

void PrintAfterSave::saved(bool wasNew)
{
    if (form_.printForm.isEmpty() || !form_.printDoc)
        return;
    // An unset askForPrintWhen counts as no; it is not called for new records.
    if (!wasNew && !alwaysAskForPrint && !(askForPrintWhen && askForPrintWhen()))
        return;
    ui::FormRegistry& forms = ui::FormRegistry::instance();
    if (!forms.has(form_.printForm))
        return;
    const QString key = form_.printKey();
    // Session-wide state, cleared even if the user then answers No.
    session::app().printFilter.clear();
    auto printNow = [&] { forms.open(form_.printForm, {Value(key), Value(true)}); };
    const QString question = QStringLiteral("Wenst u het document direct af te drukken");
    // Order matters: with afdCrea true, eersteKnop is ignored; with eersteKnop 1,
    // showPrintFormAutoPrint is.
    if (afdCrea || session::msys()[session::ms.ms_afdcrea])
        printNow();
    else if (eersteKnop == 2 && showPrintFormAutoPrint)
        forms.open(form_.printForm, {Value(key)});
    else if (eersteKnop == 2) {
        if (showMessage(question, MessageType::YesNo) == ui::AnswerYes)
            printNow();
    } else if (showMessage(question, MessageType::YesNoYesDefault) == ui::AnswerYes) {
        printNow();
    }
}

} // namespace orv::framework
