/*
 * Works on entry text for the printed-source viewer: it reads the page out of a cited line and
 * puts a citation into the lemma form. It also holds the two process-wide registries, the viewer
 * link and the tool window openers, each created on its first call.
 */
#include "bookCitation.h"

#include "xmlformat.h"
#include "xmltext.h"

QString pageInLine(const QString& line, const QString& element)
{
    const QString start = QLatin1Char('<') + element + QLatin1Char('>');
    const int from = line.indexOf(start);
    if (from < 0)
        return QString();
    const int body = from + start.size();
    const int to = line.indexOf(QStringLiteral("</") + element + QLatin1Char('>'), body);
    if (to < 0)
        return QString();
    QString s = line.mid(body, to - body);
    // Without a comma, indexOf gives -1 and the whole content is kept. Every "p" and "." is then
    // removed, not only a leading "p.".
    s = s.mid(s.indexOf(QLatin1Char(',')) + 1);
    return s.remove(QLatin1Char('p')).remove(QLatin1Char('.')).trimmed();
}

QString biblOnLemma(const QString& entry, const QString& bibl)
{
    XmlDocument doc = cxd(entry);
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    XmlNode form = selectFirst(doc, QStringLiteral("//tei:form[@type=\"lemma\"] | //tei:form[@type=\"multiWordUnit\"]"));
    // Falls back to unprefixed element names when the tei-prefixed query finds nothing.
    if (!form)
        form = selectFirst(doc, QStringLiteral("//form[@type=\"lemma\"] | //form[@type=\"multiWordUnit\"]"));
    if (!form)
        return QString();
    // The serialised form declares the namespace it inherits; the entry text does not repeat it.
    const QString old = form.xml().remove(QStringLiteral(" xmlns=\"") + teiNamespaceUri() + QLatin1Char('"'));
    QStringList lines = QString(old).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // A form serialised on one line, or one whose last line is not just "</form>", cannot take the
    // citation.
    if (lines.size() < 2 || lines.last().trimmed() != QStringLiteral("</form>"))
        return QString();
    lines.last().replace(QStringLiteral("</form>"), bibl + QStringLiteral("</form>"));
    // The parser reads line ends as LF; the entry is matched the same way.
    QString text = QString(entry).remove(QLatin1Char('\r'));
    const int at = text.indexOf(old);
    if (at < 0)
        return QString();
    text.replace(at, old.size(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return formatXMLText(text);
}

BookViewerLink& bookViewerLink()
{
    static BookViewerLink link;
    return link;
}

QHash<QString, std::function<void()>>& toolWindowOpeners()
{
    static QHash<QString, std::function<void()>> openers;
    return openers;
}
