#pragma once
// String lists with owned item objects, and the helpers that make, split into and tear down lists.
//
// StrList is the program's list of texts where every item may carry a tso (tsomod.h). The list
// owns those tso objects: removing an item, clearing the list or destroying it frees them. An
// item may instead carry a foreign QObject (a window, a widget …), which is never freed.
//
// Modes (fixed at construction, changeable with setSorted/setDuplicates):
//  - unsorted (default): items stay where they are added or inserted;
//  - sorted: add() puts the item at its place in case-insensitive order; with duplicates false
//    an item equal to an existing one (ignoring case) is silently not added.
//
// Views: StrListModel (a QAbstractListModel) shows a StrList in a QListView without copying;
// every change made through the StrList API reaches the view.
//
// Lists of "no list" results (s2sl of a blank text, getFunctions without a match) are returned as
// std::unique_ptr<StrList> that may be null; dsl() frees and nulls such a list.
#include "tsomod.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

// Receives every structural change of a StrList (used by StrListModel).
class StrListObserver {
public:
    virtual ~StrListObserver() = default;
    virtual void beginInsert(int first, int last) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(int first, int last) = 0;
    virtual void endRemove() = 0;
    virtual void beginMove(int from, int to) = 0;   // to: final index of the moved item
    virtual void endMove() = 0;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
    virtual void changed(int first, int last) = 0;
    virtual void listDestroyed() = 0;
};

class StrList {
public:
    // The line break of text() and of files written through a list.
    static inline const QString lineBreak = QStringLiteral("\r\n");

    StrList() = default;
    StrList(bool sorted, bool duplicates);
    explicit StrList(const QStringList& items);
    StrList(std::initializer_list<QString> items);
    ~StrList();
    StrList(const StrList&) = delete;
    StrList& operator=(const StrList&) = delete;
    StrList(StrList&& other) noexcept;
    StrList& operator=(StrList&& other) noexcept;

    bool sorted() const { return sorted_; }
    bool duplicates() const { return duplicates_; }
    // Switching sorting on sorts the items (stable, in the list's order); duplicates stay.
    void setSorted(bool sorted);
    // The order of sorting: negative, 0 or positive like QString::compare.
    using Order = std::function<int(const QString&, const QString&)>;
    // Sets the order sort(), a sorted list's add() and find() use; an empty one (the default)
    // compares ignoring case. A sorted list is sorted again in the new order.
    void setOrder(Order order);
    void setDuplicates(bool duplicates) { duplicates_ = duplicates; }

    int count() const { return texts_.size(); }
    int size() const { return texts_.size(); }
    bool isEmpty() const { return texts_.isEmpty(); }

    // The text of item i (empty for an index out of range).
    QString at(int i) const { return i >= 0 && i < texts_.size() ? texts_.at(i) : QString(); }
    QString operator[](int i) const { return at(i); }
    QString first() const { return at(0); }
    QString last() const { return at(texts_.size() - 1); }
    // Replaces the text of item i, keeping its object (a sorted list moves it to its place).
    void setString(int i, const QString& s);

    // The tso of item i (nullptr when none, or when i is out of range).
    tso* object(int i) const { return i >= 0 && i < objs_.size() ? objs_.at(i) : nullptr; }
    // Gives item i the object obj (owned from now on); a previous tso is freed.
    void setObject(int i, tso* obj);
    // Takes the tso of item i out of the list without freeing it (the item stays).
    tso* takeObject(int i);
    // A foreign object (not owned); setting one frees the item's tso and vice versa.
    QObject* foreign(int i) const { return i >= 0 && i < foreign_.size() ? foreign_.at(i) : nullptr; }
    void setForeign(int i, QObject* obj);

    // Adds s with obj (owned). Unsorted: appended. Sorted: at its place; when duplicates are off
    // and an equal text exists, nothing is added, obj is freed and the existing index returned.
    int add(const QString& s, tso* obj = nullptr);
    int addObject(const QString& s, tso* obj) { return add(s, obj); }
    // Appends every text (no objects).
    void addStrings(const QStringList& items);
    // Inserts at i (clamped to 0..count). A sorted list ignores i and adds.
    int insert(int i, const QString& s, tso* obj = nullptr);
    // Removes item i and frees its tso; nothing when i is out of range.
    void removeAt(int i);
    void deleteItem(int i) { removeAt(i); }
    // Removes item i and hands its tso to the caller.
    tso* takeAt(int i);
    // Moves item i (text and object) to index to; false for indexes out of range.
    bool move(int from, int to);
    // Removes every item and frees every tso.
    void clear();

    // Exact (or case-insensitive) linear search; -1 when absent.
    int indexOf(const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive, int from = 0) const;
    bool contains(const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return indexOf(s, cs) >= 0;
    }
    // Sorted list: binary search in the list's order; sets *index to the found item or to the
    // insert position. Unsorted list: linear search ignoring case.
    bool find(const QString& s, int* index = nullptr) const;
    // Index of the first item whose object is obj, -1 when none.
    int indexOfObject(const tso* obj) const;
    // Sorts (stable, in the list's order) without switching the sorted mode on.
    void sort();

    // All texts.
    const QStringList& strings() const { return texts_; }
    // Items joined by lineBreak, each followed by one (empty list: empty text).
    QString text() const;
    // Replaces the content with the lines of s (CR LF, LF or CR separate lines).
    void setText(const QString& s);
    // Reads a text file (byte-order mark respected, else UTF-8, else Windows-1252); false when
    // the file cannot be read (the list is then left empty).
    bool loadFromFile(const QString& fn);
    // Writes text() as UTF-8 without byte-order mark; false on failure.
    bool saveToFile(const QString& fn) const;

    void addObserver(StrListObserver* o);
    void removeObserver(StrListObserver* o);

private:
    int sortedPos(const QString& s, bool* found) const;
    int compare(const QString& a, const QString& b) const;
    void freeObjects();
    template <typename F> void notify(F f)
    {
        for (StrListObserver* o : observers_)
            f(o);
    }

    QStringList texts_;
    QList<tso*> objs_;
    QList<QObject*> foreign_;
    bool sorted_ = false;
    bool duplicates_ = true;
    Order order_;
    QList<StrListObserver*> observers_;
};

// A list-box model over a StrList (not owned). Display and edit role give the text; removing,
// inserting, moving and editing rows go to the list, so list-box helpers work on it as on any
// list box. The model follows every change made directly on the list.
class StrListModel : public QAbstractListModel, private StrListObserver {
    Q_OBJECT
public:
    explicit StrListModel(StrList* list, QObject* parent = nullptr);
    ~StrListModel() override;

    StrList* list() const { return list_; }
    // Shows another list (nullptr: an empty model).
    void setList(StrList* list);
    // The tso of a row (nullptr when none).
    tso* object(int row) const { return list_ ? list_->object(row) : nullptr; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;

private:
    void beginInsert(int first, int last) override;
    void endInsert() override;
    void beginRemove(int first, int last) override;
    void endRemove() override;
    void beginMove(int from, int to) override;
    void endMove() override;
    void beginReset() override;
    void endReset() override;
    void changed(int first, int last) override;
    void listDestroyed() override;

    StrList* list_ = nullptr;
};

// --- making and freeing lists ---
// An unsorted list.
std::unique_ptr<StrList> csl_();
// A list with the given sorting; when sorted, duplicates accepted (true) or ignored (false).
std::unique_ptr<StrList> csl_(bool sorted, bool duplicates);
// A sorted list ignoring duplicates.
std::unique_ptr<StrList> csls_();
// Frees the list and every tso it carries, and sets the reference to none; null is fine.
void dsl(std::unique_ptr<StrList>& list);
void dsl(StrList*& list);

// s looked up ignoring case.
bool isInSL(const QString& s, const StrList& list);
bool isInSL(const QString& s, const QStringList& list);

// The text of a file read through a string list: byte-order mark respected, lines joined by
// CR LF and a final line break added. Empty when the file cannot be read.
QString f2st(const QString& fn);
// Writes s followed by a line break through a string list (lines end in CR LF, UTF-8).
bool ss2f(const QString& s, const QString& fn);

// --- splitting ---
// Pieces of s between separator characters (every character of seps separates); empty pieces
// skipped, not trimmed. No piece: a non-blank s becomes the single item, a blank s gives null.
// s2sl("a,,b", ",") -> a, b;  s2sl(",,", ",") -> ",,";  s2sl("", ",") -> null.
std::unique_ptr<StrList> s2sl(const QString& s, const QString& seps);
// Appends the trimmed, non-empty pieces to list; when none was appended and s is not blank,
// the trimmed s is appended. Returns list.
StrList& s2sl(StrList& list, const QString& s, const QString& seps);
// Like s2sl(s, seps) but keeps empty pieces: s2sl_("a,,b", ",") -> a, "", b.
std::unique_ptr<StrList> s2sl_(const QString& s, const QString& seps);
// Walks s; where separator strings match (the last matching one in array order wins) the text
// collected so far is emitted (even empty), then the separator; a non-blank rest ends the list.
QStringList tokens(const QString& s, const QStringList& seps);

// Cuts text into tokens and appends each as an item with a new tso (s1 = source, s2 = the token
// upper-cased, s3 empty). Per character, the first rule that applies:
//  1. in ownTokens: emit a non-blank pending token, then emit the character alone;
//  2. in attachSplitters: append it to the pending token and emit that when not blank;
//  3. in splitters: emit a non-blank pending token; the character starts the next one;
//  4. otherwise append it to the pending token.
// A blank pending token is never emitted nor cleared. A non-blank rest is emitted at the end.
// Example: splitters "<", attach ">", own " -_~.:,;?!\"=": '<b>dar-e</b> xAne' gives
// '<b>', 'dar', '-', 'e', '</b>', ' ', 'xAne'.
StrList& tokenize2SL(const QString& text, const QString& source, const QStringList& splitters,
                     const QStringList& attachSplitters, const QStringList& ownTokens, StrList& list);
std::unique_ptr<StrList> tokenize2SL(const QString& text, const QString& source, const QStringList& splitters,
                                     const QStringList& attachSplitters, const QStringList& ownTokens);
