#pragma once
// Caret commands of the XML editors: select the element at the caret, close the open element,
// select the tag at the caret, unfold empty elements. They work on any CaretEdit.
#include "caretedit.h"

// Selects the element enclosing the caret, from the "<" of its start tag to the ">" of its end
// tag. Nothing happens when either is missing.
void selectActElement(CaretEdit& editor);
// Inserts the end tag of the element open at the caret; the caret stays before it. Nothing
// happens when no element is open.
void syn_insert_end_tag(CaretEdit& editor);
// Selects the empty-element tag, or the element up to its first end tag, whose "<" is the
// nearest before the caret (end tags are skipped).
void syn_selectActTag(CaretEdit& editor);
// Applies unfoldEmptyTags with content to the whole text of the editor.
void unfoldEmptyTags_(CaretEdit& editor, const QString& content);
