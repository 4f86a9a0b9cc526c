// HTTP and HTTPS requests with a time limit (web services).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace orv::net {

struct HttpRequest {
    QString url; // http:// or https:// only
    QByteArray method = "GET";
    QByteArray body;
    QByteArray contentType;
    QList<std::pair<QByteArray, QByteArray>> headers;
    int timeoutMs = 30000; // for the whole exchange
    bool followRedirects = false;
    QString caFile; // extra trusted certificates; empty: the system's
    qsizetype maxResponseBytes = 16 * 1024 * 1024;
};

struct HttpResponse {
    int status = 0; // 0 when no answer came
    QByteArray body;
    QByteArray contentType;
    QString error; // empty when an answer came, whatever its status
    bool timedOut = false;
    bool unreachable = false; // no connection could be made
    [[nodiscard]] bool answered() const { return error.isEmpty(); }
    [[nodiscard]] bool ok() const { return answered() && status >= 200 && status < 300; }
};

HttpResponse httpRequest(const HttpRequest& request);
HttpResponse httpGet(const QString& url, int timeoutMs = 30000);
HttpResponse httpPost(const QString& url, const QByteArray& body, const QByteArray& contentType, int timeoutMs = 30000);

} // namespace orv::net
