// The prints of the customer orders for production: the order lists ("prtordls"), and the production
// sheet of an order over a range or a list of orders ("prtprod2") and in its older form ("prtprod").
#pragma once

#include "platform/data/record.h"
#include "printing/docrange.h"
#include "printing/listprint.h"

namespace orv::production {

class OrderListPrint : public printing::ListPrintForm {
public:
    OrderListPrint();
    bool ok() override;

    data::Record choices;
    QString keyboard; // the product of lists 1, 2, 5 and 7
    QString klantnr; // the customer of lists 1, 2, 5 and 7
    QString order2; // the blanket order of the call-off list
    data::Record followChoices; // the choices of the component follow-up
    QString followOrder; // the one order of the component follow-up

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

class ProductionSheetPrint : public printing::DocRangePrintForm {
public:
    ProductionSheetPrint();
    bool afdruk(const QString& number) override;
};

class OlderSheetPrint : public printing::ListPrintForm {
public:
    OlderSheetPrint();
    bool ok() override;

    QString vanorder;
    QString totorder;

protected:
    bool init() override;
};

} // namespace orv::production
