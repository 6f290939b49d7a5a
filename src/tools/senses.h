#pragma once
// The sense editor's model: the items of an entry's senses (translations, arguments, domain
// labels, definitions, example pointers) as coloured cards, where a run of neighbouring cards
// of one colour is one sense; reading them from markup, writing them back, and preparing and
// filling in translations into another language.
#include "xmldom.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum class CardKind { Translation = 1, Arguments = 2, Domain = 3, Definition = 4, Example = 5 };

struct SenseCard {
    CardKind kind = CardKind::Translation;
    QString text;
    QString lang;    // kinds 1 to 4
    QString hint;    // translations only
    QColor colour;
    int left = -1;   // the left position a loaded card asks for
    int origin = -1; // the item of the loaded senses this card was read from (-1: a new card)
};

// The senses of a span parsed as "<r>" + span + "</r>" (the prefix tei bound), and per sense the
// children the cards show, in document order. The items numbered across all senses in this order
// are the cards' origins.
struct SenseNodes {
    XmlNode sense;
    XmlNodeList items;
};
XmlDocument parseSenses(const QString& span);
QList<SenseNodes> readSenseNodes(const XmlDocument& doc);
// The card an item reads as (kind, text, language, hint; no colour, position or origin).
SenseCard cardOf(const XmlNode& item);
// The markup createSenses writes for one card, CR LF after each line.
QString cardMarkup(const SenseCard& c);

// Palette colour i of the senses; every sense after the fifteenth differs from its neighbours.
QColor senseColour(int i);
// " Trans. ", " Args. ", " Domain ", " Def. ", " Example ".
QString cardLabel(CardKind kind);
bool hasLanguage(CardKind kind);

// The span from the first "<sense" to the end of the last "</sense>"; empty when either is
// missing.
QString sensesSpan(const QString& entry);
// entry with that span replaced by senses; empty when the entry has no such span.
QString replaceSenses(const QString& entry, const QString& senses);

// The cards of every sense in s (nested ones too), sense k in palette colour k, its cards at
// left 10, 25, 40 …
QList<SenseCard> cardsFromSenses(const QString& s);
// The senses markup of the cards in their order: a new sense wherever the colour changes.
QString createSenses(const QList<SenseCard>& cards);

// The left position of a new card: left, or 20 × n + 20 when left is negative; a piece
// "language=left" of langPoss whose trimmed text starts with lang overrides it (the last one
// wins; a piece without a number gives -1).
int cardLeft(int left, int n, const QString& lang, const QStringList& langPoss);

// The senses with a "transOf(…)" translation in lang added to every sense that has fewer
// translations in lang than in other languages, one per translation in another language.
QString addTranslationsFor(const QString& senses, const QString& lang);
// The cards with the translations of addTranslationsFor added; every card already there keeps
// its origin, the added ones are new.
QList<SenseCard> withTranslationsFor(const QList<SenseCard>& cards, const QString& lang);
// A card text "transOf(word)" looked up: "[" + the hits joined by "," + "]"; other texts stay.
// lookup gets the word and returns the hits, each preceded by CR LF.
QString autoTranslated(const QString& text, const std::function<QString(const QString&)>& lookup);
// The alternatives of a card text "[a,b,c]", one per line.
QStringList itemSelectorLines(const QString& text);
