/*
 * Converts amounts between the base currency and other currencies, and formats an amount's
 * counterpart in a second currency. PrMunt leads the dated path: findRate picks a row of koersen
 * for the day, ruleFor decides which of its two coefficients applies, and convert multiplies or
 * divides. An empty result means the base currency setting is unusable, while a missing rate gives
 * 0; toBase, fromBase and BerekMunt2 turn both into 0. The Euro functions and PCMnt2Mnt take a
 * separate path through the undated rate in mntpx.
 */
#include "routines/currency.h"

#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "routines/areaguard.h"
#include "routines/ownarea.h"
#include "routines/report.h"
#include "schema/codes.h"

#include <map>
#include <memory>

namespace orv::routines {

CurrencySettings systemCurrencySettings()
{
    const auto& s = session::msys();
    CurrencySettings c;
    c.munt = s[session::ms.ms_munt];
    c.muntafk = s[session::ms.ms_muntafk];
    c.munt2 = s[session::ms.ms_munt2];
    c.muntafk2 = s[session::ms.ms_muntafk2];
    c.muntbh = s[session::ms.ms_muntbh];
    // Fixed rather than read from the settings: with it documentRate turns a zero rate into 1, and
    // Afdruk2Prijs accepts a second currency without looking at its rate.
    c.euro = true;
    c.eurodos = session::sysvar()[session::sv.eurodos];
    c.boek = session::app().boek;
    return c;
}

// A rate of 0 becomes 1, so that multiplying or dividing by it leaves the amount as it is; without
// `euro` the 0 goes back to the caller.
Decimal documentRate(const CurrencySettings& settings, const Decimal& rate)
{
    return rate.isZero() && settings.euro ? Decimal(1) : rate;
}

using data::DataSession;
using schema::koersen;
using schema::mntpx;

namespace {

// Which coefficient converts: ks_coef (a franc base) or ks_coef2 (a euro base).
enum class Rule { Franc, Euro, Invalid };

// Used for abbreviations such as BEF and EUR, where case doesn't count. Currency codes are
// compared after trimming only, so there case does count.
QString same(const QString& s)
{
    return text::upper(text::trim(s));
}

std::optional<data::Record> currencyRow(DataSession& session, const QString& code)
{
    detail::CallerArea caller(session);
    auto& area = detail::ownArea(session, mntpx);
    return detail::findRow(area, mntpx.munt, text::trim(code));
}

// Without `eurodos` the row itself helps decide; with it only the abbreviation of the base does,
// taken from the invoicing settings or, with `boek`, from the bookkeeping currency's row in mntpx.
// In that mode an abbreviation other than BEF or EUR is refused with a message instead of being
// given a default.
Rule ruleFor(DataSession& session, const CurrencySettings& settings, const RateRow& row)
{
    if (!settings.eurodos) {
        // Rate screens fill only the euro coefficient: a base other than the franc then converts by it.
        if (row.coef.isZero() && same(settings.muntafk) != QStringLiteral("BEF"))
            return Rule::Euro;
        // Also reached with a zero franc coefficient when the base is BEF; convert then reports
        // NoRate.
        return Rule::Franc;
    }
    QString abbreviation;
    if (!settings.boek) {
        abbreviation = same(settings.muntafk);
        if (abbreviation != QStringLiteral("BEF") && abbreviation != QStringLiteral("EUR")) {
            showMessage(QStringLiteral("Ongeldige standaardmunt facturatie"));
            return Rule::Invalid;
        }
    } else {
        const auto bookkeeping = currencyRow(session, settings.muntbh);
        if (!bookkeeping) {
            showMessage(QStringLiteral("Onbekende standaardmunt boekhouding"));
            return Rule::Invalid;
        }
        abbreviation = same((*bookkeeping)[mntpx.mt_munt]);
        if (abbreviation != QStringLiteral("BEF") && abbreviation != QStringLiteral("EUR")) {
            showMessage(QStringLiteral("Ongeldige standaardmunt boekhouding"));
            return Rule::Invalid;
        }
    }
    return abbreviation == QStringLiteral("BEF") ? Rule::Franc : Rule::Euro;
}

// Keeps a missing rate apart from an invalid base, because PrMunt may still fall back on the
// amount itself for the first but not for the second.
struct Converted {
    enum Status { Done, NoRate, Invalid } status = Done;
    Decimal amount;
};

Converted convert(DataSession& session, const CurrencySettings& settings, const RateRow& row, bool toBase,
                  const Decimal& amount)
{
    const Rule rule = ruleFor(session, settings, row);
    if (rule == Rule::Invalid)
        return {Converted::Invalid, {}};
    const Decimal& coef = rule == Rule::Franc ? row.coef : row.coef2;
    // Besides reporting the missing rate, this keeps the division below from dividing by zero.
    if (coef.isZero())
        return {Converted::NoRate, {}};
    // A franc coefficient is base units per foreign unit, a euro coefficient foreign units per
    // base unit. To the base, 100 at a franc coefficient of 40 gives 100 * 40 = 4000, and at a
    // euro coefficient of 1.25 gives 100 / 1.25 = 80; from the base the operations swap, so 80 *
    // 1.25 = 100 again.
    const bool multiply = (rule == Rule::Franc) == toBase;
    return {Converted::Done, (multiply ? amount * coef : amount / coef).round(4)};
}

bool isBase(const CurrencySettings& settings, const QString& currency)
{
    return text::trim(currency) == text::trim(settings.munt);
}

} // namespace

// Takes the latest rate on or before the day, else the earliest one after it. With rates on 1, 5
// and 9 March, 6 March gets the rate of the 5th, 20 March that of the 9th and 28 February that of
// the 1st. An invalid date counts as today. The returned row carries its own date, which can
// differ from the one asked for.
std::optional<RateRow> findRate(DataSession& session, const QDate& date, const QString& currency)
{
    detail::CallerArea caller(session);
    auto& area = detail::ownArea(session, koersen);
    const QString code = text::trim(currency);
    const QDate day = date.isValid() ? date : clock::today();
    area.setOrder(koersen.MntDat.index);
    // The index key is the code padded to the full field width, followed by the date segment.
    // Without the padding the date would not line up with its place in the key for shorter codes.
    const auto keyOn = [&](const QDate& d) {
        return text::padRight(code, koersen.ks_munt.def().width)
            + data::keys::segmentText(koersen.ks_dat.def(), false, Value(d));
    };
    // A seek can land on the neighbouring currency in the index, so each position is checked
    // before its row is used.
    auto ofCurrency = [&] { return !area.eof() && !area.bof() && area[koersen.ks_munt] == code; };
    // The currency's last rate is mostly the one of the day; a currency without rates has none.
    if (!area.seekLast(keyOn(QDate(9999, 12, 31))) || !ofCurrency())
        return std::nullopt;
    if (area[koersen.ks_dat] > day && (!area.seekLast(keyOn(day)) || !ofCurrency()))
        area.seek(keyOn(day), false); // none on or before the day: the first one after it
    else if (area[koersen.ks_dat] == day)
        area.seek(keyOn(day), false); // of several rates of the day, the first entered
    std::optional<data::Record> row;
    if (ofCurrency())
        row = area.current();
    if (!row)
        return std::nullopt;
    return RateRow {code, (*row)[koersen.ks_dat], (*row)[koersen.ks_coef], (*row)[koersen.ks_coef2]};
}

// Unlike PrMunt, this has no fallback for the base currency: a zero coefficient gives 0 whatever
// the currency.
std::optional<Decimal> PrMuntOmRek(DataSession& session, const CurrencySettings& settings, const RateRow& row,
                                   bool toBase, const Decimal& amount)
{
    const Converted c = convert(session, settings, row, toBase, amount);
    if (c.status == Converted::Invalid)
        return std::nullopt;
    return c.status == Converted::Done ? c.amount : Decimal();
}

// Returns the coefficient as stored, so 0 is possible; the overload by date replaces that 0 by 1.
std::optional<Decimal> PrMuntCoef(DataSession& session, const CurrencySettings& settings, const RateRow& row)
{
    const Rule rule = ruleFor(session, settings, row);
    if (rule == Rule::Invalid)
        return std::nullopt;
    return rule == Rule::Franc ? row.coef : row.coef2;
}

std::optional<Decimal> PrMunt(DataSession& session, const CurrencySettings& settings, const QDate& date,
                              const QString& currency, const Decimal& amount, bool toBase)
{
    if (text::trim(currency).isEmpty())
        return amount;
    return PrMunt(session, settings, findRate(session, date, currency), currency, amount, toBase);
}

// Takes a row found beforehand, so that repeated conversions need one lookup. The row is not
// checked against `currency`, so the caller must pass the one that belongs to it. A blank currency
// returns the amount unrounded.
std::optional<Decimal> PrMunt(DataSession& session, const CurrencySettings& settings, const std::optional<RateRow>& row,
                              const QString& currency, const Decimal& amount, bool toBase)
{
    if (text::trim(currency).isEmpty())
        return amount;
    if (row) {
        const Converted c = convert(session, settings, *row, toBase, amount);
        if (c.status == Converted::Invalid)
            return std::nullopt;
        if (c.status == Converted::Done)
            return c.amount;
    }
    // No usable rate: the base currency is itself, any other is unknown.
    return isBase(settings, currency) ? amount.round(4) : Decimal();
}

// Gives 1 for a blank currency, a missing rate or a zero coefficient, so the result can be used as
// a divisor. A coefficient of 1 therefore doesn't prove that a rate exists.
std::optional<Decimal> PrMuntCoef(DataSession& session, const CurrencySettings& settings, const QDate& date,
                                  const QString& currency)
{
    if (text::trim(currency).isEmpty())
        return Decimal(1);
    const auto row = findRate(session, date, currency);
    if (!row)
        return Decimal(1);
    const auto coef = PrMuntCoef(session, settings, *row);
    if (!coef)
        return std::nullopt;
    return coef->isZero() ? Decimal(1) : *coef;
}

// Amounts already in the base skip the rate table and keep all their decimals; converted ones are
// rounded to 4. A result of 0 can mean that the rate is missing.
Decimal toBase(DataSession& session, const CurrencySettings& settings, const QString& currency, const Decimal& amount)
{
    if (text::trim(currency).isEmpty() || isBase(settings, currency))
        return amount;
    return PrMunt(session, settings, clock::today(), currency, amount, true).value_or(Decimal());
}

// For loops over many lines: each currency's rate is looked up once, and a missing one is
// remembered too. The day is fixed when the function is made, and rates changed afterwards are not
// seen for currencies already used. The session is held by reference and must outlive the
// function.
std::function<Decimal(const QString&, const Decimal&)> toBaseToday(DataSession& session,
                                                                   const CurrencySettings& settings)
{
    // Shared, so that copies of the returned std::function fill and use the same cache.
    auto rates = std::make_shared<std::map<QString, std::optional<RateRow>>>();
    const QDate today = clock::today();
    return [&session, settings, rates, today](const QString& currency, const Decimal& amount) {
        if (text::trim(currency).isEmpty() || isBase(settings, currency))
            return amount;
        auto it = rates->find(currency);
        if (it == rates->end())
            it = rates->emplace(currency, findRate(session, today, currency)).first;
        return PrMunt(session, settings, it->second, currency, amount, true).value_or(Decimal());
    };
}

Decimal fromBase(DataSession& session, const CurrencySettings& settings, const QString& currency, const Decimal& amount)
{
    if (text::trim(currency).isEmpty() || isBase(settings, currency))
        return amount;
    return PrMunt(session, settings, clock::today(), currency, amount, false).value_or(Decimal());
}

// Goes through the base, with a rounding to 4 decimals at each real conversion. A blank code on
// either side stands for the base, and equal codes return the amount untouched without needing a
// rate.
Decimal convertCurrency(DataSession& session, const CurrencySettings& settings, const QString& from, const QString& to,
                        const Decimal& amount)
{
    if (text::trim(from) == text::trim(to))
        return amount;
    return fromBase(session, settings, to, toBase(session, settings, from, amount));
}

Decimal Euro(DataSession& session, const QString& currency)
{
    const auto row = currencyRow(session, currency);
    return row ? (*row)[mntpx.mt_euro] : Decimal();
}

// The rate counts units of the currency per euro: at a rate of 2, 10 euro become 20 and 20 units
// become 10 euro. An unknown currency gives 0 silently, a zero rate gives 0 with a message.
Decimal Euro(DataSession& session, const QString& currency, const Decimal& amount, bool fromEuro)
{
    const auto row = currencyRow(session, currency);
    if (!row)
        return {};
    const Decimal rate = (*row)[mntpx.mt_euro];
    if (rate.isZero()) {
        showMessage(QStringLiteral("opgelet : eurokoers niet ingevuld bij munt ") + text::trim(currency));
        return {};
    }
    return (fromEuro ? amount * rate : amount / rate).round(4);
}

// Crosses over the euro: 100 at a document rate of 40 is 2.5 euro, which at a print rate of 2
// makes 5. If either rate is missing the result is 0.
Decimal PCMnt2Mnt(DataSession& session, const QString& documentCurrency, const QString& printCurrency,
                  const Decimal& amount)
{
    if (text::trim(documentCurrency) == text::trim(printCurrency))
        return amount;
    const Decimal euro = Euro(session, documentCurrency, amount, false);
    return Euro(session, printCurrency, euro, true).round(4);
}

// True when an amount in this currency can also be printed in the second currency, which must be
// set and differ from it.
bool Afdruk2Prijs(DataSession& session, const CurrencySettings& settings, const QString& currency)
{
    if (text::trim(settings.munt2).isEmpty() || text::trim(settings.munt2) == text::trim(currency))
        return false;
    if (settings.euro)
        return true;
    return Euro(session, currency) > Decimal(0);
}

namespace {

// Integer digits grouped in threes by commas, then the decimals: 49800 -> "49,800", 1234.5 (2) -> "1,234.50".
QString grouped(const Decimal& amount, int decimals)
{
    QString digits = amount.abs().toString(decimals);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString rest = point < 0 ? QString() : digits.mid(point);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (amount.sign() < 0 ? QStringLiteral("-") : QString()) + whole + rest;
}

} // namespace

// The counterpart is the second currency for a base amount and the base for an amount in the
// second currency. Any other currency goes to the base under a euro base, and otherwise through
// the base to the second currency.
QString BerekMunt2(DataSession& session, const CurrencySettings& settings, const QString& currency,
                   const Decimal& amount, std::optional<int> decimals)
{
    const bool euroBase = same(settings.muntafk) == QStringLiteral("EUR");
    const bool base = isBase(settings, currency);
    const bool second = text::trim(currency) == text::trim(settings.munt2);
    // By default there are no decimals when a euro base amount goes to the second currency, or a
    // second-currency amount to a base other than the euro; the rest get 2. With a euro base and a
    // euro coefficient of 40, 1000 is shown as 40,000.
    const int shown = decimals ? *decimals : ((euroBase && base) || (!euroBase && second)) ? 0 : 2;
    const QDate today = clock::today();
    auto into = [&](const QString& code, const Decimal& value, bool toBase) {
        return PrMunt(session, settings, today, code, value, toBase).value_or(Decimal());
    };
    Decimal other;
    QString abbreviation;
    if (euroBase) {
        if (base) {
            other = into(settings.munt2, amount, false);
            abbreviation = settings.muntafk2;
        } else {
            other = into(currency, amount, true);
            abbreviation = settings.muntafk;
        }
    } else if (second) {
        // Tested before the base case, so if both settings hold the same code the base
        // abbreviation is printed.
        other = into(currency, amount, true);
        abbreviation = settings.muntafk;
    } else if (base) {
        other = into(settings.munt2, amount, false);
        abbreviation = settings.muntafk2;
    } else {
        other = into(settings.munt2, into(currency, amount, true), false);
        abbreviation = settings.muntafk2;
    }
    // Rounded before grouping, so that the sign is taken from the amount as shown: -0.4 without
    // decimals prints as 0, not -0.
    return QStringLiteral("(= ") + grouped(other.round(shown), shown) + QLatin1Char(' ') + text::trim(abbreviation)
        + QStringLiteral(" )");
}

} // namespace orv::routines
