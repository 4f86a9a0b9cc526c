// Checks and conversions of Belgian identifiers: the enterprise (VAT) number, the old twelve-digit bank
// account number and the Belgian IBAN; the journal VAT codes; warnings for a second customer with the same
// VAT or telephone number; the town of a postal code. Only Belgian numbers are checked.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orv::routines {

struct CustomerRef {
    QString code; // kl_cod
    QString name; // kl_nam
};

// What the checks need from the session and the customer table.
struct CustomerChecks {
    QString language; // the session's language: "F" gives the French notice
    // A transient notice shown for `seconds`.
    std::function<void(const QString& text, int seconds)> notice;
    // A plain information message.
    std::function<void(const QString& text)> message;
    // The first customer other than `exceptCode` whose kl_nbtw, without its points, is `number`.
    std::function<std::optional<CustomerRef>(const QString& number, const QString& exceptCode)> sameVatNumber;
    // The first customer other than `exceptCode` whose kl_tel or kl_gsm, reduced to digits, is `digits`.
    std::function<std::optional<CustomerRef>(const QString& digits, const QString& exceptCode)> samePhone;
};

// True when the VAT number is acceptable: for Belgium ten digits (points allowed anywhere), the first 0 or
// 1, and the last two 97 less the first eight modulo 97; any number for another country. Shows a notice for
// an invalid number unless `quiet`, and warns (without refusing) when another customer than `customer` has
// the same number.
bool ControleBTW(const QString& country, const QString& number, const QString& customer = {}, bool quiet = false,
                 const CustomerChecks& hooks = {});

// The modulo-97 test of an account number's digits (a remainder of 0 counting as 97); true when empty.
bool Module97(const QString& number);
bool Controle_Belgisch_Reknr(const QString& account);

// An empty text for an empty argument; the IBAN in its written form ("BE68 5390 0754 7034") when it is
// "BE" with fourteen digits and right check digits; no value otherwise.
std::optional<QString> Controle_Belgisch_Iban(const QString& iban);
// The old account number "539-0075470-34" of a Belgian IBAN; empty for an empty argument.
QString Iban_to_Reknr(const QString& iban);
// The IBAN of an account number: country, check digits and the twelve account digits in groups of four.
QString Reknr_to_Iban(const QString& country, const QString& account);
// The two check digits of an IBAN for the digits of its account part followed by the numeric country code
// and "00".
QString Iban_controlegetal(const QString& digits);

// The journal VAT code of a system VAT code; empty for an unknown code.
QString Conversie_Btw_code(const QString& code);

// Warns when another customer than `customer` has the same telephone or mobile number; always true.
bool ControleTel(const QString& phone, const QString& customer, bool quiet = false, const CustomerChecks& hooks = {});

// The towns (po_nam) of a postal code in index order.
using PostalTowns = std::function<QStringList(const QString& postalCode)>;
// Completes the town from the postal code. A code of one town gives that town; a code of several towns
// keeps the typed one when it is among them. Otherwise the town becomes the code and the typed town in
// upper case, and the code is cleared.
void gemeente(QString& postalCode, QString& town, const PostalTowns& towns);

} // namespace orv::routines
