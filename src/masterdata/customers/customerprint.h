// The customer print "prtklt2": a customer list or address labels of the customers that meet the
// selection, per customer or per contact ("Tellen" counts them); the sheet of one customer, with its
// delivery addresses and contacts when asked; and the mailing file, a flat spreadsheet.
#pragma once

#include "masterdata/customers/selection.h"
#include "printing/listprint.h"

namespace orv::masterdata::customers {

class CustomerPrint : public printing::ListPrintForm {
public:
    CustomerPrint();

    // The selection values, one set for every page.
    QString land, typeklant, typeklant2, soortklant = QStringLiteral("G"), agent, taal, postnr, gem, sector;
    QString intresses;
    int intresses_selectie = 1;
    bool afdkp = false; // one row per contact
    bool sel_titel = false; // print forms of address
    QString sel_tav; // fixed text for the attention of a person
    bool mailingon = false; // mailing file: only contacts marked for mailing
    QString klant; // the customer of the sheet; the code the form was opened with
    bool sel_klantfiche_leveringsadressen = false, sel_klantfiche_kontactpersonen = false;

    [[nodiscard]] CustomerSelection selection() const;
    // The number of rows the current list kind would print.
    int count();
    // "Tellen": shows the count.
    void showCount();

    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

protected:
    bool init() override;

private:
    std::unique_ptr<data::Area> cursor();
    bool printSheet();
};

} // namespace orv::masterdata::customers
