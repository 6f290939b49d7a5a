/*
 * Rewrites entry text, lines and selections for the editor's text actions. Most functions take
 * text plus an argument string and return new text, returning the input unchanged when the
 * arguments are unusable. insertCBInNextLine instead edits the line list in place,
 * extractTextBetween also writes clipboardTemp, and copyFromTo goes through a parsed XML document.
 * Line-based functions split with splitLines and join with the break it reports, while generated
 * XML blocks use CR LF.
 */
#include "entryTextActions.h"

#include "actionTable.h"
#include "scriptConversion.h"
#include "xmlnav.h"
#include "xmltext.h"

#include <QRegularExpression>
#include <libxml/tree.h>

namespace {

const QString crlf = QStringLiteral("\r\n");

// Lines and the break the text uses (CR LF unless the text has bare LF only).
QStringList splitLines(const QString& text, QString& br)
{
    // Text with any CR LF, or with no LF at all, counts as CR LF; only text with bare LF keeps
    // "\n". Mixed text such as "a\r\nb\nc" is split at both breaks and comes back with CR LF
    // throughout. A lone CR is not treated as a break.
    br = text.contains(QStringLiteral("\r\n")) || !text.contains(QLatin1Char('\n')) ? crlf : QStringLiteral("\n");
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}

QString backslashLetters(QString s)
{
    // "\b" becomes a space, not a backspace. Only replaceStringInEntry runs these before
    // splitReplace; the line version understands just "\10" and "\13".
    return s.replace(QStringLiteral("\\r"), QStringLiteral("\r"))
        .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\b"), QStringLiteral(" "))
        .replace(QStringLiteral("\\t"), QStringLiteral("\t"));
}

} // namespace

QString replaceStringInEntry(const QString& text, const QString& args)
{
    const ReplacePair p = splitReplace(backslashLetters(args));
    if (p.x.isEmpty())
        return text;
    return QString(text).replace(p.x, p.y);
}

QString replaceStringInLine(const QString& line, const QString& args)
{
    const ReplacePair p = splitReplace(args);
    if (p.x.isEmpty())
        return line;
    return QString(line).replace(p.x, p.y);
}

// Only bare "<x>" and "</x>" are matched, not tags with attributes. y may carry attributes, which
// the end tag drops: x "hi" with y "emph rend=\"b\"" turns "<hi>a</hi>" into "<emph
// rend=\"b\">a</emph>". An empty y deletes both tags and keeps the content.
QString replaceElement(const QString& text, const QString& args)
{
    const ReplacePair p = splitReplace(args);
    const QString x = p.x.trimmed();
    const QString y = p.y.trimmed();
    if (x.isEmpty())
        return text;
    const QString yName = y.section(QLatin1Char(' '), 0, 0);
    QString out = text;
    out.replace(QLatin1Char('<') + x + QLatin1Char('>'), y.isEmpty() ? QString() : QLatin1Char('<') + y + QLatin1Char('>'));
    out.replace(QStringLiteral("</") + x + QLatin1Char('>'), y.isEmpty() ? QString() : QStringLiteral("</") + yName + QLatin1Char('>'));
    return out;
}

// Blank lines always go, and so do lines containing s (case-sensitive). An empty s therefore
// removes only the blank lines.
QString deleteLineWith(const QString& text, const QString& s)
{
    QString br;
    QStringList out;
    for (const QString& l : splitLines(text, br))
        if (!l.trimmed().isEmpty() && (s.isEmpty() || !l.contains(s)))
            out << l;
    return out.join(br);
}

// Arguments are split on every comma, with no escapes: x, y, head, tail, then the rest joined back
// as the action. The action must be "replace", "clipboard" or "add2Clipboard"; anything else, or
// an empty x or y, returns the text unchanged. With a non-blank head, each match becomes head +
// trimmed inner text + tail; otherwise the match itself is used.
QString extractTextBetween(const QString& text, const QString& args, QString& clipboardTemp)
{
    QStringList a = args.split(QLatin1Char(','));
    while (a.size() < 5)
        a << QString();
    const QString x = a.at(0), y = a.at(1), head = a.at(2), tail = a.at(3);
    const QString action = QStringList(a.mid(4)).join(QLatin1Char(',')).remove(QLatin1Char(')')).trimmed();
    const QString wrapper = head.trimmed().isEmpty() ? QString() : head + QStringLiteral("{ins}") + tail;
    const bool collect = action == QStringLiteral("add2Clipboard") || action == QStringLiteral("clipboard");
    if (x.isEmpty() || y.isEmpty() || (!collect && action != QStringLiteral("replace")))
        return text;
    QString done;      // replaced text is never searched again
    QString rest = text;
    while (true) {
        const int from = rest.indexOf(x);
        if (from < 0)
            break;
        // y is searched only after x, so x "[" and y "]" in "a[1]b[2]" first give span "[1]" and
        // inner "1".
        const int to = rest.indexOf(y, from + x.size());
        if (to < 0)
            break;
        const QString span = rest.mid(from, to + y.size() - from);
        const QString match = span.trimmed();
        if (match.isEmpty())
            break;
        const QString inner = rest.mid(from + x.size(), to - from - x.size()).trimmed();
        const QString replacement = wrapper.isEmpty() ? match : QString(wrapper).replace(QStringLiteral("{ins}"), inner);
        if (collect) {
            // Removing a non-empty match always shortens the text.
            rest.remove(match);
            done.remove(match);
            // "clipboard" keeps only the last replacement, while "add2Clipboard" appends each one
            // in turn. done stays empty in this mode.
            if (action == QStringLiteral("clipboard"))
                clipboardTemp = replacement;
            else
                clipboardTemp += replacement;
            continue;
        }
        // Left to right, one occurrence at a time: each later occurrence is found in its turn,
        // and the text searched shrinks with every step.
        const int at = rest.indexOf(match, from);
        // Continuing the example with head "<n>" and tail "</n>": done becomes "a<n>1</n>" and
        // rest "b[2]", and the next round gives "a<n>1</n>b<n>2</n>". The trimmed match can start
        // after from, so it is searched for again.
        done += rest.left(at) + replacement;
        rest = rest.mid(at + match.size());
    }
    return done + rest;
}

// Keeps a stack of start tags that end before pos. An end tag pops back to its latest same-name
// opener, discarding unclosed elements inside it, and an end tag without an opener is ignored.
// "<a><b>x</b><c>" with pos at its end gives "</c>".
QString openEndTagBefore(const QString& text, int pos)
{
    QStringList open;
    int i = 0;
    const int end = qMin(pos, int(text.size()));
    while (i < end) {
        const int lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0 || lt >= end)
            break;
        const int gt = text.indexOf(QLatin1Char('>'), lt);
        if (gt < 0 || gt >= end)
            break;
        const QString tag = text.mid(lt, gt - lt + 1);
        const int kind = tagType(tag);
        if (kind == tkStartTag)
            open << elementName(tag);
        else if (kind == tkEndTag) {
            const QString n = elementName(tag);
            const int k = open.lastIndexOf(n);
            if (k >= 0)
                open.erase(open.begin() + k, open.end());
        }
        i = gt + 1;
    }
    return open.isEmpty() ? QString() : QStringLiteral("</") + open.last() + QLatin1Char('>');
}

bool elementRangeAt(const QString& text, int pos, int& start, int& length)
{
    // Takes the last "<" at or before pos, with pos clamped into the text. The range fails when
    // pos lies more than one character past that tag's ">", that is, in the text after it.
    const int lt = text.lastIndexOf(QLatin1Char('<'), qMax(0, qMin(pos, int(text.size()) - 1)));
    if (lt < 0)
        return false;
    const int gt = text.indexOf(QLatin1Char('>'), lt);
    if (gt < 0 || (gt < pos - 1 && text.lastIndexOf(QLatin1Char('>'), pos - 1) > lt && pos > gt + 1))
        return false;
    const QString tag = text.mid(lt, gt - lt + 1);
    const int kind = tagType(tag);
    start = lt;
    if (kind == tkEmptyTag) {
        length = tag.size();
        return true;
    }
    if (kind != tkStartTag)
        return false;
    const QString name = elementName(tag);
    // An empty tag is its own range, and an end tag or other kind fails. From a start tag,
    // same-name start and end tags are counted until the depth returns to zero, so
    // "<a><a></a></a>" from 0 gives length 14. Running out of text first fails.
    int depth = 1, i = gt + 1;
    while (depth > 0) {
        const int l = text.indexOf(QLatin1Char('<'), i);
        if (l < 0)
            return false;
        const int g = text.indexOf(QLatin1Char('>'), l);
        if (g < 0)
            return false;
        const QString t = text.mid(l, g - l + 1);
        if (elementName(t) == name) {
            const int k = tagType(t);
            if (k == tkStartTag)
                ++depth;
            else if (k == tkEndTag)
                --depth;
        }
        i = g + 1;
    }
    length = i - lt;
    return true;
}

bool textRangeAt(const QString& text, int pos, int& start, int& length)
{
    // Gives the text between the last ">" before pos and the next "<" from pos: in "<a>xy</a>",
    // pos 4 gives start 3 and length 2. pos 0 always fails.
    const int gt = pos > 0 ? text.lastIndexOf(QLatin1Char('>'), pos - 1) : -1;
    const int lt = text.indexOf(QLatin1Char('<'), pos);
    if (gt < 0 || lt < 0)
        return false;
    start = gt + 1;
    length = lt - start;
    return true;
}

QString invertLinesIf(const QString& text, const QString& args)
{
    const ReplacePair p = splitReplace(args);
    if (p.x.isEmpty() || p.y.isEmpty())
        return text;
    QString br;
    QStringList l = splitLines(text, br);
    // Swaps a line containing x with a following line containing y, then skips the pair, so each
    // line moves at most once.
    for (int i = 0; i + 1 < l.size(); ++i)
        if (l.at(i).contains(p.x) && l.at(i + 1).contains(p.y)) {
            l.swapItemsAt(i, i + 1);
            ++i;
        }
    return l.join(br);
}

QString deleteNamespace(const QString& text, const QString& args)
{
    const QString tei = teiNamespaceUri();
    const QStringList decls = {QStringLiteral(" xmlns=\"") + tei + QLatin1Char('"'),
                               QStringLiteral(" xmlns:tei=\"") + tei + QLatin1Char('"'), QStringLiteral(" xmlns=\"\"")};
    QString br;
    QStringList l = splitLines(text, br);
    // With "ignoreFirstLine" anywhere in args, the first line keeps its declarations. Every other
    // line loses all three forms wherever they appear.
    for (int i = args.contains(QStringLiteral("ignoreFirstLine")) ? 1 : 0; i < l.size(); ++i)
        for (const QString& d : decls)
            l[i].remove(d);
    return l.join(br);
}

bool insertCBInNextLine(QStringList& lines, int caretLine, const QString& names, const QString& clip)
{
    const QStringList ns = names.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    auto holds = [&](int i) {
        if (i < 0 || i >= lines.size())
            return false;
        for (const QString& n : ns)
            if (lines.at(i).contains(n.trimmed()))
                return true;
        return false;
    };
    // The line after the caret is tried before the one above it. A line qualifies when it contains
    // any of the "|"-separated names, trimmed, as a plain substring.
    const int target = holds(caretLine + 1) ? caretLine + 1 : holds(caretLine - 1) ? caretLine - 1 : -1;
    if (target < 0)
        return false;
    const QString line = lines.at(target).trimmed();
    const int lt = line.indexOf(QLatin1Char('<'));
    const int gt = lt < 0 ? -1 : line.indexOf(QLatin1Char('>'), lt);
    if (gt < 0)
        return false;
    QString tag = line.mid(lt, gt - lt + 1);
    const QString name = elementName(tag);
    int after = gt + 1;
    // The first tag on the target line gets clip as content. An empty tag is opened out, so "
    // <quote/>" becomes "  <quote>clip</quote>". A start tag's content up to its end tag is
    // replaced, so "<orth>old</orth> x" becomes "<orth>clip</orth> x". Without an end tag on the
    // line, clip and an end tag go right after the start tag.
    if (tagType(tag) == tkEmptyTag) {
        tag = tag.left(tag.lastIndexOf(QLatin1Char('/'))).trimmed() + QLatin1Char('>');
    } else {
        const int close = line.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), gt);
        after = close < 0 ? gt + 1 : close + name.size() + 3;
    }
    const QString indent = lines.at(target).left(lines.at(target).indexOf(QLatin1Char('<')));
    lines[target] = indent + line.left(lt) + tag + clip + QStringLiteral("</") + name + QLatin1Char('>') + line.mid(after);
    return true;
}

QString copyFromTo(const QString& text, const QString& args, bool* ok)
{
    XmlDocument doc = cxd(text);
    // A parse error sets ok to false and returns the text. A missing "::" or an XPath that finds
    // no node returns the text with ok true.
    if (doc.hasParseError()) {
        if (ok)
            *ok = false;
        return text;
    }
    if (ok)
        *ok = true;
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    const int sep = args.indexOf(QStringLiteral("::"));
    if (sep < 0)
        return text;
    const XmlNode a = selectFirst(doc, args.left(sep).trimmed());
    const XmlNode b = selectFirst(doc, args.mid(sep + 2).trimmed());
    if (!a || !b)
        return text;
    const QByteArray ta = a.text().toUtf8(), tb = b.text().toUtf8();
    // Swaps the text of the two first matches. xmlNodeSetContent reads entity references in its
    // argument, so special characters are escaped first to stay literal. It replaces all children,
    // so any child elements of either node give way to plain text.
    auto set = [](const XmlNode& n, const QByteArray& v) {
        xmlChar* esc = xmlEncodeSpecialChars(n.raw()->doc, reinterpret_cast<const xmlChar*>(v.constData()));
        xmlNodeSetContent(n.raw(), esc);
        xmlFree(esc);
    };
    set(a, tb);
    set(b, ta);
    return doc.documentElement().xml();
}

QString xPathValue(const QString& text, const QString& xpath)
{
    // Any "tei" anywhere in the path selects the namespace-aware evaluator.
    return xpath.contains(QStringLiteral("tei")) ? ntTEI_(text, xpath, 0) : nt_(text, xpath, 0);
}

QString attributeInLine(const QString& line, const QString& name)
{
    // The name must start the line or follow whitespace or "<", so "xtarget" does not match
    // target. Only double-quoted values are found, and the first match wins.
    const QRegularExpression re(QStringLiteral("(?:^|[\\s<])") + QRegularExpression::escape(name) +
                                QStringLiteral("\\s*=\\s*\"([^\"]*)\""));
    const auto m = re.match(line);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString lineWithoutTags(const QString& line) { return delTags(line).trimmed(); }

QString splitSelectedCitQuote(const QString& selection, const QString& lang)
{
    QString out;
    // Tags are stripped, then every "," or ";" starts a new translation, and a blank piece still
    // gives an empty quote. The result starts and ends with CR LF.
    const QStringList parts = delTags(selection).split(QRegularExpression(QStringLiteral("[,;]")));
    for (const QString& p : parts) {
        const QString t = p.trimmed();
        out += crlf + QStringLiteral("      <cit type=\"translation\" xml:lang=\"") + lang.trimmed() + QStringLiteral("\">") +
               crlf + QStringLiteral("         <quote>") + t + QStringLiteral("</quote>") + crlf + QStringLiteral("      </cit>");
    }
    return out + crlf;
}

QString doSpecialAction(const QString& selection)
{
    static const QList<QPair<QString, QString>> codes = {
        {QStringLiteral("(tdk)"), QStringLiteral("stat")},       {QStringLiteral("(tds)"), QStringLiteral("caus")},
        {QStringLiteral("(tde)"), QStringLiteral("appl")},       {QStringLiteral("(tdn)"), QStringLiteral("rec")},
        {QStringLiteral("(tdew)"), QStringLiteral("appl_pass")}, {QStringLiteral("(tdek)"), QStringLiteral("appl_stat")},
        {QStringLiteral("(tdes)"), QStringLiteral("appl_caus")}, {QStringLiteral("(tden)"), QStringLiteral("appl_rec")},
        {QStringLiteral("(tdw)"), QStringLiteral("pass")}};
    QStringList out;
    // Only pieces containing "(td" are read. The first listed code a piece contains gives the ana
    // value and is cut from the word, so "word (tds)" gives a derived form with "#v_caus". An
    // unlisted code gives nothing.
    for (const QString& part : QString(selection).replace(QLatin1Char(';'), QLatin1Char(',')).split(QLatin1Char(','))) {
        if (!part.contains(QStringLiteral("(td")))
            continue;
        for (const auto& c : codes) {
            if (!part.contains(c.first))
                continue;
            const QString word = QString(part).remove(c.first).trimmed();
            out << QStringLiteral("<form type=\"derived\" ana=\"#v_") + c.second + QStringLiteral("\"><orth>") + word +
                       QStringLiteral("</orth></form>");
            break;
        }
    }
    return out.join(crlf);
}

namespace {

QString englishSense(const QString& text)
{
    return (QStringLiteral("   <sense>") + crlf + QStringLiteral("      <cit type=\"translation\" xml:lang=\"en\">") + crlf +
            QStringLiteral("         <quote>") + text + QStringLiteral("</quote>") + crlf + QStringLiteral("      </cit>") +
            crlf + QStringLiteral("   </sense>"))
        .toLower();
}

QString posToGram(QString line)
{
    line.replace(QStringLiteral("<pos>"), QStringLiteral("<gram type=\"pos\">")).replace(QStringLiteral("</pos>"), QStringLiteral("</gram>"));
    // The three words are lowercased anywhere in the line, not only inside the gram element.
    for (const char* w : {"Noun", "Adjective", "Verb"})
        line.replace(QLatin1String(w), QString::fromLatin1(w).toLower());
    return line;
}

} // namespace

QString p2Entry(const QString& selection)
{
    QString s = selection;
    s.remove(QStringLiteral("<p>")).remove(QStringLiteral("</p>"));
    // Each "1." to "5." starts a new line, and such lines become lowercased English senses without
    // the number. Lines starting with a trans orth are emptied but kept as blank lines.
    for (int n = 1; n <= 5; ++n)
        s.replace(QString::number(n) + QLatin1Char('.'), crlf + QString::number(n) + QLatin1Char('.'));
    s.replace(QStringLiteral(" </orth>"), QStringLiteral("</orth>"));
    s.replace(QStringLiteral("<i>See</i>"), QStringLiteral("<i>See</i>") + crlf);
    s.replace(QStringLiteral("<i>Syn.</i>"), QStringLiteral("<i>Syn</i>.") + crlf);
    QStringList out;
    for (QString line : s.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        line = line.trimmed();
        if (line.startsWith(QStringLiteral("<orth type=\"trans\">")))
            line.clear();
        else if (line.startsWith(QStringLiteral("<pos>")))
            line = posToGram(line);
        else if (line.size() >= 2 && line.at(0) >= QLatin1Char('1') && line.at(0) <= QLatin1Char('5') && line.at(1) == QLatin1Char('.'))
            line = englishSense(line.mid(2).trimmed());
        out << line;
    }
    return out.join(crlf);
}

QString p22Entry(const QString& selection)
{
    QString s = selection;
    s.replace(QStringLiteral("<p2>"), QStringLiteral("<entry xml:id=\"\">"));
    s.replace(QStringLiteral("</p2>"), crlf + QStringLiteral("</entry>"));
    s.replace(QStringLiteral("</gramGrp>"), QStringLiteral("</gramGrp>") + crlf);
    // Each orth end gains a placeholder orth line holding "-". Other untagged, non-blank lines
    // become English senses.
    s.replace(QStringLiteral("</orth>"), QStringLiteral("</orth>") + crlf + QStringLiteral("            <orth xml:lang=\"fa-x-modDMG\">-</orth>"));
    QStringList out;
    for (QString line : s.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (line.contains(QStringLiteral("<pos>"))) {
            if (line.contains(QStringLiteral("Transitive verb")))
                line.replace(QStringLiteral("Transitive verb"), QStringLiteral("lightVerbConstruction"))
                    .replace(QStringLiteral("</pos>"), QStringLiteral("</gram><usg type=\"verbSubc\">transitive</usg>"));
            else if (line.contains(QStringLiteral("Intransitive verb")))
                line.replace(QStringLiteral("</pos>"), QStringLiteral("</gram><usg type=\"verbSubc\">intransitive</usg>"));
            line.replace(QStringLiteral("<pos>"), QStringLiteral("<gram type=\"pos\">")).replace(QStringLiteral("</pos>"), QStringLiteral("</gram>"));
        } else if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1Char('<'))) {
            line = englishSense(line.trimmed());
        }
        out << line;
    }
    return out.join(crlf);
}

QString exampleFromLine(const QString& selection)
{
    QString s = selection;
    s.replace(QStringLiteral("</per>"), QStringLiteral("</per>") + crlf);
    QString persian, english;
    for (const QString& raw : s.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const QString line = raw.trimmed();
        // The last line starting with "<per" gives the Persian text and the last untagged line
        // gives the English; either may stay empty.
        if (line.startsWith(QStringLiteral("<per")))
            persian = delTags(line).trimmed();
        else if (!line.isEmpty() && !line.startsWith(QLatin1Char('<')))
            english = line;
    }
    const QString dmg = convertPers2DMG(persian, QString());
    auto q = [](const QString& lang, const QString& t) {
        return QStringLiteral("   <quote xml:lang=\"") + lang + QStringLiteral("\">") + t + QStringLiteral("</quote>");
    };
    QStringList l;
    l << QStringLiteral("<cit type=\"example\" name=\"fa_example_001\" xml:id=\"\">") << q(QStringLiteral("fa-Arab"), persian)
      << q(QStringLiteral("fa-x-modDMG"), dmg) << QStringLiteral("   <xr type=\"source\"><ref>H</ref></xr>")
      << QStringLiteral("   <cit type=\"translation\" xml:lang=\"en\">") << QStringLiteral("   ") + q(QStringLiteral("en"), english).trimmed()
      << QStringLiteral("   </cit>") << QStringLiteral("   <cit type=\"translation\" xml:lang=\"de\">")
      << QStringLiteral("      <quote>-</quote>") << QStringLiteral("   </cit>") << QStringLiteral("</cit>");
    return l.join(crlf);
}
