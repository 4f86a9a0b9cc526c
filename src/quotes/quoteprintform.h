// "Afdruk offertes": one quote printed with the layout "offerte", in the quote's language.
#pragma once

#include "platform/data/record.h"
#include "printing/printform.h"

namespace orv::quotes {

// The choices of the quote print, declared as fields so that its boxes bind to them.
struct QuotePrintFields : data::TableDef {
    QuotePrintFields() : TableDef("_offerteafdruk", "Afdruk offertes") { }
    data::TextField nummer = text("nummer", 8, "Nummer offerte");
    data::DateField datum = date("datum", "Datum offerte");
};
const QuotePrintFields& quotePrintFields();

// The routine Kt(Dutch, French, English, German) of the layouts: the text in the language (N, F, E, D),
// the Dutch one when the language has none.
report::ScriptEvaluator::Routines textsIn(const QString& language);

class QuotePrintForm : public printing::PrintForm {
public:
    QuotePrintForm();
    data::Record choices; // of quotePrintFields()

protected:
    bool init() override;
    ui::layout::Node selections() override;
    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

} // namespace orv::quotes
