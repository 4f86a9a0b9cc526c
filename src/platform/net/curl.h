// The libcurl handle the clients of this folder share: certificates verified, no signals, time limits.
#pragma once

#include "platform/net/libcurl.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace orv::net::detail {

// Settings every client passes on.
struct Transport {
    int timeoutMs = 30000; // connecting, and each pause of the peer; a whole transfer may take longer
    QString caFile; // extra trusted certificates (an own certificate authority); empty: the system's
};

class Easy {
public:
    explicit Easy(const Transport& transport);
    ~Easy();
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;

    CURL* get() const { return handle_; }
    template <typename T> void set(CURLoption option, T value) { curl_easy_setopt(handle_, option, value); }
    // Keeps the text alive for as long as the handle may read it.
    void setText(CURLoption option, const QString& text);
    void setBytes(CURLoption option, const QByteArray& bytes);
    void setList(CURLoption option, const QList<QByteArray>& lines);

    // Progress: (done, total) for a download or an upload; false stops the transfer.
    void onProgress(std::function<bool(qint64, qint64)> progress, bool upload);

    CURLcode perform();
    // What went wrong, in words for the user, with the detail of the library.
    QString errorText(CURLcode code) const;
    long responseCode() const;
    [[nodiscard]] bool cancelled() const { return cancelled_; }

private:
    CURL* handle_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] {};
    std::vector<QByteArray> texts_;
    std::vector<curl_slist*> lists_;
    std::function<bool(qint64, qint64)> progress_;
    bool upload_ = false;
    bool cancelled_ = false;
    int timeoutMs_ = 0;

    static int progressThunk(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow);
};

// A host name or address that cannot carry anything else into an address (no '/', '@', blanks ...).
bool validHost(const QString& host);

// Writes a response into a byte array, refusing more than `limit` bytes.
struct Sink {
    QByteArray data;
    qsizetype limit = 64 * 1024 * 1024;
    static size_t write(char* ptr, size_t size, size_t count, void* self);
};

// Feeds a byte array to an upload.
struct Source {
    QByteArray data;
    qsizetype position = 0;
    static size_t read(char* ptr, size_t size, size_t count, void* self);
};

} // namespace orv::net::detail
