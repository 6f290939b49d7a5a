// The profile pages' typed text survives a run that ends without saving it: it comes back when
// the same profile is opened again, and a saved or dropped page leaves nothing behind.
#include "TfrEditor.h"
#include "qstringPrinter.h"
#include "recoveryFiles.h"
#include "scriptedUi.h"
#include "testEnv.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One editor of each profile page (the "Keys" page has two, "Graph. Editor" and "Styles" more).
const char* const kPageEditors[] = {"smProfile",         "smQueryTemplates", "smHeader",         "smKeys",
                                    "smKeyTranslations", "smEntryTemplates", "smInsertTemplates", "smMacro",
                                    "smTransformStyle",  "smDisplayXPaths5", "smFormatTemplates", "smEntryStyle",
                                    "smMultipleEntriesStyle"};

std::unique_ptr<TfrEditor> openEditor(const QString& profile)
{
    auto ed = std::make_unique<TfrEditor>();
    ed->sbProfilePanel0->setText(profile);
    return ed;
}

QPlainTextEdit* page(TfrEditor& ed, const char* name)
{
    auto* edit = ed.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    EXPECT_TRUE(edit) << name;
    return edit;
}

} // namespace

TEST(PageRecovery, typedPagesComeBackWithTheirProfileAndSavedOrDroppedPagesLeaveNothing)
{
    scriptedUi().reset();
    recoveryFiles::clear();
    const QString profile = makeTempDir() + QStringLiteral("/pages_profile.xml");
    {
        auto ed = openEditor(profile);
        for (const char* name : kPageEditors) {
            QPlainTextEdit* edit = page(*ed, name);
            edit->setPlainText(QStringLiteral("loaded %1\n").arg(name));  // a load: nothing to keep
            edit->moveCursor(QTextCursor::End);
            edit->insertPlainText(QStringLiteral("typed %1").arg(name));
        }
        ASSERT_TRUE(recoveryFiles::waitFor(int(std::size(kPageEditors)))) << recoveryFiles::ofThisRun().size();
        recoveryFiles::endRun();  // the program ends here without saving
    }

    // Another profile is not offered these pages.
    {
        auto other = openEditor(makeTempDir() + QStringLiteral("/other.xml"));
        other->offerRecoveredTexts();
        EXPECT_TRUE(scriptedUi().questions.isEmpty()) << scriptedUi().questions.join("|").toStdString();
    }

    // The same profile again: every page is offered; the first answered No stays as loaded.
    auto ed = openEditor(profile);
    for (const char* name : kPageEditors)
        page(*ed, name)->setPlainText(QStringLiteral("loaded %1\n").arg(name));
    scriptedUi().answers.enqueue(false);
    for (size_t i = 1; i < std::size(kPageEditors); ++i)
        scriptedUi().answers.enqueue(true);
    ed->offerRecoveredTexts();
    ASSERT_EQ(scriptedUi().questions.size(), qsizetype(std::size(kPageEditors)));
    const QRegularExpression asked(QStringLiteral(R"(^Unsaved text of the page "[^"]+" from \d{4}-\d\d-\d\d \d\d:\d\d was recovered\. Open it\?$)"));
    for (const QString& q : scriptedUi().questions)
        EXPECT_TRUE(asked.match(q).hasMatch()) << q.toStdString();
    EXPECT_TRUE(scriptedUi().questions.join("|").contains(QStringLiteral("the page \"Graph. Editor\"")));
    int restored = 0;
    for (const char* name : kPageEditors) {
        QPlainTextEdit* edit = page(*ed, name);
        if (edit->toPlainText() == QStringLiteral("loaded %1\ntyped %1").arg(name)) {
            ++restored;
            EXPECT_TRUE(edit->document()->isModified()) << name;
        } else {
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("loaded %1\n").arg(name));
            EXPECT_FALSE(edit->document()->isModified()) << name;
        }
    }
    EXPECT_EQ(restored, int(std::size(kPageEditors)) - 1);
    // The old files are gone; the restored pages are kept by this run at once.
    EXPECT_TRUE(recoveryFiles::ofEndedRuns().isEmpty()) << recoveryFiles::ofEndedRuns().join(' ').toStdString();
    EXPECT_EQ(recoveryFiles::ofThisRun().size(), restored);

    // Saved (the page's modification cleared) or replaced by a load: no file stays.
    bool save = true;
    for (const char* name : kPageEditors) {
        QPlainTextEdit* edit = page(*ed, name);
        if (save)
            edit->document()->setModified(false);
        else
            edit->setPlainText(QStringLiteral("loaded again"));
        save = !save;
    }
    EXPECT_TRUE(recoveryFiles::waitFor(0)) << recoveryFiles::ofThisRun().join(' ').toStdString();
    scriptedUi().reset();
    auto again = openEditor(profile);
    again->offerRecoveredTexts();
    EXPECT_TRUE(scriptedUi().questions.isEmpty());
}
