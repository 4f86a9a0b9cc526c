// "Opzoeken klanten" (serklt): the customers in a grid, narrowed to one customer status, found by typing
// in the lookup-name, number or VAT-number column; the info text of the current customer beside it.
#pragma once

#include "controls/lookup.h"
#include "platform/data/area.h"

class QComboBox;
class QLineEdit;

namespace orv::masterdata::customers {

class CustomerLookup : public controls::LookupForm {
public:
    CustomerLookup();
    [[nodiscard]] QComboBox* status() const { return status_; }
    [[nodiscard]] QLineEdit* info() const { return info_; }
    // Shows the customers of a status of the list: G, P, B, R, N, T, "1" (ordinary and prospects), A (all).
    void showStatus(const QString& code);

    void accept() override;
    void cancel() override;

protected:
    void initVar() override;

private:
    void showInfo();
    QComboBox* status_ = nullptr;
    QLineEdit* info_ = nullptr;
    data::Filter callerFilter_; // the caller's or user's filter, which every status keeps
};

} // namespace orv::masterdata::customers
