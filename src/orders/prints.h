// The prints of the product orders: the order confirmations ("prtord2"), the single-order print ("prtord")
// and the numbered bar-code labels of one order ("order_printetiket").
#pragma once

#include "platform/data/record.h"
#include "printing/listprint.h"
#include "printing/printform.h"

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

// "Afdrukken Klantenorders": each order of a customer not printed yet, or one order, or every order not printed
// yet, one print run per order; an order whose run reached the printer is marked printed.
class OrderPrint : public printing::PrintForm {
public:
    OrderPrint();
    QString ordernr;
    QString klantnr;
    bool ok() override;

protected:
    bool init() override;
    ui::layout::Node selections() override;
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
