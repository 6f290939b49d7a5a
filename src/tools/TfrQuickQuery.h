#pragma once
// The quick query window: a token list worked through one by one in a target editor, stop words
// to thin it out, a translation dictionary with insertion into the entry, a memory of documents,
// and the concordances that saving an entry updates. The logic lives in quickTokens,
// translationDict and concordances; this window wires its controls to them.
// The window exists from start-up to the end of the program and is shown on demand.
#include "concordances.h"
#include "translationDict.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class TfrEditor;
class TfrQuickQuery;
extern TfrQuickQuery* frQuickQuery;

class TfrQuickQuery : public QWidget {
    Q_OBJECT
public:
    explicit TfrQuickQuery(QWidget* parent = nullptr);
    // Saves the Arabic and the loaded concordances, the controls, the token list and the memory.
    ~TfrQuickQuery() override;

    // ---- called by the editors ----
    void setActEditor(TfrEditor* ed);
    TfrEditor* actEditor() const;
    void queryTranslationOptions(const QString& token);
    QString doDictQuery(const QString& token, const QString& splitOn, int matchType, int showType, int exactMatch) const
    {
        return dict_.doDictQuery(token, splitOn, matchType, showType, exactMatch);
    }
    // Hit i of the hit list as insertion text (empty for a row out of range).
    QString returnDictResultItem(int i) const;
    // The chosen hit's insertion text, or all hits' joined by CR LF when none is chosen.
    QString chosenInsertion() const;
    void loadConcord(const QString& name) { if (concords_.loadConcord(name)) concordsChanged(); }
    int findConcord(const QString& name) const { return concords_.findConcord(name); }
    Concordances& concordances() { return concords_; }
    void addConcordItemsToconcord(const QString& entry, const QString& r, const QString& s, const QString& name)
    {
        concords_.addConcordItemsToconcord(entry, r, s, name);
    }
    void addArabicConcordItems(const QString& entry) { concords_.addArabicConcordItems(entry); }

    // ---- the window's own operations ----
    void loadTransDict();
    void createWordListFromText(bool sorted);
    void loadQuickQueryText();
    void queryinTargetEditor();
    void insertItemInEditor();
    // Writes the token list to path when it is well-formed; with messages says so or why not.
    bool saveToFile(const QString& path, bool withMessages);
    void deleteStopWords();
    void deleteAllLeftMatches();
    void copyAllRecords();
    void showConcord();
    void findInConcord();

    // Controls (named as their objectName).
    QTabWidget* pcMain = nullptr;
    QLineEdit* edFile = nullptr;           // "Document "
    QLineEdit* edLoadXPath = nullptr;
    QLineEdit* edDisplayXPath = nullptr;
    QPlainTextEdit* smMain = nullptr;      // the token list
    QPlainTextEdit* sm2 = nullptr;         // the XML of the caret line
    QLineEdit* edStopFile = nullptr;
    QPlainTextEdit* smStop = nullptr;
    QLineEdit* edTransDict = nullptr;      // "Wordlist "
    QLineEdit* edDictQuery = nullptr;      // "Query "
    QLineEdit* edSplitOn = nullptr;
    QRadioButton* rbMatchLeft = nullptr;
    QRadioButton* rbMatchRight = nullptr;
    QRadioButton* rbShowLeft = nullptr;
    QRadioButton* rbShowRight = nullptr;
    QRadioButton* rbShowBoth = nullptr;
    QCheckBox* cbExactMatch = nullptr;
    QCheckBox* cbAutoClear = nullptr;
    QCheckBox* cbLoadOnStart = nullptr;
    QListWidget* lbHits = nullptr;
    QPlainTextEdit* meDetails = nullptr;
    QPlainTextEdit* smTemplate = nullptr;  // the insert template
    QListWidget* lbMemory = nullptr;
    QComboBox* cbConcords = nullptr;
    QLineEdit* edFind = nullptr;
    QPlainTextEdit* smConcord = nullptr;
    QLabel* sbActEditor = nullptr;
    QLabel* sbToken = nullptr;
    QLabel* sbPos = nullptr;
    QLabel* sbNumber = nullptr;
    QLabel* sbDoc = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildTokensPage();
    QWidget* buildStopWordsPage();
    QWidget* buildDictPage();
    QWidget* buildMemoryPage();
    QWidget* buildConcordsPage();
    void buildMenu();
    bool tokenKey(class QKeyEvent* e);
    bool stopKey(class QKeyEvent* e);
    bool editorSwitchKey(class QKeyEvent* e);
    void showTargetEditor(bool focusList);
    void caretLineChanged();
    void showCount();
    void showStopCount();
    void addToMemory(const QString& path);
    void setTokenLines(const QList<struct TokenLine>& lines);
    QStringList tokenLines() const;
    void setTokenLinesKeepingXml(const QStringList& lines);
    void saveStopWords();
    void concordsChanged();
    QString appFile(const QString& name) const;

    TranslationDict dict_;
    Concordances concords_;
    QPointer<TfrEditor> actEditor_;
};
