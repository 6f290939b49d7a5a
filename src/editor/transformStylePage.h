#pragma once
// The editor's "Transform Style" page: a free-standing style (a file of the "styles" folder)
// that makes other XML of the entry, shown in the entry viewer's "XML" page, put on the
// clipboard or into the XML editor.
#include <QWidget>
#include <functional>

class ActionHost;
class QLineEdit;
class QPlainTextEdit;

class TransformStylePage : public QWidget {
    Q_OBJECT
public:
    TransformStylePage(ActionHost& host, QWidget* parent = nullptr);

    // The style file of the "Style " field (a bare name means the "styles" folder).
    QString styleFile() const;
    // Shows a style file and its text (the transform actions load theirs here).
    void showStyle(const QString& fileName, const QString& style);
    // The entry transformed with the page's style into the viewer's "XML" page (with show, the
    // viewer comes up on that page); empty when something did not work (said in a message).
    QString doTransformation(bool show);
    // Loads the field's style file (asking first when the page has unsaved changes).
    bool loadStyleFile();
    // Ctrl+S: the page into the field's file when it is well-formed; true once written.
    bool saveStyleFile();
    // "Trans. to Editor" with the field's file.
    std::function<void(const QString& styleName)> onTransToEditor;

    QLineEdit* edTransformStyle = nullptr;
    QPlainTextEdit* smTransformStyle = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool mayReplaceStyle();
    ActionHost& host_;
};
