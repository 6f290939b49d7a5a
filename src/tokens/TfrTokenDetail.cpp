/*
 * A tool window holding the XML of one token in an editor with an HTML preview, a page of snippet
 * templates and a page of copy paths. It edits the corpus of the global frTokenEditor. Single
 * Assign writes the text back to the selected token. Assign to Query Results writes it to every
 * result token. Each assignment calls tokensChanged so the editor refreshes. The first instance
 * becomes frTokenDetail and registers the "showRecorder" opener, and its destructor undoes both.
 * Templates, copy paths and the window geometry are loaded in the constructor and stored in the
 * destructor. Function keys on both text editors are handled in eventFilter.
 */
#include "TfrTokenDetail.h"

#include "TfrTokenEditor.h"
#include "actions/bookCitation.h"
#include "fileutil.h"
#include "protocol.h"
#include "textcaretedit.h"
#include "tokenAssign.h"
#include "tokenPreview.h"
#include "tokenTexts.h"
#include "uiseam.h"
#include "winutil.h"
#include "xmlTextEdit.h"
#include "xmlcaret.h"
#include "xmltext.h"

#include <QTextCursor>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

// Points to the first constructed window. Only that window's destructor resets it.
TfrTokenDetail* frTokenDetail = nullptr;

static QString snippetFile() { return mkps({QStringLiteral("templates"), QStringLiteral("tokenEditor_templates"), QStringLiteral(".xml")}); }

TfrTokenDetail::TfrTokenDetail(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frTokenDetail"));
    setWindowTitle(QStringLiteral("XML"));
    resize(500, 600);
    // A second window leaves the global pointing to the first one.
    if (!frTokenDetail)
        frTokenDetail = this;
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcDetail"));

    auto* xmlPage = new QWidget;
    auto* xl = new QVBoxLayout(xmlPage);
    auto* split = new QSplitter(Qt::Vertical);
    m_sm1 = new XmlTextEdit;
    m_sm1->setObjectName(QStringLiteral("sm1"));
    // Filters go on the editor for key presses and on its viewport, which receives the mouse
    // double clicks.
    m_sm1->installEventFilter(this);
    m_sm1->viewport()->installEventFilter(this);
    m_preview = new QTextBrowser;
    m_preview->setObjectName(QStringLiteral("wbContext"));
    split->addWidget(m_sm1);
    split->addWidget(m_preview);
    // The XML editor gets three parts of the height and the preview one.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    xl->addWidget(split, 1);
    auto* buttons = new QHBoxLayout;
    m_multiple = new QPushButton(QStringLiteral("Assign to Query Results (F5)"));
    m_multiple->setObjectName(QStringLiteral("btMultipleAssign"));
    m_single = new QPushButton(QStringLiteral("Single Assign (F7)"));
    m_single->setObjectName(QStringLiteral("btSingleAssign"));
    auto* toTemplates = new QPushButton(QStringLiteral("Go to Templates (F6)"));
    // Off: an assignment to the query results leaves each token its own text (a capital at the
    // start of a sentence stays a capital).
    m_assignText = new QCheckBox(QStringLiteral("Texts too"));
    m_assignText->setObjectName(QStringLiteral("cbAssignText"));
    m_assignText->setToolTip(QStringLiteral("Assign to Query Results replaces the tokens' texts by the edited text too"));
    buttons->addWidget(m_multiple);
    buttons->addWidget(m_assignText);
    buttons->addWidget(m_single);
    buttons->addWidget(toTemplates);
    xl->addLayout(buttons);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("sbStatus"));
    xl->addWidget(m_status);
    connect(m_multiple, &QPushButton::clicked, this, &TfrTokenDetail::multipleAssign);
    connect(m_single, &QPushButton::clicked, this, &TfrTokenDetail::singleAssign);
    // Index 1 is the Templates page, added second below.
    connect(toTemplates, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(1); });

    auto* tplPage = new QWidget;
    auto* tl = new QVBoxLayout(tplPage);
    m_templates = new XmlTextEdit;
    m_templates->setObjectName(QStringLiteral("smTemplates"));
    m_templates->installEventFilter(this);
    m_templates->viewport()->installEventFilter(this);
    auto* insert = new QPushButton(QStringLiteral("Insert in XML (F5)"));
    connect(insert, &QPushButton::clicked, this, &TfrTokenDetail::insertSnippet);
    tl->addWidget(m_templates, 1);
    tl->addWidget(insert);

    auto* pathPage = new QWidget;
    auto* pl = new QVBoxLayout(pathPage);
    m_onlyCopy = new QCheckBox(QStringLiteral("Only copy the following xPaths (Attributes and text)"));
    m_onlyCopy->setObjectName(QStringLiteral("cbOnlyCopyxPaths"));
    m_retain = new QPlainTextEdit;
    m_retain->setObjectName(QStringLiteral("snRetain"));
    m_retain->setPlaceholderText(QStringLiteral("@ana\n//tei:w/@lemma"));
    pl->addWidget(m_onlyCopy);
    pl->addWidget(m_retain, 1);

    m_pages->addTab(xmlPage, QStringLiteral("XML"));
    m_pages->addTab(tplPage, QStringLiteral("Templates"));
    m_pages->addTab(pathPage, QStringLiteral("Copy Paths"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(m_pages);

    // With no template file the page starts empty. The destructor writes the file anyway.
    if (QFileInfo::exists(snippetFile()))
        m_templates->setPlainText(lxd(snippetFile()));
    getRegKey(m_retain);
    getRegKey(m_onlyCopy);
    loadFormDim(this, 20, 20, 500, 600);
    // An editor's showRecorder.
    if (frTokenDetail == this)
        toolWindowOpeners().insert(QStringLiteral("showRecorder"), [this] {
            show();
            raise();
            activateWindow();
        });
}

TfrTokenDetail::~TfrTokenDetail()
{
    if (frTokenDetail == this)
        toolWindowOpeners().remove(QStringLiteral("showRecorder"));
    // The template page is saved every time the window is destroyed, whether or not it was edited.
    sxd(snippetFileText(m_templates->toPlainText()), snippetFile());
    setRegKey(m_retain);
    setRegKey(m_onlyCopy);
    saveFormDim(this);
    if (frTokenDetail == this)
        frTokenDetail = nullptr;
}

QString TfrTokenDetail::statusText() const { return m_status->text(); }

void TfrTokenDetail::loadStyle(const QString& path)
{
    // An empty path or one that is not a file keeps the previous style and its path.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_style = lxd(path);
    m_stylePath = path;
}

// Always switches to the XML page and clears the status. The preview is built from displayString
// as given, not from s.
void TfrTokenDetail::setEntry(const QString& s, const QString& displayString, bool showIt)
{
    if (showIt) {
        show();
        raise();
    }
    m_pages->setCurrentIndex(0);
    m_sm1->setPlainText(s);
    m_status->clear();
    showPreview(displayString);
}

void TfrTokenDetail::previewEditorText()
{
    // Without an editor the preview context is empty and only the edited XML is shown.
    const QString ctx = frTokenEditor ? frTokenEditor->createDisplayString(frTokenEditor->selectedToken()) : QString();
    showPreview(tokenDisplayDocument(ctx, m_sm1->toPlainText()));
}

void TfrTokenDetail::funcDelete(const QStringList& values, const QString& xPathTemplate)
{
    const QString before = m_sm1->toPlainText();
    const QString after = withoutNodes(before, values, xPathTemplate);
    // An empty result means the edited text was not well-formed, and the text is left unchanged.
    if (after.isEmpty()) {
        ui::seam().message(QStringLiteral("Not wellformed."));
        return;
    }
    if (after != before) {
        // Replacing through a cursor keeps the edit in the undo history, which setPlainText would
        // clear.
        QTextCursor c(m_sm1->document());
        c.select(QTextCursor::Document);
        c.insertText(after);
    }
    previewEditorText();
}

void TfrTokenDetail::showPreview(const QString& doc)
{
    // The log entry is written on every preview without a style, even if the fallback then shows
    // something.
    if (m_style.trimmed().isEmpty())
        prot().addLogString(QStringLiteral("Missing XSLT"), false);
    // An installed preview target gets the first chance, but only when a style is loaded. It
    // returns true when it has shown the document.
    if (const TokenPreviewTarget& target = tokenPreviewTarget(); target && !m_style.trimmed().isEmpty() && target(doc, m_style))
        return;
    if (!m_style.trimmed().isEmpty()) {
        const QString html = transform(doc, m_style, m_stylePath);
        // An empty transformation result falls through to the plain fallback below.
        if (!html.isEmpty()) {
            m_preview->setHtml(html);
            return;
        }
    }
    // Without a style: the context as text, the token in bold.
    const XmlNode display = selectFirst(cxd(doc), QStringLiteral("/root/display"));
    // The fallback shows the markup of /root/display, with <hi> turned into dark red bold. Without
    // that element the preview is emptied.
    QString html = display.isNull() ? QString() : display.xml();
    html.replace(QLatin1String("<hi>"), QLatin1String("<b style=\"color:#b00000\">")).replace(QLatin1String("</hi>"), QLatin1String("</b>"));
    m_preview->setHtml(html);
}

void TfrTokenDetail::setAssignOption(int option)
{
    // Option 0 enables only Single Assign and 1 only the query-results button. Any other value
    // disables both.
    m_single->setEnabled(option == 0);
    m_multiple->setEnabled(option == 1);
}

static TokenAssignOptions assignOptions(const QCheckBox* onlyCopy, const QPlainTextEdit* retain)
{
    TokenAssignOptions o;
    o.onlyCopyPaths = onlyCopy->isChecked();
    // One path per line. Blank lines stay in the list as empty entries.
    o.copyPaths = retain->toPlainText().split(QLatin1Char('\n'));
    o.fixedRootArguments = frTokenEditor ? frTokenEditor->fixedRootArguments() : QString();
    return o;
}

void TfrTokenDetail::reportFailures(const QStringList& failed)
{
    // Every failure is logged, but only the first is shown in the message.
    for (const QString& f : failed)
        prot().addLogString(f, false);
    if (!failed.isEmpty())
        ui::seam().message(QStringLiteral("Not assigned:\n") + failed.first());
}

void TfrTokenDetail::singleAssign()
{
    // Blank XML or no selected token (i < 0) leaves everything unchanged.
    if (!frTokenEditor || m_sm1->toPlainText().trimmed().isEmpty())
        return;
    const int i = frTokenEditor->selectedToken();
    if (i < 0)
        return;
    const QString err = assignToken(frTokenEditor->corpus(), i, m_sm1->toPlainText(), assignOptions(m_onlyCopy, m_retain));
    // The editor is refreshed before the error is checked, so it redraws the token whether or not
    // the assignment succeeded.
    frTokenEditor->tokensChanged(i);
    if (!err.isEmpty()) {
        reportFailures({err});
        return;
    }
    m_status->setText(QStringLiteral("Assigned"));
}

void TfrTokenDetail::multipleAssign()
{
    if (!frTokenEditor || m_sm1->toPlainText().trimmed().isEmpty())
        return;
    TokenAssignOptions options = assignOptions(m_onlyCopy, m_retain);
    // With "Texts too" off, each token keeps its own text and only its markup is replaced.
    options.keepTokenText = !m_assignText->isChecked();
    const QList<int> tokens = frTokenEditor->resultTokens();
    // Nothing is assigned unless there are results and the user confirms the question, which gives
    // their count.
    if (tokens.isEmpty() || !ui::seam().question(multipleAssignQuestion(int(tokens.size()), options)))
        return;
    const QStringList failed = assignTokens(frTokenEditor->corpus(), tokens, m_sm1->toPlainText(), options, [this](int k) {
                                                m_status->setText(QStringLiteral("Assigning %1").arg(k));
                                                // Processing events lets the status label repaint
                                                // during a long assignment.
                                                QApplication::processEvents();
                                            });
    frTokenEditor->tokensChanged(-1);
    reportFailures(failed);
    // "Assigned" is shown even when some tokens failed; the failures are in the log and the
    // message.
    m_status->setText(QStringLiteral("Assigned"));
}

void TfrTokenDetail::insertSnippet()
{
    const QTextCursor c = m_templates->textCursor();
    // The snippet depends on the template text, the selection bounds and the caret. It is inserted
    // at the XML editor's caret, replacing any selection there.
    const QString snippet = snippetToInsert(m_templates->toPlainText(), c.selectionStart(), c.selectionEnd(), c.position());
    m_sm1->textCursor().insertText(snippet);
    m_pages->setCurrentIndex(0);
    m_sm1->setFocus();
}

void TfrTokenDetail::step(int delta)
{
    if (!frTokenEditor)
        return;
    // While query-results assignment is enabled, the step moves through result rows. Otherwise it
    // moves through the corpus tokens and displays the new one. A step past either end does
    // nothing: from row 0, F1 gives -1 and is ignored.
    if (m_multiple->isEnabled()) {
        const int row = frTokenEditor->selectedResult() + delta;
        if (row >= 0 && row < frTokenEditor->resultTokens().size())
            frTokenEditor->selectResult(row);
        return;
    }
    const int i = frTokenEditor->selectedToken() + delta;
    if (i >= 0 && i < frTokenEditor->corpus().count()) {
        frTokenEditor->selectToken(i);
        frTokenEditor->displayEntryFromLB(0);
    }
}

bool TfrTokenDetail::eventFilter(QObject* o, QEvent* e)
{
    // Filtered events can arrive before both editors exist.
    if (!m_sm1 || !m_templates) // events while the window is being built
        return QWidget::eventFilter(o, e);
    const bool inXml = o == m_sm1 || o == m_sm1->viewport();
    const bool inTemplates = o == m_templates || o == m_templates->viewport();
    // A double click selects the element at the caret, which the preceding press has already
    // placed. The event is consumed, so the editor's own word selection does not happen.
    if (e->type() == QEvent::MouseButtonDblClick && (inXml || inTemplates)) {
        TextCaretEdit ed(inXml ? static_cast<QPlainTextEdit*>(m_sm1) : m_templates);
        QWidget::eventFilter(o, e);
        selectActElement(ed);
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* ke = static_cast<QKeyEvent*>(e);
    const int key = ke->key();
    // In the templates page, F5 inserts the snippet and F9 selects the element. Any other key on
    // the templates page passes on.
    if (o == m_templates && (key == Qt::Key_F5 || key == Qt::Key_F9)) {
        if (key == Qt::Key_F5) {
            insertSnippet();
        } else {
            TextCaretEdit ed(m_templates);
            selectActElement(ed);
        }
        return true;
    }
    if (o != m_sm1)
        return QWidget::eventFilter(o, e);
    if (ke->modifiers() & Qt::ControlModifier) {
        if (key == Qt::Key_1 && frTokenEditor) {
            const QString clip = ui::seam().clipboardText();
            // Uses the token of the selected result row. With no row, -1 is passed on. The key is
            // consumed even when nothing changes.
            const int t = frTokenEditor->resultTokens().value(frTokenEditor->selectedResult(), -1);
            if (!clip.isEmpty() && setTokenAttribute(frTokenEditor->corpus(), t, QStringLiteral("ana"), clip)) {
                // After setting ana, the editor is reloaded from the corpus, with the TEI
                // namespace removed from the markup.
                m_sm1->setPlainText(withoutTeiNamespace(frTokenEditor->corpus().tokenXml(t)));
                frTokenEditor->tokensChanged(t);
            }
            return true;
        }
        if (key == Qt::Key_F3 && frTokenEditor) {
            previewEditorText();
            return true;
        }
        // Other Ctrl combinations reach the editor unchanged.
        return QWidget::eventFilter(o, e);
    }
    switch (key) {
    case Qt::Key_F1:
    case Qt::Key_F2:
        // F1 steps back and F2 forward; see step.
        step(key == Qt::Key_F1 ? -1 : 1);
        return true;
    case Qt::Key_F5:
        multipleAssign();
        return true;
    case Qt::Key_F6:
        m_pages->setCurrentIndex(1);
        return true;
    case Qt::Key_F7:
        singleAssign();
        return true;
    case Qt::Key_F9: {
        TextCaretEdit ed(m_sm1);
        selectActElement(ed);
        return true;
    }
    default:
        return QWidget::eventFilter(o, e);
    }
}
