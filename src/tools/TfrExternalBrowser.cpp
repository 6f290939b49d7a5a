#include "TfrExternalBrowser.h"

#include "namedwidget.h"
#include "protocol.h"
#include "winutil.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

TfrExternalBrowser* frExternalBrowser = nullptr;

TfrExternalBrowser::TfrExternalBrowser(QWidget* parent) : QWidget(parent, Qt::Window)
{
    addGlobProt(QStringLiteral("Extbrows: 1"));
    setObjectName(QStringLiteral("frExternalBrowser"));
    setWindowTitle(QStringLiteral("Browser"));
    if (!frExternalBrowser)
        frExternalBrowser = this;

    pcMain = named<QTabWidget>(QStringLiteral("pcMain"), this);
    browserPage_ = new QWidget;
    auto* bl = new QVBoxLayout(browserPage_);
    bl->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout;
    auto* back = named<QPushButton>(QStringLiteral("btBack"), QStringLiteral("<--     Back"));
    auto* forward = named<QPushButton>(QStringLiteral("btForward"), QStringLiteral("Forward    -->"));
    edURL = named<QLineEdit>(QStringLiteral("edURL"));
    row->addWidget(new QLabel(QStringLiteral("URL ")));
    row->addWidget(edURL, 1);
    row->addWidget(back);
    row->addWidget(forward);
    bl->addLayout(row);
    sbBrowser = named<QStatusBar>(QStringLiteral("sbBrowser"));
    bl->addStretch(1);
    bl->addWidget(sbBrowser);
    pcMain->addTab(browserPage_, QStringLiteral("Browser"));

    meRecentURLs = named<QPlainTextEdit>(QStringLiteral("meRecentURLs"));
    meRecentURLs->setLineWrapMode(QPlainTextEdit::NoWrap);
    meRecentURLs->setToolTip(QStringLiteral("F5 on a line opens it"));
    pcMain->addTab(meRecentURLs, QStringLiteral("Recent URLs"));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(pcMain);

    connect(back, &QPushButton::clicked, this, [this] { view()->back(); });
    connect(forward, &QPushButton::clicked, this, [this] { view()->forward(); });
    edURL->installEventFilter(this);
    meRecentURLs->installEventFilter(this);

    meRecentURLs->setPlainText(getRegKey(QStringLiteral("frExternalBrowser.meRecentURLs")));
    if (!loadFormDim(this, 120, 120, 300, 650) || x() < 0 || y() < 0)
        move(qMax(1, x()), qMax(1, y()));
    addGlobProt(QStringLiteral("Extbrows: 2"));
}

TfrExternalBrowser::~TfrExternalBrowser()
{
    setRegKey(QStringLiteral("frExternalBrowser.meRecentURLs"), meRecentURLs->toPlainText());
    saveFormDim(this);
    if (frExternalBrowser == this)
        frExternalBrowser = nullptr;
}

// The engine starts with the first page shown, not with the program.
QWebEngineView* TfrExternalBrowser::view()
{
    if (!wb_) {
        wb_ = named<QWebEngineView>(QStringLiteral("wbBrowser"), browserPage_);
        auto* bl = static_cast<QVBoxLayout*>(browserPage_->layout());
        bl->insertWidget(1, wb_, 100);
        connect(wb_, &QWebEngineView::loadFinished, this, &TfrExternalBrowser::pageLoaded);
    }
    return wb_;
}

void TfrExternalBrowser::openUrl(const QUrl& url)
{
    pcMain->setCurrentWidget(browserPage_);
    edURL->setText(url.toString());
    show();
    raise();
    view()->load(url);
}

void TfrExternalBrowser::navigateFromAddressField()
{
    const QString address = edURL->text().trimmed();
    if (address.isEmpty())
        return;
    const QString decoded = QUrl::fromPercentEncoding(address.toUtf8());
    if (!meRecentURLs->toPlainText().split(QLatin1Char('\n')).contains(decoded))
        meRecentURLs->appendPlainText(decoded);
    openUrl(QUrl::fromUserInput(address));
}

void TfrExternalBrowser::pageLoaded(bool)
{
    const QString address = wb_->url().toString();
    sbBrowser->showMessage(address);
    edURL->setText(address);
}

bool TfrExternalBrowser::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if (o == edURL && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        navigateFromAddressField();
        return true;
    }
    if (o == meRecentURLs && k->key() == Qt::Key_F5) {
        const QString line = meRecentURLs->textCursor().block().text().trimmed();
        if (!line.isEmpty()) {
            edURL->setText(line);
            openUrl(QUrl::fromUserInput(line));
        }
        return true;
    }
    return QWidget::eventFilter(o, e);
}
