// A small print form as a subject writes one: the sample invoice over a cursor of invoice lines, for the
// customer and the number of lines chosen on the form.
#pragma once

#include "platform/data/dictionary.h"
#include "printing/printform.h"

namespace orv::printing::test {

// The form's selection fields.
struct InvoiceSelection : data::TableDef {
    InvoiceSelection() : TableDef("tst_factuursel", "Selectie") { }
    data::TextField klant = text("klant", 6, "Klant");
    data::NumField lijnen = number("lijnen", 3, 0, "Lijnen");
};
const InvoiceSelection& invoiceSelection();

class InvoicePrint : public PrintForm {
public:
    explicit InvoicePrint(QString layout = QStringLiteral("invoice"));
    ui::layout::Node selections() override;
    bool ok() override;

    QString customer = QStringLiteral("K1043");
    int lines = 12;
    int printedMarks = 0; // documents marked printed: only after a print on paper that succeeded
};

// Adds the customers K1043 (Dutch) and K2001 (French) and the counter row "FAK" with its mail texts.
void addInvoiceData(data::DataSession& session, bool letterheadOnMail = true, bool archived = false);

} // namespace orv::printing::test
