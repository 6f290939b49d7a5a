/*
 * Fills a SavedEntry from the saved text and the profile's concordance settings.
 */
#include "savedEntry.h"

SavedEntry savedEntry(const QString& text, const Profile& profile)
{
    SavedEntry s;
    s.text = text;
    s.concordPath = profile.concordPath;
    const QString labels = profile.concordLangLabels;
    // "fa-Latn, en, de" gives "fa-Latn" and "en, de"; with no comma the whole trimmed value is the
    // romanisation language.
    const qsizetype comma = labels.indexOf(QLatin1Char(','));
    s.romanisationLang = (comma < 0 ? labels : labels.left(comma)).trimmed();
    s.otherLangs = comma < 0 ? QString() : labels.mid(comma + 1).trimmed();
    return s;
}
