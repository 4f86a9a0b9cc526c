// Small modal lists with a tick per row: the customer's e-mail addresses and contact persons that a mail
// or letter is meant for, and the documents a batch of events is about to produce; and the choice of a
// printer with its tray.
#pragma once

#include "platform/data/area.h"
#include "platform/ui/dialogs.h"

#include <QStringList>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace orv::printing {

// A dialog around a grid with a tick per row in one column (the rest is read-only text).
class TickDialog : public ui::Dialog {
public:
    TickDialog(const QString& name, const QStringList& headers, int tickColumn = 0);
    [[nodiscard]] QTableWidget* grid() const { return grid_; }
    void setRows(const std::vector<QStringList>& rows, bool ticked);
    [[nodiscard]] std::vector<bool> ticks() const;
    void setTick(int row, bool on);

private:
    QTableWidget* grid_ = nullptr;
    int tick_ = 0;
};

// "Email adressen <customer>": the addresses of the customer's own e-mail field and of its contacts that
// have one. The result is the ticked addresses joined by ";", empty after Cancel.
class CustomerEmailPicker : public TickDialog {
public:
    CustomerEmailPicker();
    struct Entry {
        QString name;
        QString email;
    };
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    void accept() override;
    void cancel() override;

protected:
    bool init() override;

private:
    std::vector<Entry> entries_;
};

// "Kontact personen <customer>": every contact of the customer. The result is the ticked names joined by
// ";", empty after Cancel.
class CustomerContactPicker : public TickDialog {
public:
    CustomerContactPicker();
    [[nodiscard]] const QStringList& names() const { return names_; }
    void accept() override;
    void cancel() override;

protected:
    bool init() override;

private:
    QStringList names_;
};

// "Uit te voeren events": the letters and lists a batch of events is about to produce, one row of the
// caller's cursor wrdEvents each (cur_print, cur_dossier, cur_event, cur_oms or cur_info, cur_doc). Ok keeps
// the marks as they stand (the user may take single rows out); "Annuleren" takes every mark away.
class EventSelectDialog : public TickDialog {
public:
    explicit EventSelectDialog(data::Area& events);
    void accept() override;
    void cancel() override;

private:
    data::Area& events_;
    std::vector<qint64> rows_;
};

// Shows the dialog modally over the cursor; nothing happens when it has no rows.
void confirmEvents(data::Area& events);

// "Printer setup": a printer and its tray. It opens on the printer choice at once, and its button "..." chooses
// again; each choice goes on to the printer's page set-up, where the tray is chosen. After every choice the
// dialog holds what the button last chose, so a first choice that is cancelled leaves no printer and tray 0.
// OK hands back printer and tray, Cancel no printer and tray 0.
class PrinterTrayChooser : public ui::Dialog {
public:
    PrinterTrayChooser();
    QString printer;
    int lade = 0;
    [[nodiscard]] QLineEdit* shown() const { return shown_; }
    // The printer button.
    void choose();
    void accept() override;
    void cancel() override;

protected:
    // Parameters: the printer and the tray to start from.
    bool init() override;

private:
    QLineEdit* shown_ = nullptr;
    QString chosen_; // what the button holds: the printer last chosen through it and its tray
    int chosenTray_ = 0;
    QString environment_;
};

struct PrinterAndTray {
    QString printer;
    int tray = 0;
};
// Lets the user choose a printer and tray; no printer and tray 0 after Cancel.
PrinterAndTray choosePrinterAndTray(const QString& printer = {}, int tray = 0);

// Open the pickers modally for a customer code; an unknown customer gives "Ongeldige klant" and an empty text.
QString pickCustomerEmails(const QString& customer);
QString pickCustomerContacts(const QString& customer);

} // namespace orv::printing
