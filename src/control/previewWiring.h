#pragma once
// Connects the entry preview to the windows around it once they all exist: addresses that lead
// out of a preview pane open in the dictionary collector, an element chosen in the entry viewer
// goes to the disambiguation editor (whose Up/Down step through the elements), and the token
// windows show their context in the entry viewer.
void connectPreviewWindows();
