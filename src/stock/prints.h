// The counter's and the warehouse's prints: a cash ticket ("prttick"), the day's cash report ("prtkas"), the
// list of documents paid in cash ("prtkfak") and an inventory ("prtinv").
#pragma once

#include "printing/printform.h"

namespace orv::stock {

// What the four share: their typed choices.
class CounterPrint : public printing::PrintForm {
public:
    explicit CounterPrint(QString name);
    data::Record sel;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

class TicketPrint : public CounterPrint {
public:
    TicketPrint();
    QString sel_ticket;
    bool ok() override;

protected:
    bool init() override;
};

class CashReportPrint : public CounterPrint {
public:
    explicit CashReportPrint(QString name = QStringLiteral("prtkas"));
    ui::layout::Node selections() override;
    bool ok() override;
};

class CashInvoiceList : public CashReportPrint {
public:
    CashInvoiceList();
    bool ok() override;
};

class InventoryPrint : public CounterPrint {
public:
    InventoryPrint();
    ui::layout::Node selections() override;
    bool ok() override;

protected:
    bool init() override;
};

} // namespace orv::stock
