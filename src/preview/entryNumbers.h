#pragma once
// Element numbers of a previewed entry: every element carries its number in document order in
// the attribute "cnt", so a link in the rendered page can name the element it came from and the
// XML editor can select it.
#include <QString>

// text with every element numbered "0", "1", … in document order; text as it is when it does
// not parse.
QString addNodeNumbers(const QString& text);
// text with every element numbered n (a record shown in place of the pointer numbered n);
// text as it is when it does not parse.
QString addCntIDs2Numbers(const QString& text, int n);

// Where element number n of an entry text is: from the "<" of its start tag to the ">" of its
// end tag (or of its empty tag). Comments, processing instructions, declarations and CDATA are
// not elements. length 0 when there is no such element.
struct ElementSpan {
    int start = -1;
    int length = 0;
    bool found() const { return length > 0; }
};
ElementSpan elementOfNumber(const QString& text, int n);
