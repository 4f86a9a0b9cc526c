// The print "kivklantlog_print" of one customer's log, of every kind or of one, in date order. Opened with
// the customer's code.
#pragma once

#include "printing/listprint.h"

namespace orv::masterdata::customers {

class CustomerLogPrint : public printing::ListPrintForm {
public:
    CustomerLogPrint();
    QString sel_klant; // the customer
    QString sel_type; // the kind of line; empty for all
    bool ok() override;

protected:
    bool init() override;
};

} // namespace orv::masterdata::customers
