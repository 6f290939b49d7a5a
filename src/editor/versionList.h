#pragma once
// The list of older versions of a record, as the server's history answer gives it.
#include "strlist.h"

// Fills list from a version answer (<results><result type id dt/>…</results>): one line
// "id: year-month-day hour:minute:second  user" (user when the answer names one) per result with a non-blank dt, whose item object has
// s1 = type, s2 = id, s3 = dt. The list is emptied only when the answer holds results. False when
// the answer does not parse or holds none.
bool versions2LB(const QString& answer, StrList& list);
