/*
 * Turns a byte stream into HTTP requests, one at a time. feed() appends bytes and runs
 * parseHeaders() until the head is done; that step reads the request line, the target and the
 * headers, and fixes how the body is framed and how large it may be. Later calls go straight to
 * parseBody(), which waits for a Content-Length body or decodes chunks as they come. Any broken
 * rule ends in error(), which records the status and text to answer with. take() hands over the
 * finished request and resets the per-request flags, while the bytes of a following request stay
 * buffered.
 */
#include "httpParser.h"

#include "xmlBodyCheck.h"

#include <QUrl>

// Statuses not listed get a generic phrase: 418 gives "Error", 299 gives "OK".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 417: return "Expectation Failed";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return status < 400 ? "OK" : "Error";
    }
}

namespace {
// A token as in the HTTP grammar: non-empty printable ASCII without spaces or separators. Used for
// methods and header names.
bool isToken(const QByteArray& s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        const uchar u = uchar(c);
        if (u <= 32 || u >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    }
    return true;
}

// Percent-decodes a part of the target. Values reach the database server as XQuery literals,
// so a part that is not UTF-8 or holds a character XML cannot hold is refused (false), never
// cleaned: "a%01b" must not become "ab".
bool decodeComponent(const QByteArray& s, bool plusIsSpace, QString* out)
{
    QByteArray t = s;
    if (plusIsSpace)
        t.replace('+', ' ');
    return decodeUtf8(QByteArray::fromPercentEncoding(t), out) && firstNonXmlChar(*out) < 0;
}
} // namespace

bool splitTarget(const QByteArray& target, QString* path, QList<QPair<QString, QString>>* query)
{
    QByteArray t = target;
    if (t.startsWith("http://") || t.startsWith("https://")) {
        const int slash = t.indexOf('/', t.indexOf("//") + 2);
        t = slash < 0 ? QByteArray("/") : t.mid(slash);
    }
    if (!t.startsWith('/'))
        return false;
    const int hash = t.indexOf('#');
    if (hash >= 0)
        t.truncate(hash);
    const int qm = t.indexOf('?');
    const QByteArray p = qm < 0 ? t : t.left(qm);
    // The path keeps '+' as it is; only query names and values read it as a space.
    if (!decodeComponent(p, false, path))
        return false;
    query->clear();
    if (qm >= 0) {
        // Empty parts are skipped, and a part without '=' gets an empty value: "a=1&&b" gives (a,
        // 1) and (b, "").
        for (const QByteArray& part : t.mid(qm + 1).split('&')) {
            if (part.isEmpty())
                continue;
            const int eq = part.indexOf('=');
            const QByteArray n = eq < 0 ? part : part.left(eq);
            const QByteArray v = eq < 0 ? QByteArray() : part.mid(eq + 1);
            QString name, value;
            // One name or value that cannot be decoded refuses the whole target, and query then
            // holds only the pairs decoded before it.
            if (!decodeComponent(n, true, &name) || !decodeComponent(v, true, &value))
                return false;
            query->append({name, value});
        }
    }
    return true;
}

HttpParser::State HttpParser::error(int status, const QString& text)
{
    errorStatus_ = status;
    errorText_ = text;
    return State::Error;
}

HttpParser::State HttpParser::tooLarge(bool credentials)
{
    if (!credentials)
        return error(413, QStringLiteral("A request without credentials may carry at most %1 bytes.").arg(limit_));
    return error(413, QStringLiteral("The request body is larger than %1 bytes.").arg(limit_));
}

HttpParser::State HttpParser::feed(const QByteArray& data)
{
    buffer_.append(data);
    // Headers are parsed once per request. When they finish, the body is tried in the same call,
    // so a request that arrives in one packet completes at once.
    if (!headersDone_) {
        State s = parseHeaders();
        if (s != State::Complete)
            return s;
    }
    return parseBody();
}

HttpParser::State HttpParser::parseHeaders()
{
    // Tolerate empty lines before a request line.
    while (buffer_.startsWith("\r\n"))
        buffer_.remove(0, 2);
    while (buffer_.startsWith('\n'))
        buffer_.remove(0, 1);
    // The head ends at whichever comes first, CRLF CRLF or a bare LF LF. sepLen keeps the
    // separator's length so it is removed together with the head.
    qsizetype end = buffer_.indexOf("\r\n\r\n");
    qsizetype sepLen = 4;
    const qsizetype lf = buffer_.indexOf("\n\n");
    if (lf >= 0 && (end < 0 || lf < end)) {
        end = lf;
        sepLen = 2;
    }
    if (end < 0) {
        // No end yet: once more than maxHeader_ bytes wait without one, the head cannot fit, so
        // the request fails with 431 rather than buffering further.
        if (buffer_.size() > maxHeader_)
            return error(431, QStringLiteral("The request header is too large."));
        return State::Incomplete;
    }
    if (end > maxHeader_)
        return error(431, QStringLiteral("The request header is too large."));
    QByteArray head = buffer_.left(end);
    buffer_.remove(0, end + sepLen);
    head.replace("\r\n", "\n");
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> rl = lines.first().split(' ');
    // The request line must be exactly three parts split by single spaces. "GET  / HTTP/1.1", with
    // two spaces, splits into four parts and is refused.
    if (rl.size() != 3 || !isToken(rl[0]) || rl[1].isEmpty())
        return error(400, QStringLiteral("Malformed request line."));
    current_ = HttpRequest();
    current_.method = rl[0];
    current_.target = rl[1];
    current_.version = rl[2];
    if (current_.version != "HTTP/1.1" && current_.version != "HTTP/1.0") {
        if (current_.version.startsWith("HTTP/"))
            return error(505, QStringLiteral("HTTP version not supported."));
        return error(400, QStringLiteral("Malformed request line."));
    }
    // Bytes at or below space, or outside ASCII, are refused before decoding, so non-ASCII text
    // must arrive percent-encoded.
    for (char c : current_.target)
        if (uchar(c) <= 32 || uchar(c) >= 127)
            return error(400, QStringLiteral("Malformed request target."));
    if (!splitTarget(current_.target, &current_.path, &current_.query))
        return error(400, QStringLiteral("Malformed request target: its path and parameters must be UTF-8 text that XML allows."));
    qsizetype contentLength = -1;
    bool haveTe = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty())
            continue;
        if (line.startsWith(' ') || line.startsWith('\t'))
            return error(400, QStringLiteral("Folded header lines are not accepted."));
        const int colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.left(colon)))
            return error(400, QStringLiteral("Malformed header line."));
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // no control characters in values (they would reach the modules' header parameters)
        for (char c : value)
            if ((uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7F)
                return error(400, QStringLiteral("Malformed header line."));
        current_.headers.append(qMakePair(name, value));
        if (name == "content-length") {
            bool ok = false;
            const qlonglong n = value.toLongLong(&ok);
            // toLongLong would accept a sign, so "+5" and "-0" are refused explicitly.
            if (!ok || n < 0 || value.contains('+') || value.contains('-'))
                return error(400, QStringLiteral("Invalid Content-Length."));
            // Repeated Content-Length headers are accepted only when they agree.
            if (contentLength >= 0 && contentLength != n)
                return error(400, QStringLiteral("Conflicting Content-Length headers."));
            contentLength = qsizetype(n);
        } else if (name == "transfer-encoding") {
            // Only exactly "chunked" is supported; "gzip, chunked" ends in 501.
            if (value.toLower() != "chunked")
                return error(501, QStringLiteral("Transfer encoding not supported: %1.").arg(QString::fromLatin1(value)));
            haveTe = true;
        } else if (name == "expect") {
            if (value.toLower() != "100-continue")
                return error(417, QStringLiteral("Expectation not supported."));
            expectContinue_ = true;
        }
    }
    chunked_ = haveTe;
    // With Transfer-Encoding, any Content-Length is ignored. Without either header the body is
    // empty.
    contentLength_ = haveTe ? 0 : qMax<qsizetype>(contentLength, 0);
    // Credentials are only noticed here, not checked: a non-empty Authorization or autho header
    // raises the limit to maxBody_.
    const bool credentials = !current_.header("authorization").isEmpty() || !current_.header("autho").isEmpty();
    limit_ = credentials ? maxBody_ : maxAnonymousBody_;
    // A declared length over the limit fails before any byte of the body is read.
    if (contentLength_ > limit_)
        return tooLarge(credentials);
    headersDone_ = true;
    continueSent_ = false;
    scan_ = 0;
    chunkedBody_.clear();
    return State::Complete;
}

HttpParser::State HttpParser::parseBody()
{
    if (!chunked_) {
        // With Content-Length 0 the request completes at once. Extra bytes stay in buffer_ for the
        // next request.
        if (buffer_.size() < contentLength_)
            return State::Incomplete;
        current_.body = buffer_.left(contentLength_);
        buffer_.remove(0, contentLength_);
        return State::Complete;
    }
    // Chunked: decode as far as possible; scan_ marks the consumed part of buffer_.
    for (;;) {
        // Each round reads one size line starting at scan_. An unfinished chunk is read again from
        // its size line on the next call, because scan_ only moves past a whole chunk.
        const qsizetype eol = buffer_.indexOf('\n', scan_);
        if (eol < 0) {
            // More than 1024 bytes past scan_ without a newline is refused, so the buffer does not
            // grow without limit.
            if (buffer_.size() - scan_ > 1024)
                return error(400, QStringLiteral("Malformed chunked body."));
            return State::Incomplete;
        }
        QByteArray sizeLine = buffer_.mid(scan_, eol - scan_).trimmed();
        const int semi = sizeLine.indexOf(';');
        if (semi >= 0)
            sizeLine.truncate(semi);
        bool ok = false;
        // Extensions after ';' are dropped and the size is hex: "1a;x=y" announces 26 bytes. At
        // most 15 hex digits are allowed, so the value stays below 2^60.
        const qlonglong size = sizeLine.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0 || sizeLine.trimmed().size() > 15)
            return error(400, QStringLiteral("Malformed chunked body."));
        // The running total is checked before the chunk's data is awaited, so an oversized chunk
        // fails as soon as its size line arrives.
        if (chunkedBody_.size() + size > limit_)
            return tooLarge(limit_ == maxBody_);
        // The last chunk. Trailer lines are read and thrown away up to an empty line; then the
        // body is complete and everything up to pos leaves buffer_.
        if (size == 0) {
            // Trailers up to an empty line.
            qsizetype pos = eol + 1;
            for (;;) {
                const qsizetype e = buffer_.indexOf('\n', pos);
                if (e < 0) {
                    if (buffer_.size() - pos > maxHeader_)
                        return error(431, QStringLiteral("The request header is too large."));
                    return State::Incomplete;
                }
                const QByteArray line = buffer_.mid(pos, e - pos).trimmed();
                pos = e + 1;
                if (line.isEmpty())
                    break;
            }
            current_.body = chunkedBody_;
            chunkedBody_.clear();
            buffer_.remove(0, pos);
            scan_ = 0;
            return State::Complete;
        }
        const qsizetype dataStart = eol + 1;
        if (buffer_.size() < dataStart + size + 1)
            return State::Incomplete;
        qsizetype after = dataStart + size;
        if (buffer_.at(after) == '\r') {
            if (buffer_.size() < after + 2)
                return State::Incomplete;
            ++after;
        }
        if (buffer_.at(after) != '\n')
            return error(400, QStringLiteral("Malformed chunked body."));
        chunkedBody_.append(buffer_.constData() + dataStart, size);
        scan_ = after + 1;
        // After more than 1 MiB has been decoded, the consumed bytes are cut off, so buffer_ does
        // not keep a second copy of the body beside chunkedBody_.
        if (scan_ > 1 << 20) { // keep the buffer small on long uploads
            buffer_.remove(0, scan_);
            scan_ = 0;
        }
    }
}

HttpRequest HttpParser::take()
{
    // buffer_, limit_ and scan_ stay as they are. buffer_ may hold the next pipelined request, and
    // parseHeaders() sets the other two again.
    HttpRequest r = std::move(current_);
    current_ = HttpRequest();
    headersDone_ = false;
    chunked_ = false;
    expectContinue_ = false;
    continueSent_ = false;
    contentLength_ = 0;
    return r;
}
