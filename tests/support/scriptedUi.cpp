/*
 * Answers the ui seam from queues: each call records its text or start value and takes the next
 * answer in FIFO order. An empty queue gives the negative or cancel value (false, Cancel, a null
 * string, an invalid colour). The open, save and folder dialogs share one answer queue, fileNames,
 * and one record, dialogDirs.
 */
#include "scriptedUi.h"

// Clears records and queues alike, so answers one test left unused cannot reach the next through
// the shared instance.
void ScriptedUi::reset()
{
    messages.clear();
    questions.clear();
    prompts.clear();
    answers.clear();
    choices.clear();
    fileNames.clear();
    dialogDirs.clear();
    inputs.clear();
    colours.clear();
    colourStarts.clear();
    clipboard.clear();
}

void ScriptedUi::message(const QString& text) { messages << text; }

bool ScriptedUi::question(const QString& text)
{
    questions << text;
    return answers.isEmpty() ? false : answers.dequeue();
}

ui::Answer ScriptedUi::yesNoCancel(const QString& text)
{
    questions << text;
    return choices.isEmpty() ? ui::Answer::Cancel : choices.dequeue();
}

QString ScriptedUi::openFileName(const QString& dir, const QString&)
{
    dialogDirs << dir;
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedUi::saveFileName(const QString& dir, const QString&)
{
    dialogDirs << dir;
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedUi::directoryName(const QString& dir)
{
    dialogDirs << dir;
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedUi::inputText(const QString&, const QString& prompt, const QString&, bool* ok)
{
    prompts << prompt;
    QString answer = inputs.isEmpty() ? QString() : inputs.dequeue();
    // ok is true exactly when the answer is non-null, so an empty but non-null string counts as
    // accepted.
    if (ok)
        *ok = !answer.isNull();
    return answer;
}

QColor ScriptedUi::chooseColour(const QColor& initial)
{
    colourStarts << initial;
    return colours.isEmpty() ? QColor() : colours.dequeue();
}

QString ScriptedUi::clipboardText() { return clipboard; }
void ScriptedUi::setClipboardText(const QString& text) { clipboard = text; }

ScriptedUi& scriptedUi()
{
    // One instance for the whole process, created on the first call.
    static ScriptedUi instance;
    return instance;
}
