/*
 * Formats either the local clock or a given QDateTime with fixed toString patterns through one
 * shared helper. The functions differ only in which fields they include and in their separators,
 * which are underscores, hyphens, colons, a space or a literal T.
 */
#include "timeutil.h"

namespace {
QString fmt(const QDateTime& dt, const char* pattern) { return dt.toString(QLatin1String(pattern)); }
QDateTime now() { return QDateTime::currentDateTime(); }
} // namespace

QString NormalizedNow() { return fmt(now(), "yyyy_MM_dd_HH_mm_ss"); }
QString NormalizedNow_iso() { return NormalizedDTISO(now()); }
QString NormalizedDTISO(const QDateTime& dt) { return fmt(dt, "yyyy-MM-dd'T'HH:mm:ss"); }
QString normalizedNow1() { return fmt(now(), "yyyy-MM-dd HH:mm:ss"); }
QString normalizedNow_() { return fmt(now(), "HH_mm_ss"); }
QString NormalizedToday() { return NormalizedDate(now()); }
QString NormalizedDate(const QDateTime& dt) { return fmt(dt, "yyyy_MM_dd"); }
QString normalizedDate_(const QDateTime& dt) { return fmt(dt, "yyyy-MM-dd"); }
