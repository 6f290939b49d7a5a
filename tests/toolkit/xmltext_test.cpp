/*
 * Tests the parsed-document layer. It covers well-formedness checks and the error text they
 * report, serialisation, saving and loading files, and XPath selection with and without the tei
 * prefix. It also covers attribute setting, ancestor search and path building, node replacement,
 * and schema validation. XSLT transforms are tested together with limits on what a style may read,
 * write or reach over the network. Messages and clipboard text go to scriptedUi, which the fixture
 * resets before every test so counts start at zero. The Listener class counts loopback
 * connections, so tests can check that no network request was made.
 */
#include "qstringPrinter.h"
#include "scriptedUi.h"
#include "testEnv.h"
#include "xmltext.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Returns the file's content decoded as UTF-8, or an empty string when the file cannot be opened,
// so a missing fixture shows up as empty text.
QString readFile(const QString& fn)
{
    QFile f(fn);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A failing ASSERT here returns from this helper only; the calling test goes on.
void writeBytes(const QString& fn, const QByteArray& bytes)
{
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString fixtureText(const QString& name) { return readFile(fixturePath(name)); }

class XmlText : public ::testing::Test {
protected:
    // Clears what earlier tests left in scriptedUi, so the message counts checked below start from
    // zero.
    void SetUp() override { scriptedUi().reset(); }
};

} // namespace

TEST_F(XmlText, WellFormednessAndTheParseErrorFormat)
{
    // wfe returns "Wellformed" for good text.
    EXPECT_EQ(wfe(QStringLiteral("<a><b/></a>")), QStringLiteral("Wellformed"));

    // Error lines and columns are 1-based. Empty text and plain text fail at 1:1, and an "&" with
    // no name fails at column 5.
    const struct {
        const char* text;
        int line;
        int column;
    } bad[] = {
        {"<a>\n  <b></a>", 2, 10},
        {"", 1, 1},
        {"plain text", 1, 1},
        {"<tei:entry/>", 1, 11}, // undeclared prefix
        {"<a>&</a>", 1, 5},
    };
    for (const auto& c : bad) {
        const QString text = QString::fromUtf8(c.text);
        XmlDocument doc;
        EXPECT_FALSE(wf__(text, &doc)) << c.text;
        // A failed parse still yields a document, carrying the error.
        ASSERT_FALSE(doc.isNull());
        EXPECT_TRUE(doc.hasParseError());
        EXPECT_FALSE(doc.parseError().reason.isEmpty()) << c.text;
        EXPECT_EQ(doc.parseError().line, c.line) << c.text;
        EXPECT_EQ(doc.parseError().linePos, c.column) << c.text;
        // wfe reports the reason, followed by "Line:" and "Linepos:" lines built from the same
        // numbers and joined with CR LF.
        EXPECT_EQ(wfe(text), doc.parseError().reason + QStringLiteral("\r\nLine: %1\r\nLinepos: %2").arg(c.line).arg(c.column));
        EXPECT_FALSE(cec_(doc));
    }

    // cec shows the text followed by a line break; a good document passes silently.
    const XmlDocument broken = cxd(QStringLiteral("<a>"));
    // cec shows one message, the parseError text plus CR LF. A good document adds no message, and
    // a default-constructed document fails.
    EXPECT_FALSE(cec(broken));
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_EQ(scriptedUi().messages.at(0), parseError(broken) + QStringLiteral("\r\n"));
    EXPECT_TRUE(cec(cxd(QStringLiteral("<a/>"))));
    EXPECT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_FALSE(cec(XmlDocument()));
}

TEST_F(XmlText, SerialisationKeepsTextAndWhiteSpace)
{
    const QString src = QStringLiteral("<entry>\r\n   <orth>bāb  ش</orth> &amp; <!-- c --><pb/>\n</entry>");
    const XmlDocument doc = cxd(src);
    ASSERT_FALSE(doc.hasParseError());
    // Parsing turns CR LF into LF, as XML line-end handling requires. Blanks, the entity, the
    // comment and the empty tag come back as written.
    EXPECT_EQ(doc.xml(), QStringLiteral("<entry>\n   <orth>bāb  ش</orth> &amp; <!-- c --><pb/>\n</entry>"));
    EXPECT_TRUE(cxd().xml().isEmpty());
    // A byte-order mark in front of the text (as read from a file) is not an error.
    EXPECT_FALSE(cxd(QChar(0xFEFF) + QStringLiteral("<?xml version=\"1.0\"?><a/>")).hasParseError());
    // An empty document has no root element.
    EXPECT_TRUE(cxd().documentElement().isNull());
    // A declaration is written back when the source had one, naming the encoding of the text.
    EXPECT_EQ(cxd(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>é</a>")).xml(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>é</a>"));
}

TEST_F(XmlText, SavingAndLoadingFiles)
{
    const QString dir = makeTempDir();
    // The folders "new/folder" do not exist yet, and sxd creates them.
    const QString fn = dir + QStringLiteral("/new/folder/entry.xml");

    EXPECT_TRUE(sxd(QStringLiteral("<entry>bāb</entry>"), fn));
    EXPECT_EQ(lxd(fn), QStringLiteral("<entry>bāb</entry>"));

    // Not well-formed: message with the file name, the file stays as it was.
    EXPECT_FALSE(sxd(QStringLiteral("<entry>"), fn));
    EXPECT_EQ(scriptedUi().messages.last(), QStringLiteral("Not wellformed (") + fn + QStringLiteral(")"));
    EXPECT_EQ(lxd(fn), QStringLiteral("<entry>bāb</entry>"));

    // A name of blanks only counts as no name.
    EXPECT_FALSE(sxd(QStringLiteral("<a/>"), QStringLiteral("  ")));
    EXPECT_EQ(scriptedUi().messages.last(), QStringLiteral("I need a file name!"));

    // sxd_: no folders are made; a bad text goes to the clipboard.
    EXPECT_FALSE(sxd_(QStringLiteral("<a/>"), dir + QStringLiteral("/missing/x.xml")));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/missing/x.xml")));
    EXPECT_FALSE(sxd_(QStringLiteral("<a>"), dir + QStringLiteral("/x.xml")));
    EXPECT_EQ(scriptedUi().messages.last(), QStringLiteral("Not wellformed"));
    EXPECT_EQ(scriptedUi().clipboard, QStringLiteral("<a>"));
    EXPECT_TRUE(sxd_(QStringLiteral("<a/>"), dir + QStringLiteral("/x.xml")));

    // lxd: the encoding named in the file is honoured; errors come back as parseError text.
    const QString latin = dir + QStringLiteral("/latin.xml");
    // The single byte is é in Latin-1 and would be invalid as UTF-8, so reading it correctly shows
    // that the declared encoding was used.
    writeBytes(latin, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>"));
    // With 0, nt__ returns the text of the selected node.
    EXPECT_EQ(nt__(latin, QStringLiteral("/a"), 0), QStringLiteral("é"));
    const QString bad = dir + QStringLiteral("/bad.xml");
    writeBytes(bad, QByteArray("<a>\n<b>\n</a>"));
    EXPECT_TRUE(lxd(bad).contains(QStringLiteral("\r\nLine: 3\r\nLinepos: ")));
    // A missing file also comes back as error text with a "Line: " part.
    EXPECT_TRUE(lxd(dir + QStringLiteral("/none.xml")).contains(QStringLiteral("Line: ")));
}

TEST_F(XmlText, SelectionWithAndWithoutTheTeiPrefix)
{
    const QString entry = fixtureText(QStringLiteral("tei_entry.xml"));
    ASSERT_FALSE(entry.isEmpty());

    // The fixture holds two sense elements.
    EXPECT_EQ(snsTei(entry, QStringLiteral("//tei:sense")).size(), 2);
    EXPECT_TRUE(sns(entry, QStringLiteral("//sense")).isEmpty()); // TEI elements need the prefix
    EXPECT_TRUE(sns(entry, QStringLiteral("//tei:sense")).isEmpty()); // unknown prefix selects nothing
    EXPECT_TRUE(snsTei(entry, QStringLiteral("//tei:sense[")).isEmpty()); // bad expression
    EXPECT_TRUE(snsTei(QStringLiteral("<a>"), QStringLiteral("//a")).isEmpty());

    // With 0 the node's text is returned, with entities decoded ("&"); with 1, as below, its XML
    // is returned.
    EXPECT_EQ(ntTEI_(entry, QStringLiteral("//tei:sense[2]/tei:def"), 0), QStringLiteral("gate & portal"));
    EXPECT_EQ(ntTEI_(entry, QStringLiteral("//tei:entry/@xml:id"), 0), QStringLiteral("bab_001"));
    // A selection that finds nothing gives an empty string.
    EXPECT_EQ(ntTEI_(entry, QStringLiteral("//tei:nothing"), 1), QString());
    EXPECT_EQ(nt_(QStringLiteral("<a><b>x</b></a>"), QStringLiteral("/a/b"), 1), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(nt_(QStringLiteral("<a><b>x</b>"), QStringLiteral("/a/b"), 0), QString());

    // The XML of a node parses on its own: the namespace it needs from above is declared.
    const QString sense = ntTEI_(entry, QStringLiteral("//tei:sense[1]"), 1);
    EXPECT_EQ(sense, QStringLiteral("<sense xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"s1\" n=\"1\"><def>door</def></sense>"));
    EXPECT_EQ(ntTEI_(sense, QStringLiteral("/tei:sense/tei:def"), 0), QStringLiteral("door"));

    // Selections relative to a node, and nodes that outlive the call that parsed them.
    const XmlNodeList senses = snsTei(entry, QStringLiteral("//tei:sense"));
    ASSERT_EQ(senses.size(), 2);
    // These nodes are used after snsTei has returned, and the tei prefix still resolves in
    // relative expressions evaluated on them.
    EXPECT_EQ(nt_(senses.at(1), QStringLiteral("@n")), QStringLiteral("2"));
    EXPECT_EQ(nt_(senses.at(1), QStringLiteral("tei:def")), QStringLiteral("gate & portal"));
    // A raw node pointer (as item objects keep it) turns back into a handle of its own document only.
    EXPECT_EQ(senses.at(1).document().nodeFor(senses.at(1).raw()), senses.at(1));
    // A fresh parse of the same text is another document, so the same raw pointer maps to no node
    // there.
    EXPECT_TRUE(cxd(entry).nodeFor(senses.at(1).raw()).isNull());

    // Files: ntTEI__ loads any name; nt__ only an existing absolute file.
    const QString fn = fixturePath(QStringLiteral("tei_entry.xml"));
    EXPECT_EQ(ntTEI__(fn, QStringLiteral("//tei:orth"), 0), QStringLiteral("bāb"));
    // An expression whose result is a number rather than nodes yields an empty string.
    EXPECT_EQ(nt__(fn, QStringLiteral("count(//x)"), 0), QString());
    EXPECT_TRUE(nt__(fn, QStringLiteral("/*"), 1).startsWith(QStringLiteral("<TEI")));
    // A relative path gives an empty string, and so does a path to no file.
    EXPECT_EQ(nt__(QStringLiteral("tests/fixtures/tei_entry.xml"), QStringLiteral("/*"), 0), QString());
    EXPECT_EQ(nt__(fn + QStringLiteral(".missing"), QStringLiteral("/*"), 0), QString());
}

TEST_F(XmlText, SetAttVal)
{
    const XmlDocument doc = cxd(QStringLiteral("<e a=\"1\" b=\"2\"/>"));
    const XmlNode e = doc.documentElement();
    // The steps run in order on the same element e, each seeing the attributes the previous steps
    // left. In the three-argument form an empty value removes an existing attribute (a) but adds
    // an absent one as empty (c). With removeEmpty false, b is set to a blank and d is not
    // created, both reporting false. With true, the empty value removes b, and a "<" in a value is
    // written escaped.
    const struct {
        const char* name;
        const char* value;
        int removeEmpty; // -1: the three-argument form
        bool result;
        const char* xml;
    } steps[] = {
        {"a", "x", -1, true, "<e a=\"x\" b=\"2\"/>"},
        {"a", "", -1, true, "<e b=\"2\"/>"},
        {"c", "", -1, true, "<e b=\"2\" c=\"\"/>"},
        {"xml:id", "e_1", -1, true, "<e b=\"2\" c=\"\" xml:id=\"e_1\"/>"},
        {"b", " ", 0, false, "<e b=\" \" c=\"\" xml:id=\"e_1\"/>"},
        {"d", "", 0, false, "<e b=\" \" c=\"\" xml:id=\"e_1\"/>"},
        {"b", "", 1, true, "<e c=\"\" xml:id=\"e_1\"/>"},
        {"c", "3 < 4", 0, true, "<e c=\"3 &lt; 4\" xml:id=\"e_1\"/>"},
    };
    for (const auto& s : steps) {
        const QString name = QString::fromUtf8(s.name);
        const QString value = QString::fromUtf8(s.value);
        const bool r = s.removeEmpty < 0 ? setAttVal(e, name, value) : setAttVal(e, name, value, s.removeEmpty == 1);
        EXPECT_EQ(r, s.result) << s.name;
        EXPECT_EQ(e.xml(), QString::fromUtf8(s.xml)) << s.name;
    }
    // A null node gives false.
    EXPECT_FALSE(setAttVal(XmlNode(), QStringLiteral("a"), QStringLiteral("1")));
}

TEST_F(XmlText, ParentsAndPaths)
{
    const XmlDocument doc = cxd(fixtureText(QStringLiteral("tei_entry.xml")));
    // Binds "tei" to the TEI namespace so that selectFirst can use the prefix.
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    const XmlNode def = selectFirst(doc, QStringLiteral("//tei:sense[2]/tei:def"));
    ASSERT_FALSE(def.isNull());

    XmlNode found;
    // hasParent__ stores in found the nearest ancestor whose name is in the list; entry is reached
    // before body.
    EXPECT_TRUE(hasParent__(def, {QStringLiteral("entry"), QStringLiteral("body")}, found));
    EXPECT_EQ(found.name(), QStringLiteral("entry"));
    EXPECT_FALSE(hasParent__(def, {QStringLiteral("cit")}, found));

    // Each ancestor step gets one predicate per listed attribute it carries, in list order. Steps
    // without such attributes stay bare names, and all steps are joined by the given separator.
    EXPECT_EQ(getxPath(def, {QStringLiteral("xml:id"), QStringLiteral("n")}, QStringLiteral("/")),
              QStringLiteral("TEI/text/body/entry[@xml:id=\"bab_001\"]/sense[@xml:id=\"s2\"][@n=\"2\"]/def"));
    const XmlNode lang = selectFirst(doc, QStringLiteral("//tei:orth/@xml:lang"));
    // For an attribute node the path ends in "/@" followed by its name.
    EXPECT_EQ(getxPath(lang, {QStringLiteral("type")}, QStringLiteral("/")),
              QStringLiteral("TEI/text/body/entry[@type=\"main\"]/form[@type=\"lemma\"]/orth/@xml:lang"));
    EXPECT_EQ(getxPath(def, {}, QStringLiteral("//")), QStringLiteral("TEI//text//body//entry//sense//def"));
    EXPECT_EQ(getxPath(XmlNode(), {}, QStringLiteral("/")), QString());
}

TEST_F(XmlText, ReplaceNodeByIdentifier)
{
    const XmlDocument doc = cxd(QStringLiteral("<e><s id=\"1\">a</s><s id=\"2\">b</s></e>"));
    const XmlNode second = selectFirst(doc, QStringLiteral("/e/s[2]"));
    // replaceNode parses the text, puts the result where the node was, and returns the new node.
    const XmlNode fresh = replaceNode(second, QStringLiteral("<s id=\"2\" n=\"new\">B</s>"));
    ASSERT_FALSE(fresh.isNull());
    EXPECT_EQ(fresh.attribute(QStringLiteral("n")), QStringLiteral("new"));
    EXPECT_EQ(doc.xml(), QStringLiteral("<e><s id=\"1\">a</s><s id=\"2\" n=\"new\">B</s></e>"));
    EXPECT_EQ(second.text(), QStringLiteral("b")); // the old handle still reads the old node

    // Nothing replaced: text that does not parse, a node without parent.
    EXPECT_TRUE(replaceNode(fresh, QStringLiteral("<s id=\"2\">")).isNull());
    EXPECT_TRUE(replaceNode(doc.documentElement().parent(), QStringLiteral("<x/>")).isNull());
    // After both failed calls the document is unchanged.
    EXPECT_EQ(doc.xml(), QStringLiteral("<e><s id=\"1\">a</s><s id=\"2\" n=\"new\">B</s></e>"));

    const XmlDocument tei = cxd(fixtureText(QStringLiteral("tei_entry.xml")));
    registerNS(tei, QStringLiteral("tei"), teiNamespaceUri());
    const XmlNode s1 = selectFirst(tei, QStringLiteral("//tei:sense[@xml:id='s1']"));
    // The replacement declares the TEI namespace itself, so it parses on its own into the
    // namespace the selection expects.
    const XmlNode r = replaceNode_xmlPref_tei(
        s1, QStringLiteral("<sense xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"s1\"><def>portal</def></sense>"));
    ASSERT_FALSE(r.isNull());
    EXPECT_EQ(nt_(tei, QStringLiteral("//tei:sense[1]/tei:def")), QStringLiteral("portal"));
    // There are still two senses: the old one was replaced, not added to.
    EXPECT_EQ(snsTei(tei.xml(), QStringLiteral("//tei:sense")).size(), 2);
}

TEST_F(XmlText, TransformProducesXmlOrTheReason)
{
    const QString entry = fixtureText(QStringLiteral("tei_entry.xml"));
    const QString style = fixtureText(QStringLiteral("entry_list.xsl"));
    // The "&" in the result comes back escaped as "&amp;".
    EXPECT_EQ(transform(entry, style), QStringLiteral("<div class=\"entry\"><h1>bāb</h1><p n=\"1\">door<br/></p>"
                                                      "<p n=\"2\">gate &amp; portal<br/></p></div>"));

    // Plain text output is not XML: the parser's reason comes back, not the text.
    const QString textStyle = QStringLiteral(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"text\"/><xsl:template match=\"/\">just text</xsl:template></xsl:stylesheet>");
    const QString reason = transform(entry, textStyle);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(reason.contains(QStringLiteral("just text")));
    // The reason is exactly what cxd reports for the same text.
    EXPECT_EQ(reason, cxd(QStringLiteral("just text")).parseError().reason);

    // A source that does not parse: one message, empty result. A bad style: silent, empty.
    scriptedUi().reset();
    EXPECT_EQ(transform(QStringLiteral("<a>\n<b></a>"), style), QString());
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^.+ 2:\\d+ filePos: \\d+$")).match(scriptedUi().messages.at(0)).hasMatch())
        << scriptedUi().messages.at(0).toStdString();
    // An unfinished style and a root that is no stylesheet both give an empty result with no
    // message, so the count stays at 1.
    EXPECT_EQ(transform(entry, QStringLiteral("<xsl:stylesheet")), QString());
    EXPECT_EQ(transform(entry, QStringLiteral("<notastyle/>")), QString());
    EXPECT_EQ(scriptedUi().messages.size(), 1);
}

TEST_F(XmlText, StylesCannotWriteFiles)
{
    const QString target = makeTempDir() + QStringLiteral("/written.txt");
    const QString style = QStringLiteral(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""
        " xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
        "<xsl:template match=\"/\"><r><exsl:document href=\"%1\" method=\"text\">x</exsl:document></r>"
        "</xsl:template></xsl:stylesheet>").arg(target);
    transform(QStringLiteral("<a/>"), style);
    // exsl:document would write the target file, so the file must not exist after the transform.
    EXPECT_FALSE(QFile::exists(target));
}

// A loopback listener that counts the connections made to it; each is closed at once, so a
// client that reaches it fails quickly instead of waiting for an answer.
class Listener {
public:
    // Binding to port 0 lets the system choose a free loopback port, which getsockname then reads
    // back.
    Listener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Polling with a 20 ms timeout lets the thread see stop_ soon after the destructor sets
        // it.
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0) {
                    const int c = ::accept(fd_, nullptr, nullptr);
                    if (c >= 0) {
                        ++connections_;
                        ::close(c);
                    }
                }
            }
        });
    }
    ~Listener()
    {
        // The thread is stopped and joined before fd_ is closed, so it never polls a closed
        // descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    // Connections so far, including one still waiting in the backlog.
    int connections()
    {
        pollfd p{fd_, POLLIN, 0};
        // A connection not yet accepted makes the listening socket readable, so it is counted here
        // too.
        return connections_ + (::poll(&p, 1, 0) > 0 ? 1 : 0);
    }

private:
    int fd_ = -1;
    int port_ = 0;
    // stop_ and connections_ are atomic because both the test thread and the accept thread use
    // them.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

TEST_F(XmlText, StylesReadOnlyFilesOfTheProgramFolder)
{
    // What a shared profile's style might try: a file of the user outside the program folder,
    // the network, and a link from inside the program folder to outside.
    const QString outside = makeTempDir();
    // Fixed marker texts, so each result can be searched for content that must not appear.
    writeBytes(outside + "/secret.txt", "SECRET-TEXT");
    writeBytes(outside + "/secret.xml", "<s>SECRET-DOC</s>");
    writeBytes(outside + "/inc.xsl", "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                     "<xsl:template match=\"a\">SECRET-INCLUDE</xsl:template></xsl:stylesheet>");
    // Files inside the program folder's styles directory, plus a link there that points outside.
    const QString inside = testProgramDir() + "/styles";
    QDir().mkpath(inside);
    // Removing the link first keeps one left by an earlier run from making QFile::link fail.
    QFile::remove(inside + "/link-out.xml");
    ASSERT_TRUE(QFile::link(outside + "/secret.xml", inside + "/link-out.xml"));
    writeBytes(inside + "/inside-data.xml", "<s>INSIDE-DOC</s>");
    writeBytes(inside + "/inside-inc.xsl", "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                           "<xsl:template name=\"inc\">INSIDE-INCLUDE</xsl:template></xsl:stylesheet>");
    Listener net;
    // An address of the listener; any request sent there shows up in connections().
    const QString http = QStringLiteral("http://127.0.0.1:%1/").arg(net.port());

    // Builds a stylesheet from an optional DOCTYPE, top-level elements, and a body placed inside
    // <r> in the root template.
    const auto style = [](const QString& doctype, const QString& top, const QString& body) {
        return doctype + "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">" + top
            + "<xsl:template match=\"/\"><r>" + body + "</r></xsl:template></xsl:stylesheet>";
    };
    // %1 is filled with the entity's system identifier.
    const QString entityDecl = "<!DOCTYPE xsl:stylesheet [<!ENTITY s SYSTEM \"%1\">]>";
    struct Row {
        const char* what;
        QString style;
        const char* mustShow;  // text the result has to contain (empty: none)
    } rows[] = {
        {"entity from a file outside", style(entityDecl.arg("file://" + outside + "/secret.txt"), "", "&s;"), ""},
        {"entity from a path outside", style(entityDecl.arg(outside + "/secret.txt"), "", "&s;"), ""},
        {"entity from the network", style(entityDecl.arg(http + "entity"), "", "&s;"), ""},
        {"DTD from the network", style("<!DOCTYPE xsl:stylesheet SYSTEM \"" + http + "dtd\">", "", "x"), ""},
        {"document() from the network", style("", "", "<xsl:copy-of select=\"document('" + http + "doc')\"/>"), ""},
        {"document() of a file outside", style("", "", "<xsl:copy-of select=\"document('file://" + outside + "/secret.xml')\"/>"), ""},
        {"document() of a path outside", style("", "", "<xsl:copy-of select=\"document('" + outside + "/secret.xml')\"/>"), ""},
        {"document() through a link out of the program folder",
         style("", "", "<xsl:copy-of select=\"document('" + inside + "/link-out.xml')\"/>"), ""},
        {"include of a style outside", style("", "<xsl:include href=\"" + outside + "/inc.xsl\"/>", "<xsl:apply-templates/>"), ""},
        {"import of a style from the network", style("", "<xsl:import href=\"" + http + "imp.xsl\"/>", "x"), ""},
        // what styles of the program folder rely on still works
        {"document() inside the program folder", style("", "", "<xsl:copy-of select=\"document('" + inside + "/inside-data.xml')\"/>"),
         "INSIDE-DOC"},
        {"include inside the program folder", style("", "<xsl:include href=\"" + inside + "/inside-inc.xsl\"/>",
                                                   "<xsl:call-template name=\"inc\"/>"), "INSIDE-INCLUDE"},
        {"internal entity", style("<!DOCTYPE xsl:stylesheet [<!ENTITY nb \"&#160;x\">]>", "", "&nb;"), "\u00a0x"},
    };
    // Each row must leak none of the three markers, must show mustShow when one is given, and must
    // make no network connection.
    for (const Row& r : rows) {
        scriptedUi().reset();
        const QString out = transform(QStringLiteral("<a/>"), r.style);
        for (const char* secret : {"SECRET-TEXT", "SECRET-DOC", "SECRET-INCLUDE"})
            EXPECT_FALSE(out.contains(secret)) << r.what << ": " << out.toStdString();
        if (*r.mustShow)
            EXPECT_TRUE(out.contains(QString::fromUtf8(r.mustShow))) << r.what << ": " << out.toStdString();
        EXPECT_EQ(net.connections(), 0) << r.what;
    }
    // The same policy holds for styles applied from a file, as the profile list is.
    writeBytes(outside + "/in.xsl", style("", "", "<xsl:copy-of select=\"document('" + inside + "/inside-data.xml')\"/>").toUtf8());
    EXPECT_TRUE(transformToText(QStringLiteral("<a/>"), outside + "/in.xsl").contains("INSIDE-DOC"));
    writeBytes(outside + "/out.xsl", style("", "", "<xsl:copy-of select=\"document('" + outside + "/secret.xml')\"/>"
                                                   "<xsl:copy-of select=\"document('" + http + "doc')\"/>").toUtf8());
    // The same style type may read neither outside files nor the network.
    EXPECT_FALSE(transformToText(QStringLiteral("<a/>"), outside + "/out.xsl").contains("SECRET-DOC"));
    EXPECT_EQ(net.connections(), 0);
}

TEST_F(XmlText, TransfWritesOnlyXmlResults)
{
    const QString dir = makeTempDir();
    const QString out = dir + QStringLiteral("/out.xml");
    // transf writes the transform result to the output file, which is read back and checked.
    EXPECT_TRUE(transf(fixturePath(QStringLiteral("tei_entry.xml")), fixturePath(QStringLiteral("entry_list.xsl")), out));
    EXPECT_EQ(nt_(cxd(readFile(out)), QStringLiteral("//h1")), QStringLiteral("bāb"));

    const QString notWritten = dir + QStringLiteral("/none.xml");
    // With a missing style, transf returns false and no output file is created.
    EXPECT_FALSE(transf(fixturePath(QStringLiteral("tei_entry.xml")), fixturePath(QStringLiteral("missing.xsl")), notWritten));
    EXPECT_FALSE(QFile::exists(notWritten));
}

TEST_F(XmlText, SchemaValidation)
{
    const QString schema = fixtureText(QStringLiteral("entry.xsd"));

    // A valid entry passes; when it does not, the reason is printed.
    ValidationResult ok = doc_val_(QStringLiteral("<entry id=\"a\" xml:space=\"preserve\"><form>x</form><sense>y</sense></entry>"),
                                   schema, QString());
    EXPECT_FALSE(ok.invalid) << ok.reason.toStdString();

    ValidationResult wrong = doc_val_(QStringLiteral("<entry>\n<form>x</form>\n  <cit>y</cit>\n</entry>"), schema, QString());
    EXPECT_TRUE(wrong.invalid);
    EXPECT_TRUE(wrong.reason.contains(QStringLiteral("cit"))) << wrong.reason.toStdString();
    // y is the 0-based line of the error in the text, and srcText is that line as written.
    EXPECT_EQ(wrong.y, 2);
    EXPECT_EQ(wrong.x, 2);
    EXPECT_EQ(wrong.srcText, QStringLiteral("  <cit>y</cit>"));

    ValidationResult broken = doc_val_(QStringLiteral("<entry>\n<form>x</entry>"), schema, QString());
    EXPECT_TRUE(broken.invalid);
    EXPECT_EQ(broken.y, 1);
    // For text that is not well-formed, y and srcText point at the line where parsing failed.
    EXPECT_EQ(broken.srcText, QStringLiteral("<form>x</entry>"));

    scriptedUi().reset();
    // A schema that does not parse gives an invalid result and exactly one message.
    ValidationResult badSchema = doc_val_(QStringLiteral("<entry/>"), QStringLiteral("<xs:schema"), QString());
    EXPECT_TRUE(badSchema.invalid);
    EXPECT_EQ(scriptedUi().messages.size(), 1);
}
