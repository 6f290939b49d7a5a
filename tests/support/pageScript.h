#pragma once
// Runs JavaScript in a browser page and waits (up to 10 s) for its result, for tests that look
// at or click in rendered pages.
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <memory>

inline QVariant runJs(QWebEnginePage* page, const QString& js)
{
    // The page may answer after the wait has given up (a busy machine), or with an empty value
    // when it is destroyed: the answer goes where it outlives this call.
    struct Answer {
        QVariant value;
        bool ready = false;
    };
    auto answer = std::make_shared<Answer>();
    page->runJavaScript(js, [answer](const QVariant& v) {
        answer->value = v;
        answer->ready = true;
    });
    (void)QTest::qWaitFor([&] { return answer->ready; }, 10000);
    return answer->value;
}
