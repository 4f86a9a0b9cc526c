// A data-entry form with a toolbar of its own at its top, for the interface in which the shared
// navigation toolbar is hidden. Its toolbar is set up only from interface version 6.0 on.
#pragma once

#include "framework/dataform.h"

class QToolBar;

namespace orv::framework {

class DataFormV6 : public DataForm {
public:
    using DataForm::DataForm;

    // The interface version of the form; below 6.0 the form has no toolbar.
    Decimal versie = Decimal::of("6.0");
    [[nodiscard]] QToolBar* toolbar() const { return toolbar_; }

protected:
    // The data-entry form's own start first (rights, the record to show), then the toolbar: a separator
    // and "Edit", which starts editing the record shown.
    bool init() override;

private:
    QToolBar* toolbar_ = nullptr;
};

} // namespace orv::framework
