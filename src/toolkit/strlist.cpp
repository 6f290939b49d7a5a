/*
 * StrList keeps three parallel lists: texts, owned tso objects and unowned QObject pointers. Every
 * change keeps them the same length and order, optionally sorted under a comparer
 * (case-insensitive by default) and with or without duplicates. Insertions, removals, moves and
 * resets are wrapped in begin/end calls to the registered observers, and in-place edits are
 * reported through changed. StrListModel turns these calls into Qt model signals, so views follow
 * the list, and a list being destroyed tells its observers to drop it. Free functions create and
 * free lists, load and save text files, and split strings into lists and tokens.
 */
#include "strlist.h"

#include "apputil.h"
#include "strutil.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <numeric>

namespace {
int ciCompare(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }
} // namespace

// --- StrList ---

StrList::StrList(bool sorted, bool duplicates) : sorted_(sorted), duplicates_(duplicates) {}

StrList::StrList(const QStringList& items)
{
    addStrings(items);
}

StrList::StrList(std::initializer_list<QString> items)
{
    for (const QString& s : items)
        add(s);
}

StrList::~StrList()
{
    // The owned objects are freed first. The observer list is copied, so an observer may
    // unregister during listDestroyed without disturbing the loop.
    freeObjects();
    const auto obs = observers_;
    for (StrListObserver* o : obs)
        o->listDestroyed();
}

// Observers are not moved; they stay registered with other, which is left empty.
StrList::StrList(StrList&& other) noexcept
    : texts_(std::move(other.texts_)), objs_(std::move(other.objs_)), foreign_(std::move(other.foreign_)),
      sorted_(other.sorted_), duplicates_(other.duplicates_), order_(std::move(other.order_))
{
    other.texts_.clear();
    other.objs_.clear();
    other.foreign_.clear();
}

// Observers of this list see a reset around the takeover; after that, other's observers see other
// emptied. Each set of observers stays with its own list.
StrList& StrList::operator=(StrList&& other) noexcept
{
    if (this == &other)
        return *this;
    notify([](StrListObserver* o) { o->beginReset(); });
    freeObjects();
    texts_ = std::move(other.texts_);
    objs_ = std::move(other.objs_);
    foreign_ = std::move(other.foreign_);
    sorted_ = other.sorted_;
    duplicates_ = other.duplicates_;
    order_ = std::move(other.order_);
    notify([](StrListObserver* o) { o->endReset(); });
    other.notify([](StrListObserver* o) { o->beginReset(); });
    other.texts_.clear();
    other.objs_.clear();
    other.foreign_.clear();
    other.notify([](StrListObserver* o) { o->endReset(); });
    return *this;
}

void StrList::freeObjects()
{
    // Only the tso objects are deleted; foreign pointers are just forgotten.
    qDeleteAll(objs_);
    objs_.clear();
    texts_.clear();
    foreign_.clear();
}

void StrList::setSorted(bool sorted)
{
    if (sorted == sorted_)
        return;
    sorted_ = sorted;
    // Turning sorting on reorders the list at once; turning it off keeps the current order.
    if (sorted_)
        sort();
}

void StrList::setOrder(Order order)
{
    order_ = std::move(order);
    // A new comparer re-sorts a sorted list; an empty Order falls back to case-insensitive
    // comparison.
    if (sorted_)
        sort();
}

int StrList::compare(const QString& a, const QString& b) const
{
    return order_ ? order_(a, b) : ciCompare(a, b);
}

void StrList::sort()
{
    // A permutation of indexes is sorted, so all three lists can be rebuilt in one order.
    // stable_sort keeps equal items in their current order, and observers see a full reset.
    QList<int> order(texts_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return compare(texts_.at(a), texts_.at(b)) < 0; });
    notify([](StrListObserver* o) { o->beginReset(); });
    QStringList t;
    QList<tso*> ob;
    QList<QObject*> fo;
    t.reserve(order.size());
    ob.reserve(order.size());
    fo.reserve(order.size());
    for (int k : order) {
        t.append(texts_.at(k));
        ob.append(objs_.at(k));
        fo.append(foreign_.at(k));
    }
    texts_ = std::move(t);
    objs_ = std::move(ob);
    foreign_ = std::move(fo);
    notify([](StrListObserver* o) { o->endReset(); });
}

// Binary search for the first item not less than s. For example, in {"a","B","c"} with s "b": mid
// 1 compares equal, so hi=1; mid 0 is less, so lo=1; the result is 1 with found true.
int StrList::sortedPos(const QString& s, bool* found) const
{
    // Lower bound in case-insensitive order; with duplicates a new item goes after its equals.
    int lo = 0, hi = int(texts_.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compare(texts_.at(mid), s) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    *found = lo < texts_.size() && compare(texts_.at(lo), s) == 0;
    return lo;
}

// Ownership of obj passes to the list. In a sorted list without duplicates, an equal item stops
// the add: obj is deleted and the index of the existing item is returned.
int StrList::add(const QString& s, tso* obj)
{
    int at = int(texts_.size());
    if (sorted_) {
        bool found = false;
        at = sortedPos(s, &found);
        if (found) {
            if (!duplicates_) {
                delete obj;
                return at;
            }
            // Skips past the equals, so that among equal items the one added last comes last.
            while (at < texts_.size() && compare(texts_.at(at), s) == 0)
                ++at;
        }
    }
    notify([at](StrListObserver* o) { o->beginInsert(at, at); });
    texts_.insert(at, s);
    objs_.insert(at, obj);
    foreign_.insert(at, nullptr);
    notify([](StrListObserver* o) { o->endInsert(); });
    return at;
}

// Sorted lists add items one at a time, so order and the duplicate rule hold. Unsorted lists
// append the whole batch under one notification, and the new rows have no objects.
void StrList::addStrings(const QStringList& items)
{
    if (sorted_) {
        for (const QString& s : items)
            add(s);
        return;
    }
    if (items.isEmpty())
        return;
    const int first = int(texts_.size());
    const int last = first + int(items.size()) - 1;
    notify([first, last](StrListObserver* o) { o->beginInsert(first, last); });
    texts_.append(items);
    objs_.resize(texts_.size(), nullptr);
    foreign_.resize(texts_.size(), nullptr);
    notify([](StrListObserver* o) { o->endInsert(); });
}

int StrList::insert(int i, const QString& s, tso* obj)
{
    // A sorted list ignores i and places the item by its text.
    if (sorted_)
        return add(s, obj);
    // An index out of range is clamped: -1 inserts at the front, and a large one appends.
    const int at = qBound(0, i, int(texts_.size()));
    notify([at](StrListObserver* o) { o->beginInsert(at, at); });
    texts_.insert(at, s);
    objs_.insert(at, obj);
    foreign_.insert(at, nullptr);
    notify([](StrListObserver* o) { o->endInsert(); });
    return at;
}

void StrList::setString(int i, const QString& s)
{
    if (i < 0 || i >= texts_.size())
        return;
    // A sorted list removes the item and adds it again, so it moves to its new place. The object
    // is detached first so that removeAt does not delete it; if s equals another item in a list
    // without duplicates, add deletes the object and the entry is gone.
    if (sorted_) {
        tso* obj = objs_.at(i);
        QObject* fo = foreign_.at(i);
        objs_[i] = nullptr;
        removeAt(i);
        const int at = add(s, obj);
        if (fo && at >= 0 && at < texts_.size() && !objs_.at(at))
            foreign_[at] = fo;
        return;
    }
    texts_[i] = s;
    notify([i](StrListObserver* o) { o->changed(i, i); });
}

void StrList::setObject(int i, tso* obj)
{
    if (i < 0 || i >= texts_.size()) {
        delete obj;
        return;
    }
    // Setting the same object again does not delete it. A slot holds either an owned object or a
    // foreign one, so the foreign pointer is cleared. On a bad index obj is deleted, since
    // ownership passed with the call.
    if (objs_.at(i) != obj)
        delete objs_.at(i);
    objs_[i] = obj;
    foreign_[i] = nullptr;
    notify([i](StrListObserver* o) { o->changed(i, i); });
}

// Ownership passes to the caller and the item keeps no object; observers are not notified.
tso* StrList::takeObject(int i)
{
    if (i < 0 || i >= texts_.size())
        return nullptr;
    tso* t = objs_.at(i);
    objs_[i] = nullptr;
    return t;
}

void StrList::setForeign(int i, QObject* obj)
{
    if (i < 0 || i >= texts_.size())
        return;
    // The owned object is deleted because the slot now holds a foreign one.
    delete objs_.at(i);
    objs_[i] = nullptr;
    foreign_[i] = obj;
    notify([i](StrListObserver* o) { o->changed(i, i); });
}

void StrList::removeAt(int i)
{
    delete takeAt(i);
}

// The object goes to the caller; the foreign pointer is dropped without being deleted.
tso* StrList::takeAt(int i)
{
    if (i < 0 || i >= texts_.size())
        return nullptr;
    notify([i](StrListObserver* o) { o->beginRemove(i, i); });
    tso* t = objs_.takeAt(i);
    texts_.removeAt(i);
    foreign_.removeAt(i);
    notify([](StrListObserver* o) { o->endRemove(); });
    return t;
}

// to is the item's index after the move, as in QList::move: moving 0 to 2 in [a,b,c] gives
// [b,c,a]. Observers receive it in those terms.
bool StrList::move(int from, int to)
{
    const int n = int(texts_.size());
    if (from < 0 || from >= n || to < 0 || to >= n)
        return false;
    if (from == to)
        return true;
    notify([from, to](StrListObserver* o) { o->beginMove(from, to); });
    texts_.move(from, to);
    objs_.move(from, to);
    foreign_.move(from, to);
    notify([](StrListObserver* o) { o->endMove(); });
    return true;
}

void StrList::clear()
{
    notify([](StrListObserver* o) { o->beginReset(); });
    freeObjects();
    notify([](StrListObserver* o) { o->endReset(); });
}

int StrList::indexOf(const QString& s, Qt::CaseSensitivity cs, int from) const
{
    // Linear scan; a negative from starts at 0.
    for (int i = qMax(0, from); i < texts_.size(); ++i)
        if (QString::compare(texts_.at(i), s, cs) == 0)
            return i;
    return -1;
}

// A sorted list searches with compare and, when nothing is found, gives the insertion point in
// *index. An unsorted list scans case-insensitively and gives -1.
bool StrList::find(const QString& s, int* index) const
{
    if (sorted_) {
        bool found = false;
        const int at = sortedPos(s, &found);
        if (index)
            *index = at;
        return found;
    }
    const int at = indexOf(s, Qt::CaseInsensitive);
    if (index)
        *index = at;
    return at >= 0;
}

int StrList::indexOfObject(const tso* obj) const
{
    for (int i = 0; i < objs_.size(); ++i)
        if (objs_.at(i) == obj)
            return i;
    return -1;
}

// Every item is followed by lineBreak, the last one included; the reserve estimate counts two
// characters per break.
QString StrList::text() const
{
    QString r;
    qsizetype len = 0;
    for (const QString& s : texts_)
        len += s.size() + 2;
    r.reserve(len);
    for (const QString& s : texts_) {
        r += s;
        r += lineBreak;
    }
    return r;
}

// Splits at CR LF, at a lone CR and at a lone LF. A final break makes no empty last item, but an
// empty line between others does: "a\r\n\nb\n" gives "a", "", "b".
void StrList::setText(const QString& s)
{
    clear();
    if (s.isEmpty())
        return;
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(s.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && s.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(s.mid(start));
    addStrings(lines);
}

bool StrList::loadFromFile(const QString& fn)
{
    clear();
    QFile f(fn);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    QString text;
    // A byte-order mark decides the encoding. Without one, strict UTF-8 is tried, and data that is
    // not valid UTF-8 is read as Windows-1252.
    if (auto enc = QStringConverter::encodingForData(data)) {
        QStringDecoder dec(*enc);
        text = dec.decode(data);
    } else {
        QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = dec.decode(data);
        if (dec.hasError())
            text = fromCp1252(data);
    }
    // The list is cleared even when opening fails; a readable file returns true, even when it is
    // empty.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    setText(text);
    return true;
}

bool StrList::saveToFile(const QString& fn) const
{
    QSaveFile f(fn);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text().toUtf8());
    // Atomic: the file is replaced only when commit succeeds. It is written as UTF-8 without a
    // byte-order mark, with lineBreak after every line.
    return f.commit();
}

void StrList::addObserver(StrListObserver* o)
{
    // A null observer or one already registered is ignored.
    if (o && !observers_.contains(o))
        observers_.append(o);
}

void StrList::removeObserver(StrListObserver* o) { observers_.removeAll(o); }

// --- StrListModel ---

StrListModel::StrListModel(StrList* list, QObject* parent) : QAbstractListModel(parent), list_(list)
{
    if (list_)
        list_->addObserver(this);
}

StrListModel::~StrListModel()
{
    if (list_)
        list_->removeObserver(this);
}

void StrListModel::setList(StrList* list)
{
    beginResetModel();
    if (list_)
        list_->removeObserver(this);
    list_ = list;
    if (list_)
        list_->addObserver(this);
    endResetModel();
}

int StrListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no rows.
    return parent.isValid() || !list_ ? 0 : list_->count();
}

QVariant StrListModel::data(const QModelIndex& index, int role) const
{
    if (!list_ || !index.isValid() || index.row() >= list_->count())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return list_->at(index.row());
    return QVariant();
}

bool StrListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!list_ || !index.isValid() || index.row() >= list_->count() || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // In a sorted list the edited row may move elsewhere, or vanish when it equals another item
    // and duplicates are off.
    list_->setString(index.row(), value.toString());
    return true;
}

Qt::ItemFlags StrListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable, views open no editors; setData still works when called directly.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool StrListModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A sorted list cannot keep rows where they are asked for, so the insert is refused. Each row
    // is inserted separately, with its own notification.
    if (!list_ || parent.isValid() || count <= 0 || row < 0 || row > list_->count() || list_->sorted())
        return false;
    for (int k = 0; k < count; ++k)
        list_->insert(row + k, QString());
    return true;
}

bool StrListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (!list_ || parent.isValid() || count <= 0 || row < 0 || row + count > list_->count())
        return false;
    // Later rows shift up after each removal, so the same row index is removed count times.
    for (int k = 0; k < count; ++k)
        list_->removeAt(row);
    return true;
}

bool StrListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                            const QModelIndex& destinationParent, int destinationChild)
{
    if (!list_ || sourceParent.isValid() || destinationParent.isValid() || count != 1 || list_->sorted())
        return false;
    // destinationChild is the row before which the item goes, counted before the move.
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    // A destination equal to sourceRow or sourceRow+1 leaves the row where it is.
    if (to == sourceRow)
        return false;
    return list_->move(sourceRow, to);
}

void StrListModel::beginInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
void StrListModel::endInsert() { endInsertRows(); }
void StrListModel::beginRemove(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
void StrListModel::endRemove() { endRemoveRows(); }
void StrListModel::beginMove(int from, int to)
{
    // Turns the final index into Qt's "before this row, counted before the move": moving 0 to 2
    // becomes 3.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
}
void StrListModel::endMove() { endMoveRows(); }
void StrListModel::beginReset() { beginResetModel(); }
void StrListModel::endReset() { endResetModel(); }
void StrListModel::changed(int first, int last) { emit dataChanged(index(first), index(last)); }
// The list is being destroyed, so the model drops it without unregistering.
void StrListModel::listDestroyed()
{
    beginResetModel();
    list_ = nullptr;
    endResetModel();
}

// --- making and freeing lists ---

std::unique_ptr<StrList> csl_() { return std::make_unique<StrList>(); }
std::unique_ptr<StrList> csl_(bool sorted, bool duplicates) { return std::make_unique<StrList>(sorted, duplicates); }
// A sorted list that rejects duplicates.
std::unique_ptr<StrList> csls_() { return std::make_unique<StrList>(true, false); }

void dsl(std::unique_ptr<StrList>& list) { list.reset(); }

// Deletes the list, with its owned objects, and leaves the pointer null.
void dsl(StrList*& list)
{
    delete list;
    list = nullptr;
}

// Both overloads compare case-insensitively.
bool isInSL(const QString& s, const StrList& list) { return list.indexOf(s, Qt::CaseInsensitive) >= 0; }
bool isInSL(const QString& s, const QStringList& list) { return list.contains(s, Qt::CaseInsensitive); }

// The text comes back normalized: breaks become lineBreak, with one after the last line. An
// unreadable file gives an empty string.
QString f2st(const QString& fn)
{
    StrList sl;
    if (!sl.loadFromFile(fn))
        return QString();
    return sl.text();
}

bool ss2f(const QString& s, const QString& fn)
{
    StrList sl;
    sl.setText(s);
    // Empty text still writes one empty line, so the file holds a single line break.
    if (sl.isEmpty())
        sl.add(QString());
    return sl.saveToFile(fn);
}

// --- splitting ---

namespace {
// Every character of seps is a separator. "a,,b," with "," gives "a", "", "b", "" when keepEmpty
// is set, and "a", "b" otherwise.
QStringList splitAtChars(const QString& s, const QString& seps, bool keepEmpty)
{
    QStringList pieces;
    QString cur;
    bool any = false;
    for (QChar c : s) {
        if (seps.contains(c)) {
            any = true;
            if (keepEmpty || !cur.isEmpty())
                pieces.append(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty() || (keepEmpty && any))
        pieces.append(cur);
    return pieces;
}
} // namespace

std::unique_ptr<StrList> s2sl(const QString& s, const QString& seps)
{
    const QStringList pieces = splitAtChars(s, seps, false);
    // No pieces means s is empty or holds only separators; then the whole of s becomes the only
    // item if sc_(s) holds, and otherwise the result is null.
    if (pieces.isEmpty()) {
        if (!sc_(s))
            return nullptr;
        return std::make_unique<StrList>(QStringList{s});
    }
    return std::make_unique<StrList>(pieces);
}

StrList& s2sl(StrList& list, const QString& s, const QString& seps)
{
    bool appended = false;
    for (const QString& p : splitAtChars(s, seps, false)) {
        // Each piece is trimmed and empty ones are dropped; add applies the list's sorting and
        // duplicate rules.
        const QString t = p.trimmed();
        if (!t.isEmpty()) {
            list.add(t);
            appended = true;
        }
    }
    if (!appended && sc_(s))
        list.add(s.trimmed());
    return list;
}

std::unique_ptr<StrList> s2sl_(const QString& s, const QString& seps)
{
    const QStringList pieces = splitAtChars(s, seps, true);
    if (pieces.isEmpty()) {
        if (!sc_(s))
            return nullptr;
        return std::make_unique<StrList>(QStringList{s});
    }
    return std::make_unique<StrList>(pieces);
}

// When several separators match at one position, the last one in seps wins (the loop does not stop
// at the first). Text before a separator is output even when it is empty, followed by the
// separator itself; text at the end is output only if sc_ accepts it.
QStringList tokens(const QString& s, const QStringList& seps)
{
    QStringList out;
    QString cur;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QString* hit = nullptr;
        for (const QString& sep : seps)
            if (!sep.isEmpty() && QStringView(s).mid(i).startsWith(sep))
                hit = &sep;
        if (hit) {
            out.append(cur);
            out.append(*hit);
            cur.clear();
            i += hit->size();
        } else {
            cur += s.at(i);
            ++i;
        }
    }
    if (sc_(cur))
        out.append(cur);
    return out;
}

namespace {
// The single characters of a list of one-character strings.
QString charSet(const QStringList& items)
{
    // Strings of any other length are ignored, so a splitter of several characters has no effect.
    QString r;
    for (const QString& it : items)
        if (it.size() == 1)
            r += it.at(0);
    return r;
}
} // namespace

// Characters of ownTokens become tokens of their own. A character of attachSplitters joins the
// pending text and closes it, so it ends the token. A character of splitters closes the pending
// text and starts the next token. The checks run in that order. Each token gets a new tso of
// source and the token in upper case.
StrList& tokenize2SL(const QString& text, const QString& source, const QStringList& splitters,
                     const QStringList& attachSplitters, const QStringList& ownTokens, StrList& list)
{
    const QString own = charSet(ownTokens);
    const QString attach = charSet(attachSplitters);
    const QString split = charSet(splitters);
    QString pending;
    // A sorted list without duplicates deletes the tso of a token it already holds.
    auto emit_ = [&](const QString& token) { list.add(token, new tso(source, token.toUpper(), QString())); };
    for (QChar c : text) {
        if (own.contains(c)) {
            if (sc_(pending)) {
                emit_(pending);
                pending.clear();
            }
            emit_(QString(c));
        } else if (attach.contains(c)) {
            pending += c;
            if (sc_(pending)) {
                emit_(pending);
                pending.clear();
            }
        } else if (split.contains(c)) {
            if (sc_(pending)) {
                emit_(pending);
                pending.clear();
            }
            pending += c;
        } else {
            pending += c;
        }
    }
    if (sc_(pending))
        emit_(pending);
    return list;
}

std::unique_ptr<StrList> tokenize2SL(const QString& text, const QString& source, const QStringList& splitters,
                                     const QStringList& attachSplitters, const QStringList& ownTokens)
{
    auto list = std::make_unique<StrList>();
    // The new list is filled by the overload above and handed to the caller.
    tokenize2SL(text, source, splitters, attachSplitters, ownTokens, *list);
    return list;
}
