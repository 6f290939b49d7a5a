/*
 * Sets, makes and bumps xml:id values of dictionary entries. createNewID finds a lemma through the
 * ID XPath alternatives, or else counts on from idCount, and hands the chosen id to setEntryId.
 * setEntryId parses only to check the entry and read the old id, then edits the raw text so layout
 * survives. increaseID also works on the text. createElementIDs instead rewrites through the
 * parsed document and returns its serialisation. parsed binds the tei and mds prefixes only when
 * the text parsed.
 */
#include "identifiers.h"

#include "strutil.h"
#include "xmlDoc.h"
#include "xmlentities.h"
#include "xmltext.h"

#include <QRegularExpression>

namespace {

// Callers must test hasParseError themselves, because the prefixes are registered only on success
// and XPaths on a failed parse would run unbound.
XmlDocument parsed(const QString& text)
{
    XmlDocument doc = cxd(text);
    if (!doc.hasParseError()) {
        registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
        registerNS(doc, QStringLiteral("mds"), QLatin1String(modsNamespace()));
    }
    return doc;
}

// Only the document element's markup is returned, so whatever stands before the root is not part
// of createElementIDs' result.
QString serialised(const XmlDocument& doc) { return doc.documentElement().xml(); }

} // namespace

namespace {

// The value of the first xml:id attribute in text: its position and length (-1 when none).
int firstIdValue(const QString& text, int& length)
{
    // The leading whitespace keeps names like "x:xml:id" out, and \1 makes the closing quote match
    // the opening one; for ` xml:id="a_1"` the result is the start of "a_1" with length 3.
    static const QRegularExpression id(QStringLiteral("\\sxml:id\\s*=\\s*([\"'])([^\"']*)\\1"));
    const auto m = id.match(text);
    if (!m.hasMatch())
        return -1;
    length = int(m.capturedLength(2));
    return int(m.capturedStart(2));
}

} // namespace

QString setEntryId(const QString& entryText, const QString& id, bool renameParts)
{
    // The text is changed where the id stands, so its layout and empty elements stay as typed.
    XmlDocument doc = parsed(entryText);
    if (doc.hasParseError() || !doc.documentElement())
        return QString();
    const QString old = doc.documentElement().attribute(QStringLiteral("xml:id"));
    QString text = entryText;
    int rootStart = -1;
    // Skips "<?" and "<!" tags (declaration, comment, doctype), so the first other "<" is taken as
    // the root's start tag.
    for (int i = text.indexOf(QLatin1Char('<')); i >= 0; i = text.indexOf(QLatin1Char('<'), i + 1)) {
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (next != QLatin1Char('?') && next != QLatin1Char('!')) {
            rootStart = i;
            break;
        }
    }
    const int rootEnd = rootStart < 0 ? -1 : text.indexOf(QLatin1Char('>'), rootStart);
    if (rootEnd < 0)
        return QString();
    const QString rootTag = text.mid(rootStart, rootEnd - rootStart);
    int length = 0;
    // The search covers only the root's start tag, so ids of child elements are never touched
    // here.
    const int at = firstIdValue(rootTag, length);
    if (at >= 0) {
        text.replace(rootStart + at, length, escapeXmlAttribute(id));
    } else {
        // Without an id the attribute goes in right after the element name: "<entry>" has no blank
        // or "/", giving `<entry xml:id="x">`, and "<entry/>" gives `<entry xml:id="x"/>`.
        const int nameEnd = rootTag.indexOf(QRegularExpression(QStringLiteral("[\\s/]")));
        text.insert(rootStart + (nameEnd < 0 ? rootTag.size() : nameEnd), QStringLiteral(" xml:id=\"") + escapeXmlAttribute(id) + QLatin1Char('"'));
    }
    // The parts of a new entry ("tempID_s1") are named after it.
    if ((renameParts || old == QStringLiteral("tempID")) && !old.trimmed().isEmpty())
        text.replace(QStringLiteral("xml:id=\"") + old + QLatin1Char('_'), QStringLiteral("xml:id=\"") + escapeXmlAttribute(id) + QLatin1Char('_'));
    return text;
}

NewId createNewID(const QString& entryText, const QString& idXPath, const QString& idCount, int maxUnderscores,
                  bool newEntry)
{
    NewId r;
    r.idCount = idCount;
    // A blank entry returns with no id, no message and the counter unchanged.
    if (entryText.trimmed().isEmpty())
        return r;
    if (idXPath.trimmed().isEmpty()) {
        r.message = QStringLiteral("Could not extract the lemma string.\r\n   Go to config \"ID xPath\"");
        return r;
    }
    // "{auto}" skips the lemma lookup and goes straight to the counter, with no message.
    const bool automatic = idXPath.trimmed() == QStringLiteral("{auto}");
    if (!automatic) {
        XmlDoc doc;
        if (doc.parse(entryText)) {
            // Alternatives are tried in order; the first one giving non-blank text ends the loop
            // even when its id is then cleared as "_001".
            for (const QString& alt : idXPath.split(QLatin1Char('|'))) {
                if (alt.trimmed().isEmpty())
                    continue;
                const QString lemma = doc.text(alt.trimmed());
                if (lemma.trimmed().isEmpty())
                    continue;
                r.id = createIDString_(lemma.trimmed(), maxUnderscores, true, true);
                if (r.id == QStringLiteral("_001"))
                    r.id.clear();
                break;
            }
        }
    }
    // The counter is used only when it is non-blank; "41" gives "sid_42" and idCount "42", while a
    // count toLongLong cannot read is taken as 0 and gives "sid_1".
    if (r.id.isEmpty() && !idCount.trimmed().isEmpty()) {
        const qlonglong n = idCount.trimmed().toLongLong() + 1;
        r.id = QStringLiteral("sid_") + QString::number(n);
        r.idCount = QString::number(n);
        if (!automatic)
            r.message = QStringLiteral("Could not find xPath (") + idXPath +
                        QStringLiteral("). Check ID xPath in the Config / General tabsheet");
    }
    // newEntry becomes renameParts, so part ids carry the new prefix only for new entries or a
    // "tempID" root.
    if (!r.id.isEmpty())
        r.text = setEntryId(entryText, r.id, newEntry);
    return r;
}

QString increaseID(const QString& entryText)
{
    if (!XmlDoc::wellFormed(entryText))
        return QString();
    int length = 0;
    const int at = firstIdValue(entryText, length);
    if (at < 0)
        return QString();
    const QString value = entryText.mid(at, length);
    // The value splits at its last "_": "kitab_001" gives base "kitab" and "001". Without "_" base
    // and number are the whole value, so "12" becomes "12_013".
    const int us = value.lastIndexOf(QLatin1Char('_'));
    const QString base = us < 0 ? value : value.left(us);
    const QString num = us < 0 ? value : value.mid(us + 1);
    if (!isDigit(num))
        return QString();
    bool ok = false;
    const qlonglong n = num.toLongLong(&ok);
    // toLongLong fails on numbers too long for a 64-bit integer, and the entry is then left as it
    // is.
    if (!ok)
        return QString();
    // Three digits is a minimum, not a limit: "kitab_999" becomes "kitab_1000".
    return QString(entryText).replace(at, length, base + QLatin1Char('_') + QStringLiteral("%1").arg(n + 1, 3, 10, QLatin1Char('0')));
}

QString createElementIDs(const QString& entryText, const QString& xpath)
{
    XmlDocument doc = parsed(entryText);
    if (doc.hasParseError())
        return QString();
    int i = 0;
    // The counter moves only for element nodes, so selected attributes or text nodes take no
    // number; the third element gets "id_0002".
    for (const XmlNode& n : sns(doc, xpath))
        if (n.isElement())
            setAttVal(n, QStringLiteral("xml:id"), QStringLiteral("id_%1").arg(i++, 4, 10, QLatin1Char('0')));
    return serialised(doc);
}

QString createDateTime(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
