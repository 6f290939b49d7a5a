/*
 * Builds an entry form from a TEI entry, a list of labelled paths and a list of named display
 * formats, then checks the rows, their formats, the edits typed or pasted into rows, and node
 * lookups. EntryForm::build must run first. It parses the entry, makes rows that follow the
 * entry's order rather than the order of the lines, and returns the leaf paths that no line
 * covers. fieldChanged and pasted then return a FormEdit whose kind says whether only text
 * changed, the form must be rebuilt, or nothing happened. The display-format helpers work on the
 * same "Name: key=value;…" text that build reads.
 */
#include "displayFormat.h"
#include "entryForm.h"
#include "entryNodes.h"
#include "xmltext.h"

#include "qstringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The two senses have the same child paths, so rows from one line differ only by the sense number
// added to their label. The note and xr/ref leaves exercise the missing-path and exclude handling.
const QString entry = QStringLiteral(
    "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"ab_001\">\n"
    "  <form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">\u0101b</orth><orth xml:lang=\"fa-Arab\">\u0622\u0628</orth></form>\n"
    "  <gramGrp><gram type=\"pos\">noun</gram></gramGrp>\n"
    "  <sense n=\"1\"><cit type=\"translation\" xml:lang=\"en\"><quote>water</quote></cit><note>a</note></sense>\n"
    "  <sense n=\"2\"><cit type=\"translation\" xml:lang=\"en\"><quote>juice</quote></cit><note>b</note></sense>\n"
    "  <xr><ref>ab-e</ref></xr>\n"
    "</entry>");

// Each line is "Label: path" with an optional {Format} name. Blank lines and comment lines make no
// rows, and the [exclude] label keeps its path out of both the rows and the missing list.
const QString lines = QStringLiteral(
    "Lemma: entry/form[@type=\"lemma\"]/orth[@xml:lang=\"fa-Latn-x-dmg\"] {F1}\r\n"
    "Persian: entry/form[@type=\"lemma\"]/orth[@xml:lang=\"fa-Arab\"]\r\n"
    "\r\n"
    "<!-- a comment line -->\r\n"
    "POS: entry/gramGrp/gram[@type=\"pos\"] {F2}\r\n"
    "English: entry/sense/cit[@type=\"translation\"][@xml:lang=\"en\"]/quote\r\n"
    "Sense: entry/sense\r\n"
    "Id: entry/@xml:id\r\n"
    "See [exclude]: entry/xr/ref\r\n");

// Format names map to the key=value strings that rows receive; the Lemma line refers to F1 and the
// POS line to F2.
const QString formats = QStringLiteral("F1: bg=rgb(255,255,0);lb_weight=bold\r\nF2: color=rgb(0,0,255)");

// Lists the row labels in row order, so rows can be found by label rather than by position.
QStringList labels(const EntryForm& f)
{
    QStringList l;
    for (const FormRow& r : f.rows())
        l << r.label;
    return l;
}

// Gives the index of the first row with that label, or -1 when there is none; with two Sense rows
// it finds the first.
int rowLabelled(const EntryForm& f, const QString& label) { return int(labels(f).indexOf(label)); }

} // namespace

TEST(EntryFormBuild, RowsLabelsFormatsAndMissingLeaves)
{
    EntryForm f;
    // Id comes first because it is an attribute of the root, even though its line is near the end
    // of the lines.
    const QStringList missing = f.build(entry, lines, formats);
    // Only nodes inside a sense get its number.
    EXPECT_EQ(labels(f), (QStringList{"Id", "Lemma", "Persian", "POS", "Sense", "English [1]", "Sense", "English [2]"}));
    const FormRow& lemma = f.rows().at(1);
    EXPECT_EQ(lemma.text, QStringLiteral("\u0101b"));
    EXPECT_EQ(lemma.nodeNumber, 2);   // entry 0, form 1
    EXPECT_EQ(lemma.lang, QStringLiteral("fa-Latn-x-dmg"));
    // The row keeps the raw format string; parsing it gives the yellow background and bold label
    // of F1.
    const FieldFormat ff = parseFormattingString(lemma.format);
    EXPECT_EQ(ff.bg, QColor(255, 255, 0));
    EXPECT_TRUE(ff.lbBold);
    EXPECT_EQ(f.rows().at(3).format, QStringLiteral("color=rgb(0,0,255)"));
    EXPECT_EQ(f.rows().at(0).text, QStringLiteral("ab_001"));
    EXPECT_FALSE(f.rows().at(4).editable);   // a sense holds elements
    EXPECT_TRUE(f.rows().at(5).editable);
    // The note leaf of both senses is reported once; elements with element children and the
    // excluded path never.
    EXPECT_EQ(missing, QStringList{"entry/sense/note"});
}

TEST(EntryFormBuild, UnparsableEntryLeavesNoRows)
{
    EntryForm f;
    f.build(entry, lines, formats);
    // A failed parse after a good build must clear everything: no missing paths, no rows and no
    // entry text are kept from the earlier build.
    EXPECT_TRUE(f.build(QStringLiteral("<entry><orth>x</entry>"), lines, formats).isEmpty());
    EXPECT_TRUE(f.rows().isEmpty());
    EXPECT_TRUE(f.entryText().isEmpty());
}

TEST(DisplayFormats, FormattingStrings)
{
    struct Case {
        const char* s;
        QColor bg, color, lbBg;
        int left, width;
        bool bold, italic, right;
    };
    const QColor w = Qt::white, b = Qt::black;
    // Each case lists the expected bg, color, lb_bg, left and width, then the bold, italic and
    // right flags. White, black, white, 0 and -1 are what a string without those keys leaves.
    const Case cases[] = {
        {"bg=rgb(255,255,0);lb_weight=bold", QColor(255, 255, 0), b, w, 0, -1, true, false, false},
        {" bg=rgb(1,2,3)", w, b, w, 0, -1, false, false, false},            // blank before the key
        {"bg=rgb(1,2,3); color=rgb(4,5,6)", QColor(1, 2, 3), QColor(4, 5, 6), w, 0, -1, false, false, false},
        {"bg=rgb(1,1,1);bg=rgb(2,2,2)", QColor(2, 2, 2), b, w, 0, -1, false, false, false},
        {"left=20;width=400};lb_align=right;lb_style=italic", w, b, w, 20, 400, false, true, true},
        {"lb_bg=rgb(0,0,0);lb_bg=rgb(9,9,9);bg=rgb(300,0,0)", w, b, QColor(9, 9, 9), 0, -1, false, false, false},
    };
    // A later key overrides an earlier one, and a stray closing brace after a value is tolerated.
    // rgb(300,0,0) is out of range and leaves the background white.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        const FieldFormat f = parseFormattingString(QString::fromUtf8(c.s));
        EXPECT_EQ(f.bg, c.bg);
        EXPECT_EQ(f.color, c.color);
        EXPECT_EQ(f.lbBg, c.lbBg);
        EXPECT_EQ(f.left, c.left);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.lbBold, c.bold);
        EXPECT_EQ(f.lbItalic, c.italic);
        EXPECT_EQ(f.lbRight, c.right);
    }
}

TEST(DisplayFormats, ReferenceMatchesTheFirstFormatBeginningWithIt)
{
    const QString list = QStringLiteral("F10: bg=rgb(1,1,1)\r\nF1: bg=rgb(2,2,2)\r\nlemma: color=rgb(3,3,3)");
    // Matching is by prefix in list order, so F1 finds F10 before F1 itself. LEM finds lemma
    // regardless of case, and unknown or blank names give an empty string.
    EXPECT_EQ(getDisplayFormat(QStringLiteral("F1"), list), QStringLiteral("bg=rgb(1,1,1)"));
    EXPECT_EQ(getDisplayFormat(QStringLiteral("LEM"), list), QStringLiteral("color=rgb(3,3,3)"));
    EXPECT_EQ(getDisplayFormat(QStringLiteral("F3"), list), QString());
    EXPECT_EQ(getDisplayFormat(QStringLiteral(" "), list), QString());
}

TEST(DisplayFormats, ConfigurationPageHelpers)
{
    // formatDetails splits on semicolons, trims the parts and drops the closing brace; the parts
    // come back reordered, with bg first.
    EXPECT_EQ(formatDetails(QStringLiteral("lb_weight=bold; bg=rgb(1,2,3)}")), (QStringList{"bg=rgb(1,2,3)", "lb_weight=bold"}));
    // formatNameInLine takes the name inside the braces, or gives an empty string when a line has
    // none.
    EXPECT_EQ(formatNameInLine(QStringLiteral("Lemma: entry/form/orth {F02}")), QStringLiteral("F02"));
    EXPECT_EQ(formatNameInLine(QStringLiteral("Lemma: entry/form/orth")), QString());
    const QString formats = QStringLiteral("F01: bg=rgb(1,1,1)\nF02: color=rgb(2,2,2)");
    // storeFormat rewrites the line of an existing name, dropping empty details and joining the
    // rest with semicolons. An unknown name is appended on a new line.
    EXPECT_EQ(storeFormat(formats, QStringLiteral("F02"), {"bg=rgb(3,3,3)", "", "left=4"}),
              QStringLiteral("F01: bg=rgb(1,1,1)\nF02: bg=rgb(3,3,3);left=4"));
    EXPECT_EQ(storeFormat(formats, QStringLiteral("F03"), {"width=9"}), formats + QStringLiteral("\nF03: width=9"));
    // Only the rgb numbers change; the key before them stays.
    EXPECT_EQ(setColourInLine(QStringLiteral("lb_bg=rgb(0,0,0)"), QColor(10, 20, 30)), QStringLiteral("lb_bg=rgb(10,20,30)"));
}

TEST(EntryFormEdit, TypingSetsTheNodeTextAtOnce)
{
    EntryForm f;
    f.build(entry, lines, formats);
    const int en = rowLabelled(f, QStringLiteral("English [2]"));
    // The typed text contains & and <, which must be escaped in the entry text but come back as
    // plain text when read from the node.
    FormEdit e = f.fieldChanged(en, QStringLiteral("juice & <sap>"), QString());
    ASSERT_EQ(e.kind, FormEdit::Text);
    // The quote of sense 1 is unchanged, since only the row's own node is written.
    EXPECT_EQ(nt_(e.entryText, QStringLiteral("//*[local-name()='quote']"), 0), QStringLiteral("water"));
    const XmlDocument d = cxd(e.entryText);
    ASSERT_FALSE(d.hasParseError());
    registerNS(d, QStringLiteral("tei"), teiNamespaceUri());
    EXPECT_EQ(nt_(d, QStringLiteral("//tei:sense[2]//tei:quote"), 0), QStringLiteral("juice & <sap>"));
    // Everything else of the entry stays as written.
    EXPECT_EQ(QString(e.entryText).replace(QStringLiteral("juice &amp; &lt;sap&gt;"), QStringLiteral("juice")), entry);
    // The same text again changes nothing; an attribute row writes the attribute.
    EXPECT_EQ(f.fieldChanged(en, QStringLiteral("juice & <sap>"), QString()).kind, FormEdit::None);
    e = f.fieldChanged(rowLabelled(f, QStringLiteral("Id")), QStringLiteral("ab_002"), QString());
    EXPECT_TRUE(e.entryText.contains(QStringLiteral("xml:id=\"ab_002\"")));
    // An element with element children keeps its markup.
    EXPECT_EQ(f.fieldChanged(rowLabelled(f, QStringLiteral("Sense")), QStringLiteral("x"), QString()).kind, FormEdit::None);
}

TEST(EntryFormEdit, TemplatePrefixes)
{
    const QString templates = QStringLiteral("// text templates\n+w+ water \n#ex#<cit type=\"example\"><quote>-</quote></cit>");
    EntryForm f;
    f.build(entry, lines, formats);
    const int en = rowLabelled(f, QStringLiteral("English [1]"));
    // Template lines are "+key+ value" or "#key#markup", and the // line is a comment. +W+ matches
    // +w+ regardless of case, and the whole field becomes the trimmed value, dropping the "sea"
    // typed before it.
    FormEdit e = f.fieldChanged(en, QStringLiteral("sea+W+"), templates);
    EXPECT_EQ(e.kind, FormEdit::Text);
    EXPECT_EQ(e.fieldText, QStringLiteral("water"));
    EXPECT_TRUE(e.entryText.contains(QStringLiteral("<quote>water</quote>")));
    // An unknown prefix is plain text.
    e = f.fieldChanged(en, QStringLiteral("a+q+"), templates);
    EXPECT_EQ(e.fieldText, QStringLiteral("a+q+"));
    // "#ex#" puts the example before the translation cit of the first sense.
    e = f.fieldChanged(en, QStringLiteral("sea#ex#"), templates);
    // A markup template changes the entry's structure, so the form needs a rebuild. The field
    // keeps the text before the marker, and focus stays on the edited node.
    ASSERT_EQ(e.kind, FormEdit::Rebuild);
    EXPECT_EQ(e.fieldText, QStringLiteral("sea"));
    EXPECT_EQ(e.focusNode, f.rows().at(en).nodeNumber);
    // Whitespace is stripped only so the markup can be compared regardless of indentation.
    const QString compact = QString(e.entryText).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QLatin1Char(' '));
    EXPECT_TRUE(compact.contains(QStringLiteral("<sensen=\"1\"><cittype=\"example\"><quote>-</quote></cit><cittype=\"translation\"xml:lang=\"en\"><quote>sea</quote>")))
        << e.entryText.toStdString();
}

TEST(EntryFormEdit, PastedEntriesAndPointers)
{
    EntryForm f;
    f.build(entry, lines, formats);
    const QString ptr = QStringLiteral("<ptr type=\"example\" target=\"#ex_1\"/>");
    // The pointer goes at the end of the first sense that follows the lemma node: after its note
    // and before that sense's closing tag. The result is still well-formed.
    FormEdit e = f.pasted(rowLabelled(f, QStringLiteral("Lemma")), ptr);
    ASSERT_EQ(e.kind, FormEdit::Rebuild);
    const int at = e.entryText.indexOf(ptr);
    EXPECT_GT(at, e.entryText.indexOf(QStringLiteral("<note>a</note>")));
    EXPECT_LT(at, e.entryText.indexOf(QStringLiteral("</sense>")));
    EXPECT_TRUE(wf__(e.entryText));
    // No sense after the node: nothing goes in.
    EntryForm g;
    g.build(QStringLiteral("<entry><sense><quote>a</quote></sense><form type=\"lemma\"><orth>x</orth></form></entry>"),
            QStringLiteral("L: entry/form[@type=\"lemma\"]/orth"), QString());
    EXPECT_EQ(g.pasted(0, ptr).kind, FormEdit::None);
    // A pasted whole entry replaces the entry, whatever the case of its tag name, while plain text
    // pastes nothing.
    e = g.pasted(0, QStringLiteral("<ENTRY xml:id=\"n\"><form/></ENTRY>"));
    EXPECT_EQ(e.kind, FormEdit::Rebuild);
    EXPECT_TRUE(e.entryText.startsWith(QStringLiteral("<ENTRY xml:id=\"n\">")));
    EXPECT_EQ(g.pasted(0, QStringLiteral("plain")).kind, FormEdit::None);
}

TEST(EntryFormNodes, RangeMarkupAndDetails)
{
    EntryForm f;
    f.build(entry, lines, formats);
    int start = 0, length = 0;
    const int en = rowLabelled(f, QStringLiteral("English [2]"));
    // nodeRange gives the offset and length of the row's node in entryText, so mid() yields the
    // same markup that nodeMarkup returns.
    ASSERT_TRUE(f.nodeRange(en, start, length));
    EXPECT_EQ(f.entryText().mid(start, length), QStringLiteral("<quote>juice</quote>"));
    EXPECT_EQ(f.nodeMarkup(en), QStringLiteral("<quote>juice</quote>"));
    // An attribute row's range is its owning element, here the whole entry from offset 0.
    ASSERT_TRUE(f.nodeRange(rowLabelled(f, QStringLiteral("Id")), start, length));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, entry.size());
    EXPECT_EQ(f.entryText(), entry);   // the marks leave no trace
    // rowDetails joins text, node number, language and markup with newlines. The Persian orth is
    // node 3, after entry 0, form 1 and the first orth 2.
    EXPECT_EQ(f.rowDetails(rowLabelled(f, QStringLiteral("Persian"))),
              QStringLiteral("\u0622\u0628\n3\nfa-Arab\n<orth xml:lang=\"fa-Arab\">\u0622\u0628</orth>"));
}

TEST(EntryFormNodes, NodeList)
{
    const QString e = QStringLiteral("<entry xml:id=\"a\"><form type=\"lemma\"><orth>x</orth></form><note/></entry>");
    const QString l = QStringLiteral("L: entry/form[@type=\"lemma\"]/orth");
    // Each line holds the node kind, a t when the lines list the node, the name padded to a fixed
    // column, and the node's path with predicates written as in the lines. By default only
    // elements are listed.
    EXPECT_EQ(listEntryNodes(e, l, {}),
              QStringLiteral("ele - entry:               entry\n"
                             "ele - form:                entry/form[@type=\"lemma\"]\n"
                             "ele t orth:                entry/form[@type=\"lemma\"]/orth\n"
                             "ele - note:                entry/note"));
    // With all three options set, the attributes and the text node of orth are listed, while the
    // only element that remains is the empty note.
    EXPECT_EQ(listEntryNodes(e, l, {true, true, true}),
              QStringLiteral("atr - xml:id:              entry/@xml:id\n"
                             "atr - type:                entry/form[@type=\"lemma\"]/@type\n"
                             "txt - #text:               entry/form[@type=\"lemma\"]/orth/#text\n"
                             "ele - note:                entry/note"));
    // An entry that does not parse lists nothing.
    EXPECT_EQ(listEntryNodes(QStringLiteral("<a>"), l, {}), QString());
}

TEST(EntryFormNodes, RightToLeftText)
{
    // The direction comes from the first letter that has one, so leading digits and blanks are
    // passed over; empty text is not right-to-left.
    EXPECT_TRUE(isRightToLeftText(QStringLiteral("\u0622\u0628 water")));
    EXPECT_TRUE(isRightToLeftText(QStringLiteral("12 \u0622\u0628")));
    EXPECT_FALSE(isRightToLeftText(QStringLiteral("water \u0622\u0628")));
    EXPECT_FALSE(isRightToLeftText(QString()));
}
