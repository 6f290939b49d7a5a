#pragma once
// TUniEditor: the program's own text control for XML and free text that mixes scripts.
//
// The text is a list of lines without line-break characters. Lines are drawn with Qt's text
// shaping (one QTextLayout per line, cached until the line changes), so Arabic and Persian
// letters join, right-to-left lines run right to left and combining marks stack as the font
// places them; marks the font has no glyph for are drawn over their base by the classic
// above/below/through rule.
//
// Dead keys: a layout's own dead acute and grave keys (on a German layout the key right of "ß",
// unshifted and shifted) always act as the component's dead keys. On other layouts the key at
// that physical position (where US layouts have "=") does so while a translation table is
// active, so that "=" stays typeable in plain XML editing.
//
// Tags are protected from accidental editing, typed keys go through
// the key translation table (keyTranslation.h), and every editing step is recorded for undo.
#include "keyTranslation.h"
#include "uniEditorText.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <memory>
#include <vector>

class QMenu;

enum TDisplayType { dtFull = 0, dtUnicode = 1, dtFullUnicode = 2, dtWide = 3, dtHideTags = 4 };

enum TUndoKind { kMoveCaret, kRightDelete, kLeftDelete, kInsertKey, kOverwriteKey, kInsertLines, kDeleteSelection,
                 kDeleteTagHead, kDeleteTagTail };
constexpr int kMaxUndos = 200;

// The cached measurements of one line.
struct toLineObject {
    QString text;                 // the line these measurements were made for
    int FLineCharNum = 0;         // characters the arrays describe
    QVector<qreal> XWidths;       // pixel width of each character (0 for a mark on its base)
    QVector<qreal> XStarts;       // pixel x of each character
    qreal FLinePixWidth = 0;
    bool rtl = false;
    int displayType = -1;
    unitext::DisplayLine display; // what is shown and how its positions map to the line
    std::unique_ptr<QTextLayout> layout;
    struct FallbackMark {         // a mark drawn by hand over its base
        int index;
        unitext::MarkClass cls;
    };
    std::vector<FallbackMark> fallbackMarks;
};

struct UndoRecord {
    int id;
    TUndoKind kind;
    QStringList lines;
    QPoint caret;
};

class TUniEditor : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool SingleLine READ SingleLine WRITE setSingleLine)
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE setWantTabs)
    Q_PROPERTY(bool Overwrite READ Overwrite WRITE setOverwrite)
    Q_PROPERTY(bool ProtectElements READ ProtectElements WRITE setProtectElements)
    Q_PROPERTY(bool ProtectText READ ProtectText WRITE setProtectText)
    Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE setConfirmDelete)
    Q_PROPERTY(bool CtrlSEnabled READ CtrlSEnabled WRITE setCtrlSEnabled)
    Q_PROPERTY(bool NewLineIndent READ NewLineIndent WRITE setNewLineIndent)
    Q_PROPERTY(bool AutomaticIndent READ AutomaticIndent WRITE setAutomaticIndent)
    Q_PROPERTY(int IndentTabNumber READ IndentTabNumber WRITE setIndentTabNumber)
    Q_PROPERTY(bool WithNumbers READ WithNumbers WRITE setWithNumbers)
    Q_PROPERTY(int DisplayType READ DisplayType WRITE setDisplayType)
    Q_PROPERTY(bool Modified READ Modified WRITE setModified)
    Q_PROPERTY(bool SevenBits READ SevenBits WRITE setSevenBits)
    Q_PROPERTY(bool KeepSelstart READ KeepSelstart WRITE setKeepSelstart)
    Q_PROPERTY(bool Scrollbars READ Scrollbars WRITE setScrollbars)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)

public:
    explicit TUniEditor(QWidget* parent = nullptr);
    ~TUniEditor() override;

    // ---- settings ----
    bool ReadOnly() const { return FReadOnly; }
    void setReadOnly(bool b) { FReadOnly = b; }
    bool SingleLine() const { return FSingleLine; }
    void setSingleLine(bool b);
    bool WantTabs() const { return FWantTabs; }
    void setWantTabs(bool b) { FWantTabs = b; }
    bool Overwrite() const { return FOverwrite; }
    void setOverwrite(bool b);
    bool ProtectElements() const { return FProtectElements; }
    void setProtectElements(bool b) { FProtectElements = b; }
    bool ProtectText() const { return FProtectText; }
    void setProtectText(bool b) { FProtectText = b; }
    bool ConfirmDelete() const { return FConfirmDelete; }
    void setConfirmDelete(bool b) { FConfirmDelete = b; }
    bool CtrlSEnabled() const { return FCtrlSEnabled; }
    void setCtrlSEnabled(bool b) { FCtrlSEnabled = b; }
    bool NewLineIndent() const { return FNewLineIndent; }
    void setNewLineIndent(bool b) { FNewLineIndent = b; }
    bool AutomaticIndent() const { return FAutomaticIndent; }
    void setAutomaticIndent(bool b) { FAutomaticIndent = b; }
    int IndentTabNumber() const { return FIndentTabNumber; }
    void setIndentTabNumber(int n) { FIndentTabNumber = std::max(1, n); }
    bool WithNumbers() const { return FWithNumbers; }
    void setWithNumbers(bool b);
    int DisplayType() const { return FDisplayType; }
    void setDisplayType(int t);
    bool Modified() const { return FModified; }
    void setModified(bool b) { FModified = b; }
    bool SevenBits() const { return FSevenBits; }
    void setSevenBits(bool b) { FSevenBits = b; }
    bool KeepSelstart() const { return FKeepSelstart; }
    void setKeepSelstart(bool b) { FKeepSelstart = b; }
    bool Scrollbars() const { return FScrollbars; }
    void setScrollbars(bool b);
    // 0 none, 1 single (the default).
    int BorderStyle() const { return frameShape() == QFrame::NoFrame ? 0 : 1; }
    void setBorderStyle(int style) { setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Box); }
    int tableID() const { return FTableID; }
    QColor ActNumberBG = QColor(0, 128, 128);
    QColor InterpretedColor = Qt::black;

    // Colours of the wide display (changeable).
    QColor colElement = QColor(0, 128, 128);
    QColor colAttribute = Qt::blue;
    QColor colTagQuote = Qt::gray;
    QColor colAttributeValue = Qt::gray;
    QColor colEquals = Qt::red;
    QColor colSlash = Qt::red;
    QColor colQuestion = Qt::gray;
    QColor colBracket = QColor(128, 0, 0);
    QColor colText = Qt::black;
    QColor colSelText = Qt::white;
    QColor colSelBack = Qt::blue;

    // ---- text ----
    // Replaces the whole text (lines split at line breaks), scrolls to the top, puts the caret
    // on line 0, clears the selection and Modified.
    void loadFromString_(const QString& text);
    // The same, keeping the vertical scroll position when scrollToZero is false; Modified is set
    // from modified.
    void loadFromString(const QString& text, bool scrollToZero = true, bool modified = false);
    // The line list; after writing through it call update() (the caches follow by themselves).
    QStringList& Lines() { return FLines; }
    const QStringList& Lines() const { return FLines; }
    QString GetLineString() const;
    QString text() const; // all lines joined by CR LF
    QPoint ActPos() const { return FActPos; }
    // y -1 keeps the line, -2 keeps the line and repaints only it.
    void SetActPos(int x, int y);
    void InsertLine(int pos, const QString& text);
    // Inserts text (which may hold line breaks) at offset pos over the whole text (line breaks
    // count as two characters, as in getText).
    void InsertAtPos(const QString& text, int pos, bool paint);
    // The text between two (X, Y) points, lines joined by CR LF.
    QString getText(QPoint from, QPoint till) const;
    QPoint FindElementStart(const QString& name) const;
    QPoint FindElementEnd(const QString& name, int type = 1) const;
    QString TextWithoutFormatting() const;
    void Clear();
    void ClearLines();
    // With CtrlSEnabled: writes the lines to FFileName; false (with a message) without a name.
    bool Save();
    QString FFileName;

    // ---- selection ----
    QPoint FMarkStart{-1, -1};
    QPoint FMarkEnd{-1, -1};
    bool hasSelection() const;
    int GetSelStart() const;
    int GetSelLength() const;
    QString selectedText() const;
    void setSelection(QPoint from, QPoint till);
    void clearSelection();
    void selectAll();
    // Selects the element around the caret from its start tag to its end tag.
    void selectElementAtCaret();

    // ---- key translation ----
    int setTranslateTable_(const QString& text, int id);
    int loadTranslateTable(const QString& fileName, int id);
    int toggleTranslateTable_(const QString& text, int id);
    const KeyTable& translateTable() const { return FTable; }
    QString FTranslateTableFN;
    DeadKey pendingDeadKey() const { return aiguOpen ? DeadKey::Acute : graveOpen ? DeadKey::Grave : DeadKey::None; }

    // ---- typing and editing, as the keys do them (also used by tests and forms) ----
    // Types one character (translation, protection, overwrite); false when refused.
    bool typeChar(QChar c);
    bool deleteLeft();  // Backspace
    bool deleteRight(); // Delete
    // Backspace or Delete with a selection: the protection check, the question, then deletion.
    bool deleteSelectionByKey();
    bool newLine();     // Enter
    bool insertTab();
    void copy();
    bool cut();
    bool paste();
    bool undo();

    // Diagnostics: when attached, events are added at the top with a running number.
    QStringList* FMessages = nullptr;
    void addMessage(const QString& msg);

    QString FActCharRef; // the character reference the caret stands in
    QString FToken;      // the tag around the caret, set on every key release
    QChar LastNewWideKey;
    QString FMemoryLine; // single-line mode: the untranslated keys at the same positions
    int FUndoID = 0;
    const std::vector<UndoRecord>& undoRecords() const { return FUndo; }

    // The cached measurements of line y (built when missing or stale).
    const toLineObject& lineObject(int y) const;
    int lineHeight() const { return FLineHeight; }
    // The viewport x of the caret position (x, y).
    qreal caretX(int y, int x) const { return caretPixelX(y, x); }
    mutable qreal FMaxLinePixWidth = 0;

    QMenu* popupMenu() const { return FPopup; }
    QSize sizeHint() const override;

signals:
    // Reach the owning form after the component's own handling.
    void OnKeyDown(QKeyEvent* e);
    void OnKeyUp(QKeyEvent* e);
    void OnKeyPress(QChar c);
    void caretMoved(QPoint pos);
    void textChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool handleKeyDown(QKeyEvent* e);
    void ensureLines();
    bool refuse(const QString& message);
    bool editable();
    void pushUndo(TUndoKind kind);
    void changed(int firstLine = -1);
    void moveCaret(QPoint p, bool extend);
    void ensureCaretVisible();
    void updateScrollBars();
    void updateCaretInfo();
    int textLeft() const;
    qreal lineOriginX(const toLineObject& lo) const;
    QPoint posAt(const QPoint& viewportPoint) const;
    qreal caretPixelX(int y, int x) const;
    int nextCursor(int y, int x, bool right, bool word) const;
    int verticalTarget(int fromY, int x, int toY) const;
    void deleteRange(QPoint from, QPoint till);
    void insertText(const QString& text); // at the caret, no protection checks
    void writeChars(const QString& s);    // insert or overwrite per mode
    QPoint normStart() const;
    QPoint normEnd() const;
    bool selectionTouchesTag() const;
    // Deletes the selected text with an undo step and clears the selection; false, with the
    // protection message and nothing changed, when the selection touches a protected tag.
    bool removeSelection();
    QFont fontFor(bool greek) const;
    void drawFallbackMarks(QPainter& p, const toLineObject& lo, QPointF origin, int lineTop) const;
    QString lineOf(int y) const { return y >= 0 && y < FLines.size() ? FLines.at(y) : QString(); }

    QStringList FLines;
    mutable std::vector<std::unique_ptr<toLineObject>> FLineObjects;
    mutable QRawFont FRawFont; // the text font alone, without fallback fonts
    mutable bool FRawFontValid = false;
    QPoint FActPos{0, 0};
    QPoint FAnchor{-1, -1};
    bool FReadOnly = false, FSingleLine = false, FWantTabs = false, FOverwrite = false;
    bool FProtectElements = true, FProtectText = false, FConfirmDelete = false, FCtrlSEnabled = false;
    bool FNewLineIndent = false, FAutomaticIndent = false, FWithNumbers = false, FModified = false;
    bool FSevenBits = true, FKeepSelstart = false, FScrollbars = true;
    int FIndentTabNumber = 1;
    int FDisplayType = dtWide;
    int FTableID = -1;
    KeyTable FTable;
    bool aiguOpen = false, graveOpen = false;
    std::vector<UndoRecord> FUndo;
    int FLineHeight = 16;
    int FMessageCounter = 0;
    bool FCaretOn = true;
    bool FDragging = false;
    QMenu* FPopup = nullptr;
};

// setTranslateTable_ with id 1.
int setTranslateTable(TUniEditor* editor, const QString& text);
