// The older customer form "kivklant": six pages (general data, commercial data, invoicing, delivery
// addresses, contacts, note) straight on the customer table, an action menu into the customer's
// documents, and the button "Bellen" that dials the customer's phone number through a modem. Beside it the
// older customer lookup "kivzoekklant": every customer, six columns, no status choice.
#pragma once

#include "controls/lookup.h"
#include "framework/dataform.h"
#include "masterdata/customers/dialler.h"

namespace orv::framework {
class DetailGrid;
class PageFrame;
} // namespace orv::framework

namespace orv::masterdata::customers {

class OlderCustomerForm : public framework::DataForm {
public:
    OlderCustomerForm();
    ~OlderCustomerForm() override;

    [[nodiscard]] Dialler& dialler() { return dialler_; }
    // The button "Bellen" / "Opnemen"; a port that fails goes to the form's error handling.
    void dial();
    [[nodiscard]] framework::DetailGrid& addresses() const { return *addresses_; }
    [[nodiscard]] framework::DetailGrid& contacts() const { return *contacts_; }

protected:
    bool init() override;
    void initValues() override;
    void afterEdit() override;

private:
    void buildForm();
    bool vatNumberValid(const QString& number);
    framework::PageFrame* frame_ = nullptr;
    framework::DetailGrid* addresses_ = nullptr;
    framework::DetailGrid* contacts_ = nullptr;
    Dialler dialler_;
};

class OlderCustomerLookup : public controls::LookupForm {
public:
    OlderCustomerLookup();
};

} // namespace orv::masterdata::customers
