/*
 * Wraps one libcurl handle so that the FTP and HTTP clients share certificate checks, time limits
 * and error texts. The constructor applies the shared settings, the client adds its own options,
 * and perform() runs the transfer, during which the library calls progressThunk and the client's
 * read or write function. Texts and lists given to the handle stay with the object until it is
 * destroyed. Afterwards errorText puts the result code into words for the user.
 */
#include "platform/net/curl.h"

#include "platform/base/error.h"

#include <QByteArrayList>

#include <cstring>

namespace orv::net::detail {

namespace {

// The static runs the global start once, also when threads arrive together, and keeps its result:
// after a failure each later call throws again without another try.
void initOnce()
{
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK)
        throw Error(ErrorKind::Internal, "Netwerkbibliotheek kan niet starten");
}

} // namespace

Easy::Easy(const Transport& transport) : timeoutMs_(transport.timeoutMs)
{
    initOnce();
    handle_ = curl_easy_init();
    if (!handle_)
        throw Error(ErrorKind::Internal, "Netwerkbibliotheek kan niet starten");
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!transport.caFile.isEmpty())
        setText(CURLOPT_CAINFO, transport.caFile);
#ifdef _WIN32
    else
        set(CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif
    // Zero or less leaves the library's own limits in place. The reply limit rounds down to whole
    // seconds and the standstill limit rounds up, both at least 1, because 0 would not set a
    // limit: 2500 ms gives 2 and 3, 500 ms gives 1 and 1.
    if (transport.timeoutMs > 0) {
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transport.timeoutMs));
        set(CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(std::max(1, transport.timeoutMs / 1000)));
        // A transfer that stands still for the time limit is given up; a slow but moving one goes on.
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, (transport.timeoutMs + 999) / 1000)));
    }
}

Easy::~Easy()
{
    // The handle goes first, since it still refers to the lists; texts_ is a member and outlives
    // this whole body.
    curl_easy_cleanup(handle_);
    for (curl_slist* list : lists_)
        curl_slist_free_all(list);
}

void Easy::setText(CURLoption option, const QString& text)
{
    setBytes(option, text.toUtf8());
}

void Easy::setBytes(CURLoption option, const QByteArray& bytes)
{
    // libcurl does not copy every option (a POST body, for one), so the bytes must stay here until
    // the handle is gone.
    texts_.push_back(bytes);
    curl_easy_setopt(handle_, option, texts_.back().constData());
}

void Easy::setList(CURLoption option, const QList<QByteArray>& lines)
{
    curl_slist* list = nullptr;
    for (const QByteArray& line : lines)
        list = curl_slist_append(list, line.constData());
    lists_.push_back(list);
    curl_easy_setopt(handle_, option, list);
}

void Easy::onProgress(std::function<bool(qint64, qint64)> progress, bool upload)
{
    progress_ = std::move(progress);
    upload_ = upload;
    set(CURLOPT_XFERINFOFUNCTION, &Easy::progressThunk);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    set(CURLOPT_NOPROGRESS, 0L);
}

int Easy::progressThunk(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* easy = static_cast<Easy*>(self);
    if (!easy->progress_)
        return 0;
    const bool go = easy->upload_ ? easy->progress_(ulnow, ultotal) : easy->progress_(dlnow, dltotal);
    // Records that the caller stopped the transfer: a failed read callback ends in the same
    // library code, and only this flag lets errorText tell them apart.
    if (!go)
        easy->cancelled_ = true;
    return go ? 0 : 1;
}

CURLcode Easy::perform()
{
    // A handle may run more than once, so the message and flag of an earlier run must not colour
    // this one.
    errorBuffer_[0] = 0;
    cancelled_ = false;
    return curl_easy_perform(handle_);
}

long Easy::responseCode() const
{
    long code = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

QString Easy::errorText(CURLcode code) const
{
    const QString detail
        = errorBuffer_[0] ? QString::fromUtf8(errorBuffer_).trimmed() : QString::fromUtf8(curl_easy_strerror(code));
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        if (cancelled_)
            return QStringLiteral("Afgebroken");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Server niet gevonden: %1").arg(detail);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Geen verbinding met de server: %1").arg(detail);
    case CURLE_OPERATION_TIMEDOUT:
        // Rounded up to whole seconds: 1500 ms is reported as 2.
        return QStringLiteral("Geen antwoord van de server binnen %1 seconden").arg((timeoutMs_ + 999) / 1000);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Aanmelden geweigerd: gebruiker of paswoord onjuist");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("De server biedt geen beveiligde verbinding aan (TLS vereist): %1").arg(detail);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Het certificaat van de server is niet te vertrouwen: %1").arg(detail);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Beveiligde verbinding mislukt: %1").arg(detail);
    default:
        break;
    }
    return detail;
}

bool validHost(const QString& host)
{
    return !host.isEmpty() && std::all_of(host.begin(), host.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
    });
}

size_t Sink::write(char* ptr, size_t size, size_t count, void* self)
{
    auto* sink = static_cast<Sink*>(self);
    const size_t n = size * count;
    // A chunk that would pass the limit is refused whole: with a limit of 100 and 90 bytes held,
    // 10 more fit and 11 do not.
    if (sink->data.size() + static_cast<qsizetype>(n) > sink->limit)
        return 0; // stops the transfer with a write error
    sink->data.append(ptr, static_cast<qsizetype>(n));
    return n;
}

size_t Source::read(char* ptr, size_t size, size_t count, void* self)
{
    auto* source = static_cast<Source*>(self);
    // Ten bytes read through a buffer of four go out as 4, 4 and 2; the next call returns 0, which
    // ends the upload.
    const size_t n = std::min(size * count, static_cast<size_t>(source->data.size() - source->position));
    std::memcpy(ptr, source->data.constData() + source->position, n);
    source->position += static_cast<qsizetype>(n);
    return n;
}

} // namespace orv::net::detail
