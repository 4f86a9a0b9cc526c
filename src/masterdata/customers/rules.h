// The rules of the customer master, without screens: what keeps a customer from being deleted, what goes
// with it, what a copy takes along, the VAT-number checks against the other customers, the five-year
// turnover and the renumbering of documents after customers got new numbers.
#pragma once

#include "platform/base/decimal.h"
#include "routines/checks.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::masterdata::customers {

// Why the customer cannot be deleted: still invoices not transferred, older orders, delivery notes, or
// postings in the book year `bookYear` or one of the five before it. Empty when it can.
QString deleteRefusal(data::DataSession& s, const QString& code, const QString& bookYear);

// Deletes what goes with a deleted customer: its invoice-history lines, delivery addresses, contacts and
// special prices. Visits, log lines and attached files stay.
void deleteDependents(data::DataSession& s, const QString& code);

// Copies the delivery addresses and the contacts of one customer to another, codes unchanged.
void copyDependents(data::DataSession& s, const QString& from, const QString& to);

// What the VAT and phone checks need of the customer table and the screen.
routines::CustomerChecks customerChecks(data::DataSession& s);

// The turnover of one calendar year, from the bookkeeping's sales journal rows.
struct YearTurnover {
    int year = 0;
    Decimal total;
    Decimal invoices;
    Decimal credits; // negative
    Decimal creditShare; // credit notes as a percentage of invoices, 2 decimals
};
// The current year of `today` and the four before it, newest first.
std::vector<YearTurnover> turnover(data::DataSession& s, const QString& code, const QDate& today);
// Credit notes as a percentage of invoices: 100 when there are credit notes and no invoices, 0 without
// credit notes.
Decimal creditShare(const Decimal& invoices, const Decimal& credits);

// Moves the documents that still carry a customer's former number (kl_oudnr) to its present number:
// projects, invoice-history lines, older orders, delivery notes and invoices, with the customer's name
// where the document keeps one. Each row moves at most once, by the number it carried at the start; the
// first customer in table order with a former number takes its documents. One transaction: on an error
// nothing changes and the error is thrown. `step` is told after each customer. Returns the number of
// customers with a former number.
int renumber(data::DataSession& s, const std::function<void(int done, int count)>& step = {});

} // namespace orv::masterdata::customers
