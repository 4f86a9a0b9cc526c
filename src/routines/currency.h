// Currency conversion: between the firm's base currency and any other at the rate valid on a date, the
// rate itself for a document header, conversion through the fixed euro rates of the currency table, and
// an amount in the second currency for printing. All results are exact decimals.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"

#include <QDate>
#include <functional>
#include <optional>

namespace orv::routines {

// The settings the conversions read; the caller fills them from the system settings.
struct CurrencySettings {
    QString munt; // ms_munt: code of the base currency
    QString muntafk; // ms_muntafk: its abbreviation, "EUR" or "BEF"
    QString munt2; // ms_munt2: code of the second currency
    QString muntafk2; // ms_muntafk2: its abbreviation
    QString muntbh; // ms_muntbh: code of the bookkeeping's currency
    bool euro = false; // ms_euro: the euro is the standard currency
    bool eurodos = false; // eurodos of the settings object: euro changeover in force
    bool boek = false; // the application's bookkeeping mode
};

// The rate row of a currency on a date.
struct RateRow {
    QString currency;
    QDate date;
    Decimal coef; // ks_coef: one unit in Belgian francs
    Decimal coef2; // ks_coef2: units per euro
};

// The settings as the system settings hold them (the euro as standard currency).
CurrencySettings systemCurrencySettings();

// A document's stored rate as its readers take it: a document made without a rate (0) counts 1 where the
// euro is the standard currency.
Decimal documentRate(const CurrencySettings& settings, const Decimal& rate);

// The row valid on the date: the latest on or before it, else the currency's earliest. None when the
// currency has no rows.
std::optional<RateRow> findRate(data::DataSession& session, const QDate& date, const QString& currency);

// The amount converted to the base (`toBase`) or from it with the rate row, rounded to 4 decimals; 0 when
// the coefficient needed is 0. No amount when the standard currency is invalid (the message has been
// shown).
std::optional<Decimal> PrMuntOmRek(data::DataSession& session, const CurrencySettings& settings, const RateRow& row,
                                   bool toBase, const Decimal& amount);
// The coefficient of the rate row that conversions use. None when the standard currency is invalid (the
// message has been shown).
std::optional<Decimal> PrMuntCoef(data::DataSession& session, const CurrencySettings& settings, const RateRow& row);

// The amount converted from the base into the currency, or into the base, at the rate of the date
// (today when empty), rounded to 4 decimals. An empty currency gives the amount unchanged. A currency
// without a usable rate gives 0, except the base currency, which gives the amount. No amount after an
// invalid-currency message.
std::optional<Decimal> PrMunt(data::DataSession& session, const CurrencySettings& settings, const QDate& date,
                              const QString& currency, const Decimal& amount, bool toBase = false);
// The same with the rate that findRate gave for the date and currency: a run over the amounts of one
// document looks it up once.
std::optional<Decimal> PrMunt(data::DataSession& session, const CurrencySettings& settings,
                              const std::optional<RateRow>& rate, const QString& currency, const Decimal& amount,
                              bool toBase);
// The rate of the currency on the date, for storing on a document header: 1 without a usable rate row.
std::optional<Decimal> PrMuntCoef(data::DataSession& session, const CurrencySettings& settings, const QDate& date,
                                  const QString& currency);

// The conversions of composition prices at today's rate: the base currency (or an empty code) gives the
// amount unchanged; a conversion without an amount gives 0.
Decimal toBase(data::DataSession& session, const CurrencySettings& settings, const QString& currency,
               const Decimal& amount);
Decimal fromBase(data::DataSession& session, const CurrencySettings& settings, const QString& currency,
                 const Decimal& amount);
Decimal convertCurrency(data::DataSession& session, const CurrencySettings& settings, const QString& from,
                        const QString& to, const Decimal& amount);
// toBase for a run over many amounts (a list): each currency's rate of today is looked up once.
std::function<Decimal(const QString& currency, const Decimal& amount)> toBaseToday(data::DataSession& session,
                                                                                   const CurrencySettings& settings);

// The fixed euro rate `mt_euro` of the currency (units per euro), 0 when unknown.
Decimal Euro(data::DataSession& session, const QString& currency);
// The amount converted through the fixed euro rate, from euro or to euro, rounded to 4 decimals. A
// currency without a euro rate shows "opgelet : eurokoers niet ingevuld bij munt <code>" and gives 0, an
// unknown currency 0.
Decimal Euro(data::DataSession& session, const QString& currency, const Decimal& amount, bool fromEuro = false);

// The amount of a document in one currency in another, through euro, rounded to 4 decimals.
Decimal PCMnt2Mnt(data::DataSession& session, const QString& documentCurrency, const QString& printCurrency,
                  const Decimal& amount);

// Whether a document in the currency also shows its amounts in the second currency.
bool Afdruk2Prijs(data::DataSession& session, const CurrencySettings& settings, const QString& currency);

// "(= <amount in the other currency> <abbreviation> )", at today's rate.
QString BerekMunt2(data::DataSession& session, const CurrencySettings& settings, const QString& currency,
                   const Decimal& amount, std::optional<int> decimals = std::nullopt);

} // namespace orv::routines
