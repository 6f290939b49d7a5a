/*
 * Checks the external browser window: opening a local page switches to the Browser tab and shows
 * the loaded address in the status bar and the address field. Pressing Return in the address field
 * adds each address to the recent list only once, in decoded form.
 */
#include "TfrExternalBrowser.h"
#include "testEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>

TEST(ExternalBrowser, openUrlShowsTheBrowserPageAndTheLoadedAddress)
{
    const QString fn = makeTempDir() + QStringLiteral("/page.html");
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p>kitab</p></body></html>");
    f.close();

    TfrExternalBrowser w;
    // Starts on the recent-URLs page so that the switch openUrl makes to the Browser tab can be
    // seen.
    w.pcMain->setCurrentWidget(w.meRecentURLs);
    const QUrl url = QUrl::fromLocalFile(fn);
    w.openUrl(url);
    EXPECT_EQ(w.pcMain->tabText(w.pcMain->currentIndex()), QStringLiteral("Browser"));
    auto* view = w.findChild<QWebEngineView*>(QStringLiteral("wbBrowser"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.sbBrowser->currentMessage() == url.toString(); }, 20000));
    EXPECT_EQ(w.edURL->text(), url.toString());
}

TEST(ExternalBrowser, enterInTheAddressFieldRemembersEachDecodedAddressOnce)
{
    TfrExternalBrowser w;
    w.meRecentURLs->clear();
    // The same address is entered twice, but only one line is expected, with its percent escape
    // turned back into text.
    for (int i = 0; i < 2; ++i) {
        w.edURL->setText(QStringLiteral("about:blank#caf%C3%A9"));
        QTest::keyClick(w.edURL, Qt::Key_Return);
    }
    EXPECT_EQ(w.meRecentURLs->toPlainText(), QString::fromUtf8("about:blank#caf\xC3\xA9"));
}
