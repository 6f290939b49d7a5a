#pragma once
// DMG romanisation as lexicographers paste it from printed sources, made ready for the
// conversions to Arabic and Persian script: capitals, the several signs typed for ʿain and
// hamza, and the Arabic word endings and proclitics the letter rules alone get wrong.
#include <QString>

// Marks the Arabic preparation leaves for the letter rules (private-use characters, never in
// real text): a proclitic joined to its word, a final alif maqṣūra, and the lām of the article
// after li- (which drops the article's alef).
inline constexpr char16_t kDmgJoin = 0xE000;
inline constexpr char16_t kDmgAlefMaqsura = 0xE001;
inline constexpr char16_t kDmgArticleLam = 0xE002;

// s with small letters (text inside <…> stays as it is), ʿain typed as ʿ ‘ ` ʻ written ain and
// hamza typed as ʾ ’ ' ʼ written hamza.
QString foldDmg(const QString& s, QChar ain, QChar hamza);

// Whether s is DMG in the strict sense: long vowels marked (ā ī ū), the DMG's own ʿ ʾ, or a
// proclitic joined by a hyphen (bi-, li-, wa-, fa-, ka-). Such text writes a final short vowel
// only as a case ending, which the script leaves out.
bool isMarkedDmg(const QString& s);

// Arabic words as the letter rules read them (s folded already): proclitics joined to their
// word, the article after them, tāʾ marbūṭa (final -a, -atu/-ati/-ata, -at before an article,
// -atan), tanwīn -an after a double consonant, a consonant cluster or a long vowel, the endings
// -un/-in after a hyphen dropped, a final short -i dropped in marked DMG, and the particles
// that end in alif maqṣūra.
QString prepareArabicDmg(const QString& s, bool markedDmg);

// Persian words as the letter rules read them (s folded already, hamza as '): the article
// elided after a vowel and before sun letters, Allāh and the names compounded with it,
// diphthongs, b. for ibn, alif maqṣūra (written ی), no letter for the ezafe after ī, and short
// vowels inside a word (i, u) left unwritten like e and o.
QString preparePersianDmg(const QString& s);

// The seat of an Arabic hamza between the sounds before and after it: each is a vowel
// a i u ā ī ū (e and o count as i and u), 'y' for the consonant y, 'c' for another consonant or
// none. atStart: the first sound of a word; atEnd: nothing follows in the word.
QChar arabicHamzaSeat(QChar before, QChar after, bool atStart, bool atEnd);

// The output of the script-to-DMG letter rules made readable (arabic: of the Arabic rules):
// ʾ and ʿ for the hamza and ʿain codes, the article as al- (wa-l- after wa), an alef that only
// carries the first vowel as a, y and w between consonants (and after the last one) as the long
// vowels ī and ū, and the Arabic final ى as á (alif maqṣūra), so that the text reads as DMG
// and converts back to the same letters.
QString readableDmg(const QString& rules, bool arabic);
