// The rules of the code tables, without screens: new codes of the basic-parameters pages, the delete
// rules (a code that a live row still holds cannot go), currencies with their exchange rates, and the
// due date under payment terms.
#pragma once

#include "platform/data/database.h"
#include "routines/dates.h"

#include <QDate>
#include <optional>
#include <vector>

namespace orv::masterdata {

// The message of a delete refused by a delete rule.
extern const QString kStillReferenced;

// The code a new row of a code table gets on the basic-parameters form: the highest numeric code of all
// rows, deleted ones included (a deleted code is blocked until packing), plus 20, as 6 digits.
QString nextCode(data::Database& db, const data::TableDef& table, int codeField);

// A field of another table that holds a code of a code table.
struct Reference {
    const data::TableDef* table = nullptr;
    int field = -1;
};
// The fields that hold the codes of a code table (empty: no delete rule).
std::vector<Reference> referencesOf(const data::TableDef& codeTable);
// Whether a row that is not deleted holds the code in one of those fields.
bool codeInUse(data::Database& db, const data::TableDef& codeTable, const QString& code);

// --- accounts ---

// Whether the bookkeeping still uses an account: a VAT code or a financial journal books on it, or it was
// posted in one of the eleven bookkeeping years up to the current one (`currentYear` empty: none looked at).
bool accountInUse(data::Database& db, const QString& account, const QString& currentYear);
// The fiscal class of a new account from its number: 7 "O", 6 "K", 1 "P", anything else "A".
QString fiscalClassOf(const QString& account);

// --- currencies ---

// Whether a currency may not be deleted: it has rates, it is the standard, second or bookkeeping
// currency of the settings, or a customer, supplier, article, supplier article or document holds it.
bool currencyInUse(data::Database& db, const QString& key);
// The currencies (record numbers) other than `except` whose code is `code`.
std::vector<qint64> currenciesWithCode(data::Database& db, const QString& code, qint64 except = 0);

// An exchange rate of a currency as the rate lists show it.
struct Rate {
    qint64 recno = 0;
    QDate date;
    Decimal euro; // ks_coef2: units of the currency per euro
};
// The rates of a currency, newest date first (rates of one date in the order stored).
std::vector<Rate> ratesOf(data::Database& db, const QString& key);
// Stores a rate from that date on (ks_coef 0).
void addRate(data::Database& db, const QString& key, const QDate& from, const Decimal& euro);
void deleteRate(data::Database& db, qint64 recno);

// What the rate-entry dialog hands back: a rate of 0 stores nothing.
struct RateEntry {
    QString key;
    QDate date;
    Decimal euro;
    Decimal bef;
};
RateEntry& rateEntry();
// Opens the rate-entry dialog for a currency and stores the rate entered; true when one was stored.
bool enterRate(data::Database& db, const QString& key, const QString& code);

// --- payment terms ---

// The terms of a code as the due date needs them.
std::optional<routines::PaymentTerms> paymentTerms(data::Database& db, const QString& code);
// The due date of a document of that date under the terms.
QDate dueDate(data::Database& db, const QString& code, const QDate& documentDate);

} // namespace orv::masterdata
