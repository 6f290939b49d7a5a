/*
 * Draws the "Lines" page: a scrolling canvas whose label column is painted in the canvas's event
 * filter, with one line edit per row placed to its right. showRows reuses existing fields, removes
 * the surplus and creates new ones only at the end of the list, so a row index keeps naming the
 * same widget. Each field's format is stored in widget properties that placeFields reads on every
 * layout. showing_ is raised while the page sets texts itself, so only user typing reaches
 * fieldEdited.
 */
#include "formPage.h"

#include "scriptFonts.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

FormPage::FormPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsLines"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("sbLines"));
    scroll_->setWidgetResizable(true);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("lbEleLabels"));
    canvas_->setAutoFillBackground(true);
    // The canvas's own events are taken over here: resizing places the fields, painting draws the
    // labels, and a double click on a label reports it.
    canvas_->installEventFilter(this);
    scroll_->setWidget(canvas_);
    v->addWidget(scroll_);
}

// Each row is the mixed-script font's height plus 12 pixels; painting, placing and hit tests all
// use this value.
int FormPage::rowHeight() const { return QFontMetrics(mixedScriptFont(font())).height() + 12; }

QLineEdit* FormPage::field(int row) const { return row >= 0 && row < fields_.size() ? fields_.at(row) : nullptr; }

int FormPage::rowOf(const QObject* f) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i) == f)
            return i;
    return -1;
}

QString FormPage::label(int row) const { return labels_.value(row); }

FieldFormat FormPage::format(int row) const { return formats_.value(row); }

void FormPage::showRows(const QList<FormRow>& rows, bool readOnly)
{
    showing_ = true;
    labels_.clear();
    formats_.clear();
    // A key of a field may have led here: the field goes once its event is done.
    while (fields_.size() > rows.size()) {
        // The field may be the one whose key event caused this rebuild, so it is hidden, unnamed
        // (no longer found as "cp" + number) and deleted only later.
        QLineEdit* f = fields_.takeLast();
        f->hide();
        f->setObjectName(QString());
        f->deleteLater();
    }
    for (int i = 0; i < rows.size(); ++i) {
        const FormRow& r = rows.at(i);
        // New fields are created only at the end of the list, so their connections are made once
        // per field.
        if (i == fields_.size()) {
            auto* f = new QLineEdit(canvas_);
            f->setFont(mixedScriptFont(font()));
            connect(f, &QLineEdit::textEdited, this, [this, f](const QString& t) {
                // The row is looked up when the edit happens, not captured at creation.
                if (!showing_)
                    emit fieldEdited(rowOf(f), t);
            });
            // Arabic-script text reads right to left, in a font whose letters match the Latin size.
            connect(f, &QLineEdit::textChanged, f, [this, f](const QString& t) {
                // This runs on every text change, including setText here, so a reused field
                // switches direction and font with its new text.
                const bool rtl = isRightToLeftText(t);
                f->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
                f->setFont(rtl ? arabicScriptFont(mixedScriptFont(font())) : mixedScriptFont(font()));
            });
            fields_.append(f);
        }
        QLineEdit* f = fields_.at(i);
        f->setObjectName(QStringLiteral("cp") + QString::number(i));
        f->setText(r.text);
        // Caret at 0 shows the start of long texts.
        f->setCursorPosition(0);
        f->setToolTip(r.path);
        f->setReadOnly(readOnly || !r.editable);
        labels_.append(r.label);
        formats_.append(parseFormattingString(r.format));
        applyFormat(f, formats_.last());
        f->show();
    }
    // The tab order follows the rows.
    for (int i = 1; i < fields_.size(); ++i)
        setTabOrder(fields_.at(i - 1), fields_.at(i));
    // The minimum height lets the scroll area scroll: with a row height of 30 and 10 rows, 304
    // pixels.
    canvas_->setMinimumHeight(rowHeight() * int(rows.size()) + 4);
    placeFields();
    canvas_->update();
    // A field that has the focus stays in view.
    if (const int r = focusedRow(); r >= 0)
        scroll_->ensureWidgetVisible(fields_.at(r));
    showing_ = false;
}

void FormPage::applyFormat(QLineEdit* field, const FieldFormat& f)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, f.bg);
    p.setColor(QPalette::Text, f.color);
    field->setPalette(p);
    // Stored as properties so placeFields can lay out every field again on each resize.
    field->setProperty("formLeft", f.left);
    field->setProperty("formWidth", f.width);
}

void FormPage::placeFields()
{
    const int h = rowHeight();
    const int pageWidth = canvas_->width();
    for (int i = 0; i < fields_.size(); ++i) {
        QLineEdit* f = fields_.at(i);
        const int left = f->property("formLeft").toInt();
        const int width = f->property("formWidth").toInt();
        // A width of 0 or more is taken as a right edge: w = width - left. A negative width
        // stretches the field to 10 pixels short of the canvas. Example: left 0, width -1, canvas
        // 800: x 175, w 615. No field is narrower than 20.
        const int x = labelWidth + left + 5;
        const int w = width >= 0 ? width - left : pageWidth - 10 - x;
        f->setGeometry(x, h * i + 1, qMax(20, w), h - 2);
    }
}

void FormPage::setFieldText(int row, const QString& text)
{
    // Only a differing text is set, so the caret is kept, clamped to the new length.
    if (QLineEdit* f = field(row); f && f->text() != text) {
        showing_ = true;
        const int c = f->cursorPosition();
        f->setText(text);
        f->setCursorPosition(qMin(c, int(text.size())));
        showing_ = false;
    }
}

void FormPage::focusRow(int row)
{
    if (QLineEdit* f = field(row)) {
        f->setFocus();
        scroll_->ensureWidgetVisible(f);
    }
}

int FormPage::focusedRow() const
{
    // The window's focus child: the field keeps it while another window is active.
    const QWidget* f = window()->focusWidget();
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i) == f)
            return i;
    return -1;
}

bool FormPage::eventFilter(QObject* o, QEvent* e)
{
    // Only the canvas is filtered here; the fields' key filter is FormEditor's.
    if (o != canvas_)
        return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::Resize) {
        placeFields();
    } else if (e->type() == QEvent::Paint) {
        // The labels: each row filled with its label background, the text in its label colour.
        QPainter p(canvas_);
        const int h = rowHeight();
        for (int i = 0; i < labels_.size(); ++i) {
            const FieldFormat& f = formats_.at(i);
            const QRect r(0, h * i, labelWidth, h);
            p.setPen(f.lbBg);
            p.setBrush(f.lbBg);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            QFont font = mixedScriptFont(canvas_->font());
            font.setBold(f.lbBold);
            font.setItalic(f.lbItalic);
            p.setFont(font);
            p.setPen(f.lbColor);
            const QRect text = f.lbRight ? r.adjusted(0, 0, -5, 0) : r.adjusted(3, 0, 0, 0);
            p.drawText(text, Qt::AlignVCenter | (f.lbRight ? Qt::AlignRight : Qt::AlignLeft), labels_.at(i));
        }
        // Returning true means the canvas's own paint never runs over the labels.
        return true;
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // The row is the click's y divided by the row height; a click right of the label column or
        // below the last row does nothing, and the event is consumed either way.
        const int row = int(m->position().y()) / rowHeight();
        if (m->position().x() < labelWidth && row < labels_.size())
            emit labelDoubleClicked(row);
        return true;
    }
    return QWidget::eventFilter(o, e);
}
