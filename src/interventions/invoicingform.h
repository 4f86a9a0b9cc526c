// "Facturatie van interventiefiche": the customer, currency, standard VAT code, payment terms, account and
// fiscal representation of the invoice that OK makes of a closed-out sheet. Opened with the sheet's customer
// and number; answers true when an invoice was made, which it then shows (and prints, when asked).
#pragma once

#include "interventions/invoicing.h"
#include "platform/data/record.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::interventions {

class InterventionForm;

class SheetInvoicingForm : public ui::Dialog {
public:
    SheetInvoicingForm();
    ~SheetInvoicingForm() override;

    void accept() override;
    void cancel() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void customerChosen();
    std::unique_ptr<data::DataSession> own_;
    data::DataSession* session_ = nullptr;
    InterventionForm* sheetForm_ = nullptr;
    data::Record sel_;
    QString customer_;
    QString account_;
    QString sheet_;
};

} // namespace orv::interventions
