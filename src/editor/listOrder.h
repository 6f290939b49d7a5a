#pragma once
// The "Sorted" box of the result list: sorted display and back to the order the items came in.
#include "strlist.h"

// On: numbers every item by its present position (its tso's i10) and sorts the list in the
// alphabet of languageLabel (the dictionary's main language; later additions go to their sorted
// place). Off: the list stops sorting and the numbered items go back to their numbered order;
// items that came while it was sorted follow them in their present order.
void setListSorted(StrList& lb, bool on, const QString& languageLabel = QString());
