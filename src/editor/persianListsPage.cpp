/*
 * Builds the "Actions" page and runs its three generators over the host's entries. Each button is
 * wired to a member that returns bool, and F2 in either path field fills in a default file name.
 * createLemmaList and createVerbs first ask through mayWrite, then forEachEntry reads every listed
 * id through host_ and feeds the pure functions of persianLists.h, collecting all results into one
 * list that is sorted and then written with sxd or put on the clipboard. getSingleItem works on
 * the editor's current text only and reads nothing from the server.
 */
#include "persianListsPage.h"

#include "fileutil.h"
#include "httpClient.h"
#include "persianLists.h"
#include "uiseam.h"
#include "xmltext.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PersianListsPage::PersianListsPage(Host host, QWidget* parent) : QWidget(parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("tsActions"));
    auto* grid = new QGridLayout(this);
    // A click drops the bool that a run returns; the result only matters to code that calls the
    // public members directly.
    auto button = [this](const QString& text, bool (PersianListsPage::*run)()) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        return b;
    };
    auto check = [this](const QString& text, bool on) {
        auto* c = new QCheckBox(text, this);
        c->setChecked(on);
        return c;
    };
    edLemmaPath = new QLineEdit(this);
    edLemmaPath->setObjectName(QStringLiteral("edLemmaPath"));
    edLemmaPath->setToolTip(QStringLiteral("F2: the profile's temporary folder"));
    edVerbPath = new QLineEdit(this);
    edVerbPath->setObjectName(QStringLiteral("edVerbPath"));
    edVerbPath->setToolTip(edLemmaPath->toolTip());
    edLemmaPath->setPlaceholderText(QStringLiteral("Lemma list file (F2: in the temporary folder)"));
    edVerbPath->setPlaceholderText(QStringLiteral("Verb list file (F2: in the temporary folder)"));
    // The page filters both path fields, so F2 reaches eventFilter before the line edit sees the
    // key.
    edLemmaPath->installEventFilter(this);
    edVerbPath->installEventFilter(this);
    // The defaults are normalising on, clipboard output off and informal usages ignored.
    cbNormaliseYe = check(QStringLiteral("Normalise ye"), true);
    cbRawData2Clipboard = check(QStringLiteral("Raw data to clipboard"), false);
    cbIgnoreInformal = check(QStringLiteral("Ignore usg=informal"), true);
    edStatus = new QLineEdit(this);
    edStatus->setReadOnly(true);

    // The hint spans all three columns, column 0 stretches so the path fields take the spare
    // width, and the stretch on row 6 keeps the rows at the top.
    grid->addWidget(new QLabel(QStringLiteral("Select all lemmas first"), this), 0, 0, 1, 3);
    grid->addWidget(edLemmaPath, 1, 0);
    grid->addWidget(button(QStringLiteral("Create Persian lemma list"), &PersianListsPage::createLemmaList), 1, 1);
    grid->addWidget(cbNormaliseYe, 1, 2);
    grid->addWidget(button(QStringLiteral("Get single item"), &PersianListsPage::getSingleItem), 2, 1);
    grid->addWidget(edVerbPath, 3, 0);
    grid->addWidget(button(QStringLiteral("Create Pers. verbs"), &PersianListsPage::createVerbs), 3, 1);
    grid->addWidget(cbRawData2Clipboard, 3, 2);
    grid->addWidget(cbIgnoreInformal, 4, 2);
    grid->addWidget(edStatus, 5, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(6, 1);
}

bool PersianListsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only F2 in one of the two path fields is handled here; every other key or object goes to the
    // base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2
        && (watched == edLemmaPath || watched == edVerbPath)) {
        // For the table "fa" the lemma field gets the temporary folder joined with
        // "fa_lemmas.xml". Returning true consumes the key, so no F2 reaches the field.
        const QString suffix = watched == edLemmaPath ? QStringLiteral("_lemmas.xml") : QStringLiteral("_vbforms.xml");
        static_cast<QLineEdit*>(watched)->setText(mkPath({host_.tempPath(), host_.table() + suffix}));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PersianListsPage::forEachEntry(const std::function<void(const QString&)>& each)
{
    // The ids are taken once, before the loop, so items added to the result list during a run are
    // not read.
    const QStringList ids = host_.itemIds();
    for (int i = 0; i < ids.size(); ++i) {
        // The count comes first, then the 1-based number of the current entry: the first of 350
        // shows "350 / 1".
        edStatus->setText(QString::number(ids.size()) + QStringLiteral(" / ") + QString::number(i + 1));
        if (host_.progress)
            host_.progress(i, int(ids.size()));
        // This keeps the status and the progress bar painting while the entries are read one at a
        // time.
        QApplication::processEvents();
        // Only HttpError is caught. It resets the bar to 0, shows the reason and skips the
        // remaining entries, and the caller then returns without writing anything.
        try {
            each(host_.readEntry(ids.at(i)));
        } catch (const HttpError& e) {
            if (host_.progress)
                host_.progress(0, int(ids.size()));
            ui::seam().message(e.reason());
            return false;
        }
    }
    // After the last entry the bar is set to full.
    if (host_.progress)
        host_.progress(int(ids.size()), int(ids.size()));
    return true;
}

// An empty name or a file that does not exist yet passes without a question.
bool PersianListsPage::mayWrite(const QString& fn)
{
    // Asked before the entries are read: a list of a whole dictionary takes a while.
    return fn.isEmpty() || !QFileInfo::exists(fn)
           || ui::seam().question(fn + QStringLiteral(" exists. Do you want to overwrite it?"));
}

bool PersianListsPage::createLemmaList()
{
    if (!mayWrite(edLemmaPath->text().trimmed()))
        return false;
    QList<persian::LemmaPair> pairs;
    const bool normalise = cbNormaliseYe->isChecked();
    // The checkbox is read once, so every entry of one run is normalised the same way.
    if (!forEachEntry([&](const QString& text) { persian::createLemmaListItems(pairs, text, normalise); }))
        return false;
    // The file keeps duplicate forms, whereas getSingleItem drops them.
    if (!sxd(persian::lemmaListFile(persian::sortedLemmas(pairs, true)), edLemmaPath->text().trimmed()))
        return false;
    ui::seam().message(QStringLiteral("Lemma export done"));
    return true;
}

bool PersianListsPage::getSingleItem()
{
    QList<persian::LemmaPair> pairs;
    // No overwrite question and no server read are needed here. Only the item lines go to the
    // clipboard, without the root element.
    persian::createLemmaListItems(pairs, host_.currentText(), cbNormaliseYe->isChecked());
    ui::seam().setClipboardText(persian::lemmaItemLines(persian::sortedLemmas(pairs, false)));
    return true;
}

bool PersianListsPage::createVerbs()
{
    // In clipboard mode no file is written, so the overwrite question is skipped.
    if (!cbRawData2Clipboard->isChecked() && !mayWrite(edVerbPath->text().trimmed()))
        return false;
    QList<persian::VerbForm> forms;
    const bool ignoreInformal = cbIgnoreInformal->isChecked();
    // Each entry's forms are appended in generation order, and equal forms stay in that order
    // after sorting.
    if (!forEachEntry([&](const QString& text) { forms += persian::createVerbForms(text, ignoreInformal); }))
        return false;
    forms = persian::sortedVerbForms(forms);
    if (cbRawData2Clipboard->isChecked())
        ui::seam().setClipboardText(persian::verbFormLines(forms));
    else if (!sxd(persian::verbFormFile(forms), edVerbPath->text().trimmed()))
        return false;
    // This runs for both the clipboard and the file output. Unlike the lemma list, success shows
    // no message box and goes only to the optional log.
    if (host_.log)
        host_.log(QStringLiteral("Creating Persian verbs done"));
    return true;
}
