/*
 * Tests the string, number, encoding and key helpers of apputil and the user calls that pass
 * through scriptedUi, mostly with tables of cases that name their input on failure. Messages,
 * questions and the clipboard land in scriptedUi's lists, and answers come from its queues, so no
 * window opens; tests that check messages reset it first.
 */
#include "apputil.h"
#include "mathutil.h"
#include "scriptedUi.h"
#include "strlist.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(AppUtil, NumbersAndBooleans)
{
    struct E { qint64 in; const char* want; };
    // eits groups thousands with dots and keeps the minus sign in front of the grouped digits.
    for (const E& e : {E{0, "0"}, E{999, "999"}, E{1000, "1.000"}, E{1234567, "1.234.567"}, E{-1234, "-1.234"}})
        EXPECT_EQ(eits(e.in), QString::fromLatin1(e.want)) << e.in;
    EXPECT_EQ(its(-42), QStringLiteral("-42"));
    EXPECT_EQ(itsf(7, 4, QLatin1Char('0')), QStringLiteral("0007"));
    // A width smaller than the number does not cut it.
    EXPECT_EQ(itsf(12345, 3, QLatin1Char('0')), QStringLiteral("12345"));
    // itsf_neg prefixes n_ or p_ by sign and pads the absolute value.
    EXPECT_EQ(itsf_neg(-7, 3, QLatin1Char('0')), QStringLiteral("n_007"));
    EXPECT_EQ(itsf_neg(7, 3, QLatin1Char('0')), QStringLiteral("p_007"));

    struct S { const char* in; qint64 want; };
    // sti trims blanks, returns -1 for empty, mixed or decimal text, and reads values beyond 32
    // bits.
    for (const S& s : {S{"42", 42}, S{" -3 ", -3}, S{"", -1}, S{"4a", -1}, S{"9999999999", 9999999999LL}, S{"1.5", -1}})
        EXPECT_EQ(sti(QString::fromLatin1(s.in)), s.want) << s.in;
    EXPECT_EQ(stripToDigits(QStringLiteral("img_&#x31;2b.jpg")), 12);
    // Text without a digit gives -1.
    EXPECT_EQ(stripToDigits(QStringLiteral("abc")), -1);

    // rts follows the system locale, so the expected value comes from QLocale rather than a fixed
    // string; NaN gives an empty string.
    EXPECT_EQ(rts(1.5, 2), QLocale::system().toString(1.5, 'f', 2));
    EXPECT_EQ(rts(qQNaN(), 2), QString());
    EXPECT_EQ(bts(true), QStringLiteral("true"));
    EXPECT_EQ(b2s(false), QStringLiteral("false"));
    // stb trims and ignores case, but only true counts as true.
    EXPECT_TRUE(stb(QStringLiteral(" True ")));
    EXPECT_FALSE(stb(QStringLiteral("yes")));
    EXPECT_EQ(checkBoxState2s(Qt::Checked), QStringLiteral("true"));
    EXPECT_EQ(checkBoxState2s(Qt::Unchecked), QStringLiteral("false"));
    // PartiallyChecked has no word and gives an empty string.
    EXPECT_EQ(checkBoxState2s(Qt::PartiallyChecked), QString());
    EXPECT_EQ(rgb2TColor(QStringLiteral("rgb(10, 20,255)")), QColor(10, 20, 255));
    // Fewer than three parts or a part above 255 give an invalid QColor.
    EXPECT_FALSE(rgb2TColor(QStringLiteral("rgb(10,20)")).isValid());
    EXPECT_FALSE(rgb2TColor(QStringLiteral("rgb(10,20,256)")).isValid());
    EXPECT_EQ(tColor2rgb(QColor(1, 2, 3)), QStringLiteral("rgb(1,2,3)"));
}

TEST(AppUtil, Percentages)
{
    // The first argument is the whole: 15 of 200 is 7.50%; a zero part gives 0% without decimals,
    // a zero whole 0.00%.
    EXPECT_EQ(sPercent_(200, 15), QStringLiteral("7.50%"));
    EXPECT_EQ(sPercent_(200, 0), QStringLiteral("0%"));
    EXPECT_EQ(sPercent_(0, 5), QStringLiteral("0.00%"));
    // iPercent_ rounds 7.5 up to 8 and returns -1 when either argument is 0.
    EXPECT_EQ(iPercent_(200, 15), 8);
    EXPECT_EQ(iPercent_(200, 0), -1);
    EXPECT_EQ(iPercent_(0, 3), -1);
    struct D { qint64 len; int want; };
    // Up to 1000 the second argument 7 comes back; beyond that the factor is 100 up to 10000, 1000
    // up to 100000, 5000 up to 10000000 and 10000 above.
    for (const D& d : {D{0, 7}, D{1000, 7}, D{1001, 100}, D{10000, 100}, D{10001, 1000}, D{100000, 1000},
                       D{100001, 5000}, D{10000000, 5000}, D{10000001, 10000}})
        EXPECT_EQ(getdivFactor(d.len, 7), d.want) << d.len;
}

TEST(AppUtil, Cp1252)
{
    // The last character has no place in the code page and becomes ?.
    EXPECT_EQ(toCp1252(QStringLiteral("€é\u0101")), QByteArray("\x80\xE9?"));
    EXPECT_EQ(fromCp1252(QByteArray("\x80\x9F\xE9")), QStringLiteral("€Ÿé"));
}

TEST(AppUtil, UrlEncoding)
{
    // Space, apostrophe and the high byte are percent-encoded; slash, question mark, ampersand and
    // equals stay as they are.
    EXPECT_EQ(ownEncodeUrl(QByteArray("a b'c/?&=\xE9")), QStringLiteral("a%20b%27c/?&=%E9"));
    // The QString variant encodes the UTF-8 bytes, two escapes for the one accented letter.
    EXPECT_EQ(ownEncodeUrl_(QStringLiteral("dār x")), QStringLiteral("d%C4%81r%20x"));
}

TEST(AppUtil, Ws2crsModes)
{
    const QString s = QStringLiteral("é+a");
    // One expected form per mode 0 to 6 for the same three characters; only the plain a passes
    // unchanged in every mode.
    const char* want[] = {"&#xE9;&#x2B;a", "_y_E9_x__y_2B_x_a", "_y_233_x__y_43_x_a", "&#233;&#43;a",
                          "y1yE9y2yy1y2By2ya", "\\u00E9\\u002Ba", "#8#233#9##8#43#9#a"};
    for (int mode = 0; mode <= 6; ++mode)
        EXPECT_EQ(ws2crs(s, mode), QString::fromLatin1(want[mode])) << mode;
    // Mode -1 gives the same as the default.
    EXPECT_EQ(ws2crs(s, -1), ws2crs(s));
    // Known references already in the text stay, while a lone & and the & of nbsp are escaped.
    EXPECT_EQ(ws2crs(QStringLiteral("a & b &amp; &lt; &#x41; &nbsp; &apos;&quot;&gt;")),
              QStringLiteral("a &amp; b &amp; &lt; &#x41; &amp;nbsp; &apos;&quot;&gt;"));
    // A character outside the BMP is one reference of its code point.
    EXPECT_EQ(ws2crs(QStringLiteral("\U0001F600")), QStringLiteral("&#x1F600;"));
    // Mode 5 writes the surrogate pair instead, as two escapes.
    EXPECT_EQ(ws2crs(QStringLiteral("\U0001F600"), 5), QStringLiteral("\\uD83D\\uDE00"));
    EXPECT_EQ(cr2ws_(ws2crs(QStringLiteral("ā ش \U0001F600"))), QStringLiteral("ā ش \U0001F600"));
}

TEST(AppUtil, Cr2wsDecoding)
{
    scriptedUi().reset();
    struct C { const char* in; const char* want; };
    // Invalid numeric references become ?, named ones decode to their character, the XML
    // references amp, lt and gt stay encoded, and an & that begins no reference stays literal.
    const C cases[] = {
        {"&#x627;&#1576;", "\u0627\u0628"},
        {"&#x0;|&#xZZ;|&#;", "?|?|?"},
        {"&eacute;&Omega;&nbsp;&zwnj;&equals;", "é\u03A9\u00A0\u200C="},
        {"&amp;&lt;&gt;", "&amp;&lt;&gt;"},
        {"a & b", "a & b"},
        {"&;x", "&;x"},
        {"&verylongname;", "&verylongname;"},   // no ";" within 9 characters: literal
    };
    for (const C& c : cases)
        EXPECT_EQ(cr2ws_(QString::fromUtf8(c.in)), QString::fromUtf8(c.want)) << c.in;
    EXPECT_TRUE(scriptedUi().messages.isEmpty());
    // Unknown names stay in the text, and the two produce a single message for the call.
    EXPECT_EQ(cr2ws_(QStringLiteral("&foo; &bar;")), QStringLiteral("&foo; &bar;"));
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("Error in cr2ws_")});
    scriptedUi().reset();
    // cr2ws writes <error/> for a bad numeric reference, leaves unknown names, and reports
    // nothing.
    EXPECT_EQ(cr2ws(QStringLiteral("&#xZZ;&#x627;&foo;")), QStringLiteral("<error/>\u0627&foo;"));
    EXPECT_TRUE(scriptedUi().messages.isEmpty());
    EXPECT_EQ(htmlEntityChar(QStringLiteral("szlig")), QStringLiteral("ß"));
    EXPECT_EQ(htmlEntityChar(QStringLiteral("nope")), QString());
}

TEST(AppUtil, QueryTypeAndKeys)
{
    struct Q { const char* q; int want; };
    // 0 for a leading wildcard only, 1 for a trailing one only, 2 for both, 3 for none; .* counts
    // as a wildcard and empty text as none.
    for (const Q& q : {Q{"abc*", 1}, Q{"*abc", 0}, Q{"*abc*", 2}, Q{"abc", 3}, Q{".*abc.*", 2}, Q{".*abc", 0},
                       Q{"abc.*", 1}, Q{"", 3}})
        EXPECT_EQ(queryType(QString::fromLatin1(q.q)), q.want) << q.q;

    struct K { int key; Qt::KeyboardModifiers m; const char* want; };
    // Codes 112 and 123 come out as F1 and F12 as Qt::Key_F4 gives F4; modifiers are ordered ALT,
    // CTRL, SHIFT, SHIFT alone and all three together give the bare key, and the keypad flag is
    // ignored.
    const K keys[] = {
        {112, Qt::NoModifier, "F1"},
        {123, Qt::ControlModifier, "CTRL+F12"},
        {Qt::Key_F4, Qt::AltModifier, "ALT+F4"},
        {'A', Qt::AltModifier | Qt::ShiftModifier, "ALT+SHIFT+A"},
        {'A', Qt::ControlModifier | Qt::ShiftModifier, "CTRL+SHIFT+A"},
        {'A', Qt::AltModifier | Qt::ControlModifier, "ALT+CTRL+A"},
        {'A', Qt::ShiftModifier, "A"},
        {'A', Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier, "A"},
        {'A', Qt::ControlModifier | Qt::KeypadModifier, "CTRL+A"},
    };
    for (const K& k : keys)
        EXPECT_EQ(createKeyString(k.key, k.m), QString::fromLatin1(k.want)) << k.want;
}

TEST(AppUtil, GetFunctions)
{
    const QStringList lines{QStringLiteral("F2=x"), QString(), QStringLiteral("ctrl+f1=a(x,y),b(),,c"),
                            QStringLiteral("CTRL+F1=second")};
    // A key ending in +, a blank key and a key on no line all give nullptr.
    EXPECT_EQ(getFunctions(QStringLiteral("CTRL+"), lines), nullptr);
    EXPECT_EQ(getFunctions(QStringLiteral("  "), lines), nullptr);
    EXPECT_EQ(getFunctions(QStringLiteral("F9"), lines), nullptr);
    // Matching ignores case and surrounding blanks, the first matching line wins over the later
    // CTRL+F1 line, and the empty entry between commas is dropped.
    auto calls = getFunctions(QStringLiteral(" CTRL+F1 "), lines);
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls->strings(), (QStringList{QStringLiteral("a(x,y)"), QStringLiteral("b()"), QStringLiteral("c")}));
    // No nesting count: the first ")" ends the parenthesis.
    auto nested = getFunctions(QStringLiteral("F3"), {QStringLiteral("F3=f(g(a),b),c")});
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->strings(), (QStringList{QStringLiteral("f(g(a)"), QStringLiteral("b)"), QStringLiteral("c")}));
}

TEST(AppUtil, UserGoesThroughTheSeam)
{
    scriptedUi().reset();
    emb_(QStringLiteral("hello"));
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("hello")});
    // One queued Yes answers the first question; the second finds the queue empty and gets No.
    scriptedUi().answers.enqueue(true);
    EXPECT_TRUE(yesNoDlg(QStringLiteral("sure?")));
    EXPECT_FALSE(yesNoDlg(QStringLiteral("again?")));
    EXPECT_EQ(scriptedUi().questions.size(), 2);
    // Text put on the clipboard comes back from cb2ws, and s2c's text lands in scriptedUi's
    // clipboard.
    ws2cb(QStringLiteral("clip"));
    EXPECT_EQ(cb2ws(), QStringLiteral("clip"));
    s2c(QStringLiteral("c2"));
    EXPECT_EQ(scriptedUi().clipboard, QStringLiteral("c2"));
    // Reset at the end leaves nothing queued for later tests.
    scriptedUi().reset();
}
