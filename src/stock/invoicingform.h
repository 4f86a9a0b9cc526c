// "faktkas", the invoicing of the cash tickets of a period: every ticket not invoiced yet becomes part of an
// invoice to the counter customer, one invoice per currency and payment kind.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::stock {

class TicketInvoicingForm : public ui::Dialog {
public:
    TicketInvoicingForm();
    ~TicketInvoicingForm() override;
    data::Record sel;
    void accept() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::unique_ptr<data::DataSession> session_;
};

} // namespace orv::stock
