#pragma once
// The "Lines" page of the entry editor: one row per form row, the label drawn on the left in the
// row's label colours and a one-line field "cp" + row number on the right, placed and coloured
// by the row's format. Rows are reused from entry to entry. The page only shows rows and tells
// which field changed; FormEditor writes the changes into the entry.
#include "entryForm.h"

#include <QWidget>

class QLineEdit;
class QScrollArea;

class FormPage : public QWidget {
    Q_OBJECT
public:
    explicit FormPage(QWidget* parent = nullptr);

    // Shows the rows: fields beyond them are removed, the others reused. Fields are read-only
    // for rows that cannot be edited, and all of them with readOnly.
    void showRows(const QList<FormRow>& rows, bool readOnly);
    int rowCount() const { return int(fields_.size()); }
    QLineEdit* field(int row) const;
    int rowOf(const QObject* field) const;   // -1 when it is no field of the page
    QString label(int row) const;
    FieldFormat format(int row) const;
    // Sets a field's text without reporting it as an edit.
    void setFieldText(int row, const QString& text);
    void focusRow(int row);
    // The field that has the focus, or -1.
    int focusedRow() const;

    // The column of the labels and the height of a row, in pixels.
    static constexpr int labelWidth = 170;
    int rowHeight() const;

signals:
    void fieldEdited(int row, const QString& text);
    void labelDoubleClicked(int row);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void placeFields();
    void applyFormat(QLineEdit* field, const FieldFormat& f);

    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    QList<QLineEdit*> fields_;
    QStringList labels_;
    QList<FieldFormat> formats_;
    bool showing_ = false;
};
