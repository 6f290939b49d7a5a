#pragma once
// The tokens of the files loaded into the token editor, in one ordered list: TEI documents whose
// tokens are elements, and token lists with one token per line and a status file beside them.
// Holds the parsed documents (assignments edit their elements in place), each token's status,
// and saves everything back. No widgets here; the window shows it through TokenListModel.
#include "xmldom.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct _xmlNode;

// One line of the file list: a path, optionally followed by an abbreviation in "[" "]".
struct TokenFileLine {
    QString path;
    QString abbreviation;
    static TokenFileLine parse(const QString& line);
};

struct TokenLoadOptions {
    QString tokenPath = QStringLiteral("//tei:w");   // selects the tokens of an "xml" file
    QString textPath = QStringLiteral(".");         // relative to a token: its text
    QString sentenceElement;                         // when set, marks tokens that end a sentence
};

class TokenCorpus {
public:
    enum LoadType { Nothing = -1, TextMode = 0, XmlMode = 1 };
    using Log = std::function<void(const QString&)>;

    struct File {
        QString path;
        QString abbreviation;
        XmlDocument doc;   // XML files only
        bool isXml = false;
        bool parsed = false;
    };

    TokenCorpus();
    ~TokenCorpus();
    TokenCorpus(const TokenCorpus&) = delete;
    TokenCorpus& operator=(const TokenCorpus&) = delete;

    // Replaces everything loaded by the files of the file list (one file per line); lines
    // naming no existing file are skipped. Steps are reported to log.
    void load(const QStringList& fileList, const TokenLoadOptions& options, const Log& log = {});
    void clear();

    LoadType loadType() const { return m_loadType; }
    int count() const { return int(m_tokens.size()); }
    const QList<File>& files() const { return m_files; }
    // Whether the first token is written in a right-to-left script.
    bool rightToLeft() const { return m_rightToLeft; }
    // Unsaved changes (assignments, inserted or removed tokens, status changes).
    bool isModified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }

    // ---- one token -----------------------------------------------------------------------
    QString text(int i) const;        // the token text (TAB-separated fields)
    QString displayText(int i) const; // the text shown in the list
    int fileIndex(int i) const;       // -1 for none
    QString abbreviation(int i) const;
    bool endsSentence(int i) const;
    XmlNode element(int i) const;     // null for list tokens
    // The token's serialised element, or its text when it has none.
    QString tokenXml(int i) const;
    // The text the search compares: the text path's node of the element, "tei:" removed and
    // trimmed; the token text for list tokens.
    QString itemText(int i) const;
    bool isDone(int i) const;
    // Text mode statuses: 'd' done, 'n' not done.
    QChar status(int i) const;

    // ---- changes -------------------------------------------------------------------------
    void setStatus(int i, QChar status);
    // A new token text; the list shows the part before the first TAB.
    void setText(int i, const QString& text);
    // A new element for token i (after an assignment); its text is read from it again.
    void setElement(int i, const XmlNode& element);
    // Inserts a token line at i ("\t" written as two characters becomes a TAB), status 'n',
    // belonging to the file of the token it is put before (or after, at the end).
    void insertToken(int i, const QString& line);
    // Removes token i from the list; its element stays in its document.
    void removeToken(int i);
    // Text mode: status 'd' for token i and every later token with the same text; the count.
    int markSameDone(int i);
    // Removes the attribute change from token i's element, or from every token (i = -1).
    void removeDoneMark(int i);

    int doneCount() const;
    // The number of 'd' statuses.
    int okCount() const;

    // The context around token i: frame tokens on each side (7 when below 1), token i wrapped
    // in hi, glued tokens without a blank before them, as XML text.
    QString context(int i, int frame) const;

    // ---- saving ---------------------------------------------------------------------------
    // Saves according to the load type: XML mode writes every parsed document, text mode every
    // token list and its status file. Each file is written to a temporary file and renamed, so
    // a failed save leaves the old file. Returns the files that could not be written (empty on
    // success); clears the modified flag only when all were written.
    QStringList save(const Log& log = {});

    // Status file of a token list: its path with the extension ".sts".
    static QString statusPath(const QString& path);

private:
    struct Token {
        QString text;
        QString display;
        int file = -1;
        bool sentEnd = false;
        _xmlNode* node = nullptr;
        QChar status = QLatin1Char('n');
    };
    void loadXml(const QString& path, const QString& abbreviation, const QString& tokenXPath, const TokenLoadOptions& o);
    void loadList(const QString& path, const QString& abbreviation, QStringList& leftover);
    void addToken(Token t);
    QStringList saveXml(const Log& log);
    QStringList saveLists(const Log& log);
    struct TextPath;

    QList<File> m_files;
    QList<Token> m_tokens;
    LoadType m_loadType = Nothing;
    bool m_rightToLeft = false;
    bool m_modified = false;
    TextPath* m_textPath = nullptr;
};

// Writes data to path through a temporary file that replaces path only when all was written.
bool writeFileSafely(const QString& path, const QByteArray& data, QString* error = nullptr);
