/*
 * Builds the Transform Style page: a style-name field above an XML text editor, with buttons that
 * run the style on the host's entry or pass the style name on through onTransToEditor. Loading,
 * showing and replacing the editor text all go through mayReplaceStyle, which asks the editor
 * window's text-page guard before unsaved text is overwritten. doTransformation reads the entry
 * through the ActionHost and writes the result into frDisplay when one is set. Both widgets are
 * filtered by eventFilter, which handles double-click on the field and Ctrl+L, Ctrl+Q and Ctrl+S
 * in the editor.
 */
#include "transformStylePage.h"

#include "TfrDisplay.h"
#include "TfrEditor.h"
#include "textPageGuard.h"
#include "actions/actionHost.h"
#include "fileutil.h"
#include "namedwidget.h"
#include "transformStyle.h"
#include "uiseam.h"
#include "xmlTextEdit.h"
#include "xmltext.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TransformStylePage::TransformStylePage(ActionHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("tsTransformStyle"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Style ")));
    edTransformStyle = named<QLineEdit>(QStringLiteral("edTransformStyle"));
    edTransformStyle->setToolTip(QStringLiteral("A file of the styles folder; Enter loads it, double-click chooses one"));
    bar->addWidget(edTransformStyle, 1);
    auto* show = named<QPushButton>(QStringLiteral("btShowTransformation"), QStringLiteral("Show Transformation"));
    auto* toEditor = named<QPushButton>(QStringLiteral("btTrans2Editor"), QStringLiteral("Trans. to Editor"));
    bar->addWidget(show);
    bar->addWidget(toEditor);
    v->addLayout(bar);
    smTransformStyle = named<XmlTextEdit>(QStringLiteral("smTransformStyle"));
    smTransformStyle->setLineWrapMode(QPlainTextEdit::NoWrap);
    v->addWidget(smTransformStyle, 1);

    // With true, the display window is also shown and switched to its page at index 1.
    connect(show, &QPushButton::clicked, this, [this] { doTransformation(true); });
    connect(toEditor, &QPushButton::clicked, this, [this] {
        if (onTransToEditor)
            onTransToEditor(edTransformStyle->text());
    });
    connect(edTransformStyle, &QLineEdit::returnPressed, this, &TransformStylePage::loadStyleFile);
    // Loads as soon as the typed text names an existing file, so a partly typed name loads
    // nothing, and each edit that lands on a file reloads it.
    connect(edTransformStyle, &QLineEdit::textEdited, this, [this] {
        if (QFileInfo(styleFile()).isFile())
            loadStyleFile();
    });
    // Both widgets report to the same eventFilter, which tells them apart by the object pointer.
    edTransformStyle->installEventFilter(this);
    smTransformStyle->installEventFilter(this);
}

QString TransformStylePage::styleFile() const { return styleFilePath(edTransformStyle->text()); }

bool TransformStylePage::mayReplaceStyle()
{
    // With no editor window nothing guards the text, so replacing it is allowed.
    TfrEditor* ed = host_.editorWindow();
    return !ed || ed->textPages().mayReplace(smTransformStyle);
}

void TransformStylePage::showStyle(const QString& fileName, const QString& style)
{
    // A refusal leaves both the field and the text as they were.
    if (!mayReplaceStyle())
        return;
    edTransformStyle->setText(fileName);
    smTransformStyle->setPlainText(style);
}

bool TransformStylePage::loadStyleFile()
{
    // Asked before the file is opened: saving first writes the same file.
    if (!QFileInfo::exists(styleFile()) || !mayReplaceStyle())
        return false;
    QFile f(styleFile());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    smTransformStyle->setPlainText(QString::fromUtf8(f.readAll()));
    return true;
}

bool TransformStylePage::saveStyleFile()
{
    // Text that is not well-formed is never written to the file.
    if (!wf__(smTransformStyle->toPlainText())) {
        ui::seam().message(QStringLiteral("Not wellformed"));
        return false;
    }
    if (!writeTextFile(styleFile(), smTransformStyle->toPlainText())) {
        ui::seam().message(QStringLiteral("Could not save ") + styleFile());
        return false;
    }
    // Cleared only after a successful write, so the guard keeps asking before a replace while
    // saving fails.
    smTransformStyle->document()->setModified(false);
    ui::seam().message(QStringLiteral("Saved to \r\n      ") + styleFile());
    return true;
}

QString TransformStylePage::doTransformation(bool show)
{
    // The style comes from the page text and not from the file, so unsaved edits take effect at
    // once.
    const StyleResult r = transformEntryWithStyle(host_.entryText(), smTransformStyle->toPlainText());
    if (!r.ok()) {
        ui::seam().message(r.error);
        return QString();
    }
    // Without a display window the result is only returned.
    if (frDisplay) {
        frDisplay->smDisplayXML->setText(r.text);
        if (show) {
            frDisplay->show();
            frDisplay->pcDisplay->setCurrentIndex(1);
        }
    }
    return r.text;
}

bool TransformStylePage::eventFilter(QObject* o, QEvent* e)
{
    if (o == edTransformStyle && e->type() == QEvent::MouseButtonDblClick) {
        // The dialog lists xsl, xslt and xml files of the styles folder; a cancelled dialog gives
        // an empty name and changes nothing, but the double-click is still consumed.
        const QString fn = ui::seam().openFileName(mkps({QStringLiteral("styles")}), QStringLiteral("*.xsl *.xslt *.xml"));
        if (!fn.isEmpty()) {
            edTransformStyle->setText(fn);
            loadStyleFile();
        }
        return true;
    }
    if (o == smTransformStyle && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only Ctrl on its own matches, so Ctrl+Shift+S and similar keys pass on to the editor.
        if (k->modifiers() == Qt::ControlModifier) {
            if (k->key() == Qt::Key_L) {
                loadStyleFile();
                return true;
            }
            if (k->key() == Qt::Key_Q) {
                // Shows in a message what wfe returns for the page text.
                ui::seam().message(wfe(smTransformStyle->toPlainText()));
                return true;
            }
            if (k->key() == Qt::Key_S) {
                saveStyleFile();
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}
