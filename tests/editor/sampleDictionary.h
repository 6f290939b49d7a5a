#pragma once
// The sample dictionary on the private test server, made once per test program with the same
// create-sample script a user runs, plus a second user. Both users' password hashes are known.
#include "testEnv.h"
#include "testServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace sample {

inline const QString dict = QStringLiteral("ed_sample");

inline QString hashOf(const QString& pw)
{
    return QString::fromLatin1(QCryptographicHash::hash(pw.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper());
}

struct User {
    QString name;
    QString password;
    QString hash() const { return hashOf(password); }
};

// The demo user create-sample made (administrator of the dictionary) and a plain user "bob".
inline User demo;
inline const User bob{QStringLiteral("bob"), QStringLiteral("bob-pw-1")};

// Creates the dictionary on first use; returns an error text, empty when it is there.
inline QString ensure()
{
    static QString error = [] {
        TestServer& s = TestServer::instance();
        if (!s.ok())
            return s.error();
        QProcess p;
        p.start(QStringLiteral("bash"), {testProgramDir() + QStringLiteral("/create-sample"), QStringLiteral("--data"),
                                         s.dataDir(), QStringLiteral("--url"), s.baseUrl(), QStringLiteral("--program-dir"),
                                         testProgramDir(), QStringLiteral("--dict"), dict});
        if (!p.waitForFinished(180000) || p.exitCode() != 0)
            return QStringLiteral("create-sample failed: ") + QString::fromUtf8(p.readAllStandardError());
        QFile f(s.dataDir() + QStringLiteral("/demo-user"));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("no demo-user file");
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("user=")))
                demo.name = line.mid(5);
            else if (line.startsWith(QStringLiteral("password=")))
                demo.password = line.mid(9);
        }
        const QByteArray user = QStringLiteral("<user name=\"%1\" dict=\"%2\" pw=\"%3\" dt=\"\"/>")
                                    .arg(bob.name, dict, bob.hash())
                                    .toUtf8();
        const TestHttpReply r = s.request("POST", QStringLiteral("/vrn_users"), user,
                                          {{"Content-Type", "application/xml"}}, s.adminUser(), s.adminPassword());
        if (r.status >= 300)
            return QStringLiteral("could not add bob: ") + r.text();
        return QString();
    }();
    return error;
}

// The sample profile pointed at the test server and the test dictionary.
inline QString profileText()
{
    QFile f(testProgramDir() + QStringLiteral("/profiles/fa_sample.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(f.readAll());
    const int a = text.indexOf(QStringLiteral("<basexRest>"));
    const int b = text.indexOf(QStringLiteral("</basexRest>"));
    text.replace(a, b - a, QStringLiteral("<basexRest>") + TestServer::instance().baseUrl());
    // as create-sample names it: the table and the pattern of its parts
    text.replace(QStringLiteral(">fa_sample<"), QStringLiteral(">") + dict + QStringLiteral("<"));
    text.replace(QStringLiteral("\"fa_sample"), QStringLiteral("\"") + dict);
    return text;
}

// Who holds the lock of id ("" when none), asked as administrator.
inline QString lockHolder(const QString& id)
{
    const QByteArray r = TestServer::instance().adminQuery(
        QStringLiteral("string((db:open('%1__lcks')//*[@id='%2']/@user)[1])").arg(dict, id));
    return QString::fromUtf8(r).trimmed();
}

// The record id as the server stores it, serialised ("" when there is none), asked as administrator.
inline QString stored(const QString& id)
{
    return QString::fromUtf8(TestServer::instance().adminQuery(
                                 QStringLiteral("string-join(for $d in db:list()[starts-with(., '%1')][not(contains(., '__'))] "
                                                "return db:open($d)//*[@xml:id='%2'] ! serialize(.))")
                                     .arg(dict, id)))
        .trimmed();
}

// Hands the lock of id to user (as if they had taken it), or removes the locks of ids.
inline void lockAs(const QString& id, const QString& user)
{
    TestServer::instance().adminQuery(
        QStringLiteral("replace value of node db:open('%1__lcks')//lock[@id='%2']/@user with '%3'").arg(dict, id, user));
}
inline void dropLocks(const QStringList& ids)
{
    TestServer::instance().adminQuery(
        QStringLiteral("delete node db:open('%1__lcks')//lock[@id=('%2')]").arg(dict, ids.join(QStringLiteral("','"))));
}

} // namespace sample
