#pragma once
// The change record an entry is stamped with when it is saved: who, when and, optionally, an
// editorial status. A record gets at most one identical change record per user, day and status.
#include <QString>

// The status box's items; "(status)" records a change without a status, "(no status)" none.
inline const QString statusWithoutValue = QStringLiteral("(status)");
inline const QString statusNone = QStringLiteral("(no status)");

// The default change record template (the profile's respString) is defaultRespString() of the
// profile.
#include "profile.h"

// The change record for template, status, user id and day (year_month_day): "{date}" and "{who}"
// filled in, and for a real status a status feature before "</fs>".
QString changeRecord(const QString& templ, const QString& status, const QString& user, const QString& today);

// The name of the entry's first element (declarations, comments and processing instructions
// skipped); empty when there is none.
QString rootElementName(const QString& text);

// Inserts the change record into text before the closing tag of the root element (searched in
// the last 20 lines, from the end). Returns the record when it is (or already was) in the text,
// empty when nothing applies: flag off, blank status or "(no status)", a teiHeader, or no closing
// tag found. editingPage: the "XML" or "Lines" page is active (otherwise the text is left alone).
QString addStatus(bool flag, const QString& templ, QString& text, const QString& status, const QString& user,
                  const QString& today, bool editingPage = true);
