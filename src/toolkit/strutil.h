#pragma once
// Text helpers: predicates, searches, cutting, replacing and identifier making.
//
// Positions are 1-based character positions, lengths count UTF-16 units. Comparisons are exact
// and case-sensitive unless an argument says otherwise. "Blank" means empty after trimming every
// character at or below the space character.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// --- predicates and searches ---
bool sc_(const QString& s);                       // s is not blank
bool nsc_(const QString& s);                      // s is blank
// sub occurs in s; an empty sub never occurs. caseSensitive false upper-cases ASCII letters first.
bool scs_(const QString& s, const QString& sub);
bool scs_(const QString& s, const QString& sub, bool caseSensitive);
// Any element of subs occurs in s (fullEval false) or equals s (fullEval true).
bool scs_(const QString& s, const QStringList& subs, bool caseSensitive, bool fullEval);
bool nscs_(const QString& s, const QString& sub);
bool nscs_(const QString& s, const QString& sub, bool caseSensitive);
// long starts with short (exact); false when either is empty or short is longer.
bool sss(const QString& shortS, const QString& longS);
// Starts with / ends with; caseSensitive false compares the upper-cased texts.
bool ssos(const QString& shortS, const QString& longS, bool caseSensitive);
bool seos(const QString& shortS, const QString& longS, bool caseSensitive);
bool cis_(QChar c, const QString& s);             // c occurs in s
bool cis_(QChar c, const QList<QChar>& chars);    // c is one of chars
int countCharInString(QChar c, const QString& s);
// Number of positions where sub starts (overlapping occurrences count).
int countStrInStr(const QString& sub, const QString& s);
// 1-based position of the last occurrence of sub, 0 when none.
int lastPos(const QString& sub, const QString& s);
// Position of the last of the non-overlapping occurrences of sub found from start on, 0 if none.
int rPos(const QString& sub, const QString& s, int start);
// Not blank and only the characters 0-9.
bool isDigit(const QString& s);
// Trimmed, upper-cased a equals the same of b.
bool ucTrimComp(const QString& a, const QString& b);
// 1 <= i <= length and s[i] == c.
bool checkChar(const QString& s, QChar c, int i);
// Inserts ins before position pos; with forceRightInsert s is first padded with spaces so
// that pos <= length + 1.
QString isisW(const QString& s, int pos, const QString& ins, bool forceRightInsert);
// type "head": the first i characters; "tail": everything after position i; else empty.
QString splitStrAtPosW(const QString& s, int i, const QString& type);

// --- cutting and extracting ---
// The part of input before the first delim; with del, that part and the delimiter are removed
// from input. Without a delimiter the whole input is returned (and emptied with del).
QString f_(QString& input, const QString& delim, bool del);
// The text between the first `first` and the next `last` after it (include: with both);
// empty when either is missing.
QString ebts(const QString& s, const QString& first, const QString& last, bool include);
// The word around position x (stops: TAB space , . ; and > on the left, < on the right).
QString tokenFromX(const QString& s, int x);
// The trimmed text between the nearest `before` left of caret pos and the nearest `after` right
// of it (include: with the two characters); empty when not enclosed or pos >= length.
QString returnTokenFromStrPos_(const QString& s, QChar before, QChar after, int pos, bool include);
// Removes every character of chars from both ends (no other trimming).
QString extTrim(const QString& s, const QString& chars);
QString delBlanks(const QString& s);              // a lone space in the last position stays
QString delLBs(const QString& s);                 // the same for CR and LF
QString delLBDoubleBlanks(const QString& s);      // returns s unchanged
QString deleteAllXInY(const QString& chars, const QString& s);
QString uc_(const QString& s);                    // full Unicode upper case
QString ucTrim(const QString& s);

// --- replacing ---
// Every non-overlapping occurrence of x by y in one left-to-right pass; replaced text is never
// matched again ('a____b', '__' -> '_' gives 'a__b'). Empty x changes nothing.
QString r_(const QString& x, const QString& y, const QString& s);
QString r_(const QString& x, const QString& y, const QString& s, bool caseSensitive);
// Repeats until no x is left ('a____b' gives 'a_b'); when y contains x it is r_.
QString rxys(const QString& x, const QString& y, const QString& s);
// Replaces every occurrence (caseSensitive false compares upper-cased text), counts into
// *replaced and, with a progress control (see do_), processes pending events and shows
// displayTemplate with "(rn)" replaced by the count, or "count : position : length" when the
// template is blank, every getdivFactor(length, 100) positions.
QString re_(const QString& x, const QString& y, const QString& s, bool caseSensitive, int* replaced = nullptr,
            const QString& displayTemplate = QString(), QWidget* progress = nullptr);
// \" -> "##quote##", \r -> CR, \n -> LF, \t -> TAB, \b -> space, in that order.
QString escaped2ASCII(const QString& s);

// --- identifiers ---
// An identifier made of s: letters with diacritics transliterated, punctuation spelled out
// ("-" -> "_dash_"), blanks to "_", lower case; cut after the fourth "_" when maxUnderscore > 0;
// "_001" appended with addNum. A character it cannot use is dropped, put on the clipboard and
// reported: "<c> (ord: <code>) is not allowed in ID".
// Example: ('Bāb al-ḥāra', 0, true, false) -> 'baab_al_dash_haara'.
QString createIDString_(const QString& s, int maxUnderscore, bool doubleLongVowels, bool addNum);
