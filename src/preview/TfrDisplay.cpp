/*
 * Builds the entry viewer window: four visible tab pages (Browser, XML, XSL, HTML) and a hidden
 * Config page, and sends rendered entries into them. Each rendering path (showText,
 * showTextWithStyle, transformPages) calls a renderer that returns a RenderedPreview. It copies
 * the XML, style and HTML into the text pages and passes the HTML to toBrowser. toBrowser either
 * replaces only the page body or shows the whole page, as the s2body check box says. Clicked links
 * go through the LinkPage's inspect hook; those not allowed to proceed are handed to followLink.
 * followLink acts on the editor named by lastEditorCaption and on the element number kept in
 * lastNodeNum. The free functions reach the window only through the global frDisplay.
 */
#include "TfrDisplay.h"
#include "styleColour.h"

#include "fileutil.h"
#include "linkCache.h"
#include "linkPage.h"
#include "namedwidget.h"
#include "previewLinks.h"
#include "previewPane.h"
#include "previewRender.h"
#include "previewSource.h"
#include "protocol.h"
#include "uiseam.h"
#include "xmlTextEdit.h"
#include "xmltext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

// Points at the first TfrDisplay constructed and is reset to null when that one is destroyed.
// While it is null, browseEntryWithStyle does nothing and browseEntry renders into the pane only.
TfrDisplay* frDisplay = nullptr;

namespace {

// The text editor used for the XML, XSL and HTML pages, wrapping long lines at the widget's width.
XmlTextEdit* pageEditor(const QString& name)
{
    auto* e = named<XmlTextEdit>(name);
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return e;
}

// Appends a new named button to bar and returns it so the caller can connect its clicked signal.
QPushButton* button(QHBoxLayout* bar, const QString& name, const QString& caption)
{
    auto* b = named<QPushButton>(name, caption);
    bar->addWidget(b);
    return b;
}

} // namespace

TfrDisplay::TfrDisplay(QWidget* parent) : QWidget(parent, Qt::Window)
{
    addGlobProt(QStringLiteral("FrDisplay: 1"));
    setObjectName(QStringLiteral("frDisplay"));
    setWindowTitle(QStringLiteral("Display"));
    resize(760, 620);
    // Only the first instance becomes the global; later instances leave frDisplay unchanged.
    if (!frDisplay)
        frDisplay = this;

    pcDisplay = named<QTabWidget>(QStringLiteral("pcDisplay"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(pcDisplay);

    // "Browser"
    auto* browser = named<QWidget>(QStringLiteral("tsBrowser"));
    auto* bv = new QVBoxLayout(browser);
    bv->setContentsMargins(0, 0, 0, 0);
    wbDisplay = named<QWebEngineView>(QStringLiteral("wbDisplay"));
    page_ = new LinkPage(wbDisplay);
    wbDisplay->setPage(page_);
    // The address is percent-decoded before viewerLink classifies it, so "%20" arrives as a blank.
    // Links of kind Proceed are allowed and shown in the status label. Every other link is refused
    // here.
    page_->inspect = [this](const QUrl& url, bool) {
        const QString address = QUrl::fromPercentEncoding(url.toEncoded());
        if (viewerLink(address).kind == PreviewLink::Proceed) {
            sbDisplay->setText(address);
            return true;
        }
        // The refused link is acted on in the next event-loop turn, after the page's callback has
        // returned.
        QTimer::singleShot(0, this, [this, address] { followLink(address); });
        return false;
    };
    sbDisplay = named<QLabel>(QStringLiteral("sbDisplay"));
    sbDisplay->setToolTip(QStringLiteral("Double-click copies the address"));
    // The window filters the label's events so that a double-click copies the shown address (see
    // eventFilter).
    sbDisplay->installEventFilter(this);
    bv->addWidget(wbDisplay, 1);
    bv->addWidget(sbDisplay);
    pcDisplay->addTab(browser, QStringLiteral("Browser"));

    // "XML"
    auto* xml = named<QWidget>(QStringLiteral("tsXML"));
    auto* xv = new QVBoxLayout(xml);
    auto* xbar = new QHBoxLayout;
    connect(button(xbar, QStringLiteral("btTransform"), QStringLiteral("Transform")), &QPushButton::clicked, this,
            &TfrDisplay::transformPages);
    xbar->addStretch();
    xv->addLayout(xbar);
    smDisplayXML = pageEditor(QStringLiteral("smDisplayXML"));
    xv->addWidget(smDisplayXML, 1);
    pcDisplay->addTab(xml, QStringLiteral("XML"));

    // "XSL"
    auto* xsl = named<QWidget>(QStringLiteral("tsXSL"));
    auto* sv = new QVBoxLayout(xsl);
    auto* sbar = new QHBoxLayout;
    connect(button(sbar, QStringLiteral("btCheckWellformedness"), QStringLiteral("Check wellformedness")),
            &QPushButton::clicked, this, [this] {
                // smXSL is only created further down, but the lambda reads the member when the
                // button is clicked, not when it is connected.
                ui::seam().message(wf__(smXSL->text()) ? QStringLiteral("Is wellformed ...")
                                                       : QStringLiteral("is not wellformed ..."));
            });
    edXSLFile = named<QLineEdit>(QStringLiteral("edXSLFile"));
    edXSLFile->setPlaceholderText(QStringLiteral("style file (Enter loads it)"));
    edXSLFile->installEventFilter(this);
    sbar->addWidget(edXSLFile, 1);
    connect(edXSLFile, &QLineEdit::returnPressed, this, [this] {
        // Enter reads the named file as UTF-8 into the XSL page. A file that cannot be opened only
        // produces a message, and the page keeps its text.
        QFile f(edXSLFile->text().trimmed());
        if (f.open(QIODevice::ReadOnly))
            smXSL->setText(QString::fromUtf8(f.readAll()));
        else
            ui::seam().message(edXSLFile->text().trimmed() + QStringLiteral(" not found"));
    });
    connect(button(sbar, QStringLiteral("btSaveXSL"), QStringLiteral("Save")), &QPushButton::clicked, this, [this] {
        const QString fn = edXSLFile->text().trimmed();
        QFile f(fn);
        // An empty name or a file that cannot be opened stops before anything is written. An
        // existing file is truncated and overwritten with the XSL page as UTF-8.
        if (fn.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ui::seam().message(QStringLiteral("Could not save to ") + fn);
            return;
        }
        f.write(smXSL->text().toUtf8());
        ui::seam().message(QStringLiteral("Saved"));
    });
    connect(button(sbar, QStringLiteral("btTransformXSL"), QStringLiteral("Transform (F5)")), &QPushButton::clicked,
            this, &TfrDisplay::transformPages);
    sv->addLayout(sbar);
    smXSL = pageEditor(QStringLiteral("smXSL"));
    smXSL->installEventFilter(this);
    sv->addWidget(smXSL, 1);
    pcDisplay->addTab(xsl, QStringLiteral("XSL"));

    // "HTML"
    auto* html = named<QWidget>(QStringLiteral("tsHTML"));
    auto* hv = new QVBoxLayout(html);
    auto* hbar = new QHBoxLayout;
    connect(button(hbar, QStringLiteral("btHTML2Browser"), QStringLiteral("HTML 2 browser")), &QPushButton::clicked,
            this, [this] {
                // Sends the HTML page's own, possibly hand-edited, text to the browser and
                // switches to the Browser tab (index 0).
                toBrowser(smHTML->text());
                pcDisplay->setCurrentIndex(0);
            });
    hbar->addStretch();
    hv->addLayout(hbar);
    smHTML = pageEditor(QStringLiteral("smHTML"));
    hv->addWidget(smHTML, 1);
    pcDisplay->addTab(html, QStringLiteral("HTML"));

    // "Config." (hidden)
    auto* config = named<QWidget>(QStringLiteral("tsConfig"));
    auto* cf = new QFormLayout(config);
    cbS2Body = named<QCheckBox>(QStringLiteral("cbS2Body"), QStringLiteral("s2body"));
    edFuncDelete = named<QLineEdit>(QStringLiteral("edFuncDelete"));
    edFuncDelete->installEventFilter(this);
    cf->addRow(cbS2Body);
    cf->addRow(QStringLiteral("func_delete xPath"), edFuncDelete);
    // The Config tab is added and then hidden. Its two settings are still read through cbS2Body
    // and edFuncDelete.
    pcDisplay->setTabVisible(pcDisplay->addTab(config, QStringLiteral("Config.")), false);

    const QString start = mkps({QStringLiteral("data"), QStringLiteral("empty_01.html")});
    // The start page is loaded only when the file exists; otherwise the browser stays empty.
    if (QFileInfo::exists(start))
        wbDisplay->load(QUrl::fromLocalFile(start));
    addGlobProt(QStringLiteral("FrDisplay: 2"));
}

TfrDisplay::~TfrDisplay()
{
    // Clears the global only when it points at this window, so destroying a second instance leaves
    // the first one reachable.
    if (frDisplay == this)
        frDisplay = nullptr;
}

void TfrDisplay::fillPages(const RenderedPreview& r)
{
    smDisplayXML->setText(r.xml);
    // An empty style leaves the XSL page as it was, so a render that reports no style keeps the
    // previous one visible.
    if (!r.style.isEmpty())
        smXSL->setText(r.style);
    smHTML->setText(r.html);
}

void TfrDisplay::toBrowser(const QString& html)
{
    if (cbS2Body->isChecked())
        page_->replaceBody(html);
    else
        page_->showHtml(html);
}

void TfrDisplay::showText(const QString& xml, const QString& style, bool toPane, bool toViewer, PreviewPane* pane)
{
    QString s = style;
    // With no style given, the XSL page is used only when splitting it at "\n" gives at least 3
    // pieces. For example "a\nb\nc" qualifies and "a\nb" does not. When it does not qualify, only
    // the XML page is filled and nothing is rendered.
    if (s.trimmed().isEmpty()) {
        if (smXSL->text().split(QLatin1Char('\n')).size() < 3) {
            smDisplayXML->setText(xml);
            ui::seam().message(QStringLiteral("Can't find style"));
            return;
        }
        s = smXSL->text();
    }
    const RenderedPreview r = renderPreview(xml, s);
    // The pages are filled before the error check, so the XML and any partial output stay visible
    // even when rendering failed.
    fillPages(r);
    if (!r.error.isEmpty()) {
        ui::seam().message(r.error);
        return;
    }
    if (toViewer)
        toBrowser(r.html);
    // The pane gets the HTML only when it is asked for and given. It receives the same s2body
    // setting the viewer uses.
    if (toPane && pane)
        pane->showHtml(r.html, cbS2Body->isChecked());
}

void TfrDisplay::showTextWithStyle(const QString& xml, const QString& style)
{
    // Unlike showText there is no fallback to the XSL page and no pane. The window is shown before
    // the HTML goes to the browser.
    const RenderedPreview r = renderNumbered(xml, style);
    fillPages(r);
    if (!r.error.isEmpty()) {
        ui::seam().message(r.error);
        return;
    }
    if (isHidden())
        show();
    toBrowser(r.html);
}

void TfrDisplay::transformPages()
{
    // Re-renders whatever the XML and XSL pages hold now. On error the HTML page and the browser
    // keep their previous content.
    const RenderedPreview r = renderPreview(smDisplayXML->text(), smXSL->text());
    if (!r.error.isEmpty()) {
        ui::seam().message(r.error);
        return;
    }
    smHTML->setText(r.html);
    toBrowser(r.html);
    pcDisplay->setCurrentIndex(0);
}

void TfrDisplay::transformWithStyle(const QString& style)
{
    if (isHidden())
        show();
    // The style must be in the XSL page before transformPages runs, because that method reads it
    // from there.
    smXSL->setText(style);
    transformPages();
}

void TfrDisplay::nav(const QString& address)
{
    if (isHidden())
        show();
    pcDisplay->setCurrentIndex(0);
    sbDisplay->setText(address);
    // fromUserInput also accepts a bare host or a local path, not only a full URL.
    wbDisplay->load(QUrl::fromUserInput(address));
}

void TfrDisplay::findInEditor(int n, bool keepFocus)
{
    // The number is stored even when no editor matches, so a later stepNode steps from it.
    lastNodeNum = n;
    PreviewSource* source = previewSourceByCaption(lastEditorCaption);
    if (!source)
        return;
    if (!source->selectElementNumber(n, keepFocus))
        return;
    // The callback runs only after the element was actually selected, and it receives the selected
    // entry's text.
    if (onElementFound)
        onElementFound(source->selectedEntryText());
}

void TfrDisplay::followLink(const QString& address)
{
    const PreviewLink link = viewerLink(address);
    switch (link.kind) {
    case PreviewLink::FuncDelete:
        // A func_delete link needs the xPath template from the Config page. Without one, the link
        // only produces a message.
        if (edFuncDelete->text().trimmed().isEmpty())
            ui::seam().message(QStringLiteral("func_delete needs a template. (Display->config)"));
        else if (onFuncDelete)
            onFuncDelete(link.values, edFuncDelete->text());
        break;
    case PreviewLink::NavToId:
        // Every preview source is asked to show the listed entry with this id, not only the one
        // last shown.
        for (PreviewSource* s : previewSources())
            s->showListedEntry(link.id);
        break;
    case PreviewLink::GotoId:
        // A negative number means the link carried no usable gotoID, which usually points at the
        // style.
        if (link.number < 0)
            ui::seam().message(QStringLiteral("gotoID is empty. Check your style."));
        else
            findInEditor(link.number);
        break;
    default:
        break;
    }
}

void TfrDisplay::writeBackNode(const QString& text)
{
    PreviewSource* source = previewSourceByCaption(lastEditorCaption);
    if (!source)
        return;
    // When the replacement is refused, the selection and preview stay unchanged.
    if (!source->replaceSelectedEntryText(text)) {
        ui::seam().message(QStringLiteral("The element could not be written back: the entry may not be edited or nothing is selected."));
        return;
    }
    // The same element number is selected again, keeping the focus, and the entry is re-rendered
    // so the viewer shows the written-back text.
    findInEditor(lastNodeNum, true);
    source->previewAgain();
}

void TfrDisplay::chooseLineColour()
{
    QTextCursor c = smXSL->textCursor();
    const QTextBlock line = c.block();
    // rgbValueIn reports the value's start and length relative to the line. Adding the block
    // position gives document positions.
    const RgbValue v = rgbValueIn(line.text());
    if (!v.found())
        return;
    // The chooser starts from the colour found, or from white when that colour is invalid.
    // Cancelling returns an invalid colour, and then nothing changes.
    const QColor chosen = ui::seam().chooseColour(v.colour.isValid() ? v.colour : QColor(Qt::white));
    if (!chosen.isValid())
        return;
    c.setPosition(line.position() + v.start);
    // Anchoring at the start and moving with KeepAnchor selects the old value, so insertText
    // replaces it.
    c.setPosition(line.position() + v.start + v.length, QTextCursor::KeepAnchor);
    c.insertText(rgbText(chosen));
}

void TfrDisplay::stepNode(int step)
{
    const int n = lastNodeNum + step;
    // The step happens only when the XML page has a node whose cnt equals the new number. For
    // example, lastNodeNum 4 and step -1 looks for @cnt="3"; a result below 0 is never looked up.
    if (n >= 0 && !sns(smDisplayXML->text(), QStringLiteral("//node()[@cnt=\"%1\"]").arg(n)).isEmpty())
        findInEditor(n, true);
}

bool TfrDisplay::eventFilter(QObject* o, QEvent* e)
{
    // Every event handled here returns true, so the watched widget never sees it.
    if (o == sbDisplay && e->type() == QEvent::MouseButtonDblClick) {
        ui::seam().setClipboardText(sbDisplay->text());
        return true;
    }
    if (o == smXSL && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        transformPages();
        return true;
    }
    // The modifiers must equal Ctrl alone, so Ctrl+Shift+O is not taken.
    if (o == smXSL && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_O
        && static_cast<QKeyEvent*>(e)->modifiers() == Qt::ControlModifier) {
        chooseLineColour();
        return true;
    }
    if (o == edXSLFile && e->type() == QEvent::MouseButtonDblClick) {
        // The file dialog opens in the styles folder when the box is empty, and otherwise in the
        // folder of the name typed.
        const QString dir = QFileInfo(edXSLFile->text().trimmed()).absolutePath();
        const QString fn = ui::seam().openFileName(edXSLFile->text().trimmed().isEmpty() ? mkps({QStringLiteral("styles")}) : dir,
                                                   QStringLiteral("*.xml"));
        if (!fn.isEmpty())
            edXSLFile->setText(fn);
        return true;
    }
    if (o == edFuncDelete && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        // F2 fills in a default template. "{val}" is kept literally in it for the func_delete
        // link's values.
        edFuncDelete->setText(QStringLiteral("//seg[@n=\"{val}\"]"));
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void browseEntry(const QString& entry, const QString& style, const QString& caption, const LinkCache& cache,
                 bool toPane, bool toViewer, PreviewPane* pane)
{
    // Nothing is rendered when neither target is asked for, and the caption is not recorded
    // either.
    if (!toPane && !toViewer)
        return;
    const QString xml = previewEntryText(entry, cache);
    if (frDisplay) {
        // The caption is remembered before rendering so links in the result act on this editor.
        // The window is shown only when the viewer is a target.
        frDisplay->lastEditorCaption = caption;
        if (toViewer && frDisplay->isHidden())
            frDisplay->show();
        frDisplay->showText(xml, style, toPane, toViewer, pane);
        return;
    }
    // Without the viewer window the pane still shows the entry.
    if (!toPane || !pane)
        return;
    // The pane-only path has no XSL-page fallback and always passes false for s2body.
    if (style.trimmed().isEmpty()) {
        ui::seam().message(QStringLiteral("Can't find style"));
        return;
    }
    const RenderedPreview r = renderPreview(xml, style);
    if (r.error.isEmpty())
        pane->showHtml(r.html, false);
    else
        ui::seam().message(r.error);
}

void browseEntryWithStyle(const QString& entry, const QString& style, const LinkCache& cache)
{
    if (!frDisplay)
        return;
    if (frDisplay->isHidden())
        frDisplay->show();
    // Only the viewer is a target here: toPane is false and no pane is given.
    frDisplay->showText(previewEntryText(entry, cache), style, false, true, nullptr);
}
