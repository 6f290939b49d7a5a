#pragma once
// The control window's "Style composer" page: a new entry style made from a style template
// (logic in styleComposer.h), checked, given entry links, previewed in the entry viewer and saved.
#include <QObject>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class QsciScintilla;

class StyleComposerPage : public QObject {
    Q_OBJECT
public:
    explicit StyleComposerPage(QObject* parent);
    QWidget* widget() const { return page_; }

    void checkWellformedness();
    void createNewStyle();
    void assignAutoLinks();
    // Wraps line y of the style editor in an entry link; the caret goes to column x of it.
    void insertAutoLink(int x, int y);
    bool saveStyle();      // Ctrl+S
    void previewStyle();   // F5: the entry viewer's XML rendered with the style being composed
    void loadLocStyle();   // Enter in "Loc. style "

    QsciScintilla* cmStyleComposer = nullptr;
    QComboBox* cbStyleTemplate = nullptr;
    QLineEdit* edXMLlang = nullptr;
    QLineEdit* edNameSpace = nullptr;
    QLineEdit* edLocStyle = nullptr;
    QPlainTextEdit* meInflectedAnas = nullptr;
    QLineEdit* edLemmaLabelTextColor = nullptr;
    QPushButton* btCheckWellformedness = nullptr;
    QPushButton* btCreateNewStyle = nullptr;
    QPushButton* btAssignAutoLinks = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool styleEditorKey(int key, Qt::KeyboardModifiers mods);
    bool templateBoxKey(int key);
    void chooseLocStyle();
    void chooseTemplate();
    void chooseLabelColour();

    QWidget* page_ = nullptr;
};
