#pragma once
// Writing a text of the text editor to its file: a ".xml" file takes the text's XML form, which
// must be well-formed; a ".txt" file the plain text. Any other name is refused, so that nothing
// is written in a form the file was not in. Every outcome is said: "Saved to " + the file, or
// why nothing was written.
#include <QString>

// True when the file was written.
bool saveTextFile(const QString& fn, const QString& xml, const QString& plain);
