#pragma once
// What a link address in a rendered page asks of the program. Styles call back into the editor
// through addresses such as "gotoid:12" (select element 12 in the XML editor) and
// "navtoid:ab_001" (load that entry); the browsers read every address before they navigate.
#include <QString>
#include <QStringList>

struct PreviewLink {
    enum Kind { Proceed, GotoId, NavToId, FuncDelete, Foreign };
    Kind kind = Proceed;
    int number = -1;    // GotoId: the element number, -1 when the address has none
    QString id;         // NavToId: the entry id
    QStringList values; // FuncDelete: the values between "(" and ")"
};

// In an editor's preview pane: "about:blank" proceeds, "gotoid" selects, everything else is a
// foreign address (opened elsewhere, never in the pane).
PreviewLink paneLink(const QString& address);
// In the entry viewer: "func_delete", "navtoid:" and "gotoid" are the program's; everything
// else proceeds.
PreviewLink viewerLink(const QString& address);
