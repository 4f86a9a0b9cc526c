#include "platform/net/vatcheck.h"

#include "platform/net/http.h"

#include <QXmlStreamReader>

namespace orv::net {

namespace {

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// What the service's fault codes mean for the caller.
VatCheck fault(const QString& code)
{
    VatCheck r;
    const QString c = code.trimmed().toUpper();
    if (c.contains(QLatin1String("INVALID_INPUT"))) {
        r.status = VatCheck::NotChecked;
        r.errorMessage = QStringLiteral("Ongeldig land of ondernemingsnummer");
    } else if (c.contains(QLatin1String("MS_UNAVAILABLE"))) {
        r.status = VatCheck::NoAnswer;
        r.errorMessage = QStringLiteral("De dienst van de lidstaat is niet beschikbaar, probeer later opnieuw");
    } else if (c.contains(QLatin1String("TIMEOUT"))) {
        r.status = VatCheck::NoAnswer;
        r.errorMessage = QStringLiteral("De dienst van de lidstaat antwoordde niet op tijd, probeer later opnieuw");
    } else if (c.contains(QLatin1String("SERVICE_UNAVAILABLE"))) {
        r.status = VatCheck::NoAnswer;
        r.errorMessage = QStringLiteral("De controledienst is niet beschikbaar, probeer later opnieuw");
    } else if (c.contains(QLatin1String("BUSY")) || c.contains(QLatin1String("MAX_CONCURRENT_REQ"))) {
        r.status = VatCheck::NoAnswer;
        r.errorMessage = QStringLiteral("De controledienst is overbelast, probeer later opnieuw");
    } else {
        r.status = VatCheck::NotChecked;
        r.errorMessage = QStringLiteral("De controledienst meldt: %1").arg(code.trimmed());
    }
    return r;
}

// "---" is the service's word for a name or address it does not disclose.
std::optional<QString> disclosed(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString t = text->trimmed();
    if (t.isEmpty() || t == QLatin1String("---"))
        return std::nullopt;
    return t;
}

} // namespace

QString vatCountry(const QString& country)
{
    const QString c = country.trimmed().toUpper();
    return c == QLatin1String("GR") ? QStringLiteral("EL") : c;
}

QString vatNumberOnly(const QString& country, const QString& vatNumber)
{
    QString n;
    for (const QChar c : vatNumber.toUpper()) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            n += c;
    }
    const QString code = vatCountry(country);
    const QString given = country.trimmed().toUpper();
    for (const QString& prefix : {code, given}) {
        if (prefix.size() == 2 && n.startsWith(prefix)) {
            n = n.mid(2);
            break;
        }
    }
    return n;
}

QByteArray vatCheckRequest(const QString& country, const QString& number)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:urn=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\">"
                          "<soapenv:Header/><soapenv:Body><urn:checkVat>"
                          "<urn:countryCode>%1</urn:countryCode><urn:vatNumber>%2</urn:vatNumber>"
                          "</urn:checkVat></soapenv:Body></soapenv:Envelope>")
        .arg(escaped(country), escaped(number))
        .toUtf8();
}

VatCheck parseVatCheckResponse(int httpStatus, const QByteArray& body)
{
    QXmlStreamReader xml(body);
    std::optional<QString> valid, name, address, faultString, country, number, date;
    bool inResponse = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto local = xml.name();
        if (local == QLatin1String("checkVatResponse")) {
            inResponse = true;
        } else if (local == QLatin1String("faultstring")) {
            faultString = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (inResponse) {
            std::optional<QString>* target = nullptr;
            if (local == QLatin1String("valid"))
                target = &valid;
            else if (local == QLatin1String("name"))
                target = &name;
            else if (local == QLatin1String("address"))
                target = &address;
            else if (local == QLatin1String("countryCode"))
                target = &country;
            else if (local == QLatin1String("vatNumber"))
                target = &number;
            else if (local == QLatin1String("requestDate"))
                target = &date;
            if (target) {
                const bool nil = xml.attributes().value(QLatin1String("http://www.w3.org/2001/XMLSchema-instance"),
                                                        QLatin1String("nil"))
                    == QLatin1String("true");
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (!nil)
                    *target = text;
            }
        }
    }
    if (faultString)
        return fault(*faultString);
    VatCheck r;
    if (xml.hasError() || !valid) {
        r.status = httpStatus >= 500 ? VatCheck::NoAnswer : VatCheck::NotChecked;
        r.errorMessage = httpStatus >= 500
            ? QStringLiteral("De controledienst is niet beschikbaar (fout %1), probeer later opnieuw").arg(httpStatus)
            : QStringLiteral("Onverwacht antwoord van de controledienst");
        return r;
    }
    const QString v = valid->trimmed().toLower();
    r.status = v == QLatin1String("true") || v == QLatin1String("1") ? VatCheck::Valid : VatCheck::Invalid;
    r.countryCode = country.value_or(QString()).trimmed();
    r.vatNumber = number.value_or(QString()).trimmed();
    if (date)
        r.requestDate = QDate::fromString(date->trimmed().left(10), Qt::ISODate);
    if (r.status == VatCheck::Valid) {
        r.name = disclosed(name);
        r.address = disclosed(address);
    }
    return r;
}

VatCheck VatCheckClient::check(const QString& country, const QString& vatNumber) const
{
    const QString code = vatCountry(country);
    const QString number = vatNumberOnly(country, vatNumber);
    if (code.isEmpty() || number.isEmpty()) {
        VatCheck r;
        r.errorMessage = QStringLiteral("Gegevens onvolledig");
        return r;
    }
    if (code.size() != 2 || !code.at(0).isLetter() || !code.at(1).isLetter() || number.size() > 20) {
        VatCheck r;
        r.errorMessage = QStringLiteral("Ongeldig land of ondernemingsnummer");
        return r;
    }
    HttpRequest request;
    request.url = address_;
    request.method = "POST";
    request.contentType = "text/xml; charset=utf-8";
    request.headers << std::pair {QByteArray("SOAPAction"), QByteArray("\"\"")};
    request.body = vatCheckRequest(code, number);
    request.timeoutMs = timeoutMs_;
    request.caFile = caFile_;
    const HttpResponse response = httpRequest(request);
    VatCheck r;
    if (!response.answered()) {
        r.status = response.timedOut || response.unreachable ? VatCheck::NoAnswer : VatCheck::NotChecked;
        r.errorMessage = response.timedOut
            ? QStringLiteral("Geen antwoord van de controledienst binnen %1 seconden").arg((timeoutMs_ + 999) / 1000)
            : QStringLiteral("Controledienst niet bereikbaar: %1").arg(response.error);
    } else {
        r = parseVatCheckResponse(response.status, response.body);
    }
    if (r.countryCode.isEmpty())
        r.countryCode = code;
    if (r.vatNumber.isEmpty())
        r.vatNumber = number;
    return r;
}

} // namespace orv::net
