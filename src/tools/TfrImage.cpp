/*
 * Runs the image window for scanned books: kBooks book tabs and a Config tab. Each book tab holds
 * a page list, the page image in a scroll area, and the book's header and page details as editable
 * XML. loadBooks reads the book list in meBooks, and loadBook fills a tab from a description file,
 * storing each page's address, id and XML on its list item; choosing a row loads the image from
 * the search paths and shows the page XML. Edits to the details are written back onto the current
 * item, and saveBook joins the header and every item's XML into the book file. The book list is
 * read from config/books.xml when the window is built and written back on destruction, and
 * bookViewerLink lets other windows show a page or fetch a citation from here.
 */
#include "TfrImage.h"

#include "TfrEditor.h"
#include "actions/bookCitation.h"
#include "bookDescription.h"
#include "editorHost.h"
#include "editorSession.h"
#include "fileutil.h"
#include "formDims.h"
#include "namedwidget.h"
#include "protocol.h"
#include "strutil.h"
#include "uiseam.h"
#include "winutil.h"
#include "xmlTextEdit.h"
#include "xmltext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

// Points at the first window built; only that window resets it and bookViewerLink on destruction.
TfrImage* frImage = nullptr;

namespace {
// Item data roles for a page's image address, its id and its XML, counted up from Qt::UserRole.
enum Role { UrlRole = Qt::UserRole, IdRole, XmlRole };

// Names are numbered from 1: nth("lb", 0) gives "lb1".
QString nth(const char* name, int i) { return QLatin1String(name) + QString::number(i + 1); }

QPlainTextEdit* textPage(const QString& name)
{
    auto* e = named<QPlainTextEdit>(name);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    return e;
}

// True for a key press of key with exactly mods held. The keypad flag is ignored, so keypad Enter
// counts as plain Enter, but Ctrl+Shift+S does not match Ctrl+S.
bool isKey(QEvent* e, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    return k->key() == key && (k->modifiers() & ~Qt::KeypadModifier) == mods;
}
} // namespace

TfrImage::TfrImage(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frImage"));
    setWindowTitle(QStringLiteral("Image"));
    if (!frImage)
        frImage = this;

    pcBooks = named<QTabWidget>(QStringLiteral("pcBooks"), this);
    for (int i = 0; i < kBooks; ++i)
        pcBooks->addTab(buildBookPage(i), nth("Book ", i));
    pcBooks->addTab(buildConfigPage(), QStringLiteral("Config"));

    auto* buttons = new QHBoxLayout;
    // Makes a named button in the top row and connects its click to slot.
    auto button = [&](const char* name, const char* caption, auto slot) {
        auto* b = named<QPushButton>(QLatin1String(name), QLatin1String(caption));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button("btPrev", "<", [this] { prevPage(); });
    button("btNext", ">", [this] { nextPage(); });
    button("btLarger", "Larger", [this] { zoomBy(5); });
    button("btSmaller", "Smaller", [this] { zoomBy(-5); });
    button("btLoad", "Load", [this] { loadBooks(); });
    button("btSaveDescr", "Save Descr.", [this] { saveChangedBooks(); });
    button("btExecMacro", "Exec Macro", [this] { execMacro(); });
    button("btCopySnippet", "Copy Snippet", [this] { copySnippetFromTargetEditor(); });
    buttons->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addLayout(buttons);
    l->addWidget(pcBooks, 1);

    loadFormDim(this, 120, 120, 690, 500);
    // Registry values overwrite the defaults; the blank check below then puts back editor 1.
    for (QWidget* w : std::initializer_list<QWidget*>{meSearchPaths, meBooks, meMacro, edTargetEditor, cbSynchNav, cbSaveAfterBibl, cbDraw, smSizesText})
        getRegKey(w);
    if (edTargetEditor->text().trimmed().isEmpty())
        edTargetEditor->setText(QStringLiteral("1"));
    bool ok = false;
    // A readable books file replaces the book list that the registry gave meBooks.
    const QString fileText = readTextFile(booksFile(), &ok);
    if (ok)
        meBooks->setPlainText(bookListFromFileText(fileText));

    // Other parts of the program show a page or fetch a citation through bookViewerLink.
    bookViewerLink().showPage = [this](const QString& page, int tab) { showImageInBook(page, tab); };
    bookViewerLink().quote = [this] { return getQuote(); };
}

TfrImage::~TfrImage()
{
    saveFormDim(this);
    for (QWidget* w : std::initializer_list<QWidget*>{meSearchPaths, meBooks, meMacro, edTargetEditor, cbSynchNav, cbSaveAfterBibl, cbDraw, smSizesText})
        setRegKey(w);
    // The config folder is created when needed before the book list is written back in the file's
    // format.
    ensureDirectories(booksFile());
    writeTextFile(booksFile(), bookListFileText(meBooks->toPlainText()));
    if (frImage == this) {
        bookViewerLink() = BookViewerLink();
        frImage = nullptr;
    }
}

QString TfrImage::booksFile() const { return mkps({QStringLiteral("config"), QStringLiteral("books.xml")}); }

QWidget* TfrImage::buildBookPage(int i)
{
    // Widget names carry the 1-based book number, such as lb1 and Image1 for the first book.
    Slot& b = books[i];
    auto* page = new QWidget;
    b.title = named<QLabel>(nth("lbTitle", i));
    b.title->setToolTip(QStringLiteral("Click: citation to the clipboard; double-click: into the target editor's lemma"));
    // The title takes clicks and double-clicks, the image takes mouse events, and the header and
    // details take keys, all in eventFilter.
    b.title->installEventFilter(this);
    b.lb = named<QListWidget>(nth("lb", i));
    b.image = named<QLabel>(nth("Image", i));
    b.image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    b.image->installEventFilter(this);
    b.scroll = new QScrollArea;
    b.scroll->setWidget(b.image);
    b.header = textPage(QStringLiteral("smHeader_") + QString::number(i + 1));
    b.details = textPage(QStringLiteral("smDetails_") + QString::number(i + 1));
    b.header->installEventFilter(this);
    b.details->installEventFilter(this);
    auto* pages = new QTabWidget;
    pages->addTab(b.scroll, QStringLiteral("Image"));
    pages->addTab(b.header, QStringLiteral("Header"));
    pages->addTab(b.details, QStringLiteral("Details"));
    auto* split = new QSplitter;
    split->addWidget(b.lb);
    split->addWidget(pages);
    split->setSizes({150, 540});
    b.sb = named<QStatusBar>(QStringLiteral("sb_") + QString::number(i + 1));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(b.title);
    l->addWidget(split, 1);
    l->addWidget(b.sb);
    // Row changes made by the user or by page() load the image and the details; -1, the row of an
    // emptied list, is ignored.
    connect(b.lb, &QListWidget::currentRowChanged, this, [this, i](int row) {
        if (row >= 0) {
            lb2Image(i);
            showDetails(i);
        }
    });
    return page;
}

QWidget* TfrImage::buildConfigPage()
{
    auto* page = new QWidget;
    auto* f = new QFormLayout(page);
    edTargetEditor = named<QLineEdit>(QStringLiteral("edTargetEditor"), QStringLiteral("1"));
    cbSynchNav = named<QCheckBox>(QStringLiteral("cbSynchNav"), QStringLiteral("Synch. Navigation"));
    cbSaveAfterBibl = named<QCheckBox>(QStringLiteral("cbSaveAfterBibl"), QStringLiteral("Save record after <bibl> insert"));
    cbDraw = named<QCheckBox>(QStringLiteral("cbDraw"), QStringLiteral("Draw in image"));
    edXYWH = named<QLineEdit>(QStringLiteral("edXYWH"));
    meBooks = textPage(QStringLiteral("meBooks"));
    meBooks->setToolTip(QStringLiteral("Book number : file (zoom%) per line; {books} is the books folder; double-click adds a file, F2 toggles #"));
    meSearchPaths = textPage(QStringLiteral("meSearchPaths"));
    meMacro = textPage(QStringLiteral("meMacro"));
    meMacro->setToolTip(QStringLiteral("prevPage, nextPage, saveDocument, fetchIDfromTargetEditor; F2 inserts a sample"));
    smSizesText = textPage(QStringLiteral("smSizesText"));
    smSizesText->setToolTip(QStringLiteral("left,top,width,height per line; F5 applies the caret line, F6 writes the window's"));
    f->addRow(QStringLiteral("Target editor"), edTargetEditor);
    f->addRow(cbSynchNav);
    f->addRow(cbSaveAfterBibl);
    f->addRow(cbDraw);
    f->addRow(QStringLiteral("X,Y,W,H "), edXYWH);
    f->addRow(QStringLiteral("Books"), meBooks);
    f->addRow(QStringLiteral("Search paths"), meSearchPaths);
    f->addRow(QStringLiteral("Macro"), meMacro);
    f->addRow(QStringLiteral("Form Dim.s"), smSizesText);
    for (QWidget* w : std::initializer_list<QWidget*>{edXYWH, meBooks, meSearchPaths, meMacro, smSizesText})
        w->installEventFilter(this);
    // Mouse double-clicks on a plain text edit arrive at its viewport, so the viewport is filtered
    // as well as the edit.
    meBooks->viewport()->installEventFilter(this);
    return page;
}

int TfrImage::activeBook() const
{
    const int i = pcBooks->currentIndex();
    // The Config tab sits at index kBooks and gives -1, which every caller checks before it
    // touches books.
    return i < kBooks ? i : -1;
}

TfrEditor* TfrImage::targetEditor() const
{
    bool ok = false;
    const int n = edTargetEditor->text().trimmed().toInt(&ok);
    // The number goes to getEditor unchanged; a non-number or a missing host gives nullptr.
    return ok && editorHost() ? editorHost()->getEditor(n) : nullptr;
}

void TfrImage::loadBooks()
{
    // Every slot is cleared first, with zoom back to 100 and both change flags off; unsaved
    // changes are dropped without a question.
    for (Slot& b : books) {
        b.lb->clear();
        b.perc = 100;
        b.imageChanged = b.textChanged = false;
        b.file.clear();
    }
    // Each line's book number counts from 1 and picks slot number - 1; the books folder is passed
    // for the list's {books} placeholder.
    for (const BookLine& line : parseBookList(meBooks->toPlainText(), mkps({QStringLiteral("books")})))
        loadBook(line.number - 1, line.file, line.zoom);
    // The first book tab is shown afterwards, whatever tab was current before.
    pcBooks->setCurrentIndex(0);
    show();
    raise();
}

void TfrImage::loadBook(int i, const QString& file, int zoom)
{
    Slot& b = books[i];
    b.file = file;
    b.perc = zoom;
    const BookDescription d = readBookDescription(readTextFile(file));
    b.quoteTitle = d.quotePattern;
    b.xmlBase = d.xmlBase;
    b.title->setText(d.titlePanel);
    // The description's xml:base, without any file:/ prefix, is added as a search path once, so
    // lb2Image finds its images.
    const QString base = QString(d.xmlBase).remove(QStringLiteral("file:/")).trimmed();
    if (!base.isEmpty() && !meSearchPaths->toPlainText().split(QLatin1Char('\n')).contains(base))
        meSearchPaths->appendPlainText(base);
    b.header->setPlainText(d.headerXml);
    // Signals are blocked while the list fills so that not every added row loads an image; because
    // setCurrentRow(0) is blocked as well, the image and the details are loaded explicitly below.
    const QSignalBlocker quiet(b.lb);
    for (const BookPage& p : d.pages) {
        auto* item = new QListWidgetItem(p.label, b.lb);
        item->setData(UrlRole, p.url);
        item->setData(IdRole, p.id);
        item->setData(XmlRole, p.xml);
    }
    if (b.lb->count() > 0) {
        b.lb->setCurrentRow(0);
        lb2Image(i);
    }
    showDetails(i);
    // A freshly loaded book counts as unchanged.
    b.textChanged = false;
}

void TfrImage::lb2Image(int i)
{
    Slot& b = books[i];
    const QListWidgetItem* item = b.lb->currentItem();
    if (!item)
        return;
    const QString url = item->data(UrlRole).toString();
    // Relative addresses are looked for in the search paths; the program folder comes last.
    QStringList paths = meSearchPaths->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The last place tried is the folder of the book's description file.
    paths << QFileInfo(b.file).absolutePath();
    for (const QString& path : paths) {
        // {books} in a search path becomes the books folder. QDir::filePath returns an absolute
        // url unchanged, so such a url is found on the first path. The first file that exists
        // wins.
        const QString fn = QDir(path.trimmed().replace(QStringLiteral("{books}"), mkps({QStringLiteral("books")}))).filePath(url);
        if (!QFileInfo(fn).isFile())
            continue;
        // Before a new picture replaces one that was drawn on, the old picture is offered for
        // saving, as long as its file still exists.
        if (b.imageChanged && QFileInfo::exists(b.lastFN) && ui::seam().question(QStringLiteral("Do you want to save ") + b.lastFN + QStringLiteral("?")))
            b.picture.save(b.lastFN);
        QImage picture(fn);
        // A file that exists but is not an image ends the search without a log entry and keeps the
        // old picture.
        if (picture.isNull())
            return;
        b.picture = picture;
        b.imageChanged = false;
        b.lastFN = fn;
        b.sb->showMessage(url + QStringLiteral(" : ") + item->data(IdRole).toString());
        resizeImg(i);
        return;
    }
    // Reached only when no path held the file.
    prot().addLogString(QStringLiteral("Not found: ") + url, false);
    prot().showLog();
}

void TfrImage::resizeImg(int i)
{
    Slot& b = books[i];
    if (b.picture.isNull())
        return;
    // The zoom has no lower bound of its own; a page never shrinks below a tenth.
    const double f = qMax(10, b.perc) / 100.0;
    // At 150% a 1000 by 800 page becomes 1500 by 1200; a zoom of 5 or of -20 is drawn at 10%.
    const QSize size(qRound(b.picture.width() * f), qRound(b.picture.height() * f));
    b.image->setPixmap(QPixmap::fromImage(b.picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The label is resized too, so the scroll area's range follows the zoom.
    b.image->resize(size);
}

void TfrImage::showDetails(int i)
{
    const QListWidgetItem* item = books[i].lb->currentItem();
    // Empty when the list has no current row.
    books[i].details->setPlainText(item ? pageDetailsText(item->data(XmlRole).toString()) : QString());
}

void TfrImage::pageDetailsEdited(int i)
{
    Slot& b = books[i];
    QListWidgetItem* item = b.lb->currentItem();
    if (!item)
        return;
    // The details text becomes the item's page XML, which saveBook later collects; the list label
    // follows it whenever pageLabelFromXml finds one. Runs on every key release in the details.
    const QString xml = b.details->toPlainText();
    item->setData(XmlRole, xml);
    const QString label = pageLabelFromXml(xml);
    if (!label.isEmpty())
        item->setText(label);
    b.textChanged = true;
}

void TfrImage::zoomBy(int delta)
{
    const int i = activeBook();
    if (i < 0)
        return;
    // perc is not clamped. From 10, four presses of Smaller give -10, and then five presses of
    // Larger are needed before the picture grows past 10% again.
    books[i].perc += delta;
    resizeImg(i);
}

void TfrImage::prevPage() { page(-1); }
void TfrImage::nextPage() { page(1); }

void TfrImage::page(int step)
{
    const int i = activeBook();
    if (i < 0)
        return;
    QListWidget* lb = books[i].lb;
    const int row = lb->currentRow() + step;
    // At either end of the list nothing moves, and the editor does not move either.
    if (row < 0 || row >= lb->count())
        return;
    // The row change loads the image and the details through the currentRowChanged connection.
    lb->setCurrentRow(row);
    // With Synch. Navigation the target editor steps one entry in the same direction.
    if (cbSynchNav->isChecked())
        if (TfrEditor* ed = targetEditor())
            step < 0 ? ed->prevEntry() : ed->nextEntry();
}

void TfrImage::showImageInBook(const QString& page, int tab)
{
    // tab counts from 1, as in Book 1 to Book kBooks.
    if (tab < 1 || tab > kBooks)
        return;
    // The first page asked for loads the books of the list.
    if (books[tab - 1].file.isEmpty() && books[tab - 1].lb->count() == 0)
        loadBooks();
    show();
    raise();
    pcBooks->setCurrentIndex(tab - 1);
    QListWidget* lb = books[tab - 1].lb;
    QStringList labels;
    for (int r = 0; r < lb->count(); ++r)
        labels << lb->item(r)->text();
    // findPage matches page against the row labels; with no match the current row stays.
    const int row = findPage(labels, page);
    if (row >= 0)
        lb->setCurrentRow(row);
}

QString TfrImage::getQuote() const
{
    const int i = activeBook();
    const QListWidgetItem* item = i < 0 ? nullptr : books[i].lb->currentItem();
    // quoteTitle fills the book's citation pattern from its description with the page label; the
    // result is empty on the Config tab or when no row is current.
    return item ? quoteTitle(item->text(), books[i].quoteTitle) : QString();
}

void TfrImage::insertQuoteTitle()
{
    TfrEditor* ed = targetEditor();
    if (!ed)
        return;
    const QString bibl = getQuote();
    // Only a quote that contains <bibl is inserted; anything else, including an empty quote, gives
    // the message.
    if (!bibl.contains(QStringLiteral("<bibl"))) {
        ui::seam().message(QStringLiteral("Could not retrieve data from image viewer"));
        return;
    }
    // An empty result from biblOnLemma leaves the entry as it was.
    const QString text = biblOnLemma(ed->getActText(), bibl);
    if (text.isEmpty())
        return;
    ed->setActText(text);
    if (cbSaveAfterBibl->isChecked())
        ed->saveActRecord();
}

void TfrImage::fetchIdFromTargetEditor()
{
    const int i = activeBook();
    TfrEditor* ed = targetEditor();
    QListWidgetItem* item = i < 0 ? nullptr : books[i].lb->currentItem();
    if (!ed || !item)
        return;
    // The id comes from the entry open in the target editor.
    const QString id = entryXmlId(ed->getActText());
    if (nsc_(id))
        return;
    QString xml;
    // addIdToSurfaceStart writes the changed page XML into xml; a duplicate gets a message, and
    // only Added changes anything.
    const AddIdResult r = addIdToSurfaceStart(item->data(XmlRole).toString(), id, xml);
    if (r == AddIdResult::Duplicate)
        ui::seam().message(QStringLiteral("The same ID cannot be added twice."));
    if (r != AddIdResult::Added)
        return;
    // The details are set first because pageDetailsEdited reads them back into the item and marks
    // the book changed.
    books[i].details->setPlainText(pageDetailsText(xml));
    pageDetailsEdited(i);
}

void TfrImage::copySnippetFromTargetEditor()
{
    const int i = activeBook();
    TfrEditor* ed = targetEditor();
    if (i < 0 || !ed)
        return;
    // selectedText marks line breaks as U+2029; they are turned back into newlines before the
    // snippet is merged.
    const QString s = ed->smXML->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (nsc_(s))
        return;
    books[i].details->setPlainText(copySnippet(books[i].details->toPlainText(), s));
    pageDetailsEdited(i);
}

void TfrImage::execMacro()
{
    // Each line is trimmed and compared by prefix without regard to case, so nextPage2 also moves
    // a page; lines starting with # or with any other text are skipped. The lines run once, top to
    // bottom.
    for (const QString& raw : meMacro->toPlainText().split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        auto is = [&](const char* c) { return line.startsWith(QLatin1String(c), Qt::CaseInsensitive); };
        if (is("prevPage"))
            prevPage();
        else if (is("nextPage"))
            nextPage();
        else if (is("saveDocument"))
            saveBook(activeBook());
        else if (is("fetchIDfromTargetEditor"))
            fetchIdFromTargetEditor();
    }
}

void TfrImage::saveBook(int i)
{
    if (i < 0 || books[i].file.isEmpty())
        return;
    Slot& b = books[i];
    QStringList pages;
    for (int r = 0; r < b.lb->count(); ++r)
        pages << b.lb->item(r)->data(XmlRole).toString();
    // Pages are saved in list order from each item's XML; when sxd refuses, it shows its own
    // message and the book stays marked changed.
    if (!sxd(bookText(b.header->toPlainText(), b.xmlBase, pages), b.file))
        return;
    b.textChanged = false;
    ui::seam().message(QStringLiteral("Saved to ") + b.file);
}

void TfrImage::saveChangedBooks()
{
    // Each changed book gets its own question.
    for (int i = 0; i < kBooks; ++i)
        if (books[i].textChanged
            && ui::seam().question(QStringLiteral("Do you want to save the book metadata?\r\n    (") + QFileInfo(books[i].file).fileName() + QLatin1Char(')')))
            saveBook(i);
}

bool TfrImage::mayClose()
{
    // Closing is never refused; the questions only offer saving.
    saveChangedBooks();
    return true;
}

void TfrImage::closeEvent(QCloseEvent* e)
{
    saveChangedBooks();
    QWidget::closeEvent(e);
}

bool TfrImage::mouseOnImage(int i, QEvent* e)
{
    Slot& b = books[i];
    const auto* m = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // Only in book 1 does the right button toggle Draw in image, and there any button other
        // than left is passed on; in the other books every button starts panning.
        if (i == 0 && m->button() == Qt::RightButton) {
            cbDraw->toggle();
            return true;
        }
        if (i == 0 && m->button() != Qt::LeftButton)
            return false;
        b.mouseDown = true;
        // Global positions are used so that scrolling the image under the mouse does not change
        // the measured movement.
        b.mouse = m->globalPosition().toPoint();
        return true;
    case QEvent::MouseMove: {
        if (!b.mouseDown)
            return false;
        // Drawing is possible in books 1 and 2 only. The widget position is divided by the zoom to
        // get picture coordinates: at 200% a point at (300, 100) hits (150, 50), and a white
        // rounded 100 by 70 box centred there covers the picture.
        if (cbDraw->isChecked() && i < 2 && !b.picture.isNull()) {
            const double f = qMax(10, b.perc) / 100.0;
            const QPointF at = m->position() / f;
            QPainter p(&b.picture);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(at.x() - 50, at.y() - 35, 100, 70), 10, 10);
            p.end();
            b.imageChanged = true;
            resizeImg(i);
            return true;
        }
        const QPoint now = m->globalPosition().toPoint();
        const QPoint d = now - b.mouse;
        b.mouse = now;
        // The scroll bars move against the mouse, so the image follows the hand.
        b.scroll->horizontalScrollBar()->setValue(b.scroll->horizontalScrollBar()->value() - d.x());
        b.scroll->verticalScrollBar()->setValue(b.scroll->verticalScrollBar()->value() - d.y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        b.mouseDown = false;
        return true;
    case QEvent::MouseButtonDblClick:
        // The zoom is copied in the book list's form, as " (150%)" at 150%.
        ui::seam().setClipboardText(QStringLiteral(" (") + QString::number(b.perc) + QStringLiteral("%)"));
        return true;
    default:
        return false;
    }
}

bool TfrImage::eventFilter(QObject* o, QEvent* e)
{
    // smSizesText is made last, by buildConfigPage; the book widgets are filtered before then, and
    // their events pass through unchanged until it exists.
    if (!smSizesText)   // still being built
        return QWidget::eventFilter(o, e);
    for (int i = 0; i < kBooks; ++i) {
        Slot& b = books[i];
        if (o == b.image)
            return mouseOnImage(i, e) || QWidget::eventFilter(o, e);
        // A double-click is preceded by a press, so it also copies the quote before
        // insertQuoteTitle runs.
        if (o == b.title && e->type() == QEvent::MouseButtonPress) {
            const QString q = getQuote();
            if (!q.isEmpty())
                ui::seam().setClipboardText(q);
            return true;
        }
        if (o == b.title && e->type() == QEvent::MouseButtonDblClick) {
            insertQuoteTitle();
            return true;
        }
        // Ctrl+S saves this book; any other key, even a caret move, marks the book changed.
        if ((o == b.header || o == b.details) && e->type() == QEvent::KeyPress) {
            if (isKey(e, Qt::Key_S, Qt::ControlModifier)) {
                saveBook(i);
                return true;
            }
            b.textChanged = true;
        }
        // Each key release copies the details back to the current item.
        if (o == b.details && e->type() == QEvent::KeyRelease)
            pageDetailsEdited(i);
    }
    auto caretLine = [](QPlainTextEdit* m) { return m->textCursor().block().text(); };
    auto setCaretLine = [](QPlainTextEdit* m, const QString& s) {
        QTextCursor c = m->textCursor();
        c.select(QTextCursor::LineUnderCursor);
        c.insertText(s);
    };
    if (o == meBooks && isKey(e, Qt::Key_F2)) {
        const QString line = caretLine(meBooks);
        // F2 toggles a leading # on the caret line: "3 : a.xml" becomes "#3 : a.xml" and back
        // again.
        setCaretLine(meBooks, line.startsWith(QLatin1Char('#')) ? line.mid(1) : QLatin1Char('#') + line);
        return true;
    }
    if (o == meBooks->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        // The chosen file is appended as a line "Book : " followed by its path.
        const QString fn = ui::seam().openFileName(mkps({QStringLiteral("books")}), QStringLiteral("*.xml"));
        if (!fn.isEmpty())
            meBooks->appendPlainText(QStringLiteral("Book : ") + fn);
        return true;
    }
    if (o == meSearchPaths && e->type() == QEvent::MouseButtonDblClick) {
        // The dialog starts at the path on the caret line; the chosen file's folder is put in as a
        // new line above it.
        const QString fn = ui::seam().openFileName(caretLine(meSearchPaths).trimmed(), QString());
        if (!fn.isEmpty())
            setCaretLine(meSearchPaths, QFileInfo(fn).absolutePath() + QLatin1Char('\n') + caretLine(meSearchPaths));
        return true;
    }
    // The window's geometry line is built for every event that gets this far; F2 puts it into
    // X,Y,W,H and F6 replaces the caret line of Form Dim.s with it.
    const QString geometry = geometryLine(this);
    if (o == edXYWH && isKey(e, Qt::Key_F2)) {
        edXYWH->setText(geometry);
        return true;
    }
    if (o == smSizesText && isKey(e, Qt::Key_F5)) {
        // F5 applies the caret line of Form Dim.s to this window.
        applyGeometryLine(this, caretLine(smSizesText));
        return true;
    }
    if (o == smSizesText && isKey(e, Qt::Key_F6)) {
        setCaretLine(smSizesText, geometry);
        return true;
    }
    if (o == meMacro && isKey(e, Qt::Key_F2)) {
        // The sample lines start with #, which execMacro skips.
        meMacro->insertPlainText(QStringLiteral("#insertQuoteTitle(1)\n#fetchIDfromTargetEditor"));
        return true;
    }
    return QWidget::eventFilter(o, e);
}
