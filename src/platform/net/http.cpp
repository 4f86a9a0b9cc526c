/*
 * Sends one HTTP or HTTPS request and returns the answer or an error text. httpRequest checks the
 * address and the header lines before it creates a handle, sets the options, and collects the body
 * in a size-limited Sink; httpGet and httpPost only fill in a request for it. Any status the
 * server sends counts as an answer, so callers need ok() to know whether the request succeeded.
 */
#include "platform/net/http.h"

#include "platform/net/curl.h"

#include <QUrl>

namespace orv::net {

namespace {

// A line break in a value would end the header and start another, and a zero byte would cut the
// text short where libcurl reads it.
bool headerSafe(const QByteArray& text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

} // namespace

HttpResponse httpRequest(const HttpRequest& request)
{
    HttpResponse response;
    const QUrl address(request.url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        response.error = QStringLiteral("Ongeldig adres: %1").arg(request.url);
        return response;
    }
    QList<QByteArray> headers;
    if (!request.contentType.isEmpty())
        headers << "Content-Type: " + request.contentType;
    for (const auto& [name, value] : request.headers)
        headers << name + ": " + value;
    headers << "Expect:"; // no pause for "100 Continue" before the body
    // Checked on the finished lines, so names, values and the content type are all covered; the
    // method is checked too, as it goes into the request line.
    if (!headerSafe(request.method) || !std::all_of(headers.begin(), headers.end(), headerSafe)) {
        response.error = QStringLiteral("Ongeldige kopregel in het verzoek");
        return response;
    }

    detail::Easy easy(detail::Transport {request.timeoutMs, request.caFile});
    easy.setBytes(CURLOPT_URL, address.toEncoded());
    easy.setText(CURLOPT_PROTOCOLS_STR, QStringLiteral("http,https"));
    easy.setText(CURLOPT_REDIR_PROTOCOLS_STR, QStringLiteral("https"));
    // Limits the exchange as a whole, on top of the limits for connecting and standing still that
    // Easy sets.
    if (request.timeoutMs > 0)
        easy.set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    easy.set(CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    easy.set(CURLOPT_MAXREDIRS, 5L);
    easy.setText(CURLOPT_USERAGENT, QStringLiteral("Orvanda"));
    easy.setText(CURLOPT_ACCEPT_ENCODING, QString()); // whatever the library can decode
    const QByteArray method = request.method.toUpper();
    if (method == "POST") {
        easy.set(CURLOPT_POST, 1L);
    } else if (method != "GET") {
        easy.setBytes(CURLOPT_CUSTOMREQUEST, method);
    }
    if (method != "GET" || !request.body.isEmpty()) {
        // The explicit size lets the body contain zero bytes; without it libcurl would measure the
        // body up to the first one.
        easy.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        easy.setBytes(CURLOPT_POSTFIELDS, request.body);
    }
    easy.setList(CURLOPT_HTTPHEADER, headers);

    detail::Sink sink;
    sink.limit = request.maxResponseBytes;
    easy.set(CURLOPT_WRITEFUNCTION, &detail::Sink::write);
    easy.set(CURLOPT_WRITEDATA, static_cast<void*>(&sink));

    const CURLcode code = easy.perform();
    // Sink::write refuses data over the limit, which arrives here as a write error. The partial
    // body is dropped and status stays 0.
    if (code != CURLE_OK) {
        response.error
            = code == CURLE_WRITE_ERROR ? QStringLiteral("Antwoord van de server is te groot") : easy.errorText(code);
        response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        response.unreachable = code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST;
        return response;
    }
    // A 404 or 500 also gets here: error stays empty, so answered() is true and ok() false.
    response.status = static_cast<int>(easy.responseCode());
    response.body = std::move(sink.data);
    // The text belongs to the handle, so it is copied while easy still exists; it is null when the
    // server sent no content type.
    const char* type = nullptr;
    if (curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        response.contentType = type;
    return response;
}

HttpResponse httpGet(const QString& url, int timeoutMs)
{
    HttpRequest r;
    r.url = url;
    r.timeoutMs = timeoutMs;
    return httpRequest(r);
}

HttpResponse httpPost(const QString& url, const QByteArray& body, const QByteArray& contentType, int timeoutMs)
{
    HttpRequest r;
    r.url = url;
    r.method = "POST";
    r.body = body;
    r.contentType = contentType;
    r.timeoutMs = timeoutMs;
    return httpRequest(r);
}

} // namespace orv::net
