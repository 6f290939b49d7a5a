#pragma once
// A private dictionary server for the test programs labelled "server": basexserver and
// varnel-server-front on free loopback ports in a temporary folder. It starts on the first call
// of instance() and stops when the test program ends. The webapp folder gets the program's
// templates/basex files (in its subfolder "vrn") and the front's own test module (in
// "front-test").
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct TestHttpReply {
    int status = 0;                                  // 0: no answer (connection failed or closed)
    QByteArray statusLine;
    QList<QPair<QByteArray, QByteArray>> headers;    // names as sent
    QByteArray body;

    QByteArray header(const QByteArray& name) const; // case-insensitive; empty when missing
    QString text() const { return QString::fromUtf8(body); }
};

using TestHeaders = QList<QPair<QByteArray, QByteArray>>;

class TestServer {
public:
    static TestServer& instance();

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }        // why the server could not be started

    QString baseUrl() const;                         // "http://127.0.0.1:<port>"
    int port() const { return port_; }
    int basexPort() const { return basexPort_; }
    QString adminUser() const { return QStringLiteral("admin"); }
    QString adminPassword() const { return password_; }
    QString webappDir() const { return dir_ + QStringLiteral("/webapp"); }
    QString dataDir() const { return dir_; }
    QString credentialsFile() const { return dir_ + QStringLiteral("/admin-credentials"); }
    qint64 maxBodyBytes() const { return maxBody_; }

    // One HTTP/1.1 request on a fresh connection. path includes the query (already encoded).
    // With a user, Basic credentials are sent.
    TestHttpReply request(const QByteArray& method, const QString& path, const QByteArray& body = {},
                          const TestHeaders& headers = {}, const QString& user = {}, const QString& password = {}) const;
    // Sends bytes as they are and returns everything the server answers until it closes the
    // connection or timeoutMs pass.
    QByteArray raw(const QByteArray& bytes, int timeoutMs = 10000) const;
    // Runs an XQuery / a database command as administrator (through the REST interface) and
    // returns the result; *status receives the HTTP status (200 on success).
    QByteArray adminQuery(const QString& xquery, int* status = nullptr) const;
    QByteArray adminCommand(const QString& command, int* status = nullptr) const;

    static QString encode(const QString& s);          // percent-encoding for a query value
    static TestHttpReply parseReply(const QByteArray& raw);

    void stop();

private:
    TestServer();
    void start();

    QString dir_;
    QString password_;
    QString error_;
    int port_ = 0;
    int basexPort_ = 0;
    qint64 maxBody_ = 16 * 1024 * 1024;
    class QProcess* basex_ = nullptr;
    class QProcess* front_ = nullptr;
};
