/*
 * Builds the preview pane around a LinkPage and routes clicked addresses either back to the editor
 * or to one program-wide foreign link handler. The handler lives in a function-local static, so
 * setForeignLinkHandler replaces it for every pane at once.
 */
#include "previewPane.h"

#include "linkPage.h"
#include "previewLinks.h"
#include "protocol.h"

#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
std::function<void(const QUrl&)>& foreignHandler()
{
    static std::function<void(const QUrl&)> h;
    return h;
}
} // namespace

void setForeignLinkHandler(std::function<void(const QUrl&)> handler) { foreignHandler() = std::move(handler); }

void openForeignLink(const QUrl& url)
{
    if (foreignHandler())
        foreignHandler()(url);
    else
        prot().addLogString(QStringLiteral("Preview link not opened: ") + url.toString(), false);
}

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnPreview"));
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("wbPreview"));
    page_ = new LinkPage(view_);
    view_->setPage(page_);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(view_);
    page_->inspect = [this](const QUrl& url, bool) {
        // Addresses are percent-decoded before classifying, so an encoded marker is still
        // recognized.
        const PreviewLink link = paneLink(QUrl::fromPercentEncoding(url.toEncoded()));
        switch (link.kind) {
        case PreviewLink::Proceed:
            return true;
        case PreviewLink::GotoId:
            // A zero timer defers the call because inspect runs inside the browser's navigation;
            // returning false keeps the page where it is.
            QTimer::singleShot(0, this, [this, n = link.number] {
                if (onGotoId)
                    onGotoId(n);
            });
            return false;
        default:
            QTimer::singleShot(0, this, [url] { openForeignLink(url); });
            return false;
        }
    };
}

void PreviewPane::showHtml(const QString& html, bool toBody)
{
    if (toBody)
        page_->replaceBody(html);
    else
        page_->showHtml(html);
}
