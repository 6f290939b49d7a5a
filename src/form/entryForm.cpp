/*
 * Builds the form rows from an entry and writes row edits back into the parsed document. build
 * parses the entry into doc_, walks every node and attribute in document order, and keeps a row
 * and its node for each path a display line names. It stores them side by side in rows_ and
 * nodes_, and every later method takes a row index into both lists. Text edits go through
 * setOwnText and answer with the reserialised entry. Insertions and pastes work on a serialised
 * copy, find the element through a temporary marker (markedStart), leave doc_ as it was and answer
 * Rebuild with the new text.
 */
#include "entryForm.h"

#include "scriptFonts.h"
#include "xmlformat.h"
#include "xmltext.h"

#include <QHash>
#include <QRegularExpression>
#include <libxml/tree.h>

namespace {

// Attributes handed to getxPath when building node paths; entryNodes.cpp passes the same three, so
// the paths it lists match the ones looked up here.
const QStringList pathAttributes = {QStringLiteral("ana"), QStringLiteral("type"), QStringLiteral("xml:lang")};
// markedStart takes the first ' vrnFormMark="1"' in the serialised text as its mark.
const QString startMark = QStringLiteral("vrnFormMark");
// Text of the temporary comment nodeRange places right after an element to find where it ends.
const QString endMark = QStringLiteral("vrnFormEnd");

// Both the unprefixed and the tei:-prefixed name count.
bool isSense(const XmlNode& n)
{
    if (!n.isElement())
        return false;
    const QString name = n.name();
    return name == QLatin1String("sense") || name == QLatin1String("tei:sense");
}

// Only element children count; text, comments and other node kinds do not.
bool hasElementChildren(xmlNodePtr n)
{
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

// Sets the text a form field shows on its node. Elements with element children are left alone:
// one field cannot hold their markup. Text goes in literally (no entity parsing).
bool setOwnText(const XmlNode& node, const QString& value)
{
    xmlNodePtr n = node.raw();
    if (!n)
        return false;
    const QByteArray v = value.toUtf8();
    const auto* c = reinterpret_cast<const xmlChar*>(v.constData());
    // Text and CDATA nodes hold the text themselves and are set directly.
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
        xmlNodeSetContent(n, c);
        return true;
    }
    if ((n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE) || hasElementChildren(n))
        return false;
    // The first text or CDATA child receives the value and every later one is emptied, so text
    // split over several children ends up as exactly value; comments among them stay.
    bool set = false;
    for (xmlNodePtr k = n->children; k; k = k->next) {
        if (k->type != XML_TEXT_NODE && k->type != XML_CDATA_SECTION_NODE)
            continue;
        xmlNodeSetContent(k, set ? reinterpret_cast<const xmlChar*>("") : c);
        set = true;
    }
    // No text child yet (an empty element such as <def/>): a new text node is appended.
    if (!set)
        xmlAddChild(n, xmlNewDocText(n->doc, c));
    return true;
}

// The first text template line that begins with prefix (any case), without it and trimmed.
QString templateFor(const QString& templates, const QString& prefix)
{
    // Lines may end in CRLF, so \r is dropped before splitting. Example: prefix "+n+" and the line
    // " +n+ <gramGrp/> " give "<gramGrp/>".
    for (QString l : QString(templates).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        l = l.trimmed();
        if (l.startsWith(prefix, Qt::CaseInsensitive))
            return l.mid(prefix.size()).trimmed();
    }
    return QString();
}

// The text between the only two occurrences of c (both included), or empty.
QString enclosedBy(const QString& s, QChar c)
{
    // Exactly two occurrences are required: "ab#x#" gives a = 2 and length 4 - 2 + 1 = 3, so
    // "#x#"; "a#b" or "#a#b#" give empty.
    if (s.count(c) != 2)
        return QString();
    const int a = s.indexOf(c);
    return s.mid(a, s.indexOf(c, a + 1) - a + 1);
}

QString withoutTeiDeclaration(QString markup)
{
    const QString decl = QStringLiteral(" xmlns=\"") + teiNamespaceUri() + QLatin1Char('"');
    const int at = markup.indexOf(decl);
    // Removed only when it stands before the first '>', that is inside the outermost start tag; a
    // declaration in a child's tag stays.
    if (at >= 0 && at < markup.indexOf(QLatin1Char('>')))
        markup.remove(at, decl.size());
    return markup;
}

} // namespace

// The first character that is Arabic script or a letter decides; a string with neither (empty,
// digits only) gives false.
bool isRightToLeftText(const QString& s)
{
    for (const QChar c : s) {
        if (isArabicScript(c))
            return true;
        if (c.isLetter())
            return false;
    }
    return false;
}

QStringList EntryForm::build(const QString& entryText, const QString& displayXPaths, const QString& displayFormats)
{
    QHash<QString, DisplayLine> table;
    // When several display lines name the same path, the first one wins.
    for (const DisplayLine& d : parseDisplayLines(displayXPaths))
        if (!table.contains(d.path))
            table.insert(d.path, d);
    // Each referenced format is looked up in displayFormats only once per build.
    QHash<QString, QString> formats;   // name -> formatting string
    // Cleared before parsing, so an entry that fails to parse leaves no rows and a null document,
    // for which entryText() returns empty.
    rows_.clear();
    nodes_.clear();
    doc_ = cxd(entryText);
    if (doc_.hasParseError()) {
        doc_ = XmlDocument();
        return {};
    }
    QStringList missing;
    int elements = 0;   // elements seen so far in document order
    int senses = 0;     // sense elements seen so far
    // XPath document order puts an element's attributes after the element and before its children.
    for (const XmlNode& n : sns(doc_, QStringLiteral("//node() | //@*"))) {
        // Taken before n itself is counted: the root gets 0, while an element's attributes and
        // text get the count including that element, so they can share a number with its first
        // child element.
        const int number = elements;
        int sensesAround = 0;
        for (XmlNode p = n.parent(); !p.isNull() && !p.isDocument(); p = p.parent())
            sensesAround += isSense(p) ? 1 : 0;
        // Senses met so far minus those still enclosing n. Example: a def inside the second of two
        // sibling senses sees senses = 2 and sensesAround = 1, so precedingSenses = 1 and the
        // label ends in " [2]".
        const int precedingSenses = senses - sensesAround;
        if (n.isElement()) {
            // Counting happens before the display-line lookup, so nodes without a row still
            // advance both counters.
            ++elements;
            senses += isSense(n) ? 1 : 0;
        }
        const QString path = getxPath(n, pathAttributes, QStringLiteral("/"));
        const auto it = table.constFind(path);
        if (it == table.constEnd()) {
            // Only leaf elements are reported; attributes, text and paths of excluded lines (which
            // are in the table) are not.
            if (n.isElement() && !hasElementChildren(n.raw()) && !missing.contains(path))
                missing.append(path);
            continue;
        }
        if (it->excluded())
            continue;
        FormRow r;
        r.label = it->label;
        if (path.contains(QLatin1String("/sense/")))
            r.label += QStringLiteral(" [") + QString::number(precedingSenses + 1) + QLatin1Char(']');
        r.text = n.text();
        r.path = path;
        if (!it->formatName.isEmpty()) {
            auto f = formats.constFind(it->formatName);
            if (f == formats.constEnd())
                f = formats.insert(it->formatName, getDisplayFormat(it->formatName, displayFormats));
            r.format = *f;
        }
        r.lang = n.isElement() ? n.attribute(QStringLiteral("xml:lang")) : QString();
        r.nodeNumber = number;
        r.editable = !n.isElement() || !hasElementChildren(n.raw());
        rows_.append(r);
        nodes_.append(n);
    }
    return missing;
}

int EntryForm::rowOfNode(int nodeNumber) const
{
    // Several rows can carry the same number (see build); the first one wins, -1 when none does.
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).nodeNumber == nodeNumber)
            return i;
    return -1;
}

QString EntryForm::entryText() const { return doc_.isNull() ? QString() : doc_.xml(); }

FormEdit EntryForm::fieldChanged(int row, const QString& fieldText, const QString& templates)
{
    if (row < 0 || row >= rows_.size())
        return {};
    const XmlNode node = nodes_.at(row);
    const QString plus = enclosedBy(fieldText, QLatin1Char('+'));
    const QString plusTemplate = plus.isEmpty() ? QString() : templateFor(templates, plus);
    // Only if setOwnText accepts the node; otherwise the edit falls through to the '#' and
    // plain-text cases, where the markers stay in the text.
    if (!plusTemplate.isEmpty() && setOwnText(node, plusTemplate)) {
        rows_[row].text = plusTemplate;
        return {FormEdit::Text, entryText(), plusTemplate, rows_.at(row).nodeNumber};
    }
    const QString hash = enclosedBy(fieldText, QLatin1Char('#'));
    const QString hashTemplate = hash.isEmpty() ? QString() : templateFor(templates, hash);
    if (!hashTemplate.isEmpty() && rows_.at(row).editable) {
        // The node's text is set before inserting, so the Rebuild text from insertTemplate already
        // carries it. Example: "red #adj#" with the template "<gramGrp/>" stores "red " and
        // inserts <gramGrp/>.
        const QString rest = QString(fieldText).remove(hash);
        setOwnText(node, rest);
        rows_[row].text = rest;
        FormEdit e = insertTemplate(row, hashTemplate);
        // When the template cannot be placed, the text change alone is reported.
        if (e.kind == FormEdit::None)
            e = {FormEdit::Text, entryText(), rest, rows_.at(row).nodeNumber};
        e.fieldText = rest;
        return e;
    }
    // Comparing with the node's current text keeps a re-sent unchanged field from yielding an
    // edit.
    if (!rows_.at(row).editable || fieldText == node.text())
        return {};
    setOwnText(node, fieldText);
    rows_[row].text = fieldText;
    return {FormEdit::Text, entryText(), fieldText, rows_.at(row).nodeNumber};
}

FormEdit EntryForm::pasted(int row, const QString& clip)
{
    const QString c = clip.trimmed();
    // A whole entry is only reformatted and replaces everything; the row does not matter and no
    // node gets focus.
    if (c.startsWith(QLatin1String("<entry"), Qt::CaseInsensitive))
        return {FormEdit::Rebuild, formatXMLText(c), QString(), -1};
    if (!c.startsWith(QLatin1String("<ptr")) || row < 0 || row >= rows_.size())
        return {};
    QString text;
    // The pointer goes before the first literal "</sense>" at or after the start tag of the row's
    // element; with no such tag or no element the result is None.
    const int start = markedStart(elementOf(row), text);
    const int at = start < 0 ? -1 : text.indexOf(QLatin1String("</sense>"), start);
    if (at < 0)
        return {};
    text.insert(at, c);
    return {FormEdit::Rebuild, formatXMLText(text), QString(), rows_.at(row).nodeNumber};
}

FormEdit EntryForm::insertTemplate(int row, const QString& templ)
{
    if (row < 0 || row >= rows_.size())
        return {};
    // Name of the first start tag in the template; a template with no tag gives None.
    static const QRegularExpression firstName(QStringLiteral("<([A-Za-z_][\\w.:-]*)"));
    const QString name = firstName.match(templ).captured(1);
    if (name.isEmpty())
        return {};
    const XmlNode el = elementOf(row);
    QString text;
    int at = markedStart(el, text);
    if (at < 0)
        return {};
    // The row's element is of the template's kind: insert right before its start tag. Otherwise
    // take the last start tag of any candidate name earlier in the text, which may be an
    // ancestor's or an earlier sibling's.
    if (el.name() != name) {
        QStringList names{name};
        if (name == QLatin1String("cit"))
            names << QStringLiteral("gramGrp");
        else if (name == QLatin1String("form"))
            names << QStringLiteral("sense");
        const QString before = text.left(at);
        at = -1;
        for (const QString& n : names) {
            // [\s/>] after the name keeps "<sense" from matching "<senseGrp".
            const QRegularExpression tag(QStringLiteral("<") + QRegularExpression::escape(n) + QStringLiteral("[\\s/>]"));
            at = qMax(at, int(before.lastIndexOf(tag)));
        }
        if (at < 0)
            return {};
    }
    text.insert(at, templ);
    return {FormEdit::Rebuild, formatXMLText(text), QString(), rows_.at(row).nodeNumber};
}

XmlNode EntryForm::elementOf(int row) const
{
    if (row < 0 || row >= nodes_.size())
        return {};
    XmlNode n = nodes_.at(row);
    // Attributes and text nodes yield the nearest element above them; a null node stays null.
    while (!n.isNull() && !n.isElement())
        n = n.parent();
    return n;
}

// The entry text with the element's start tag at the returned offset (-1 when there is none):
// a mark attribute finds the tag in the serialised document and is taken out again.
int EntryForm::markedStart(const XmlNode& el, QString& text) const
{
    // Set even when no tag is found, so callers always get the current entry.
    text = entryText();
    if (el.isNull())
        return -1;
    // The attribute is removed again right after serialising, so doc_ ends as it was.
    setAttVal(el, startMark, QStringLiteral("1"));
    QString marked = entryText();
    setAttVal(el, startMark, QString(), true);
    const QString attr = QLatin1Char(' ') + startMark + QStringLiteral("=\"1\"");
    const int m = marked.indexOf(attr);
    if (m < 0)
        return -1;
    marked.remove(m, attr.size());
    text = marked;
    // The mark lies inside the start tag, and '<' cannot appear unescaped in attribute values, so
    // the last '<' before it opens the element's tag; removing the mark after that point keeps the
    // offset valid in text.
    return marked.lastIndexOf(QLatin1Char('<'), m);
}

bool EntryForm::nodeRange(int row, int& start, int& length) const
{
    const XmlNode el = elementOf(row);
    QString text;
    start = markedStart(el, text);
    if (start < 0)
        return false;
    // The root's range is taken to run to the end of the text.
    if (el == doc_.documentElement()) {
        length = text.size() - start;
        return true;
    }
    // A comment right after the element marks where it ends.
    xmlNodePtr mark = xmlNewDocComment(el.raw()->doc, reinterpret_cast<const xmlChar*>(endMark.toUtf8().constData()));
    // Unlinked and freed right after serialising, so doc_ is unchanged. The text before the
    // comment equals the unmarked text, so start and end are offsets in the same string.
    xmlAddNextSibling(el.raw(), mark);
    const QString marked = entryText();
    xmlUnlinkNode(mark);
    xmlFreeNode(mark);
    const int end = marked.indexOf(QStringLiteral("<!--") + endMark + QStringLiteral("-->"));
    // A missing comment gives end = -1, which lies below any valid start.
    if (end < start)
        return false;
    length = end - start;
    return true;
}

QString EntryForm::nodeMarkup(int row) const
{
    if (row < 0 || row >= nodes_.size())
        return QString();
    const XmlNode n = nodes_.at(row);
    return n.isElement() ? withoutTeiDeclaration(n.xml()) : n.xml();
}

QString EntryForm::rowDetails(int row) const
{
    if (row < 0 || row >= rows_.size())
        return QString();
    // The markup comes last since it can span several lines.
    return QStringList{elementOf(row).text(), QString::number(rows_.at(row).nodeNumber), rows_.at(row).lang,
                       nodeMarkup(row)}
        .join(QLatin1Char('\n'));
}
