/*
 * Shows a printer, a number of copies and a page range, filled from positional parameters, and
 * hands the values back on OK. init() builds the widgets and then fills them; confirm() reads them
 * and writes either into the print form that printform points to, or into Tag and
 * lastPrinterChoice(). The caller gets nothing before OK, but the printer control's own button can
 * already change the shared current printer.
 */
#include "printing/prsetup.h"

#include "printing/printers.h"
#include "printing/printform.h"
#include "printing/prtbstcode.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace orv::printing {

// One object serves the whole program, so each confirmation without a print form overwrites the
// previous one. A cancelled dialog leaves the older values in place; check Ok before reading them.
PrinterChoice& lastPrinterChoice()
{
    static PrinterChoice c;
    return c;
}

PrinterSetupDialog::PrinterSetupDialog(QWidget* parent) : FormWindow(QStringLiteral("kivprsetup"), parent)
{
    setCaption(QStringLiteral("Printer setup"));
}

bool PrinterSetupDialog::init()
{
    rapport = parameter(0).text();
    using namespace ui::layout;
    // The lambda creates the widgets that the code after build() fills, so the values can only be
    // set once build() has run.
    build(Column {Widget([this](QWidget* parent) {
        auto* box = new QWidget(parent);
        auto* form = new QFormLayout(box);
        form->setContentsMargins(0, 0, 0, 0);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // With an empty code the control neither reads nor writes a settings row, and its document
        // flow button stays hidden.
        printer = new PrinterControl({}, box);
        form->addRow(QStringLiteral("Printer afdruk"), printer);
        copies = new QSpinBox(box);
        copies->setObjectName(QStringLiteral("copies"));
        copies->setRange(0, 99);
        form->addRow(QStringLiteral("Aantal copies"), copies);
        auto* pages = new QWidget(box);
        auto* pl = new QHBoxLayout(pages);
        pl->setContentsMargins(0, 0, 0, 0);
        van = new QSpinBox(pages);
        van->setObjectName(QStringLiteral("van"));
        van->setRange(0, 9999);
        tot = new QSpinBox(pages);
        tot->setObjectName(QStringLiteral("tot"));
        tot->setRange(0, 9999);
        pl->addWidget(van);
        pl->addWidget(new QLabel(QStringLiteral("-"), pages));
        pl->addWidget(tot);
        pl->addStretch(1);
        form->addRow(QStringLiteral("Paginas (van - tot)"), pages);
        auto* buttons = new QWidget(box);
        auto* bl = new QHBoxLayout(buttons);
        bl->setContentsMargins(0, 8, 0, 0);
        bl->addStretch(1);
        auto* ok = new QPushButton(QStringLiteral("OK"), buttons);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setDefault(true);
        ok->setMinimumWidth(90);
        auto* cancel = new QPushButton(QStringLiteral("Annuleren"), buttons);
        cancel->setObjectName(QStringLiteral("cancel"));
        cancel->setMinimumWidth(90);
        QObject::connect(ok, &QPushButton::clicked, buttons, [this] { confirm(); });
        QObject::connect(cancel, &QPushButton::clicked, buttons, [this] { requestClose(); });
        bl->addWidget(ok);
        bl->addWidget(cancel);
        form->addRow(buttons);
        return box;
    })});

    const QString given = parameter(1).text().trimmed();
    // A name that isPrinter() does not find is kept as given, so the field still shows it.
    const QString installed = isPrinter(given);
    printer->printer = installed.isEmpty() ? given : installed;
    printer->lade = static_cast<int>(parameter(3).number().toInt());
    // The spin box limits the value to its range: 120 copies becomes 99, and a negative number
    // becomes 0.
    copies->setValue(static_cast<int>(parameter(2).number().toInt()));
    van->setValue(static_cast<int>(parameter(4).number().toInt()));
    tot->setValue(static_cast<int>(parameter(5).number().toInt()));
    const QString environment = parameter(6).text();
    if (!environment.trimmed().isEmpty()) {
        printer->printer_environment = environment;
        hasprinterenv = true;
    }
    // The printer and tray were assigned straight to the members; the text fields follow only on
    // this call.
    printer->refresh();
    return true;
}

void PrinterSetupDialog::confirm()
{
    Ok = true;
    if (printform) {
        printform->pprinter = printer->printer;
        // Assigning fills the optional, even with 0, so from here on the form has its own number
        // instead of the workstation's pcopies.
        printform->copies = copies->value();
        printform->plade = printer->lade;
        printform->van = van->value();
        printform->tot = tot->value();
        if (hasprinterenv)
            printform->pprinterenv = printer->printer_environment;
    } else {
        Tag = printer->printer;
        // The values go in by position and are all int, so their order must match the fields of
        // PrinterChoice; the compiler would not notice a swap.
        lastPrinterChoice() = {copies->value(), printer->lade, van->value(), tot->value()};
    }
    result = Value(Tag);
    requestClose();
}

bool PrinterSetupDialog::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (key == Qt::Key_Escape) {
        requestClose();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

} // namespace orv::printing
