#pragma once
// A session of BaseX's client protocol over a plain blocking socket. Plain sockets (not QTcpSocket)
// because sessions are pooled and used from whichever worker thread serves a request.
#include <QByteArray>
#include <QList>
#include <QString>

struct BasexItem {
    int type = 0;        // the protocol's type byte (11 element, 38 string, 79 base64Binary, ...)
    QByteArray data;     // serialized item (raw bytes for binaries)
};

// A variable binding for a query: value (sequence items separated by \x01) and type.
struct BasexBinding {
    QString name;
    QByteArray value;
    QString type;
};

class BasexSession {
public:
    enum class LoginResult { Ok, Denied, Unreachable };

    BasexSession() = default;
    ~BasexSession();
    BasexSession(const BasexSession&) = delete;
    BasexSession& operator=(const BasexSession&) = delete;

    // Connects to host:port and logs in; timeoutMs bounds every later read as well.
    LoginResult open(const QString& host, int port, const QString& user, const QString& password, int timeoutMs);
    bool isOpen() const { return fd_ >= 0; }
    // False when the server has closed the connection meanwhile.
    bool stillConnected() const;
    // Changes the time limit of later reads and writes.
    void setReadTimeout(int timeoutMs);
    void close();

    // A database command. On failure returns false; error() holds the server's message.
    bool command(const QString& cmd, QByteArray* result = nullptr, QString* info = nullptr);
    // Commands carrying an input stream: CREATE DB (code 8), ADD (9), REPLACE (12), STORE (13).
    bool streamCommand(char code, const QString& arg, const QByteArray& input, QString* info = nullptr);
    // Runs a query: creates it, binds (a binding without name sets the context), fetches typed
    // result items (or, with serialized, the whole serialized result), closes it. outputOptions
    // receives the query's declared output options ("method=json,indent=no").
    bool query(const QString& text, const QList<BasexBinding>& bindings, QList<BasexItem>* items,
               QByteArray* serialized = nullptr, QString* outputOptions = nullptr);

    // The last error message; empty after success. broken() tells the session can't be reused.
    QString error() const { return error_; }
    bool broken() const { return broken_; }
    // True when the last failure was a read that ran into the time limit.
    bool timedOut() const { return timedOut_; }

private:
    bool sendAll(const QByteArray& data);
    bool readByte(char* c);
    // Reads a 0-terminated string; when unescape is set, 0xFF escapes are resolved.
    bool readString(QByteArray* out, bool unescape);
    bool fail(const QString& msg, bool breakSession);
    static void appendString(QByteArray& buf, const QString& s);

    int fd_ = -1;
    QByteArray inbuf_;
    int inpos_ = 0;
    QString error_;
    bool broken_ = false;
    bool timedOut_ = false;
};
