/*
 * Two Qt list models show a TokenCorpus that they hold by reference and never copy, so the corpus
 * must outlive them. TokenListModel has one row per corpus token and builds each row's text,
 * colours and alignment from the corpus when a view asks for it. TokenResultModel keeps its own
 * list of token indexes and renders each one through resultLine. The corpus can change without the
 * models knowing, so callers must report changes: reload() after tokens are added or removed,
 * tokenChanged() after a token's content changes, and setResults, append or removeResult for the
 * result rows.
 */
#include "tokenListModel.h"

#include "tokenCorpus.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>

TokenListModel::TokenListModel(const TokenCorpus& corpus, QObject* parent) : QAbstractListModel(parent), m_corpus(corpus) {}

// The list is flat, so only the invisible root has children, and the count is read live from the
// corpus.
int TokenListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_corpus.count(); }

QVariant TokenListModel::data(const QModelIndex& index, int role) const
{
    const int i = index.row();
    // Also catches a row past the corpus end, which can happen if the corpus shrank before
    // reload() was called.
    if (!index.isValid() || i >= m_corpus.count())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        QString s = m_corpus.displayText(i);
        // In right-to-left corpora a sentence end is marked by appending "  ::" to the token's
        // text.
        if (m_corpus.rightToLeft() && m_corpus.endsSentence(i))
            s += QStringLiteral("  ::");
        const int f = m_corpus.fileIndex(i);
        // The label is added only when the token's file index lies inside files(). With FileName
        // and the path "/data/a.xml" the row reads "word  (a.xml)"; with Abbreviation, fileName()
        // drops any directory part of the abbreviation.
        if (m_label != NoLabel && f >= 0 && f < m_corpus.files().size()) {
            const auto& file = m_corpus.files()[f];
            s += QStringLiteral("  (") + QFileInfo(m_label == FileName ? file.path : file.abbreviation).fileName() + QLatin1Char(')');
        }
        return s;
    }
    case Qt::BackgroundRole:
        // Done tokens get a green background here and white text in the next case.
        return m_corpus.isDone(i) ? QVariant(QBrush(QColor(0, 128, 0))) : QVariant();
    case Qt::ForegroundRole:
        return m_corpus.isDone(i) ? QVariant(QBrush(Qt::white)) : QVariant();
    case Qt::TextAlignmentRole:
        return int((m_corpus.rightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

void TokenListModel::setFileLabel(FileLabel l)
{
    m_label = l;
    // The label changes the text of every row, so all rows are marked changed.
    tokenChanged(-1);
}

void TokenListModel::reload()
{
    // Nothing happens between the two calls because the data lives in the corpus; the reset only
    // makes views ask again for rowCount and data.
    beginResetModel();
    endResetModel();
}

void TokenListModel::tokenChanged(int i)
{
    // With no rows, index(0) would be invalid, so nothing is emitted.
    if (m_corpus.count() == 0)
        return;
    // Any negative i covers every row; an i at or past the end is ignored.
    if (i < 0)
        emit dataChanged(index(0), index(m_corpus.count() - 1));
    else if (i < m_corpus.count())
        emit dataChanged(index(i), index(i));
}

TokenResultModel::TokenResultModel(const TokenCorpus& corpus, QObject* parent) : QAbstractListModel(parent), m_corpus(corpus) {}

int TokenResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_tokens.size()); }

QString TokenResultModel::resultLine(const TokenCorpus& corpus, int token)
{
    // TABs become blanks so the fields read as one line. With the text "walk\tVERB" and the
    // abbreviation "B1" the line is "walk VERB (B1)"; a blank abbreviation adds nothing.
    QString s = corpus.text(token).replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QString abbr = corpus.abbreviation(token);
    if (!abbr.trimmed().isEmpty())
        s += QStringLiteral(" (") + abbr + QLatin1Char(')');
    return s;
}

QVariant TokenResultModel::data(const QModelIndex& index, int role) const
{
    // Only the display role has data; other roles give an empty variant.
    if (!index.isValid() || index.row() >= m_tokens.size() || role != Qt::DisplayRole)
        return QVariant();
    return resultLine(m_corpus, m_tokens[index.row()]);
}

void TokenResultModel::setResults(const QList<int>& tokens)
{
    beginResetModel();
    m_tokens = tokens;
    endResetModel();
}

void TokenResultModel::append(const QList<int>& tokens)
{
    if (tokens.isEmpty())
        return;
    // New rows go at the end: with 3 rows and 2 new tokens the range is 3 to 4. An empty list
    // returns before this line, since it would give the range 3 to 2.
    beginInsertRows(QModelIndex(), int(m_tokens.size()), int(m_tokens.size() + tokens.size() - 1));
    m_tokens += tokens;
    endInsertRows();
}

void TokenResultModel::removeResult(int row)
{
    // A row outside the list is ignored.
    if (row < 0 || row >= m_tokens.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_tokens.removeAt(row);
    endRemoveRows();
}
