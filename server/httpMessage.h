/*
 * Plain value types for one HTTP exchange. The parser fills an HttpRequest with its target split
 * into a decoded path and query. Handlers read it through header() and queryValues() and build an
 * HttpResponse, which the connection writes out.
 */
#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct HttpRequest {
    QByteArray method;
    QByteArray target;                       // as sent: path plus query
    QString path;                            // percent-decoded path
    QList<QPair<QString, QString>> query;    // decoded query parameters in order
    QList<QPair<QByteArray, QByteArray>> headers; // names lower-cased
    QByteArray body;
    QByteArray version;                      // "HTTP/1.1"

    // Returns the first header of that name, or an empty array when there is none. Names are
    // stored lower-cased, so the argument must be lower-case too.
    QByteArray header(const QByteArray& lowerName) const
    {
        for (const auto& h : headers)
            if (h.first == lowerName)
                return h.second;
        return {};
    }
    QStringList queryValues(const QString& name) const
    {
        QStringList out;
        for (const auto& q : query)
            if (q.first == name)
                out << q.second;
        return out;
    }
};

struct HttpResponse {
    int status = 200;
    QByteArray reason;                       // empty: the standard phrase
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static HttpResponse text(int status, const QString& body)
    {
        HttpResponse r;
        r.status = status;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=UTF-8")));
        r.body = body.toUtf8();
        return r;
    }
    void addHeader(const QByteArray& name, const QByteArray& value) { headers.append(qMakePair(name, value)); }
    // Unlike header(), this compares names without regard to case, since handlers add names in any
    // case.
    bool hasHeader(const QByteArray& name) const
    {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

QByteArray reasonPhrase(int status);
