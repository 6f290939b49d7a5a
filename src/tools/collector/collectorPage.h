#pragma once
// The "Dict. Collector" page of the browser window: the description form of a dictionary
// resource, its record made through a target editor's entry template, records read back, and
// BibTeX records converted. The logic is in dictRecord and bibTex; this page wires controls.
#include <QMap>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStatusBar;
class TfrEditor;
struct DictDescription;

class CollectorPage : public QWidget {
    Q_OBJECT
public:
    explicit CollectorPage(QWidget* parent = nullptr);
    // What the page asks the browser for: its address and the text of its page body.
    std::function<QString()> browserAddress;
    std::function<QString()> browserHtml;

    void create();           // "Create (F5)"
    void fromEditor();       // "From Editor"
    void toEditor();         // "To Editor"
    void insertNewRecord();  // "Insert New Record"
    void fromClipboard();    // "From Clipboard": one BibTeX record
    void manyFromClipboard();// many BibTeX records to the clipboard
    void nextFromEditor(bool save);
    void clearForm();        // "Init"
    // An entry loaded in an editor: read into the form while "Load with entry" is checked.
    void entryShown(const QString& text);
    // Reads a record into the form; false (and the form untouched) when it does not parse.
    bool readRecord(const QString& record);
    // Starts a new description from an archive item's metadata shown at address; false when
    // the text is not such a document.
    bool fromArchiveItem(const QString& address, const QString& metadataXml);
    // Asks once whether the language list should be loaded.
    void firstShown();
    // The persistent texts of the page.
    void loadTexts();
    void saveTexts();

    QMap<QString, QWidget*> fields;  // by control name
    QComboBox* cbDictType = nullptr;
    QList<QComboBox*> languages;
    QComboBox* cbTitleLang = nullptr;
    QComboBox* cbTitle2Lang = nullptr;
    QPlainTextEdit* meExtLinks = nullptr;
    QMap<QString, QPair<QCheckBox*, QCheckBox*>> features;  // note type -> (Add, value)
    QPlainTextEdit* smRecord = nullptr;
    QLineEdit* edTargetEditor2 = nullptr;
    QPlainTextEdit* meDelete = nullptr;
    QPlainTextEdit* meAssign = nullptr;
    QListWidget* lbRecords = nullptr;
    QCheckBox* cbLoadWithEntry = nullptr;
    QStatusBar* sbCollector = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildForm();
    QWidget* buildDetails();
    TfrEditor* target() const;
    DictDescription description() const;
    void setDescription(const DictDescription& d);
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& value);
    void recolour();
    bool fieldKey(QWidget* w, int key);
    bool asked_ = false;
};
