/*
 * The document window is a Scintilla XML editor with fields for a file name, an XPath, a value and
 * an increment, wired to helpers from other units. A document comes in through setDocument,
 * loadStartDocument or chooseFile, and savedText_ records it so that unsaved edits can be told
 * apart by comparing it with the editor text; saveDoc moves savedText_ forward after a write. A
 * WindowRecovery keeps the unsaved text and its file name for a crash and is synced each time
 * savedText_ changes. Key releases in the editor turn the caret line's facs value into the
 * facsFound signal, and Prev/Next drive the viewer when one is set.
 */
#include "frMetafile.h"

#include "apputil.h"
#include "frImage.h"
#include "scanAssign.h"
#include "uiseam.h"
#include "windowRecovery.h"
#include "winutil.h"
#include "xmltext.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrMetafile* frMetafile = nullptr;

namespace {

template <class T>
T* named(T* w, const char* name)
{
    // Returns w itself, so a widget can be created, named and stored in one expression.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A line of the editor without its line end.
QString lineText(QsciScintilla* sm, int line)
{
    // With Windows line ends a line comes back ending in "\r\n", so both characters are stripped
    // in a loop, whichever order or count they have.
    QString s = sm->text(line);
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    return s;
}

// Selects a whole line without its line end (by document positions, so any script is fine).
// The caret stays at the line start, so the view shows the line from its beginning.
void selectLine(QsciScintilla* sm, int line)
{
    const long start = sm->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)line);
    const long end = sm->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, (unsigned long)line);
    // SCI_SETSEL takes the anchor first and the caret second, so passing end then start leaves the
    // caret at the line start.
    sm->SendScintilla(QsciScintillaBase::SCI_SETSEL, (unsigned long)end, start);
}

} // namespace

TfrMetafile::TfrMetafile(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frMetafile"));
    setWindowTitle(QStringLiteral("Metafile"));

    smMeta = named(new QsciScintilla(this), "smMeta");
    auto* lexer = new QsciLexerXML(smMeta);
    smMeta->setLexer(lexer);
    smMeta->setUtf8(true);
    smMeta->setEolMode(QsciScintilla::EolWindows);
    smMeta->setMarginType(0, QsciScintilla::NumberMargin);
    // The margin is as wide as five digits, enough for line numbers up to 99999.
    smMeta->setMarginWidth(0, QStringLiteral("00000"));
    smMeta->setWrapMode(QsciScintilla::WrapNone);
    // The filter catches Ctrl+S and, on each key release, reads the caret line's facs value.
    smMeta->installEventFilter(this);

    edFilename = named(new QLineEdit(this), "edFilename");
    edFilename->setToolTip(QStringLiteral("Double click to choose a file"));
    edFilename->installEventFilter(this);
    btSaveDoc = named(new QPushButton(QStringLiteral("Save doc"), this), "btSaveDoc");
    edXPath = named(new QLineEdit(this), "edXPath");
    cbValue = named(new QComboBox(this), "cbValue");
    cbValue->setEditable(true);
    // Typed text is not added to the list of letters.
    cbValue->setInsertPolicy(QComboBox::NoInsert);
    const QString letters = QStringLiteral("أ ا ب ت ث ج ح خ د ذ ر ز س ش ص ض ط ظ ع غ ف ق ك ل م ن ه و ى ي");
    cbValue->addItems(letters.split(QLatin1Char(' ')));
    // No item is chosen at start, so the value begins empty.
    cbValue->setCurrentIndex(-1);
    cbValue->setEditText(QString());
    cbValue->setMinimumWidth(90);

    auto* rgInc = named(new QGroupBox(this), "rgInc");
    rbIncOne = named(new QRadioButton(QStringLiteral("Inc by one"), rgInc), "rbIncOne");
    rbNoInc = named(new QRadioButton(QStringLiteral("Don't inc."), rgInc), "rbNoInc");
    rbIncTwo = named(new QRadioButton(QStringLiteral("Inc by two"), rgInc), "rbIncTwo");
    rbNoInc->setChecked(true);
    auto* incLay = new QHBoxLayout(rgInc);
    incLay->setContentsMargins(4, 2, 4, 2);
    incLay->addWidget(rbIncOne);
    incLay->addWidget(rbNoInc);
    incLay->addWidget(rbIncTwo);

    btAssign = named(new QPushButton(QStringLiteral("Assign From act. pos"), this), "btAssign");
    btPrev = named(new QPushButton(QStringLiteral("<-- Prev"), this), "btPrev");
    btNext = named(new QPushButton(QStringLiteral("Next -->"), this), "btNext");
    btNextChar = named(new QPushButton(QStringLiteral("Next char."), this), "btNextChar");

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Filename "), this), 0, 0);
    top->addWidget(edFilename, 0, 1, 1, 3);
    top->addWidget(btSaveDoc, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("xPath"), this), 1, 0);
    top->addWidget(edXPath, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Value"), this), 1, 2);
    top->addWidget(cbValue, 1, 3);
    top->addWidget(btNextChar, 1, 4);
    top->addWidget(rgInc, 2, 0, 1, 4);
    top->addWidget(btAssign, 2, 4);
    top->setColumnStretch(1, 1);
    auto* nav = new QHBoxLayout;
    nav->addWidget(btPrev);
    nav->addWidget(btNext);
    nav->addStretch(1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(top);
    lay->addLayout(nav);
    lay->addWidget(smMeta, 1);

    // The document's unsaved text is kept for a crash with the file it belongs to.
    recovery_ = new WindowRecovery(this, QStringLiteral("metafile"), [] { return QMap<QString, QString>(); });
    // The first lambda reports unsaved text when the editor differs from savedText_; the restorer
    // sets the file name only when one was kept, then the text.
    recovery_->keep({QStringLiteral("document"), QStringLiteral("the document"), [this] { return smMeta->text() != savedText_; },
                     [this] { return smMeta->text(); },
                     [this](const QString& text, const QString& file) {
                         if (!file.isEmpty())
                             edFilename->setText(file);
                         smMeta->setText(text);
                     },
                     [this] { return edFilename->text().trimmed(); }});
    // Each edit tells the recovery that the kept text may be stale.
    connect(smMeta, &QsciScintilla::textChanged, recovery_, [this] { recovery_->changed(); });
    connect(btSaveDoc, &QPushButton::clicked, this, [this] { saveDoc(); });
    connect(btAssign, &QPushButton::clicked, this, [this] { assignFromActPos(); });
    connect(btNextChar, &QPushButton::clicked, this, [this] { nextValueChar(); });
    connect(cbValue, &QComboBox::textActivated, this, [this](const QString& v) { valueChosen(v); });
    connect(btPrev, &QPushButton::clicked, this, [this] {
        if (viewer_)
            viewer_->goPrev();
    });
    connect(btNext, &QPushButton::clicked, this, [this] {
        if (viewer_)
            viewer_->goNext();
    });

    getRegKey(edFilename);
    getRegKey(edXPath);
    resize(500, 808);
    // The size and place set here are the same defaults that loadFormDim is given.
    move(1, 1);
    loadFormDim(this, 1, 1, 500, 808);
}

QString TfrMetafile::text() const { return smMeta->text(); }

IncMode TfrMetafile::incMode() const
{
    if (rbIncOne->isChecked())
        return IncMode::ByOne;
    if (rbIncTwo->isChecked())
        return IncMode::ByTwo;
    // Also the result when no increment button is checked.
    return IncMode::None;
}

void TfrMetafile::setIncMode(IncMode m)
{
    (m == IncMode::ByOne ? rbIncOne : m == IncMode::ByTwo ? rbIncTwo : rbNoInc)->setChecked(true);
}

void TfrMetafile::setDocument(const QString& text, const QString& fn)
{
    smMeta->setText(text);
    // Read back from the editor rather than taken from text, so the unsaved-text test compares
    // editor text with editor text.
    savedText_ = smMeta->text();
    edFilename->setText(fn);
    // Runs after savedText_ is set, so the recovery sees the new document as saved.
    recovery_->sync();
}

bool TfrMetafile::mayDiscardText()
{
    const QString question = discardQuestion(smMeta->text(), savedText_, edFilename->text());
    // An empty question means there is nothing to lose.
    return question.isEmpty() || yesNoDlg(question);
}

int TfrMetafile::followRenames(const QHash<QString, QString>& renamed)
{
    int changed = 0;
    // The free function does the work and counts the facs values it changed in changed.
    const QString text = ::followRenames(smMeta->text(), renamed, &changed);
    // With nothing changed the editor is left alone, so no edit or undo step is made.
    if (changed > 0) {
        int line = 0, index = 0;
        smMeta->getCursorPosition(&line, &index);
        // Replacing the whole text as one selection makes it a single edit; the caret returns to
        // its old line at column 0.
        smMeta->selectAll();
        smMeta->replaceSelectedText(text);
        smMeta->setCursorPosition(line, 0);
    }
    return changed;
}

bool TfrMetafile::loadStartDocument()
{
    const QString fn = startDocumentName(edFilename->text());
    const bool found = !fn.isEmpty() && QFileInfo(fn).isFile();
    // The name shown is the file that was opened, so that "Save doc" writes it back there.
    if (found)
        setDocument(lxd(fn), fn);
    // Text a run that ended did not save comes back over what was opened.
    recovery_->offerOnce();
    return found;
}

bool TfrMetafile::saveDoc()
{
    const QString fn = edFilename->text().trimmed();
    // On a failed write savedText_ stays as it was, so the text still counts as unsaved.
    if (!sxd(smMeta->text(), fn))
        return false;
    savedText_ = smMeta->text();
    recovery_->sync();
    emb_(QStringLiteral("Saved to ") + fn);
    return true;
}

void TfrMetafile::chooseFile()
{
    const QString previous = edFilename->text().trimmed();
    const QString dir = previous.isEmpty() ? QString() : QFileInfo(previous).absolutePath();
    const QString fn = ui::seam().openFileName(dir, QStringLiteral("XML (*.xml);;All files (*)"));
    if (fn.isEmpty() || !QFileInfo(fn).isFile())
        return;
    // Choosing the file already shown only rewrites the name; the editor keeps its text and
    // nothing is asked.
    if (QFileInfo(fn).absoluteFilePath() == QFileInfo(previous).absoluteFilePath()) {
        edFilename->setText(fn);
        return;
    }
    // Another file replaces the text only after unsaved changes may be discarded.
    if (mayDiscardText())
        setDocument(lxd(fn), fn);
}

void TfrMetafile::assignFromActPos()
{
    int line = 0, index = 0;
    smMeta->getCursorPosition(&line, &index);
    const int n = smMeta->lines();
    QStringList lines;
    // assignFromPos gets every line, so lines above the caret are there to read; out is indexed
    // like lines.
    for (int i = 0; i < n; ++i)
        lines << lineText(smMeta, i);
    const QStringList out = assignFromPos(lines, line, edXPath->text(), cbValue->currentText(), incMode());
    // All replacements form one undo step; lines above the caret and unchanged lines are not
    // touched.
    smMeta->beginUndoAction();
    for (int i = line; i < n; ++i) {
        if (out[i] == lines[i])
            continue;
        // Only the line's text is replaced and its line end stays, so line numbers do not shift.
        selectLine(smMeta, i);
        smMeta->replaceSelectedText(out[i]);
    }
    smMeta->endUndoAction();
    smMeta->setCursorPosition(line, 0);
}

// The new mode is derived from the chosen value and the mode now checked.
void TfrMetafile::valueChosen(const QString& value) { setIncMode(incModeForValue(value, incMode())); }

void TfrMetafile::nextValueChar() { cbValue->setEditText(nextChar(cbValue->currentText())); }

bool TfrMetafile::selectLineContaining(const QString& s)
{
    // A negative line means no line contains s.
    const int line = lineContaining(smMeta->text(), s);
    if (line < 0)
        return false;
    selectLine(smMeta, line);
    // The caret is at the line start after selectLine, so the line is shown from its beginning.
    smMeta->ensureLineVisible(line);
    return true;
}

void TfrMetafile::storeSettings()
{
    setRegKey(edFilename);
    setRegKey(edXPath);
    saveFormDim(this);
}

bool TfrMetafile::eventFilter(QObject* o, QEvent* e)
{
    if (o == smMeta && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Ctrl+S saves and is consumed, so the editor never sees it.
        if (ke->key() == Qt::Key_S && (ke->modifiers() & Qt::ControlModifier)) {
            saveDoc();
            return true;
        }
    } else if (o == smMeta && e->type() == QEvent::KeyRelease) {
        int line = 0, index = 0;
        smMeta->getCursorPosition(&line, &index);
        // Runs on every key release, including plain caret moves, so walking through the lines
        // follows the images.
        const QString facs = facsValue(lineText(smMeta, line));
        if (!facs.isEmpty())
            emit facsFound(facs);
    } else if (o == edFilename && e->type() == QEvent::MouseButtonDblClick) {
        chooseFile();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
