// The batches the front stores for the module: the records cut from the request text, and the
// store requests it accepts.
#include "batchStore.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Wraps the given records in a store with a fixed database and path, so each case varies only the
// records.
BatchStore storeOf(const QList<BatchStore::Record>& records)
{
    BatchStore st;
    st.db = QStringLiteral("d_1");
    st.path = QStringLiteral("records/x.xml");
    st.records = records;
    return st;
}

TEST(BatchStore, RecordsAreCutFromTheBodyWithTheNamespacesTheyInherit)
{
    const QString tei = QStringLiteral("http://www.tei-c.org/ns/1.0");
    // Each record names its position among the root's child elements, counted from 1, its element
    // name and its id.
    struct Case {
        const char* what;
        QString body;
        QList<BatchStore::Record> records;
        QString expected;
    };
    // Records come out inside <records n="..."> in the order listed, not the body's. Each gets the
    // root's namespace declarations it does not make itself, inserted right after its name, while
    // other root attributes such as n="a>b" are not copied. Text, comments and markup nested
    // inside a record are neither counted as children nor taken as its end. Names match by local
    // part, and ids match after references are resolved ('a&#x62;&amp;' is 'ab&'), while the
    // record keeps its text as written.
    const Case cases[] = {
        {"root declarations go into each record that does not make them itself",
         QStringLiteral("<?xml version=\"1.0\"?>\n<!-- <entry> --><entries xmlns=\"%1\" xmlns:x='urn:x' n=\"a>b\">"
                        "<entry xml:id=\"a\"/>\n<entry xmlns=\"%1\" xml:id=\"b\"><x:y/></entry></entries>").arg(tei),
         {{1, "entry", "a"}, {2, "entry", "b"}},
         QStringLiteral("<records n=\"2\"><entry xmlns=\"%1\" xmlns:x='urn:x' xml:id=\"a\"/>"
                        "<entry xmlns:x='urn:x' xmlns=\"%1\" xml:id=\"b\"><x:y/></entry></records>").arg(tei)},
        {"markup inside records, comments and texts between them do not end a record",
         QStringLiteral("<entries>text<entry xml:id=\"a\"><entry>inner</entry><![CDATA[</entry><x>]]><!-- </entry> --><?pi </entry>?>"
                        "<q a='&lt;/entry>'/></entry><!-- <cit xml:id=\"z\"/> --><cit xml:id=\"c\"/></entries>"),
         {{2, "cit", "c"}, {1, "entry", "a"}},
         QStringLiteral("<records n=\"2\"><cit xml:id=\"c\"/><entry xml:id=\"a\"><entry>inner</entry><![CDATA[</entry><x>]]>"
                        "<!-- </entry> --><?pi </entry>?><q a='&lt;/entry>'/></entry></records>")},
        {"prefixed names and ids written with references are compared as the parser reads them",
         QStringLiteral("<e:entries xmlns:e=\"urn:e\"><e:entry xml:id=\"a&#x62;&amp;\"/><e:entry\nxml:id='c'\n/></e:entries>"),
         {{1, "entry", "ab&"}, {2, "entry", "c"}},
         QStringLiteral("<records n=\"2\"><e:entry xmlns:e=\"urn:e\" xml:id=\"a&#x62;&amp;\"/><e:entry xmlns:e=\"urn:e\"\nxml:id='c'\n/></records>")},
    };
    for (const Case& c : cases) {
        QString error;
        // The error text is printed so a failing case shows why nothing was cut.
        EXPECT_EQ(QString::fromUtf8(batchDocument(c.body, storeOf(c.records), &error)), c.expected) << c.what << ": " << error.toStdString();
    }
}

TEST(BatchStore, RecordsThatAreNotThoseOfTheBodyStoreNothing)
{
    const QString body = QStringLiteral("<entries><entry xml:id=\"a\"/><cit xml:id=\"b\"/></entries>");
    // Each list fails as a whole: positions 0 and 3 do not exist, the second child is a cit, the
    // first child's id is a, and a valid first record does not save an invalid second.
    const QList<QList<BatchStore::Record>> wrong = {
        {{3, "entry", "a"}},  // no such element
        {{0, "entry", "a"}},
        {{2, "entry", "b"}},  // another name at the position
        {{1, "entry", "b"}},  // another id
        {{1, "entry", "a"}, {2, "cit", "a"}},
    };
    for (const auto& records : wrong) {
        QString error;
        EXPECT_TRUE(batchDocument(body, storeOf(records), &error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
    // Bodies that do not parse fail too: a missing root end, plain text, and a document type that
    // declares an entity.
    for (const QString& broken : {QStringLiteral("<entries><entry xml:id=\"a\"/>"), QStringLiteral("no xml"),
                                  QStringLiteral("<!DOCTYPE e [<!ENTITY x 'y'>]><entries><entry xml:id=\"a\"/></entries>")}) {
        QString error;
        EXPECT_TRUE(batchDocument(broken, storeOf({{1, "entry", "a"}}), &error).isEmpty()) << broken.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(BatchStore, TheQueryReadsAnOutlineOfTheBody)
{
    struct Case {
        const char* what;
        QString body;
        QString outline;  // "": refused as not well-formed
    };
    // The outline keeps the root start tag as written, then each child's start tag closed as empty
    // with its spacing kept (' >' becomes ' />'). It drops the prolog, text, comments, processing
    // instructions and all content of the children. A root without children stays as written. The
    // whole body must still be well-formed, content of records included.
    const Case cases[] = {
        {"each child keeps its name, attributes and declarations, and loses its content",
         QStringLiteral("<?xml version=\"1.0\"?><!-- c --><e:entries xmlns:e=\"urn:e\" n='1'>text<e:entry xml:id=\"a\" a='x>y'>"
                        "<e:entry xml:id=\"inner\"/><![CDATA[</e:entry>]]></e:entry><!-- <e:entry/> --><cit\nxml:id=\"c\"\n/>"
                        "<?pi?><sense xmlns=\"urn:s\" xml:id='s' ></sense></e:entries>\n"),
         QStringLiteral("<e:entries xmlns:e=\"urn:e\" n='1'><e:entry xml:id=\"a\" a='x>y'/><cit\nxml:id=\"c\"\n/>"
                        "<sense xmlns=\"urn:s\" xml:id='s' /></e:entries>")},
        {"an empty root", QStringLiteral("<entries a=\"1\"/>"), QStringLiteral("<entries a=\"1\"/>")},
        {"an unclosed record", QStringLiteral("<entries><entry xml:id=\"a\"><form></entry></entries>"), QString()},
        {"an undeclared prefix inside a record", QStringLiteral("<entries><entry xml:id=\"a\"><x:y/></entry></entries>"), QString()},
        {"an undeclared entity inside a record", QStringLiteral("<entries><entry xml:id=\"a\">&nbsp;</entry></entries>"), QString()},
        {"text after the root", QStringLiteral("<entries/>x"), QString()},
        {"no XML", QStringLiteral("   "), QString()},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(bodyOutline(c.body, &error), c.outline) << c.what;
        // An error is set exactly when the outline is empty.
        EXPECT_EQ(error.isEmpty(), !c.outline.isEmpty()) << c.what;
    }
}

TEST(BatchStore, OnlyStoreRequestsWithTheRequestsKeyCount)
{
    // The store element must be in the urn:varnel:front namespace and carry the expected key; its
    // records give position, name and id, with references resolved ('&#10;' becomes a newline).
    const QByteArray item = "<vf:store xmlns:vf=\"urn:varnel:front\" key=\"k1\" db=\"d_2\" path=\"records/p.xml\" created=\"true\">"
                            "<vf:record position=\"3\" name=\"entry\" id=\"a\"/><vf:record position=\"5\" name=\"entryFree\" id=\"b&#10;\"/>"
                            "</vf:store>";
    BatchStore st;
    ASSERT_TRUE(parseBatchStore(item, QStringLiteral("k1"), &st));
    EXPECT_EQ(st.db, "d_2");
    EXPECT_EQ(st.path, "records/p.xml");
    EXPECT_TRUE(st.created);
    ASSERT_EQ(st.records.size(), 2);
    EXPECT_EQ(st.records[1].position, 5);
    EXPECT_EQ(st.records[1].name, "entryFree");
    EXPECT_EQ(st.records[1].id, "b\n");
    // A different key, an empty key or another namespace refuses the element.
    EXPECT_FALSE(parseBatchStore(item, QStringLiteral("k2"), &st));
    EXPECT_FALSE(parseBatchStore(item, QString(), &st));
    EXPECT_FALSE(parseBatchStore(QByteArray(item).replace("urn:varnel:front", "urn:other"), QStringLiteral("k1"), &st));
}

TEST(BatchStore, TheModulesStoreFunctionIsReplaced)
{
    const QString decl = QStringLiteral(
        "declare %updating function vrn:db-store-batch($db as xs:string, $recs as element()*, $path as xs:string, "
        "$options as map(*)?) {\n  ORIGINAL($db, $recs)\n};");
    // The declaration is matched by the module prefix it is given.
    EXPECT_TRUE(isBatchStoreDeclaration(decl, QStringLiteral("vrn")));
    EXPECT_FALSE(isBatchStoreDeclaration(decl, QStringLiteral("other")));
    // The replacement keeps the declared signature up to the brace and calls batch-store with the
    // key placeholder.
    const QString own = batchStoreDeclaration(decl, QLatin1String(batchStoreKeyPlaceholder));
    EXPECT_TRUE(own.startsWith(decl.left(decl.indexOf('{')))) << own.toStdString();
    EXPECT_TRUE(own.contains(QStringLiteral("batch-store('%1', ").arg(batchStoreKeyPlaceholder)));
    // The module's own body may be wrapped in XQuery comments on either side.
    EXPECT_TRUE(own.contains(QRegularExpression("else \\((\\(:[^:]*:\\))?\\s*ORIGINAL\\(\\$db, \\$recs\\)\\s*(\\(:[^:]*:\\))?\\)")))
        << own.toStdString();  // what it does not store itself
    // ... unless the query was given the body's outline: those records have no content
    EXPECT_TRUE(own.contains(QStringLiteral("else if (%1) then error(").arg(batchStoreOutlinePlaceholder)));
    EXPECT_TRUE(own.endsWith("};"));
    // for a request: its key, and without the module's body when the query reads an outline
    const QString whole = batchStoreForRequest(own, "k1", false), outlined = batchStoreForRequest(own, "k1", true);
    EXPECT_TRUE(whole.contains("else if (false()) then error(") && whole.contains("ORIGINAL($db, $recs)")) << whole.toStdString();
    EXPECT_TRUE(outlined.contains("else if (true()) then error(") && !outlined.contains("ORIGINAL")) << outlined.toStdString();
    EXPECT_TRUE(outlined.contains("batch-store('k1', ") && outlined.endsWith("};"));
    // another signature is left to the module
    EXPECT_TRUE(batchStoreDeclaration(QStringLiteral("declare %updating function vrn:db-store-batch($db, $recs) { 1 };"), "k").isEmpty());
}

} // namespace
