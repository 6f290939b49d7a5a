#pragma once
// The blocking HTTP client every editor window (and the control window) owns: one libcurl handle,
// custom headers that stay on the client between requests, Basic authentication that can be
// switched on and off, a content type and a transfer encoding. HTTP error statuses and failed
// connections raise HttpError; callers decide whether to catch it.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <stdexcept>

class HttpError : public std::runtime_error {
public:
    // status 0 means no HTTP answer at all (host unreachable, time limit, TLS failure).
    HttpError(int status, const QString& statusLine, const QString& body, const QString& url,
              const QString& reason = QString());
    int status() const { return status_; }
    // "HTTP/1.1 500 Internal Server Error", or the transport's error text when there was no answer.
    const QString& statusLine() const { return statusLine_; }
    // The server's answer body (empty when there was no answer).
    const QString& body() const { return body_; }
    const QString& url() const { return url_; }
    bool isConnectionError() const { return status_ == 0; }
    // What to tell the user: the server's own words (the body); without an answer a short cause
    // such as "connection refused" or "couldn't resolve host name"; else the status line.
    QString reason() const
    {
        return !body_.trimmed().isEmpty() ? body_ : reason_.isEmpty() ? statusLine_ : reason_;
    }

private:
    int status_;
    QString statusLine_;
    QString body_;
    QString url_;
    QString reason_;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Custom request headers, sent with every request until cleared.
    void clearCustomHeaders();
    void addCustomHeader(const QString& name, const QString& value);
    QString customHeader(const QString& name) const;
    const QList<QPair<QString, QString>>& customHeaders() const { return headers_; }

    // Basic authentication; sent only while switched on.
    void setBasicAuthentication(bool on);
    bool basicAuthentication() const { return basicAuth_; }
    void setCredentials(const QString& user, const QString& password);

    // Content type of request bodies; empty sends none.
    void setContentType(const QString& type) { contentType_ = type; }
    const QString& contentType() const { return contentType_; }
    // Transfer encoding of request bodies: "chunked" streams the body; a character set name such as
    // "UTF8" or "UTF-8" is announced as the charset of the content type (bodies are always UTF-8);
    // empty means a plain body with its length.
    void setTransferEncoding(const QString& encoding) { transferEncoding_ = encoding; }
    const QString& transferEncoding() const { return transferEncoding_; }

    // Time limits in milliseconds: for making the connection and for the whole request
    // (0 = no limit for the whole request).
    void setTimeouts(int connectMs, int totalMs);
    int connectTimeout() const { return connectMs_; }
    int totalTimeout() const { return totalMs_; }

    // Requests. Bodies are UTF-8 encoded; answers are decoded from UTF-8.
    QString get(const QString& url);
    QString post(const QString& url, const QString& body);
    QString put(const QString& url, const QString& body);
    QString del(const QString& url);

    // Of the last request: HTTP status (0 when no answer), status line and raw answer body.
    int lastStatus() const { return lastStatus_; }
    const QString& lastStatusLine() const { return lastStatusLine_; }
    const QString& lastUrl() const { return lastUrl_; }

private:
    QString perform(const char* method, const QString& url, const QByteArray* body);

    void* curl_ = nullptr;
    QList<QPair<QString, QString>> headers_;
    bool basicAuth_ = false;
    QString user_;
    QString password_;
    QString contentType_;
    QString transferEncoding_;
    int connectMs_ = 15000;
    int totalMs_ = 300000;
    int lastStatus_ = 0;
    QString lastStatusLine_;
    QString lastUrl_;
};
