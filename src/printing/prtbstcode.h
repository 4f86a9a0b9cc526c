// The printer of one document code on this workstation: a read-only printer and tray, a button "..."
// for the printer choice and page set-up, and a button for the code's document flow. Bound to a code, it
// reads and writes this workstation's row of f_usset itself; without a code it is a plain printer chooser
// whose printer, tray and environment the embedding form reads.
#pragma once

#include "platform/data/session.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace orv::printing {

class PrinterControl : public QWidget {
public:
    // Without a session the program's default data session is used.
    explicit PrinterControl(const QString& code = {}, QWidget* parent = nullptr, data::DataSession* session = nullptr);

    QString printer;
    QString bstcode;
    int lade = 0;
    QString printer_environment;
    bool printer_version9 = false;

    // Fills printer, tray and environment from the row of the code, creating a blank row when missing.
    void load_data();
    // Takes the program's current printer and its tray, and stores them with the environment in the row
    // (under its lock), or only shows them without a code.
    void save_settings();
    // "...": the printer choice, then the page set-up; a changed choice is stored at once.
    void setupPrinter();
    // The document flow of the code.
    void setupFlow();
    void refresh();

    QLineEdit* txtPrinter = nullptr;
    QLineEdit* txtLade = nullptr;
    QToolButton* btnSetupPrinter = nullptr;
    QToolButton* btSetupPrintFlow = nullptr;

private:
    data::DataSession& data() const;
    data::DataSession* session_;
};

} // namespace orv::printing
