// The prints of the intervention sheets: one sheet for the customer to sign ("prtinvf") and the list of
// sheets by start date and status ("prtintv").
#pragma once

#include "platform/data/record.h"
#include "printing/printform.h"

namespace orv::interventions {

class SheetPrint : public printing::PrintForm {
public:
    SheetPrint();
    ui::layout::Node selections() override;
    bool ok() override;

    QString number;

protected:
    bool init() override;
};

class SheetListPrint : public printing::PrintForm {
public:
    SheetListPrint();
    ui::layout::Node selections() override;
    bool ok() override;

    data::Record sel;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

} // namespace orv::interventions
