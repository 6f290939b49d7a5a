/*
 * Checks the converters between Arabic or Persian script, the DMG transliteration and the internal
 * code that the Persian direction passes through, with and without a concordance of known words.
 * Short tables go through expectRows, which compares exact output. Words taken from printed works
 * go through expectSkeletons, which compares only the consonantal skeleton, so vowel signs and
 * shadda may differ. scriptedUi() holds the clipboard a conversion can be sent to, and it is reset
 * before each check of it.
 */
#include "scriptConversion.h"
#include "scriptedUi.h"

#include <gtest/gtest.h>

namespace {

// Holds an input and its expected output, both as UTF-16 literals.
struct Row {
    const char16_t* in;
    const char16_t* out;
};

QString q(const char16_t* s) { return QString::fromUtf16(s); }

// Runs fn on each row's input; the failure message shows the input because the rows have no names.
void expectRows(QString (*fn)(const QString&), std::initializer_list<Row> rows)
{
    for (const Row& r : rows)
        EXPECT_EQ(fn(q(r.in)), q(r.out)) << "input: " << q(r.in).toStdString();
}

} // namespace

TEST(Persian2DMG, EveryCharacterOfTheTable)
{
    // Characters outside the table come out as (?N?), with N the decimal code: q is 113, 5 is 53
    // and U+060C is 1548. Latin capitals such as IVX pass through, Arabic-Indic digits become
    // ASCII digits, and U+0640 and U+0652 give nothing.
    expectRows(persian2DMG,
               {{u" ", u" "}, {u",", u","}, {u"-", u"-"}, {u".", u"."}, {u"\u0621", u"’"}, {u"\u0623", u"’"},
                {u"\u0624", u"’"}, {u"\u0625", u"’"}, {u"\u0626", u"’"}, {u"\u0622", u"’ā"}, {u"\u0627", u"ā"},
                {u"\u0628", u"b"}, {u"\u0629", u"at"}, {u"\u062A", u"t"}, {u"\u062B", u"s\u0320"}, {u"\u062C", u"ǧ"},
                {u"\u062D", u"ḥ"}, {u"\u062E", u"ḫ"}, {u"\u062F", u"d"}, {u"\u0630", u"ẕ"}, {u"\u0631", u"r"},
                {u"\u0632", u"z"}, {u"\u0633", u"s"}, {u"\u0634", u"š"}, {u"\u0635", u"ṣ"}, {u"\u0636", u"ḍ"},
                {u"\u0637", u"ṭ"}, {u"\u0638", u"ẓ"}, {u"\u0639", u"ʕ"}, {u"\u063A", u"ġ"}, {u"\u063B", u"ḥ"},
                {u"\u0640", u""}, {u"\u0652", u""}, {u"\u0641", u"f"}, {u"\u0642", u"q"}, {u"\u0643", u"k"},
                {u"\u06A9", u"k"}, {u"\u0644", u"l"}, {u"\u0645", u"m"}, {u"\u0646", u"n"}, {u"\u0647", u"h"},
                {u"\u0648", u"w"}, {u"\u0649", u"y"}, {u"\u06CC", u"y"}, {u"\u064A", u"ī"}, {u"\u064B", u"-an"},
                {u"\u064C", u"-un"}, {u"\u064D", u"-in"}, {u"\u064E", u"a"}, {u"\u064F", u"u"}, {u"\u0650", u"i"},
                {u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669", u"0123456789"},
                {u"\u067E", u"p"}, {u"\u0686", u"č"}, {u"\u0698", u"ž"}, {u"\u06AF", u"g"}, {u"IVX", u"IVX"},
                // not in the table
                {u"q", u"(?113?)"}, {u"5", u"(?53?)"}, {u"\u060C", u"(?1548?)"}});
}

TEST(Persian2DMG, ShaddaRepeatsTheLetterEvenAfterAVowelSign)
{
    // A shadda repeats the whole transliteration of its letter, including the combining mark after
    // s. On its own it gives nothing.
    expectRows(persian2DMG, {{u"\u0628\u0651", u"bb"},
                             {u"\u062B\u0651", u"s\u0320s\u0320"},
                             // fatha stored before the shadda (canonical order) still doubles the letter
                             {u"\u0628\u064E\u0651", u"bba"},
                             {u"\u0628\u0651\u064E", u"bba"},
                             {u"\u0651", u""}});
}

TEST(Persian2DMG, ReplacementPassesInOrder)
{
    // Each row checks one rewrite that is applied after the letter-by-letter pass, named in the
    // row's comment. The rows with spaces check short words that are rewritten only between
    // blanks.
    expectRows(persian2DMG,
               {{u"\u0645\u064E\u0629", u"mat"},                  // aat -> at
                {u"\u0628\u0627\u064B", u"b-an"},                 // ā-an -> -an
                {u"\u0628\u0627\u0650", u"bi"},                   // āi -> i
                {u"\u0628\u064E\u064A", u"bay"},                  // aī -> ay
                {u"\u0628\u0627\u064A", u"bi"},                   // āī -> i
                {u"\u0628\u064E\u0627", u"bā"},                   // aā -> ā
                {u"\u0628\u0650\u064A", u"bī"},                   // iī -> ī
                {u"\u0628\u064A\u064A", u"bīy"},                  // īī -> īy
                {u"\u0628\u064A\u064E", u"bya"},                  // īa -> ya
                {u"\u0647\u0627\u06CC", u"-hā-ye "},              // hāy
                {u"\u0627\u06CC\u0631\u0627\u0646", u"irān"},      // āyrān -> irān
                {u"\u0645 \u0627\u0632 \u0645", u"m az m"},       // " āz "
                {u"\u0645 \u062F\u0631 \u0645", u"m dar m"},      // " dr "
                {u"\u0645 \u0686\u0646\u062F \u0645", u"m čand m"},
                {u"\u0645 \u0627\u06CC\u0646 \u0645", u"m in m"},
                {u"\u0628\u064F\u0648", u"bū"}});                 // uw -> ū
}

TEST(Arabic2DMG, EveryCharacterThatDiffersFromPersian)
{
    // Arabic uses its own table. Digits and the Arabic comma become ASCII, and each hamza letter
    // gives ʔ with the vowel its seat implies. The Persian-only letters lie outside the table,
    // e.g. U+067E gives (?1662?), and U+066A after a letter doubles it.
    expectRows(arabic2DMG,
               {{u"0123456789", u"0123456789"}, {u"\u060C", u","}, {u"\u0621", u"ʔ"}, {u"\u0624", u"ʔ"},
                {u"\u0626", u"ʔ"}, {u"\u0622", u"ʔā"}, {u"\u0623", u"ʔa"}, {u"\u0625", u"ʔi"},
                {u"\u0629", u"-at"}, {u"\u062B", u"ṯ"}, {u"\u062E", u"x"}, {u"\u0630", u"ḏ"}, {u"\u06CE", u"y"},
                {u"\u0628\u066A", u"bb"},
                // Persian letters are foreign here
                {u"\u067E", u"(?1662?)"}, {u"\u0686", u"(?1670?)"}, {u"\u0698", u"(?1688?)"},
                {u"\u06A9", u"(?1705?)"}, {u"\u06AF", u"(?1711?)"}, {u"\u06CC", u"(?1740?)"},
                // shared rows
                {u"\u0627\u0628\u062A\u062C\u062D\u062F\u0631\u0632\u0633\u0634", u"ābtǧḥdrzsš"},
                {u"\u0635\u0636\u0637\u0638\u0639\u063A\u0641\u0642\u0643\u0644\u0645\u0646\u0647", u"ṣḍṭẓʕġfqklmnh"},
                {u"\u0649", u"y"}, {u"\u064A", u"ī"}, {u"\u064C", u"-un"}});
}

TEST(Arabic2DMG, RealWordsAndContextRules)
{
    // Waw between consonants is a long vowel, but at the start or doubled it stays a consonant. In
    // ʔaaḥmad the a of the hamza seat and the fatha both stay, and tanwin followed by alef gives
    // -anā.
    expectRows(arabic2DMG,
               {{u"\u0646\u0648\u0631", u"nūr"},                                  // و between consonants
                {u"\u0648\u0644\u062F", u"wld"},                                  // initial و stays w
                {u"\u0642\u0648\u0651\u0629", u"qww-at"},                         // doubled و stays a consonant
                {u"\u0643\u0650\u062A\u064E\u0627\u0628", u"kitāb"},              // aā -> ā
                {u"\u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F", u"muḥammad"},
                {u"\u0628\u064E\u064A\u0652\u062A", u"bayt"},                     // aī -> ay, sukun silent
                {u"\u0623\u064E\u062D\u0652\u0645\u064E\u062F", u"ʔaaḥmad"},
                {u"\u0643\u062A\u0627\u0628\u064B\u0627", u"ktāb-anā"}});
}

TEST(FushaTrans2Arabic, ArticlesVowelsAndHamza)
{
    // Turns transliteration back into Arabic letters. The article is written with one alef and lām
    // even when assimilated, while short vowels and gemination are not written. Hamza seats follow
    // the vowel, -an becomes alef with tanwin, and ˗ becomes U+200C.
    expectRows(fusha_trans_2_arabic,
               {{u" fī š-šams", u" \u0641\u0649 \u0627\u0644\u0634\u0645\u0633"},   // assimilated article kept
                {u"kitāb", u"\u0643\u062A\u0627\u0628"},
                {u"al-kitāb", u"\u0627\u0644\u0643\u062A\u0627\u0628"},             // one alef only
                {u"aš-šams", u"\u0627\u0644\u0634\u0645\u0633"},
                {u"il-bēt", u"\u0627\u0644\u0628\u064A\u062A"},
                {u"madrasit il-balad", u"\u0645\u062F\u0631\u0633\u0629 \u0627\u0644\u0628\u0644\u062F"},
                {u"muʕallim", u"\u0645\u0639\u0644\u0645"},                         // gemination not written
                {u"kitāb-an", u"\u0643\u062A\u0627\u0628\u0627\u064B"},             // tanwin
                {u"ʔaḥmad", u"\u0623\u062D\u0645\u062F"},
                {u"ʔislām", u"\u0625\u0633\u0644\u0627\u0645"},
                {u"ʔumm", u"\u0623\u0645"},
                {u"fī", u"\u0641\u064A"},                                            // final i stays ي at the end
                {u"allāh", u"\u0627\u0644\u0644\u0647"},                        // the name, not lillāh
                {u"iḥna ", u"\u0627\u062D\u0646\u0627 "},
                {u"ʕala bāb", u"\u0639\u0644\u0649 \u0628\u0627\u0628"},
                {u"bint", u"\u0628\u0646\u062A"},
                {u"ḍṯḏẓṣṭġ", u"\u0636\u062B\u0630\u0638\u0635\u0637\u063A"},
                {u"a˗b", u"\u0627\u200C\u0628"}});
}

TEST(FushaTrans2Arabic, DecomposedInputIsRecognised)
{
    // h followed by a combining dot below is read as ḥ, so decomposed input matches the
    // precomposed letters of the rules; the doubled b is written once.
    EXPECT_EQ(fusha_trans_2_arabic(QStringLiteral("h\u0323") + QStringLiteral("ubb")), q(u"\u062D\u0628"));
}

TEST(PersTranslit2Sampa, EveryCharacterOfTheTable)
{
    // Maps DMG letters to the one-character internal code that the Persian conversion works on. ė
    // maps to nothing, ż and ḍ share D, and plain letters are unchanged.
    expectRows(ch_pers_translit_2_sampa,
               {{u"s\u0320", u"V"}, {u"ë", u"%"}, {u"ā", u"A"}, {u"č", u"C"}, {u"ė", u""}, {u"ġ", u"G"},
                {u"š", u"j"}, {u"ż", u"D"}, {u"ḍ", u"D"}, {u"ž", u"v"}, {u"ǧ", u"F"}, {u"ʕ", u"c"},
                {u"˗", u"_"}, {u"ḏ", u"P"}, {u"ẕ", u"P"}, {u"ḥ", u"H"}, {u"ḫ", u"x"}, {u"ṣ", u"S"},
                {u"ṭ", u"T"}, {u"ṯ", u"V"}, {u"ẓ", u"Z"}, {u"ậ", u"y"}, {u"ẹ", u"y"}, {u"ọ", u"O"},
                {u"′", u"X"}, {u"ī", u"i"}, {u"ū", u"u"}, {u"bard s", u"bard s"}});
}

TEST(DMG2Persian, RealWords)
{
    const struct {
        const char16_t* dmg;
        const char16_t* persian;
    } rows[] = {
        {u"ketāb", u"\u06A9\u062A\u0627\u0628"},
        {u"xāne", u"\u062E\u0627\u0646\u0647"},                               // final e is a silent heh
        {u"āb", u"\u0622\u0628"},                                             // automatic madda
        {u"īrān", u"\u0627\u06CC\u0631\u0627\u0646"},                         // carrier alef
        {u"dūst", u"\u062F\u0648\u0633\u062A"},
        {u"ketāb-e man", u"\u06A9\u062A\u0627\u0628 \u0645\u0646"},           // ezafe not written
        {u"mī-rawad", u"\u0645\u06CC\u200C\u0631\u0648\u062F"},               // prefix with ZWNJ
        {u"be-xāne", u"\u0628\u062E\u0627\u0646\u0647"},
        {u"na", u"\u0646\u0647"},
        {u"ar-raḥmān", u"\u0627\u0644\u0631\u062D\u0645\u0627\u0646"},        // assimilated article
        {u"enšāllāh", u"\u0627\u0646\u0634\u0627\u0621 \u0627\u0644\u0644\u0647"},
        {u"atan če kār", u"\u0629\u064B \u0686\u0647 \u06A9\u0627\u0631"},    // rules go on after "atan"
        {u"qor'ān", u"\u0642\u0631\u0622\u0646"},
        {u"so'āl", u"\u0633\u0624\u0627\u0644"},
        {u"pā'iz", u"\u067E\u0627\u0626\u06CC\u0632"},
        {u"<b>dar</b> xāne", u"<b>\u062F\u0631</b> \u062E\u0627\u0646\u0647"},
        {u"12, ?", u"\u0661\u0662\u060C \u061F"},
    };
    // The three empty settings give the Persian kaf and ya, as KafAndYaSettings also shows.
    for (const auto& r : rows)
        EXPECT_EQ(convertDMG2Pers(q(r.dmg), QString(), QString(), QString()), q(r.persian)) << q(r.dmg).toStdString();
}

TEST(DMG2Persian, KafAndYaSettings)
{
    // The kaf and ya settings are entity references. Given the Arabic letters, kamī is written
    // with Arabic kaf and ya, while empty settings give the Persian forms.
    const QString arabic = convertDMG2Pers(QStringLiteral("kamī"), QStringLiteral("&#x643;"), QStringLiteral("&#x64A;"), QString());
    EXPECT_EQ(arabic, q(u"\u0643\u0645\u064A"));
    EXPECT_EQ(convertDMG2Pers(QStringLiteral("kamī"), QString(), QString(), QString()), q(u"\u06A9\u0645\u06CC"));
}

TEST(DMG2Persian, OptionsOfTheSecondStage)
{
    const QString code = QStringLiteral("ketAb");
    // The five flags, in order, turn on: madda on an initial A, written short vowels (the kasra
    // for e in ketAb), a shadda for +, hamza on alef for ', and the ezafe -ye written as U+06C0
    // instead of a plain final heh. Each pair of calls differs in one flag.
    EXPECT_EQ(ch_orient_sampa_2_persian(code, {}, {}, false, true, false, false, false), q(u"\u06A9\u0650\u062A\u0627\u0628"));
    EXPECT_EQ(ch_orient_sampa_2_persian(QStringLiteral("Ab"), {}, {}, false, false, false, false, false), q(u"\u0627\u0628"));
    EXPECT_EQ(ch_orient_sampa_2_persian(QStringLiteral("Ab"), {}, {}, true, false, false, false, false), q(u"\u0622\u0628"));
    EXPECT_EQ(ch_orient_sampa_2_persian(QStringLiteral("ma+n"), {}, {}, false, false, true, false, false), q(u"\u0645\u0651\u0646"));
    EXPECT_EQ(ch_orient_sampa_2_persian(QStringLiteral("ma+n"), {}, {}, false, false, false, false, false), q(u"\u0645\u0646"));
    EXPECT_EQ(ch_orient_sampa_2_persian(QStringLiteral("xAne-ye man"), {}, {}, false, false, false, false, true),
              q(u"\u062E\u0627\u0646\u06C0 \u0645\u0646"));
    EXPECT_EQ(ch_orient_sampa_2_persian(QStringLiteral("xAne-ye man"), {}, {}, false, false, false, false, false),
              q(u"\u062E\u0627\u0646\u0647 \u0645\u0646"));
    EXPECT_EQ(ch_orient_sampa_2_persian(QStringLiteral("ta'sir"), {}, {}, false, false, false, true, false),
              q(u"\u062A\u0623\u0633\u06CC\u0631"));
}

TEST(ConcordanceConversion, Persian)
{
    // The concordance maps a script word to its DMG form. convertPers2DMG looks each word up and
    // falls back to the rules, here for bd. With a null concordance the result equals persian2DMG
    // on the whole text, and convertPersian2DMG also trims the blanks around the text.
    Concordance c;
    c.add(q(u"\u06A9\u062A\u0627\u0628"), QStringLiteral("ketāb"));
    const QString text = q(u"\u06A9\u062A\u0627\u0628 \u0628\u062F");
    EXPECT_EQ(convertPers2DMG(text, QString(), &c), QStringLiteral("ketāb bd"));
    // without a concordance every word still goes through the rules
    EXPECT_EQ(convertPers2DMG(text, QString()), QStringLiteral("ktāb bd"));
    EXPECT_EQ(convertPers2DMG(text, QString(), nullptr), persian2DMG(text));
    EXPECT_EQ(convertPersian2DMG(QStringLiteral("  ") + text + QStringLiteral(" "), QString(), &c), QStringLiteral("ketāb bd"));
}

TEST(ConcordanceConversion, ArabicRulesInOrder)
{
    Concordance c;
    c.add(q(u"\u0643\u062A\u0627\u0628"), QStringLiteral("kitāb"));
    c.add(q(u"\u064A\u0643\u062A\u0628"), QStringLiteral("yaktubu"));
    c.add(q(u"\u0627\u0628"), QStringLiteral("ab"));
    // A word not found as written is tried again with وال or ال removed (the DMG then gets wa-l-
    // or al-), with an initial ت read as ي, without a final alef (adding -an), and with أ read as
    // ا. Only then do the rules apply. The found form is returned as stored, so تكتب gives
    // yaktubu, and unmapped punctuation is marked, with ! as (?33?).
    const Row rows[] = {
        {u"\u0643\u062A\u0627\u0628", u"kitāb"},                          // the word itself
        {u"\u0648\u0627\u0644\u0643\u062A\u0627\u0628", u"wa-l-kitāb"},   // وال + word
        {u"\u0627\u0644\u0643\u062A\u0627\u0628", u"al-kitāb"},           // ال + word
        {u"\u062A\u0643\u062A\u0628", u"yaktubu"},                        // ت read as ي
        {u"\u0643\u062A\u0627\u0628\u0627", u"kitāb-an"},                 // final ا
        {u"\u0623\u0628", u"ab"},                                         // أ looked up as ا
        {u"\u0628\u064A\u062A", u"bīt"},                                  // rules only
        {u"\u0643\u062A\u0627\u0628\u060C \u0628\u064A\u062A!", u"kitāb, bīt(?33?)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(convertArabic2DMG_(&c, q(r.in), QString()), q(r.out)) << q(r.in).toStdString();
    // Without a concordance the article rule still applies, and the rest comes from the letters.
    EXPECT_EQ(convertArabic2DMG_(nullptr, q(u"\u0627\u0644\u0643\u062A\u0627\u0628"), QString()), QStringLiteral("al-ktāb"));
}

TEST(ConcordanceConversion, LookupIgnoresCase)
{
    Concordance c;
    // Keys are compared regardless of case; an unknown word gives an empty string.
    c.add(QStringLiteral("Kitab"), QStringLiteral("x"));
    EXPECT_EQ(c.lookup(QStringLiteral("KITAB")), QStringLiteral("x"));
    EXPECT_TRUE(c.lookup(QStringLiteral("other")).isEmpty());
}

TEST(ConversionTarget, ClipboardGetsTheResult)
{
    // The last argument names where the result goes. It is trimmed and compared regardless of
    // case, and the text is also trimmed before it is converted. The result is returned as well
    // and equals what the clipboard got.
    scriptedUi().reset();
    const QString r = convertDMG2Arab(QStringLiteral("  kitāb "), {}, {}, QStringLiteral("Clipboard "));
    EXPECT_EQ(scriptedUi().clipboard, q(u"\u0643\u062A\u0627\u0628"));
    EXPECT_EQ(r, scriptedUi().clipboard);
    scriptedUi().reset();
    // Any other target leaves the clipboard untouched, so it stays empty after the reset.
    convertArabic2DMG(q(u"\u0646\u0648\u0631"), QStringLiteral("editor"));
    EXPECT_TRUE(scriptedUi().clipboard.isEmpty());
    convertPers2DMG(q(u"\u0628"), QStringLiteral(" CLIPBOARD"));
    EXPECT_EQ(scriptedUi().clipboard, QStringLiteral("b"));
}

TEST(ScriptHelpers, KafYaShortVowelsAndScriptTest)
{
    // Arabic kaf and ya become the Persian letters; delShortVowels removes the vowel marks but
    // keeps the shadda.
    EXPECT_EQ(normalizeKafYa(q(u"\u0643\u064A\u0627")), q(u"\u06A9\u06CC\u0627"));
    EXPECT_EQ(delShortVowels(q(u"\u0643\u0650\u062A\u064E\u0627\u0628\u064C\u0651\u0652")), q(u"\u0643\u062A\u0627\u0628\u0651"));
    const struct {
        const char* lang;
        const char16_t* text;
        bool expected;
    } rows[] = {
        {"he", u"\u05E9\u05DC\u05D5\u05DD", true}, {"he", u"\u0643\u062A\u0627\u0628", false},
        {"ar", u"\u0643\u062A\u0627\u0628", true}, {"fa", u"\u06A9\u062A\u0627\u0628", true},
        {"ar", u"\u05E9", true},                   {"ar", u"kitab", false},
        {"ar", u"  ", false},                      {"de", u"\u0643\u062A\u0627\u0628", false},
        {"AR-eg", u" \u0643", true},
    };
    // The language is matched by its first two letters in any case, and blanks are ignored. Text
    // of blanks only gives false, and so does a language without a script check.
    for (const auto& r : rows)
        EXPECT_EQ(isScript(QString::fromLatin1(r.lang), q(r.text)), r.expected) << r.lang << " " << q(r.text).toStdString();
}

namespace {

// The consonantal skeleton: what is written without vowel signs, shadda, tatweel or joiners,
// with the hamza seats on alef taken as alef (typists leave them out) and the other seats kept.
QString skeleton(const QString& s)
{
    QString out;
    // Normalising to NFC first turns a letter followed by a combining hamza into its precomposed
    // seat, so both spellings count as the same letter.
    for (QChar c : s.normalized(QString::NormalizationForm_C)) {
        const char16_t u = c.unicode();
        if ((u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640 || u == 0x200C || u == 0x200D)
            continue;
        out += (u == 0x0622 || u == 0x0623 || u == 0x0625 || u == 0x0671) ? QChar(0x0627) : c;
    }
    return out;
}

// N is deduced from the array, so each table is passed without a count. Each converter here takes
// the text and three further strings, all passed empty.
template <size_t N>
void expectSkeletons(QString (*convert)(const QString&, const QString&, const QString&, const QString&),
                     const Row (&rows)[N])
{
    for (const Row& r : rows) {
        const QString got = convert(q(r.in), {}, {}, {});
        // Only skeletons are compared, so differences in vowel signs, shadda and hamza seats on
        // alef do not fail a row; the message shows the full output.
        EXPECT_EQ(skeleton(got), skeleton(q(r.out))) << q(r.in).toStdString() << " gave " << got.toStdString();
    }
}

} // namespace

TEST(DMGToScript, WordsAsPrintedInReferenceWorks)
{
    // Arabic: capitals, ʿain and hamza in their DMG signs and the look-alikes typed for them,
    // tāʾ marbūṭa, tanwīn, proclitics, articles, doubled consonants, hamza seats.
    const Row arabic[] = {
        {u"Baġdād", u"بغداد"},           {u"ʿilm", u"علم"},               {u"ʿArabī", u"عربي"},
        {u"suʾāl", u"سؤال"},             {u"masʾala", u"مسألة"},          {u"madrasa", u"مدرسة"},
        {u"ḥukūma", u"حكومة"},           {u"ǧiddan", u"جدًّا"},            {u"wa-l-kitāb", u"والكتاب"},
        {u"bi-smi", u"بسم"},             {u"Muḥammad", u"محمد"},          {u"al-Qāhira", u"القاهرة"},
        {u"qurʾān", u"قرآن"},            {u"raʾs", u"رأس"},               {u"biʾr", u"بئر"},
        {u"muʾmin", u"مؤمن"},            {u"samāʾ", u"سماء"},             {u"šayʾ", u"شيء"},
        {u"qāʾid", u"قائد"},             {u"hayʾa", u"هيئة"},             {u"qirāʾa", u"قراءة"},
        {u"ʿalā", u"على"},               {u"ilā", u"إلى"},                {u"šukran", u"شكرًا"},
        {u"kaṯīran", u"كثيرًا"},          {u"ʿādatan", u"عادةً"},           {u"maktaba", u"مكتبة"},
        {u"li-l-walad", u"للولد"},       {u"li-š-šams", u"للشمس"},        {u"fa-qāla", u"فقال"},
        {u"ka-l-baḥr", u"كالبحر"},       {u"ʾAḥmad", u"أحمد"},            {u"’Aḥmad", u"أحمد"},
        {u"ǧāmiʿatu Dimašq", u"جامعة دمشق"}, {u"madrasat al-banāt", u"مدرسة البنات"},
        {u"‘Umar", u"عمر"},              {u"ʻAlī", u"علي"},               {u"muʿallim", u"معلم"},
        {u"ḫubz", u"خبز"},               {u"ʾumm", u"أم"},                {u"umm", u"أم"},
        {u"āḫar", u"آخر"},               {u"as-salām", u"السلام"},        {u"zaman", u"زمن"},
        {u"mumkin", u"ممكن"},            {u"kitāb-un", u"كتاب"},          {u"masʾūl", u"مسؤول"},
        {u"bi-smi llāhi", u"بسم الله"},  {u"li-llāhi", u"لله"},           {u"wa-llāhi", u"والله"},
    };
    // Rows with the look-alikes ‘, ʻ and ’ must give the same skeleton as those with ʿ and ʾ, and
    // umm gives the same alef with or without ʾ.
    expectSkeletons(convertDMG2Arab, arabic);

    // Persian: capitals, ʿain and hamza, final -e and -a with ه, ezafe, doubled consonants
    // written once, short vowels left out, the DMG's v.
    const Row persian[] = {
        {u"Moḥammad", u"محمد"},          {u"Tehrān", u"تهران"},           {u"nāma", u"نامه"},
        {u"nāme", u"نامه"},              {u"ḫāne", u"خانه"},              {u"tamaddon", u"تمدن"},
        {u"ʿAlī", u"علی"},               {u"ʿešq", u"عشق"},               {u"soʾāl", u"سؤال"},
        {u"masʾale", u"مسئله"},          {u"Šīrāz", u"شیراز"},            {u"ketāb-e man", u"کتاب من"},
        {u"ketāb-i Ḥāfeẓ", u"کتاب حافظ"}, {u"daryā-ye Ḫazar", u"دریای خزر"}, {u"mī-ravad", u"میرود"},
        {u"Īrān", u"ایران"},             {u"ābād", u"آباد"},              {u"bačče", u"بچه"},
        {u"avval", u"اول"},              {u"vaṭan", u"وطن"},              {u"dūst", u"دوست"},
        {u"Tabrīz", u"تبریز"},           {u"ʾEṣfahān", u"اصفهان"},        {u"ǧomhūrī", u"جمهوری"},
        {u"qorʾān", u"قرآن"},            {u"moʿallem", u"معلم"},          {u"Xodā", u"خدا"},
        {u"ǧorʾat", u"جرئت"},            {u"ta’ṯīr", u"تأثیر"},           {u"šahr", u"شهر"},
    };
    // The ezafe -e and -i adds no letter, daryā-ye keeps its ye, and mī- joins the verb because
    // joiners are dropped from the skeleton.
    expectSkeletons(convertDMG2Pers, persian);
}

TEST(DMGToScript, TheCodeOfThePersianConversionIsReachedOnlyThroughSmallLetters)
{
    // Capitals of the DMG are its small letters, not letters of the internal code.
    expectRows(ch_pers_translit_2_sampa, {{u"DFTQ", u"dftq"}, {u"Āb", u"Ab"}, {u"ʿĀref", u"cAref"},
                                          {u"ʾā", u"'A"}, {u"vaṭan", u"waTan"}, {u"<B>dar</B>", u"<B>dar</B>"}});
    // With the shadda shown, a doubled consonant carries it.
    EXPECT_EQ(ch_orient_sampa_2_persian(QStringLiteral("tamaddon"), {}, {}, false, false, true, false, false),
              q(u"\u062A\u0645\u062F\u0651\u0646"));
}

TEST(DMGToScript, ConventionsOfPrintedOrientalistTexts)
{
    // Arabic: the article before sun letters and after a vowel, Allāh, diphthongs, b. and
    // alif maqṣūra.
    const Row arabic[] = {
        // the article before sun letters, capitals too
        {u"as-Salām", u"السلام"},          {u"aš-Šams", u"الشمس"},          {u"an-Nūr", u"النور"},
        {u"Ṣalāḥ ad-Dīn", u"صلاح الدين"},  {u"Ad-Dawla", u"الدولة"},         {u"Naṣīr ad-Dīn aṭ-Ṭūsī", u"نصير الدين الطوسي"},
        // the article after a vowel
        {u"bismi ʾllāhi", u"بسم الله"},    {u"takbīratu ʾl-iḥrām", u"تكبيرة الإحرام"},
        {u"Abū ʾl-Qāsim", u"أبو القاسم"},  {u"Ibnu ʾl-Aṯīr", u"ابن الأثير"},      {u"Abū 'l-Faḍl", u"أبو الفضل"},
        {u"Abū ʾr-Raiḥān", u"أبو الريحان"},
        // Allāh
        {u"Aḷḷāh", u"الله"},               {u"Allāhu akbar", u"الله أكبر"},  {u"ʿAbdallāh", u"عبد الله"},
        {u"ʿAbdullāh", u"عبد الله"},
        // diphthongs
        {u"Maulānā", u"مولانا"},           {u"Šaiḫ", u"شيخ"},                {u"Ḥusain", u"حسين"},
        {u"yaum", u"يوم"},                 {u"Firdausī", u"فردوسي"},        {u"aṭ-Ṭaiyib", u"الطيب"},
        // b., alif maqṣūra
        {u"Aḥmad b. Ḥanbal", u"أحمد بن حنبل"}, {u"kubrā", u"كبرى"},           {u"ṣuġrā", u"صغرى"},
        {u"dunyā", u"دنيا"},               {u"Mūsá", u"موسى"},
    };
    // ʾl-, 'l- and ʾllāhi all keep alef and lām in writing, ai and au give ya and waw, and á gives
    // the final ى.
    expectSkeletons(convertDMG2Arab, arabic);

    // Persian: the same conventions, and the short vowels i and u are not written.
    const Row persian[] = {
        {u"Naṣīr ad-Dīn", u"نصیر الدین"},  {u"aš-Šams", u"الشمس"},          {u"As-Salām", u"السلام"},
        {u"Abū ʾl-Qāsim", u"ابو القاسم"},  {u"Abū 'l-Faḍl", u"ابو الفضل"},   {u"bismi ʾllāhi", u"بسم الله"},
        {u"Aḷḷāh", u"الله"},               {u"ʿAbdallāh", u"عبد الله"},
        {u"Maulānā", u"مولانا"},           {u"Firdausī", u"فردوسی"},        {u"Šaiḫ", u"شیخ"},
        {u"Ḥusain", u"حسین"},
        {u"Qāsim", u"قاسم"},               {u"Ḫurāsān", u"خراسان"},          {u"Muḥammad", u"محمد"},
        {u"Niẓāmī", u"نظامی"},             {u"Rustam", u"رستم"},            {u"Šāhnāma", u"شاهنامه"},
        {u"Aḥmad b. Ḥanbal", u"احمد بن حنبل"}, {u"Balḫī-yi Rūmī", u"بلخی رومی"}, {u"Mawlawī-i Rūmī", u"مولوی رومی"},
        {u"kubrā", u"کبری"},               {u"Mūsá", u"موسی"},
    };
    // Here the reference spellings have bare alef in ابو and احمد, and the ezafe -yi or -i after ī
    // adds no letter.
    expectSkeletons(convertDMG2Pers, persian);
}

TEST(ScriptToDMG, ReadableDmgThatConvertsBackToTheSameLetters)
{
    // The codes become the DMG's signs, the article al-, long vowels come from the letters.
    const Row arabicReadable[] = {
        {u"الكتاب", u"al-ktāb"}, {u"والكتاب", u"wa-l-ktāb"}, {u"عربي", u"ʿrbī"}, {u"على", u"ʿlá"},
        {u"اسلام", u"aslām"},    {u"سأل", u"sʾal"},           {u"مدرسة", u"mdrsa"}, {u"ابو", u"abū"},
    };
    // Without a concordance, long vowels come from alef, waw and ya, and short vowels are not
    // supplied. ع becomes ʿ, أ becomes ʾ with a, ى becomes á, and a final ة gives a.
    for (const Row& r : arabicReadable)
        EXPECT_EQ(convertArabic2DMG(q(r.in), QString()), q(r.out)) << q(r.in).toStdString();
    // convertArabic2DMG_ with a null concordance converts word by word and keeps the blank between
    // words.
    EXPECT_EQ(convertArabic2DMG_(nullptr, q(u"الكتاب عربي"), QString()), q(u"al-ktāb ʿrbī"));
    const Row persianReadable[] = {
        {u"دوست", u"dūst"}, {u"فارسی", u"fārsī"}, {u"عشق", u"ʿšq"}, {u"بیمار", u"bīmār"}, {u"اسب", u"asb"},
    };
    for (const Row& r : persianReadable)
        EXPECT_EQ(convertPers2DMG(q(r.in), QString()), q(r.out)) << q(r.in).toStdString();

    // Unvocalised words come back as the same letters.
    for (const char16_t* w : {u"كتاب", u"الكتاب", u"والكتاب", u"عربي", u"على", u"اسلام", u"نور", u"قلم", u"مدرسة",
                              u"بيت", u"عمر", u"ابو"}) {
        // The DMG made from an unvocalised word must convert back to the same skeleton, so each
        // sign it produces has to be read back as the letter it came from.
        const QString dmg = convertArabic2DMG(q(w), QString());
        EXPECT_EQ(skeleton(convertDMG2Arab(dmg, {}, {}, {})), skeleton(q(w))) << q(w).toStdString() << " via " << dmg.toStdString();
    }
    for (const char16_t* w : {u"کتاب", u"دوست", u"فارسی", u"بیمار", u"عشق", u"ایران", u"شهر", u"اسب", u"ابرو"}) {
        const QString dmg = convertPers2DMG(q(w), QString());
        EXPECT_EQ(skeleton(convertDMG2Pers(dmg, {}, {}, {})), skeleton(q(w))) << q(w).toStdString() << " via " << dmg.toStdString();
    }
}
