#pragma once
// Fonts for text that mixes Latin and Arabic script (Persian entries, transliterations). The
// common Latin fonts carry small Arabic glyphs of their own, so Persian drawn in them is about two
// thirds the height of the Latin text around it; Arabic-script runs get a font made for the
// script instead, scaled to the Latin text's size.
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

// Letters, marks and presentation forms of the Arabic script (Persian and Urdu letters included).
bool isArabicScript(QChar c);

// The font for Arabic-script runs beside text in latin: Noto Naskh Arabic (or Noto Sans Arabic),
// sized so that an alef stands as tall as the Latin "l".
QFont arabicScriptFont(const QFont& latin);

// The stretches of text that are Arabic script, as format ranges carrying arabicScriptFont(latin).
// Zero-width (non-)joiners inside a run belong to it, so the letters around them are shaped
// together.
QList<QTextLayout::FormatRange> arabicScriptRanges(const QString& text, const QFont& latin);

// The line pitch for text in latin with Arabic-script runs in arabicScriptFont(latin): the
// taller of the two scripts' ink above and below the baseline.
int mixedLineSpacing(const QFont& latin);

// A font for fields and lists that hold both scripts: Noto Sans, then Noto Sans Arabic for what
// the first has no glyph for, at base's size.
QFont mixedScriptFont(const QFont& base);

// Gives line edits, combo boxes and list views of the application mixedScriptFont: query fields
// and result lists hold Persian as often as Latin text.
void useMixedScriptFontsForFields();
