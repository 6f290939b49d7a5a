#pragma once
// The "Direct Query" page's logic: the hand-written XQuery templates of data/directQueries.xml
// (<queryTemplate label="…">query</queryTemplate> inside <queryTemplates>), in which "{dict}"
// stands for the dictionary.
#include <QString>

// The query of the queryTemplate element around offset (0-based, in text): its text content,
// trimmed, entities resolved; empty when the caret is in no such element or it does not parse.
QString directQueryAt(const QString& text, int offset);

// The sample template F2 inserts.
QString sampleDirectQuery();
