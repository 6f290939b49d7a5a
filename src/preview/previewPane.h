#pragma once
// The preview pane of an entry editor: the entry rendered through the dictionary's style. A
// back-link ("gotoid:n") selects element n in the editor; any other address is handed to the
// foreign link handler (the dictionary collector) and never opened in the pane.
#include <QUrl>
#include <QWidget>
#include <functional>

class LinkPage;
class QWebEngineView;

class PreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);
    // The rendered HTML, as a new document or (toBody) into the body of the one shown.
    void showHtml(const QString& html, bool toBody);
    LinkPage* page() const { return page_; }
    QWebEngineView* view() const { return view_; }
    // A back-link was clicked: the element number it names (-1 when it names none).
    std::function<void(int number)> onGotoId;

private:
    QWebEngineView* view_;
    LinkPage* page_;
};

// Where addresses that lead out of a preview pane go (the dictionary collector shows them);
// without a handler they are only logged.
void setForeignLinkHandler(std::function<void(const QUrl&)> handler);
void openForeignLink(const QUrl& url);
