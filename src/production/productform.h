// The form of the finished products ("keyboards"): the record with its general and info pages, and the
// component lines and customer tier prices, each line written to its table as it is left.
#pragma once

#include "framework/dataform.h"

namespace orv::framework {
class DetailGrid;
}

namespace orv::production {

class ProductForm : public framework::DataForm {
public:
    ProductForm();

    // Offers the component list to the product's orders that do not have it yet.
    void updateOrders();

protected:
    void initValues() override;
    void afterEdit() override;
    void afterNew() override;
    bool beforeSave() override;
    // A deleted product leaves its component, price and bin rows where they are.
    void deleteDetails(bool noStockUpdate) override;

private:
    // Shows a product whose bin was changed, chosen in its lookup; false when none was chosen.
    bool locateChangedBin();
    void articleChanged();
    // A bin line's quantity or price changed: its value, then the bin's.
    void binLineChanged();
    // The bin's residual value from its lines at the product's coefficient, each line to the cent.
    void binValue();
    void customerChanged();
    [[nodiscard]] bool browsing() const;

    framework::DetailGrid* components_ = nullptr;
    framework::DetailGrid* prices_ = nullptr;
    framework::DetailGrid* bins_ = nullptr;
    bool modif_ = false; // the bin value was recomputed during this edit
    bool oldGeldig_ = false;
    bool oldBew_ = false;
};

} // namespace orv::production
