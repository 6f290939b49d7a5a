// The editor driven from the keyboard on the sample dictionary: the default key lines, the key
// assignment page, macros, new entries from templates, identifiers, text templates and
// typing-time translation.
#include "actions/identifiers.h"
#include "actions/soundActions.h"
#include "editorCommands.h"
#include "editorWindowTest.h"
#include "fileutil.h"
#include "protocol.h"
#include "soundPanel.h"
#include "toneSource.h"
#include "uniEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Object name of the editor's current page, so tests can check which tab a key switched to.
QString page(TfrEditor* ed) { return ed->pcEditor->currentWidget()->objectName(); }

} // namespace

TEST_F(EditorWindow, defaultKeyLinesWalkSaveAndMove)
{
    TfrEditor* ed = open(0);
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    // At least three results are needed so that one step forward and one step back stay inside the
    // list.
    ASSERT_GE(ed->resultList->count(), 3);
    ed->resultList->setItemIndex(0);
    ed->selectRecord();
    const QString first = ed->sbID->text();
    QTest::keyClick(ed->smXML, Qt::Key_F2);
    EXPECT_EQ(ed->resultList->itemIndex(), 1);
    // F1 pressed on the entry list, not the text editor, goes back to the first record.
    QTest::keyClick(ed->lbEntries, Qt::Key_F1);
    EXPECT_EQ(ed->sbID->text(), first);

    // F4 saves, then loads the next entry
    edit(ed, "f4-saved");
    // F4 saves before moving on: the stored record carries the edit, and the list moves to index
    // 1.
    QTest::keyClick(ed->smXML, Qt::Key_F4);
    EXPECT_TRUE(sample::stored(first).contains("f4-saved"));
    EXPECT_EQ(ed->resultList->itemIndex(), 1);
    const QString second = ed->sbID->text();
    EXPECT_NE(second, first);
    edit(ed, "ctrl-s-saved");
    QTest::keyClick(ed->smXML, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sample::stored(second).contains("ctrl-s-saved"));
    // The save clears the unsaved state, so the next move asks no question.
    EXPECT_FALSE(ed->hasUnsavedChanges());

    // F3 lays the entry out; CTRL+P goes back; CTRL+F focuses the query field
    QString flat = ed->getActText();
    // The entry is flattened to one line so that F3's layout has to add lines that can be counted.
    flat.replace("\r\n", "").replace("\n", "");
    ed->setActText(flat);
    QTest::keyClick(ed->smXML, Qt::Key_F3);
    EXPECT_GT(ed->smXML->lineCount(), 3);
    // Saving first leaves nothing unsaved for CTRL+P to ask about when it moves back.
    QTest::keyClick(ed->smXML, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(ed->smXML, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(ed->sbID->text(), first);
    ed->smXML->setFocus();
    QTest::keyClick(ed->smXML, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(ed->focusWidget(), ed->edQuery);
    // CTRL+N: the entry templates, with the sample's eight (two entries, six collector records)
    QTest::keyClick(ed->edQuery, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(page(ed), "tsEntryTemplates");
    // Eight templates: two entry templates and six collector records from the sample profile.
    EXPECT_EQ(ed->commands()->lbTemplates->count(), 8);
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
}

TEST_F(EditorWindow, keyLinesRunInOrderSkipUnknownActionsAndStopAtTheGate)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    // F7 runs four actions in order and skips the unknown name. "F8 =" has a blank before "=", the
    // lowercase "ctrl+shift+w" should still match, and F9 names an inert action.
    ed->commands()->smKeys->setPlainText("F7=toggleReleased,noSuchAction,checkWellformedness,toggleReleased\n"
                                         "F8 =checkWellformedness\nctrl+shift+w=checkWellformedness\n"
                                         "F9=insertFromSchema\nF2=nextEntry");
    const QString status = ed->cbStatus->currentText();
    QTest::keyClick(ed->smXML, Qt::Key_F7);
    EXPECT_EQ(scriptedUi().messages, QStringList{"Wellformed"});
    // toggleReleased ran twice, around checkWellformedness, so only one "Wellformed" was shown.
    EXPECT_EQ(ed->cbStatus->currentText(), "(no status)");  // released, then back
    QTest::keyClick(ed->smXML, Qt::Key_F8);  // a blank before "=" matches nothing
    QTest::keyClick(ed->smXML, Qt::Key_F9);  // recognised, without an operation
    QTest::keyClick(ed->smXML, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    // Only two messages: F7's and CTRL+SHIFT+W's. F8 and F9 showed nothing.
    EXPECT_EQ(scriptedUi().messages, QStringList({"Wellformed", "Wellformed"}));
    // Restores the status that the two toggles left changed.
    ed->cbStatus->setCurrentText(status);

    // A read-only entry: actions that change it do nothing; moving on still works.
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    ed->resultList->setItemIndex(0);
    ed->selectRecord();
    ed->setEditorToReadOnly("Read only");
    const QString text = ed->getActText();
    QTest::keyClick(ed->smXML, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(ed->smXML, Qt::Key_F7);
    EXPECT_EQ(ed->getActText(), text);
    EXPECT_EQ(ed->cbStatus->currentText(), status);
    // Moving on still works and loads the next entry editable.
    QTest::keyClick(ed->smXML, Qt::Key_F2);
    EXPECT_EQ(ed->resultList->itemIndex(), 1);
    EXPECT_FALSE(ed->isReadOnly());
    // The form page is not there: on any other page the gate is closed too.
    ed->pcEditor->setCurrentWidget(ed->findChild<QWidget*>("tsKeys"));
    QTest::keyClick(ed->edQuery, Qt::Key_F7);
    EXPECT_EQ(ed->cbStatus->currentText(), status);
}

TEST_F(EditorWindow, assigningKeysOnTheAssignmentsPage)
{
    TfrEditor* ed = open(0);
    EditorCommands* c = ed->commands();
    c->smKeys->setPlainText("ALT+X=formatEntry\nCTRL+S=saveEntry\nF2=nextEntry");
    c->cbFunctions->setCurrentText("browseEntry");
    // CTRL+S pressed in the function box puts the key in front of the chosen action. Return then
    // refuses it because the key is taken.
    QTest::keyClick(c->cbFunctions, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(c->cbFunctions->currentText(), "CTRL+S=browseEntry");
    QTest::keyClick(c->cbFunctions, Qt::Key_Return);
    EXPECT_EQ(scriptedUi().messages, QStringList{"CTRL+S is already assigned"});

    // A new key for an action that has one: the old line goes, the new one comes first; the
    // answer No keeps the profile file as it is.
    scriptedUi().answers.enqueue(false);
    QTest::keyClick(c->cbFunctions, Qt::Key_F6);
    c->cbFunctions->setCurrentText("F6=nextEntry");
    QTest::keyClick(c->cbFunctions, Qt::Key_Return);
    // The page uses "\n" line ends. The old F2 line is gone, the new line is first, and the blank
    // line appears as in assignKeyLine.
    EXPECT_EQ(c->smKeys->toPlainText(), "F6=nextEntry\nALT+X=formatEntry\n \nCTRL+S=saveEntry");
    EXPECT_EQ(scriptedUi().questions, QStringList{"Do you want to save the key list in the local profile?"});
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    ed->resultList->setItemIndex(0);
    ed->selectRecord();
    // The new F6 line works without reloading the profile.
    QTest::keyClick(ed->smXML, Qt::Key_F6);  // the new line works at once
    EXPECT_EQ(ed->resultList->itemIndex(), 1);
    // Although the profile file was not saved, the rebuilt profile text carries the new key line.
    ed->reDoProfile(false);
    EXPECT_TRUE(ed->smProfile->toPlainText().contains("F6=nextEntry"));
    ed->pcEditor->setCurrentWidget(ed->findChild<QWidget*>("tsKeys"));
    ed->findChild<QTabWidget*>("pcKeys")->setCurrentIndex(1);
    shot(ed, "keys_assignments");
}

TEST_F(EditorWindow, aMacroRunsItsMacroActionsAndSkipsTheRest)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    const QString before = ed->getActText();
    ASSERT_TRUE(before.contains("<sense"));
    QDir().mkpath(mkps({"macros"}));
    QFile f(mkps({"macros", "test_macro.txt"}));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line is one action with its arguments. Lines that aren't macro actions or lack an
    // argument must be skipped without stopping the run.
    f.write("replaceStringInEntry(<sense,<sense type=\"m\")\n"
            "saveEntry\n"                                   // not a macro action
            "unfoldEmptyTags(-)\n"
            "extractTextBetween(<gramGrp,</gramGrp>,,,add2Clipboard)\n"
            "deleteElement(note)\n"
            "transformActEntry2Editor\n"                    // no style named
            "replaceStringInEntry(\\,,-)\n"
            "deleteLineWith(xml:lang=\"de\")\n"
            "formatEntry\n");
    f.close();
    EditorCommands* c = ed->commands();
    // smMacro holds only the file name. F5 runs the file of that name from the macros folder and
    // then shows the entry page.
    c->smMacro->setPlainText("test_macro.txt");
    ed->pcEditor->setCurrentWidget(ed->findChild<QWidget*>("tsMacro"));
    c->smMacro->setFocus();
    QTest::keyClick(c->smMacro, Qt::Key_F5);
    const QString after = ed->getActText();
    EXPECT_EQ(page(ed), "tsXML");
    EXPECT_TRUE(after.contains("<sense type=\"m\""));
    EXPECT_FALSE(after.contains("<gramGrp"));
    EXPECT_TRUE(scriptedUi().clipboard.startsWith("<gramGrp")) << scriptedUi().clipboard.toStdString();
    EXPECT_FALSE(after.contains("xml:lang=\"de\""));
    // "replaceStringInEntry(\,,-)" deleted every comma, since "-" stands for an empty replacement.
    EXPECT_FALSE(after.contains(","));
    EXPECT_FALSE(after.contains("/>"));
    EXPECT_EQ(scriptedUi().messages, QStringList{"Missing argument in transformActEntry2Editor"});
    EXPECT_TRUE(ed->hasUnsavedChanges());
    // The entry is changed only in the editor: saveEntry was skipped, so the store has no trace of
    // the edit.
    EXPECT_FALSE(sample::stored("ab_001").contains("type=\"m\""));  // saveEntry did not run

    // The page saves a macro under the field's name and loads it back with Enter.
    scriptedUi().reset();
    c->edMacroFile->setText("saved_macro.txt");
    c->smMacro->setPlainText("formatEntry");
    // CTRL+S in the macro text saves it under the file field's name in the macros folder.
    QTest::keyClick(c->smMacro, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scriptedUi().messages, QStringList{"Saved to " + mkps({"macros", "saved_macro.txt"})});
    c->smMacro->clear();
    // Return in the file field loads that file back into the macro text.
    QTest::keyClick(c->edMacroFile, Qt::Key_Return);
    EXPECT_EQ(c->smMacro->toPlainText(), "formatEntry");

    // A missing file is named; nothing changes.
    scriptedUi().reset();
    c->smMacro->setPlainText("no_such_macro.txt");
    QTest::keyClick(c->smMacro, Qt::Key_F5);
    EXPECT_EQ(scriptedUi().messages, QStringList{"no_such_macro.txt does not exist."});
    EXPECT_EQ(ed->getActText(), after);
    // The queued answers let the new query drop the macro's edits without stopping at a dialog.
    scriptedUi().answers.enqueue(false);
    scriptedUi().choices.enqueue(ui::Answer::No);
    query(ed, "sid: ab_001");  // drop the changes
}

TEST_F(EditorWindow, aNewEntryFromATemplateGetsItsIdAndIsSavedAsANewRecord)
{
    TfrEditor* ed = open(0);
    EditorCommands* c = ed->commands();
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    const int listed = ed->resultList->count();
    // unsaved text is never dropped without asking: Cancel keeps it
    edit(ed, "kept");
    const QString mine = ed->getActText();
    // Cancel on the unsaved-changes choice must leave both the text and the result list as they
    // were.
    scriptedUi().choices.enqueue(ui::Answer::Cancel);
    c->insertEntryTemplate("entry");
    EXPECT_EQ(ed->getActText(), mine);
    EXPECT_EQ(ed->resultList->count(), listed);
    // Answering No drops the edit, so the template can replace the entry.
    scriptedUi().choices.enqueue(ui::Answer::No);
    QTest::keyClick(ed->smXML, Qt::Key_N, Qt::ControlModifier);
    c->lbTemplates->setCurrentRow(0);
    QTest::keyClick(c->lbTemplates, Qt::Key_Return);
    EXPECT_EQ(page(ed), "tsXML");
    EXPECT_EQ(ed->sbID->text(), "tempID");
    EXPECT_EQ(ed->resultList->count(), listed + 1);
    // A new unsaved entry gets a "---" item at the top of the list. The entry list stays disabled
    // until it is saved.
    EXPECT_EQ(ed->resultList->items().at(0), "---");
    EXPECT_FALSE(ed->getActText().contains("name=\"entry\""));
    EXPECT_FALSE(ed->lbEntries->isEnabled());
    // The create field gets a change record of type create, written into the record on saving.
    EXPECT_TRUE(c->sbCreate->text().contains("type=\"create\""));

    // Without a lemma the counter makes the id, and says why.
    const int count = c->edIDCount->text().toInt();
    QTest::keyClick(ed->smXML, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(scriptedUi().messages.value(0).left(23), "Could not find xPath (/");
    EXPECT_TRUE(ed->getActText().contains(QString("xml:id=\"sid_%1\"").arg(count + 1)));
    EXPECT_EQ(c->edIDCount->text().toInt(), count + 1);
    // The sense ids built on tempID were renamed along with the entry id.
    EXPECT_FALSE(ed->getActText().contains("tempID"));  // the sense ids follow
    EXPECT_TRUE(ed->getActText().contains("<quote></quote>"));  // the text stays as laid out

    // With the lemma typed in, the id comes from it; the key release offers to save (No).
    QString t = ed->getActText();
    // A lemma unique per run, because records created in earlier runs stay in the store and would
    // clash with the new id.
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);
    const QString lemma = "zzkit" + stamp;
    // Both forms of an empty orth are covered, so the lemma is filled in whichever form the
    // template text uses.
    t.replace("<orth xml:lang=\"fa-Latn-x-dmg\"/>", "<orth xml:lang=\"fa-Latn-x-dmg\">" + lemma + "</orth>");
    t.replace("<orth xml:lang=\"fa-Latn-x-dmg\"></orth>", "<orth xml:lang=\"fa-Latn-x-dmg\">" + lemma + "</orth>");
    ed->setActText(t);
    scriptedUi().reset();
    scriptedUi().answers.enqueue(false);
    // The false answer declines the save offered after the id changed.
    QTest::keyClick(ed->smXML, Qt::Key_I, Qt::ControlModifier);
    const QString id = lemma + "_001";
    EXPECT_TRUE(ed->getActText().contains("xml:id=\"" + id + "\"")) << ed->getActText().toStdString();
    EXPECT_EQ(scriptedUi().questions, QStringList{"ID has changed. Do you want to save?"});
    // The list item at the top now shows the lemma in place of "---".
    EXPECT_TRUE(ed->resultList->items().at(0).contains(lemma));
    shot(ed, "new_entry");
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();

    // Ctrl+S creates the record under the new id; the list item stands for it.
    QTest::keyClick(ed->smXML, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sample::stored(id).contains(lemma));
    // Blanks and line breaks are removed so the change record can be matched regardless of layout.
    const QString record = QString(sample::stored(id)).remove(' ').remove('\n').remove('\r');
    EXPECT_TRUE(record.contains("<fstype=\"create\"><fname=\"who\"><symbolvalue=\"" + sample::demo.name)) << record.toStdString();
    EXPECT_TRUE(record.contains("xml:id=\"" + id + "_s1\""));
    EXPECT_EQ(ed->sbID->text(), id);
    EXPECT_EQ(ed->resultList->items().object(0)->s2, id);
    EXPECT_TRUE(ed->lbEntries->isEnabled());
    // The new record is locked for the demo user who created it.
    EXPECT_EQ(sample::lockHolder(id), sample::demo.name);
    EXPECT_FALSE(ed->hasUnsavedChanges());
    scriptedUi().reset();
    // Once the record exists, checkId refuses the same id.
    c->checkId();
    EXPECT_EQ(scriptedUi().messages, QStringList{"\"" + id + "\" is not a permissible ID"});

    // increaseID
    QTest::keyClick(ed->smXML, Qt::Key_F11);  // createExamplePointer
    EXPECT_EQ(scriptedUi().clipboard, "<ptr type=\"example\" target=\"" + id + "\"/>");
    // A key line added in the text works at once. increaseID raises "_001" to "_002", and the
    // queued false declines the save question.
    ed->commands()->smKeys->setPlainText(ed->commands()->smKeys->toPlainText() + "\nALT+CTRL+U=increaseID");
    scriptedUi().answers.enqueue(false);
    QTest::keyClick(ed->smXML, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(ed->getActText().contains("xml:id=\"" + lemma + "_002\""));
    // No on the unsaved-changes choice lets initEditor clear the editor for the next test.
    scriptedUi().choices.enqueue(ui::Answer::No);
    ed->initEditor();
}

TEST_F(EditorWindow, textTemplatesByLabelAndAroundASelection)
{
    TfrEditor* ed = open(0);
    EditorCommands* c = ed->commands();
    query(ed, "sid: ab_001");
    c->smInsertTemplates->setPlainText("#v#<form type=\"variant\"><orth>{insert}</orth></form> // variant\n"
                                       "#n#<note>{insert}</note>\n#v# again");
    // the label indicator
    QTextCursor tc = c->smInsertTemplates->textCursor();
    tc.setPosition(0);
    c->smInsertTemplates->setTextCursor(tc);
    QTest::keyClick(c->smInsertTemplates, Qt::Key_Right);
    EXPECT_EQ(c->lbLabelExists->text(), "  Label exists  ");
    // F3 numbers the caret line alone, and undoes in one step
    tc.setPosition(c->smInsertTemplates->toPlainText().indexOf("#n#"));
    c->smInsertTemplates->setTextCursor(tc);
    QTest::keyClick(c->smInsertTemplates, Qt::Key_F3);
    EXPECT_EQ(c->smInsertTemplates->toPlainText().section('\n', 1, 1), "<note>   {1}");
    EXPECT_EQ(c->smInsertTemplates->toPlainText().section('\n', 2, 2), "#v# again");
    // A single undo must bring back the whole line, so the numbering counts as one edit.
    c->smInsertTemplates->undo();
    EXPECT_EQ(c->smInsertTemplates->toPlainText().section('\n', 1, 1), "#n#<note>{insert}</note>");

    // F8 (default) inserts the template of the templates editor's caret line around the selection
    const QString text = ed->getActText();
    const int l = text.indexOf("<sense");
    ASSERT_GE(l, 0);
    tc.setPosition(0);
    c->smInsertTemplates->setTextCursor(tc);
    caretAfter(ed, "<sense", true);
    QTest::keyClick(ed->smXML, Qt::Key_F8);
    // The selected "<sense" takes the place of {insert}. The "// variant" comment is not inserted.
    EXPECT_TRUE(ed->getActText().contains("<form type=\"variant\"><orth><sense</orth></form>"));
    EXPECT_FALSE(ed->getActText().contains("// variant"));
    shot(ed, "text_template");
    ed->pcEditor->setCurrentWidget(ed->findChild<QWidget*>("tsTemplateStrings"));
    shot(ed, "template_strings");

    // typing "#n#" at the end of a line replaces it by that template
    scriptedUi().choices.enqueue(ui::Answer::No);
    query(ed, "sid: ab_001");
    int line = 0, col = 0;
    ed->smXML->setCursorPosition(1, 0);
    ed->smXML->moveCursor(QTextCursor::EndOfBlock);
    QTest::keyClicks(ed->smXML, "#n#");
    ed->smXML->getCursorPosition(&line, &col);
    EXPECT_TRUE(ed->getActText().contains("<note>{insert}</note>")) << ed->getActText().toStdString();
    EXPECT_FALSE(ed->getActText().contains("#n#"));
    scriptedUi().choices.enqueue(ui::Answer::No);
    ed->initEditor();
}

TEST_F(EditorWindow, typedLatinBecomesPersianInAPersianElementAndConversionsReachTheClipboard)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    // The first line limits translation to elements carrying that xml:lang. Each further line maps
    // a Latin key, or the pair "zh", to one character.
    ed->smKeyTranslations->setPlainText(QString::fromUtf8("//xml:lang=fa-Arab\nk=\xda\xa9\nb=\xd8\xa8\nzh=\xda\x98\n"));
    QString t = ed->getActText();
    const int at = t.indexOf("xml:lang=\"fa-Arab\">");
    ASSERT_GE(at, 0) << t.toStdString();
    caretAfter(ed, "xml:lang=\"fa-Arab\">");
    // Four keys give three characters, because "z" followed by "h" is read as the pair.
    QTest::keyClicks(ed->smXML, "kbzh");  // one key each, then a pair
    EXPECT_TRUE(ed->getActText().contains(QString::fromUtf8("xml:lang=\"fa-Arab\">\xda\xa9\xd8\xa8\xda\x98"))) << ed->getActText().toStdString();
    // outside that element the keys stay Latin
    ed->smXML->setCursorPosition(0, 0);
    QTest::keyClicks(ed->smXML, "k");
    EXPECT_TRUE(ed->getActText().startsWith("k"));

    // a conversion on the selection: the result goes to the clipboard, the entry stays
    ed->commands()->smKeys->setPlainText("ALT+P=convertDMG2Pers\nALT+D=convertPers2DMG");
    const QString dmg = ed->getActText();
    ed->setActText(dmg + "<x>kitāb</x>");
    caretAfter(ed, QString::fromUtf8("kitāb"), true);
    const QString before = ed->getActText();
    // The conversion's result goes to the clipboard only. The entry text must stay exactly as
    // before.
    QTest::keyClick(ed->smXML, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(scriptedUi().clipboard.startsWith(QChar(0x6A9))) << scriptedUi().clipboard.toStdString();
    EXPECT_TRUE(scriptedUi().clipboard.endsWith(QChar(0x628)));
    EXPECT_EQ(ed->getActText(), before);
    // F2 in the Kaf box: the Arabic kaf from now on
    QTest::keyClick(ed->commands()->edKaf, Qt::Key_F2);
    EXPECT_EQ(ed->commands()->edKaf->text(), "&#x643;");
    const QString withKaf = scriptedUi().clipboard;
    QTest::keyClick(ed->smXML, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(scriptedUi().clipboard, QString(withKaf).replace(QChar(0x6A9), QChar(0x643)));
    // from the query field, the field's own text is converted in place
    ed->edQuery->setText("kitāb");
    // From the query field, the field's text itself is converted, and the clipboard gets the same
    // result.
    QTest::keyClick(ed->edQuery, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(ed->edQuery->text(), scriptedUi().clipboard);
    // No drops the edits, so initEditor can clear the editor.
    scriptedUi().choices.enqueue(ui::Answer::No);
    ed->initEditor();
}

TEST_F(EditorWindow, transcriberLineAndQueryMemoAndRecordingPanel)
{
    TfrEditor* ed = open(0);
    EditorCommands* c = ed->commands();
    query(ed, "sid: ab_001");
    c->smKeys->setPlainText("ALT+O=openTranscriber\nALT+R=recordSound\nALT+S=stopRecording\nALT+L=playSoundFromLine\n"
                            "ALT+W=checkWellformedness\nALT+B=browseEntry");
    // the transcriber edits the caret line of the entry
    ed->smXML->setCursorPosition(2, 6);
    const QString line = ed->smXML->lineText(2);
    QTest::keyClick(ed->smXML, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(c->transcriber->isVisible() || c->transcriber->maximumHeight() > 0);
    EXPECT_EQ(c->transcriber->GetLineString(), line);
    QTest::keyClick(c->transcriber, Qt::Key_Z);
    EXPECT_EQ(ed->smXML->lineText(2), c->transcriber->GetLineString());
    EXPECT_NE(ed->smXML->lineText(2), line);
    EXPECT_TRUE(ed->hasUnsavedChanges());
    QTest::keyClick(c->transcriber, Qt::Key_W, Qt::AltModifier);  // keys dispatch as in the editor
    EXPECT_EQ(scriptedUi().messages.value(0), "Wellformed");
    // Down moves the transcriber to the entry's next line.
    QTest::keyClick(c->transcriber, Qt::Key_Down);
    EXPECT_EQ(c->transcriber->GetLineString(), ed->smXML->lineText(3));
    // Escape closes the transcriber by setting its maximum height to 0, the state checked above as
    // hidden.
    QTest::keyClick(c->transcriber, Qt::Key_Escape);
    EXPECT_EQ(c->transcriber->maximumHeight(), 0);
    scriptedUi().reset();
    // ALT+B (browseEntry) is not dispatched from the transcriber, unlike ALT+W.
    QTest::keyClick(c->transcriber, Qt::Key_B, Qt::AltModifier);  // browseEntry never from there
    EXPECT_TRUE(scriptedUi().messages.isEmpty());

    // Ctrl with the wheel changes the font size of the entry text
    const int size = ed->smXML->font().pointSize();
    // A wheel delta of 120 is one notch. With Control held it must raise the font size by one
    // point.
    QWheelEvent up(QPointF(5, 5), ed->smXML->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ed->smXML->viewport(), &up);
    EXPECT_EQ(ed->smXML->font().pointSize(), size + 1);

    // the query memo types translated while translation is switched on
    ed->smKeyTranslations->setPlainText("k=\xda\xa9");
    ed->toggleQueryControlType();
    // ALT+T turns translation on for the query memo, so "ka" gives the mapped character followed
    // by an unchanged "a".
    QTest::keyClick(ed->edQuery, Qt::Key_T, Qt::AltModifier);  // translation on
    QTest::keyClicks(ed->smQuery, "ka");
    EXPECT_EQ(ed->smQuery->toPlainText(), QString::fromUtf8("\xda\xa9" "a"));
    ed->toggleQueryControlType();

    // the recording panel's refusals and its buttons while recording
    scriptedUi().reset();
    // Recording and playing both need a file name first, so each key gives the same refusal.
    QTest::keyClick(ed->smXML, Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(ed->smXML, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(scriptedUi().messages, QStringList(2, "Enter a file name first"));
    auto* file = ed->findChild<QLineEdit*>("edSoundFile");
    ASSERT_TRUE(file);
    file->setText("test_take.wav");
    scriptedUi().reset();
    // With a name set, playing looks for the file in the sounds folder and names it when it is not
    // there.
    QTest::keyClick(ed->smXML, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(scriptedUi().messages, QStringList{"Could not find " + mkps({"sounds", "test_take.wav"}) + "."});
    // a recording from a sound input, stopped by key, is a WAV file of what the input gave
    ToneSource tone;
    ed->commands()->soundPanel->setSoundSource(&tone);
    const QString take = mkps({"sounds", "test_take.wav"});
    // The old take is removed so the length checked later comes only from this recording.
    QFile::remove(take);
    scriptedUi().reset();
    QTest::keyClick(ed->smXML, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    EXPECT_FALSE(ed->findChild<QPushButton*>("btRecord")->isEnabled());
    EXPECT_FALSE(ed->findChild<QPushButton*>("btPlay")->isEnabled());
    EXPECT_TRUE(ed->findChild<QPushButton*>("btStop")->isEnabled());
    // Two deliveries of 250 ms and 500 ms of sound; the written WAV must last their sum, 750 ms.
    tone.deliver(250);
    tone.deliver(500);
    QTest::keyClick(ed->smXML, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(ed->findChild<QPushButton*>("btRecord")->isEnabled());
    EXPECT_FALSE(ed->findChild<QPushButton*>("btStop")->isEnabled());
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    EXPECT_EQ(wavDurationMs(take), 750);
    // The panel lets go of the tone source before that local object goes out of scope.
    ed->commands()->soundPanel->setSoundSource(nullptr);
    scriptedUi().choices.enqueue(ui::Answer::No);
    ed->initEditor();
}

TEST_F(EditorWindow, actionsBetweenEditorWindows)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    // Argument (1,2) names the source and target editor windows for the sense copy.
    ed->commands()->smKeys->setPlainText("ALT+N=navigWithID2Editor\nALT+C=copySenseFronEditor2Editor(1,2)\nALT+Q=goToQuickQuery");
    caretAfter(ed, "target=\"#ex_ab_01\"");
    // The caret stands on a pointer target, but only one window is open, so no second editor can
    // be found.
    QTest::keyClick(ed->smXML, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(scriptedUi().messages, QStringList{"Could not find sec. editor"});
    ed->smXML->setCursorPosition(0, 0);
    scriptedUi().reset();
    QTest::keyClick(ed->smXML, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(scriptedUi().messages, QStringList{"Could not extract id"});

    TfrEditor* second = open(1);
    query(second, "sid: asman_003");
    ASSERT_TRUE(second->getActText().contains("<sense"));
    // The sense copied into the second window keeps the first entry's sense id and leaves that
    // window with unsaved changes.
    QTest::keyClick(ed->smXML, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(second->getActText().contains("ab_001_s1")) << second->getActText().toStdString();
    EXPECT_TRUE(second->hasUnsavedChanges());
    scriptedUi().choices.enqueue(ui::Answer::No);
    caretAfter(ed, "target=\"#ex_ab_01\"");
    scriptedUi().reset();
    // No on the second window's unsaved-changes choice lets it run the query for the target id.
    scriptedUi().choices.enqueue(ui::Answer::No);
    QTest::keyClick(ed->smXML, Qt::Key_N, Qt::AltModifier);
    // The target after "#" becomes the second window's query text.
    EXPECT_EQ(second->edQuery->text(), "ex_ab_01");
    // a window that does not exist yet says so
    scriptedUi().reset();
    QTest::keyClick(ed->smXML, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(scriptedUi().messages, QStringList{"goToQuickQuery: not available yet"});
}

TEST_F(EditorWindow, aNewEntryStartedFromAnOlderVersionIsSavedAsNewRecord)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: baran_019");
    edit(ed, "version-before-new");
    // Saving creates at least one version to open from the history tab.
    ed->btSave->click();
    ed->pcControl->setCurrentIndex(2);
    ASSERT_GT(ed->versions.count(), 0);
    const int last = ed->versions.count() - 1;
    ed->lbHistory->setCurrentIndex(ed->lbHistory->model()->index(last, 0));
    // A double click loads the last version, so the editor shows a version and not the current
    // entry.
    ed->lbHistoryDblClick();
    ASSERT_TRUE(ed->showsVersion());
    // A template inserted while a version is shown must leave version mode and make the editor
    // writable.
    ed->commands()->insertEntryTemplate("example");
    EXPECT_FALSE(ed->showsVersion());
    EXPECT_FALSE(ed->isReadOnly());
    // A unique id per run, because saved records stay in the store between runs.
    const QString id = "zzex" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);
    ed->setActText(setEntryId(ed->getActText(), id));
    scriptedUi().reset();
    QTest::keyClick(ed->smXML, Qt::Key_S, Qt::ControlModifier);
    // Saving as a new record must not ask about overwriting or versions.
    EXPECT_TRUE(scriptedUi().questions.isEmpty()) << scriptedUi().questions.join('|').toStdString();
    EXPECT_FALSE(sample::stored(id).isEmpty());
    EXPECT_EQ(ed->sbID->text(), id);
}

TEST_F(EditorWindow, theLogNamesTheActionsKeysRunButNotTheKeys)
{
    TfrEditor* ed = open(0);
    ASSERT_TRUE(ed->loadBasexEntry("ab_001", "entry", sample::dict));
    // With debug logging off, only the action names are expected in the log.
    ASSERT_FALSE(prot().debugOn);
    // The number of lines before the keys, so that only lines added by these keys are checked.
    const qsizetype before = prot().lines().size();
    ed->smXML->setFocus();
    // F3 runs formatEntry, which must be logged once. Right runs no action, and the key handlers
    // leave no lines of their own.
    QTest::keyClick(ed->smXML, Qt::Key_F3);  // formatEntry
    QTest::keyClick(ed->smXML, Qt::Key_Right);  // no action
    const QStringList added = prot().lines().mid(before);
    EXPECT_EQ(added.filter("Action: formatEntry").size(), 1) << added.join('\n').toStdString();
    EXPECT_TRUE(added.filter("genericKeydown").isEmpty()) << added.join('\n').toStdString();
    EXPECT_TRUE(added.filter("dealWithActions").isEmpty()) << added.join('\n').toStdString();
}
