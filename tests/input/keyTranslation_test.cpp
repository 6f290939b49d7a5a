/*
 * Reads key tables, text in which each line maps a key to a value, and checks how typed keys are
 * translated with them. createKeyList fills a StrList with one entry per key line, holding the
 * value and the language. translateMainEditorKey looks up a single typed character in the language
 * of the element at the caret, as found by xmlLangAt. translateBeforeCaret looks up one to three
 * characters before the caret in a query field. KeyTable reads a similar table into a character
 * map and a list of sequences and decides per key press, and composeDeadKey combines an accent key
 * with a letter on its own.
 */
#include "keyTranslation.h"

#include <gtest/gtest.h>

TEST(CreateKeyList, EntriesLanguagesAndComments)
{
    StrList keys;
    // Blanks around key and value are trimmed, a trailing // comment is dropped, and lines without
    // = are skipped. A //xml:lang line, in any case and with or without quotes, sets the language
    // of the lines after it. Values keep their entity references undecoded.
    createKeyList(QStringLiteral("  a = ā  // long a\r\n\r\n// a comment\nq=qu\nno equals sign\n"
                                 "//XML:LANG=ar\nd.=&#x1E0D;\n//xml:lang=\"fa\"\nk=\u06A9"),
                  keys);
    ASSERT_EQ(keys.count(), 4);
    const struct {
        const char* key;
        QString value;
        const char* lang;
    } rows[] = {{"a", QStringLiteral("ā"), ""}, {"q", QStringLiteral("qu"), ""},
                {"d.", QStringLiteral("&#x1E0D;"), "ar"}, {"k", QStringLiteral("\u06A9"), "fa"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(keys.at(i), QString::fromUtf8(rows[i].key));
        // s1 holds the value and s2 the language, which is empty for lines before any language
        // line.
        EXPECT_EQ(keys.object(i)->s1, rows[i].value);
        EXPECT_EQ(keys.object(i)->s2, QString::fromUtf8(rows[i].lang));
    }
    createKeyList(QStringLiteral("x=y"), keys);
    EXPECT_EQ(keys.count(), 1) << "the list is rebuilt, not appended to";
}

TEST(MainEditorTranslation, ByLanguageOfTheElementAtTheCaret)
{
    StrList keys;
    // Only one-character keys are looked up, so ab=x does not interfere. a appears once outside
    // any section and once in the ar section.
    createKeyList(QStringLiteral("a=ā\nq=qu\nab=x\n//xml:lang=ar\na=\u0627"), keys);
    EXPECT_EQ(translateMainEditorKey(u'a', QString(), keys), QChar(u'ā'));
    EXPECT_EQ(translateMainEditorKey(u'a', QStringLiteral("ar"), keys), QChar(0x0627));
    // A language without a section of its own, or a key typed in another case, gets the typed
    // character back.
    EXPECT_EQ(translateMainEditorKey(u'a', QStringLiteral("fa"), keys), QChar(u'a'));
    EXPECT_EQ(translateMainEditorKey(u'A', QString(), keys), QChar(u'A'));
    EXPECT_EQ(translateMainEditorKey(u'q', QString(), keys), QChar(u'q')) << "first character of the value";

    const QString xml = QStringLiteral("<entry><form xml:lang=\"ar\">kX</form><sense>Y<b/>Z</sense></entry>");
    // The language is that of the innermost element holding the position. Y and Z both sit in
    // sense, which has none, even with <b/> between them.
    EXPECT_EQ(xmlLangAt(xml, int(xml.indexOf(u'X'))), QStringLiteral("ar"));
    EXPECT_EQ(xmlLangAt(xml, int(xml.indexOf(u'Y'))), QString());
    EXPECT_EQ(xmlLangAt(xml, int(xml.indexOf(u'Z'))), QString());
    EXPECT_EQ(xmlLangAt(xml, int(xml.indexOf(QLatin1String("xml:lang")))), QStringLiteral("ar")) << "inside the start tag";
    // A position past the end of the text still takes the last open start tag, and single quotes
    // are accepted.
    EXPECT_EQ(xmlLangAt(QStringLiteral("<p xml:lang='de'>"), 99), QStringLiteral("de"));
}

TEST(DeadKeys, AcuteAndGraveLetters)
{
    const struct {
        DeadKey dead;
        const char16_t* from;
        const char16_t* to;
    } rows[] = {{DeadKey::Acute, u"aeiouAEIOU", u"áéíóúÁÉÍÓÚ"}, {DeadKey::Grave, u"aceiorsuACEIORSU", u"àčèìòřšùÀČÈÌÒŘŠÙ"}};
    // Each letter pairs with the composed form at the same index; the grave key also gives the
    // caron letters for c, r and s.
    for (const auto& r : rows) {
        const QString from = QString::fromUtf16(r.from), to = QString::fromUtf16(r.to);
        for (qsizetype i = 0; i < from.size(); ++i)
            EXPECT_EQ(composeDeadKey(r.dead, from[i]), to[i]);
    }
    // A letter without a composed form gives a null character, and so does no dead key.
    EXPECT_TRUE(composeDeadKey(DeadKey::Acute, u'c').isNull());
    EXPECT_TRUE(composeDeadKey(DeadKey::None, u'e').isNull());
}

TEST(KeyTable, MapSequencesAndCaseDuplicates)
{
    KeyTable t;
    // Entity values are decoded, so x maps to U+0445 in the character map. a: and d. are pairs of
    // previous character and key, so a itself has no mapping. q has a two-letter value and is kept
    // in the sequence list instead.
    t.read(QStringLiteral("a:=&#x101;\nd.=&#x1E0D;\nA:=x\nx=&#x445;\nq=qu\n//xml:lang=ar\nbad=&#xZZ;\n´e=ē"));
    EXPECT_EQ(t.mapped(u'x'), QChar(0x0445));
    EXPECT_TRUE(t.mapped(u'a').isNull());
    // The five are a:, d., q, bad and ´e; x is counted in the character map instead.
    EXPECT_EQ(t.sequences().count(), 5) << "A: is dropped, the language line is a comment";
    bool ok = false;
    // An entity that cannot be decoded yields the error element rather than text.
    EXPECT_EQ(t.sequence(QStringLiteral("bad"), &ok), QStringLiteral("<error/>"));

    const struct {
        QChar previous;
        QChar k;
        DeadKey dead;
        bool replace;
        const char16_t* text;
        bool consumes;
    } rows[] = {
        {u'a', u':', DeadKey::None, true, u"ā", false},    // pair, one character: replaces a
        {u'd', u'.', DeadKey::None, true, u"ḍ", false},
        {u'A', u':', DeadKey::None, false, u":", false},   // exact case: A: is not a:
        {QChar(), u':', DeadKey::None, false, u":", false}, // start of line: no pair
        {u'b', u'q', DeadKey::None, false, u"qu", false},  // single key in the sequence list
        {u'b', u'x', DeadKey::None, false, u"х", false},   // character map
        {u'b', u'e', DeadKey::Acute, false, u"ē", true},   // ´ stands in place of the previous character
        {u'b', u'e', DeadKey::Grave, false, u"e", false},
    };
    for (const auto& r : rows) {
        // Each row gives the previous character, the key and the dead key. The outcome says
        // whether the previous character is replaced, what text to insert, and whether the dead
        // key is used up. The grave row finds no sequence and returns the key unchanged.
        const KeyOutcome o = t.translate(r.previous, r.k, r.dead);
        EXPECT_EQ(o.replacePrevious, r.replace) << QString(r.k).toStdString();
        EXPECT_EQ(o.text, QString::fromUtf16(r.text)) << QString(r.k).toStdString();
        EXPECT_EQ(o.consumesDeadKey, r.consumes);
    }
}

TEST(KeyTable, FirstEntriesOfTheSortedListApply)
{
    KeyTable t;
    // Each key repeats its character, so typing a after a replaces it; the entries take effect
    // even though they are given out of order.
    t.read(QStringLiteral("zz=3\naa=1\nbb=2"));
    for (const auto& [key, value] : {std::pair{u'a', u"1"}, {u'b', u"2"}, {u'z', u"3"}}) {
        const KeyOutcome o = t.translate(key, key, DeadKey::None);
        EXPECT_TRUE(o.replacePrevious);
        EXPECT_EQ(o.text, QString::fromUtf16(value));
    }
    // Reading empty text clears the table, so a typed after a stays as it is.
    t.read(QString());
    EXPECT_EQ(t.sequences().count(), 0);
    EXPECT_EQ(t.translate(u'a', u'a', DeadKey::None).text, QStringLiteral("a"));
}

TEST(QueryFieldTranslation, OneThenTwoThenThreeCharactersBeforeTheCaret)
{
    StrList keys;
    // x has an empty value; d. and q are in the ar section.
    createKeyList(QStringLiteral("a=ā\nsa=Z\nsh=š\ntch=č\nx=\n//xml:lang=ar\nd.=\u1E0D\nq=\u0642"), keys);
    const struct {
        const char* text;
        int caret;
        const char* lang;
        bool matched;
        QString result;
        int newCaret;
    } rows[] = {
        {"ba", 2, "any", true, QStringLiteral("bā"), 2},
        {"sa", 2, "any", true, QStringLiteral("sā"), 2},            // the single character comes first
        {"bash", 4, "any", true, QStringLiteral("baš"), 3},         // two characters replace two
        {"tchX", 3, "any", true, QStringLiteral("čX"), 1},          // three, caret in the middle
        {"ab", 1, "any", true, QStringLiteral("āb"), 1},
        {"ax", 2, "any", true, QStringLiteral("a"), 1},             // an empty value removes the key
        {"d.", 2, "any", true, QStringLiteral("\u1E0D"), 1},         // "any" ignores the sections
        {"q", 1, "any", true, QStringLiteral("\u0642"), 1},
        {"d.", 2, "", false, QStringLiteral("d."), 2},              // otherwise the language must match
        {"d.", 2, "ar", true, QStringLiteral("\u1E0D"), 1},
        {"ba", 0, "any", false, QStringLiteral("ba"), 0},           // nothing before the caret
        {"hello", 5, "any", false, QStringLiteral("hello"), 5},
        {"ba", 7, "any", false, QStringLiteral("ba"), 7},           // a caret past the end changes nothing
    };
    for (const auto& r : rows) {
        // Lookup tries one character before the caret, then two, then three. The new caret is the
        // old one minus the key length plus the value length: bash at 4 gives 4 - 2 + 1 = 3, and
        // tchX at 3 gives 3 - 3 + 1 = 1.
        const TailTranslation t = translateBeforeCaret(QString::fromUtf8(r.text), r.caret, QString::fromUtf8(r.lang), keys);
        EXPECT_EQ(t.matched, r.matched) << r.text << " " << r.lang;
        EXPECT_EQ(t.text, r.result) << r.text << " " << r.lang;
        EXPECT_EQ(t.caret, r.newCaret) << r.text << " " << r.lang;
    }
}
