#pragma once
// The "Graph. Editor" configuration page: the display XPaths ("Match Strings") with the format
// of the caret line broken into key=value lines, a colour palette and formatting templates; the
// node list of the entry ("Entry Nodes"); and the display formats list ("Display Formats").
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

class GraphEditorPage : public QWidget {
    Q_OBJECT
public:
    explicit GraphEditorPage(QWidget* parent = nullptr);

    QString displayXPaths() const;
    QString displayFormats() const;
    void setLists(const QString& displayXPaths, const QString& displayFormats);

    // Where the page reads the entry and saves the profile.
    std::function<QString()> entryText;
    std::function<void()> saveProfile;

    // Shows the format of the caret line of the display XPaths in the details.
    void showCaretLineFormat();
    // Writes the details back into the formats list as the caret line's format.
    void storeDetails();
    // Replaces the value of the details' caret line by the colour.
    void pickColour(const QColor& c);
    // F5 in the templates: the template line at the caret into the details.
    void copyTemplateLine();
    // "Create list of elements (F5)".
    void listEntryNodes();

    QPlainTextEdit* smDisplayXPaths5 = nullptr;
    QPlainTextEdit* smDisplayFormats = nullptr;
    QPlainTextEdit* smFormatDetails = nullptr;
    QPlainTextEdit* smFormatTemplates = nullptr;
    QPlainTextEdit* smEntryNodes = nullptr;
    QLabel* lbFormatName = nullptr;
    QLabel* pnColorPreview = nullptr;
    QCheckBox* cbShowAttributes = nullptr;
    QCheckBox* cbShowTextNodes = nullptr;
    QCheckBox* cbEndNodesOnly = nullptr;
    QTabWidget* pcGraph = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showColours();
    void moveDisplayLine(int by);
    QString currentName_;
    bool showing_ = false;
};
