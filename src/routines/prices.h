// Sale prices and discounts: a customer's price of an article (special price, promotion or the price of
// the customer's price category), the customer's discount, the memory of the last prices sold to a
// customer, the percentage arithmetic of every price computation, and small price lookups.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"
#include "platform/data/session.h"
#include "routines/currency.h"

#include <QDate>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orv::routines {

// One VAT code of the settings: the digits 1 to 9 carry a rate, letters are regimes without one.
struct VatCode {
    QString code;
    std::optional<Decimal> rate;
    QString text; // the rate as "21.00%", or the regime's own text
};

// The VAT table built at start-up from the settings' rates and the regime codes.
struct VatTable {
    std::vector<VatCode> codes;

    // One row per code 1 to 9 whose rate is above 0, then the regimes.
    static VatTable fromRates(const std::vector<Decimal>& rates, const std::vector<VatCode>& regimes = {});
    [[nodiscard]] const VatCode* find(const QString& code) const;
    // The rate of a code that has one.
    [[nodiscard]] std::optional<Decimal> rate(const QString& code) const;
};

// The settings the price routines read; the caller fills them from the system settings and the
// settings object.
struct PriceSettings {
    QString klprgroep; // ms_klprgroep: the default price category "1" to "9"
    bool princl = false; // ms_princl: sale prices include VAT
    int prtdec = 2; // ms_prtdec: decimals of line prices
    bool zelfdeprijs = false; // ms_zelfdeprijs: remember the last sale price as the customer's price
    bool aant = false; // ms_aant: a numeric unit divides the price
    bool prijsPromoties = false; // prijs_promoties: promotions in use
    bool kortmatrix = false; // kortmatrix: the discount matrix decides the discount
    bool laatsteprijs = false; // laatsteprijs: record every last price
    VatTable vat; // the VAT codes and rates
    CurrencySettings currency; // ms_munt and the conversion settings
    // The discount matrix (customer, article key -> percentage), used while `kortmatrix` is on.
    std::function<Decimal(const QString& customer, const QString& article)> discountMatrix;
};

// The kind of price KlPrijsArt found.
enum PriceType { GroupPrice = 0, SpecialPrice = 1, PromotionPrice = 2 };

// The unit sale price of the article for the customer before discount, rounded to `prtdec` decimals. The
// customer is a customer code or a single character that is itself a price category. A special price
// wins over a promotion, which wins over the category's price. With `discount`, the customer's discount
// percentage is given back (0 for a special or promotion price); `priceType` gets the kind of price.
// Unknown articles give 0.
Decimal KlPrijsArt(data::DataSession& session, const PriceSettings& settings, const QString& customer,
                   const QString& article, bool withVat = false, const QString& currency = {}, QDate date = {},
                   bool contributions = false, Decimal* discount = nullptr, int* priceType = nullptr);

// The promotion price of the article on the date (today when empty), 0 when none runs.
Decimal ArtikelPrijsPromotie(data::DataSession& session, const PriceSettings& settings, const QString& article,
                             QDate date = {});

// For lists that read their articles in one query: the promotion prices running on the date (today when
// empty), by article key (group filled to 3 + code), read at once; none while promotions are not in use.
std::map<QString, Decimal> runningPromotions(data::DataSession& session, const PriceSettings& settings,
                                             QDate date = {});
// The price KlPrijsArt gives for a price category standing in place of a customer, from the article's row and
// its running promotion price (0: none): the category's fixed price, else its computed price; the promotion
// price in their place; without VAT when prices include it; rounded to the line decimals.
Decimal categoryPrice(const PriceSettings& settings, const data::Record& article, int category,
                      const Decimal& promotion = {});

// The customer's (or category's) discount percentage on an article: the special price's discount, the
// customer's group discount, the article group's discount of the category; the first that is not 0.
Decimal KlKortArt(data::DataSession& session, const PriceSettings& settings, const QString& customer,
                  const QString& group, const QString& code = {}, QDate date = {});

// The article's purchase price (`ar_nakp` with `second`), converted into the currency and rounded to 2
// decimals when one is given.
Decimal KlAkpArt(data::DataSession& session, const PriceSettings& settings, const QString& article, bool second = false,
                 const QString& currency = {});

// The sum of the article's recycling contributions.
Decimal Get_tot_bijdrage(data::DataSession& session, const QString& group, const QString& code);

// Remembers a price sold to the customer (in the document currency) when it differs from the one
// proposed; with `ms_zelfdeprijs` only. It becomes the customer's price.
void UpdKlPrijs(data::DataSession& session, const PriceSettings& settings, const QString& customer,
                const QString& article, const Decimal& price, const QString& currency = {}, QDate date = {},
                bool keepCurrency = false);
// Records the last price, discount and quantity sold to the customer in the last-price table.
void UpdLtPrijs(data::DataSession& session, const PriceSettings& settings, const QString& customer,
                const QString& article, const Decimal& price, const Decimal& discount, const Decimal& quantity,
                const QString& currency = {}, QDate date = {}, bool keepCurrency = false);

// amount - amount x percentage / 100, rounded to 5 decimals.
Decimal MinPercent(const Decimal& amount, const Decimal& percentage);
// amount + amount x percentage / 100, not rounded.
Decimal PlusPercent(const Decimal& amount, const Decimal& percentage);
// The change from old to new in percent (new as a percentage of old with `ratio`), rounded to 2 decimals.
Decimal BerekenPercent(const Decimal& oldAmount, const Decimal& newAmount, bool ratio = false);
// The amount without the VAT of the code, rounded to 2 decimals; an empty or regime code leaves it, a
// code that is not in the table gives 0.
Decimal ExclBTW(const VatTable& vat, const Decimal& amount, const QString& code);
// The text of the VAT code in the language (N, F, E or D).
QString KiesBtw(data::DataSession& session, const QString& language, const QString& code);
// The price per unit when `ms_aant` is on and the unit reads as a number above 0.
Decimal PrEH(const PriceSettings& settings, const Decimal& price, const QString& unit);
// "" for 0, "SPECIALE PRIJS", "PROMOTIE PRIJS", else "Onbekend".
QString prijstype(int type);
// The rounding of a price's cents from the rounding table, which is filled with 0.00 to 0.99 when
// empty; 0 with the message "Er is geen afronding gevonden voor deze prijs !" when there is none.
Decimal prijsbepaling(data::DataSession& session, const Decimal& price);
// The article's trimmed description, empty when unknown.
QString getArtikel_Oms(data::DataSession& session, const QString& article);
// The purchase unit of a batch's calculation method: "kg", "kg/kist", "stuk/kist", "stuk", "Zak", else
// 15 blanks.
QString AkpEenheid(const QString& method);

} // namespace orv::routines
