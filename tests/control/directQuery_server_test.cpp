// The Direct Query page sends the template around the caret to an editor window, whose result
// list gets the answer.
#include "controlTestSupport.h"

#include "TfrEditor.h"
#include "directQueryPage.h"
#include "resultListBox.h"
#include "sha256.h"
#include "testServer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>

TEST_F(ControlWindow, aDirectQueryFillsTheTargetEditorsResultList)
{
    // The shared server must be up; the assertion stops the test at once and prints the server's
    // own error text.
    TestServer& s = TestServer::instance();
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    const QByteArray doc = "<entry xmlns='http://www.tei-c.org/ns/1.0' xml:id='dq_1'><form type='lemma'>"
                           "<orth>dq-word</orth></form></entry>";
    // Stores one TEI entry with xml:id dq_1 in dq_dict as the admin user; any status below 300
    // counts as success.
    ASSERT_LT(s.request("PUT", "/rest/dq_dict", doc, {}, s.adminUser(), s.adminPassword()).status, 300);
    // The user record holds the SHA-256 of "pw", while login below is given the plain "pw".
    const QByteArray user = QStringLiteral("<user name=\"dora\" dict=\"dq_dict\" pw=\"%1\" dt=\"\"/>")
                                .arg(sha256Encrypt(QStringLiteral("pw")))
                                .toUtf8();
    ASSERT_LT(s.request("POST", "/vrn_users", user, {{"Content-Type", "application/xml"}}, s.adminUser(),
                        s.adminPassword()).status, 300);
    // The profile points at this server's base URL and at table dq_dict; opening it through the
    // recent-profiles box creates editor 0.
    const QString fn = testProgramDir() + QStringLiteral("/profiles/dq.xml");
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("<profile xml:id=\"dictProfile\"><basexRest>%1</basexRest><mainLangLabel>fa</mainLangLabel>"
                           "<tableName>dq_dict</tableName></profile>")
                .arg(s.baseUrl())
                .toUtf8());
    f.close();
    login(QStringLiteral("dora"), QStringLiteral("pw"));
    control->cbRecentProfiles->setCurrentText(fn);
    control->btOpenLastProfile->click();
    TfrEditor* ed = control->getEditor(0);
    ASSERT_NE(ed, nullptr);

    auto* page = control->findChild<DirectQueryPage*>();
    ASSERT_TRUE(page);
    page->smDirectQuery->setPlainText(
        "<queryTemplates>\n<queryTemplate label=\"all\">declare namespace tei='http://www.tei-c.org/ns/1.0';"
        "collection('{dict}')//tei:orth[. = 'dq-word']</queryTemplate>\n</queryTemplates>");
    QTextCursor c = page->smDirectQuery->textCursor();
    // "<queryTemplates>\n" takes characters 0–16 and the queryTemplate opening tag takes 17–43, so
    // position 40 puts the caret inside the only template.
    c.setPosition(40);
    page->smDirectQuery->setTextCursor(c);

    // No such editor: nothing is sent.
    page->edDirectQueryTargetEditor->setText("2");
    EXPECT_FALSE(page->sendQueryAtCaret());
    EXPECT_TRUE(page->smDirectQueryURL->toPlainText().isEmpty());

    page->edDirectQueryTargetEditor->setText("1");
    // The result's s2 holds the matched entry's xml:id.
    EXPECT_TRUE(page->sendQueryAtCaret());
    ASSERT_EQ(ed->resultList->count(), 1);
    ASSERT_TRUE(ed->resultList->items().object(0));
    EXPECT_EQ(ed->resultList->items().object(0)->s2, "dq_1");
    EXPECT_TRUE(page->smDirectQueryURL->toPlainText().contains("/vrn/dq_dict"));
}
