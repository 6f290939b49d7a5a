/*
 * Builds and thins the token lists of the quick query window. Plain text becomes one word per line
 * through wordListFromText, and XML nodes become TokenLine entries through tokensFromDocument.
 * Both drop lines that repeat ignoring case, keeping the first, and then stable-sort ignoring
 * case. Stop words and result-list matches are taken out by emptying lines in place rather than
 * erasing them, so the list keeps its length and indexes. The stop word list itself is kept as
 * text inside <doc> … </doc>, and sortedStopWords, addStopWord and stopWordDocument keep that
 * wrapper in place.
 */
#include "quickTokens.h"

#include "xmltext.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// True for the characters that wordListFromText puts on a line of their own: the listed
// characters, plus every code point from 0x2018 through 0x201F.
bool isOwnLine(char16_t c)
{
    static const QString own = QStringLiteral("!(),.:;[]\u00AB\u00BB\u060C\u061B\u061F\u066B\u066C");
    return own.contains(QChar(c)) || (c >= 0x2018 && c <= 0x201F);
}

// Sorted ignoring case, each line once (ignoring case; the first one stays).
QStringList sortedOnce(const QStringList& lines)
{
    QStringList out;
    // Repeats are dropped before sorting and the sort is stable, so the kept spelling is the first
    // one in input order. For example "Bank", "bank", "apple" gives "apple", "Bank".
    QSet<QString> seen;
    for (const QString& l : lines)
        if (!seen.contains(l.toCaseFolded())) {
            seen.insert(l.toCaseFolded());
            out << l;
        }
    std::stable_sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QStringList linesOf(const QString& text)
{
    // Every CR is dropped, not only one before an LF, so CR LF text and LF text split alike. A
    // trailing newline leaves a final empty line.
    QStringList l = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    return l;
}

// Lines starting with "<", such as the wrapper tags of the stop word document, are never treated
// as words.
bool isWord(const QString& line) { return !line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('<')); }

} // namespace

QStringList wordListFromText(const QString& text, bool sorted)
{
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        // Each blank becomes a line break, so runs of blanks, and blanks next to punctuation,
        // leave empty lines. For example "a, b" gives "a", ",", "", "b".
        if (c == QLatin1Char(' '))
            out += QLatin1Char('\n');
        else if (isOwnLine(c.unicode()))
            out += QLatin1Char('\n') + QString(c) + QLatin1Char('\n');
        else
            out += c;
    }
    const QStringList lines = linesOf(out);
    // In sorted mode the empty lines collapse to one, and it sorts first.
    return sorted ? sortedOnce(lines) : lines;
}

QString wrapInDoc(const QStringList& lines)
{
    return QStringLiteral("<doc>") + kCrLf + lines.join(kCrLf) + kCrLf + QStringLiteral("</doc>");
}

QList<TokenLine> tokensFromDocument(const QString& fileText, const QString& loadXPath, const QString& displayXPath)
{
    QList<TokenLine> out;
    const XmlDocument doc = cxd(fileText);
    if (doc.hasParseError())
        return out;
    // The tei prefix is registered so that both XPaths given by the caller may use tei: names.
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    QSet<QString> seen;
    for (const XmlNode& n : sns(doc, loadXPath)) {
        // Repeats are checked on the text after "-at " is removed, so two nodes that differ only
        // by it count as one, and the first node's XML is kept.
        const QString text = nt_(n, displayXPath).remove(QStringLiteral("-at "));
        if (seen.contains(text.toCaseFolded()))
            continue;
        seen.insert(text.toCaseFolded());
        out.append({text, n.xml()});
    }
    std::stable_sort(out.begin(), out.end(), [](const TokenLine& a, const TokenLine& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// Stop words are trimmed and case-folded once into a set. Each line is trimmed and folded the same
// way before the lookup, so " Apple " matches "apple".
int deleteStopWords(QStringList& lines, const QStringList& stopWords, const std::function<void()>& after)
{
    QSet<QString> stop;
    for (const QString& w : stopWords)
        stop.insert(w.trimmed().toCaseFolded());
    int n = 0;
    // A matched line is emptied, not removed, so positions in lines stay valid for the caller.
    for (QString& line : lines) {
        if (isWord(line) && stop.contains(line.trimmed().toCaseFolded())) {
            line.clear();
            ++n;
        }
        // after runs for every line, whether or not that line was emptied.
        if (after)
            after();
    }
    return n;
}

QString sortedStopWords(const QString& text)
{
    QStringList words;
    for (const QString& l : linesOf(text))
        if (isWord(l))
            words << l;
    // Lines starting with "<" are dropped first, so the old wrapper never appears twice. With no
    // words at all the result is "<doc>", an empty line, then "</doc>".
    return wrapInDoc(sortedOnce(words));
}

QString addStopWord(const QString& text, const QString& line)
{
    QStringList l = linesOf(text);
    // Never in front of the list's "<doc>": the file would no longer be XML.
    const int first = !l.isEmpty() && l.first().trimmed().startsWith(QStringLiteral("<doc"), Qt::CaseInsensitive) ? 1 : 0;
    // Index size − 2 lands before the last two lines, which for text ending in "</doc>" CR LF is
    // just before "</doc>". For example "<doc>","a","</doc>","" inserts at 2. With a single line
    // the clamp gives 1 after a "<doc>" and 0 otherwise.
    l.insert(std::clamp(int(l.size()) - 2, first, int(l.size())), line);
    return l.join(kCrLf);
}

QString stopWordDocument(const QString& text)
{
    // The test runs on the trimmed text, so leading whitespace before "<doc>" still counts.
    // Wrapping adds no line breaks around the text.
    if (text.trimmed().startsWith(QStringLiteral("<doc>"), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("<doc>") + text + QStringLiteral("</doc>");
}

QString persianLetters(const QString& s)
{
    QString out = s;
    out.replace(QChar(0x0649), QChar(0x06CC)).replace(QChar(0x064A), QChar(0x06CC)).replace(QChar(0x0643), QChar(0x06A9));
    return out;
}

int deleteLeftMatches(QStringList& lines, const QStringList& resultItems)
{
    QSet<QString> lemmas;
    // Items are taken by value, so the edits stay local. For example "*run [verb]" loses "*", is
    // cut at "[" and trimmed, and becomes the lemma "run".
    for (QString item : resultItems) {
        item.remove(QLatin1Char('*'));
        const qsizetype b = item.indexOf(QLatin1Char('['));
        if (b >= 0)
            item = item.left(b).trimmed();
        lemmas.insert(item.toCaseFolded());
    }
    int n = 0;
    for (QString& line : lines) {
        if (line.isEmpty())
            continue;
        // Every "-at" in the line becomes "a" and the line is not trimmed. For example the line
        // "ab-at" is looked up as "aba".
        if (lemmas.contains(QString(line).replace(QStringLiteral("-at"), QStringLiteral("a")).toCaseFolded())) {
            line.clear();
            ++n;
        }
    }
    return n;
}

TokenQuery tokenQuery(const QString& s)
{
    TokenQuery q;
    q.token = s.trimmed();
    // Trace: " lex:word rest" is trimmed, cut at the blank to "lex:word", then split into prefix
    // "lex" and token "word". The colon is searched only after the cut, so colons in later words
    // are ignored, and with no colon the prefix stays empty.
    const qsizetype blank = q.token.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        q.token = q.token.left(blank).trimmed();
    const qsizetype colon = q.token.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        q.prefix = q.token.left(colon);
        q.token = q.token.mid(colon + 1);
    }
    return q;
}
