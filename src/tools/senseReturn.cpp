/*
 * Writes edited sense cards back into the parsed senses span. CardsBack parses the span once and
 * flattens every sense's items into items_, with senseOf_ giving each item's sense, so a card's
 * origin indexes both lists. run returns the span unchanged when the cards match it. Otherwise it
 * groups the cards into senses by runs of equal colour and edits items in place. It refuses when a
 * dropped sense or an edit would lose content, or when nested senses would be reordered; otherwise
 * it moves nodes with place and serialises the span without its <r> wrapper. The steps run in this
 * order because each reads state the one before set.
 */
#include "senseReturn.h"

#include "xmldom_p.h"
#include "xmltext.h"

#include <QSet>

#include <libxml/tree.h>

namespace {

// libxml keeps the name without its prefix, so tei: and unprefixed elements give the same name.
QString localName(const xmlNode* n)
{
    return fromXmlChar(n->name);
}

// Colour, left and origin are left out: only what would be written into the XML counts.
bool sameItem(const SenseCard& a, const SenseCard& b)
{
    return a.kind == b.kind && a.text == b.text && a.lang == b.lang && a.hint == b.hint;
}

// Returns the first element child with that local name, whatever its namespace, or nullptr when
// there is none.
xmlNodePtr firstChild(xmlNodePtr n, const char* name)
{
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && localName(c) == QLatin1String(name))
            return c;
    return nullptr;
}

// Any element, comment or processing-instruction child counts as markup. A node holding only text
// may therefore be overwritten by setPlainText.
bool holdsMarkup(const xmlNode* n)
{
    for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE || c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE)
            return true;
    return false;
}

QString shortText(const QString& s)
{
    const QString t = s.simplified();
    // Text longer than 40 characters after simplifying becomes its first 37 plus "...", 40 in all;
    // for example 50 characters shrink to 40. Shorter text is returned as is.
    return t.size() > 40 ? t.left(37) + QStringLiteral("...") : t;
}

// An element's start tag as a message names it: <sense xml:id="s2" n="2">.
QString tagOf(const xmlNode* n)
{
    QString s = QLatin1Char('<') + localName(n);
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        // xmlNodeListGetString allocates the value, so it is freed once it has been appended.
        xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
        s += QLatin1Char(' ') + (a->ns && a->ns->prefix ? fromXmlChar(a->ns->prefix) + QLatin1Char(':') : QString())
             + fromXmlChar(a->name) + QStringLiteral("=\"") + fromXmlChar(v) + QLatin1Char('"');
        xmlFree(v);
    }
    return s + QLatin1Char('>');
}

// An element with the start of its text: <def xml:lang="en"> "text".
QString named(const XmlNode& n)
{
    const QString t = shortText(n.text());
    return t.isEmpty() ? tagOf(n.raw()) : tagOf(n.raw()) + QStringLiteral(" \"") + t + QLatin1Char('"');
}

// The text of n as a card edit gives it; false (and n unchanged) when n holds markup that the
// plain text would replace.
bool setPlainText(xmlNodePtr n, const QString& text)
{
    if (holdsMarkup(n))
        return false;
    // The content is cleared first, then the text is added with xmlNodeAddContent, so an "&" or
    // "<" in it stays text and does not become markup.
    xmlNodeSetContent(n, nullptr);
    const QByteArray utf8 = text.toUtf8();
    xmlNodeAddContent(n, BAD_CAST utf8.constData());
    return true;
}

xmlNodePtr newChild(xmlNodePtr parent, const char* name, const char* type)
{
    // The new element has no namespace and is appended as the parent's last child.
    xmlNodePtr c = xmlNewDocNode(parent->doc, nullptr, BAD_CAST name, nullptr);
    if (type)
        xmlSetProp(c, BAD_CAST "type", BAD_CAST type);
    xmlAddChild(parent, c);
    return c;
}

class CardsBack {
public:
    CardsBack(const QString& span, const QList<SenseCard>& cards) : cards_(cards)
    {
        // On a parse error senses_ and items_ stay empty, and run reports the error instead of
        // working on them.
        doc_ = parseSenses(span);
        if (doc_.hasParseError())
            return;
        senses_ = readSenseNodes(doc_);
        // Items are numbered across all senses in document order, the same numbering
        // cardsFromSenses gives as origin, so cards_[k].origin indexes items_ and senseOf_.
        for (int s = 0; s < senses_.size(); ++s)
            for (const XmlNode& item : senses_.at(s).items) {
                items_ << item;
                senseOf_ << s;
            }
    }

    ReturnedSenses run(const QString& span)
    {
        ReturnedSenses r;
        if (doc_.hasParseError()) {
            r.refusal = QStringLiteral("The senses of the entry are not well-formed (%1), so the cards cannot be put back.")
                            .arg(parseError(doc_));
            return r;
        }
        // The cards are compared with the ones the span itself yields. When nothing differs, the
        // span goes back untouched and changed stays false.
        if (!cardsChanged(loadedCards(), cards_)) {
            r.senses = span;
            return r;
        }
        makeGroups();
        // Both kinds of loss are gathered before any refusal, so the message names all of them at
        // once.
        QStringList lost = droppedSenses();
        lost << applyEdits();
        if (!lost.isEmpty()) {
            r.refusal = QStringLiteral("Returning the cards would lose what they do not show: %1. Make this change in the "
                                       "entry's XML instead.")
                            .arg(lost.join(QStringLiteral("; ")));
            return r;
        }
        if (!homesInOrder()) {
            r.refusal = QStringLiteral("The cards put nested senses in another order, which cannot be written back without "
                                       "moving what those senses hold. Put the cards back in their order, or move the senses "
                                       "in the entry's XML.");
            return r;
        }
        place();
        // The document element is the <r> wrapper added by parseSenses; its three-character start
        // tag and four-character end tag are cut off.
        QString out = doc_.documentElement().xml();
        out.remove(0, 3);      // "<r>"
        out.chop(4);           // "</r>"
        r.senses = out;
        r.changed = true;
        return r;
    }

    QList<SenseCard> loadedCards() const
    {
        // Rebuilt from the nodes as loaded: each card gets the colour of its sense index and
        // origin set to its own index, matching what cardsFromSenses gives for the same span apart
        // from left.
        QList<SenseCard> l;
        for (int i = 0; i < items_.size(); ++i) {
            SenseCard c = cardOf(items_.at(i));
            c.colour = senseColour(senseOf_.at(i));
            c.origin = i;
            l << c;
        }
        return l;
    }

private:
    struct Group {
        // Indexes into cards_, consecutive and in card order.
        QList<int> cards;
        int home = -1;               // the sense it is written into, -1: a new sense
        xmlNodePtr sense = nullptr;  // where its items went
        QList<xmlNodePtr> nodes;     // its items in card order
    };

    // -1 marks a new card, and an origin beyond items_ is treated as new as well.
    bool hasOrigin(const SenseCard& c) const { return c.origin >= 0 && c.origin < items_.size(); }

    // Runs of one colour are senses; a run goes back into the first sense one of its cards came
    // from that no earlier run took.
    void makeGroups()
    {
        QSet<int> claimed;
        for (int i = 0; i < cards_.size(); ++i) {
            // A group starts at every colour change. For example colours A A B A give three
            // groups, because the second A run does not touch the first.
            if (i == 0 || cards_.at(i).colour != cards_.at(i - 1).colour)
                groups_.append(Group());
            groups_.last().cards << i;
        }
        // Of the senses a run's cards came from, the first that holds more than its items
        // (an id, a note, …) takes it, so that merging senses keeps that one.
        for (Group& g : groups_) {
            int first = -1;
            for (int c : g.cards) {
                if (!hasOrigin(cards_.at(c)))
                    continue;
                const int s = senseOf_.at(cards_.at(c).origin);
                // A sense already taken by an earlier run is skipped, so two runs never write into
                // the same sense.
                if (claimed.contains(s))
                    continue;
                if (first < 0)
                    first = s;
                // Trace: a run whose cards come from senses 3 and then 5, where 3 holds only its
                // items and 5 has an xml:id, gets home 5. If neither held more, the home would be
                // 3.
                if (!lossOf(s).isEmpty()) {
                    first = s;
                    break;
                }
            }
            g.home = first;
            if (first >= 0)
                claimed.insert(first);
        }
        // A sense no run claimed is dropped even when its items moved to another run. A sense with
        // no items is never dropped.
        for (int s = 0; s < senses_.size(); ++s)
            if (!claimed.contains(s) && !senses_.at(s).items.isEmpty())
                dropped_ << s;
    }

    // What sense s holds besides its items; empty when it may go once its items are gone.
    QString lossOf(int s) const
    {
        const XmlNode sense = senses_.at(s).sense;
        QStringList held;
        // Counted as held: elements that are not among the items (a nested sense, a note),
        // non-blank text, and comments.
        for (xmlNodePtr c = sense.raw()->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE && !senses_.at(s).items.contains(doc_.nodeFor(c)))
                held << QLatin1Char('<') + localName(c) + QLatin1Char('>');
            else if (c->type == XML_TEXT_NODE && !doc_.nodeFor(c).text().trimmed().isEmpty())
                held << QStringLiteral("the text \"%1\"").arg(shortText(doc_.nodeFor(c).text()));
            else if (c->type == XML_COMMENT_NODE)
                held << QStringLiteral("a comment");
        }
        held.removeDuplicates();
        // A number goes with the sense it numbered; an id or anything else may be referred to.
        bool attributes = false;
        // Any namespaced attribute, xml:id included, or any attribute other than n sets the flag.
        // A sense with only n="2" and its items therefore gives an empty string.
        for (const xmlAttr* a = sense.raw()->properties; a; a = a->next)
            attributes = attributes || a->ns || fromXmlChar(a->name) != QLatin1String("n");
        const QString tag = tagOf(sense.raw());
        if (!attributes && held.isEmpty())
            return QString();
        return held.isEmpty() ? QStringLiteral("the sense %1").arg(tag)
                              : QStringLiteral("the sense %1 with %2").arg(tag, held.join(QStringLiteral(", ")));
    }

    // A sense none of whose cards is left goes, unless it holds more than the cards showed.
    QStringList droppedSenses() const
    {
        QStringList lost;
        for (int s : dropped_)
            if (const QString l = lossOf(s); !l.isEmpty())
                lost << l;
        return lost;
    }

    // Writes what each card changed into the item it came from.
    QStringList applyEdits()
    {
        QStringList lost;
        // Only cards with an origin are edited here; new cards are built from cardMarkup later, in
        // nodeFor.
        for (const SenseCard& now : cards_) {
            if (!hasOrigin(now))
                continue;
            const XmlNode item = items_.at(now.origin);
            const SenseCard was = cardOf(item);
            // was is read from the item as it stands, so an unchanged card writes nothing and the
            // parts of the item the card does not show stay as they are.
            if (sameItem(was, now))
                continue;
            xmlNodePtr n = item.raw();
            auto text = [&](xmlNodePtr target) {
                if (!setPlainText(target, now.text))
                    lost << QStringLiteral("the markup in %1").arg(named(doc_.nodeFor(target)));
            };
            auto lang = [&](xmlNodePtr target) { setAttVal(doc_.nodeFor(target), QStringLiteral("xml:lang"), now.lang.trimmed(), true); };
            auto textAndLang = [&](xmlNodePtr target) {
                if (was.text != now.text)
                    text(target);
                if (was.lang != now.lang)
                    lang(target);
            };
            switch (now.kind) {
            case CardKind::Example:
                // Example cards hold only the target attribute, written directly; no language is
                // written for them.
                xmlSetProp(n, BAD_CAST "target", BAD_CAST now.text.toUtf8().constData());
                break;
            case CardKind::Definition:
            case CardKind::Domain:
                textAndLang(n);
                break;
            case CardKind::Arguments: {
                // Arguments text lives in the first gram child; a gram with type="arguments" is
                // created when there is none.
                xmlNodePtr gram = firstChild(n, "gram");
                textAndLang(gram ? gram : newChild(n, "gram", "arguments"));
                break;
            }
            case CardKind::Translation: {
                if (was.text != now.text) {
                    xmlNodePtr quote = firstChild(n, "quote");
                    text(quote ? quote : newChild(n, "quote", nullptr));
                }
                // A translation's language goes on the cit itself, not on its quote.
                if (was.lang != now.lang)
                    lang(n);
                if (was.hint != now.hint) {
                    xmlNodePtr usg = firstChild(n, "usg");
                    // An emptied hint removes the usg, unless the usg holds markup, which is then
                    // reported as lost.
                    if (now.hint.trimmed().isEmpty() && usg) {
                        if (holdsMarkup(usg))
                            lost << QStringLiteral("the markup in %1").arg(named(doc_.nodeFor(usg)));
                        else
                            removeNode(doc_.nodeFor(usg));
                    } else if (!now.hint.trimmed().isEmpty()) {
                        const QString hint = now.hint;
                        if (!setPlainText(usg ? usg : newChild(n, "usg", "hint"), hint))
                            lost << QStringLiteral("the markup in %1").arg(named(doc_.nodeFor(usg)));
                    }
                }
                break;
            }
            }
        }
        return lost;
    }

    // The senses kept, in the order of the cards: siblings may change places; nested senses
    // cannot without carrying what they hold elsewhere.
    bool homesInOrder()
    {
        // wanted holds the homes in card order, and inDocument holds the same nodes in the order
        // readSenseNodes found them. Equal lists mean no sense has to move.
        QList<xmlNodePtr> wanted;
        for (const Group& g : groups_)
            if (g.home >= 0)
                wanted << senses_.at(g.home).sense.raw();
        QList<xmlNodePtr> inDocument;
        for (const SenseNodes& s : senses_)
            if (wanted.contains(s.sense.raw()))
                inDocument << s.sense.raw();
        if (wanted == inDocument)
            return true;
        // Trace: homes 2 and 1, both children of <r>, give reorder_ [sense 2, sense 1]. If sense 2
        // were nested inside sense 1, their parents would differ and the cards are refused.
        for (xmlNodePtr s : wanted)
            if (s->parent != wanted.first()->parent)
                return false;
        reorder_ = wanted;
        return true;
    }

    // Puts nodes into the places of the given nodes (in document order), one each.
    static void fillSlots(const QList<xmlNodePtr>& places, const QList<xmlNodePtr>& nodes)
    {
        // A comment marks each place before anything moves, so unlinking a node that is itself a
        // place does not lose its position. The j-th mark is then replaced by the j-th node and
        // freed, so nodes needs at least as many entries as places.
        QList<xmlNodePtr> marks;
        for (xmlNodePtr s : places) {
            xmlNodePtr mark = xmlNewDocComment(s->doc, BAD_CAST "slot");
            xmlAddPrevSibling(s, mark);
            marks << mark;
        }
        for (xmlNodePtr n : nodes)
            if (n->parent)
                xmlUnlinkNode(n);
        for (int j = 0; j < marks.size(); ++j) {
            xmlReplaceNode(marks.at(j), nodes.at(j));
            xmlFreeNode(marks.at(j));
        }
    }

    // A new card is written as markup, parsed on its own and deep-copied into doc_, so the node
    // belongs to doc_. nullptr comes back when the markup holds no element, and place skips it.
    xmlNodePtr nodeFor(const SenseCard& c)
    {
        if (hasOrigin(c))
            return items_.at(c.origin).raw();
        const XmlDocument one = parseSenses(cardMarkup(c));
        for (xmlNodePtr e = one.documentElement().raw()->children; e; e = e->next)
            if (e->type == XML_ELEMENT_NODE)
                return xmlDocCopyNode(e, doc_.raw(), 1);
        return nullptr;
    }

    // Where new items of a sense go when none of its own is left: before its nested senses.
    static void appendItem(xmlNodePtr sense, xmlNodePtr item)
    {
        for (xmlNodePtr c = sense->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && localName(c) == QLatin1String("sense")) {
                xmlAddPrevSibling(c, item);
                return;
            }
        xmlAddChild(sense, item);
    }

    void place()
    {
        // Sense order is fixed first, from the document positions the senses had when parsed.
        if (!reorder_.isEmpty()) {
            QList<xmlNodePtr> places;
            for (const SenseNodes& s : senses_)
                if (reorder_.contains(s.sense.raw()))
                    places << s.sense.raw();
            fillSlots(places, reorder_);
        }
        QSet<int> used;
        for (const SenseCard& c : cards_)
            if (hasOrigin(c))
                used.insert(c.origin);
        // Every card's node is fetched before items move, so an item taken from another sense is
        // simply unlinked from its old place when it is inserted.
        for (Group& g : groups_)
            for (int c : g.cards)
                if (xmlNodePtr n = nodeFor(cards_.at(c)))
                    g.nodes << n;
        for (Group& g : groups_) {
            if (g.home < 0)
                continue;
            const QList<xmlNodePtr>& nodes = g.nodes;
            g.sense = senses_.at(g.home).sense.raw();
            // The items this sense keeps mark the places its items go to, in card order.
            QList<xmlNodePtr> places;
            for (const XmlNode& item : senses_.at(g.home).items)
                if (nodes.contains(item.raw()))
                    places << item.raw();
            // Trace: the home holds A, B, C and the run's nodes are C, X, A, with X from another
            // sense. The places are A and C, which are filled with C and X; A then moves to just
            // after X, and B goes later if no card uses it.
            fillSlots(places, nodes.mid(0, places.size()));
            xmlNodePtr after = places.isEmpty() ? nullptr : nodes.at(places.size() - 1);
            for (int j = int(places.size()); j < nodes.size(); ++j) {
                if (nodes.at(j)->parent)
                    xmlUnlinkNode(nodes.at(j));
                if (after)
                    xmlAddNextSibling(after, nodes.at(j));
                else
                    appendItem(g.sense, nodes.at(j));
                after = nodes.at(j);
            }
        }
        for (int k = 0; k < groups_.size(); ++k) {
            Group& g = groups_[k];
            if (g.home >= 0)
                continue;
            // A new sense goes after the previous group's sense. Group 0 goes before the first
            // home sense, or at the end of the span when no group has a home.
            g.sense = xmlNewDocNode(doc_.raw(), nullptr, BAD_CAST "sense", nullptr);
            if (k > 0) {
                xmlAddNextSibling(groups_.at(k - 1).sense, g.sense);
            } else {
                xmlNodePtr next = nullptr;
                for (const Group& h : groups_)
                    if (h.home >= 0 && !next)
                        next = senses_.at(h.home).sense.raw();
                if (next)
                    xmlAddPrevSibling(next, g.sense);
                else
                    xmlAddChild(doc_.documentElement().raw(), g.sense);
            }
            for (xmlNodePtr n : g.nodes) {
                if (n->parent)
                    xmlUnlinkNode(n);
                xmlAddChild(g.sense, n);
            }
        }
        // Items that no card refers to are removed; this is how a deleted card's item goes.
        for (int i = 0; i < items_.size(); ++i)
            if (!used.contains(i))
                removeNode(items_.at(i));
        // Dropped senses go last, after their surviving items have moved elsewhere. Those holding
        // more than their items were already refused.
        for (int s : dropped_)
            removeNode(senses_.at(s).sense);
    }

    QList<SenseCard> cards_;
    XmlDocument doc_;
    QList<SenseNodes> senses_;
    XmlNodeList items_;
    QList<int> senseOf_;
    QList<Group> groups_;
    QList<int> dropped_;
    QList<xmlNodePtr> reorder_;
};

} // namespace

// Compared position by position: origin and the written fields must match. For each pair of
// neighbours, whether their colours are equal must also match, so recolouring a whole sense is no
// change while moving a sense boundary is one. left is never compared.
bool cardsChanged(const QList<SenseCard>& loaded, const QList<SenseCard>& cards)
{
    if (loaded.size() != cards.size())
        return true;
    for (int i = 0; i < cards.size(); ++i) {
        if (cards.at(i).origin != loaded.at(i).origin || !sameItem(cards.at(i), loaded.at(i)))
            return true;
        if (i > 0 && (cards.at(i).colour == cards.at(i - 1).colour) != (loaded.at(i).colour == loaded.at(i - 1).colour))
            return true;
    }
    return false;
}

ReturnedSenses returnCards(const QString& loadedSpan, const QList<SenseCard>& cards)
{
    // loadedSpan is parsed by the constructor and is also returned as is by run when nothing
    // changed.
    return CardsBack(loadedSpan, cards).run(loadedSpan);
}
