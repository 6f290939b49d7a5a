#pragma once
// The token detail window of the corpus token editor: the selected token's XML, its context
// preview, assignment onto one token or onto every search result, XML snippets and the paths an
// assignment copies. The window exists from start-up to the end of the program.
#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class XmlTextEdit;

class TfrTokenDetail;
extern TfrTokenDetail* frTokenDetail;

class TfrTokenDetail : public QWidget {
    Q_OBJECT
public:
    explicit TfrTokenDetail(QWidget* parent = nullptr);
    ~TfrTokenDetail() override;

    // Shows the token XML s and its context preview from displayString; show brings the window up.
    void setEntry(const QString& s, const QString& displayString, bool show);
    // 0 enables single assignment, 1 multiple assignment.
    void setAssignOption(int option);
    // Loads the preview style from path (nothing when the file does not exist).
    void loadStyle(const QString& path);
    QString stylePath() const { return m_stylePath; }
    void singleAssign();
    // Asks first, naming the number of tokens rewritten; each keeps its own text unless
    // "Texts too" is checked.
    void multipleAssign();
    void insertSnippet();
    QString statusText() const;
    // The preview's delete link: takes the elements xPathTemplate selects for each value out of
    // the token XML (as one undoable edit) and shows the token in context again.
    void funcDelete(const QStringList& values, const QString& xPathTemplate);
    // The context preview of the token XML as it stands in the editor.
    void previewEditorText();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showPreview(const QString& displayDocument);
    void step(int delta);
    void reportFailures(const QStringList& failed);

    QTabWidget* m_pages = nullptr;
    XmlTextEdit* m_sm1 = nullptr;
    QTextBrowser* m_preview = nullptr;
    QPushButton *m_multiple = nullptr, *m_single = nullptr;
    QLabel* m_status = nullptr;
    QPlainTextEdit* m_templates = nullptr;
    QCheckBox* m_onlyCopy = nullptr;
    QCheckBox* m_assignText = nullptr;  // multiple assignment replaces the tokens' texts too
    QPlainTextEdit* m_retain = nullptr;
    QString m_style, m_stylePath;
};
