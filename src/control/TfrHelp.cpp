/*
 * Builds the help window. Its two buttons open the encoding document or the manual through
 * showDocu_. showDocu_ asks docuAddress where the page lives, passing the current settings and an
 * HTTP getter, reports any error, and loads the returned address. The web view is created only
 * when the first page is shown, and it takes the place of the stretch that kept the buttons at the
 * top. By default, settings reads a checkbox and a line edit of the control window by object name
 * on every call.
 */
#include "TfrHelp.h"

#include "TfrControl.h"
#include "apputil.h"
#include "fileutil.h"
#include "httpClient.h"
#include "protocol.h"
#include "uiseam.h"
#include "winutil.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

TfrHelp* frHelp = nullptr;

TfrHelp::TfrHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frHelp"));
    setWindowTitle(QStringLiteral("Help"));
    // Only the first help window becomes the global; the destructor clears it only when it still
    // points here.
    if (!frHelp)
        frHelp = this;
    btDictEncoding = new QPushButton(QStringLiteral("Dict. Encoding"));
    btDictEncoding->setObjectName(QStringLiteral("btDictEncoding"));
    btDictEditor = new QPushButton(QStringLiteral("Dict. Editor"));
    btDictEditor->setObjectName(QStringLiteral("btDictEditor"));
    connect(btDictEncoding, &QPushButton::clicked, this, [this] { showDocu_(QString::fromLatin1(kEncodingPage)); });
    connect(btDictEditor, &QPushButton::clicked, this, [this] { showDocu_(QString::fromLatin1(kManualPage)); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btDictEncoding);
    buttons->addWidget(btDictEditor);
    buttons->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(buttons);
    l->addStretch(1);
    // settings is a public function object, so it can be replaced. The default reads the control
    // window anew on every showDocu_ call.
    settings = [this] { return controlWindowSettings(); };
    loadFormDim(this, 0, 0, 983, 1163);
}

TfrHelp::~TfrHelp()
{
    saveFormDim(this);
    if (frHelp == this)
        frHelp = nullptr;
}

QWebEngineView* TfrHelp::view()
{
    if (!wbRight) {
        wbRight = new QWebEngineView(this);
        wbRight->setObjectName(QStringLiteral("wbRight"));
        auto* l = static_cast<QVBoxLayout*>(layout());
        // The stretch added last in the constructor is removed, so the view fills the space below
        // the buttons. This runs only once, because wbRight is set afterwards.
        delete l->takeAt(l->count() - 1);  // the stretch that kept the buttons at the top
        l->addWidget(wbRight, 1);
    }
    return wbRight;
}

HelpSource TfrHelp::controlWindowSettings() const
{
    HelpSource s;
    s.docuDir = startDir() + QStringLiteral("docu");
    if (frControl) {
        // A missing checkbox or edit leaves that field of HelpSource at its default.
        if (auto* cb = frControl->findChild<QCheckBox*>(QStringLiteral("cbLoadLocalHelpVersion")))
            s.loadLocal = cb->isChecked();
        if (auto* ed = frControl->findChild<QLineEdit*>(QStringLiteral("edHelpAddress")))
            s.helpUrl = ed->text();
    }
    return s;
}

void TfrHelp::showPage(const QString& url)
{
    // The requested address is kept for currentPage, even before the page has loaded.
    m_page = url;
    view()->setUrl(QUrl(url));
    show();
    raise();
    activateWindow();
}

void TfrHelp::showDocu_(const QString& fn)
{
    // The client lives only during this call, and the getter captures it by reference, so
    // docuAddress must finish its requests before returning.
    HttpClient http;
    http.setTimeouts(5000, 10000);
    const DocuAddress a = docuAddress(fn, settings(), [&http](const QString& url) { return http.get(url); });
    // On an error the page is still shown, from whatever address docuAddress returned; the error
    // goes to the log and to a message box.
    if (!a.error.isEmpty()) {
        prot().addLogString(QStringLiteral("Help page not loaded from the web: ") + a.error, false);
        emb_(QStringLiteral("Could not load the help page from the web; showing the local copy.\r\n") + a.error);
    }
    showPage(a.url);
}
