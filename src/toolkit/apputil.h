#pragma once
// Numbers, booleans, keys, URL encoding, character references, and the user-facing helpers
// (message box, yes/no question, clipboard, progress display in a status control).
//
// Messages and questions go through the UI seam (uiseam.h): emb_ is the program's one way to
// tell the user something, yesNoDlg its one way to ask.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <Qt>
#include <memory>

class QWidget;
class QLineEdit;
class QKeyEvent;
class StrList;

// --- numbers and booleans ---
QString its(qint64 i);                                 // decimal text
QString eits(qint64 i);                                // '1234567' -> '1.234.567'
QString itsf(qint64 i, int width, QChar fill);         // left-padded to at least width
QString itsf_neg(qint64 i, int width, QChar fill);     // "n_" + padded |i| for negatives, else "p_" + padded i
qint64 sti(const QString& s);                          // -1 for empty or invalid text (surrounding blanks allowed)
qint64 stripToDigits(const QString& s);                // references decoded, digits 0-9 kept, parsed; -1 when none
QString rts(double x, int decimals);                   // locale decimal separator; empty on failure
QString b2s(bool b);                                   // "true" / "false"
QString bts(bool b);
bool stb(const QString& s);                            // trimmed, upper-cased == "TRUE"
QString checkBoxState2s(Qt::CheckState state);         // "false", "true", grayed: ""
// "rgb(r,g,b)" with decimal components 0-255 -> colour; invalid colour when malformed.
QColor rgb2TColor(const QString& s);
// The colour as "rgb(r,g,b)".
QString tColor2rgb(const QColor& c);

// --- 8-bit text (Windows-1252) ---
QByteArray toCp1252(const QString& s);                 // unmappable characters become '?'
QString fromCp1252(const QByteArray& b);

// --- URL encoding ---
// Space -> %20, apostrophe -> %27, each byte >= 128 -> %XX (upper-case hex); nothing else.
QString ownEncodeUrl(const QByteArray& bytes);
// The same on the UTF-8 bytes of s.
QString ownEncodeUrl_(const QString& s);
// ownEncodeUrl_ for a value inside an address's query string: also encodes the characters that
// would change its meaning on the way ("%", "&", "+", "#") or that an address may not carry raw
// (control characters, '"', "<", ">", "\", "^", "`", "|"), so the server receives the text unchanged.
QString encodeQueryValue(const QString& s);

// --- character references ---
// Every character above 127 and "+" as a reference. mode 0 (-1): &#xHEX;  1: _y_HEX_x_
// 2: _y_DEC_x_  3: &#DEC;  4: y1yHEXy2y  5: \uXXXX (four hex digits; UTF-16 units)
// 6: #8#DEC#9#. Characters outside the BMP are written as one reference of their code point
// (mode 5: two \u units). An ampersand starting "&#", "&amp;", "&gt;", "&lt;", "&apos;" or
// "&quot;" stays; any other becomes "&amp;".
QString ws2crs(const QString& s, int mode = 0);
// Decodes "&#xHEX;", "&#DEC;" (0 or unparsable -> "?") and the named HTML entities it knows;
// "&amp;", "&lt;" and "&gt;" stay as written. A reference is "&" ... ";" of 3 to 10 characters;
// otherwise "&" is literal. An unknown named reference stays and shows "Error in cr2ws_" once.
QString cr2ws_(const QString& s);
// As cr2ws_, but a malformed numeric reference becomes "<error/>", unknown names stay silently,
// and a progress control (see do_) shows position:length every 200 characters.
QString cr2ws(const QString& s, QWidget* progress = nullptr);
// The character of a named HTML entity ("eacute" -> "é"); empty when unknown.
QString htmlEntityChar(const QString& name);

// --- queries and keys ---
// 2: "*x*" or ".*x.*"; 0: "*x" / ".*x"; 1: "x*" / "x.*"; 3: otherwise.
int queryType(const QString& q);
// "F1".."F12" for key codes 112-123 (and Qt::Key_F1..F12), otherwise the key's character;
// prefixed "ALT+", "ALT+SHIFT+", "CTRL+", "CTRL+SHIFT+" or "ALT+CTRL+"; Shift alone and other
// combinations get no prefix.
QString createKeyString(int key, Qt::KeyboardModifiers shift);
QString createKeyString(const QKeyEvent* e);
// The calls assigned to keyString in key lines KEY=call1,call2(…,…),… : the first line whose
// upper-cased key equals the trimmed keyString wins; its calls are cut at commas outside
// parentheses, empty pieces skipped. Null for a blank keyString, one ending in "+", or no match.
// getFunctions("CTRL+F1", {"CTRL+F1=a(x,y),b()"}) -> "a(x,y)", "b()".
std::unique_ptr<StrList> getFunctions(const QString& keyString, const QStringList& lines);

// --- the user ---
void emb_(const QString& text);                        // modal "Message" box with OK
bool yesNoDlg(const QString& text);                    // true for Yes
void pm_();                                            // processes pending window events
QString cb2ws();                                       // clipboard text
void ws2cb(const QString& s);                          // text to the clipboard
void s2c(const QString& s);

// --- status controls ---
// Shows value in a status control: QLabel (only when different, then repainted), QStatusBar
// (message), QLineEdit, QTextEdit, QPlainTextEdit, QAbstractButton, QsciScintilla. Other
// controls and null are ignored.
void do_(QWidget* control, const QString& value);
void do_(QWidget* control, qint64 i);
// "i1:i2 (p)" with p = sPercent_(i2, i1), e.g. "15:200 (7.50%)".
void do_(QWidget* control, qint64 i1, qint64 i2);
// "i1:i2 (p)  i3".
void do_(QWidget* control, qint64 i1, qint64 i2, qint64 i3);

// --- controls ---
// Switches a line edit between showing "*" for every character and showing its text.
void PWCharToggle(QLineEdit* edit);
// Sets the reading direction when it differs; a line edit then loses its selection and gets
// the caret at the end.
void setBidiMode_(QWidget* control, Qt::LayoutDirection mode);
// Scales status bars (height, panel widths) and editor gutter fonts by logical DPI / 96.
void adjustComponentsSize(QWidget* form);
