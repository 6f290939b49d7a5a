#pragma once
// Runs JavaScript in a browser page and waits (up to 10 s) for its result, for tests that look
// at or click in rendered pages.
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

inline QVariant runJs(QWebEnginePage* page, const QString& js)
{
    QVariant result;
    bool ready = false;
    page->runJavaScript(js, [&](const QVariant& v) {
        result = v;
        ready = true;
    });
    QTest::qWaitFor([&] { return ready; }, 10000);
    return result;
}
