/*
 * Builds the style composer's widgets and routes their events. Button clicks go to the slots. One
 * event filter on the style editor, the "Loc. style" field, the template box's line edit and the
 * colour field turns keys and double-clicks into saving, previewing, linking, loading and choosing
 * files or colours. The text logic of styleComposer works on the editor's whole text, which is
 * then set back.
 */
#include "styleComposerPage.h"

#include "TfrDisplay.h"
#include "apputil.h"
#include "fileutil.h"
#include "namedwidget.h"
#include "styleComposer.h"
#include "uiseam.h"
#include "xmltext.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Filter shared by both file dialogs: style files first, any file as a fallback.
const QString kStyleFilter = QStringLiteral("Styles (*.xsl *.xslt *.xml);;All files (*)");
}

StyleComposerPage::StyleComposerPage(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("styleComposerPage"));
    // page_ gets no parent; the layout created on it below makes it the parent of every widget
    // added.
    page_ = new QWidget;
    cmStyleComposer = named<QsciScintilla>(QStringLiteral("cmStyleComposer"));
    cmStyleComposer->setLexer(new QsciLexerXML(cmStyleComposer));
    cmStyleComposer->setUtf8(true);
    cmStyleComposer->setAutoIndent(true);
    cmStyleComposer->setMarginWidth(0, QStringLiteral("00000"));
    cmStyleComposer->setMarginLineNumbers(0, true);
    cmStyleComposer->setToolTip(QStringLiteral("Ctrl+S saves to \"Loc. style\", F5 previews, F6 links the caret line"));

    cbStyleTemplate = named<QComboBox>(QStringLiteral("cbStyleTemplate"));
    cbStyleTemplate->setEditable(true);
    // Typed names join the list only through templateBoxKey on Enter, which skips exact
    // duplicates.
    cbStyleTemplate->setInsertPolicy(QComboBox::NoInsert);
    cbStyleTemplate->addItem(defaultStyleTemplate());
    cbStyleTemplate->setCurrentText(defaultStyleTemplate());
    edXMLlang = named<QLineEdit>(QStringLiteral("edXMLlang"));
    edNameSpace = named<QLineEdit>(QStringLiteral("edNameSpace"), teiNamespaceUri());
    edLocStyle = named<QLineEdit>(QStringLiteral("edLocStyle"));
    edLocStyle->setPlaceholderText(QStringLiteral("file the style is saved to (Enter loads it)"));
    meInflectedAnas = named<QPlainTextEdit>(QStringLiteral("meInflectedAnas"));
    // The analysis list stays hidden, yet createNewStyle still passes its text to composeStyle.
    meInflectedAnas->hide();
    edLemmaLabelTextColor = named<QLineEdit>(QStringLiteral("edLemmaLabelTextColor"), QStringLiteral("rgb(0,0,0)"));
    edLemmaLabelTextColor->setProperty("transient", true);
    edLemmaLabelTextColor->setToolTip(QStringLiteral("Double-click chooses a colour"));
    edLemmaLabelTextColor->setMaximumWidth(140);
    btCheckWellformedness = named<QPushButton>(QStringLiteral("btCheckWellformedness"), QStringLiteral("Check wellformedness"));
    btCreateNewStyle = named<QPushButton>(QStringLiteral("btCreateNewStyle"), QStringLiteral("Create new style"));
    btAssignAutoLinks = named<QPushButton>(QStringLiteral("btAssignAutoLinks"), QStringLiteral("Assign auto. links"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Style template "), cbStyleTemplate);
    form->addRow(QStringLiteral("xml:lang "), edXMLlang);
    form->addRow(QStringLiteral("Namespace "), edNameSpace);
    form->addRow(QStringLiteral("Loc. style "), edLocStyle);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btCreateNewStyle);
    buttons->addWidget(btCheckWellformedness);
    buttons->addWidget(btAssignAutoLinks);
    buttons->addStretch(1);
    buttons->addWidget(edLemmaLabelTextColor);
    auto* l = new QVBoxLayout(page_);
    l->addLayout(form);
    l->addLayout(buttons);
    l->addWidget(cmStyleComposer, 1);
    l->addWidget(meInflectedAnas);

    connect(btCheckWellformedness, &QPushButton::clicked, this, &StyleComposerPage::checkWellformedness);
    connect(btCreateNewStyle, &QPushButton::clicked, this, &StyleComposerPage::createNewStyle);
    connect(btAssignAutoLinks, &QPushButton::clicked, this, &StyleComposerPage::assignAutoLinks);
    connect(edLocStyle, &QLineEdit::returnPressed, this, &StyleComposerPage::loadLocStyle);
    // One filter serves four widgets; eventFilter tells them apart by the watched object and the
    // event type.
    for (QObject* o : {static_cast<QObject*>(cmStyleComposer), static_cast<QObject*>(edLocStyle),
                       static_cast<QObject*>(cbStyleTemplate->lineEdit()), static_cast<QObject*>(edLemmaLabelTextColor)})
        o->installEventFilter(this);
}

void StyleComposerPage::checkWellformedness()
{
    ui::seam().message(wf__(cmStyleComposer->text()) ? QStringLiteral("Is wellformed ...")
                                                     : QStringLiteral("is not wellformed ..."));
}

void StyleComposerPage::createNewStyle()
{
    const ComposedStyle s = composeStyle(cbStyleTemplate->currentText().trimmed(), composerCssFile(), edXMLlang->text(),
                                         meInflectedAnas->toPlainText(), edNameSpace->text());
    // Only a CSS file that cannot be read is reported. A bad template returns quietly and the
    // editor keeps its text.
    if (s.outcome == ComposedStyle::NoCss)
        ui::seam().message(s.error);
    if (s.outcome != ComposedStyle::Made)
        return;
    cmStyleComposer->setText(s.text);
}

void StyleComposerPage::assignAutoLinks()
{
    int line = 0, index = 0;
    // Replacing the whole text moves the caret, so its line and column are read first and set back
    // afterwards.
    cmStyleComposer->getCursorPosition(&line, &index);
    cmStyleComposer->setText(::assignAutoLinks(cmStyleComposer->text()));
    cmStyleComposer->setCursorPosition(line, index);
}

void StyleComposerPage::insertAutoLink(int x, int y)
{
    cmStyleComposer->setText(::insertAutoLink(cmStyleComposer->text(), y));
    // The wrapped line moves down one because the opening link line is inserted above it, hence y
    // + 1. Column x now counts its three added blanks.
    cmStyleComposer->setCursorPosition(y + 1, x);
}

bool StyleComposerPage::saveStyle()
{
    const QString fn = edLocStyle->text().trimmed();
    // Folders are made before sxd runs, so a path in a new folder can be written.
    ensureDirectories(fn);
    const QString text = cmStyleComposer->text();
    if (sxd(text, fn))
        return true;
    // sxd names a missing name and ill-formed text itself; what is left is a write that failed.
    if (!fn.isEmpty() && wf__(text))
        ui::seam().message(QStringLiteral("Could not save to ") + fn);
    return false;
}

void StyleComposerPage::previewStyle()
{
    if (frDisplay)
        frDisplay->transformWithStyle(cmStyleComposer->text());
}

void StyleComposerPage::loadLocStyle()
{
    // A wrong name must not cost the style being composed: the parser's reason is shown instead.
    const QString fn = edLocStyle->text().trimmed();
    // This check comes before parsing, so a missing file gets a short "not found" message instead
    // of a parser reason.
    if (!QFileInfo(fn).isFile()) {
        ui::seam().message(fn + QStringLiteral(" not found"));
        return;
    }
    const XmlDocument doc = cxdFile(fn);
    if (doc.hasParseError()) {
        ui::seam().message(parseError(doc));
        return;
    }
    cmStyleComposer->setText(doc.xml());
}

void StyleComposerPage::chooseLocStyle()
{
    const QString path = edLocStyle->text().trimmed();
    // The dialog opens in the folder of the current "Loc. style" path, or with no start folder
    // when the field is blank.
    const QString dir = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    const QString fn = ui::seam().openFileName(dir, kStyleFilter);
    // A cancelled dialog gives an empty name; both cases leave the field and the editor unchanged.
    if (fn.isEmpty() || !QFileInfo(fn).isFile())
        return;
    edLocStyle->setText(fn);
    cmStyleComposer->setText(lxd(fn));
}

void StyleComposerPage::chooseTemplate()
{
    const QString fn = ui::seam().openFileName(mkps({QStringLiteral("styles")}), kStyleFilter);
    // The chosen file only becomes the box's text; it joins the list when Enter is pressed in the
    // box.
    if (!fn.isEmpty())
        cbStyleTemplate->setCurrentText(fn);
}

void StyleComposerPage::chooseLabelColour()
{
    QColor initial = rgb2TColor(edLemmaLabelTextColor->text().trimmed());
    // Text that does not give a valid colour starts the chooser at black.
    if (!initial.isValid())
        initial = Qt::black;
    const QColor c = ui::seam().chooseColour(initial);
    if (c.isValid())
        edLemmaLabelTextColor->setText(tColor2rgb(c));
}

bool StyleComposerPage::styleEditorKey(int key, Qt::KeyboardModifiers mods)
{
    // Handled keys return true so that eventFilter stops them, and other keys reach the editor as
    // usual. The mask test also accepts Ctrl with Shift or Alt added.
    if (key == Qt::Key_S && (mods & Qt::ControlModifier)) {
        saveStyle();
        return true;
    }
    if (key == Qt::Key_F5) {
        previewStyle();
        return true;
    }
    if (key == Qt::Key_F6) {
        int line = 0, index = 0;
        cmStyleComposer->getCursorPosition(&line, &index);
        // getCursorPosition gives the line first, while insertAutoLink takes the column first, so
        // the order is swapped here.
        insertAutoLink(index, line);
        return true;
    }
    return false;
}

bool StyleComposerPage::templateBoxKey(int key)
{
    const QString typed = cbStyleTemplate->currentText().trimmed();
    // Enter is always consumed, even when nothing is added, so the box never acts on it itself.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!typed.isEmpty() && cbStyleTemplate->findText(typed, Qt::MatchExactly) < 0)
            cbStyleTemplate->addItem(typed);
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Delete removes a list entry only when the typed text matches one exactly.
        const int i = cbStyleTemplate->findText(typed, Qt::MatchExactly);
        if (i < 0)
            return false;  // an edit of the typed name
        cbStyleTemplate->removeItem(i);
        return true;
    }
    return false;
}

bool StyleComposerPage::eventFilter(QObject* o, QEvent* e)
{
    const bool dbl = e->type() == QEvent::MouseButtonDblClick;
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (o == cmStyleComposer && styleEditorKey(k->key(), k->modifiers()))
            return true;
        // The filter was installed on the combo box's line edit, not the box, so that is the
        // object compared.
        if (o == cbStyleTemplate->lineEdit() && templateBoxKey(k->key()))
            return true;
    }
    // A double-click opens the chooser of the field it hits. All other events go to the base
    // class, which filters nothing.
    if (dbl && o == edLocStyle) {
        chooseLocStyle();
        return true;
    }
    if (dbl && o == cbStyleTemplate->lineEdit()) {
        chooseTemplate();
        return true;
    }
    if (dbl && o == edLemmaLabelTextColor) {
        chooseLabelColour();
        return true;
    }
    return QObject::eventFilter(o, e);
}
