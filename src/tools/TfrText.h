#pragma once
// The text editor: a primary text walked line by line, lines copied under labels into a
// secondary text with function keys, label blocks turned into entries through a target
// editor's template, searches, a one-line editor of the caret line and the parallel-text
// page. The logic is in text/textWorkbench; this window wires controls.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class TfrEditor;
class TfrText;
extern TfrText* frText;

class TfrText : public QWidget {
    Q_OBJECT
public:
    explicit TfrText(QWidget* parent = nullptr);
    ~TfrText() override;
    // Offers changed texts for saving (Yes, No, Cancel); false when the user cancelled or a save
    // failed, so that the program does not end.
    bool mayClose();

    // Load the named files; changed text goes only when the user agrees.
    void loadPrimary();
    void loadSecondary();
    // False when the text was not written (the user is told why).
    bool saveMainText();
    bool saveSecText();
    // Runs the identifier bound to key ("F3") in pane.
    void dealWithText(QPlainTextEdit* pane, const QString& key);
    void search(int which);   // 1 or 2
    void createEntries();
    void insertSelectionInDictionary();
    void querySelection(QPlainTextEdit* pane);

    QTabWidget* pcMain = nullptr;
    QComboBox* cbFN = nullptr;
    QPlainTextEdit* smText = nullptr;
    QPlainTextEdit* smText1 = nullptr;
    QLineEdit* cmSpecEdit = nullptr;
    QLineEdit* edSecondaryFN = nullptr;
    QPlainTextEdit* smSecondary = nullptr;
    QLineEdit* edSearch = nullptr;
    QLineEdit* edSearch2 = nullptr;
    QCheckBox* cbFromActPos = nullptr;
    QLineEdit* edBibl = nullptr;
    QLineEdit* edInsertTemplate = nullptr;
    QLineEdit* edTargetEditor = nullptr;
    QListWidget* lbRes = nullptr;
    QListWidget* lbRes2 = nullptr;
    QStatusBar* sb1 = nullptr;
    QStatusBar* sb2 = nullptr;
    QPlainTextEdit* smLineLabels = nullptr;
    QLineEdit* edLabelFileName = nullptr;
    QPlainTextEdit* smSizesText = nullptr;
    QLineEdit* edLeftLabel = nullptr;
    QLineEdit* edRightLabel = nullptr;
    QLineEdit* edParBibl = nullptr;
    QPlainTextEdit* smParLeft = nullptr;
    QPlainTextEdit* smParRight = nullptr;
    QPlainTextEdit* smParRes = nullptr;
    bool bText1Changed = false;
    bool bText2Changed = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QWidget* buildPrimaryPage();
    QWidget* buildConfigPage();
    QWidget* buildParallelPage();
    TfrEditor* targetEditor() const;
    QString targetTemplate(TfrEditor* ed, bool* parsed) const;
    void runFunction(QPlainTextEdit* pane, const QString& name);
    void appendSecondary(const QString& line);
    bool primaryKey(QPlainTextEdit* pane, class QKeyEvent* k);
    bool secondaryKey(class QKeyEvent* k);
    void specEditKey(class QKeyEvent* k);
    void lineToSpecEdit();
    void fileFieldDoubleClick(QWidget* field, bool primary);
    // The primary (or secondary) text is as on disk.
    void markSaved(bool primary);
    bool activated_ = false;
    class WindowRecovery* recovery_ = nullptr;  // unsaved texts kept for a crash
};
