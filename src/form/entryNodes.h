#pragma once
// The node list of the "Entry Nodes" page: every node of an entry with its kind, whether a
// display line names its path, its name and its path, for writing display lines.
#include <QString>

struct EntryNodeOptions {
    bool attributes = false;
    bool textNodes = false;
    bool endNodesOnly = false;   // drop a line whose path begins the next line's path
};

// One line per node: kind ("ele", "atr", "txt", "???"), "t" or "-", "name:" padded to 20, path.
// Elements are always listed; empty when the entry does not parse.
QString listEntryNodes(const QString& entryText, const QString& displayXPaths, const EntryNodeOptions& o);
