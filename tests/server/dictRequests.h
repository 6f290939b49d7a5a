#pragma once
// Requests of dictionary users as the client sends them, shared by the server test programs.
#include "testServer.h"

#include <QCryptographicHash>
#include <QString>

inline QByteArray hashOf(const QString& password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper();
}

// The "autho" header of a dictionary user, with the content type the client sends bodies as.
inline TestHeaders autho(const QString& user, const QString& password, const QByteArray& contentType = "text/*")
{
    TestHeaders h{{"autho", user.toUtf8() + ':' + hashOf(password)}};
    if (!contentType.isEmpty())
        h.append({"Content-Type", contentType});
    return h;
}

inline QByteArray entry(const QString& id, const QString& orth, const QString& pos = QStringLiteral("noun"))
{
    return QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\"><form type=\"lemma\">"
                          "<orth xml:lang=\"fa-Latn-x-dmg\">%2</orth></form> <gramGrp><gram type=\"pos\">%3</gram>"
                          "</gramGrp></entry>")
        .arg(id, orth, pos)
        .toUtf8();
}

// Creates or changes a dictionary user through the server administrator; false when refused.
inline bool addDictUser(const TestServer& srv, const QString& dict, const QString& name, const QString& pw,
                        const QString& type = {})
{
    const QString typeAttr = type.isEmpty() ? QString() : QStringLiteral(" type=\"%1\"").arg(type);
    const auto r = srv.request("POST", "/vrn_users",
                               QStringLiteral("<user name=\"%1\" dict=\"%2\"%3 pw=\"%4\" dt=\"2026-12-13T08:00:00\"/>")
                                   .arg(name, dict, typeAttr, QString::fromLatin1(hashOf(pw)))
                                   .toUtf8(),
                               {{"Content-Type", "application/xml"}}, srv.adminUser(), srv.adminPassword());
    return r.status == 201 || r.status == 200;
}
