#pragma once
// The control window's "Dictionary Viewer" page: a word looked up in several dictionaries at
// once, the gathered entries rendered with a chosen style, and "dict:" links in the rendered
// page followed (logic in dictViewer.h and dictLinks.h, server reading in dictionaryReader.h).
#include <QObject>
#include <QString>
#include <functional>

class LinkPage;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QWebEngineView;
class QWidget;
class XmlTextEdit;

// Where the viewer reads dictionaries and as whom: the control window's server and login.
struct ViewerLogin {
    QString rest;
    QString user;
    QString pwHash;
};

class DictViewerPage : public QObject {
    Q_OBJECT
public:
    DictViewerPage(std::function<ViewerLogin()> login, QObject* parent);
    QWidget* widget() const { return page_; }

    void cmMultidictQuery();   // Enter in the word or the "Dicts. " field
    void renderResult();       // the "XML Result" text with the style box's style
    // A "dict:" address: the records it names shown in the entry viewer with the link style.
    // False (nothing done) for any other address.
    bool followDictLink(const QString& address);

    QTabWidget* pcDictViewer = nullptr;
    QLineEdit* cmQuery = nullptr;
    QLineEdit* edCrossDictSelector = nullptr;
    QComboBox* cbPos = nullptr;
    QComboBox* cbFields = nullptr;
    QComboBox* cbMultiDictsStyle = nullptr;
    QTabWidget* pcDictResult = nullptr;
    QWebEngineView* wbDictViewer = nullptr;
    XmlTextEdit* chXMLResult = nullptr;
    XmlTextEdit* chHTMLResult = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<ViewerLogin()> login_;
    QWidget* page_ = nullptr;
    LinkPage* browserPage_ = nullptr;
};
