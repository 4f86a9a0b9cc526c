/*
 * Shows the printer and tray that this workstation uses for one document code and lets the user
 * change them. The constructor builds the fields and loads the settings row; setupPrinter() runs
 * the dialogs and passes a change to save_settings(), which writes it back. The chosen printer
 * travels through the shared printers().current, which must be set before saving. Without a
 * document code the control works on its members alone and leaves the table untouched.
 */
#include "printing/prtbstcode.h"

#include "platform/ui/messages.h"
#include "printing/config.h"
#include "printing/docflow_forms.h"
#include "printing/environment.h"
#include "printing/printers.h"
#include "printing/printform.h"
#include "schema/shell.h"
#include "session/app.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace orv::printing {

using schema::f_usset;

PrinterControl::PrinterControl(const QString& code, QWidget* parent, data::DataSession* session)
    : QWidget(parent), bstcode(code), session_(session)
{
    setObjectName(QStringLiteral("printer"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    txtPrinter = new QLineEdit(this);
    txtPrinter->setObjectName(QStringLiteral("txtPrinter"));
    // The fields only display; a new printer or tray comes in through the set-up button or from
    // code that sets the members and calls refresh().
    txtPrinter->setReadOnly(true);
    txtPrinter->setFocusPolicy(Qt::NoFocus);
    txtPrinter->setMinimumWidth(240);
    l->addWidget(txtPrinter, 1);
    btnSetupPrinter = new QToolButton(this);
    btnSetupPrinter->setObjectName(QStringLiteral("btnSetupPrinter"));
    btnSetupPrinter->setText(QStringLiteral("..."));
    btnSetupPrinter->setToolTip(QStringLiteral("Printer en pagina-instelling kiezen"));
    QObject::connect(btnSetupPrinter, &QToolButton::clicked, this, [this] { setupPrinter(); });
    l->addWidget(btnSetupPrinter);
    l->addSpacing(8);
    l->addWidget(new QLabel(QStringLiteral("Lade"), this));
    txtLade = new QLineEdit(this);
    txtLade->setObjectName(QStringLiteral("txtLade"));
    txtLade->setReadOnly(true);
    txtLade->setFocusPolicy(Qt::NoFocus);
    txtLade->setAlignment(Qt::AlignRight);
    txtLade->setMaximumWidth(48);
    l->addWidget(txtLade);
    btSetupPrintFlow = new QToolButton(this);
    btSetupPrintFlow->setObjectName(QStringLiteral("btSetupPrintFlow"));
    btSetupPrintFlow->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    btSetupPrintFlow->setToolTip(
        QStringLiteral("Defineer documentenstroom voor adruk naar meerderen printers of lades"));
    QObject::connect(btSetupPrintFlow, &QToolButton::clicked, this, [this] { setupFlow(); });
    l->addWidget(btSetupPrintFlow);
    // Loading comes last because it ends in refresh(), which uses both text fields and the flow
    // button.
    load_data();
}

data::DataSession& PrinterControl::data() const
{
    // A session passed in is borrowed, not owned, and must outlive the control; with none given,
    // the application's own session is used.
    return session_ ? *session_ : session::app().data();
}

void PrinterControl::load_data()
{
    printer_version9 = true;
    if (bstcode.trimmed().isEmpty()) {
        printer_environment.clear();
        refresh();
        return;
    }
    auto& u = data().select(f_usset);
    data::SavedState keep(u);
    u.setOrder(f_usset.code);
    // The key needs a code of exactly three characters after the workstation name: "ab" becomes
    // "AB " and "fakt" is cut to "FAK".
    const QString code = bstcode.trimmed().toUpper().leftJustified(3, u' ', true);
    if (!u.seek(machine() + code, true)) {
        // The first load for a workstation and code adds a row without a printer, so merely
        // showing the control can write to the table.
        data::Record r(f_usset);
        r.set(f_usset.uss_user, machine());
        r.set(f_usset.uss_code, code.trimmed());
        u.appendRecord(r);
        printer.clear();
        lade = 0;
        printer_environment.clear();
    } else {
        printer = u[f_usset.uss_set1].trimmed();
        lade = static_cast<int>(u[f_usset.uss_lade].toInt());
        printer_environment = u[f_usset.uss_printerenv];
    }
    refresh();
}

void PrinterControl::save_settings()
{
    // The printer is taken from the shared current one, not from the member, so a caller that only
    // sets the member would see it overwritten here.
    printer = printers().current;
    // A tray named in the page set-up goes before the printer's default tray, which is asked for
    // only when the environment holds no such setting.
    lade
        = settingNumber(printer_environment, QStringLiteral("DEFAULTSOURCE")).value_or(printers().defaultTray(printer));
    if (!bstcode.trimmed().isEmpty()) {
        auto& u = data().select(f_usset);
        data::SavedState keep(u);
        u.setOrder(f_usset.code);
        const QString code = bstcode.trimmed().toUpper().leftJustified(3, u' ', true);
        if (!u.seek(machine() + code, true)) {
            data::Record r(f_usset);
            r.set(f_usset.uss_user, machine());
            r.set(f_usset.uss_code, code.trimmed());
            r.set(f_usset.uss_set1, printer);
            r.set(f_usset.uss_lade, lade);
            r.set(f_usset.uss_printerenv, printer_environment);
            u.appendRecord(r);
        } else if (!u.tryLock()) {
            ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
            // When another user holds the row, the new choice is dropped and the stored values
            // return to the screen; load_data() has already refreshed the fields.
            load_data();
            return;
        } else {
            u.set(f_usset.uss_set1, printer);
            u.set(f_usset.uss_lade, lade);
            u.set(f_usset.uss_printerenv, printer_environment);
            u.commit();
            u.unlock();
        }
    }
    refresh();
}

void PrinterControl::setupPrinter()
{
    auto& p = printers();
    // The dialog starts from this control's printer if it is installed; otherwise the shared
    // current printer stays the starting point.
    if (const QString installed = isPrinter(printer); !installed.isEmpty())
        p.current = installed;
    const QString current = p.current;
    const auto chosen = p.choosePrinter(window(), current);
    if (!chosen)
        return;
    bool changed = false;
    // The page set-up works on a copy, so printer_environment keeps its old value unless a change
    // is reported.
    QString environment = printer_environment;
    // Upper and lower case do not count: "Laser1" and "LASER1" are the same printer, which keeps
    // its environment and is saved only if the page set-up reports a change.
    if (chosen->compare(current, Qt::CaseInsensitive) != 0) {
        // Another printer: its own settings, whatever the page set-up then does.
        p.current = *chosen;
        environment.clear();
        p.pageSetup(window(), *chosen, environment);
        changed = true;
    } else {
        changed = p.pageSetup(window(), *chosen, environment);
    }
    if (changed) {
        printer_environment = environment;
        save_settings();
    }
    refresh();
}

void PrinterControl::setupFlow()
{
    FlowEditor editor(bstcode, &data());
    // The editor opens only if start() succeeds, and it works in the same session as this control.
    if (editor.start())
        editor.exec();
}

void PrinterControl::refresh()
{
    txtPrinter->setText(printer);
    // A tray of 0 or less is shown as an empty field.
    txtLade->setText(lade > 0 ? QString::number(lade) : QString());
    btSetupPrintFlow->setVisible(!bstcode.trimmed().isEmpty() && config().prtDocFlow);
}

} // namespace orv::printing
