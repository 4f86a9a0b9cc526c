// The invoicing of cash tickets: the tickets of a period not yet invoiced become invoices for the cash
// customer, one per currency and payment kind, one line per run of lines of one VAT code of a ticket, at
// amounts without VAT. The list of the invoices paid in cash reads them back with the day's totals.
// No widgets.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "routines/prices.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace orv::stock {

// What the invoicing reads from the settings.
struct InvoicingTerms {
    QString cashCustomer; // ms_kasklt
    QString cashAccount; // ms_kasimp, ms_imp when empty
    QString account; // ms_imp
    QString defaultVat; // ms_btw
    routines::VatTable vat;
    routines::CurrencySettings currency;
    QDate today;
};
InvoicingTerms invoicingTerms();

// One group of a ticket's lines: a run of lines of one VAT code, its amount without VAT in the ticket's
// currency.
struct TicketGroup {
    QDate date;
    QString ticket;
    QString currency;
    Decimal amount;
    QString vat;
    QString register_;
    int payment = 1;
};

struct InvoicingRun {
    QStringList invoices; // the invoice numbers made, in order
    QStringList invoiced; // the tickets marked
    QStringList passedOver; // tickets locked (still being entered) or in a currency without a rate
};

// Invoices the tickets dated from `from` to `to` that are not invoiced yet (only those of `onlyRegister` when
// given). Each ticket is taken under its record lock and tested again under it; a ticket held elsewhere, or
// in a foreign currency without a rate, is passed over and stays uninvoiced. Drawing the invoice numbers,
// marking the tickets and writing the invoices is one transaction: a failure leaves every ticket uninvoiced,
// no invoice and no invoice number used.
InvoicingRun invoiceTickets(data::DataSession& session, const InvoicingTerms& terms, const QDate& from, const QDate& to,
                            const QString& onlyRegister = {});

// The rows of the list of documents paid in cash dated from `from` to `to` (only those of the register when
// given, by its whole or its cut name): the cash kept is at most the total, a credit note counts negative,
// and after each date's documents one "TOTAAL" row per currency and payment kind.
std::unique_ptr<data::Cursor> cashInvoiceRows(data::Database& db, const QDate& from, const QDate& to,
                                              const QString& onlyRegister = {},
                                              const QString& cursorName = QStringLiteral("sqlKasCur"));

} // namespace orv::stock
