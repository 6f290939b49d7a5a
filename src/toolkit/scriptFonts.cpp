/*
 * Finds and sizes an Arabic-script font to match a given Latin font, marks the Arabic-script runs
 * in text with it, and works out line spacing for lines that mix both scripts. arabicScriptFont is
 * the core: the other functions call it, and it caches its results by the Latin font's key.
 * Families come from Noto candidates through installed.
 */
#include "scriptFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QtMath>

namespace {

bool isJoinControl(QChar c) { return c.unicode() == 0x200C || c.unicode() == 0x200D; }

// The first of the families that is installed; the first one when none is (Qt then picks a
// fallback itself).
QString installed(const QStringList& families)
{
    const QStringList all = QFontDatabase::families();
    for (const QString& f : families) {
        if (all.contains(f))
            return f;
    }
    return families.first();
}

} // namespace

bool isArabicScript(QChar c)
{
    const char16_t u = c.unicode();
    // Arabic and Arabic Supplement, Arabic Extended (0870–08FF), and Presentation Forms A and B.
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0x0870 && u <= 0x08FF)
           || (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

QFont arabicScriptFont(const QFont& latin)
{
    // A QFont key covers family, size, weight and style, so every Latin size gets its own entry.
    static QHash<QString, QFont> cache;
    const QString key = latin.key();
    const auto hit = cache.constFind(key);
    if (hit != cache.constEnd())
        return *hit;
    static const QString family = installed({QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Sans Arabic")});
    QFont ar(family);
    ar.setWeight(latin.weight());
    ar.setItalic(latin.italic());
    // Qt reports a point size of -1 for a font set in pixels, so the Arabic font keeps the same
    // unit.
    const bool pixels = latin.pointSizeF() <= 0;
    if (pixels)
        ar.setPixelSize(latin.pixelSize());
    else
        ar.setPointSizeF(latin.pointSizeF());
    // For example, an "l" 10 px tall and an alef 7 px tall give a scale of 1.43; an alef of 5 px
    // would give 2.0, which is capped at 1.6, and an alef of 12 px would give 0.83, which is
    // raised to 1.0.
    const qreal l = QFontMetricsF(latin).tightBoundingRect(QStringLiteral("l")).height();
    const qreal alef = QFontMetricsF(ar).tightBoundingRect(QString(QChar(0x0627))).height();
    // Only ever larger, and within reason: a font without either glyph keeps the Latin size.
    const qreal scale = (l > 0 && alef > 0) ? qBound(1.0, l / alef, 1.6) : 1.0;
    if (pixels)
        ar.setPixelSize(qRound(latin.pixelSize() * scale));
    else
        ar.setPointSizeF(latin.pointSizeF() * scale);
    cache.insert(key, ar);
    return ar;
}

QList<QTextLayout::FormatRange> arabicScriptRanges(const QString& text, const QFont& latin)
{
    QList<QTextLayout::FormatRange> out;
    QTextCharFormat fmt;
    const QFont ar = arabicScriptFont(latin);
    fmt.setFontFamilies({ar.family()});
    // The format carries the size in the same unit as the font.
    if (ar.pointSizeF() > 0)
        fmt.setFontPointSize(ar.pointSizeF());
    else
        fmt.setProperty(QTextFormat::FontPixelSize, ar.pixelSize());
    int i = 0;
    while (i < text.size()) {
        if (!isArabicScript(text[i])) {
            ++i;
            continue;
        }
        // A joiner or non-joiner extends the run only when an Arabic-script letter follows it, so
        // one at the end of the run or before Latin text is left out of the range.
        int end = i + 1;
        while (end < text.size() && (isArabicScript(text[end]) || (isJoinControl(text[end]) && end + 1 < text.size()
                                                                   && isArabicScript(text[end + 1]))))
            ++end;
        out.append({i, end - i, fmt});
        i = end;
    }
    return out;
}

int mixedLineSpacing(const QFont& latin)
{
    const QFontMetricsF lm(latin);
    // tall letters with marks above and letters that reach far below the line
    const QRectF ink = QFontMetricsF(arabicScriptFont(latin)).tightBoundingRect(QString::fromUtf8("\u0622\u0644\u06AF\u06CC\u0686\u064E\u0650"));
    // tightBoundingRect has negative y above the baseline, so -top is the height of the ink above
    // it.
    const qreal above = qMax(lm.ascent(), -ink.top());
    const qreal below = qMax(lm.descent(), ink.bottom());
    // Rounded up so that the lines never stand closer together than the ink.
    return qCeil(above + below + lm.leading());
}

QFont mixedScriptFont(const QFont& base)
{
    QFont f = base;
    // The first family covers Latin (Noto Sans if installed, otherwise the base family); the
    // second is the fallback for Arabic glyphs.
    f.setFamilies({installed({QStringLiteral("Noto Sans"), base.family()}),
                   installed({QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Naskh Arabic")})});
    return f;
}

void useMixedScriptFontsForFields()
{
    const QFont f = mixedScriptFont(QApplication::font());
    for (const char* cls : {"QLineEdit", "QComboBox", "QListView"})
        QApplication::setFont(f, cls);
}
