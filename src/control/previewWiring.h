#pragma once
// Connects the entry preview to the windows around it once they all exist: addresses that lead
// out of a preview pane open in the dictionary collector, and the token windows show their
// context in the entry viewer.
void connectPreviewWindows();
