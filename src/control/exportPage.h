#pragma once
// The "Export" page of the "BaseX" tab: a dictionary, or the records in an editor's result list,
// into one TEI document. The page wires its controls to dictExport.
#include <QObject>
#include <functional>

class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;
class TfrEditor;

class ExportPage : public QObject {
    Q_OBJECT
public:
    // editorAt gives the editor in a slot (0-based) or nullptr.
    ExportPage(QTabWidget* pc, std::function<TfrEditor*(int)> editorAt, QObject* parent);

    QWidget* tsExport = nullptr;
    QLineEdit* edExportDict = nullptr;      // the dictionary (filled from the editor when empty)
    QSpinBox* seExportEditor = nullptr;     // the editor whose profile and result list are used
    QLineEdit* edSaveDoc = nullptr;         // "Save doc. "
    QLineEdit* edExportAdminID = nullptr;
    QLineEdit* edExportAdminPW = nullptr;

    void createName();           // "Create Name from Table"
    void saveAllRecords();       // "Save All Records to Single Document"
    void saveListedRecords();    // "Save Records in Listbox to Single Document"

private:
    TfrEditor* editor() const;
    QString dictName() const;
    QString rest() const;

    std::function<TfrEditor*(int)> editorAt_;
};
