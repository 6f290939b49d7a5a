#pragma once
// Putting edited sense cards back into the senses they were read from. Every card remembers the
// item it came from, so the senses are changed in place: each keeps its attributes (xml:id, n, …)
// and everything the cards do not show (notes, cross-references, nested senses, text between
// the items), an item keeps what its card does not show (its type, ids, other children), and
// only what the cards changed is written. A sense whose cards all went elsewhere goes too when
// it held nothing but its number. Where nothing may be lost otherwise, the cards are refused
// with a reason that names what would be lost.
#include "senses.h"

struct ReturnedSenses {
    QString senses;   // the markup to put in place of the span the cards were read from
    QString refusal;  // not empty: nothing may be written, and why
    bool changed = false;
};

// The senses of loadedSpan with the cards put back.
ReturnedSenses returnCards(const QString& loadedSpan, const QList<SenseCard>& cards);

// Whether the cards differ from the ones loaded: an item changed, added, removed, moved or
// regrouped. Where a card stands on screen does not count.
bool cardsChanged(const QList<SenseCard>& loaded, const QList<SenseCard>& cards);
