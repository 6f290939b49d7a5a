#pragma once
// Crash recovery for the text editor: its primary and secondary texts are kept while they hold
// changes not saved, with the files they came from, and offered back when the window opens again.
class TfrText;
class WindowRecovery;

WindowRecovery* keepTextEditorTexts(TfrText* window);
