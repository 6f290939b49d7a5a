// The Analysis page as a user drives it: a file, an XPath, Enter, then the character inventory.
#include "analysisPage.h"
#include "scriptedUi.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(AnalysisPage, enterExtractsAndTheInventoryGoesToTheClipboard)
{
    scriptedUi().reset();
    QTemporaryDir dir;
    const QString fn = dir.filePath("d.xml");
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<TEI xmlns='http://www.tei-c.org/ns/1.0'><orth>b\xc4\x81</orth><orth>a</orth><orth>b\xc4\x81</orth></TEI>");
    f.close();
    QObject owner;
    AnalysisPage page(&owner);
    page.edAnalysisFN->setText(fn);
    page.edExtract->setText("//tei:orth");
    page.cbNoDuplicates->setChecked(true);
    QTest::keyClick(page.edExtract, Qt::Key_Return);
    EXPECT_EQ(page.smAnalysis->toPlainText(), QString::fromUtf8("\na\nbā"));

    // A file that does not load leaves the result as it was.
    page.edAnalysisFN->setText(dir.filePath("missing.xml"));
    QTest::keyClick(page.edExtract, Qt::Key_Return);
    EXPECT_EQ(page.smAnalysis->toPlainText(), QString::fromUtf8("\na\nbā"));

    page.extractAllCharacters(true);
    EXPECT_EQ(scriptedUi().clipboard, QString::fromUtf8("a,b,ā"));
    ASSERT_FALSE(scriptedUi().messages.isEmpty());
    EXPECT_EQ(scriptedUi().messages.last(), "Output is in clipboard");
    delete page.widget();
}
