#pragma once
// A scripted stand-in for the user: records every message and answers questions, file dialogs
// and prompts from queues. An unexpected yes/no question is answered "No", an unexpected Yes/No/Cancel
// question and an unexpected dialog are cancelled, and both are recorded so a test can see them.
#include "uiseam.h"

#include <QQueue>
#include <QStringList>

class ScriptedUi : public ui::Seam {
public:
    QStringList messages;        // every emb_ text, in order
    QStringList questions;       // every yesNoDlg text, in order
    QStringList prompts;         // every text prompt, in order
    QQueue<bool> answers;        // answers for questions
    QQueue<ui::Answer> choices;  // answers for Yes/No/Cancel questions (recorded in questions too)
    QQueue<QString> fileNames;   // answers for file and folder dialogs
    QStringList dialogDirs;      // the start folder of every file and folder dialog, in order
    QQueue<QString> inputs;      // answers for text prompts (a null QString cancels)
    QQueue<QColor> colours;      // answers for colour choosers (none: cancelled)
    QList<QColor> colourStarts;  // the start colour of every colour chooser, in order
    QString clipboard;

    void reset();

    void message(const QString& text) override;
    bool question(const QString& text) override;
    ui::Answer yesNoCancel(const QString& text) override;
    QString openFileName(const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& dir, const QString& filter) override;
    QString directoryName(const QString& dir) override;
    QString inputText(const QString& caption, const QString& prompt, const QString& value, bool* ok) override;
    QColor chooseColour(const QColor& initial) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
};

// The scripted seam the test runner installs before any test runs.
ScriptedUi& scriptedUi();
