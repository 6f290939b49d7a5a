#pragma once
// Workspaces: small XML documents that reopen editors and tool windows at remembered places.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

struct WorkspaceItem {
    enum Kind { Profile, Books, QuickQuery, Internet };
    Kind kind = Profile;
    QString profilePath;       // folder
    QString profileName;       // file name
    QString pos;               // "left,top,width,height" or empty
    QString controlPanelWidth; // or empty
    QStringList actions;
};

// The profile, books, quickQuery and internet elements in document order. False when the text
// does not parse.
bool parseWorkspace(const QString& text, QList<WorkspaceItem>& items);

// Four integers "left,top,width,height" (a text that is not a number counts as -1); false for
// an empty text.
bool parseWorkspacePos(const QString& pos, int values[4]);

struct WorkspaceEditor {
    QString folder;
    QString fileName;
    QRect geometry;
    int controlPanelWidth = 0;
};

// The workspace text for the open editors (in slot order) and the visible tool windows (a null
// rect for a hidden one). Has no root element; empty when nothing is open.
QString workspaceText(const QList<WorkspaceEditor>& editors, const QRect& books, const QRect& quickQuery,
                      const QRect& internet);
