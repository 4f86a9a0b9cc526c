// The order lookup "Opzoeken orders": customer orders by name, number or finished product, the open ones only
// while "Enkel openstaande" is ticked, as it is when the lookup opens.
#pragma once

#include "controls/lookup.h"

namespace orv::ui {
class CheckBox;
}

namespace orv::controls {

class OrderLookup : public LookupForm {
public:
    OrderLookup();

    [[nodiscard]] ui::CheckBox* openOnlyBox() const { return openBox_; }
    [[nodiscard]] bool openOnly() const { return openOnly_; }

protected:
    void initVar() override;

private:
    // The name, number and product columns order by the open orders' tags or by all orders'; the list goes
    // to the name column and seeks what was typed so far.
    void applyOpenOnly();

    ui::CheckBox* openBox_ = nullptr;
    bool openOnly_ = true;
};

// The definition of the order lookup.
LookupDef orderLookupDef();

} // namespace orv::controls
