#pragma once
// Incremental HTTP/1.1 request parser with limits: bytes are fed as they arrive; a request is
// complete, incomplete, or malformed (with the status to answer).
#include "httpMessage.h"

class HttpParser {
public:
    enum class State { Incomplete, Complete, Error };

    // maxAnonymousBodyBytes: the limit of a request that carries no credentials (neither
    // Authorization nor autho), which nobody has to answer for.
    HttpParser(qsizetype maxHeaderBytes, qsizetype maxBodyBytes, qsizetype maxAnonymousBodyBytes = -1)
        : maxHeader_(maxHeaderBytes), maxBody_(maxBodyBytes),
          maxAnonymousBody_(maxAnonymousBodyBytes < 0 ? maxBodyBytes : qMin(maxAnonymousBodyBytes, maxBodyBytes)) {}

    // Appends data and tries to finish the current request.
    State feed(const QByteArray& data);
    // After Complete: the request; the parser keeps any bytes of a following request.
    HttpRequest take();
    // After Error: the status and message to answer with.
    int errorStatus() const { return errorStatus_; }
    QString errorText() const { return errorText_; }
    // True once the headers are read and the client waits for "100 Continue".
    bool wantsContinue() const { return headersDone_ && expectContinue_ && !continueSent_; }
    void continueSent() { continueSent_ = true; }
    bool idle() const { return buffer_.isEmpty() && !headersDone_; }
    bool headersDone() const { return headersDone_; }
    // Bytes held for the request being read (and any that follow it).
    qsizetype buffered() const { return buffer_.size() + chunkedBody_.size(); }

private:
    State parseHeaders();
    State parseBody();
    State error(int status, const QString& text);
    State tooLarge(bool credentials);

    qsizetype maxHeader_, maxBody_, maxAnonymousBody_;
    qsizetype limit_ = 0;         // the body limit of the current request
    QByteArray buffer_;
    HttpRequest current_;
    bool headersDone_ = false;
    bool chunked_ = false;
    bool expectContinue_ = false;
    bool continueSent_ = false;
    qsizetype contentLength_ = 0;
    qsizetype scan_ = 0;          // chunked: bytes of buffer_ already decoded
    QByteArray chunkedBody_;
    int errorStatus_ = 400;
    QString errorText_;
};

// Splits a request target into the decoded path and query parameters.
bool splitTarget(const QByteArray& target, QString* path, QList<QPair<QString, QString>>* query);
