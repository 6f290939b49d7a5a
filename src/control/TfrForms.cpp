/*
 * Builds the always-on-top bar that switches between the program's windows. A title label serves
 * as the drag handle, six numbered editor buttons stay hidden until setEditorButton shows them,
 * and the other buttons show or trigger the global windows through their global pointers. Dragging
 * is handled in eventFilter, and on release the control window is moved directly below the bar. On
 * its first show the bar puts a default into an empty or invalid server start path, then decides
 * whether "Loc. Basex" is visible. That lookup, like the F5 handling, finds buttons by caption
 * through button().
 */
#include "TfrForms.h"

#include "TfrControl.h"
#include "TfrDisplay.h"
#include "TfrExternalBrowser.h"
#include "TfrHelp.h"
#include "TfrImage.h"
#include "TfrProt.h"
#include "TfrQuickQuery.h"
#include "TfrSenseEditor.h"
#include "TfrText.h"
#include "toolWindows.h"
#include "TfrTokenEditor.h"
#include "fileutil.h"
#include "localServer.h"
#include "winutil.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

TfrForms* frForms = nullptr;

// Qt::Tool together with WindowStaysOnTopHint keeps the bar above the windows it switches between.
TfrForms::TfrForms(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    frForms = this;
    setObjectName(QStringLiteral("frForms"));
    setWindowTitle(QStringLiteral("Windows"));

    pnTitle = new QLabel(QStringLiteral("EDITORS:"));
    pnTitle->setObjectName(QStringLiteral("pnTitle"));
    pnTitle->setCursor(Qt::SizeAllCursor);
    // With this filter, eventFilter turns presses, moves and releases on the label into moves of
    // the whole bar.
    pnTitle->installEventFilter(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);
    row->addWidget(pnTitle);

    // Each button made here also goes into m_buttons, which is the list button() searches by
    // caption, so any button looked up later must be made through add.
    auto add = [&](const QString& caption, const QString& name, auto action) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, action);
        row->addWidget(b);
        m_buttons << b;
        return b;
    };
    for (int i = 0; i < 6; ++i) {
        // i is captured by value, so button "1" calls editorSwitch(0, …) and button "6" calls
        // editorSwitch(5, …). m_editorButtons[i] is read at click time, after the loop has stored
        // it.
        auto* b = add(QString::number(i + 1), QStringLiteral("btEditor%1").arg(i + 1), [this, i] {
            if (frControl)
                frControl->editorSwitch(i, m_editorButtons[i]);
        });
        b->setMaximumWidth(30);
        // Stays hidden until setEditorButton makes the slot visible.
        b->hide();
        m_editorButtons[i] = b;
    }
    add(QStringLiteral("Close"), QStringLiteral("btClose"), [] {
        // Closing is abandoned only when the books window exists and refuses; with no frImage the
        // control window closes directly.
        if (frImage && !frImage->mayClose())
            return;
        if (frControl)
            frControl->close();
    });
    add(QStringLiteral("Entry Viewer"), QStringLiteral("btEntryViewer"), [] { showWindow(frDisplay); });
    auto* help = add(QStringLiteral("Help"), QStringLiteral("btHelp"), [this] {
        if (!frHelp)
            return;
        // Adding the frame height, which includes the title bar, puts the help window's top edge
        // just under the bar.
        frHelp->move(x(), y() + frameGeometry().height());
        frHelp->showDocu_(QString::fromLatin1(kManualPage));
    });
    // This filter lets F5, pressed while Help has focus, reopen the manual (see eventFilter).
    help->installEventFilter(this);
    add(QStringLiteral("Loc. Basex"), QStringLiteral("btLocBasex"), [] {
        if (frControl)
            frControl->startLocalBasex();
    });
    add(QStringLiteral("Control"), QStringLiteral("btControl"), [] { showWindow(frControl); });
    add(QStringLiteral("Books"), QStringLiteral("btBooks"), [] { showWindow(frImage); });
    add(QStringLiteral("Text"), QStringLiteral("btText"), [] { showWindow(frText); });
    add(QStringLiteral("Tok. Editor"), QStringLiteral("btTokEditor"), [] { showWindow(frTokenEditor); });
    add(QStringLiteral("Log"), QStringLiteral("btLog"), [] {
        if (frProt)
            frProt->showLog();
    });
    add(QStringLiteral("Internet"), QStringLiteral("btInternet"), [] { showWindow(frExternalBrowser); });
    add(QStringLiteral("Quick Query"), QStringLiteral("btQuickQuery"), [] { showWindow(frQuickQuery); });
    add(QStringLiteral("Senses"), QStringLiteral("btSenses"), [] { showWindow(frSenseEditor); });
    // This button has an empty action and is hidden, so it only holds a place in the row.
    add(QStringLiteral("File Explorer"), QStringLiteral("btFileExplorer"), [] {})->hide();

    // fitToButtons runs after loadFormDim, so the bar's size comes from the buttons' size hint
    // whatever size loadFormDim set.
    loadFormDim(this, 0, 0, 584, 83);
    fitToButtons();
}

TfrForms::~TfrForms()
{
    saveFormDim(this);
    // The global is cleared only while it still points at this bar, so a newer bar's pointer is
    // left in place.
    if (frForms == this)
        frForms = nullptr;
}

void TfrForms::fitToButtons()
{
    // activate() makes the layout compute before sizeHint is read. Hidden buttons add nothing to
    // the hint, so a hint of 500×30 gives 510×35.
    layout()->activate();
    adjustSize();
    resize(sizeHint().width() + 10, sizeHint().height() + 5);
}

QPushButton* TfrForms::button(const QString& caption) const
{
    // A linear search on the shown text that returns the first match, or nullptr when no caption
    // matches; the editor buttons answer to "1" through "6".
    for (QPushButton* b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void TfrForms::setEditorButton(int i, const QString& caption, bool visible)
{
    // Only slots 0 to 5 exist; any other index is ignored.
    if (i < 0 || i >= int(m_editorButtons.size()))
        return;
    m_editorButtons[i]->setToolTip(caption);
    m_editorButtons[i]->setVisible(visible);
}

void TfrForms::updateLocalServerButton()
{
    // Without a control window the path is empty, and QFileInfo of an empty path is not a file, so
    // the button is hidden.
    QString script = frControl ? frControl->edBasexServerStartPath->text().trimmed() : QString();
    button(QStringLiteral("Loc. Basex"))->setVisible(QFileInfo(script).isFile());
}

void TfrForms::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // m_activated limits the rest to the first show; later shows do not touch the path again.
    if (m_activated)
        return;
    m_activated = true;
    if (frControl) {
        QLineEdit* path = frControl->edBasexServerStartPath;
        // A path that is empty or names no existing file is replaced by the default script.
        if (path->text().trimmed().isEmpty() || !QFileInfo(path->text().trimmed()).isFile())
            path->setText(defaultServerStartScript());
    }
    updateLocalServerButton();
}

void TfrForms::placeControlBelow()
{
    if (frControl)
        frControl->move(x(), y() + frameGeometry().height());
}

bool TfrForms::eventFilter(QObject* o, QEvent* e)
{
    if (o == pnTitle) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            m_dragging = true;
            // The offset from the frame's top-left corner to the cursor keeps the same grab point
            // under the cursor while the bar moves.
            m_dragOffset = m->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove:
            // Moves only after a press on the label; the move event is consumed either way.
            if (m_dragging)
                move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - m_dragOffset);
            return true;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            // When the drag ends, the control window is placed directly under the bar.
            placeControlBelow();
            return true;
        case QEvent::MouseButtonDblClick:
            // Double-clicking the title widens the bar to 808 pixels and keeps its height.
            resize(808, height());
            return true;
        default:
            break;
        }
    }
    // button() is searched on every filtered event, so this matches only when the event came from
    // the Help button.
    if (o == button(QStringLiteral("Help")) && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5 && frHelp) {
        frHelp->showDocu_(QString::fromLatin1(kManualPage));
        return true;
    }
    // Every other event takes the default path.
    return QWidget::eventFilter(o, e);
}
