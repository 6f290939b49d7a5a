#pragma once
// The "App. Builder" page of the control window: the site settings, the four editors of the
// site under construction (HTML, JavaScript, CSS, XSLT), the selector lists and the index query
// tool. It wires its controls to appBuilder.
#include "appBuilder.h"
#include "textPageGuard.h"

#include <QWidget>
#include <functional>

class CssColourPanel;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QsciScintilla;

class AppBuilderPage : public QWidget {
    Q_OBJECT
public:
    explicit AppBuilderPage(QWidget* parent = nullptr);

    QLineEdit* edInterfaceName = nullptr;
    QLineEdit* edBasexTable = nullptr;
    QLineEdit* edWebsiteTitle = nullptr;
    QLineEdit* edSourceLangName = nullptr;
    QLineEdit* edIsoLabelSource = nullptr;
    QLineEdit* edTargetLangName = nullptr;
    QLineEdit* edISOLabelTarget = nullptr;
    QLineEdit* edAppCreatorUser = nullptr;
    QLineEdit* edWebappFolder = nullptr;     // the local server's webapp folder
    QCheckBox* cbReleasedOnly = nullptr;
    QCheckBox* cbProjectInfo = nullptr;
    QCheckBox* cbLanguageInfo = nullptr;
    QCheckBox* cbWithCharTable = nullptr;
    QCheckBox* cbHelpTab = nullptr;
    QCheckBox* cbWithImprintTab = nullptr;
    QCheckBox* cbAppCreatorLoginTab = nullptr;
    QRadioButton* rbQuery = nullptr;
    QRadioButton* rbStart = nullptr;
    QRadioButton* rbLogin = nullptr;
    QPlainTextEdit* smFieldSelector = nullptr;
    QTabWidget* pcSite = nullptr;
    QLineEdit* edHTMLTemplateFN = nullptr;
    QsciScintilla* smHTML = nullptr;
    QsciScintilla* smJS = nullptr;
    QsciScintilla* smCSS = nullptr;
    QsciScintilla* smXSLT = nullptr;
    QListWidget* lbClasses = nullptr;
    QListWidget* lbUnusedClasses = nullptr;
    QsciScintilla* smIndexDefs = nullptr;
    QsciScintilla* smIndexQuery = nullptr;
    QLineEdit* edIndexQueryPath = nullptr;
    CssColourPanel* cssColours = nullptr;

    SiteSettings settings() const;
    SitePaths paths() const;
    // "Create Files" (asks first when a site editor has unsaved changes).
    void createFiles();
    bool saveApplication();    // Ctrl+S
    bool createWebsite();      // "Create Website"
    void reloadWebsite();      // "Reload Website"
    void fillStandardFields(); // F2 in the field editor
    void loadIndexDefs();      // "Load Template"
    void createIndexQuery();   // "Create"
    void findUnusedClasses();  // the used list's "Find unused classes"
    // The address of the site's start page on the server.
    QString siteAddress() const;
    // The site editors and the index query as text pages: modified or not, asked about at the
    // program's end and before a load replaces them.
    TextPageGuard& textPages() { return pages_; }
    // The server's base address (the "BaseX" tab's host); the local default when not set.
    std::function<QString()> serverAddress;

signals:
    // "Create Website" wrote the site at this address.
    void websiteCreated(const QString& address);
    // F5 in one of the site's editors: show the site at this address.
    void sitePreviewRequested(const QString& address);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void refreshSelectors();
    bool saveIndexQuery();
    QList<const QObject*> siteEditors() const;
    TextPageGuard pages_;
    QString templatesDir() const;
};

// The local server's webapp folder (its default data folder).
QString localServerWebappDir();
