// The European VAT-number check service: is a customer's VAT number registered, and under which name.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

namespace orv::net {

// The result of one check. `status` keeps the values that callers store with the customer.
struct VatCheck {
    enum Status {
        NoAnswer = 0, // the service did not answer or is busy: asking again later may work
        NotChecked = 1, // the data were refused or the answer was unreadable
        Valid = 2,
        Invalid = 3,
    };
    int status = NotChecked;
    std::optional<QString> name; // the registered name after a valid answer, when the service gives it
    std::optional<QString> address; // the registered address, likewise
    QString errorMessage; // what went wrong, for NoAnswer and NotChecked
    QString countryCode; // as asked ("EL" for Greece)
    QString vatNumber; // as asked: digits and letters only
    QDate requestDate;
};

class VatCheckClient {
public:
    static constexpr const char* defaultAddress = "https://ec.europa.eu/taxation_customs/vies/services/checkVatService";

    void setAddress(const QString& address) { address_ = address; }
    [[nodiscard]] const QString& address() const { return address_; }
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    [[nodiscard]] int timeout() const { return timeoutMs_; }
    void setCaFile(const QString& file) { caFile_ = file; }

    // Asks the service about `vatNumber` as typed (blanks, dots and a leading country prefix are allowed).
    [[nodiscard]] VatCheck check(const QString& country, const QString& vatNumber) const;

private:
    QString address_ = QString::fromLatin1(defaultAddress);
    int timeoutMs_ = 15000;
    QString caFile_;
};

// The pieces of a check, apart for tests and for whoever stores requests.
// The country code the service knows ("GR" -> "EL"), and the number without blanks, punctuation or prefix.
QString vatCountry(const QString& country);
QString vatNumberOnly(const QString& country, const QString& vatNumber);
QByteArray vatCheckRequest(const QString& country, const QString& number);
// Reads the service's answer (an HTTP status and its body).
VatCheck parseVatCheckResponse(int httpStatus, const QByteArray& body);

} // namespace orv::net
