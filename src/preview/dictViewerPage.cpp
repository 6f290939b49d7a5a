/*
 * Builds the dictionary viewer page: a query form on a tab at the left and result tabs (Browser,
 * XML Result, HTML) at the right. Enter in the word or places box runs cmMultidictQuery. That
 * method reads the records through a DictionaryReader built from the login callback, puts the XML
 * in the XML tab, and lets renderResult render it with the chosen style. Changing the style
 * re-renders the last result. A "dict:" link in the rendered page is handed to followDictLink,
 * which shows the linked records in the entry viewer window.
 */
#include "dictViewerPage.h"

#include "TfrDisplay.h"
#include "dictLinks.h"
#include "dictViewer.h"
#include "dictionaryReader.h"
#include "fileutil.h"
#include "httpClient.h"
#include "linkCache.h"
#include "linkPage.h"
#include "namedwidget.h"
#include "uiseam.h"
#include "xmlTextEdit.h"
#include "xmltext.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

QComboBox* choiceBox(const QString& name, const QStringList& items, const QString& current)
{
    auto* c = named<QComboBox>(name);
    c->addItems(items);
    // The current text is set after the items are added, so it selects the matching item.
    c->setCurrentText(current);
    return c;
}

XmlTextEdit* resultText(const QString& name)
{
    auto* e = named<XmlTextEdit>(name);
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return e;
}

} // namespace

DictViewerPage::DictViewerPage(std::function<ViewerLogin()> login, QObject* parent)
    : QObject(parent), login_(std::move(login))
{
    setObjectName(QStringLiteral("dictViewerPage"));
    page_ = new QWidget;
    cmQuery = named<QLineEdit>(QStringLiteral("cmQuery"));
    cmQuery->setProperty("transient", true);
    cmQuery->setPlaceholderText(QStringLiteral("word (Enter looks it up)"));
    edCrossDictSelector = named<QLineEdit>(QStringLiteral("edCrossDictSelector"));
    edCrossDictSelector->setToolTip(QStringLiteral("Places, separated by \",\" (F2 fills in the usual five)"));
    cbPos = choiceBox(QStringLiteral("cbPos"), viewerPartsOfSpeech(), QStringLiteral("noun"));
    cbFields = choiceBox(QStringLiteral("cbFields"), viewerFields(), QStringLiteral("sense"));
    cbMultiDictsStyle = named<QComboBox>(QStringLiteral("cbMultiDictsStyle"));
    cbMultiDictsStyle->setEditable(true);
    // With NoInsert the combo box does not add typed names itself. The event filter adds them on
    // Enter instead.
    cbMultiDictsStyle->setInsertPolicy(QComboBox::NoInsert);
    cbMultiDictsStyle->addItem(QStringLiteral("styles/multi_dicts__v001.xsl"));

    auto* query = named<QWidget>(QStringLiteral("tsDictQuery"));
    auto* form = new QFormLayout(query);
    form->addRow(QStringLiteral("Word "), cmQuery);
    form->addRow(QStringLiteral("Dicts. "), edCrossDictSelector);
    form->addRow(QStringLiteral("POS "), cbPos);
    form->addRow(QStringLiteral("Field "), cbFields);
    form->addRow(QStringLiteral("Style "), cbMultiDictsStyle);
    pcDictViewer = named<QTabWidget>(QStringLiteral("pcDictViewer"));
    pcDictViewer->setTabPosition(QTabWidget::West);
    pcDictViewer->addTab(query, QStringLiteral("Dict. query"));

    wbDictViewer = named<QWebEngineView>(QStringLiteral("wbDictViewer"));
    browserPage_ = new LinkPage(wbDictViewer);
    wbDictViewer->setPage(browserPage_);
    browserPage_->inspect = [this](const QUrl& url, bool) {
        const QString address = QUrl::fromPercentEncoding(url.toEncoded());
        // Links other than "dict:" links are allowed to proceed in the browser. Dict links are
        // refused here and handled by followDictLink.
        if (!isDictLink(address))
            return true;
        // Acted on after the browser's callback has returned.
        QTimer::singleShot(0, this, [this, address] { followDictLink(address); });
        return false;
    };
    chXMLResult = resultText(QStringLiteral("chXMLResult"));
    chHTMLResult = resultText(QStringLiteral("chHTMLResult"));
    pcDictResult = named<QTabWidget>(QStringLiteral("pcDictResult"));
    pcDictResult->addTab(wbDictViewer, QStringLiteral("Browser"));
    pcDictResult->addTab(chXMLResult, QStringLiteral("XML Result"));
    pcDictResult->addTab(chHTMLResult, QStringLiteral("HTML"));

    auto* l = new QHBoxLayout(page_);
    l->addWidget(pcDictViewer, 2);
    l->addWidget(pcDictResult, 5);

    const QString start = mkps({QStringLiteral("data"), QStringLiteral("empty_01.html")});
    if (QFileInfo::exists(start))
        wbDictViewer->load(QUrl::fromLocalFile(start));

    // Each change of the style text re-renders. renderResult returns at once while no XML has been
    // looked up.
    connect(cbMultiDictsStyle, &QComboBox::currentTextChanged, this, &DictViewerPage::renderResult);
    // The style box is filtered through its line edit, because its key presses arrive there.
    for (QObject* o : {static_cast<QObject*>(cmQuery), static_cast<QObject*>(edCrossDictSelector),
                       static_cast<QObject*>(cbMultiDictsStyle->lineEdit())})
        o->installEventFilter(this);
}

void DictViewerPage::cmMultidictQuery()
{
    // Without a login callback the reader gets a default-constructed ViewerLogin.
    const ViewerLogin who = login_ ? login_() : ViewerLogin();
    HttpClient http;
    // A new HTTP client and reader are made for each look-up.
    DictionaryReader reader(http, who.rest, who.user, who.pwHash);
    const ViewerResult r = multiDictQuery(reader, edCrossDictSelector->text(), cmQuery->text(),
                                          cbFields->currentText(), cbPos->currentText());
    chXMLResult->setText(r.xml);
    renderResult();
    // Problems are reported after rendering, so the dictionaries that did answer are shown anyway.
    if (!r.problems.isEmpty())
        ui::seam().message(r.problems.join(QStringLiteral("\r\n")));
}

void DictViewerPage::renderResult()
{
    // Nothing looked up yet (the box is also set while the settings are restored).
    if (chXMLResult->text().trimmed().isEmpty())
        return;
    // With no style file, h.rendered is false and there is no error. The previous HTML and browser
    // content then stay as they were.
    const ViewerHtml h = renderViewerResult(chXMLResult->text(), cbMultiDictsStyle->currentText());
    if (!h.error.isEmpty()) {
        ui::seam().message(h.error);
        return;
    }
    if (!h.rendered)
        return;
    chHTMLResult->setText(h.html);
    browserPage_->showHtml(h.html);
    pcDictResult->setCurrentWidget(wbDictViewer);
}

bool DictViewerPage::followDictLink(const QString& address)
{
    if (!isDictLink(address))
        return false;
    // The records are always shown with the single-feature style file, loaded with lxd, whatever
    // the style box says.
    const QString style = lxd(dictLinkStyleFile());
    const ViewerLogin who = login_ ? login_() : ViewerLogin();
    HttpClient http;
    DictionaryReader reader(http, who.rest, who.user, who.pwHash);
    const DictLinkRecords records = readDictLinkRecords(reader, address);
    // The wrapped document goes to the clipboard even when no entry viewer exists.
    ui::seam().setClipboardText(records.doc());
    if (frDisplay)
        frDisplay->smDisplayXML->setText(records.text);
    browseEntryWithStyle(records.doc(), style, LinkCache());
    if (!records.problems.isEmpty())
        ui::seam().message(records.problems.join(QStringLiteral("\r\n")));
    return true;
}

bool DictViewerPage::eventFilter(QObject* o, QEvent* e)
{
    // Enter in the word or places box runs the look-up. F2 in the places box fills in the default
    // places. Enter in the style box adds the typed name to the list unless an exact match is
    // already there. Each of these consumes the key.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (o == cmQuery || o == edCrossDictSelector)) {
            cmMultidictQuery();
            return true;
        }
        if (key == Qt::Key_F2 && o == edCrossDictSelector) {
            edCrossDictSelector->setText(defaultViewerPlaces());
            return true;
        }
        if (enter && o == cbMultiDictsStyle->lineEdit()) {
            const QString typed = cbMultiDictsStyle->currentText().trimmed();
            if (!typed.isEmpty() && cbMultiDictsStyle->findText(typed, Qt::MatchExactly) < 0)
                cbMultiDictsStyle->addItem(typed);
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}
