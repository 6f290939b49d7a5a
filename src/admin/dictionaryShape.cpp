/*
 * Samples serialised dictionary records to decide, field by field, which of several candidate
 * paths holds the headword, translation, part of speech and example, and derives the languages and
 * the most common entry structure. findDictionaryShape parses each record once and hands the
 * parsed set to choose for every candidate list, collecting one report line per finding. The
 * resulting DictionaryShape feeds wordQueryTemplate, valueQueryTemplate and genericEntryStyle, and
 * fitProfileText writes all of it into a profile's text. That rewriting uses regular expressions
 * on the markup, not a parser, so it relies on the profile's elements matching those patterns.
 */
#include "dictionaryShape.h"

#include "xmlDoc.h"
#include "xmlentities.h"

#include <libxml/tree.h>

#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Builds a FieldPlace from three UTF-8 literals in the order path, leaf, up; the candidate tables
// below are written with it.
FieldPlace place(const char* path, const char* leaf, const char* up)
{
    return {QString::fromUtf8(path), QString::fromUtf8(leaf), QString::fromUtf8(up)};
}

// The path with single quotes, for query texts.
QString queryPath(const FieldPlace& p) { return QString(p.path).replace(QLatin1Char('"'), QLatin1Char('\'')); }

// How many of the records have a non-blank text at p.
int recordsWith(const QList<XmlDoc*>& docs, const FieldPlace& p)
{
    // Counts records, not matches: the break after the first non-blank hit means a record with
    // five matching elements adds one, so n runs from 0 to docs.size(). Whitespace-only text does
    // not count.
    int n = 0;
    for (XmlDoc* d : docs)
        for (xmlNode* hit : d->select(p.path))
            if (!XmlDoc::textOf(hit).trimmed().isEmpty()) {
                ++n;
                break;
            }
    return n;
}

// The first place, in the order given, found in at least half as many records as the best one.
FieldPlace choose(const QList<XmlDoc*>& docs, const QList<FieldPlace>& places, const QString& field, QStringList& report)
{
    // One count per candidate, index-aligned with places so the loop below can pair them.
    QList<int> counts;
    for (const FieldPlace& p : places)
        counts << recordsWith(docs, p);
    // An empty places list gives best 0, which falls into the not-found branch instead of
    // dereferencing an empty range.
    const int best = counts.isEmpty() ? 0 : *std::max_element(counts.cbegin(), counts.cend());
    // No candidate in any record (or no records at all) yields an empty FieldPlace, which every
    // caller tests with isEmpty to leave that field out.
    if (best == 0) {
        report << field + QStringLiteral(": not found; its query template is left out");
        return {};
    }
    // The first candidate, in table order, with at least half the best count wins, so a more
    // specific place beats a broader one that is only somewhat more common. Example: counts 30,
    // 80, 100 give best 100; 30*2=60 < 100 fails, 80*2=160 >= 100 passes, so the second place is
    // chosen.
    for (int i = 0; i < places.size(); ++i)
        if (counts[i] * 2 >= best) {
            report << QStringLiteral("%1: %2 (in %3 of %4 records)").arg(field, places[i].path).arg(counts[i]).arg(docs.size());
            return places[i];
        }
    return {};
}

// The structure of an element: names and the type and xml:lang attributes, no text; runs of
// siblings of the same structure count once.
QString shapeOf(xmlNode* n)
{
    // The shape string is the element name, then type and xml:lang as bracketed predicates, then
    // the children's shapes in parentheses; other attributes and all text are ignored.
    QString s = XmlDoc::nameOf(n);
    for (const char* a : {"type", "xml:lang"}) {
        const QString v = XmlDoc::attribute(n, QString::fromLatin1(a));
        if (!v.isEmpty())
            s += QStringLiteral("[@%1='%2']").arg(QString::fromLatin1(a), v);
    }
    QStringList children;
    for (xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) {
            const QString cs = shapeOf(c);
            // Only adjacent repeats collapse: child shapes A, A, B give "A,B", while A, B, A keeps
            // all three, so order still distinguishes shapes.
            if (children.isEmpty() || children.last() != cs)
                children << cs;
        }
    // Example: an element N with type t and child shapes C1, C1, C2 becomes N[@type='t'](C1,C2); a
    // childless one is just N with its predicates.
    return children.isEmpty() ? s : s + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
}

// An empty copy of an element of that structure, as markup.
QString emptyCopy(xmlNode* n, bool top)
{
    // Only the top call adds the namespace, name and xml:id attributes; nested copies get none of
    // them.
    QString s = QLatin1Char('<') + XmlDoc::nameOf(n);
    if (top)
        s += QStringLiteral(" xmlns=\"http://www.tei-c.org/ns/1.0\" name=\"entry\" xml:id=\"tempID\"");
    for (const char* a : {"type", "xml:lang"}) {
        const QString v = XmlDoc::attribute(n, QString::fromLatin1(a));
        if (!v.isEmpty())
            s += QStringLiteral(" %1=\"%2\"").arg(QString::fromLatin1(a), v.toHtmlEscaped());
    }
    s += QLatin1Char('>');
    QString previous;
    // Children whose shape equals the previous element child's are skipped, matching shapeOf's
    // collapsing, so a run of three identical senses yields one empty sense in the template.
    for (xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) {
            const QString cs = shapeOf(c);
            if (cs == previous)
                continue;
            previous = cs;
            s += emptyCopy(c, false);
        }
    return s + QStringLiteral("</") + XmlDoc::nameOf(n) + QLatin1Char('>');
}

// Replaces the content of the first element name of a profile text; false when there is none.
bool replaceElement(QString& text, const QString& name, const QString& content)
{
    // The name must be followed by whitespace, "/>" or ">", so a queryTemplate element is not
    // taken for queryTemplates. Capture 1 keeps the original attributes; the lazy match ends at
    // the first closing tag of that name.
    const QRegularExpression re(QStringLiteral("<%1(\\s[^>]*)?(/>|>[\\s\\S]*?</%1>)").arg(name));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    // The whole match is replaced, so a self-closing element becomes an open/close pair holding
    // content. Content goes in as given: callers escape it first when it is plain text.
    text.replace(m.capturedStart(), m.capturedLength(),
                 QLatin1Char('<') + name + m.captured(1) + QLatin1Char('>') + content + QStringLiteral("</") + name + QLatin1Char('>'));
    return true;
}

// The text between the first opening and closing tag of name, or an empty string when the pattern
// finds none; callers read a blank result as "the profile has none".
QString elementContent(const QString& text, const QString& name)
{
    const QRegularExpression re(QStringLiteral("<%1(?:\\s[^>]*)?>([\\s\\S]*?)</%1>").arg(name));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

// Built once on first call and returned by reference. Each entry pairs a select path with its leaf
// element and up, a predicate on the leaf that holds exactly where the path does;
// wordQueryTemplate needs up after an index lookup, where the path itself is not applied.
const QList<FieldPlace>& lemmaPlaces()
{
    static const QList<FieldPlace> p{
        place("//tei:form[@type=\"lemma\"]/tei:orth", "tei:orth", "parent::tei:form/@type = 'lemma'"),
        place("//tei:entry/tei:form/tei:orth", "tei:orth", "parent::tei:form/parent::tei:entry"),
        place("//tei:orth", "tei:orth", "true()"),
    };
    return p;
}

// The two cit forms come first; def inside sense, then def and tr anywhere, are fallbacks for
// dictionaries without translation cits.
const QList<FieldPlace>& translationPlaces()
{
    static const QList<FieldPlace> p{
        place("//tei:cit[@type=\"translation\"]/tei:quote", "tei:quote", "parent::tei:cit/@type = 'translation'"),
        place("//tei:cit[@type=\"trans\"]/tei:quote", "tei:quote", "parent::tei:cit/@type = 'trans'"),
        place("//tei:sense/tei:def", "tei:def", "parent::tei:sense"),
        place("//tei:def", "tei:def", "true()"),
        place("//tei:tr", "tei:tr", "true()"),
    };
    return p;
}

// Both the gram-with-type form and the pos element are tried, each first inside a gramGrp and then
// anywhere.
const QList<FieldPlace>& posPlaces()
{
    static const QList<FieldPlace> p{
        place("//tei:gramGrp/tei:gram[@type=\"pos\"]", "tei:gram", "@type = 'pos' and parent::tei:gramGrp"),
        place("//tei:gramGrp/tei:pos", "tei:pos", "parent::tei:gramGrp"),
        place("//tei:gram[@type=\"pos\"]", "tei:gram", "@type = 'pos'"),
        place("//tei:pos", "tei:pos", "true()"),
    };
    return p;
}

const QList<FieldPlace>& examplePlaces()
{
    static const QList<FieldPlace> p{
        place("//tei:cit[@type=\"example\"]/tei:quote", "tei:quote", "parent::tei:cit/@type = 'example'"),
        place("//tei:eg", "tei:eg", "true()"),
    };
    return p;
}

DictionaryShape findDictionaryShape(const QStringList& records, const QString& header)
{
    // owned keeps each parsed document alive until return while docs holds plain pointers for the
    // helpers; records that fail to parse are dropped, so sampled can be below records.size().
    DictionaryShape s;
    std::vector<std::unique_ptr<XmlDoc>> owned;
    QList<XmlDoc*> docs;
    for (const QString& r : records) {
        auto d = std::make_unique<XmlDoc>(r);
        if (!d->ok())
            continue;
        docs << d.get();
        owned.push_back(std::move(d));
    }
    s.sampled = int(docs.size());
    // Each field is decided independently against the same documents, appending its report line in
    // this order.
    s.lemma = choose(docs, lemmaPlaces(), QStringLiteral("headword (lem)"), s.report);
    s.translation = choose(docs, translationPlaces(), QStringLiteral("translation or definition (tr)"), s.report);
    s.pos = choose(docs, posPlaces(), QStringLiteral("part of speech (pos)"), s.report);
    s.example = choose(docs, examplePlaces(), QStringLiteral("examples (ex)"), s.report);

    // Languages: of the headwords (on the orth or an ancestor) first, then any in the records and the header.
    QMap<QString, int> headLangs;
    QStringList langs;
    for (XmlDoc* d : docs) {
        if (!s.lemma.isEmpty()) {
            // Takes the first node the lemma path selects, then the nearest ancestor-or-self
            // carrying xml:lang, and returns that value or an empty string; each record thus casts
            // at most one vote.
            const QString l = d->evaluate(QStringLiteral("string((") + s.lemma.path + QStringLiteral(")[1]/ancestor-or-self::*[@xml:lang][1]/@xml:lang)"));
            if (!l.isEmpty())
                ++headLangs[l];
        }
        // Every distinct xml:lang value of the sample, in first-seen order.
        for (xmlNode* a : d->select(QStringLiteral("//@xml:lang")))
            if (!langs.contains(XmlDoc::textOf(a)))
                langs << XmlDoc::textOf(a);
    }
    // An empty or unparsable header contributes no languages, guarded by ok().
    XmlDoc h(header);
    QStringList headerLangs;
    if (h.ok())
        for (xmlNode* a : h.select(QStringLiteral("//tei:langUsage/tei:language/@ident")))
            headerLangs << XmlDoc::textOf(a);
    for (const QString& l : headerLangs)
        if (!langs.contains(l))
            langs << l;
    s.languages = langs;
    // The most frequent headword language wins; on a tie the alphabetically first stays, since
    // QMap iterates in key order and only a strictly greater count replaces. Example: de 3, en 3,
    // fr 1 gives de. Without any headword language the header's first language is used.
    if (!headLangs.isEmpty()) {
        s.mainLang = headLangs.firstKey();
        for (auto it = headLangs.cbegin(); it != headLangs.cend(); ++it)
            if (it.value() > headLangs.value(s.mainLang))
                s.mainLang = it.key();
    } else if (!headerLangs.isEmpty()) {
        s.mainLang = headerLangs.first();
    }
    s.report << (s.mainLang.isEmpty() ? QStringLiteral("main language: not found")
                                      : QStringLiteral("main language: ") + s.mainLang)
             + (langs.isEmpty() ? QString() : QStringLiteral(" (languages: ") + langs.join(QStringLiteral(", ")) + QLatin1Char(')'));

    // The most common entry structure (the first of equals) becomes the entry template.
    QHash<QString, int> shapes;
    QString best;
    xmlNode* bestNode = nullptr;
    // Only records whose root is named entry compete; other roots such as entryFree or cit are
    // skipped.
    for (XmlDoc* d : docs) {
        xmlNode* root = d->root();
        if (!root || XmlDoc::nameOf(root) != QLatin1String("entry"))
            continue;
        const QString sh = shapeOf(root);
        const int n = ++shapes[sh];
        // Only a strictly greater count switches the winner, so ties keep the earlier shape.
        // Example: shapes A, B, B, A: A leads at 1, B's first 1 does not beat it, B's 2 does, and
        // A's later 2 does not. bestNode points into a document held by owned, valid until return.
        if (!bestNode || n > shapes.value(best)) {
            best = sh;
            bestNode = root;
        }
    }
    if (bestNode) {
        s.entryTemplate = emptyCopy(bestNode, true);
        s.report << QStringLiteral("entry template: the shape of %1 of %2 records").arg(shapes.value(best)).arg(docs.size());
    } else {
        s.report << QStringLiteral("entry template: no entry records in the sample");
    }
    return s;
}

// The braced {noSubstQuery} and {dict} are left in for later substitution; %1, %2 and %3 take the
// single-quoted path, leaf and up. The query turns ".*" into "*" and strips edge stars to get the
// word. With a leading star or no text index, it filters the path's nodes by contains, ends-with,
// starts-with or equality; otherwise it fetches text nodes through the index and climbs to the
// leaf filtered by up, which is why up must match the path exactly.
QString wordQueryTemplate(const FieldPlace& p)
{
    const QString path = queryPath(p);
    return QStringLiteral("declare namespace tei='http://www.tei-c.org/ns/1.0';let $q := replace({noSubstQuery}, '\\.\\*', '*') "
                          "let $w := replace($q, '^\\*|\\*$', '') return if (starts-with($q, '*') or not(db:property('{dict}', "
                          "'textindex'))) then collection('{dict}')%1[if (starts-with($q, '*')) then (if (ends-with($q, '*')) "
                          "then contains(., $w) else ends-with(., $w)) else if (ends-with($q, '*')) then starts-with(., $w) "
                          "else . = $w] else (if (ends-with($q, '*')) then db:text('{dict}', index:texts('{dict}', $w) ! "
                          "string()) else db:text('{dict}', $w))/parent::%2[%3]")
        .arg(path, p.leaf, p.up);
}

// Exact equality only, no wildcards; used for part of speech.
QString valueQueryTemplate(const FieldPlace& p)
{
    return QStringLiteral("declare namespace tei='http://www.tei-c.org/ns/1.0';collection('{dict}')%1[. = {noSubstQuery}]")
        .arg(queryPath(p));
}

QString genericEntryStyle(const DictionaryShape& s)
{
    // From the record's element: "//tei:entry/x" becomes "./x", "//x" ".//x" (single quotes, for attributes).
    auto rel = [](const FieldPlace& p) {
        if (p.isEmpty())
            return QStringLiteral("/..");
        const QString path = queryPath(p);
        return path.startsWith(QLatin1String("//tei:entry/")) ? QStringLiteral("./") + path.mid(12) : QLatin1Char('.') + path;
    };
    // The %NAME% markers are substituted below; each link carries the element's cnt attribute.
    QString t = QStringLiteral(R"XSL(<!-- A generic entry style made when the dictionary was imported: headword, part of speech,
     senses with their translations or definitions, examples and cross-references. Each part links
     back to its element in the XML editor. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; margin: 0.8em; }
          .lemma { font-weight: bold; font-size: 120%; }
          .pos { font-style: italic; color: #555; }
          .sense { margin: 0.3em 0 0.3em 1.2em; }
          .example { margin: 0.2em 0 0.2em 2em; color: #224; border-left: 2px solid #ccd; padding-left: 0.5em; }
          .xr { margin-top: 0.4em; color: #444; }
          a { color: #14a; text-decoration: none; }
          a.back { color: inherit; }
          a.back:hover { background: #eef3ff; text-decoration: underline; }
        </style>
      </head>
      <body><xsl:apply-templates select="/*"/></body>
    </html>
  </xsl:template>

  <xsl:template name="back">
    <xsl:param name="e" select="."/>
    <a class="back" href="gotoid:{$e/@cnt}"><xsl:value-of select="$e"/></a>
  </xsl:template>

  <xsl:template match="/*">
    <div class="entry" id="{@xml:id}">
      <xsl:for-each select="%LEMMA%">
        <span class="lemma"><xsl:call-template name="back"/></span><xsl:text> </xsl:text>
      </xsl:for-each>
      <xsl:for-each select="%POS%">
        <span class="pos"><xsl:call-template name="back"/></span><xsl:text> </xsl:text>
      </xsl:for-each>
      <xsl:choose>
        <xsl:when test=".//tei:sense">
          <xsl:for-each select=".//tei:sense[not(ancestor::tei:sense)]">
            <div class="sense">
              <xsl:if test="count(../tei:sense) &gt; 1"><b><xsl:value-of select="position()"/>. </b></xsl:if>
              <xsl:for-each select="%TR%">
                <xsl:call-template name="back"/>
                <xsl:if test="position() != last()"><xsl:text>; </xsl:text></xsl:if>
              </xsl:for-each>
            </div>
          </xsl:for-each>
        </xsl:when>
        <xsl:otherwise>
          <div class="sense">
            <xsl:for-each select="%TRALL%">
              <xsl:call-template name="back"/>
              <xsl:if test="position() != last()"><xsl:text>; </xsl:text></xsl:if>
            </xsl:for-each>
          </div>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:for-each select="%EX%">
        <div class="example"><xsl:call-template name="back"/></div>
      </xsl:for-each>
      <xsl:if test=".//tei:xr">
        <div class="xr">
          <xsl:for-each select=".//tei:xr/tei:ref | .//tei:xr/tei:ptr">
            <a href="gotoid:{@cnt}"><xsl:value-of select="normalize-space(concat(., ' ', substring-after(@target, '#')))"/></a>
            <xsl:if test="position() != last()"><xsl:text>, </xsl:text></xsl:if>
          </xsl:for-each>
        </div>
      </xsl:if>
    </div>
  </xsl:template>
</xsl:stylesheet>)XSL");
    // Inside a sense the translation is looked for below it: the path's last steps, from the sense.
    QString inSense = QStringLiteral("/..");
    // Example: "//tei:sense/tei:def" becomes ".//tei:def", while
    // "//tei:cit[@type='translation']/tei:quote" keeps its cit step after ".//". Without a
    // translation, "/.." shows nothing.
    if (!s.translation.isEmpty()) {
        QString tail = queryPath(s.translation);
        tail.remove(QRegularExpression(QStringLiteral("^//(tei:sense/)?")));
        inSense = QStringLiteral(".//") + tail;
    }
    // The parentheses make [1] apply to the whole node set, giving only the first headword and
    // first part of speech rather than the first of each step.
    t.replace(QStringLiteral("%LEMMA%"), QStringLiteral("(") + rel(s.lemma) + QStringLiteral(")[1]"));
    t.replace(QStringLiteral("%POS%"), QStringLiteral("(") + rel(s.pos) + QStringLiteral(")[1]"));
    t.replace(QStringLiteral("%TR%"), inSense);
    t.replace(QStringLiteral("%TRALL%"), rel(s.translation));
    t.replace(QStringLiteral("%EX%"), rel(s.example));
    return t;
}

QString fitProfileText(const QString& profileText, const DictionaryShape& s)
{
    QString t = profileText;
    // The query templates: the fitted ones, then those of the profile the fit does not make.
    const QString sid = [&] {
        // The profile's own sid template is captured before queryTemplates is replaced, then
        // reinserted verbatim.
        const QRegularExpression re(QStringLiteral("<queryTemplate label=\"sid\"[^>]*>[\\s\\S]*?</queryTemplate>"));
        const auto m = re.match(t);
        return m.hasMatch() ? m.captured(0) : QString();
    }();
    auto line = [](const QString& label, const QString& type, const QString& query) {
        // Queries are escaped as XML text because they go into markup; they contain "<" and
        // "&"-free XQuery only by chance, not by rule.
        return QStringLiteral("<queryTemplate label=\"%1\" type=\"%2\">%3</queryTemplate>\n").arg(label, type, escapeXmlText(query));
    };
    // Order of the new list: lem, tr, ex, pos, the kept sid, then full, which reuses the lemma
    // query with type complete; fields not found are left out.
    QString templates = QStringLiteral("\n");
    if (!s.lemma.isEmpty())
        templates += line(QStringLiteral("lem"), QString(), wordQueryTemplate(s.lemma));
    if (!s.translation.isEmpty())
        templates += line(QStringLiteral("tr"), QString(), wordQueryTemplate(s.translation));
    if (!s.example.isEmpty())
        templates += line(QStringLiteral("ex"), QString(), wordQueryTemplate(s.example));
    if (!s.pos.isEmpty())
        templates += line(QStringLiteral("pos"), QString(), valueQueryTemplate(s.pos));
    if (!sid.isEmpty())
        templates += sid + QLatin1Char('\n');
    if (!s.lemma.isEmpty())
        templates += line(QStringLiteral("full"), QStringLiteral("complete"), wordQueryTemplate(s.lemma));
    // The return value is ignored: a profile without queryTemplates stays as it was.
    replaceElement(t, QStringLiteral("queryTemplates"), templates);

    // The display string's paths are read from the record's element once the leading slashes of
    // the whole string are taken off: "//tei:entry/x" is written "//x".
    auto shown = [](const FieldPlace& p) {
        // Same 12-character prefix cut as in genericEntryStyle, but keeping "//" for the display
        // string's reading.
        return p.path.startsWith(QLatin1String("//tei:entry/")) ? QStringLiteral("//") + p.path.mid(12) : p.path;
    };
    QStringList display;
    if (!s.lemma.isEmpty())
        display << shown(s.lemma);
    if (!s.example.isEmpty())
        display << shown(s.example);
    if (!s.pos.isEmpty())
        display << QStringLiteral("\"  [\"") << shown(s.pos) << QStringLiteral("\"]\"");
    if (!s.translation.isEmpty())
        display << QStringLiteral("\"  \"") << shown(s.translation);
    if (!display.isEmpty())
        replaceElement(t, QStringLiteral("displayString"), escapeXmlText(display.join(QLatin1Char(','))));
    if (!s.lemma.isEmpty()) {
        // lemmaXPath is the lemma path in braces; IDXPath is the same path with single quotes,
        // neither shortened by shown.
        replaceElement(t, QStringLiteral("lemmaXPath"), escapeXmlText(QLatin1Char('{') + s.lemma.path + QLatin1Char('}')));
        replaceElement(t, QStringLiteral("IDXPath"), escapeXmlText(QString(s.lemma.path).replace(QLatin1Char('"'), QLatin1Char('\''))));
    }
    // mainLangLabel is filled only when the profile's is blank, so a label the profile already has
    // is kept.
    if (elementContent(t, QStringLiteral("mainLangLabel")).trimmed().isEmpty() && !s.mainLang.isEmpty())
        replaceElement(t, QStringLiteral("mainLangLabel"), escapeXmlText(s.mainLang));
    // Written only when the profile's entryTemplates is blank; the names path then selects the
    // name attribute that emptyCopy puts on the top element.
    if (!s.entryTemplate.isEmpty() && elementContent(t, QStringLiteral("entryTemplates")).trimmed().isEmpty()) {
        replaceElement(t, QStringLiteral("entryTemplates"), QStringLiteral("<entryTemplates>") + s.entryTemplate + QStringLiteral("</entryTemplates>"));
        replaceElement(t, QStringLiteral("entryTemplatesNamesXPath"), QStringLiteral("//*[@name]/@name"));
    }
    if (elementContent(t, QStringLiteral("entryStyle")).trimmed().isEmpty())
        replaceElement(t, QStringLiteral("entryStyle"), genericEntryStyle(s));
    // Set unconditionally, whatever the profile held.
    replaceElement(t, QStringLiteral("browseInMainEditor"), QStringLiteral("true"));
    return t;
}
