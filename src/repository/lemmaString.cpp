/*
 * Builds display texts and ids for records from their XML. The two pattern builders each evaluate
 * the XPaths of a pattern against the parsed record and splice the results between literal text,
 * then share the same bracket clean-up and finish. listLineOf tries the display-string builder
 * first and falls back to the template builder. getSID and id2CB read ids straight from the text
 * with regular expressions, without parsing, while getCreator parses the record and queries one
 * fixed path.
 */
#include "lemmaString.h"

#include "uiseam.h"
#include "strutil.h"
#include "xmlDoc.h"

#include <QRegularExpression>

namespace {

// The common final clean-up of a display text.
QString finish(QString s)
{
    s.replace(QLatin1Char('\''), QChar(0x2019));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Three passes collapse runs of up to eight blanks to one: 8 becomes 4, then 2, then 1.
    for (int i = 0; i < 3; ++i)
        s.replace(QLatin1String("  "), QLatin1String(" "));
    // Brackets written as {[} and {]} get past the callers' "[]" removal and become real brackets
    // only here.
    s.replace(QLatin1String("{[}"), QLatin1String("["));
    s.replace(QLatin1String("{]}"), QLatin1String("]"));
    return s;
}

QString firstStartTag(const QString& xml)
{
    qsizetype i = 0;
    // Skips anything starting with <?, <! or </ and returns the first start tag up to its >, or to
    // the end of the text when the tag is unclosed.
    while ((i = xml.indexOf(QLatin1Char('<'), i)) >= 0) {
        const QChar next = i + 1 < xml.size() ? xml.at(i + 1) : QChar();
        if (next == QLatin1Char('?') || next == QLatin1Char('!') || next == QLatin1Char('/')) {
            ++i;
            continue;
        }
        const qsizetype end = xml.indexOf(QLatin1Char('>'), i);
        return end < 0 ? xml.mid(i) : xml.mid(i, end - i + 1);
    }
    return QString();
}

QString attributeInTag(const QString& tag, const QString& name)
{
    // The name must follow whitespace, so looking up id does not match the tail of xml:id; either
    // quote style is accepted.
    const QRegularExpression re(QStringLiteral("[\\s]") + QRegularExpression::escape(name)
                                + QStringLiteral("\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
    const auto m = re.match(tag);
    if (!m.hasMatch())
        return QString();
    // Group 2 holds a double-quoted value and group 3 a single-quoted one; an empty "" value is
    // captured as empty but not null, so it is still chosen.
    return m.captured(2).isNull() ? m.captured(3) : m.captured(2);
}

} // namespace

QString createLemString_basex(const QString& xml, const QString& pattern)
{
    // Strips line breaks and concat( wrappers, so a concat(...) pattern is read as its argument
    // list.
    QString s = pattern;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    s.remove(QLatin1String("/concat("));
    s.remove(QLatin1String("concat("));
    s = extTrim(s, QStringLiteral(" )/"));

    XmlDoc doc;
    QString out;
    if (doc.parse(xml)) {
        auto* root = doc.root();
        // In brace form, splitting "{//a} [{//b}]" on } gives "{//a", " [{//b" and "]". In each
        // piece, the text before { is literal and the rest is an XPath.
        const bool braceForm = s.startsWith(QLatin1Char('{'));
        const QStringList pieces = s.split(braceForm ? QLatin1Char('}') : QLatin1Char(','));
        for (const QString& raw : pieces) {
            QString literal;
            QString xpath;
            if (braceForm) {
                const qsizetype open = raw.indexOf(QLatin1Char('{'));
                literal = open < 0 ? raw : raw.left(open);
                xpath = open < 0 ? QString() : raw.mid(open + 1).trimmed();
                literal.remove(QLatin1Char('"'));
            } else {
                const QString piece = raw.trimmed();
                if (piece.startsWith(QLatin1Char('"')))
                    literal = QString(piece).remove(QLatin1Char('"'));
                else
                    xpath = piece;
            }
            out += literal;
            if (xpath.isEmpty())
                continue;
            bool error = false;
            // Evaluated with the root element as context, so relative paths start there.
            const QString v = doc.evaluate(xpath, root, &error);
            if (error)
                break;
            out += v;
        }
    }
    // Empty () and [] are removed anywhere in the text, so "word ()" gives "word".
    out = extTrim(out.trimmed(), QStringLiteral(":"));
    out = out.remove(QLatin1String("()")).trimmed();
    out = out.remove(QLatin1String("[]")).trimmed();
    return finish(out);
}

QString createLemString_(const QString& xml, const QString& templ, const QString& fallback)
{
    // Starts as the whole template, and each {xpath} in it is replaced in place, so the literal
    // text around the braces stays.
    QString result = templ;
    XmlDoc doc;
    const bool parsed = doc.parse(xml);
    const QStringList pieces = templ.split(QLatin1Char('}'));
    for (const QString& piece : pieces) {
        const qsizetype open = piece.indexOf(QLatin1Char('{'));
        if (open < 0)
            continue;
        const QString xpath = piece.mid(open + 1).remove(QLatin1Char('{')).trimmed();
        // Only brace contents that start with / count as XPaths; anything else, such as {[}, stays
        // for finish.
        if (xpath.isEmpty() || !xpath.startsWith(QLatin1Char('/')))
            continue;
        bool error = false;
        // An unparsable record still goes through the replacements, with empty values, so only the
        // literals remain before the fallback below.
        const QString v = parsed ? doc.evaluate(xpath, nullptr, &error) : QString();
        // Every occurrence of the same {xpath} is replaced at once; a failed evaluation yields
        // empty text.
        result.replace(QLatin1Char('{') + xpath + QLatin1Char('}'), error ? QString() : v);
    }
    result = extTrim(result, QStringLiteral(":"));
    result = result.remove(QLatin1String("()")).trimmed();
    result = result.remove(QLatin1String("[]")).trimmed();
    // If neither path is found for "{//orth} ({//gram})", the result reduces to blank and becomes
    // "[" + fallback + "]".
    if (result.trimmed().isEmpty()) {
        QString fb = fallback;
        if (fb.trimmed().isEmpty() && parsed)
            fb = doc.text(QStringLiteral("//@numID"));
        result = QLatin1Char('[') + fb + QLatin1Char(']');
    }
    return finish(result);
}

QString getSID(const QString& xml)
{
    const QString tag = firstStartTag(xml);
    // xml:id wins over id when the tag carries both.
    const QString xmlId = attributeInTag(tag, QStringLiteral("xml:id"));
    if (!xmlId.isEmpty())
        return xmlId;
    return attributeInTag(tag, QStringLiteral("id"));
}

QString id2CB(const QString& xml)
{
    // Unlike getSID, this searches the whole text, so it finds the first xml:id on any element;
    // with no match, an empty text goes to the clipboard.
    static const QRegularExpression re(QStringLiteral("xml:id\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
    const auto m = re.match(xml);
    const QString id = !m.hasMatch() ? QString() : (m.captured(2).isNull() ? m.captured(3) : m.captured(2));
    ui::seam().setClipboardText(id);
    return id;
}

QString getCreator(const QString& xml)
{
    QString s = xml;
    // A leading line starting with true is dropped; when there is no newline, nothing is left to
    // parse.
    if (s.startsWith(QLatin1String("true"))) {
        const qsizetype nl = s.indexOf(QLatin1Char('\n'));
        s = nl < 0 ? QString() : s.mid(nl + 1);
    }
    XmlDoc doc;
    if (!doc.parse(s))
        return QString();
    return doc.text(QStringLiteral("//fs[@type=\"create\"]/f[@name=\"who\"]/symbol/@value"));
}

QString listLineOf(const QString& xml, const QString& displayString, const QString& langid, const QString& lemmaXPath,
                   const QString& fallback)
{
    if (!displayString.trimmed().isEmpty()) {
        // simplified() collapses inner whitespace; an empty result falls through to the lemma
        // template.
        const QString line =
            createLemString_basex(xml, QString(displayString).replace(QLatin1String("{langid}"), langid)).simplified();
        if (!line.isEmpty())
            return line;
    }
    return createLemString_(xml, lemmaXPath, fallback);
}
