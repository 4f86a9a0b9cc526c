// The print forms of the sales documents on the document print base: "prtfak" prints a range of invoices or
// credit notes, "prtlvb" one delivery note, "prtherfk" a range of invoices or credit notes again from the
// invoice history. Each builds a document's print rows (documents.h) and hands them with the VAT table and
// its values to the layout.
#pragma once

#include "platform/data/dictionary.h"
#include "printing/printform.h"
#include "sales/print/documents.h"

class QLabel;

namespace orv::sales::print {

// The choices of a print form, declared as fields so that its boxes bind to them.
struct PrintChoiceFields : data::TableDef {
    PrintChoiceFields() : TableDef("_afdruk", "Afdrukkeuzes") { }
    data::NumField AfdArt = number("afdart", 1, 0, "Afdruk");
    data::BoolField pv_form = logical("pv_form", "'Voor waar en ..'");
    data::BoolField AfdPr = logical("afdpr", "Prijzen");
    data::DateField AfdDat = date("afddat", "Datum afdruk");
    data::TextField Soort = text("soort", 1, "Soort");
    data::TextField Tekst = text("tekst", 100, "Afdrukken tekst");
};
const PrintChoiceFields& printChoiceFields();

// What the three forms share: the choices, the hand-over of one document to the layout and its run.
class SalesPrintForm : public printing::PrintForm {
public:
    explicit SalesPrintForm(QString name);

    data::Record choices; // of printChoiceFields()
    PrintSettings settings;

    [[nodiscard]] PrintChoices printChoices() const;
    // The layout's values, tables and routines for one document, then the print run on its cursor. True
    // only when the output was made.
    bool printDocument(const DocumentPrint& print, CursorKind kind, const QString& numberName, const QString& number,
                       const QString& tableName, const QHash<QString, Value>& extra = {});

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
    // The customer's preferences for the formula box and, with `copiesToo`, the number of copies.
    void takeCustomer(const QString& customer, bool copiesToo);
    // The choices and settings as a new form starts with them.
    void startChoices();
};

// "Afdrukken Facturen": invoices or credit notes of the kind of the invoice form opened last.
class InvoicePrintForm : public SalesPrintForm {
public:
    InvoicePrintForm();
    ui::layout::Node selections() override;
    bool ok() override;

    QString kind; // "F" or "K"
    QString sel_vanfak, sel_totfak;

protected:
    bool init() override;
    bool renew() override;

private:
    // What this form sets and chooses as it starts, over what every sales print form starts with.
    void startInvoiceChoices();
};

// "Afdrukken leveringsbon": one delivery note.
class DeliveryNotePrintForm : public SalesPrintForm {
public:
    DeliveryNotePrintForm();
    ui::layout::Node selections() override;
    bool ok() override;

    QString LvbNr;

protected:
    bool init() override;
};

// "Herafdrukken Facturen": a copy of invoices or credit notes from the history.
class HistoryPrintForm : public SalesPrintForm {
public:
    HistoryPrintForm();
    ui::layout::Node selections() override;
    bool ok() override;

    QString kind = QStringLiteral("F");
    QString sel_vanfak, sel_totfak;
    // Takes the kind of the combo: the labels and the boxes' documents follow it.
    void chooseKind(const QString& kind);

protected:
    bool init() override;

private:
    void fromNumberChanged();
    QLabel* fromLabel_ = nullptr;
    QLabel* toLabel_ = nullptr;
};

} // namespace orv::sales::print
