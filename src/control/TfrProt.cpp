/*
 * The log window, which is also the program's ProtocolLog. ProtocolLog holds the lines, the
 * selected row, the counter and the progress, and this window's overrides of its hooks copy that
 * state into the list, the label and the progress bar. The Items tab holds the list and a details
 * box, and the Config tab holds checkboxes that write ProtocolLog's flags directly. The
 * constructor registers the window with setProt only after every widget exists. The destructor
 * writes the log and unregisters, but only if this window is still the registered one.
 */
#include "TfrProt.h"

#include "uiseam.h"
#include "winutil.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrProt* frProt = nullptr;

TfrProt::TfrProt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frProt"));
    setWindowTitle(QStringLiteral("Log"));
    setWindowFlag(Qt::Window);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));

    auto* items = new QWidget;
    items->setObjectName(QStringLiteral("tsItems"));
    lbLog = new QListWidget;
    lbLog->setObjectName(QStringLiteral("lbLog"));
    // Uniform item sizes let the list skip measuring each line, which keeps long logs fast.
    lbLog->setUniformItemSizes(true);
    lbLog->setContextMenuPolicy(Qt::CustomContextMenu);
    smDetails = new QPlainTextEdit;
    smDetails->setObjectName(QStringLiteral("smDetails"));
    smDetails->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    smDetails->setContextMenuPolicy(Qt::CustomContextMenu);
    // Capping the details box at 90 pixels leaves most of the height to the list.
    smDetails->setMaximumHeight(90);
    auto* il = new QVBoxLayout(items);
    il->setContentsMargins(2, 2, 2, 2);
    il->addWidget(lbLog, 1);
    il->addWidget(smDetails);
    pages->addTab(items, QStringLiteral("Items"));

    auto* config = new QWidget;
    config->setObjectName(QStringLiteral("tsConfig"));
    auto makeBox = [&](const char* name, const char* caption) {
        auto* cb = new QCheckBox(QString::fromLatin1(caption));
        cb->setObjectName(QString::fromLatin1(name));
        return cb;
    };
    cbShowUrl = makeBox("cbShowUrl", "Show URL");
    cbDebug = makeBox("cbDebug", "Debug");
    cbNoProt = makeBox("cbNoProt", "Logging off");
    cbSave = makeBox("cbSave", "Auto Save");
    cbDecodeURL = makeBox("cbDecodeURL", "Automatic Decode");
    auto* btClear = new QPushButton(QStringLiteral("Clear logs"));
    btClear->setObjectName(QStringLiteral("btClearLogs"));
    auto* cl = new QVBoxLayout(config);
    for (QCheckBox* cb : {cbShowUrl, cbDebug, cbNoProt, cbSave, cbDecodeURL})
        cl->addWidget(cb);
    cl->addWidget(btClear, 0, Qt::AlignLeft);
    cl->addStretch(1);
    pages->addTab(config, QStringLiteral("Config"));

    pb1 = new QProgressBar;
    pb1->setObjectName(QStringLiteral("pb1"));
    // The range starts at ProtocolLog's maximum; progressChanged brings it up to date later.
    pb1->setRange(0, progressMax());
    pb1->setValue(0);
    pb1->setTextVisible(false);
    pb1->setMaximumHeight(14);
    Label1 = new QLabel(counterLabel());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(90);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pb1, 1);
    bottom->addWidget(Label1);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(pages, 1);
    main->addLayout(bottom);

    // These are connected before the saved Debug value is applied below. A saved "true" therefore
    // sets debugOn through this signal, while a saved "false" emits nothing and leaves debugOn at
    // the value it already had.
    connect(cbShowUrl, &QCheckBox::toggled, this, [this](bool on) { showUrlOn = on; });
    connect(cbDebug, &QCheckBox::toggled, this, [this](bool on) { debugOn = on; });
    connect(cbNoProt, &QCheckBox::toggled, this, [this](bool on) { noProt = on; });
    connect(cbSave, &QCheckBox::toggled, this, [this](bool on) { autoSave = on; });
    connect(cbDecodeURL, &QCheckBox::toggled, this, [this](bool on) { decodeUrl = on; });
    connect(btClear, &QPushButton::clicked, this, [this] { clear(); });
    // The clicked item is turned back into its row, which indexes lines().
    connect(lbLog, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { lbLogDblClick(lbLog->row(it)); });
    connect(lbLog, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The menu lives on the stack, and exec blocks until it closes, so it is destroyed when
        // the lambda returns.
        QMenu m;
        m.addAction(QStringLiteral("Log to clipboard"), this, [this] { logToClipboard(); });
        m.addAction(QStringLiteral("Clear"), this, [this] { clear(); });
        m.exec(lbLog->viewport()->mapToGlobal(p));
    });
    connect(smDetails, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // createStandardContextMenu returns a menu the caller owns, hence the delete after exec;
        // Decode is added after the usual copy and paste entries.
        QMenu* m = smDetails->createStandardContextMenu();
        m->addSeparator();
        m->addAction(QStringLiteral("Decode"), this, [this] { decodeDetails(); });
        m->exec(smDetails->viewport()->mapToGlobal(p));
        delete m;
    });

    // Only "Debug" is kept between runs; the other options start unchecked.
    cbDebug->setChecked(getRegKey(objectName() + QStringLiteral(".cbDebug")) == QLatin1String("true"));
    loadFormDim(this, 20, 20, 650, 300);

    // Registration comes last, because the hooks it enables write to lbLog, Label1 and pb1.
    frProt = this;
    setProt(this);
}

TfrProt::~TfrProt()
{
    // Written as "true" or "false", the exact text the constructor compares against.
    setRegKey(objectName() + QStringLiteral(".cbDebug"), cbDebug->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    saveFormDim(this);
    // The log is saved before this window stops being the program's log.
    saveProt();
    // Unregisters only if the global log is still this window.
    if (&prot() == this)
        setProt(nullptr);
    if (frProt == this)
        frProt = nullptr;
}

void TfrProt::lbLogDblClick(int row)
{
    // Rows outside lines(), including -1, are ignored.
    if (row < 0 || row >= lines().size())
        return;
    smDetails->setPlainText(detailsOf(lines().at(row)));
    // With "Automatic Decode" checked, the details are decoded in place right after they are
    // loaded.
    if (decodeUrl)
        decodeDetails();
}

// Decodes whatever the box holds now, so running it again decodes the previous result.
void TfrProt::decodeDetails() { smDetails->setPlainText(protDecode(smDetails->toPlainText())); }

// All lines, not just the selected one, joined with CRLF.
void TfrProt::logToClipboard() { ui::seam().setClipboardText(lines().join(QStringLiteral("\r\n"))); }

// The text is inserted at the same row as in lines(), which keeps the list and the model aligned.
void TfrProt::lineInserted(int row) { lbLog->insertItem(row, lines().at(row)); }

void TfrProt::lineSelected(int row)
{
    lbLog->setCurrentRow(row);
    lbLog->scrollToItem(lbLog->item(row));
}

void TfrProt::linesReset()
{
    // Rebuilds the whole list, then restores the selection only when selectedRow() is not
    // negative.
    lbLog->clear();
    lbLog->addItems(lines());
    if (selectedRow() >= 0)
        lineSelected(selectedRow());
}

void TfrProt::counterLabelChanged() { Label1->setText(counterLabel()); }

void TfrProt::progressChanged()
{
    // The maximum is reset only when ProtocolLog's value has changed.
    if (pb1->maximum() != progressMax())
        pb1->setMaximum(progressMax());
    pb1->setValue(progressPos());
}

void TfrProt::showWindow()
{
    // Unlike TfrHelp::showPage, this does not call activateWindow.
    show();
    raise();
}
