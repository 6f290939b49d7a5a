#pragma once
// Connects the entry editors with the tool windows beside them: installs the tools the editor's
// actions call (quick query, sense editor, disambiguation editor) and wires an editor's hooks
// for saved entries and concordance paths to the quick query window.
class QString;
class QWidget;
class TfrEditor;

// Installs the tool windows for the editors' actions (once; later calls do nothing).
void installToolWindows();
// Every saved entry of ed adds its word pairs to the concordances; every profile ed loads hands
// its concordance path to the quick query window; every entry it shows goes to the collector.
void connectToolWindows(TfrEditor* ed);

// The editor window (of the six slots) whose caption is caption, or nullptr.
TfrEditor* editorFromCaption(const QString& caption);
// Shows, raises and activates w (nothing for nullptr).
void showWindow(QWidget* w);
// Shows editor window n (1 to 6); focusQuery puts the focus into its query field.
void showEditor(int n, bool focusQuery = false);
