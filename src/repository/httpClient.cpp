/*
 * Implements HttpClient on one libcurl easy handle. Each of get, post, put and del goes through
 * perform, which resets the handle, applies the stored headers, credentials, content type and time
 * limits, and runs one blocking transfer. Callbacks gather the body and the final status line into
 * a per-request Exchange and stream request bodies out of it. Failed transfers and non-2xx
 * statuses become HttpError; lastStatus and lastStatusLine are set before any throw. libcurl's
 * global setup runs once, when the first client is built.
 */
#include "httpClient.h"

#include <curl/curl.h>

#include <cstring>

namespace {

struct CurlGlobal {
    // The function-local static in ensureCurl runs this once, and the cleanup runs at program
    // exit.
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ensureCurl()
{
    static CurlGlobal g;
}

// Per-request state the callbacks share through their user pointer: the received bytes, the last
// status line, and the request body with how much of it has been sent.
struct Exchange {
    QByteArray response;
    QByteArray statusLine;
    const QByteArray* body = nullptr;
    qsizetype sent = 0;
};

// The cause of a failed transfer in a few words: the system's error for a failed connection
// ("connection refused"), which curl's own text hides behind "Couldn't connect to server".
QString failureReason(CURL* c, CURLcode rc)
{
    long osErrno = 0;
    // Only connect failures and timeouts consult the OS error; every other code uses curl's text.
    const bool connectStep = rc == CURLE_COULDNT_CONNECT || rc == CURLE_OPERATION_TIMEDOUT;
    QString reason;
    if (connectStep && curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &osErrno) == CURLE_OK && osErrno != 0)
        reason = QString::fromLocal8Bit(std::strerror(int(osErrno)));
    else
        reason = QString::fromUtf8(curl_easy_strerror(rc));
    // Lowercases the first letter so the cause reads inside a sentence: "Connection refused"
    // becomes "connection refused".
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return reason;
}

size_t onBody(char* data, size_t size, size_t n, void* user)
{
    auto* ex = static_cast<Exchange*>(user);
    ex->response.append(data, qsizetype(size * n));
    // Returning anything other than size*n makes curl abort the transfer, so every byte is
    // claimed.
    return size * n;
}

size_t onHeader(char* data, size_t size, size_t n, void* user)
{
    auto* ex = static_cast<Exchange*>(user);
    // Header lines arrive one per call with their line break, which trimming removes.
    const QByteArray line = QByteArray(data, qsizetype(size * n)).trimmed();
    // Keep the status line of the final answer (after interim 1xx answers or redirects).
    if (line.startsWith("HTTP/"))
        ex->statusLine = line;
    return size * n;
}

size_t onRead(char* buffer, size_t size, size_t n, void* user)
{
    auto* ex = static_cast<Exchange*>(user);
    // Hands out the rest of the body in pieces no larger than curl's buffer; returning 0 ends the
    // body. With size*n of 16384, a 40000-byte body goes out as 16384, 16384, 7232 and then 0.
    const qsizetype left = ex->body->size() - ex->sent;
    const qsizetype chunk = qMin<qsizetype>(left, qsizetype(size * n));
    if (chunk > 0) {
        std::memcpy(buffer, ex->body->constData() + ex->sent, size_t(chunk));
        ex->sent += chunk;
    }
    return size_t(chunk);
}

// Bytes that may not stand in an address as they are (blanks, controls, non-ASCII) are sent
// percent-encoded; everything else, "%" included, is left as the caller built it.
QByteArray addressBytes(const QString& url)
{
    const QByteArray raw = url.toUtf8();
    QByteArray out;
    out.reserve(raw.size());
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        // A blank (0x20) becomes %20 and DEL (0x7F) becomes %7F; each byte of a multi-byte UTF-8
        // character is encoded on its own.
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

bool namesCharset(const QString& encoding)
{
    // "UTF-8", " utf8 " and "Utf-8" all match; any other name, such as "ISO-8859-1", does not.
    const QString e = encoding.trimmed().toLower().remove(QLatin1Char('-'));
    return e == QLatin1String("utf8");
}

} // namespace

// For what(), a non-blank body comes first, then reason, then statusLine, the same order that
// reason() uses.
HttpError::HttpError(int status, const QString& statusLine, const QString& body, const QString& url,
                     const QString& reason)
    // what() carries the server's words, for whoever catches this as a plain exception.
    : std::runtime_error((body.trimmed().isEmpty() ? (reason.isEmpty() ? statusLine : reason) : body).toStdString())
    , status_(status)
    , statusLine_(statusLine)
    , body_(body)
    , url_(url)
    , reason_(reason)
{
}

HttpClient::HttpClient()
{
    ensureCurl();
    // curl_ stays null if init fails; perform then throws a status-0 HttpError without sending
    // anything.
    curl_ = curl_easy_init();
}

HttpClient::~HttpClient()
{
    if (curl_)
        curl_easy_cleanup(static_cast<CURL*>(curl_));
}

void HttpClient::clearCustomHeaders() { headers_.clear(); }

void HttpClient::addCustomHeader(const QString& name, const QString& value)
{
    // Duplicate names are kept and all of them are sent; customHeader returns the first match,
    // compared without regard to case.
    headers_.append({name, value});
}

QString HttpClient::customHeader(const QString& name) const
{
    for (const auto& h : headers_)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

void HttpClient::setBasicAuthentication(bool on) { basicAuth_ = on; }

void HttpClient::setCredentials(const QString& user, const QString& password)
{
    user_ = user;
    password_ = password;
}

void HttpClient::setTimeouts(int connectMs, int totalMs)
{
    connectMs_ = connectMs;
    totalMs_ = totalMs;
}

QString HttpClient::get(const QString& url) { return perform("GET", url, nullptr); }

QString HttpClient::post(const QString& url, const QString& body)
{
    // The UTF-8 copy lives until perform returns, and the read callback reads from it during the
    // transfer.
    const QByteArray b = body.toUtf8();
    return perform("POST", url, &b);
}

QString HttpClient::put(const QString& url, const QString& body)
{
    const QByteArray b = body.toUtf8();
    return perform("PUT", url, &b);
}

QString HttpClient::del(const QString& url) { return perform("DELETE", url, nullptr); }

QString HttpClient::perform(const char* method, const QString& url, const QByteArray* body)
{
    // Reset before anything can throw, so a failure never reports the status of the previous
    // request.
    lastUrl_ = url;
    lastStatus_ = 0;
    lastStatusLine_.clear();
    auto* c = static_cast<CURL*>(curl_);
    if (!c)
        throw HttpError(0, QStringLiteral("HTTP client could not be initialised"), {}, url);

    // Reset per request; the handle keeps its connection cache, so keep-alive still works.
    curl_easy_reset(c);
    Exchange ex;
    ex.body = body;
    // curl writes its detailed failure message here; the handle points at this buffer, so it must
    // outlive curl_easy_perform.
    char errbuf[CURL_ERROR_SIZE] = {0};
    const QByteArray urlBytes = addressBytes(url);

    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");          // no proxy, also not from the environment
    // Redirects are not followed, so a 3xx answer ends in the non-2xx branch as an HttpError.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // TLS: verify the server's certificate and host name against the system's store, TLS 1.2 or newer.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(connectMs_));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(totalMs_));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &ex);

    QByteArray userBytes, pwBytes;
    // Because the handle was reset above, no credentials are sent while the switch is off.
    if (basicAuth_) {
        userBytes = user_.toUtf8();
        pwBytes = password_.toUtf8();
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, userBytes.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pwBytes.constData());
    }

    // Chunked applies only to the word chunked, ignoring case and surrounding blanks; a charset
    // name adds a charset to the content type instead.
    const bool chunked = transferEncoding_.trimmed().compare(QLatin1String("chunked"), Qt::CaseInsensitive) == 0;
    struct curl_slist* hdrs = nullptr;
    for (const auto& h : headers_)
        hdrs = curl_slist_append(hdrs, (h.first + QStringLiteral(": ") + h.second).toUtf8().constData());
    // No "Expect: 100-continue" round trip before bodies.
    hdrs = curl_slist_append(hdrs, "Expect:");
    if (body) {
        QString type = contentType_;
        // With type application/xml and encoding UTF-8, the header sent is "application/xml;
        // charset=UTF-8"; a type that already names a charset is left as it is.
        if (!type.isEmpty() && namesCharset(transferEncoding_) && !type.contains(QLatin1String("charset"), Qt::CaseInsensitive))
            type += QStringLiteral("; charset=UTF-8");
        // Without a configured type send none rather than the form-encoding default.
        hdrs = curl_slist_append(hdrs, type.isEmpty() ? "Content-Type:" : ("Content-Type: " + type.toUtf8()).constData());
        if (chunked)
            hdrs = curl_slist_append(hdrs, "Transfer-Encoding: chunked");
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, hdrs);

    if (qstrcmp(method, "GET") == 0) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (qstrcmp(method, "DELETE") == 0) {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        // POST and PUT both stream the body through the read callback.
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, onRead);
        curl_easy_setopt(c, CURLOPT_READDATA, &ex);
        // Without chunked, the body length is given up front; with chunked, the header and the
        // read callback stream the body without a length.
        if (!chunked)
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body ? body->size() : 0));
    }

    const CURLcode rc = curl_easy_perform(c);
    // Freed right after the transfer; the next perform builds the list again from headers_.
    curl_slist_free_all(hdrs);

    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    lastStatus_ = int(status);
    lastStatusLine_ = QString::fromUtf8(ex.statusLine);
    const QString answer = QString::fromUtf8(ex.response);

    if (rc != CURLE_OK) {
        // errbuf is more specific than curl_easy_strerror, and failureReason supplies the short
        // cause that HttpError::reason shows.
        QString msg = QString::fromUtf8(errbuf);
        if (msg.isEmpty())
            msg = QString::fromUtf8(curl_easy_strerror(rc));
        lastStatus_ = 0;
        throw HttpError(0, msg, answer, url, failureReason(c, rc));
    }
    // Any status outside 200..299 throws with the final status line, or with text such as "HTTP
    // 404" built from the number when no line was seen.
    if (status < 200 || status > 299) {
        QString line = lastStatusLine_;
        if (line.isEmpty())
            line = QStringLiteral("HTTP %1").arg(status);
        throw HttpError(int(status), line, answer, url);
    }
    return answer;
}
