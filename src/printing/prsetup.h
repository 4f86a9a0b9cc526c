// The printer set-up of one print: printer, tray, page set-up, copies and page range. Opened from a print
// form, it writes the choice into that form; opened alone (the form "prsetup"), it answers the printer's
// name and leaves copies, tray and page range in lastPrinterChoice(). It stores nothing in the tables.
#pragma once

#include "platform/ui/form.h"

class QSpinBox;

namespace orv::printing {

class PrintForm;
class PrinterControl;

struct PrinterChoice {
    int copies = 1;
    int lade = 0;
    int van = 0;
    int tot = 0;
};
// What the last confirmed set-up without a print form chose.
PrinterChoice& lastPrinterChoice();

class PrinterSetupDialog : public ui::FormWindow {
public:
    // Parameters: layout, printer, copies, tray, first page, last page, printer environment.
    explicit PrinterSetupDialog(QWidget* parent = nullptr);

    PrintForm* printform = nullptr;
    bool hasprinterenv = false;
    QString rapport;
    bool Ok = false;
    QString Tag; // the chosen printer, after a confirmation without a print form

    void confirm();

    PrinterControl* printer = nullptr;
    QSpinBox* copies = nullptr;
    QSpinBox* van = nullptr;
    QSpinBox* tot = nullptr;

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
};

} // namespace orv::printing
