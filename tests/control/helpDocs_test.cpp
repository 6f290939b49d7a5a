/*
 * Checks how docuAddress picks the address of a help page from the load-local flag, the help
 * address and the program's documentation folder, using a fetch callback. Fetcher stands in for
 * that callback: it records every URL it is asked for and either returns a canned answer or throws
 * HttpError. Each table row gives the expected address, the number of fetches and whether an error
 * message is set.
 */
#include "helpDocs.h"
#include "httpClient.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct Fetcher {
    QStringList asked;
    QString answer;
    int errorStatus = -1;  // >= 0: throw HttpError with this status
    QString operator()(const QString& url)
    {
        asked << url;
        if (errorStatus >= 0)
            throw HttpError(errorStatus, QStringLiteral("HTTP/1.1 x"), QStringLiteral("down"), url);
        return answer;
    }
};

} // namespace

TEST(HelpDocs, whereEachPageComesFrom)
{
    const QString docu = QStringLiteral("/prog/docu");
    // Every fallback case expects this file URL of the page inside the documentation folder.
    const QString local = QUrl::fromLocalFile(QStringLiteral("/prog/docu/enc.html")).toString();
    struct Case {
        const char* name;
        bool loadLocal;
        const char* helpUrl;
        const char* answer;
        int errorStatus;
        QString expectUrl;
        int expectFetches;
        bool expectError;
    } cases[] = {
        {"local version ticked: no request", true, "https://h.example/m/manual.html", "ok", -1, local, 0, false},
        {"no help address", false, "", "ok", -1, local, 0, false},
        {"a local file as help address: the program's own copy", false, "file:///elsewhere/docu/manual.html", "ok",
         -1, local, 0, false},
        {"web page found, taken from the address's folder", false, "https://h.example/m/manual.html", "<html>ok",
         -1, QStringLiteral("https://h.example/m/enc.html"), 1, false},
        {"backslashes of the address become slashes", false, "https://h.example\\m\\manual.html", "<html>ok", -1,
         QStringLiteral("https://h.example/m/enc.html"), 1, false},
        {"404 page falls back", false, "http://h.example/m/x.html", "<h1>404 Document not found</h1>", -1, local,
         1, false},
        {"404 status falls back", false, "http://h.example/m/x.html", "", 404, local, 1, false},
        {"no answer falls back and says why", false, "http://h.example/m/x.html", "", 0, local, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Fetcher for each case keeps the count of asked URLs limited to that case.
        Fetcher f;
        f.answer = QString::fromUtf8(c.answer);
        f.errorStatus = c.errorStatus;
        const DocuAddress a = docuAddress(QStringLiteral("enc.html"),
                                          {c.loadLocal, QString::fromUtf8(c.helpUrl), docu},
                                          [&f](const QString& u) { return f(u); });
        EXPECT_EQ(a.url, c.expectUrl);
        EXPECT_EQ(f.asked.size(), c.expectFetches);
        EXPECT_EQ(!a.error.isEmpty(), c.expectError);
    }
}
