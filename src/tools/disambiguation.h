#pragma once
// The disambiguation string of the disambiguation editor: tokens separated by single blanks,
// each one or more alternatives separated by "|" (no escaping), kept as a grid of one column
// per token and twenty rows; keeping one alternative, linking a token to an entry, and the
// search of the editor's pick list.
#include <QList>
#include <QString>
#include <QStringList>

class DisambiguationGrid {
public:
    static constexpr int rows = 20;
    // Clears the grid and splits s into it (blanks between tokens, empty pieces skipped).
    void split(const QString& s);
    int columnCount() const { return int(cols_.size()); }
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // Row 0 of col takes the cell of row; rows 1 … 19 are emptied.
    void keep(int col, int row);
    // col's row 0 becomes <w corresp="id">cell</w>.
    void link(int col, const QString& id);
    // Each column's non-empty cells, later ones after "|", columns after a blank, trimmed.
    QString text() const;

private:
    QList<QStringList> cols_;   // each of rows cells
};

// The index of the token under the caret: the number of blanks before it (0-based caret).
int tokenIndexAt(const QString& s, int caret);
// The text between 'xml:id="' and the next '"', empty when there is none.
QString xmlIdOf(const QString& line);
// The pick list search: with "*" in what, the first item containing the rest (case of A to Z
// ignored); otherwise the first item starting with what (case ignored). From the item after
// `after` (-1: from the first). -1 when none.
int findPick(const QStringList& items, const QString& what, int after = -1);
