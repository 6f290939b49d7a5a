/*
 * Pure string functions behind the text editor, with label lines ("{quote}", "{trans}", "{bibl}")
 * as the shared form: lines2Examples makes them, fillTemplateFromLabels fills them into a
 * template, and createEntries collects them into entries, where an empty line closes a block. The
 * rest builds the saved doc forms, searches lines, picks a named template out of an XML list,
 * turns dictionary source lines into entry markup, and splits, merges and re-breaks parallel text.
 * Input is split on LF after every CR is removed; output lines are joined with CR LF.
 */
#include "textWorkbench.h"

#include "apputil.h"
#include "strutil.h"
#include "xmltext.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

QString findIdentifier(const QString& labelList, const QString& key)
{
    // The "=" keeps key "F3" from matching a line that holds only "F31="; "F3={quote}" gives
    // "{quote}".
    const QString k = key + QLatin1Char('=');
    for (const QString& line : QString(labelList).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
        if (!line.startsWith(QStringLiteral("//")) && line.contains(k))
            return QString(line).remove(k).trimmed();
    return QString();
}

QString defaultLineLabels()
{
    return QStringLiteral("{lemma}\n{pos}\n{quote}\n{trans}\n{bibl}");
}

QString primaryXmlText(const QString& upper, const QString& lower)
{
    // Any doc tags a pane already holds are stripped, so re-saving a loaded text still gives
    // exactly one doc element around both panes.
    auto bare = [](QString s) { return s.remove(QStringLiteral("<doc>")).remove(QStringLiteral("</doc>")).trimmed(); };
    return QStringLiteral("<doc>") + CRLF + bare(upper) + CRLF + bare(lower) + CRLF + QStringLiteral("</doc>");
}

QString secondaryXmlText(const QString& text)
{
    QString s = text;
    s.remove(QStringLiteral("<doc>")).remove(QStringLiteral("</doc>"));
    return QStringLiteral("<doc>") + CRLF + s.trimmed() + CRLF + QStringLiteral("</doc>");
}

QStringList searchLines(const QStringList& lines, const QString& search, int startLine, QList<int>* rows)
{
    QStringList res;
    // A negative startLine is clamped to 0. The shown number is 1-based while rows stays 0-based:
    // index 4 shows as "(5) " and adds 4 to rows.
    for (int i = qMax(0, startLine); i < lines.size(); ++i)
        if (lines[i].contains(search, Qt::CaseInsensitive)) {
            res << QStringLiteral("(%1) ").arg(i + 1) + lines[i].left(30);
            if (rows)
                *rows << i;
        }
    return res;
}

QString lookupTemplate(const QString& entryTemplates, const QString& name, bool* parsed)
{
    // The wrapper root lets several top-level templates parse as one document; parsed reports the
    // outcome before any lookup.
    XmlDocument doc = cxd(QStringLiteral("<root>") + entryTemplates + QStringLiteral("</root>"));
    if (parsed)
        *parsed = !doc.hasParseError();
    if (doc.hasParseError())
        return QString();
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    // The name is compared as a value, never read as part of the XPath.
    for (const XmlNode& n : sns(doc, QStringLiteral("//*[@name]")))
        if (n.attribute(QStringLiteral("name")) == name)
            return n.xml().remove(QStringLiteral("name=\"") + name + QLatin1Char('"'));
    return QString();
}

QString createEntries(const QString& secondary, const QString& templ, int* count)
{
    QString quote, trans, bibl, out;
    int n = 0;
    const QStringList lines = QString(secondary).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.startsWith(QLatin1Char('{'))) {
            // A label line without "}" gives close = -1, so label is empty and the whole line
            // stays as content.
            const int close = line.indexOf(QLatin1Char('}'));
            const QString label = line.left(close + 1);
            line = line.mid(close + 1);
            // A second {trans} or {quote} before a blank line ends the whole loop; the pending
            // block is not written.
            if ((label == QLatin1String("{trans}") && !trans.isEmpty()) || (label == QLatin1String("{quote}") && !quote.isEmpty()))
                break;
            if (label == QLatin1String("{trans}"))
                trans = line;
            else if (label == QLatin1String("{quote}"))
                quote = line;
            else if (label == QLatin1String("{bibl}"))
                bibl = line;
        }
        // Further blank lines between blocks make no empty entries.
        if (line.trimmed().isEmpty() && !(quote.isEmpty() && trans.isEmpty() && bibl.isEmpty())) {
            QString e = templ;
            e.replace(QStringLiteral("{quote}"), quote).replace(QStringLiteral("{trans}"), trans).replace(QStringLiteral("{bibl}"), bibl);
            // The id joins the quote through createIDString_ with the index i of the closing blank
            // line through itsf, so two blocks with the same quote still differ.
            e.replace(QStringLiteral("{xmlid}"), QStringLiteral("sid_") + createIDString_(quote, 3, true, true) + QStringLiteral("__") + itsf(i, 4, QLatin1Char('0')));
            out += CRLF + CRLF + e;
            quote.clear();
            trans.clear();
            bibl.clear();
            ++n;
        }
    }
    if (count)
        *count = n;
    return out;
}

QString fillTemplateFromLabels(const QString& templ, const QStringList& lines)
{
    QString s = templ;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1Char('{'))) {
            const int close = line.indexOf(QLatin1Char('}'));
            // A label is replaced wherever it occurs, so once it is filled, a later line with the
            // same label finds no placeholder left.
            if (close > 0)
                s.replace(line.left(close + 1), line.mid(close + 1).trimmed());
        }
    return s;
}

QString kiNoun(const QString& source)
{
    const QString open = QStringLiteral("<P ALIGN=\"JUSTIFY\">");
    // Both paragraph markers must be present, and after stripping, " nm " and "[" too; otherwise
    // the result is empty.
    if (!source.contains(open) || !source.contains(QStringLiteral("</P>")))
        return QString();
    QString s = source;
    s.remove(QStringLiteral("<SUP>*</SUP>")).remove(QLatin1Char('*')).remove(open).remove(QStringLiteral("</P>"));
    if (!s.contains(QStringLiteral(" nm ")) || !s.contains(QLatin1Char('[')))
        return QString();
    // Returns the text before upTo and keeps only what follows it; when upTo is missing, returns
    // everything and leaves s empty.
    auto cut = [&s](const QString& upTo) {
        const int at = s.indexOf(upTo);
        const QString part = at < 0 ? s : s.left(at);
        s = at < 0 ? QString() : s.mid(at + upTo.size());
        return part;
    };
    // The source is taken apart in order: "A nm B [C] D. rest" gives lem "A ", pl " B ", subPref
    // "C", trans " D" and leaves "rest".
    const QString lem = cut(QStringLiteral("nm"));
    const QString pl = cut(QStringLiteral("["));
    const QString subPref = cut(QStringLiteral("]"));
    const QString trans = cut(QStringLiteral("."));
    QString rest = s.trimmed();
    QString etym;
    // Etymology is added only when the remainder opens with "(", with "(Kng)" and "(Kar)" replaced
    // by language names.
    if (rest.startsWith(QLatin1Char('(')))
        etym = QStringLiteral("<etym><lang>") + rest.replace(QStringLiteral("(Kng)"), QStringLiteral("English")).replace(QStringLiteral("(Kar)"), QStringLiteral("Arabic"))
             + QStringLiteral("</lang></etym>");
    QString t = QStringLiteral("<entry xmlns=\"") + teiNamespaceUri()
              + QStringLiteral("\" name=\"noun_001\" xml:id=\"{id}\"><form type=\"lemma\"><orth xml:lang=\"sw\">{lem}</orth><bibl>Tuki</bibl></form>"
                               "<form type=\"inflected\" ana=\"#n_pl\"><orth>{pl}</orth></form>{etym}<gramGrp><gram type=\"pos\">noun</gram>"
                               "<gram type=\"subPref\">{subPref}</gram></gramGrp><sense><cit type=\"translation\" xml:lang=\"en\"><quote>{trans}</quote>"
                               "</cit></sense></entry>");
    t.replace(QStringLiteral("{lem}"), lem).replace(QStringLiteral("{subPref}"), subPref).replace(QStringLiteral("{trans}"), trans);
    t.replace(QStringLiteral("{etym}"), etym).replace(QStringLiteral("{pl}"), pl);
    // Removes the plural form when pl was a lone blank, as in "A nm [C] D.".
    t.remove(QStringLiteral("<form type=\"inflected\" ana=\"#n_pl\"><orth> </orth></form>"));
    // Strips the blanks the cut parts carry next to tags.
    return t.replace(QStringLiteral("> "), QStringLiteral(">")).replace(QStringLiteral(" <"), QStringLiteral("<"));
}

QString entryFromLine(const QString& line, const QString& templ)
{
    QString s = line;
    // Every listed marker is removed wherever it occurs, "*" included, before the line is split.
    for (const char* gone : {"<sup>*</sup>", "<P ALIGN=\"JUSTIFY\">", "<sup>1</sup>", "<sup>1 </sup>", "<sup>1*</sup>", "<sup>2</sup>",
                             "<sup>2*</sup>", "<SUP>1</SUP>", "<SUP>1*/SUP>", "<SUP>2</SUP>", "<SUP>2*</SUP>", "<SUP>*</SUP>",
                             "<SUP> </SUP>", "*", "</P>"})
        s.remove(QLatin1String(gone));
    // The lemma is what precedes the first "nm"; without one, the whole line is the lemma and
    // nothing follows.
    const int nm = s.indexOf(QStringLiteral("nm"));
    const QString lemma = nm < 0 ? s : s.left(nm);
    s = nm < 0 ? QString() : s.mid(nm + 2);
    QString subPref;
    if (s.contains(QLatin1Char('['))) {
        const int close = s.indexOf(QLatin1Char(']'));
        subPref = close < 0 ? s : s.left(close);
        s = close < 0 ? QString() : s.mid(close + 1);
    }
    // The sense runs up to the first "("; the etymology codes are searched only after it.
    const int paren = s.indexOf(QLatin1Char('('));
    QString sense = paren < 0 ? s : s.left(paren);
    s = paren < 0 ? QString() : s.mid(paren + 1);
    QString etym;
    if (s.contains(QStringLiteral("Kar)")))
        etym = QStringLiteral("<etym><lang>Arabic</lang><mentioned xml:lang=\"ar\"></mentioned></etym>");
    // Checked after "Kar)", so English wins when both appear.
    if (s.contains(QStringLiteral("Kng)")))
        etym = QStringLiteral("<etym><lang>English</lang><mentioned xml:lang=\"en\"></mentioned></etym>");
    QString t = templ;
    t.replace(QStringLiteral("{lemma}"), lemma.trimmed());
    t.replace(QStringLiteral("{sid}"), createIDString_(lemma, 3, true, true) + QStringLiteral("__0"));
    t.replace(QStringLiteral("{subPref}"), subPref.remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed());
    t.replace(QStringLiteral("{etym}"), etym);
    return t.replace(QStringLiteral("{sense}"), sense.remove(QLatin1Char('.')).trimmed());
}

QStringList lines2Examples(const QString& selection, const QString& bibl)
{
    const QStringList lines = QString(selection).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    QStringList out;
    // An odd last line gets an empty translation.
    for (int i = 0; i < lines.size(); i += 2)
        out << QStringLiteral("{quote}") + lines[i] << QStringLiteral("{trans}") + lines.value(i + 1) << QStringLiteral("{bibl}") + bibl << QString();
    return out;
}

QStringList splitString(const QString& source, const QString& call)
{
    // The separators are the text after the first "(" with every ")" removed, passed through
    // escaped2ASCII.
    QString seps = escaped2ASCII(call.mid(call.indexOf(QLatin1Char('(')) + 1).remove(QLatin1Char(')')));
    if (seps.isEmpty())
        seps = QStringLiteral(" ");
    QStringList pieces;
    QString piece;
    for (QChar c : source) {
        // Runs of separators and separators at either end produce no empty pieces: "a,,b" with ","
        // gives "a" and "b".
        if (seps.contains(c)) {
            if (!piece.isEmpty())
                pieces << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

namespace {
QString cleanParallelLine(QString s)
{
    s = s.trimmed();
    // One pass of replace, so three blanks become two, not one.
    return s.replace(QStringLiteral(" ."), QStringLiteral(".")).replace(QStringLiteral(" ?"), QStringLiteral("?")).replace(QStringLiteral("  "), QStringLiteral(" "));
}
} // namespace

QString mergeParallel(const QStringList& left, const QStringList& right, const QString& leftLabel, const QString& rightLabel,
                      const QString& bibl)
{
    QString out;
    for (int i = 0; i < left.size(); ++i) {
        // A blank left line is skipped together with the right line at the same index, keeping the
        // pairs aligned.
        if (left[i].trimmed().isEmpty())
            continue;
        // A missing right line is merged as empty.
        out += CRLF + leftLabel + cleanParallelLine(left[i]) + CRLF + rightLabel + cleanParallelLine(right.value(i));
        if (sc_(bibl))
            out += CRLF + bibl;
        out += CRLF;
    }
    return out;
}

QString parallelText(const QString& templ, const QStringList& left, const QStringList& right)
{
    auto build = [](const QStringList& lines) {
        QString s;
        for (int i = 0; i < lines.size(); ++i)
            s += CRLF + QStringLiteral("<u n=\"%1\">").arg(i) + lines[i] + QStringLiteral("</u>");
        return s;
    };
    return QString(templ).replace(QStringLiteral("{text}"), build(left)).replace(QStringLiteral("{translation}"), build(right));
}

QString sentencePerLine(const QString& text)
{
    QString s = text;
    // CR LF is joined first, so it becomes one blank rather than two.
    s.replace(CRLF, QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Every "." and "?" ends a line, including one inside a number or an abbreviation.
    return s.replace(QLatin1Char('.'), QStringLiteral(".") + CRLF).replace(QLatin1Char('?'), QStringLiteral("?") + CRLF);
}
