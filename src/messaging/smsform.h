// "kivformsms": sends a text message to a customer's mobile phone through the gateway's drop folder,
// optionally from a standard text and with a vehicle's number plate. Opened with (number plate, customer
// name, customer code), each may be empty.
#pragma once

#include "messaging/fields.h"
#include "messaging/sms.h"
#include "platform/ui/dialogs.h"

namespace orv::messaging {

class SmsForm : public ui::Dialog {
public:
    SmsForm();
    data::Record sel;
    QString sel_klant;
    QString sms_code;
    QString sel_nummerplaat;

    void accept() override;
    // "Wijzigen": the mobile number into the customer.
    void storeGsm();
    // The customer's name and mobile number; the standard text's title and text.
    void takeCustomer();
    void takeStandardText();
    [[nodiscard]] SmsDraft draft() const;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void focusOn(const QString& what);
};

// Reads the gateway's answers every sysvar.sms_interval milliseconds (when set) while the session runs.
void startSmsStatusTimer();

} // namespace orv::messaging
