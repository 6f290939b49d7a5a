#pragma once
// The help window: the user manual and the dictionary-encoding document, from the program
// folder's "docu" folder or from the web (helpDocs decides which).
// The window exists from start-up to the end of the program and is shown on demand.
#include "helpDocs.h"

#include <QWidget>
#include <functional>

class QPushButton;
class QWebEngineView;
class TfrHelp;
extern TfrHelp* frHelp;

class TfrHelp : public QWidget {
    Q_OBJECT
public:
    explicit TfrHelp(QWidget* parent = nullptr);
    ~TfrHelp() override;
    // Shows the page at url (a file: or web address, with an anchor if wanted).
    void showPage(const QString& url);
    // Shows the documentation page fn ("qel_docu__v001.html", …) from where the settings say.
    void showDocu_(const QString& fn);
    QString currentPage() const { return m_page; }
    // Where documentation comes from; by default the control window's Config page.
    std::function<HelpSource()> settings;

private:
    QWebEngineView* view();
    HelpSource controlWindowSettings() const;
    QWebEngineView* wbRight = nullptr;  // made at the first page shown: most sessions never need it
    QPushButton* btDictEncoding = nullptr;
    QPushButton* btDictEditor = nullptr;
    QString m_page;
};
