// The "Actions" page's lists are written over an existing file only when the user says so, and
// the question comes before the entries are read.
#include "persianListsPage.h"
#include "qstringPrinter.h"
#include "fileutil.h"
#include "scriptedUi.h"
#include "testEnv.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(PersianListsPage, writingOverAnExistingListAsksFirst)
{
    // reads counts calls of the host's readEntry, so each case can check that the entry is read
    // only when the file is written, and never before a refused overwrite.
    int reads = 0;
    PersianListsPage::Host host;
    // One item id and a fixed entry are enough; the lemma in that entry is what a written lemma
    // list must contain.
    host.itemIds = [] { return QStringList{"ketab_1"}; };
    host.readEntry = [&](const QString&) {
        ++reads;
        return QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form type=\"lemma\">"
                              "<orth xml:lang=\"fa-Arab\">کتاب</orth></form></entry>");
    };
    PersianListsPage page(host);
    const QString dir = makeTempDir();
    struct Case {
        const char* what;
        bool exists;
        bool answer;       // to the overwrite question
        bool verbs;        // "Create Pers. verbs" instead of the lemma list
        bool written;
    } cases[] = {
        {"new lemma list", false, false, false, true},
        {"lemma list, keep the old file", true, false, false, false},
        {"lemma list, overwrite", true, true, false, true},
        {"verbs, keep the old file", true, false, true, false},
    };
    // n gives each case its own file name, so a file written by an earlier case never counts as an
    // existing file here.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scriptedUi().reset();
        reads = 0;
        const QString fn = dir + "/list" + QString::number(n++) + ".xml";
        // The old file gets known content, so a refused overwrite can be checked by finding that
        // content unchanged.
        if (c.exists) {
            QFile f(fn);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<root>old</root>");
        }
        // The answer is queued in every case; for a new file no question is expected, so it goes
        // unused.
        scriptedUi().answers.enqueue(c.answer);
        (c.verbs ? page.edVerbPath : page.edLemmaPath)->setText(fn);
        // Each create call returns whether it wrote the file, which must match the case.
        EXPECT_EQ(c.verbs ? page.createVerbs() : page.createLemmaList(), c.written);
        EXPECT_EQ(scriptedUi().questions.size(), c.exists ? 1 : 0);
        EXPECT_EQ(reads, c.written ? 1 : 0);
        const QString now = readTextFile(fn);
        // A written lemma list must hold the entry's lemma; an unwritten file must still hold
        // exactly its old content.
        if (c.written)
            EXPECT_TRUE(c.verbs || now.contains("کتاب")) << now.toStdString();
        else
            EXPECT_EQ(now, "<root>old</root>");
    }
}
