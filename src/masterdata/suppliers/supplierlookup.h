// The supplier lookup: the suppliers by lookup name, number, phone, street, town and VAT number, ordinary
// suppliers first; a status list shows those out of use.
#pragma once

#include "controls/lookup.h"

class QComboBox;

namespace orv::masterdata::suppliers {

class SupplierLookup : public controls::LookupForm {
public:
    SupplierLookup();

    // "G": ordinary suppliers (status G or empty), "B": out of use, anything else: all.
    void setStatus(const QString& status);
    [[nodiscard]] QComboBox* statusList() const { return status_; }

    void accept() override;
    void cancel() override;

protected:
    void initVar() override;

private:
    QComboBox* status_ = nullptr;
};

} // namespace orv::masterdata::suppliers
