/*
 * Keeps the disambiguation string as a grid of fixed-height columns, one per token, so that one
 * alternative can be kept, linked or edited by column and row and the string rebuilt with text().
 * Small helpers find the token under the caret, read an xml:id value and search the pick list.
 */
#include "disambiguation.h"

void DisambiguationGrid::split(const QString& s)
{
    cols_.clear();
    for (const QString& token : s.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "a|b c" gives column 0 with a, b and eighteen empty cells, and column 1 with c; a token
        // with more than twenty alternatives loses the rest.
        QStringList col = token.split(QLatin1Char('|'));
        col.resize(rows);
        cols_.append(col);
    }
}

QString DisambiguationGrid::cell(int col, int row) const
{
    // Out-of-range positions give an empty text, and setCell ignores them in the same way.
    return col >= 0 && col < cols_.size() && row >= 0 && row < rows ? cols_.at(col).at(row) : QString();
}

void DisambiguationGrid::setCell(int col, int row, const QString& text)
{
    if (col >= 0 && col < cols_.size() && row >= 0 && row < rows)
        cols_[col][row] = text;
}

void DisambiguationGrid::keep(int col, int row)
{
    if (col < 0 || col >= cols_.size() || row < 0 || row >= rows)
        return;
    QStringList& c = cols_[col];
    // Row 0 is set before the others are cleared, so keeping row 0 only empties rows 1 to 19.
    c[0] = c.at(row);
    for (int r = 1; r < rows; ++r)
        c[r].clear();
}

void DisambiguationGrid::link(int col, const QString& id)
{
    setCell(col, 0, QStringLiteral("<w corresp=\"") + id + QStringLiteral("\">") + cell(col, 0) + QStringLiteral("</w>"));
}

QString DisambiguationGrid::text() const
{
    QString out;
    for (const QStringList& c : cols_) {
        // Row 0 is always written, even when empty; later cells are joined only when they have
        // text.
        QString t = c.at(0);
        for (int r = 1; r < rows; ++r)
            if (!c.at(r).isEmpty())
                t += QLatin1Char('|') + c.at(r);
        out += QLatin1Char(' ') + t;
    }
    // Trimming removes the blank written before the first column.
    return out.trimmed();
}

// Counts the blanks left of the caret: in "ab cd|ef" with caret 4 one blank lies before it, giving
// token 1; a caret past the end counts all blanks.
int tokenIndexAt(const QString& s, int caret) { return int(s.left(caret).count(QLatin1Char(' '))); }

QString xmlIdOf(const QString& line)
{
    const QString key = QStringLiteral("xml:id=\"");
    const qsizetype a = line.indexOf(key);
    if (a < 0)
        return QString();
    const qsizetype b = line.indexOf(QLatin1Char('"'), a + key.size());
    // For 'n xml:id="e12" m' the result is "e12"; an unclosed quote gives empty text.
    return b < 0 ? QString() : line.mid(a + key.size(), b - a - key.size());
}

namespace {

// Folds only A to Z, as the search for a part of an item does.
QString asciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

} // namespace

int findPick(const QStringList& items, const QString& what, int after)
{
    const bool part = what.contains(QLatin1Char('*'));
    // Every "*" is removed, so "*ab*" finds items containing "ab", and a lone "*" matches the
    // first item searched.
    const QString w = part ? asciiLower(QString(what).remove(QLatin1Char('*'))) : what;
    // qMax makes any after below -1 start at the first item.
    for (int i = qMax(0, after + 1); i < items.size(); ++i) {
        if (part ? asciiLower(items.at(i)).contains(w) : items.at(i).startsWith(w, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
