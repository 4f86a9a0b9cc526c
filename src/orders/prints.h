// The prints of the product orders: the order confirmations ("prtord2") and the numbered bar-code labels of
// one order ("order_printetiket").
#pragma once

#include "platform/data/record.h"
#include "printing/listprint.h"

namespace orv::orders {

class ConfirmationPrint : public printing::ListPrintForm {
public:
    ConfirmationPrint();
    bool ok() override;
    data::Record choices;
    QString klant;
    QString vanorder;
    QString totorder;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

class LabelPrint : public printing::ListPrintForm {
public:
    LabelPrint();
    bool ok() override;
    data::Record choices;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void kindChosen();
};

} // namespace orv::orders
