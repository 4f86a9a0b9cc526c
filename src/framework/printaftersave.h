// Print after save, an add-on of a data form: once a record is saved its document is printed at once, or its
// print form is shown, or the user is asked. A new record always; a stored one when alwaysAskForPrint or
// askForPrintWhen says so. Only for a form with a print form that prints the record shown (printDoc).
//
//     DeliveryNoteForm::DeliveryNoteForm() : DataForm(...)
//     {
//         printForm = QStringLiteral("prtlev");
//         printDoc = true;
//         printAfterSave().afdCrea = true;      // attaches it; print without asking
//     }
#pragma once

#include <functional>

namespace orv::framework {

class DataForm;

class PrintAfterSave {
public:
    explicit PrintAfterSave(DataForm& form) : form_(form) { }

    bool afdCrea = false; // print at once (so does the firm's setting "Documenten afdrukken na creatie")
    int eersteKnop = 2; // 2: the print form is shown (or, without showPrintFormAutoPrint, asked with No first)
    bool showPrintFormAutoPrint = true;
    bool alwaysAskForPrint = false;
    std::function<bool()> askForPrintWhen;

    // After a save of the form (wasNew: the record was new).
    void saved(bool wasNew);

private:
    DataForm& form_;
};

} // namespace orv::framework
