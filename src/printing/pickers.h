// Small modal lists with a tick per row: the customer's e-mail addresses and contact persons that a mail
// or letter is meant for, and the documents a batch of events is about to produce.
#pragma once

#include "platform/ui/dialogs.h"

#include <QStringList>
#include <vector>

class QTableWidget;

namespace orv::printing {

// A dialog around a grid whose first column holds a tick per row (the rest is read-only text).
class TickDialog : public ui::Dialog {
public:
    TickDialog(const QString& name, const QStringList& headers);
    [[nodiscard]] QTableWidget* grid() const { return grid_; }
    void setRows(const std::vector<QStringList>& rows, bool ticked);
    [[nodiscard]] std::vector<bool> ticks() const;
    void setTick(int row, bool on);

private:
    QTableWidget* grid_ = nullptr;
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

// Open the pickers modally for a customer code; an unknown customer gives "Ongeldige klant" and an empty text.
QString pickCustomerEmails(const QString& customer);
QString pickCustomerContacts(const QString& customer);

} // namespace orv::printing
