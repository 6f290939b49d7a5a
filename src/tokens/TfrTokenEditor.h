#pragma once
// The corpus token editor: loads token files into one list, searches it, and hands the selected
// token to the detail window. The window exists from start-up to the end of the program and is
// shown on demand; the tokens themselves live in a TokenCorpus.
#include "TfrEditor.h"
#include "tokenCorpus.h"
#include "tokenTexts.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TokenListModel;
class TokenResultModel;


class TfrTokenEditor;
extern TfrTokenEditor* frTokenEditor;

class TfrTokenEditor : public QWidget {
    Q_OBJECT
public:
    explicit TfrTokenEditor(QWidget* parent = nullptr);
    ~TfrTokenEditor() override;
    // Whether the token editor may close: unsaved data is offered for saving first (Yes, No,
    // Cancel); false when the user cancelled or the save failed.
    bool mayClose();

    TokenCorpus& corpus() { return m_corpus; }
    // Loads the files of the file list, replacing every token; unsaved edits are offered for
    // saving first, and nothing is loaded when the user cancels or the save fails.
    void loadFiles();
    // Saves according to the load type; false (and a message) when a file could not be written.
    bool saveFiles();
    // The token selected in the token list, -1 for none.
    int selectedToken() const;
    void selectToken(int i);
    // The tokens of the search results, and the row of the selected result (-1 for none).
    const QList<int>& resultTokens() const;
    int selectedResult() const;
    void selectResult(int row);
    // Shows the selected token in the detail window; assignOption 0 enables single assignment
    // there, 1 multiple assignment.
    void displayEntryFromLB(int assignOption);
    // The context text around token i.
    QString createDisplayString(int i) const;
    void search();
    // The detail window changed token i (-1: several); repaint and count again.
    void tokensChanged(int i);
    void showLb1Status();
    QString fixedRootArguments() const;
    QString xsltPath() const;
    // The spare entry editor that F5 in a pattern field brings up with the first pattern.
    void setSpareEditor(TfrEditor* ed) { m_spare = ed; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The controls whose contents are kept with the settings.
    QList<QWidget*> keptControls() const;
    QWidget* buildFilesPage();
    QWidget* buildDisplayPage();
    QWidget* buildConfPage();
    TokenLoadOptions loadOptions() const;
    TokenEditorProfile profile() const;
    void setProfile(const TokenEditorProfile& p);
    void tokenListKey(int key);
    void logOkCount();

    void lookUpInSpareEditor();

    TokenCorpus m_corpus;
    QPointer<TfrEditor> m_spare;
    TokenListModel* m_model = nullptr;
    TokenResultModel* m_results = nullptr;
    QTabWidget* m_pages = nullptr;
    QPlainTextEdit* m_files = nullptr;
    QLineEdit *m_search1 = nullptr, *m_search2 = nullptr, *m_vertPos = nullptr;
    QSpinBox* m_distance = nullptr;
    QCheckBox *m_noGreen = nullptr, *m_clear = nullptr, *m_case = nullptr;
    QListView *m_lb1 = nullptr, *m_lb2 = nullptr;
    QLabel *m_sb2 = nullptr, *m_resultBar = nullptr;
    QLineEdit *m_tokenPath = nullptr, *m_textVal = nullptr, *m_sentElement = nullptr, *m_fixedArguments = nullptr,
              *m_xslt = nullptr, *m_displayFrame = nullptr, *m_itemHeight = nullptr, *m_profilePath = nullptr;
    QRadioButton *m_showFNs = nullptr, *m_showAbbrFNs = nullptr, *m_noFNs = nullptr;
    bool m_detailShown = false;
};
