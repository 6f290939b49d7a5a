#pragma once
// The entry viewer: the current entry rendered through the dictionary's style ("Browser"), the
// XML that was rendered, the style and the resulting HTML, each on a page of its own. Links of
// the rendered page act on the editor window whose entry it shows. The window exists from
// start-up to the end of the program and is shown on demand.
#include <QStringList>
#include <QWidget>
#include <functional>

class LinkCache;
class PreviewPane;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWebEngineView;
class LinkPage;
class XmlTextEdit;
struct RenderedPreview;

class TfrDisplay;
extern TfrDisplay* frDisplay;

class TfrDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TfrDisplay(QWidget* parent = nullptr);
    ~TfrDisplay() override;

    // Renders xml through style into the viewer (toViewer) and the pane (toPane, when given).
    // Without a style the "XSL" page is used when it has at least 3 lines.
    void showText(const QString& xml, const QString& style, bool toPane, bool toViewer, PreviewPane* pane);
    // Shows the viewer with xml, every element numbered, rendered through style.
    void showTextWithStyle(const QString& xml, const QString& style);
    // Shows the viewer with its "XML" page rendered through style, which goes into the "XSL" page
    // (a style being composed elsewhere, tried on the entry shown last).
    void transformWithStyle(const QString& style);
    // Shows the "Browser" page and opens address there.
    void nav(const QString& address);
    // Selects element number n in the editor whose entry was shown last.
    void findInEditor(int n, bool keepFocus = false);
    // The disambiguation editor's Up/Down: the element step away from the last one, when the
    // XML page has an element with that number; the focus stays where it is.
    void stepNode(int step);
    // Ctrl+O in the XSL page: a colour chooser on the caret line's "rgb(…)" value.
    void chooseLineColour();
    // The disambiguation editor's node memo written back: text replaces the element selected in
    // the editor whose entry is shown, which is then selected and previewed again.
    void writeBackNode(const QString& text);

    QString lastEditorCaption;
    int lastNodeNum = -1;

    // The disambiguation editor's part of findInEditor: it is shown and gets the selection when
    // that differs from its text. Set by the control window.
    std::function<void(const QString& selection)> onElementFound;
    // A "func_delete" link with its values and the "func_delete xPath" setting (the token
    // windows act on it).
    std::function<void(const QStringList& values, const QString& xPathTemplate)> onFuncDelete;

    QTabWidget* pcDisplay = nullptr;
    QWebEngineView* wbDisplay = nullptr;
    QLabel* sbDisplay = nullptr;
    XmlTextEdit* smDisplayXML = nullptr;
    XmlTextEdit* smXSL = nullptr;
    XmlTextEdit* smHTML = nullptr;
    QLineEdit* edXSLFile = nullptr;
    QCheckBox* cbS2Body = nullptr;
    QLineEdit* edFuncDelete = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fillPages(const RenderedPreview& r);
    void toBrowser(const QString& html);
    void followLink(const QString& address);
    void transformPages();

    LinkPage* page_ = nullptr;
};

// The preview of an editor's entry: caption is remembered for the links, the entry is numbered
// and its pointers resolved from cache, then rendered with style into the pane and/or the
// viewer. Nothing happens when both are off.
void browseEntry(const QString& entry, const QString& style, const QString& caption, const LinkCache& cache,
                 bool toPane, bool toViewer, PreviewPane* pane);
// Shows the viewer with entry, numbered and its pointers resolved, rendered through style.
void browseEntryWithStyle(const QString& entry, const QString& style, const LinkCache& cache);
