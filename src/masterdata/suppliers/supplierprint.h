// The supplier prints: "prtlev", a supplier list, supplier labels or the sheet of one supplier with its
// contacts, the print form of the supplier form; and "prtlev2", the older list or labels with fewer
// selections.
#pragma once

#include "printing/listprint.h"

namespace orv::masterdata::suppliers {

class SupplierPrint : public printing::ListPrintForm {
public:
    SupplierPrint();

    // The selections (the list and the labels share them) and the supplier of the sheet.
    QString land, taal, postnr, gemeente, levtype;
    QString sel_status = QStringLiteral("G");
    QString lev;

    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

protected:
    bool init() override;

private:
    QStringList blankSheet_; // the blank values a sheet without supplier added
};

class SupplierPrintOld : public printing::PrintForm {
public:
    SupplierPrintOld();

    QString sland, staal, spostnr, gem;
    QString svolgorde = QStringLiteral("Naam");
    bool etiketten = false;

    bool ok() override;
    ui::layout::Node selections() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

} // namespace orv::masterdata::suppliers
