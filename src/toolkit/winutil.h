#pragma once
// The per-user settings store: a flat set of named text values under one key per application,
// plus helpers that store and restore controls, page-control bounds and window geometry.
// Values are kept in QSettings (organisation and application both the application key), under
// the names "<window>.<control>", "<window>.<control>_items", "<window>.left" and so on.
#include <QString>

class QWidget;
class QTabWidget;
class QTableView;

// Where the application key lies: the current user's part of the settings database, or the
// machine-wide one.
enum class RegRoot { CurrentUser, LocalMachine };

// The name of the key that holds all values of the application ("varnel" for the workbench).
// Set by the application before any value is read or written; blank means "unassigned".
extern QString RegistryProgID;
// The root under which that key lies.
extern RegRoot RootKey;

// Reads the text value name of key under root without creating the key. Empty when the key
// (or the value) does not exist; "Error. Couldn't find <key> in registry" when the key exists
// but the value cannot be read as text.
QString getKey_(RegRoot root, const QString& key, const QString& name);
// Writes value under name in key, creating the key when createIfNotExist. False when the key
// does not exist (and may not be created) or cannot be written.
bool setKey_(RegRoot root, const QString& key, const QString& name, const QString& value, bool createIfNotExist);

// The application's own values. With a blank RegistryProgID nothing is read or written and,
// when notifyIfEmpty, the user is told "Registry data unassigned ...".
QString getRegKey(const QString& name, bool notifyIfEmpty = false);
bool setRegKey(const QString& name, const QString& value, bool notifyIfEmpty = false, bool createIfNotExist = true);

// Restores one control from the value "<window>.<control>". A stored empty text takes def where
// the kind of control has a default; a null def (the default argument) keeps what the control
// shows. False when the control has no window, no name, or is of a kind that is not stored.
bool getRegKey(QWidget* control, const QString& def = QString());
// Stores one control under "<window>.<control>" (and its extra values); false as above.
bool setRegKey(QWidget* control);

// The bounds of a page control: "<window>.<control>.left", ".top", ".width", ".height".
// On reading, a present value greater than 0 is applied, a present value of 0 or less applies
// the default, and a missing value leaves that bound as it is.
bool getRegKey(QTabWidget* pageControl, int defaultLeft, int defaultTop, int defaultWidth, int defaultHeight);
bool setRegKey(QTabWidget* pageControl);

// Window geometry under name (the window's own name when empty): ".left", ".top", ".width",
// ".height" and, for information only, ".MonitorNumber". loadFormDim applies each stored value
// at once (-1 when missing or invalid) and returns true only when all four were integers; a
// window whose left edge lies beyond all monitors is moved to 20.
bool loadFormDim(QWidget* form, const QString& name = QString());
// As above; when nothing usable was stored the defaults apply, and a window whose left edge
// lies beyond the screens is put at defaultLeft.
bool loadFormDim(QWidget* form, int defaultLeft, int defaultTop, int defaultWidth, int defaultHeight);
void saveFormDim(QWidget* form, const QString& name = QString());

// The nearest window that holds control (the control itself is not counted); nullptr when the
// control is not placed on any window.
QWidget* parentForm(QWidget* control);

// Restore / store every edit box of the window, in the window's component order, without a
// default.
void getComponentsFromRegistry(QWidget* form);
void setComponentsToRegistry(QWidget* form);

// The column widths of a grid as "w1,w2,…" (empty for a grid without columns) and back.
QString GridWidths2Str(QTableView* grid);
void Str2GridWidths(QTableView* grid, const QString& widths);

// A static text (as opposed to a caption label) is a QLabel carrying this property set to true:
// its text is stored and read back, a plain label's text is only stored.
inline constexpr const char* kStaticTextProperty = "staticText";
