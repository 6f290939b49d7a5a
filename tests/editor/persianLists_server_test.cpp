// The "Actions" page over a real result list: every listed entry is read from the server.
#include "editorCommands.h"
#include "editorWindowTest.h"
#include "persianListsPage.h"
#include "xmltext.h"

#include "protocol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>

TEST_F(EditorWindow, persianListsReadEveryListedEntry)
{
    TfrEditor* ed = open(0);
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    const int listed = ed->resultList->count();
    ASSERT_GT(listed, 1);
    auto* page = ed->findChild<PersianListsPage*>();
    ASSERT_NE(page, nullptr);

    // F2 proposes the file in the profile's temporary folder
    QTest::keyClick(page->edLemmaPath, Qt::Key_F2);
    EXPECT_TRUE(page->edLemmaPath->text().endsWith(sample::dict + "_lemmas.xml")) << page->edLemmaPath->text().toStdString();

    const QString dir = makeTempDir();
    page->edLemmaPath->setText(dir + "/out/lemmas.xml");
    ASSERT_TRUE(page->createLemmaList()) << scriptedUi().messages.join('|').toStdString();
    EXPECT_EQ(scriptedUi().messages.last(), "Lemma export done");
    QFile f(dir + "/out/lemmas.xml");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString file = QString::fromUtf8(f.readAll());
    // one item per listed verb (their lemmas have no blanks, plurals or variants)
    EXPECT_EQ(file.count("<item>"), listed) << file.toStdString();
    EXPECT_TRUE(file.contains("verb -)</dt>"));
    EXPECT_EQ(page->edStatus->text(), QStringLiteral("%1 / %1").arg(listed));
    ed->pcEditor->setCurrentWidget(page);
    shot(ed, "editor_actions");

    // the verb forms of the same entries, as raw lines on the clipboard
    page->cbRawData2Clipboard->setChecked(true);
    ASSERT_TRUE(page->createVerbs());
    const QStringList lines = scriptedUi().clipboard.split("\r\n");
    EXPECT_GE(lines.size(), listed * 28) << scriptedUi().clipboard.toStdString();
    EXPECT_TRUE(prot().lines().join('\n').contains("Creating Persian verbs done"));

    // the entry in the editor alone, from the page and by the action
    ASSERT_TRUE(page->getSingleItem());
    EXPECT_EQ(scriptedUi().clipboard.count("<item>"), 1) << scriptedUi().clipboard.toStdString();
    const QString single = scriptedUi().clipboard;
    scriptedUi().clipboard.clear();
    ed->commands()->dispatcher().dealWithActions(KeySource::Other, Qt::NoModifier, QString(), Action::createLemmaListItem);
    EXPECT_EQ(scriptedUi().clipboard, single);
}
