// The prints of the hours: the attendance list "prturen" (or the days not worked), the productivity check
// "prtkuren" and the post-calculation of a project "prtpj".
#pragma once

#include "printing/listprint.h"
#include "printing/printform.h"

#include <QDate>

namespace orv::hours {

class HoursPrint : public printing::PrintForm {
public:
    HoursPrint();
    ui::layout::Node selections() override;
    bool ok() override;

    QString pv_prpers; // the worker; empty for all
    QDate pv_prdatvan, pv_prdattot;
    QString pv_uren; // handed to the layout as typed
    bool notWorked = false;
};

class ProductivityPrint : public printing::PrintForm {
public:
    ProductivityPrint();
    ui::layout::Node selections() override;
    bool ok() override;

    QDate from, to;
};

class ProjectPrint : public printing::ListPrintForm {
public:
    ProjectPrint();
    bool ok() override;

    QString project;

protected:
    bool init() override;
};

} // namespace orv::hours
