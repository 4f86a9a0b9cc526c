// The invoice of a closed-out intervention sheet, without widgets: a new invoice of the series "FAK" with one
// section, a text line naming the sheet, an empty line and one line per material line, written with the
// sheet's status "Verwerkt" in one transaction under the sheet's lock, so that a sheet is invoiced once.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "routines/currency.h"

#include <QDate>
#include <QString>

namespace orv::interventions {

// What the invoicing reads from the settings.
struct InvoicingSettings {
    QString standardCurrency; // ms_munt
    QString vat; // ms_btw
    QString account; // ms_imp
    routines::CurrencySettings currency;
    QDate today;
    static InvoicingSettings fromSystem();
};

// The choices of the invoicing dialog.
struct InvoiceChoice {
    QString customer;
    QString currency;
    QString vat; // the standard VAT code of the invoice
    QString paymentTerms;
    QString account;
    bool fiscal = false; // fiscal representation: the material lines take VAT code "B"
    Decimal fiscalRate;
    bool directPrint = true;
};

// The dialog's start values for the sheet's customer (empty when it does not exist).
InvoiceChoice startChoice(data::DataSession& session, const InvoicingSettings& settings, const QString& customer);
// The payment terms of a customer; empty when it does not exist.
QString paymentTermsOf(data::DataSession& session, const QString& customer);

struct InvoiceOutcome {
    QString invoice; // the number made; empty when refused
    QString refusal; // why nothing was made
    [[nodiscard]] bool made() const { return !invoice.isEmpty(); }
};

// Invoices the sheet. Refused, with nothing written and no number drawn: a customer that does not exist, a
// currency other than the firm's own without a rate, a sheet that another workstation holds, a sheet that
// is not closed out (or was invoiced meanwhile). A lock the session holds on the sheet already (its form
// edits it) is used and kept. `edited`: the sheet as its form holds it, written with the status "Verwerkt"
// (its status is the one that must be closed out); without it the stored sheet is.
InvoiceOutcome invoiceSheet(data::DataSession& session, const InvoicingSettings& settings, const QString& sheet,
                            const InvoiceChoice& choice, const data::Record* edited = nullptr);

// The texts of the refusals.
inline const QString notClosedOut
    = QStringLiteral("Enkel interventiefiches die uitgeboekt, en niet gefactureerd zijn kunnen worden gefactureerd !");
inline const QString sheetHeld
    = QStringLiteral("Deze interventiefiche wordt momenteel gewijzigd op een andere werkpost !");

} // namespace orv::interventions
