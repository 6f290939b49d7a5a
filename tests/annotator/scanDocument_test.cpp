/*
 * Tests the page-list document helpers of the scan annotator. They build a TEI skeleton with one
 * pb line per image, and provide small text helpers (facs values, line lookup, document names),
 * page-value increments, value assignment along the lines from a start line, facs values that
 * follow renamed images, and the discard question. Expected documents are built from header() and
 * kEnd, so a change to the skeleton must change both.
 */
#include "scanAssign.h"
#include "scanDocument.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Every created document starts with this text, uses CR LF line ends, and ends in an empty line
// before the pages; the {pn} placeholder stays as written.
QString header()
{
    return QStringLiteral(
        "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n"
        "   <teiHeader>\r\n"
        "      <fileDesc>\r\n"
        "         <titleStmt>\r\n"
        "            <title></title>\r\n"
        "            <author></author>\r\n"
        "         </titleStmt>\r\n"
        "         <publicationStmt>\r\n"
        "            <publisher></publisher>\r\n"
        "            <pubPlace></pubPlace>\r\n"
        "            <date></date>\r\n"
        "         </publicationStmt>\r\n"
        "         <sourceDesc>\r\n"
        "            <ab type=\"quoteTitle\">XYZ 19NN, p.{pn}</ab>\r\n"
        "         </sourceDesc>\r\n"
        "      </fileDesc>\r\n"
        "   </teiHeader>\r\n"
        "   <text><body><div>\r\n"
        "\r\n");
}

const QString kEnd = QStringLiteral("\r\n</div>\r\n   </body></text>\r\n</TEI>");

} // namespace

TEST(ScanDocument, CreateDocumentListsEveryPage)
{
    // Each page line keeps only the file name in facs and has n="-1" until assigned; "&" is
    // written as &amp;.
    const QString expected = header()
        + QStringLiteral("\r\n      <ab><pb n=\"-1\" facs=\"p001.jpg\"/><fw type=\"descriptor\"></fw></ab>"
                         "\r\n      <ab><pb n=\"-1\" facs=\"p002.jpg\"/><fw type=\"descriptor\"></fw></ab>"
                         "\r\n      <ab><pb n=\"-1\" facs=\"a&amp;b.jpg\"/><fw type=\"descriptor\"></fw></ab>")
        + kEnd;
    EXPECT_EQ(createDocumentText({"/scans/p001.jpg", "/scans/p002.jpg", "/scans/a&b.jpg"}), expected);
    // An empty image list gives just the skeleton.
    EXPECT_EQ(createDocumentText({}), header() + kEnd);
}

TEST(ScanDocument, SmallTextRules)
{
    EXPECT_EQ(imageHtml(QStringLiteral("/scans/p001.jpg"), QStringLiteral("80")),
              QStringLiteral("<img width=\"80%\" src=\"/scans/p001.jpg\"/>"));
    EXPECT_EQ(facsValue(QStringLiteral("      <ab><pb n=\"3\" facs=\"p003.jpg\"/></ab>")), QStringLiteral("p003.jpg"));
    // Single quotes are accepted and the entity is decoded.
    EXPECT_EQ(facsValue(QStringLiteral("<pb facs='a&amp;b.jpg'/>")), QStringLiteral("a&b.jpg"));
    EXPECT_EQ(facsValue(QStringLiteral("<pb n=\"3\"/>")), QString());

    const QString doc = createDocumentText({"p001.jpg", "p002.jpg"});
    EXPECT_EQ(lineContaining(doc, QStringLiteral("p002.jpg")), 21);
    EXPECT_EQ(lineContaining(doc, QStringLiteral("p009.jpg")), -1);
    // An empty search text finds nothing rather than the first line.
    EXPECT_EQ(lineContaining(doc, QString()), -1);

    // The new document goes into the old document's folder, or into the scan folder when there is
    // none.
    EXPECT_EQ(newDocumentName(QStringLiteral("/work/tei/old.xml"), QStringLiteral("/scans")),
              QDir::toNativeSeparators(QStringLiteral("/work/tei/ABC.xml")));
    EXPECT_EQ(newDocumentName(QString(), QStringLiteral("/scans")), QDir::toNativeSeparators(QStringLiteral("/scans/ABC.xml")));
    EXPECT_EQ(startDocumentName(QStringLiteral("/work/tei/ABC.xml")), QDir::toNativeSeparators(QStringLiteral("/work/tei/XYZ.xml")));
    // A blank name gives an empty result.
    EXPECT_EQ(startDocumentName(QStringLiteral("  ")), QString());
}

TEST(ScanDocument, ValuesAndIncrements)
{
    // A numeric value with no mode gets ByOne, a numeric value keeps an existing mode, and
    // anything non-numeric gets None.
    EXPECT_EQ(incModeForValue(QStringLiteral("12"), IncMode::None), IncMode::ByOne);
    EXPECT_EQ(incModeForValue(QStringLiteral("12"), IncMode::ByTwo), IncMode::ByTwo);
    EXPECT_EQ(incModeForValue(QStringLiteral("ب"), IncMode::ByOne), IncMode::None);
    EXPECT_EQ(incModeForValue(QStringLiteral("1a"), IncMode::ByTwo), IncMode::None);

    EXPECT_EQ(nextChar(QStringLiteral("a")), QStringLiteral("b"));
    EXPECT_EQ(nextChar(QStringLiteral("ب")), QString(QChar(0x0629)));
    // Text longer than one character is returned unchanged.
    EXPECT_EQ(nextChar(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(nextChar(QString()), QString());
    // A character outside the basic plane (a surrogate pair) is stepped as one code point.
    EXPECT_EQ(nextChar(QString::fromUcs4(U"\U0001F600")), QString::fromUcs4(U"\U0001F601"));

    EXPECT_EQ(incrementValue(QStringLiteral("5"), IncMode::ByOne), QStringLiteral("6"));
    EXPECT_EQ(incrementValue(QStringLiteral("5"), IncMode::ByTwo), QStringLiteral("7"));
    EXPECT_EQ(incrementValue(QStringLiteral("5"), IncMode::None), QStringLiteral("5"));
    // A non-numeric value with a numbering mode restarts at "0".
    EXPECT_EQ(incrementValue(QStringLiteral("x"), IncMode::ByOne), QStringLiteral("0"));
}

TEST(ScanDocument, AssignFromPosFillsEveryLineFromTheStart)
{
    const QStringList lines{
        QStringLiteral("   <text><body><div>"),
        QStringLiteral("      <ab><pb n=\"-1\" facs=\"p1.jpg\"/><fw type=\"descriptor\"></fw></ab>"),
        QStringLiteral("      <ab><pb n=\"-1\" facs=\"p2.jpg\"/><fw type=\"descriptor\"></fw></ab>"),
        QStringLiteral("</div>"),
        QStringLiteral("      <ab><pb n=\"-1\" facs=\"p3.jpg\"/><fw type=\"descriptor\"></fw></ab>"),
    };
    // Assigned lines are written out again: nine-space indent and a self-closed fw.
    const QString pb = QStringLiteral("         <ab><pb n=\"%1\" facs=\"p%2.jpg\"/><fw type=\"descriptor\"/></ab>");

    QStringList out = assignFromPos(lines, 1, QStringLiteral("//pb/@n"), QStringLiteral("5"), IncMode::ByOne);
    EXPECT_EQ(out[0], lines[0]);
    EXPECT_EQ(out[1], pb.arg(5).arg(1));
    EXPECT_EQ(out[2], pb.arg(6).arg(2));
    EXPECT_EQ(out[3], lines[3]);           // does not parse: stays, the number still moves on
    EXPECT_EQ(out[4], pb.arg(8).arg(3));

    out = assignFromPos(lines, 2, QStringLiteral("//pb/@n"), QStringLiteral("5"), IncMode::ByTwo);
    EXPECT_EQ(out[1], lines[1]);
    EXPECT_EQ(out[2], pb.arg(5).arg(2));
    EXPECT_EQ(out[4], pb.arg(9).arg(3));

    // Element text, markup characters in the value, and an XPath that selects nothing.
    out = assignFromPos(lines, 1, QStringLiteral("//fw"), QStringLiteral("a<b"), IncMode::None);
    EXPECT_EQ(out[1], QStringLiteral("         <ab><pb n=\"-1\" facs=\"p1.jpg\"/><fw type=\"descriptor\">a&lt;b</fw></ab>"));
    EXPECT_EQ(assignFromPos(lines, 0, QStringLiteral("//nothing"), QStringLiteral("1"), IncMode::ByOne), lines);
    // An XPath that does not parse leaves the lines unchanged, just as an empty selection does.
    EXPECT_EQ(assignFromPos(lines, 0, QStringLiteral("//[bad"), QStringLiteral("1"), IncMode::ByOne), lines);
}

TEST(ScanDocument, FacsValuesFollowRenamedFiles)
{
    // A shift: every value is looked up among the old names once, never renamed twice.
    const QHash<QString, QString> renamed{{"p1.jpg", "p2.jpg"}, {"p2.jpg", "p3.jpg"}, {"a&b.jpg", "it's.jpg"}};
    // The input mixes double and single quotes, spaces around "=", an entity, a name missing from
    // the map (p9.jpg) and a bare p1.jpg outside any attribute, which is left alone.
    const QString text = QStringLiteral("<ab><pb n=\"1\" facs=\"p1.jpg\"/></ab>\r\n<ab><pb facs = 'p2.jpg' n=\"2\"/></ab>\r\n"
                                        "<pb facs=\"a&amp;b.jpg\"/><pb facs='a&amp;b.jpg'/><pb facs=\"p9.jpg\"/> p1.jpg");
    int changed = -1;
    // Escaping follows the quote character: the apostrophe stays as is inside double quotes and
    // becomes &apos; inside single quotes.
    EXPECT_EQ(followRenames(text, renamed, &changed),
              QStringLiteral("<ab><pb n=\"1\" facs=\"p2.jpg\"/></ab>\r\n<ab><pb facs = 'p3.jpg' n=\"2\"/></ab>\r\n"
                             "<pb facs=\"it's.jpg\"/><pb facs='it&apos;s.jpg'/><pb facs=\"p9.jpg\"/> p1.jpg"));
    // Four attributes change: p1, p2 and both a&b values.
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(followRenames(text, {}, &changed), text);
    EXPECT_EQ(changed, 0);

    // Equal texts ask nothing; a blank document name leaves the name out of the question.
    EXPECT_EQ(discardQuestion(QStringLiteral("<a/>"), QStringLiteral("<a/>"), QStringLiteral("/t/ABC.xml")), QString());
    EXPECT_EQ(discardQuestion(QStringLiteral("<a/>x"), QStringLiteral("<a/>"), QStringLiteral("/t/ABC.xml")),
              QStringLiteral("The document /t/ABC.xml has unsaved changes. Discard them?"));
    EXPECT_EQ(discardQuestion(QStringLiteral("x"), QString(), QStringLiteral(" ")),
              QStringLiteral("The document has unsaved changes. Discard them?"));
}
