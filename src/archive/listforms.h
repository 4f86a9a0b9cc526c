// The archive's lists: "digitaal_archief_controlelijst" prints the logged documents of a period that the
// store does not hold; "quorvelprint" prints, for purchase invoices or dispatch notes in the store, the
// numbers missing from each numbering or an overview of all numbers.
#pragma once

#include "archive/connector.h"
#include "archive/fields.h"
#include "printing/listprint.h"

namespace orv::archive {

class CheckListPrint : public printing::ListPrintForm {
public:
    CheckListPrint();
    data::Record sel;
    std::unique_ptr<ArchiveConnector> digitaal_archief;
    bool ok() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

class NumberListPrint : public printing::ListPrintForm {
public:
    NumberListPrint();
    data::Record sel;
    bool ok() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

} // namespace orv::archive
