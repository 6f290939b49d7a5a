#pragma once
// The token list and the search results as list models over a TokenCorpus: the views ask for
// the rows they draw, so a corpus of any length costs nothing to show.
#include <QAbstractListModel>
#include <QList>

class TokenCorpus;

class TokenListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum FileLabel { NoLabel, FileName, Abbreviation };
    explicit TokenListModel(const TokenCorpus& corpus, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setFileLabel(FileLabel l);
    // After the corpus was loaded, or tokens were inserted or removed.
    void reload();
    // After token i changed (text, status, element); -1 for all.
    void tokenChanged(int i);

private:
    const TokenCorpus& m_corpus;
    FileLabel m_label = Abbreviation;
};

class TokenResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TokenResultModel(const TokenCorpus& corpus, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setResults(const QList<int>& tokens);
    void append(const QList<int>& tokens);
    void removeResult(int row);
    const QList<int>& results() const { return m_tokens; }
    int token(int row) const { return row >= 0 && row < m_tokens.size() ? m_tokens[row] : -1; }
    // The line a result shows: the token text with blanks for TABs, and "(abbreviation)".
    static QString resultLine(const TokenCorpus& corpus, int token);

private:
    const TokenCorpus& m_corpus;
    QList<int> m_tokens;
};
