// The rules of the cash register: a ticket's lines as document lines, its total in the standard currency and
// in the currency the customer pays in, the change, and the rows of
// the ticket print and of the day's cash report. No widgets.
#pragma once

#include "documents/fields.h"
#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "routines/currency.h"

#include <QDate>
#include <memory>
#include <optional>
#include <vector>

namespace orv::stock {

// The ticket lines f_kdpx as document lines: one kind, no sections.
const documents::LineFields& ticketLines();

// The register's name as a ticket stores it: the workstation's network name (before "#"), cut to the width
// of kh_pc, so that a long name still finds its own tickets.
QString registerName(const QString& workstation);
// This workstation's register name.
QString thisRegister();

// What the register's figures read from the settings.
struct TicketTerms {
    routines::CurrencySettings currency;
    int decimals = 2; // ms_prtdechoofd: the decimals of the ticket's totals
    QDate today;
};
TicketTerms ticketTerms();

// One line's amount including VAT: the quantity (0 counts as 1) times the unit price less the discount.
Decimal lineAmount(const data::Record& line);

// The totals of a ticket: the sum of its lines in the standard currency, and that sum in the ticket's currency.
struct TicketTotals {
    Decimal total;
    Decimal inCurrency;
};
TicketTotals ticketTotals(data::DataSession& session, const TicketTerms& terms, const std::vector<data::Record>& lines,
                          const QString& currency);
// The change in the standard currency for an amount received in the ticket's currency; none while nothing
// was received.
std::optional<Decimal> ticketChange(data::DataSession& session, const TicketTerms& terms, const QString& currency,
                                    const Decimal& received, const Decimal& total);
// Closes the ticket: writes kh_totbef, kh_totvv and (when something was received) kh_terug into the header
// record from the stored lines.
void closeTicket(data::DataSession& session, const TicketTerms& terms, data::Record& header,
                 const std::vector<data::Record>& lines);

// The rows of the ticket print: one per line with the header's fields and its currency's, in line order, and
// the line's amount in `bedrag`; a ticket without lines gives one row with blank line fields.
std::unique_ptr<data::Cursor> ticketPrintRows(data::Database& db, const QString& number,
                                              const QString& cursorName = QStringLiteral("sqlKassa"));

// The rows of the cash report: the tickets of the days, by date and number, each with its customer, staff
// member and currency; after each date's tickets one "TOTAAL" row per currency and payment kind used that day.
// With a register name only the tickets of that register.
std::unique_ptr<data::Cursor> cashReportRows(data::Database& db, const QDate& from, const QDate& to,
                                             const QString& onlyRegister = {},
                                             const QString& cursorName = QStringLiteral("sqlKasCur"));

} // namespace orv::stock
