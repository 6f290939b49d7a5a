/*
 * Turns what the user types into the text of a request. A prefix selects a template from the
 * profile's templates, which are either queryTemplate elements or old one-line "label:query"
 * entries. createBasexQuery encodes that template, puts in the dictionary and the query (as a
 * wildcard predicate, a full-text term, a quoted literal or name=value pairs), then drops
 * predicates left with an empty term. It expects the query already percent-encoded as encodeQuery
 * gives it, so the escaping below works on encoded spellings such as "%27". The legacy functions
 * build the older "dict_entries.php" addresses or XPath filters instead.
 */
#include "queryTemplates.h"

#include "apputil.h"
#include "xmlentities.h"
#include "xmlDoc.h"

#include <QRegularExpression>

namespace {

// Only leading and trailing '.' and '*' go; inner ones stay, so ".*ab.*" becomes "ab" and "a.*b"
// is unchanged. A word that ends in a real dot loses it too.
QString stripWildcards(QString t)
{
    auto isWild = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('*'); };
    while (!t.isEmpty() && isWild(t.front()))
        t.remove(0, 1);
    while (!t.isEmpty() && isWild(t.back()))
        t.chop(1);
    return t;
}

QString removeLineBreaks(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// Removes a clean-up pattern in its plain and its percent-encoded spelling.
void removeBoth(QString& r, const QString& pattern)
{
    r.remove(pattern);
    r.remove(encodeQueryValue(pattern));
}

// The encoded word as the content of an XQuery string literal: an apostrophe would end the literal
// and "&" would start a reference there, so the one is doubled and the other written "&amp;".
QString literalContent(QString encoded)
{
    // The "%26amp;" this inserts holds no "%27", so the two replacements cannot act on each
    // other's output. A raw, unencoded apostrophe is not touched here.
    encoded.replace(QLatin1String("%26"), QLatin1String("%26amp;"));
    return encoded.replace(QLatin1String("%27"), QLatin1String("%27%27"));
}

// In full-text wildcards "*" repeats the character before it ("kada*" is "kad" and any number of
// "a"); the query form "abc*" means any ending, which is ".*" there.
QString fullTextWildcards(const QString& q)
{
    QString out;
    out.reserve(q.size() + 4);
    for (qsizetype i = 0; i < q.size(); ++i) {
        // A '.' goes in before each '*' that has none already: "kad*" gives "kad.*", "*ab" gives
        // ".*ab", and ".*ab" stays as it is.
        if (q.at(i) == QLatin1Char('*') && (i == 0 || q.at(i - 1) != QLatin1Char('.')))
            out += QLatin1Char('.');
        out += q.at(i);
    }
    return out;
}

} // namespace

void splitPrefixAndQuery(const QString& input, const QString& currentPrefix, QString& prefix, QString& query)
{
    // Only the first colon splits, and neither side is trimmed: "lem: a:b" gives prefix "lem" and
    // query " a:b".
    const qsizetype colon = input.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        prefix = input.left(colon);
        query = input.mid(colon + 1);
    } else {
        prefix = currentPrefix;
        query = input;
    }
}

QString recentQueryLine(const QString& prefix, const QString& query)
{
    return prefix + QStringLiteral(": ") + query.trimmed();
}

QString getQueryTemplateFromPrefix(const QString& prefix, QString* type, const QString& templates, QString* hint)
{
    const QString t = templates.trimmed();
    QString result;
    // The out-parameters are cleared first, so a prefix with no matching template leaves both the
    // type and the hint empty.
    if (type)
        type->clear();
    if (hint)
        hint->clear();
    if (t.contains(QLatin1String("<queryTemplate"))) {
        // The label is compared without colons, so both "lem" and "lem:" find label="lem".
        const QString label = QString(prefix).remove(QLatin1Char(':'));
        XmlDoc doc;
        // The templates are wrapped in one root so that several sibling queryTemplate elements
        // parse as one document. If parsing fails, the result stays empty.
        if (doc.parse(QStringLiteral("<r>") + escapeBareAmpersands(t) + QStringLiteral("</r>"))) {
            for (auto* n : doc.select(QStringLiteral("//queryTemplate"))) {
                // The first element whose label matches exactly, case included, wins, and later
                // duplicates are ignored.
                if (XmlDoc::attribute(n, QStringLiteral("label")) == label) {
                    result = XmlDoc::textOf(n);
                    if (type)
                        *type = XmlDoc::attribute(n, QStringLiteral("type"));
                    if (hint)
                        *hint = XmlDoc::attribute(n, QStringLiteral("hint")).simplified();
                    break;
                }
            }
        }
    } else {
        // In the line form the match ignores case: the prefix "lem" finds "LEM:foo". For prefixes
        // that do not begin with '#', the template is everything after that line's first ':', here
        // "foo".
        QString p = prefix;
        if (!p.endsWith(QLatin1Char(':')))
            p += QLatin1Char(':');
        const QStringList lines = QString(t).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (!line.startsWith(p, Qt::CaseInsensitive))
                continue;
            if (p.startsWith(QLatin1Char('#')))
                result = QString(line).remove(p);
            else
                result = line.mid(line.indexOf(QLatin1Char(':')) + 1);
            break;
        }
    }
    // A template written across several lines in the XML form becomes a single line.
    return removeLineBreaks(result);
}

QString getLineFromPrefix(const QString& prefix, const QString& lines)
{
    // The line is trimmed before matching, and the match keeps case. With the prefix "id:", the
    // line "  id: x " gives " x", keeping the space after the prefix.
    const QStringList l = QString(lines).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& line : l) {
        const QString t = line.trimmed();
        if (t.startsWith(prefix))
            return t.mid(prefix.size());
    }
    return QString();
}

QString encodeQuery(const QString& query)
{
    QByteArray b = query.toUtf8();
    // b.at(255) is the first byte to be dropped. If it is a UTF-8 continuation byte, n steps back
    // to the lead byte of that character, and the whole character is dropped. Example: a two-byte
    // character at bytes 254 and 255 leaves n at 254, so 254 bytes remain.
    if (b.size() > 255) {
        qsizetype n = 255;
        // Back off to the start of a character: never send half a UTF-8 sequence.
        while (n > 0 && (static_cast<unsigned char>(b.at(n)) & 0xC0) == 0x80)
            --n;
        b.truncate(n);
    }
    return encodeQueryValue(QString::fromUtf8(b));
}

QString encodeTemplate(const QString& templ)
{
    return encodeQueryValue(templ);
}

QString queryTemplateHint(const QString& prefix, const QString& templates)
{
    QString hint;
    const QString templ = getQueryTemplateFromPrefix(prefix, nullptr, templates, &hint);
    // A hint written in the template's attribute takes precedence over any hint read from the
    // template's form.
    if (!hint.isEmpty())
        return hint;
    if (templ.trimmed().isEmpty())
        return QString();
    // The forms createBasexQuery fills in, each with its own wildcard.
    if (templ.contains(QLatin1String("{noSubstQuery}"))) {
        // A noSubstQuery template that also contains the text '*') gets the wildcard hint. Any
        // other noSubstQuery template is described as an exact match.
        if (templ.contains(QLatin1String("'*')")))
            return QStringLiteral("* = any letters: ab* begins, *ab ends, *ab* contains; no * = the whole text");
        return QStringLiteral("The whole text, exactly as typed");
    }
    if (templ.contains(QLatin1String("contains text")))
        return QStringLiteral("Words; ab* = any word beginning with ab");
    if (templ.contains(QLatin1String("{subQuery}")))
        return QStringLiteral(".* = any letters: ab.* begins, .*ab ends, .*ab.* contains");
    // Otherwise the hint lists the distinct {name} placeholders other than {dict}, in order of
    // first appearance. For example, "{pos} {dict} {lem} {pos}" gives "name=value, … for pos,
    // lem", which matches the name=value pairs that createBasexQuery substitutes.
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\w+)\\}"));
    QStringList names;
    for (auto it = placeholder.globalMatch(templ); it.hasNext();) {
        const QString n = it.next().captured(1);
        if (n != QLatin1String("dict") && !names.contains(n))
            names << n;
    }
    if (!names.isEmpty())
        return QStringLiteral("name=value, …  for ") + names.join(QStringLiteral(", "));
    return QString();
}

QString wildcardPredicate(const QString& query)
{
    // queryType decides which XPath function the term goes into. Types 0, 1 and 2 give ends-with,
    // starts-with and contains; any other type gives just the quoted term after a space.
    const int k = queryType(query);
    QString t = literalContent(stripWildcards(query));
    // Raw apostrophes are doubled as well as encoded ones, so a quote in either spelling cannot
    // end the XQuery literal.
    t.replace(QLatin1String("'"), QLatin1String("''"));
    // The term is encoded already: encode only the text around it.
    const auto around = [&t](const char* open, const char* close) {
        return encodeQueryValue(QString::fromLatin1(open)) + t + encodeQueryValue(QString::fromLatin1(close));
    };
    switch (k) {
    case 0: return around("ends-with(., '", "')");
    case 1: return around("starts-with(., '", "')");
    case 2: return around("contains(., '", "')");
    default: return around(" '", "'");
    }
}

QString createBasexQuery(const QString& query, const QString& templ, const QString& dict)
{
    // The predicate is built even when the template has no {subQuery} to receive it.
    const QString p = wildcardPredicate(query);
    QString t;
    // With no template, the query searches every node under the entries and the quotes of example
    // citations, and the same predicate is placed into both branches. The encoded pieces are
    // joined around the predicate, which is already encoded, so it is not encoded a second time.
    if (templ.trimmed().isEmpty()) {
        const QString ns = QString::fromLatin1(teiNamespace());
        t = encodeTemplate(QStringLiteral("declare namespace tei = '") + ns + QStringLiteral("';collection('") + dict
                           + QStringLiteral("')//tei:entry/.//node()["))
            + p + encodeTemplate(QStringLiteral("] | collection('") + dict + QStringLiteral("')//tei:cit[@type='example']/tei:quote["))
            + p + encodeTemplate(QStringLiteral("]"));
    } else {
        t = encodeTemplate(templ);
    }
    QString r = t;
    r.replace(QLatin1String("{dict}"), dict);

    // A query with '=' is read as comma-separated name=value pairs. Names are trimmed and values
    // are not: "pos=n, lem=ab" puts "n" for {pos} and " ab" for {lem}. Pieces without '=' are
    // skipped, and placeholders that are not named keep their braces.
    if (query.contains(QLatin1Char('='))) {
        const QStringList pieces = query.split(QLatin1Char(','));
        for (const QString& piece : pieces) {
            const qsizetype eq = piece.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString name = piece.left(eq).trimmed();
            const QString value = piece.mid(eq + 1);
            r.replace(QLatin1Char('{') + name + QLatin1Char('}'), literalContent(value));
        }
    } else if (t.contains(QLatin1String("noSubstQuery"))) {
        r.replace(QLatin1String("{noSubstQuery}"), QStringLiteral("%27") + literalContent(query) + QStringLiteral("%27"));
    } else if (t.contains(QLatin1String("contains%20text"))) {
        r.replace(QLatin1String("{subQuery}"), literalContent(fullTextWildcards(query)));
    } else {
        r.replace(QLatin1String("{subQuery}"), p);
    }

    // Clean-up runs in both spellings because templates arrive encoded. The longer empty-term
    // patterns are removed before "[contains(., '')]"; in the other order, that shorter removal
    // would leave "/tei:form[@type='lemma']/tei:orth" behind in the path.
    r.replace(QLatin1String("@xml:id=. ="), QLatin1String("@xml:id="));
    r.replace(encodeQueryValue(QStringLiteral("@xml:id=. =")), QLatin1String("@xml:id="));
    removeBoth(r, QStringLiteral("/tei:form[@type='lemma']/tei:orth[contains(., '')]"));
    removeBoth(r, QStringLiteral("/tei:quote[contains(., '')]"));
    removeBoth(r, QStringLiteral("[contains(., '')]"));
    return r.trimmed();
}

QString resultSelectorFromDisplayString(const QString& displayString)
{
    QString s = removeLineBreaks(displayString);
    // Each closing brace becomes a separator: "{lem}{pos}" gives "lem,pos,", including the
    // trailing comma.
    s.replace(QLatin1Char('}'), QLatin1Char(','));
    s.remove(QLatin1Char('{'));
    return encodeQueryValue(s);
}

QString displayStringForLanguage(const QString& displayString, const QString& langid)
{
    return QString(displayString).replace(QLatin1String("{langid}"), langid);
}

bool isCompleteQueryType(const QString& type)
{
    return type == QLatin1String("complete");
}

QString createQuery(const QString& query, const QString& prefix)
{
    QString q = query;
    // Apostrophes become U+2019. The prefix is added only when the query has no ':' and the prefix
    // is not blank, so "l'eau" with "lem" gives "lem:l’eau".
    q.replace(QLatin1Char('\''), QChar(0x2019));
    if (!q.contains(QLatin1Char(':')) && !prefix.trimmed().isEmpty())
        q = prefix + QLatin1Char(':') + q;
    return q;
}

QString modifyEntriesQueryLegacy(const QString& query, const QString& templ)
{
    QString r = templ;
    QString q = query;
    if (q.startsWith(QLatin1String("attr="), Qt::CaseInsensitive)) {
        q = q.mid(5);
        r.replace(QLatin1String("{q}"), q);
    } else if (q.startsWith(QLatin1String("sid="), Qt::CaseInsensitive)
               || q.startsWith(QLatin1String("id="), Qt::CaseInsensitive)) {
        const QString marker = q.startsWith(QLatin1String("sid="), Qt::CaseInsensitive) ? QStringLiteral("sid=")
                                                                                          : QStringLiteral("id=");
        // "sid=" must be removed before "id=". In the other order, "sid=5" would lose the "id="
        // inside it and become "s5".
        q.remove(QLatin1String("sid="), Qt::CaseInsensitive);
        q.remove(QLatin1String("id="), Qt::CaseInsensitive);
        // Searches by id drop the entry-type filters from the template.
        r.remove(QLatin1String("&entrytype=entry"));
        r.remove(QLatin1String("&entrytype=example"));
        r.remove(QLatin1String("&entrytype=multiWordUnit"));
        r.replace(QLatin1String("{q}"), marker + q);
    } else if (templ.contains(QLatin1String("=ndx"), Qt::CaseInsensitive)) {
        r.replace(QLatin1String("{q}"), QStringLiteral("q=") + q);
    } else {
        r.replace(QLatin1String("{q}"), QStringLiteral("lem=") + q);
    }
    // The test uses the original query, so a '*' in any of the forms adds "&type=like". The '*'
    // itself stays in the substituted text.
    if (query.contains(QLatin1Char('*')))
        r += QStringLiteral("&type=like");
    return r;
}

QString modifyEntriesQueryXPath(const QString& query, const QString& templ)
{
    QList<qsizetype> stars;
    // Star positions are counted from 1 in the original query and compared with the length of the
    // word once its stars are removed.
    for (qsizetype i = 0; i < query.size(); ++i)
        if (query.at(i) == QLatin1Char('*'))
            stars << i + 1;
    const QString q = QString(query).remove(QLatin1Char('*'));
    QString r = templ;
    // A query made only of stars removes the whole "[{q}]" filter, so the XPath matches without
    // it.
    if (q.isEmpty())
        return r.remove(QLatin1String("[{q}]"));
    const QString quoted = QLatin1Char('"') + q + QLatin1Char('"');
    if (stars.isEmpty())
        return r.replace(QLatin1String("{q}"), QStringLiteral(".=") + quoted);
    const qsizetype first = stars.first();
    const qsizetype last = stars.last();
    QString rel;
    // "*ab*" has stars at 1 and 4 with the word "ab" of length 2, which gives contains. "*ab"
    // gives ends-with, "ab*" gives starts-with, and "a*bc" (star at 2, word length 3) gives
    // contains.
    if (first == 1 && stars.size() > 1 && last >= q.size())
        rel = QStringLiteral("contains(., ");
    else if (first == 1)
        rel = QStringLiteral("ends-with(., ");
    else if (last >= q.size())
        rel = QStringLiteral("starts-with(., ");
    else
        rel = QStringLiteral("contains(., ");  // a "*" inside the word: look for the pieces anywhere
    return r.replace(QLatin1String("{q}"), rel + quoted + QLatin1Char(')'));
}

QString modifyEntriesQuery(const QString& query, const QString& templ, QString* error)
{
    if (error)
        error->clear();
    // The position of the first "//" picks the form. With none, the template is an address with
    // "{q}"; at position 0 it is an XPath filter; anywhere else the query is refused.
    const qsizetype at = templ.indexOf(QLatin1String("//"));
    if (at < 0)
        return modifyEntriesQueryLegacy(query, templ);
    if (at == 0)
        return modifyEntriesQueryXPath(query, templ);
    if (error)
        *error = QStringLiteral("Unsupported query.");
    return QString();
}

QString legacyQueryAddress(const QString& prefix, const QString& query, const QString& templates, QString* error)
{
    if (error)
        error->clear();
    // Only the exact, lower-case prefix "id" reads the templates. "sid" and every other prefix
    // produce a plain address with the query placed as it stands.
    if (prefix == QLatin1String("sid"))
        return QStringLiteral("dict_entries.php?sid=") + query;
    if (prefix != QLatin1String("id"))
        return QStringLiteral("dict_entries.php?id=") + query;
    // An "id:" line is tried before a queryTemplate labelled "id".
    QString templ = getLineFromPrefix(QStringLiteral("id:"), templates);
    if (templ.isEmpty())
        templ = getQueryTemplateFromPrefix(QStringLiteral("id"), nullptr, templates);
    if (templ.isEmpty())
        return QString();
    return modifyEntriesQuery(query, templ, error);
}
