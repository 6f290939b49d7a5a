/*
 * Stores and restores named text values in QSettings under one application key, and builds on them
 * to save and reload controls, page-control bounds and window geometry. Every value goes through
 * getKey_ and setKey_, which open a fresh native-format QSettings for the chosen scope with the
 * key as both organisation and application name. The globals RegistryProgID and RootKey pick that
 * key for the getRegKey and setRegKey wrappers. Control values are named after their window and
 * object names, and each per-kind reader mirrors a writer, so the branch order in the two
 * dispatchers must stay in step. Window bounds are read back one at a time and pulled back when
 * they lie past the screens.
 */
#include "winutil.h"

#include "apputil.h"
#include "filtercombobox.h"

#include <Qsci/qsciscintilla.h>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileSystemModel>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <optional>

QString RegistryProgID;
RegRoot RootKey = RegRoot::CurrentUser;

namespace {

const QString kUnassigned = QStringLiteral("Registry data unassigned ...");

// Window geometry must tell a stored -1 (a window just off the left edge) from a missing
// value, which sti cannot.
qint64 toInt(const QString& s, bool* ok)
{
    // A missing value arrives as empty text, which fails the conversion, so *ok is false and -1
    // comes back.
    bool good = false;
    const qint64 v = s.trimmed().toLongLong(&good);
    *ok = good;
    return good ? v : -1;
}

// One flat store: slashes would open sub-keys in QSettings, so they are kept as escapes.
QString valueKey(const QString& name)
{
    QString k = name;
    // % is escaped first; escaping it after the slashes would turn the %2F just written into
    // %252F. Example: "a/b%c" becomes "a%2Fb%25c".
    k.replace(QLatin1Char('%'), QLatin1String("%25"));
    k.replace(QLatin1Char('/'), QLatin1String("%2F"));
    k.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return k;
}

QSettings::Scope scopeOf(RegRoot root)
{
    // Any root other than LocalMachine maps to the user scope.
    return root == RegRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
}

// A key counts as existing only when it holds at least one value, so an empty key reads as missing
// and also makes setKey_ fail when createIfNotExist is false.
bool keyExists(QSettings& s) { return !s.allKeys().isEmpty(); }

// Reads a value of the application key and says whether it was there at all, so that the
// per-kind readers can leave a control alone when nothing was ever stored.
QString readValue(const QString& name, bool* exists)
{
    *exists = false;
    if (RegistryProgID.trimmed().isEmpty())
        return QString();
    QSettings s(QSettings::NativeFormat, scopeOf(RootKey), RegistryProgID, RegistryProgID);
    // contains is tested on its own because getKey_ returns empty text both for a missing value
    // and for a stored empty one; exists is what lets the readers tell them apart.
    if (!s.contains(valueKey(name)))
        return QString();
    *exists = true;
    return getKey_(RootKey, RegistryProgID, name);
}

QString joinLines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

QStringList splitLines(const QString& text)
{
    // Accepts both LF and CRLF endings, so "a\r\nb" and "a\nb" both give [a, b]; joinLines always
    // writes CRLF.
    QStringList out = text.split(QLatin1Char('\n'));
    for (QString& l : out)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return out;
}

QFileSystemModel* fileSystemModel(QAbstractItemView* view)
{
    // Null for a view on any other model, which makes the tree and list branches pass it by.
    return qobject_cast<QFileSystemModel*>(view->model());
}

// A colour box is a combo box whose items carry colours.
bool isColorBox(QComboBox* cb)
{
    // Decided by the data of the first item alone; an empty combo box is never a colour box.
    return cb->count() > 0 && cb->itemData(0).typeId() == QMetaType::QColor;
}

bool isStaticText(QLabel* l) { return l->property(kStaticTextProperty).toBool(); }

// The line edits a user types into; the ones inside combo and spin boxes are theirs.
bool isEditBox(QWidget* w)
{
    if (!qobject_cast<QLineEdit*>(w))
        return false;
    QWidget* p = w->parentWidget();
    // Example: the line edit inside an editable QComboBox has the combo as its parent and is
    // skipped, because the combo stores its own text.
    return !(qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p));
}

// "<window>.<control>", or empty when the control is nameless or not on a window.
QString controlValueName(QWidget* control)
{
    if (!control)
        return QString();
    QWidget* form = parentForm(control);
    if (!form || form->objectName().isEmpty() || control->objectName().isEmpty())
        return QString();
    return form->objectName() + QLatin1Char('.') + control->objectName();
}

int totalScreenWidth()
{
    // Only widths are added, whatever the arrangement of the screens: two screens 1920 wide give
    // 3840, so a window at x 4000 counts as beyond them.
    int total = 0;
    for (QScreen* s : QGuiApplication::screens())
        total += s->geometry().width();
    return total;
}

// Applies a combo box's text: the equal item is chosen; an editable box takes any text.
void applyComboText(QComboBox* cb, const QString& text)
{
    // Exact, case-sensitive match; when there is none, the current index stays as it was.
    const int i = cb->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        cb->setCurrentIndex(i);
    // An editable box takes the text even when an item was found, so its edit text always shows
    // the stored one.
    if (cb->isEditable())
        cb->setEditText(text);
}

bool loadFormDimImpl(QWidget* form, const QString& name, bool* movedIn)
{
    *movedIn = false;
    if (!form)
        return false;
    const QString n = name.isEmpty() ? form->objectName() : name;
    bool all = true;
    bool ok = false;
    qint64 v = toInt(getRegKey(n + QLatin1String(".left")), &ok);
    all = all && ok;
    // Each bound is applied as soon as it is read, so a missing left or top still moves the window
    // to -1; only the returned flag tells the caller.
    form->move(int(v), form->y());
    v = toInt(getRegKey(n + QLatin1String(".top")), &ok);
    all = all && ok;
    form->move(form->x(), int(v));
    // A window cannot take a negative size: a missing width or height leaves that one as it is.
    v = toInt(getRegKey(n + QLatin1String(".width")), &ok);
    all = all && ok;
    if (ok && v >= 0)
        form->resize(int(v), form->height());
    v = toInt(getRegKey(n + QLatin1String(".height")), &ok);
    all = all && ok;
    if (ok && v >= 0)
        form->resize(form->width(), int(v));
    // Example: x 5000 on 3840 pixels of screens moves the window to x 20 and sets *movedIn for the
    // caller.
    if (form->x() > totalScreenWidth()) {
        form->move(20, form->y());
        *movedIn = true;
    }
    // True only when all four values parsed, even if a negative width or height was then ignored.
    return all;
}

} // namespace

QString getKey_(RegRoot root, const QString& key, const QString& name)
{
    if (key.trimmed().isEmpty())
        return QString();
    QSettings s(QSettings::NativeFormat, scopeOf(root), key, key);
    // A key with no values reads as empty text, not as the error text.
    if (!keyExists(s))
        return QString();
    const QString error = QStringLiteral("Error. Couldn't find ") + key + QStringLiteral(" in registry");
    if (s.status() != QSettings::NoError)
        return error;
    const QVariant v = s.value(valueKey(name));
    // An absent value reads as empty text, the same as a missing key.
    if (!v.isValid())
        return QString();
    // A list value, or one with no text form, gives the error text rather than a partial value.
    if (v.typeId() == QMetaType::QStringList || !v.canConvert<QString>())
        return error;
    return v.toString();
}

bool setKey_(RegRoot root, const QString& key, const QString& name, const QString& value, bool createIfNotExist)
{
    if (key.trimmed().isEmpty())
        return false;
    QSettings s(QSettings::NativeFormat, scopeOf(root), key, key);
    // Without createIfNotExist, a key holding no values at all is treated as missing and nothing
    // is written.
    if (!createIfNotExist && !keyExists(s))
        return false;
    if (!s.isWritable())
        return false;
    // Written under the escaped name, the same one getKey_ and readValue look for.
    s.setValue(valueKey(name), value);
    // sync writes at once, so status reflects this write and a failed write returns false.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString getRegKey(const QString& name, bool notifyIfEmpty)
{
    if (RegistryProgID.trimmed().isEmpty()) {
        if (notifyIfEmpty)
            emb_(kUnassigned);
        return QString();
    }
    return getKey_(RootKey, RegistryProgID, name);
}

bool setRegKey(const QString& name, const QString& value, bool notifyIfEmpty, bool createIfNotExist)
{
    if (RegistryProgID.trimmed().isEmpty()) {
        if (notifyIfEmpty)
            emb_(kUnassigned);
        return false;
    }
    return setKey_(RootKey, RegistryProgID, name, value, createIfNotExist);
}

bool setRegKey(QWidget* control)
{
    const QString n = controlValueName(control);
    if (n.isEmpty())
        return false;

    // Kinds are tried in order and the first match wins; each recognised kind returns true even
    // when nothing was written. A tree on a file system model stores the path of its current item.
    if (auto* tv = qobject_cast<QTreeView*>(control); tv && fileSystemModel(tv)) {
        setRegKey(n, fileSystemModel(tv)->filePath(tv->currentIndex()));
        return true;
    }
    if (auto* sp = qobject_cast<QSplitter*>(control)) {
        const QList<int> sizes = sp->sizes();
        // Only the first pane's size of a horizontal splitter is kept; a vertical splitter stores
        // empty text.
        if (sp->orientation() == Qt::Horizontal && !sizes.isEmpty())
            setRegKey(n, QString::number(sizes.first()));
        else
            setRegKey(n, QString());
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(control)) {
        // Every label's text is written; only labels marked as static text are read back.
        setRegKey(n, l->text());
        return true;
    }
    // Tested before the QComboBox branch, so this box writes no _items value.
    if (auto* fb = qobject_cast<FilterComboBox*>(control)) {
        setRegKey(n, fb->currentText());
        return true;
    }
    // An exact metaobject match, so QFrame subclasses such as QLabel never land here; a plain
    // frame stores its width, which is never read back.
    if (control->metaObject() == &QFrame::staticMetaObject) {
        setRegKey(n, QString::number(control->width()));
        return true;
    }
    if (auto* cb = qobject_cast<QCheckBox*>(control)) {
        setRegKey(n, bts(cb->isChecked()));
        return true;
    }
    if (auto* rb = qobject_cast<QRadioButton*>(control)) {
        setRegKey(n, bts(rb->isChecked()));
        return true;
    }
    if (auto* cb = qobject_cast<QComboBox*>(control)) {
        if (isColorBox(cb)) {
            const QColor c = cb->currentData().value<QColor>();
            // Packed with red in the low byte, then green, then blue: (255, 128, 0) gives 255 +
            // 32768 = 33023. The reader skips colour boxes.
            setRegKey(n, QString::number(c.red() | (c.green() << 8) | (c.blue() << 16)));
            return true;
        }
        setRegKey(n, cb->currentText());
        QStringList items;
        for (int i = 0; i < cb->count(); ++i)
            items << cb->itemText(i);
        // The items go under <name>_items, one per line, so the reader can rebuild the box before
        // it chooses the text.
        setRegKey(n + QLatin1String("_items"), joinLines(items));
        return true;
    }
    if (auto* grid = qobject_cast<QTableView*>(control)) {
        // Column widths first, then the grid's own width under <name>_width; a grid without a
        // model or without columns writes neither.
        const QString widths = GridWidths2Str(grid);
        if (!widths.isEmpty()) {
            setRegKey(n, widths);
            setRegKey(n + QLatin1String("_width"), QString::number(grid->width()));
        }
        return true;
    }
    if (auto* lb = qobject_cast<QListWidget*>(control)) {
        // An empty list writes nothing, so the value stored before stays as it is.
        if (lb->count() > 0) {
            QStringList items;
            for (int i = 0; i < lb->count(); ++i)
                items << lb->item(i)->text();
            setRegKey(n, joinLines(items));
        }
        return true;
    }
    if (auto* lv = qobject_cast<QListView*>(control); lv && fileSystemModel(lv)) {
        // The view's root folder is stored, not its selection.
        const QString folder = fileSystemModel(lv)->filePath(lv->rootIndex());
        if (!folder.isEmpty())
            setRegKey(n, folder);
        return true;
    }
    if (auto* ed = qobject_cast<QLineEdit*>(control)) {
        setRegKey(n, ed->text());
        return true;
    }
    if (auto* sb = qobject_cast<QSpinBox*>(control)) {
        setRegKey(n, QString::number(sb->value()));
        return true;
    }
    if (auto* ds = qobject_cast<QDoubleSpinBox*>(control)) {
        // QString::number uses the 'g' format with 6 significant digits, so 3.14159265 is stored
        // as 3.14159.
        setRegKey(n, QString::number(ds->value()));
        return true;
    }
    if (auto* sm = qobject_cast<QsciScintilla*>(control)) {
        setRegKey(n, sm->text());
        return true;
    }
    if (auto* pe = qobject_cast<QPlainTextEdit*>(control)) {
        setRegKey(n, pe->toPlainText());
        return true;
    }
    if (auto* te = qobject_cast<QTextEdit*>(control)) {
        setRegKey(n, te->toPlainText());
        return true;
    }
    return false;
}

bool getRegKey(QWidget* control, const QString& def)
{
    const QString n = controlValueName(control);
    if (n.isEmpty())
        return false;
    bool exists = false;
    // exists separates a stored empty text from no value at all; blank also treats text made only
    // of whitespace as empty.
    const QString v = readValue(n, &exists);
    const bool blank = v.trimmed().isEmpty();
    // An empty stored text takes the caller's default; without one the control keeps its own.
    auto orDefault = [&](const QString& stored) -> std::optional<QString> {
        // A missing value reads as empty too, so it also takes def. Example: an empty value with
        // def "x" gives "x"; with the null default it gives nullopt and the control is left alone;
        // with a non-null empty def the control is set to empty.
        if (!stored.isEmpty())
            return stored;
        if (!def.isNull())
            return def;
        return std::nullopt;
    };

    if (auto* tv = qobject_cast<QTreeView*>(control); tv && fileSystemModel(tv)) {
        // QDir::exists is false for a file path or a missing folder, so only a stored folder that
        // still exists is selected.
        if (!blank && QDir(v).exists()) {
            const QModelIndex idx = fileSystemModel(tv)->index(v);
            if (idx.isValid()) {
                tv->setCurrentIndex(idx);
                tv->expand(idx);
                tv->scrollTo(idx);
            }
        }
        return true;
    }
    if (auto* sp = qobject_cast<QSplitter*>(control)) {
        const qint64 pos = sti(v);
        QList<int> sizes = sp->sizes();
        // Example: sizes [100, 200, 300] and pos 150 give total 600, first 150, rest 450 and
        // others 500; the other panes become 200*450/500 = 180 and 300*450/500 = 270, so the total
        // stays 600.
        if (pos > 0 && sizes.size() >= 2) {
            int total = 0;
            for (int s : sizes)
                total += s;
            const int first = int(qMin<qint64>(pos, total));
            const int rest = total - first;
            const int others = total - sizes.first();
            for (int i = 1; i < sizes.size(); ++i)
                sizes[i] = others > 0 ? int(qint64(sizes[i]) * rest / others) : rest / int(sizes.size() - 1);
            sizes[0] = first;
            sp->setSizes(sizes);
        }
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(control)) {
        // Plain labels keep their design-time text.
        if (isStaticText(l) && exists)
            l->setText(v);
        return true;
    }
    if (auto* fb = qobject_cast<FilterComboBox*>(control)) {
        const int i = fb->findText(v, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Only an existing item is selected, and no default applies here.
        if (exists && i >= 0)
            fb->setCurrentIndex(i);
        return true;
    }
    // Plain frames are recognised so that true comes back, but nothing is restored.
    if (control->metaObject() == &QFrame::staticMetaObject)
        return true;
    if (auto* cb = qobject_cast<QCheckBox*>(control)) {
        // Text made only of whitespace leaves the check box as it is.
        if (!blank)
            cb->setChecked(stb(v));
        return true;
    }
    if (auto* rb = qobject_cast<QRadioButton*>(control)) {
        if (exists) {
            // A checked auto-exclusive button refuses to be switched off directly.
            const bool excl = rb->autoExclusive();
            rb->setAutoExclusive(false);
            rb->setChecked(stb(v));
            rb->setAutoExclusive(excl);
        }
        return true;
    }
    if (auto* cb = qobject_cast<QComboBox*>(control)) {
        // Colour boxes are stored but never restored.
        if (isColorBox(cb))
            return true;
        bool itemsExist = false;
        const QString items = readValue(n + QLatin1String("_items"), &itemsExist);
        // The item list is rebuilt with signals blocked, so clearing and refilling it emit no
        // index changes. The text shown before is applied again; setCurrentIndex(-1) comes first
        // so that nothing is chosen when that text is missing from the new list.
        if (!items.isEmpty()) {
            const QString keep = cb->currentText();
            QSignalBlocker block(cb);
            cb->clear();
            cb->addItems(splitLines(items));
            cb->setCurrentIndex(-1);
            applyComboText(cb, keep);
        }
        // Then the stored text, or def, replaces whatever was chosen.
        if (auto text = orDefault(v))
            applyComboText(cb, *text);
        return true;
    }
    if (auto* grid = qobject_cast<QTableView*>(control)) {
        if (!blank)
            Str2GridWidths(grid, v);
        bool wExists = false;
        const qint64 w = sti(readValue(n + QLatin1String("_width"), &wExists));
        // A missing or non-positive _width leaves the grid's own width alone.
        if (w > 0)
            grid->resize(int(w), grid->height());
        return true;
    }
    if (auto* lb = qobject_cast<QListWidget*>(control)) {
        // A def of empty text clears the list; the null default keeps its items.
        if (auto text = orDefault(v)) {
            lb->clear();
            if (!text->isEmpty())
                lb->addItems(splitLines(*text));
        }
        return true;
    }
    if (auto* lv = qobject_cast<QListView*>(control); lv && fileSystemModel(lv)) {
        if (!blank && QDir(v).exists()) {
            // The model is pointed at the folder before the view's root index is set to it.
            fileSystemModel(lv)->setRootPath(v);
            lv->setRootIndex(fileSystemModel(lv)->index(v));
        }
        return true;
    }
    if (auto* ed = qobject_cast<QLineEdit*>(control)) {
        if (auto text = orDefault(v))
            ed->setText(*text);
        return true;
    }
    if (auto* sb = qobject_cast<QSpinBox*>(control)) {
        if (auto text = orDefault(v)) {
            bool ok = false;
            const int i = text->trimmed().toInt(&ok);
            // Text that is not a whole number leaves the value unchanged.
            if (ok)
                sb->setValue(i);
        }
        return true;
    }
    if (auto* ds = qobject_cast<QDoubleSpinBox*>(control)) {
        if (auto text = orDefault(v)) {
            bool ok = false;
            const double d = text->trimmed().toDouble(&ok);
            if (ok)
                ds->setValue(d);
        }
        return true;
    }
    if (auto* sm = qobject_cast<QsciScintilla*>(control)) {
        if (auto text = orDefault(v))
            sm->setText(*text);
        return true;
    }
    if (auto* pe = qobject_cast<QPlainTextEdit*>(control)) {
        // The text editors take no default: only a stored value, even an empty one, replaces their
        // text.
        if (exists)
            pe->setPlainText(v);
        return true;
    }
    if (auto* te = qobject_cast<QTextEdit*>(control)) {
        if (exists)
            te->setPlainText(v);
        return true;
    }
    return false;
}

bool getRegKey(QTabWidget* pageControl, int defaultLeft, int defaultTop, int defaultWidth, int defaultHeight)
{
    const QString n = controlValueName(pageControl);
    if (n.isEmpty())
        return false;
    // Present and positive: applied; present and 0 or less: the default; missing: unchanged.
    auto bound = [&](const char* suffix, int current, int def) {
        bool exists = false;
        const QString v = readValue(n + QLatin1String(suffix), &exists);
        // Example: a stored ".width" of "300" gives 300, "0" gives defaultWidth, and no value
        // keeps the current width.
        if (!exists)
            return current;
        const qint64 i = sti(v);
        return i > 0 ? int(i) : def;
    };
    QRect r = pageControl->geometry();
    // Left and top move the rectangle first, so the width and height are then applied to the moved
    // rectangle.
    r.moveLeft(bound(".left", r.left(), defaultLeft));
    r.moveTop(bound(".top", r.top(), defaultTop));
    r.setWidth(bound(".width", r.width(), defaultWidth));
    r.setHeight(bound(".height", r.height(), defaultHeight));
    pageControl->setGeometry(r);
    return true;
}

bool setRegKey(QTabWidget* pageControl)
{
    const QString n = controlValueName(pageControl);
    if (n.isEmpty())
        return false;
    setRegKey(n + QLatin1String(".left"), QString::number(pageControl->x()));
    setRegKey(n + QLatin1String(".top"), QString::number(pageControl->y()));
    setRegKey(n + QLatin1String(".width"), QString::number(pageControl->width()));
    setRegKey(n + QLatin1String(".height"), QString::number(pageControl->height()));
    return true;
}

bool loadFormDim(QWidget* form, const QString& name)
{
    bool movedIn = false;
    return loadFormDimImpl(form, name, &movedIn);
}

bool loadFormDim(QWidget* form, int defaultLeft, int defaultTop, int defaultWidth, int defaultHeight)
{
    if (!form)
        return false;
    bool movedIn = false;
    // An empty name makes loadFormDimImpl use the window's objectName.
    const bool ok = loadFormDimImpl(form, QString(), &movedIn);
    // If any of the four values was missing, the defaults replace all four bounds, including
    // stored values that were valid.
    if (!ok) {
        form->resize(defaultWidth, form->height());
        form->resize(form->width(), defaultHeight);
        form->move(defaultLeft, form->y());
        form->move(form->x(), defaultTop);
    }
    // A window that was stored beyond the screens comes back at its own default left.
    if (movedIn || form->x() > totalScreenWidth())
        form->move(defaultLeft, form->y());
    return ok;
}

void saveFormDim(QWidget* form, const QString& name)
{
    if (!form)
        return;
    const QString n = name.isEmpty() ? form->objectName() : name;
    setRegKey(n + QLatin1String(".left"), QString::number(form->x()));
    setRegKey(n + QLatin1String(".width"), QString::number(form->width()));
    setRegKey(n + QLatin1String(".top"), QString::number(form->y()));
    setRegKey(n + QLatin1String(".height"), QString::number(form->height()));
    // indexOf gives -1 when the window's screen is not in the list; qMax stores 0 instead.
    const int monitor = int(QGuiApplication::screens().indexOf(form->screen()));
    setRegKey(n + QLatin1String(".MonitorNumber"), QString::number(qMax(monitor, 0)));
}

QWidget* parentForm(QWidget* control)
{
    if (!control)
        return nullptr;
    // The walk starts at the parent, so a window passed in yields the window that encloses it, or
    // nullptr.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow())
            return w;
    return nullptr;
}

void getComponentsFromRegistry(QWidget* form)
{
    if (!form)
        return;
    // findChildren searches all descendants; the parentForm test drops edit boxes that belong to a
    // window nested inside this one.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (isEditBox(w) && parentForm(w) == form)
            getRegKey(w);
}

void setComponentsToRegistry(QWidget* form)
{
    if (!form)
        return;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (isEditBox(w) && parentForm(w) == form)
            setRegKey(w);
}

QString GridWidths2Str(QTableView* grid)
{
    if (!grid || !grid->model())
        return QString();
    QStringList widths;
    // One entry per model column, hidden columns included, e.g. "80,120,45".
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        widths << QString::number(grid->columnWidth(c));
    return widths.join(QLatin1Char(','));
}

void Str2GridWidths(QTableView* grid, const QString& widths)
{
    if (!grid || !grid->model())
        return;
    const QStringList parts = widths.split(QLatin1Char(','));
    // Entries beyond the model's columns are ignored, and an entry that gives no positive width
    // leaves its column as it is.
    for (int c = 0; c < parts.size() && c < grid->model()->columnCount(); ++c) {
        const qint64 w = sti(parts[c]);
        if (w > 0)
            grid->setColumnWidth(c, int(w));
    }
}
