/*
 * Main window of the scan tool with three tabs: Files lists a folder's files by mask and drives
 * the image viewer, DocHandler renames the listed files by template, and Sorter builds target
 * names and copies files to them. It joins the viewer and the metafile window: a shown image
 * selects its line in the document, and a facs found in the document selects the file in the list.
 * Keys come through eventFilter on the lists and the names box. Widget values are read at
 * construction through getRegKey and written on close.
 */
#include "frMain.h"

#include "apputil.h"
#include "filtercombobox.h"
#include "frImage.h"
#include "frMetafile.h"
#include "listboxutil.h"
#include "scanDocument.h"
#include "scanFiles.h"
#include "scanNames.h"
#include "scanRename.h"
#include "uiseam.h"
#include "winutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

TfrMain* frMain = nullptr;

namespace {

// Sets the object name and returns the same pointer, so each widget is created and named in one
// expression.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Label and mask pairs, separated by "|", for FilterComboBox.
const QString kFilter = QStringLiteral("JPEGs (*.jpg)|*.jpg|BMPs (*.bmp)|*.bmp|HTML (*.html)|*.html|XML (*.xml)|*.xml");

// Visible texts; for flb1 these are bare file names, not full paths.
QStringList itemTexts(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

TfrMain::TfrMain(TfrImage* viewer, TfrMetafile* metafile, QWidget* parent)
    : QMainWindow(parent)
    , viewer_(viewer)
    , metafile_(metafile)
{
    RegistryProgID = QStringLiteral("scanlet");
    RootKey = RegRoot::CurrentUser;
    setObjectName(QStringLiteral("frMain"));
    setWindowTitle(QStringLiteral("scanlet"));

    pcMain = named(new QTabWidget(this), "pcMain");
    setCentralWidget(pcMain);
    buildFilesPage();
    buildDocHandlerPage();
    buildSorterPage();
    // Only "Files" shows at start; the keys of the file list bring the others forward.
    pcMain->setTabVisible(pcMain->indexOf(tsDocHandler), false);
    pcMain->setTabVisible(pcMain->indexOf(tsSorter), false);
    sbMain = statusBar();
    sbMain->setObjectName(QStringLiteral("sbMain"));

    // A shown image selects the line naming its file in the document; a facs found there selects
    // the file here.
    connect(viewer_, &TfrImage::imageShown, this, [this](const QString& fn) {
        metafile_->selectLineContaining(QFileInfo(fn).fileName());
    });
    connect(metafile_, &TfrMetafile::facsFound, this, &TfrMain::selectFile);
    metafile_->setViewer(viewer_);

    // Stored values are restored only after all three pages exist, and readFolder then lists the
    // restored folder.
    for (QLineEdit* ed : edComp)
        getRegKey(ed);
    getRegKey(edPath);
    getRegKey(cbNames);
    getRegKey(edTemplate);
    getRegKey(stvFolders);
    readFolder();

    resize(280, 400);
    move(1, 1);
    loadFormDim(this, 1, 1, 300, 400);
}

void TfrMain::buildFilesPage()
{
    tsFiles = named(new QWidget, "tsFiles");
    pcMain->addTab(tsFiles, QStringLiteral("Files"));

    dcbDrive = named(new QComboBox(tsFiles), "dcbDrive");
    for (const QFileInfo& d : QDir::drives())
        dcbDrive->addItem(QDir::toNativeSeparators(d.absolutePath()));
    dcbDrive->addItem(QDir::toNativeSeparators(QDir::homePath()));

    folders_ = new QFileSystemModel(this);
    // The model holds folders only; files come from listFiles in readFolder.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    stvFolders = named(new QTreeView(tsFiles), "stvFolders");
    stvFolders->setModel(folders_);
    // Only the name column stays visible.
    for (int c = 1; c < folders_->columnCount(); ++c)
        stvFolders->hideColumn(c);
    stvFolders->setHeaderHidden(true);

    fcbFilter = named(new FilterComboBox(tsFiles), "fcbFilter");
    fcbFilter->setFilter(kFilter);
    flb1 = named(new QListWidget(tsFiles), "flb1");
    // Keys on the file list go to eventFilter first, which handles F3, F5, F6 and Return.
    flb1->installEventFilter(this);

    btPrev = named(new QPushButton(QStringLiteral("<-- Prev"), tsFiles), "btPrev");
    btNext = named(new QPushButton(QStringLiteral("Next -->"), tsFiles), "btNext");
    btCreateDoc = named(new QPushButton(QStringLiteral("Create Document"), tsFiles), "btCreateDoc");
    btShowViewer = named(new QPushButton(QStringLiteral("Show Image Viewer"), tsFiles), "btShowViewer");

    auto* nav = new QHBoxLayout;
    nav->addWidget(btPrev);
    nav->addWidget(btNext);
    auto* lay = new QVBoxLayout(tsFiles);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(dcbDrive);
    lay->addWidget(stvFolders, 2);
    lay->addWidget(fcbFilter);
    lay->addWidget(flb1, 3);
    lay->addLayout(nav);
    lay->addWidget(btCreateDoc);
    lay->addWidget(btShowViewer);

    // The folder model reads folders in the background: bring the chosen one into view once read.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] {
        if (stvFolders->currentIndex().isValid())
            stvFolders->scrollTo(stvFolders->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    connect(dcbDrive, &QComboBox::textActivated, this, [this](const QString& d) { setFolder(d); });
    // Any change of folder or of mask rereads the file list.
    connect(stvFolders->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { readFolder(); });
    connect(fcbFilter, &FilterComboBox::maskChanged, this, [this] { readFolder(); });
    connect(flb1, &QListWidget::itemDoubleClicked, this, [this] { showSelectedImage(); });
    connect(btPrev, &QPushButton::clicked, this, [this] { goPrev(); });
    connect(btNext, &QPushButton::clicked, this, [this] { goNext(); });
    connect(btCreateDoc, &QPushButton::clicked, this, [this] { createDocument(); });
    connect(btShowViewer, &QPushButton::clicked, this, [this] { viewer_->showBeside(this, {metafile_}); });
}

void TfrMain::buildDocHandlerPage()
{
    tsDocHandler = named(new QWidget, "tsDocHandler");
    pcMain->addTab(tsDocHandler, QStringLiteral("DocHandler"));
    edTemplate = named(new QLineEdit(tsDocHandler), "edTemplate");
    edTemplate->setPlaceholderText(QStringLiteral("p{rn,3}.jpg"));
    edCountFrom = named(new QLineEdit(QStringLiteral("0"), tsDocHandler), "edCountFrom");
    cbInvert = named(new QCheckBox(QStringLiteral("Invert order"), tsDocHandler), "cbInvert");
    btRename = named(new QPushButton(QStringLiteral("Rename (in files)"), tsDocHandler), "btRename");
    btKeepNumber = named(new QPushButton(QStringLiteral("Keep existing number (in files)"), tsDocHandler), "btKeepNumber");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("FN  template"), edTemplate);
    form->addRow(QStringLiteral("Count from "), edCountFrom);
    form->addRow(QString(), cbInvert);
    auto* lay = new QVBoxLayout(tsDocHandler);
    lay->addLayout(form);
    lay->addWidget(btRename);
    lay->addWidget(btKeepNumber);
    lay->addStretch(1);

    connect(btRename, &QPushButton::clicked, this, [this] { renameInFiles(); });
    connect(btKeepNumber, &QPushButton::clicked, this, [this] { keepExistingNumber(); });
}

void TfrMain::buildSorterPage()
{
    tsSorter = named(new QWidget, "tsSorter");
    pcMain->addTab(tsSorter, QStringLiteral("Sorter"));
    edPath = named(new QLineEdit(tsSorter), "edPath");
    cbReplaceBlanks = named(new QCheckBox(QStringLiteral("Replace blanks"), tsSorter), "cbReplaceBlanks");
    cbReplaceBlanks->setChecked(true);
    auto* parts = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        edComp[i] = new QLineEdit(tsSorter);
        edComp[i]->setObjectName(QStringLiteral("edComp%1").arg(i + 1));
        parts->addWidget(edComp[i]);
    }
    // The fifth name part shows {rn} as its hint.
    edComp[4]->setPlaceholderText(QStringLiteral("{rn}"));
    cbNames = named(new QComboBox(tsSorter), "cbNames");
    cbNames->setEditable(true);
    cbNames->setInsertPolicy(QComboBox::NoInsert);
    // The filter sits on the combo's line edit, where keys and double clicks arrive.
    cbNames->lineEdit()->installEventFilter(this);
    cbNames->setToolTip(QStringLiteral("Enter adds, Delete removes, double click merges into name part 4"));
    lbSorter = named(new QListWidget(tsSorter), "lbSorter");
    lbSorter->installEventFilter(this);
    lbTargets = named(new QListWidget(tsSorter), "lbTargets");
    lbTargets->installEventFilter(this);
    edFN = named(new QLineEdit(tsSorter), "edFN");
    btNewFNs = named(new QPushButton(QStringLiteral("New FNs"), tsSorter), "btNewFNs");
    btNewFromPos = named(new QPushButton(QStringLiteral("New file from act pos"), tsSorter), "btNewFromPos");
    btCopy = named(new QPushButton(QStringLiteral("Copy files"), tsSorter), "btCopy");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Path "), edPath);
    form->addRow(QString(), cbReplaceBlanks);
    form->addRow(QStringLiteral("Name"), parts);
    form->addRow(QStringLiteral("Names"), cbNames);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btNewFNs);
    buttons->addWidget(btNewFromPos);
    buttons->addWidget(btCopy);
    auto* fn = new QFormLayout;
    fn->addRow(QStringLiteral("FN"), edFN);
    auto* lay = new QVBoxLayout(tsSorter);
    lay->addLayout(form);
    lay->addWidget(lbSorter, 1);
    lay->addWidget(lbTargets, 1);
    lay->addLayout(fn);
    lay->addLayout(buttons);

    connect(btNewFNs, &QPushButton::clicked, this, [this] { newFileNames(); });
    connect(btNewFromPos, &QPushButton::clicked, this, [this] { newFileNamesFromPos(); });
    connect(btCopy, &QPushButton::clicked, this, [this] { copySorterFiles(); });
    // Selecting a target copies its text into edFN, and editing edFN writes back into the selected
    // item, so both stay in step.
    connect(lbTargets, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            edFN->setText(lbTargets->item(row)->text());
    });
    connect(edFN, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (QListWidgetItem* it = lbTargets->currentItem())
            it->setText(t);
    });
}

QString TfrMain::folder() const
{
    const QModelIndex idx = stvFolders->currentIndex();
    return idx.isValid() ? folders_->filePath(idx) : QString();
}

void TfrMain::setFolder(const QString& folder)
{
    // The path is made absolute and clean before lookup; one the model does not know leaves the
    // selection unchanged.
    const QModelIndex idx = folders_->index(QDir::cleanPath(QDir(folder).absolutePath()));
    if (!idx.isValid())
        return;
    stvFolders->setCurrentIndex(idx);
    stvFolders->expand(idx);
    stvFolders->scrollTo(idx);
    readFolder();
}

void TfrMain::readFolder()
{
    // The row is remembered and clamped to the new count after refilling, so a shorter list keeps
    // a valid selection.
    const int row = flb1->currentRow();
    const QString dir = folder();
    // renameAskedIn_ makes the resume question come once per visit to a folder: rereading the same
    // folder (F5, a new mask) does not ask again, while leaving and returning does.
    if (dir != renameAskedIn_) {
        renameAskedIn_.clear();
        if (!dir.isEmpty() && hasRenameJournal(dir)) {
            renameAskedIn_ = dir;
            offerToResumeRename(dir);
        }
    }
    QStringList full;
    for (const QString& name : listFiles(dir, fcbFilter->masks()))
        full << QDir(dir).filePath(name);
    fillList(flb1, full);
    if (flb1->count() > 0)
        flb1->setCurrentRow(qBound(0, row, flb1->count() - 1));
}

// Items show the file name and carry the full name.
void TfrMain::fillList(QListWidget* list, const QStringList& fullNames)
{
    list->clear();
    for (const QString& fn : fullNames) {
        // flb1 shows bare names, other lists the native full path; both carry the full name for
        // itemFileName.
        auto* it = new QListWidgetItem(list == flb1 ? QFileInfo(fn).fileName() : QDir::toNativeSeparators(fn), list);
        it->setData(Qt::UserRole, fn);
    }
}

QStringList TfrMain::listedFiles() const
{
    QStringList out;
    for (int i = 0; i < flb1->count(); ++i)
        out << TfrImage::itemFileName(flb1, i);
    return out;
}

void TfrMain::showSelectedImage()
{
    // The viewer is pointed at flb1 each time, so its Prev and Next walk this list.
    viewer_->setList(flb1);
    // Shown beside this window only when a file was actually selected.
    if (viewer_->showSelected())
        viewer_->showBeside(this, {metafile_});
}

bool TfrMain::goNext()
{
    viewer_->setList(flb1);
    return viewer_->goNext();
}

bool TfrMain::goPrev()
{
    viewer_->setList(flb1);
    return viewer_->goPrev();
}

void TfrMain::createDocument()
{
    // Stops when the metafile window's current text may not be discarded.
    if (!metafile_->mayDiscardText())
        return;
    // The document text is built from the full names of all listed files.
    metafile_->setDocument(createDocumentText(listedFiles()),
                           newDocumentName(metafile_->edFilename->text(), folder()));
    metafile_->show();
    metafile_->raise();
}

void TfrMain::renameInFiles()
{
    if (edTemplate->text().trimmed().isEmpty() || flb1->count() == 0)
        return;
    // Bare names: the rename works inside folder().
    const QStringList files = itemTexts(flb1);
    const QStringList names = numberedNames(edTemplate->text().trimmed(), int(files.size()), sti(edCountFrom->text()),
                                            cbInvert->isChecked());
    moveAndReport(files, names);
}

void TfrMain::moveAndReport(const QStringList& files, const QStringList& names)
{
    // Progress goes to the status bar through the callback with i of n.
    const RenameResult r = renameFiles(folder(), files, names, [this](int i, int n) {
        do_(sbMain, i, n);
        pm_();
    });
    // The folder is reread so the list shows the new names.
    readFolder();
    QString report = renameReport(r, int(files.size()));
    // Facs values in the open document follow the renamed files; the document is only changed, not
    // saved.
    if (const int changed = metafile_->followRenames(r.renamed); changed > 0)
        report += QStringLiteral(" The document now names the new files (%1 facs values); save it to keep them.").arg(changed);
    sbMain->showMessage(report);
    // A message box appears only when something was restored, taken, unnamed or missing; otherwise
    // the status bar alone reports.
    if (r.restored || r.taken > 0 || r.unnamed > 0 || r.missing > 0)
        emb_(report);
}

void TfrMain::offerToResumeRename(const QString& dir)
{
    const RenameJournal j = readRenameJournal(dir);
    // An unreadable journal is reported with its file and nothing is moved.
    if (!j.error.isEmpty()) {
        emb_(QStringLiteral("A rename in this folder was stopped midway, and its list of planned moves cannot be used (%1): "
                            "%2")
                 .arg(j.error, QDir::toNativeSeparators(renameJournalFile(dir))));
        return;
    }
    // Yes finishes, No undoes, Cancel leaves the journal in place; renameAskedIn_ stays set, so
    // the question returns only after another folder has been opened.
    const ui::Answer answer = ui::seam().yesNoCancel(resumeRenameQuestion(j));
    if (answer == ui::Answer::Cancel) {
        sbMain->showMessage(QStringLiteral("A stopped rename waits in this folder: open it again to finish or undo it."));
        return;
    }
    const bool finish = answer == ui::Answer::Yes;
    const RenameResult r = finish ? finishRename(dir) : undoRename(dir);
    QString report = resumeReport(r, finish);
    if (const int changed = metafile_->followRenames(r.renamed); changed > 0)
        report += QStringLiteral(" The document now names the new files (%1 facs values); save it to keep them.").arg(changed);
    sbMain->showMessage(report);
    if (!r.failure.isEmpty() || !r.unrestored.isEmpty())
        emb_(report);
}

void TfrMain::keepExistingNumber()
{
    if (edTemplate->text().trimmed().isEmpty() || flb1->count() == 0)
        return;
    const QStringList files = itemTexts(flb1);
    QStringList names;
    // Each new name comes from the template and that file's own name.
    for (const QString& f : files)
        names << keepNumberName(edTemplate->text().trimmed(), f);
    moveAndReport(files, names);
}

void TfrMain::showPage(QWidget* page)
{
    // The hidden tab is made visible first, then brought forward.
    pcMain->setTabVisible(pcMain->indexOf(page), true);
    pcMain->setCurrentWidget(page);
}

void TfrMain::fillSorter()
{
    // The sorter gets the full names of the files listed in flb1.
    fillList(lbSorter, listedFiles());
    edPath->setText(sorterPath(folder(), cbReplaceBlanks->isChecked()));
    showPage(tsSorter);
}

void TfrMain::newFileNames()
{
    QStringList parts;
    for (QLineEdit* ed : edComp)
        parts << ed->text();
    lbTargets->clear();
    // As many target names as there are sorter files.
    lbTargets->addItems(sorterNames(edPath->text().trimmed(), parts, lbSorter->count()));
}

void TfrMain::newFileNamesFromPos()
{
    const int row = lbTargets->currentRow();
    if (row < 0)
        return;
    QStringList parts;
    for (QLineEdit* ed : edComp)
        parts << ed->text();
    // Only rows from the selected one to the end are renamed, with 1 as the extra argument;
    // earlier rows keep their names. Example: 10 targets with row 6 selected give 4 names, for
    // rows 6 to 9.
    const QStringList names = sorterNames(edPath->text().trimmed(), parts, lbTargets->count() - row, 1);
    for (int i = 0; i < names.size(); ++i)
        lbTargets->item(row + i)->setText(names[i]);
    edFN->setText(lbTargets->item(row)->text());
}

void TfrMain::copySorterFiles()
{
    QStringList sources;
    for (int i = 0; i < lbSorter->count(); ++i)
        sources << TfrImage::itemFileName(lbSorter, i);
    const QStringList targets = itemTexts(lbTargets);
    if (sources.isEmpty() || targets.isEmpty())
        return;
    const CopyResult r = copyFiles(sources, targets, [this](int i, int n) {
        do_(sbMain, i, n);
        pm_();
    });
    // The report's total is the shorter of the two lists.
    const QString report = copyReport(r, int(qMin(sources.size(), targets.size())));
    sbMain->showMessage(report);
    if (r.skipped > 0 || r.failed > 0)
        emb_(report);
}

void TfrMain::addName()
{
    const QString t = cbNames->currentText().trimmed();
    // Blank text and exact, case-sensitive duplicates are not added.
    if (!t.isEmpty() && cbNames->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cbNames->addItem(t);
}

void TfrMain::removeName()
{
    const int i = cbNames->findText(cbNames->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        cbNames->removeItem(i);
        // The edit text is cleared so the removed name does not linger.
        cbNames->setEditText(QString());
    }
}

// Name part 4 is edComp[3]; the chosen name is merged into what it already holds.
void TfrMain::mergeName() { edComp[3]->setText(mergeNamePart(edComp[3]->text(), cbNames->currentText())); }

void TfrMain::selectFile(const QString& fileName)
{
    // Matched by bare file name against flb1's texts; the first match is selected and scrolled to,
    // and no match leaves the list as it is.
    const QString name = QFileInfo(fileName).fileName();
    for (int i = 0; i < flb1->count(); ++i) {
        if (flb1->item(i)->text() == name) {
            flb1->setCurrentRow(i);
            flb1->scrollToItem(flb1->item(i));
            return;
        }
    }
}

void TfrMain::showSorterImage(int row)
{
    const QString fn = TfrImage::itemFileName(lbSorter, row);
    if (fn.isEmpty())
        return;
    viewer_->showImage(fn);
    viewer_->showBeside(this, {metafile_});
}

bool TfrMain::fileListKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F3:
        // F3 returns true even with no current row, so the key never reaches the list.
        if (flb1->currentRow() >= 0)
            ws2cb(TfrImage::itemFileName(flb1, flb1->currentRow()));
        return true;
    case Qt::Key_F5:
        // Ctrl+F5 brings the DocHandler tab forward; plain F5 rereads the folder.
        if (e->modifiers() & Qt::ControlModifier)
            showPage(tsDocHandler);
        else
            readFolder();
        return true;
    case Qt::Key_F6:
        fillSorter();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        showSelectedImage();
        return true;
    default:
        return false;
    }
}

bool TfrMain::sorterListKey(QListWidget* list, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        showSorterImage(list->currentRow());
        return true;
    }
    // Other keys are left to sbh_keyDown, whose result says whether they were handled.
    return sbh_keyDown(list, e);
}

bool TfrMain::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Keys these handlers leave fall through to the base filter.
        if (o == flb1)
            return fileListKey(ke) || QMainWindow::eventFilter(o, e);
        if (o == lbSorter || o == lbTargets)
            return sorterListKey(static_cast<QListWidget*>(o), ke) || QMainWindow::eventFilter(o, e);
        if (o == cbNames->lineEdit()) {
            // Return adds the typed name and Delete removes it; other keys reach the line edit as
            // usual.
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                addName();
                return true;
            }
            if (ke->key() == Qt::Key_Delete) {
                removeName();
                return true;
            }
        }
    } else if (e->type() == QEvent::MouseButtonDblClick && o == cbNames->lineEdit()) {
        mergeName();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void TfrMain::firstActivation()
{
    // activated_ limits this to the first activation.
    if (activated_)
        return;
    activated_ = true;
    // The metafile window is put right of this one, at the same top and height, before it loads
    // the start document.
    metafile_->move(frameGeometry().right() + 1, y());
    metafile_->resize(metafile_->width(), height());
    metafile_->show();
    metafile_->loadStartDocument();
}

bool TfrMain::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !activated_)
        firstActivation();
    return QMainWindow::event(e);
}

void TfrMain::storeSettings()
{
    // The same widgets that the constructor read with getRegKey, plus both window geometries and
    // the metafile's own settings.
    for (QLineEdit* ed : edComp)
        setRegKey(ed);
    setRegKey(edPath);
    setRegKey(cbNames);
    setRegKey(edTemplate);
    setRegKey(stvFolders);
    saveFormDim(this);
    saveFormDim(viewer_);
    metafile_->storeSettings();
}

void TfrMain::closeEvent(QCloseEvent* e)
{
    // Closing is refused when the metafile window's text may not be discarded; otherwise settings
    // are stored before the other windows close.
    if (!metafile_->mayDiscardText()) {
        e->ignore();
        return;
    }
    storeSettings();
    viewer_->close();
    metafile_->close();
    QMainWindow::closeEvent(e);
}
