/*
 * Checks the HTTP functions and the VAT number client built for a web service, against a Python
 * server on the loopback address. A request goes out through httpGet, httpPost, httpRequest or
 * VatCheckClient, and the test looks both at the answer and, through lastRequest, at what the
 * server received. Much of it is about telling failures apart: an error status, a timeout, a
 * refused connection and input that is never sent each have to be recognisable to the caller.
 */
#include "platform/net/http.h"
#include "platform/net/vatcheck.h"
#include "servers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orv::net;
using orv::testing::PythonServer;

namespace {

// Reads the request that the server noted in its folder. A missing file gives an empty object,
// whose values read as empty strings, so comparisons fail without a crash.
QJsonObject lastRequest(const PythonServer& server)
{
    QFile f(server.dir() + QStringLiteral("/last.json"));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

QString base(const PythonServer& server)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server.port());
}

} // namespace

TEST(Http, GetPostStatusAndLimits)
{
    PythonServer server(QStringLiteral("http_server.py"), {});
    const HttpResponse page = httpGet(base(server) + QStringLiteral("/prijzen?jaar=2024"), 3000);
    ASSERT_TRUE(page.ok()) << page.error.toStdString();
    EXPECT_EQ(page.status, 200);
    // The server repeats the path it was asked for, which shows that the query string was sent
    // along.
    EXPECT_EQ(page.body, QByteArray("pagina /prijzen?jaar=2024"));
    EXPECT_EQ(page.contentType, QByteArray("text/plain; charset=utf-8"));

    const QByteArray text = QStringLiteral("één & twee").toUtf8();
    const HttpResponse echo = httpPost(base(server) + QStringLiteral("/echo"), text, "text/plain; charset=utf-8", 3000);
    EXPECT_EQ(echo.body, text);
    EXPECT_EQ(lastRequest(server)[QStringLiteral("method")].toString(), QStringLiteral("POST"));

    const HttpResponse missing = httpGet(base(server) + QStringLiteral("/missing"), 3000);
    // A 404 is an answer, though not a good one: answered() is true while ok() is false.
    EXPECT_TRUE(missing.answered());
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.status, 404);

    // The clock shows that the 300 ms limit really ends the wait. The bound of 2500 ms leaves room
    // for a busy machine.
    QElapsedTimer clock;
    clock.start();
    const HttpResponse slow = httpGet(base(server) + QStringLiteral("/slow"), 300);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.answered());
    EXPECT_LT(clock.elapsed(), 2500);

    HttpRequest big;
    big.url = base(server) + QStringLiteral("/big");
    // The limit belongs to the request, so other requests keep their own.
    big.maxResponseBytes = 1000;
    EXPECT_EQ(httpRequest(big).error, QStringLiteral("Antwoord van de server is te groot"));

    const HttpResponse closed = httpGet(QStringLiteral("http://127.0.0.1:%1/").arg(orv::testing::closedPort()), 3000);
    // Nothing listens on this port, and that is reported as unreachable, apart from the timeout
    // above.
    EXPECT_TRUE(closed.unreachable);
    // Other schemes and text that is no address must give an error, even where the address itself
    // is well formed, as with ftp and file.
    for (const char* bad : {"ftp://127.0.0.1/x", "file:///etc/passwd", "geen adres", ""})
        EXPECT_FALSE(httpGet(QString::fromUtf8(bad), 1000).error.isEmpty()) << bad;

    HttpRequest injected;
    injected.url = base(server) + QStringLiteral("/x");
    // The line break would turn one header value into two headers, so the request must end without
    // an answer.
    injected.headers << std::pair {QByteArray("X-Test"), QByteArray("a\r\nHost: elders")};
    EXPECT_FALSE(httpRequest(injected).answered());
}

TEST(VatCheck, AnswersOfTheServiceBecomeStatuses)
{
    PythonServer server(QStringLiteral("http_server.py"), {});
    VatCheckClient client;
    client.setAddress(base(server) + QStringLiteral("/checkVatService"));
    // Holds for each later check with this client, so a question that gets no reply costs half a
    // second.
    client.setTimeout(500);

    // The country is given in lower case and the number with prefix, space and dots; the result
    // holds BE and 0417497106.
    const VatCheck valid = client.check(QStringLiteral("be"), QStringLiteral("BE 0417.497.106"));
    EXPECT_EQ(valid.status, VatCheck::Valid) << valid.errorMessage.toStdString();
    EXPECT_EQ(valid.name, QStringLiteral("NV Brasserie & Café Él"));
    EXPECT_EQ(valid.address, QStringLiteral("Grote Markt 1\n1000 Brussel"));
    EXPECT_EQ(valid.countryCode, QStringLiteral("BE"));
    EXPECT_EQ(valid.vatNumber, QStringLiteral("0417497106"));
    EXPECT_EQ(valid.requestDate, QDate(2024, 3, 5));
    // Read before the next check, as that would overwrite the request the server noted.
    const QJsonObject asked = lastRequest(server);
    EXPECT_EQ(asked[QStringLiteral("path")].toString(), QStringLiteral("/checkVatService"));
    EXPECT_TRUE(asked[QStringLiteral("headers")].toObject()[QStringLiteral("Content-Type")].toString().startsWith(
        QStringLiteral("text/xml")));
    EXPECT_TRUE(
        asked[QStringLiteral("body")].toString().contains(QStringLiteral("<urn:vatNumber>0417497106</urn:vatNumber>")));

    // A valid number for which no name and address are given: both stay without a value, so a
    // caller can tell unknown from empty.
    const VatCheck hidden = client.check(QStringLiteral("BE"), QStringLiteral("0999999999"));
    EXPECT_EQ(hidden.status, VatCheck::Valid);
    EXPECT_FALSE(hidden.name.has_value());
    EXPECT_FALSE(hidden.address.has_value());

    // One question with the status and a part of the message expected for it.
    struct Case {
        const char* country;
        const char* number;
        int status;
        const char* message;
    };
    // Invalid is a real answer about the number, NoAnswer means the service could not give one,
    // and NotChecked means the input was refused. The number " . " is refused as incomplete
    // because nothing is left once the space and dot are gone, and B1 because a country code has
    // letters only.
    for (const Case& c : {Case {"BE", "0123456789", VatCheck::Invalid, ""},
                          Case {"BE", "0000000000", VatCheck::NoAnswer, "Geen antwoord"},
                          Case {"BE", "0000000001", VatCheck::NoAnswer, "lidstaat is niet beschikbaar"},
                          Case {"BE", "0000000002", VatCheck::NoAnswer, "overbelast"},
                          Case {"BE", "0000000003", VatCheck::NoAnswer, "niet beschikbaar (fout 503)"},
                          Case {"BE", "12", VatCheck::NotChecked, "Ongeldig land of ondernemingsnummer"},
                          Case {"", "0417497106", VatCheck::NotChecked, "Gegevens onvolledig"},
                          Case {"BE", " . ", VatCheck::NotChecked, "Gegevens onvolledig"},
                          Case {"B1", "0417497106", VatCheck::NotChecked, "Ongeldig land"}}) {
        const VatCheck r = client.check(QString::fromUtf8(c.country), QString::fromUtf8(c.number));
        EXPECT_EQ(r.status, c.status) << c.number;
        EXPECT_TRUE(r.errorMessage.contains(QString::fromUtf8(c.message)))
            << c.number << ": " << r.errorMessage.toStdString();
        EXPECT_FALSE(r.name.has_value());
    }

    // The client can be pointed elsewhere between checks. A number that was valid above now gives
    // NoAnswer, not Invalid.
    client.setAddress(QStringLiteral("http://127.0.0.1:%1/").arg(orv::testing::closedPort()));
    EXPECT_EQ(client.check(QStringLiteral("BE"), QStringLiteral("0417497106")).status, VatCheck::NoAnswer);
}

TEST(VatCheck, OverHttpsOnlyWithATrustedCertificate)
{
    const auto& cert = orv::testing::loopbackCertificate();
    // The server gets the certificate and its key, and the client is told of the certificate only
    // later, by setCaFile.
    PythonServer server(QStringLiteral("http_server.py"), {QStringLiteral("--tls"), cert.cert, cert.key});
    VatCheckClient client;
    client.setAddress(QStringLiteral("https://127.0.0.1:%1/checkVatService").arg(server.port()));
    client.setTimeout(3000);
    const VatCheck untrusted = client.check(QStringLiteral("BE"), QStringLiteral("0417497106"));
    // A certificate that can't be verified gives NotChecked and not NoAnswer, with a message that
    // names the certificate as the cause.
    EXPECT_EQ(untrusted.status, VatCheck::NotChecked);
    EXPECT_TRUE(untrusted.errorMessage.contains(QStringLiteral("certificaat"))) << untrusted.errorMessage.toStdString();
    client.setCaFile(cert.cert);
    // The same client and server now succeed, so the CA file alone makes the difference and takes
    // effect on the next check.
    EXPECT_EQ(client.check(QStringLiteral("BE"), QStringLiteral("0417497106")).status, VatCheck::Valid);
}

TEST(VatCheck, NumbersAndCountriesAsTheServiceKnowsThem)
{
    // Greece is known as EL in the VAT service, not by its ISO code GR. The space is trimmed and
    // the case does not matter.
    EXPECT_EQ(vatCountry(QStringLiteral(" gr")), QStringLiteral("EL"));
    // The country is given as GR and the number starts with EL; both mean Greece, so the prefix is
    // still removed.
    EXPECT_EQ(vatNumberOnly(QStringLiteral("GR"), QStringLiteral("EL-094259216")), QStringLiteral("094259216"));
    // Only the leading country code goes. The B in the middle belongs to the number and stays.
    EXPECT_EQ(vatNumberOnly(QStringLiteral("NL"), QStringLiteral("nl 8019.71.345.B01")),
              QStringLiteral("801971345B01"));
    // Just one prefix is removed, so the letters XX after FR are kept as part of the number.
    EXPECT_EQ(vatNumberOnly(QStringLiteral("FR"), QStringLiteral("FRXX999999999")), QStringLiteral("XX999999999"));
    // Characters other than letters and digits are dropped and letters become capitals, so <x>
    // leaves X and no markup can end up in the XML request.
    EXPECT_EQ(vatNumberOnly(QStringLiteral("BE"), QStringLiteral("0417<x>497106")), QStringLiteral("0417X497106"));
}
