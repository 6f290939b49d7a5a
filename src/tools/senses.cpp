/*
 * Converts between the sense span of a dictionary entry and the card model. sensesSpan and
 * replaceSenses cut the span from the first "<sense" to the end of the last "</sense>".
 * parseSenses wraps it in <r> so that several senses parse as one document, and readSenseNodes and
 * cardOf turn each sense's item children into SenseCard values, which cardsFromSenses numbers and
 * colours. In the other direction, cardMarkup and createSenses write cards as fresh markup, where
 * a colour change between neighbours starts a new sense. addTranslationsFor and
 * withTranslationsFor go through that markup to insert placeholder translations, which
 * autoTranslated later resolves through a lookup.
 */
#include "senses.h"

#include "xmltext.h"

#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Card texts are plain text: what was read from the markup unescaped goes back escaped, so an
// "&" or "<" in a translation does not break the entry.
QString esc(const QString& s) { return s.toHtmlEscaped(); }

QString langAttr(const QString& lang)
{
    return lang.trimmed().isEmpty() ? QString() : QStringLiteral(" xml:lang=\"") + esc(lang) + QLatin1Char('"');
}

// Strips a prefix: "tei:def" gives "def".
QString localName(const QString& name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

QString text(const XmlNode& n, const QString& xpath) { return nt_(n, xpath); }

} // namespace

// A negative index uses the first entry.
QColor senseColour(int i)
{
    static const char* palette[] = {"#FFFFB0", "#C6FFC6", "#D2E9FF", "#FFCEB7", "#FFBBDD", "#CADEFF", "#FFFFC6", "#FFC1E0",
                                    "#CCE6E6", "#E9A6D8", "#A6E9A9", "#A6E0E9", "#E9BEA6", "#A6A6E9", "#79C89E"};
    // Past the palette the colours repeat; neighbours still differ, which is what grouping needs.
    return QColor(QLatin1String(palette[qMax(0, i) % 15]));
}

QString cardLabel(CardKind kind)
{
    switch (kind) {
    case CardKind::Translation: return QStringLiteral(" Trans. ");
    case CardKind::Arguments: return QStringLiteral(" Args. ");
    case CardKind::Domain: return QStringLiteral(" Domain ");
    case CardKind::Definition: return QStringLiteral(" Def. ");
    case CardKind::Example: return QStringLiteral(" Example ");
    }
    return QString();
}

bool hasLanguage(CardKind kind) { return kind != CardKind::Example; }

QString sensesSpan(const QString& entry)
{
    const qsizetype a = entry.indexOf(QStringLiteral("<sense"));
    const qsizetype b = entry.lastIndexOf(QStringLiteral("</sense>"));
    // 8 is the length of "</sense>", so b + 8 is one past the end tag. For example "<sense" at 10
    // and the last "</sense>" at 50 give mid(10, 48).
    if (a < 0 || b < 0 || b + 8 <= a)
        return QString();
    return entry.mid(a, b + 8 - a);
}

QString replaceSenses(const QString& entry, const QString& senses)
{
    const QString span = sensesSpan(entry);
    if (span.isEmpty())
        return QString();
    const qsizetype a = entry.indexOf(QStringLiteral("<sense"));
    // The start is found with the same search sensesSpan used, so exactly the span is replaced. An
    // entry without senses gives an empty string, not the entry.
    return entry.left(a) + senses + entry.mid(a + span.size());
}

XmlDocument parseSenses(const QString& span)
{
    // The <r> wrapper lets a span holding several top-level senses, or text between them, parse as
    // one document.
    const XmlDocument doc = cxd(QStringLiteral("<r>") + span + QStringLiteral("</r>"));
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    return doc;
}

QList<SenseNodes> readSenseNodes(const XmlDocument& doc)
{
    QList<SenseNodes> senses;
    if (doc.hasParseError())
        return senses;
    // Both tei-prefixed and unprefixed names are selected. Nested senses are found as well, each
    // listing only its direct item children.
    for (const XmlNode& sense : sns(doc, QStringLiteral("//tei:sense | //sense")))
        senses.append({sense, sns(sense, QStringLiteral("./tei:gramGrp | ./tei:cit | ./tei:usg | ./tei:def | ./tei:ptr | "
                                                       "./gramGrp | ./cit | ./usg | ./def | ./ptr"))});
    return senses;
}

SenseCard cardOf(const XmlNode& n)
{
    SenseCard c;
    // Of the items readSenseNodes selects, only cit reaches the last branch and is read as a
    // translation.
    const QString name = localName(n.name());
    if (name == QLatin1String("ptr")) {
        c.kind = CardKind::Example;
        c.text = text(n, QStringLiteral("@target"));
    } else if (name == QLatin1String("def") || name == QLatin1String("usg")) {
        c.kind = name == QLatin1String("def") ? CardKind::Definition : CardKind::Domain;
        c.text = text(n, QStringLiteral("."));
        c.lang = text(n, QStringLiteral("@xml:lang"));
    } else if (name == QLatin1String("gramGrp")) {
        c.kind = CardKind::Arguments;
        c.text = text(n, QStringLiteral("tei:gram | gram"));
        c.lang = text(n, QStringLiteral("tei:gram/@xml:lang | gram/@xml:lang"));
    } else {
        c.kind = CardKind::Translation;
        c.lang = text(n, QStringLiteral("@xml:lang"));
        // The tei-prefixed child is tried first, and the unprefixed one only when that gives blank
        // text.
        c.text = text(n, QStringLiteral("tei:quote"));
        if (c.text.trimmed().isEmpty())
            c.text = text(n, QStringLiteral("quote"));
        c.hint = text(n, QStringLiteral("tei:usg"));
        if (c.hint.trimmed().isEmpty())
            c.hint = text(n, QStringLiteral("usg"));
    }
    return c;
}

QList<SenseCard> cardsFromSenses(const QString& s)
{
    QList<SenseCard> cards;
    int k = 0;
    for (const SenseNodes& sense : readSenseNodes(parseSenses(s))) {
        const QColor colour = senseColour(k++);
        // left restarts at 10 in each sense and steps by 15, so one sense's cards are staggered.
        // origin counts cards across all senses, the same index CardsBack uses for items.
        int left = 10;
        for (const XmlNode& n : sense.items) {
            SenseCard c = cardOf(n);
            c.colour = colour;
            c.left = left;
            c.origin = int(cards.size());
            left += 15;
            cards << c;
        }
    }
    return cards;
}

QString cardMarkup(const SenseCard& c)
{
    QString r;
    // Example markup carries no xml:lang, so an Example card's lang is not written.
    const QString lang = hasLanguage(c.kind) ? langAttr(c.lang) : QString();
    switch (c.kind) {
    case CardKind::Translation:
        r += QStringLiteral("   <cit type=\"translation\"") + lang + QLatin1Char('>') + kCrLf;
        r += QStringLiteral("<quote>") + esc(c.text) + QStringLiteral("</quote>");
        if (!c.hint.trimmed().isEmpty())
            r += QStringLiteral("<usg type=\"hint\">") + esc(c.hint) + QStringLiteral("</usg>");
        r += kCrLf + QStringLiteral("</cit>") + kCrLf;
        break;
    case CardKind::Arguments:
        r += QStringLiteral("   <gramGrp>") + kCrLf + QStringLiteral("      <gram type=\"arguments\"") + lang + QLatin1Char('>')
             + esc(c.text) + QStringLiteral("</gram></gramGrp>") + kCrLf;
        break;
    case CardKind::Domain:
        r += QStringLiteral("   <usg type=\"dom\"") + lang + QLatin1Char('>') + esc(c.text) + QStringLiteral("</usg>") + kCrLf;
        break;
    case CardKind::Definition:
        r += QStringLiteral("   <def") + lang + QLatin1Char('>') + esc(c.text) + QStringLiteral("</def>") + kCrLf;
        break;
    case CardKind::Example:
        r += QStringLiteral("   <ptr type=\"example\" target=\"") + esc(c.text) + QStringLiteral("\"/>") + kCrLf;
        break;
    }
    return r;
}

QString createSenses(const QList<SenseCard>& cards)
{
    QString r;
    for (int i = 0; i < cards.size(); ++i) {
        // A new sense starts at every colour change between neighbours; for example colours A A B
        // give one sense with two items, then a second with one. No cards at all give one empty
        // sense.
        if (i > 0 && cards.at(i).colour != cards.at(i - 1).colour)
            r += QStringLiteral("</sense>") + kCrLf + QStringLiteral("<sense>") + kCrLf;
        r += cardMarkup(cards.at(i));
    }
    return QStringLiteral("<sense>") + kCrLf + r + QStringLiteral("</sense>") + kCrLf;
}

int cardLeft(int left, int n, const QString& lang, const QStringList& langPoss)
{
    // With a negative left, cards are spaced by n: n = 2 gives 60.
    int l = left < 0 ? 20 * n + 20 : left;
    if (lang.isEmpty())
        return l;
    // A matching language overrides that with the number after "=" in the last entry of langPoss
    // whose trimmed text starts with lang. For example "en=120" gives 120; an entry without "=" or
    // with no number there gives -1.
    for (const QString& piece : langPoss) {
        if (!piece.trimmed().startsWith(lang))
            continue;
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        bool ok = false;
        const int v = eq < 0 ? 0 : piece.mid(eq + 1).trimmed().toInt(&ok);
        l = ok ? v : -1;
    }
    return l;
}

QString addTranslationsFor(const QString& senses, const QString& lang)
{
    // Works line by line on markup shaped as createSenses writes it: a cit start tag on its own
    // line, with its quote on the next line.
    QStringList lines = QString(senses).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    int inLang = 0, other = 0;
    QString collected;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // At each sense end, when fewer cits are in lang than in other languages, the collected
        // placeholders go in front of "</sense" on that line. The counts then reset for the next
        // sense.
        if (line.contains(QStringLiteral("</sense"))) {
            if (inLang < other)
                lines[i] = collected + line;
            inLang = other = 0;
            collected.clear();
            continue;
        }
        // Only lines holding both "<cit" and "xml:lang" count; cits without a language are
        // ignored.
        if (!line.contains(QStringLiteral("xml:lang")) || !line.contains(QStringLiteral("<cit")))
            continue;
        const qsizetype at = line.indexOf(QStringLiteral("xml:lang=\""));
        // 10 is the length of xml:lang=", so l is the value between the quotes.
        const qsizetype end = at < 0 ? -1 : line.indexOf(QLatin1Char('"'), at + 10);
        const QString l = at < 0 || end < 0 ? QString() : line.mid(at + 10, end - at - 10);
        if (l == lang) {
            ++inLang;
            continue;
        }
        ++other;
        QString next = i + 1 < lines.size() ? lines.at(i + 1) : QString();
        // The next line loses its tags and everything from "(" on. For example "<quote>maison
        // (f)</quote>" gives "maison" and adds a cit in lang quoting transOf(maison); a blank
        // result adds nothing.
        next = next.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).trimmed();
        const qsizetype paren = next.indexOf(QLatin1Char('('));
        if (paren >= 0)
            next = next.left(paren).trimmed();
        if (!next.isEmpty())
            collected += kCrLf + QStringLiteral("      <cit type=\"translation\" xml:lang=\"") + lang + QStringLiteral("\">") + kCrLf
                         + QStringLiteral("         <quote>transOf(") + next + QStringLiteral(")</quote>") + kCrLf
                         + QStringLiteral("      </cit>") + kCrLf;
    }
    return lines.join(kCrLf);
}

QList<SenseCard> withTranslationsFor(const QList<SenseCard>& cards, const QString& lang)
{
    QList<SenseCard> fresh = cardsFromSenses(addTranslationsFor(createSenses(cards), lang));
    // Translations are only inserted: the cards there before come back in their order.
    int j = 0;
    // Walks the fresh and old cards together. A fresh card equal in kind, text and lang to the
    // next old card is that card and keeps its origin and hint; any other is an inserted
    // translation with origin -1.
    for (SenseCard& c : fresh) {
        const bool old = j < cards.size() && c.kind == cards.at(j).kind && c.text == cards.at(j).text && c.lang == cards.at(j).lang;
        c.origin = old ? cards.at(j).origin : -1;
        if (old)
            c.hint = cards.at(j++).hint;
    }
    return fresh;
}

QString autoTranslated(const QString& text, const std::function<QString(const QString&)>& lookup)
{
    if (!text.contains(QStringLiteral("transOf(")))
        return text;
    // The word is everything after the first "(" with every ")" removed, so "transOf(maison)"
    // gives "maison".
    const QString word = text.mid(text.indexOf(QLatin1Char('(')) + 1).remove(QLatin1Char(')'));
    if (word.trimmed().isEmpty())
        return text;
    // The lookup's CR LF-separated lines are joined by commas inside brackets: "house" CR LF
    // "home" gives "[house,home]".
    return QLatin1Char('[') + lookup(word).trimmed().replace(kCrLf, QStringLiteral(",")) + QLatin1Char(']');
}

QStringList itemSelectorLines(const QString& text)
{
    // Reads the bracketed form autoTranslated writes: "[house,home]" gives "house" and "home". The
    // pieces are not trimmed.
    return QString(text).remove(QLatin1Char('[')).remove(QLatin1Char(']')).split(QLatin1Char(','));
}
