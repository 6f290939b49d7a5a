#pragma once
// The element form of an entry editor window: it adds the "Lines" and "Graph. Editor" pages,
// builds the form from the entry text whenever the "Lines" page shows it, writes every field
// edit into the entry text at once (so the unsaved mark and saving see it) and sends the
// fields' keys through the window's key lines.
#include "entryForm.h"

#include <QObject>

class FormPage;
class GraphEditorPage;
class QKeyEvent;
class TfrEditor;
struct Profile;

class FormEditor : public QObject {
    Q_OBJECT
public:
    explicit FormEditor(TfrEditor* editor);

    void applyProfile(const Profile& p);
    void storeInto(Profile& p) const;

    // Builds or refreshes the form from the XML editor's text; reports leaf paths without a
    // display line.
    void createEleLabels();
    // Switches between the "XML" and "Lines" pages; from a field, the XML editor selects the
    // field's node.
    void switchGraphicEditor2(bool fromField);
    bool linesShowing() const;
    // The row of the field that has the focus, or -1.
    int focusedRow() const;
    // From a field: the clipboard text into the first following row whose node's markup
    // contains one of the names ("|"-separated), committed like a typed edit.
    bool insertInNextField(const QString& names, const QString& clip);

    const EntryForm& form() const { return form_; }
    FormPage* page() const { return page_; }
    GraphEditorPage* graphPage() const { return graph_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fieldEdited(int row, const QString& text);
    void apply(const FormEdit& e, int row);
    bool fieldKeyPress(int row, QKeyEvent* e);
    void writeEntry(const QString& text);
    void focusNode(int nodeNumber);

    TfrEditor* ed_;
    EntryForm form_;
    FormPage* page_ = nullptr;
    GraphEditorPage* graph_ = nullptr;
    bool freeze_ = false;    // the form is being built or written: field events do nothing
    int lastRow_ = -1;       // the field edited last
};
