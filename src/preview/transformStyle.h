#pragma once
// A free-standing style applied to an entry to make other XML of it (the editor's "Transform
// Style" page and the actions that transform the entry with a style file).
#include <QString>

// The file a style name means: an existing file as given, else the name in the program's
// "styles" folder.
QString styleFilePath(const QString& name);

struct StyleResult {
    QString text;   // the laid-out result; empty when error is set
    QString error;  // "Style is not wellformed", "Not wellformed." (the entry), or the processor's reason
    bool ok() const { return error.isEmpty(); }
};

// entry transformed with style and laid out. When the entry declares the TEI namespace as its
// default namespace, the result does so too instead of binding it to a prefix.
StyleResult transformEntryWithStyle(const QString& entry, const QString& style);
