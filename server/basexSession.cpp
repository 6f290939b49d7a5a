/*
 * Runs a BaseX client session over a blocking POSIX socket. open resolves the host, keeps the
 * first address that connects, sets the time limits and TCP_NODELAY, then answers the greeting
 * with an MD5 digest login. Every read goes through readByte's 64 KiB buffer (inbuf_, inpos_),
 * which readString scans for 0-terminated strings with optional 0xFF escapes. command,
 * streamCommand and query each clear the error state, write their message with sendAll and read
 * the replies in protocol order. fail records the message; on transport errors it also marks the
 * session broken and closes it, while an error reported by the server leaves the stream in step
 * and the session usable.
 */
#include "basexSession.h"

#include <QCryptographicHash>

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {
// Lower-case hex of the MD5 digest, the form the login digest is built from.
QByteArray md5hex(const QByteArray& s)
{
    return QCryptographicHash::hash(s, QCryptographicHash::Md5).toHex();
}
} // namespace

BasexSession::~BasexSession() { close(); }

// Clearing the buffer as well as the socket keeps bytes from an earlier connection from ever being
// read on a new one.
void BasexSession::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    inbuf_.clear();
    inpos_ = 0;
}

// Always returns false, so callers can write "return fail(...)". breakSession is true for
// transport failures and false for errors the server reported.
bool BasexSession::fail(const QString& msg, bool breakSession)
{
    error_ = msg;
    if (breakSession) {
        broken_ = true;
        close();
    }
    return false;
}

BasexSession::LoginResult BasexSession::open(const QString& host, int port, const QString& user,
                                             const QString& password, int timeoutMs)
{
    // Drops any earlier connection; broken_ is reset because the new socket starts clean.
    close();
    broken_ = false;
    error_.clear();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    // AF_UNSPEC lets both IPv4 and IPv6 addresses come back; the port is passed as a numeric
    // service string.
    if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &res) != 0 || !res) {
        fail(QStringLiteral("Cannot resolve %1.").arg(host), true);
        return LoginResult::Unreachable;
    }
    // Tries the addresses in the order returned and keeps the first that connects; sockets that
    // fail are closed. SOCK_CLOEXEC keeps the socket out of child processes.
    for (addrinfo* a = res; a; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            fd_ = fd;
            break;
        }
        ::close(fd);
    }
    freeaddrinfo(res);
    if (fd_ < 0) {
        fail(QStringLiteral("The database server at %1:%2 does not answer.").arg(host).arg(port), true);
        return LoginResult::Unreachable;
    }
    // Set before the greeting is read, so a server that accepts but stays silent cannot block the
    // login forever.
    setReadTimeout(timeoutMs);
    int one = 1;
    // Requests and replies are small, so Nagle's delay would add latency to every round trip.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    QByteArray greeting;
    if (!readString(&greeting, false)) {
        fail(QStringLiteral("The database server sent no greeting."), true);
        return LoginResult::Unreachable;
    }
    QByteArray hash;
    const QByteArray u = user.toUtf8(), p = password.toUtf8();
    // A greeting "R:N" splits into realm R and nonce N, giving md5hex(md5hex(user:R:password) +
    // N); a greeting without a colon is the nonce itself, giving md5hex(md5hex(password) +
    // greeting).
    const int colon = greeting.indexOf(':');
    if (colon >= 0) {
        const QByteArray realm = greeting.left(colon), nonce = greeting.mid(colon + 1);
        hash = md5hex(md5hex(u + ':' + realm + ':' + p) + nonce);
    } else {
        hash = md5hex(md5hex(p) + greeting);
    }
    QByteArray msg;
    // Login message: user name, 0, hex digest, 0.
    msg.append(u).append('\0').append(hash).append('\0');
    char status = 1;
    if (!sendAll(msg) || !readByte(&status)) {
        fail(QStringLiteral("The database server closed the connection during login."), true);
        return LoginResult::Unreachable;
    }
    // A non-zero status byte is a refusal; Denied is kept apart from Unreachable so callers can
    // tell wrong credentials from a missing server.
    if (status != 0) {
        // After a refusal the server neither answers nor closes; we close.
        fail(QStringLiteral("Access denied: %1.").arg(user), true);
        return LoginResult::Denied;
    }
    return LoginResult::Ok;
}

// Peeks one byte without blocking. Only "would block" means the connection is open and idle; 0
// (peer closed), pending unread data or any other error all give false.
bool BasexSession::stillConnected() const
{
    if (fd_ < 0)
        return false;
    char c;
    ssize_t n = ::recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

// send may write only part of the data, so it loops until every byte is out. EINTR is retried.
// MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. A write that runs into
// SO_SNDTIMEO fails and breaks the session.
bool BasexSession::sendAll(const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        ssize_t n = ::send(fd_, p, size_t(left), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(QStringLiteral("Lost the connection to the database server."), true);
        p += n;
        left -= n;
    }
    return true;
}

// Refills only when the buffer is used up: it grows to 65536 bytes, receives up to that much and
// shrinks to the count received. A read that runs into SO_RCVTIMEO sets timedOut_; end of stream
// does not. Both break the session.
bool BasexSession::readByte(char* c)
{
    if (fd_ < 0)
        return false;
    if (inpos_ >= inbuf_.size()) {
        inbuf_.resize(65536);
        inpos_ = 0;
        for (;;) {
            ssize_t n = ::recv(fd_, inbuf_.data(), size_t(inbuf_.size()), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const bool timeout = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
                inbuf_.clear();
                timedOut_ = timeout;
                fail(timeout ? QStringLiteral("The database server did not answer in time.")
                             : QStringLiteral("Lost the connection to the database server."),
                     true);
                return false;
            }
            inbuf_.resize(n);
            break;
        }
    }
    *c = inbuf_.at(inpos_++);
    return true;
}

// Copies bytes up to the terminating 0; with unescape, an 0xFF byte is dropped and the byte after
// it kept literally, even 0 or 0xFF, so FF 00 41 00 reads as "\0A". The escaped byte may come from
// a refill. With an empty buffer, readByte refills it and the byte is pushed back so the scan
// above handles it.
bool BasexSession::readString(QByteArray* out, bool unescape)
{
    out->clear();
    for (;;) {
        // Fast path: copy runs of plain bytes straight from the buffer.
        if (inpos_ < inbuf_.size()) {
            const char* b = inbuf_.constData() + inpos_;
            const char* e = inbuf_.constData() + inbuf_.size();
            const char* q = b;
            while (q < e && *q != 0 && !(unescape && uchar(*q) == 0xFF))
                ++q;
            out->append(b, q - b);
            inpos_ += int(q - b);
            if (q < e) {
                char c = *q;
                ++inpos_;
                if (c == 0)
                    return true;
                char next;
                if (!readByte(&next))
                    return false;
                out->append(next);
            }
            continue;
        }
        char c;
        if (!readByte(&c))
            return false;
        --inpos_; // put it back for the fast path
    }
}

// UTF-8 followed by the protocol's 0 terminator, with no 0xFF escaping.
void BasexSession::appendString(QByteArray& buf, const QString& s)
{
    buf.append(s.toUtf8()).append('\0');
}

// Splits milliseconds into seconds and microseconds, 2500 giving 2 s and 500000 µs; the same limit
// is applied to sends.
void BasexSession::setReadTimeout(int timeoutMs)
{
    if (fd_ < 0)
        return;
    timeval tv{};
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// The reply is the escaped result, the info text and a status byte. result and info are filled
// before the status is checked, so a failing command still hands back the server's info.
bool BasexSession::command(const QString& cmd, QByteArray* result, QString* info)
{
    error_.clear();
    timedOut_ = false;
    if (fd_ < 0)
        return fail(QStringLiteral("Not connected to the database server."), true);
    QByteArray msg;
    appendString(msg, cmd);
    QByteArray res, inf;
    char status;
    if (!sendAll(msg) || !readString(&res, true) || !readString(&inf, false) || !readByte(&status))
        return false;
    if (result)
        *result = res;
    if (info)
        *info = QString::fromUtf8(inf);
    if (status != 0)
        return fail(QString::fromUtf8(inf), false);
    return true;
}

// Message: code byte, argument, input with each 0 and 0xFF byte preceded by 0xFF, then 0; input 41
// 00 42 goes out as 41 FF 00 42 00. The reply holds only info and status.
bool BasexSession::streamCommand(char code, const QString& arg, const QByteArray& input, QString* info)
{
    error_.clear();
    timedOut_ = false;
    if (fd_ < 0)
        return fail(QStringLiteral("Not connected to the database server."), true);
    QByteArray msg;
    msg.reserve(input.size() + arg.size() + 16);
    msg.append(code);
    appendString(msg, arg);
    for (char c : input) {
        if (c == 0 || uchar(c) == 0xFF)
            msg.append(char(0xFF));
        msg.append(c);
    }
    msg.append('\0');
    QByteArray inf;
    char status;
    if (!sendAll(msg) || !readString(&inf, false) || !readByte(&status))
        return false;
    if (info)
        *info = QString::fromUtf8(inf);
    if (status != 0)
        return fail(QString::fromUtf8(inf), false);
    return true;
}

bool BasexSession::query(const QString& text, const QList<BasexBinding>& bindings, QList<BasexItem>* items,
                         QByteArray* serialized, QString* outputOptions)
{
    error_.clear();
    timedOut_ = false;
    if (fd_ < 0)
        return fail(QStringLiteral("Not connected to the database server."), true);
    // Every reply of the query protocol is a string followed by a status byte; after \x01 comes
    // the message.
    auto reply = [this](QByteArray* data) -> bool {
        QByteArray d;
        char status;
        if (!readString(&d, true) || !readByte(&status))
            return false;
        if (status != 0) {
            QByteArray m;
            if (!readString(&m, false))
                return false;
            return fail(QString::fromUtf8(m), false);
        }
        if (data)
            *data = d;
        return true;
    };
    // Code 0 creates the query; its reply is the query id that every later message of this query
    // carries.
    QByteArray msg(1, '\x00');
    appendString(msg, text);
    QByteArray id;
    if (!sendAll(msg) || !reply(&id))
        return false;
    const QString qid = QString::fromLatin1(id);
    for (const BasexBinding& b : bindings) {
        // Code 3 binds a named variable and code 14 the context; both carry the id, the name when
        // there is one, the value, 0 and the type.
        QByteArray m(1, b.name.isEmpty() ? '\x0E' : '\x03');
        appendString(m, qid);
        if (!b.name.isEmpty())
            appendString(m, b.name);
        // The value is appended raw, not through appendString, so its \x01 item separators go out
        // unchanged.
        m.append(b.value).append('\0');
        appendString(m, b.type);
        if (!sendAll(m) || !reply(nullptr))
            return false; // an error removes the query on the server
    }
    if (outputOptions) {
        QByteArray o(1, '\x07');
        appendString(o, qid);
        QByteArray opts;
        if (!sendAll(o) || !reply(&opts))
            return false;
        *outputOptions = QString::fromUtf8(opts);
    }
    // The query is closed in the same write as it is run (one round trip less); the server answers
    // the close, with success, after the results, even when running the query failed.
    QByteArray close(1, '\x02');
    appendString(close, qid);
    // Code 5 returns the whole serialized result as one string instead of typed items.
    if (serialized) {
        QByteArray e(1, '\x05');
        appendString(e, qid);
        if (!sendAll(e + close))
            return false;
        const bool ran = reply(serialized);
        // Once the run has broken the session, no close reply can be read.
        if (!ran && broken())
            return false;
        // The close reply is read even after a failed run so the stream stays in step; the run's
        // error is then reported again through fail.
        const QString runError = error_;
        if (!reply(nullptr))
            return false;
        return ran || fail(runError, false);
    }
    QByteArray r(1, '\x04');
    appendString(r, qid);
    if (!sendAll(r + close))
        return false;
    // Each result item is a type byte followed by an escaped string; a type byte 0 ends the list.
    // Items are read even when items is null, so the stream is drained.
    for (;;) {
        char t;
        if (!readByte(&t))
            return false;
        if (t == 0)
            break;
        BasexItem item;
        item.type = uchar(t);
        if (!readString(&item.data, true))
            return false;
        if (items)
            items->append(item);
    }
    char status;
    // After the items comes a status byte; a non-zero one is followed by the error message.
    if (!readByte(&status))
        return false;
    QString runError;
    if (status != 0) {
        QByteArray m;
        if (!readString(&m, false))
            return false;
        runError = QString::fromUtf8(m);
    }
    // Reads the reply to the close sent with the request, so the next call starts in step.
    if (!reply(nullptr))
        return false;
    return runError.isEmpty() || fail(runError, false);
}
