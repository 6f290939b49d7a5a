#pragma once
// The search pattern language of the token editor. A pattern is a list of terms separated by
// blanks; each term tests one TAB-separated field of a token:
//   abc      the field equals abc           (2)abc   the second field equals abc
//   ab*      the field starts with ab       *ab      the field ends with ab
//   *ab*     the field contains ab          ana=N*   the field's attribute ana starts with N
// Terms without a "(n)" prefix take the field after the previous term's field. A field that
// starts with "<" is compared by its text content. All terms must match.
#include <QList>
#include <QString>
#include <QStringList>

class TokenPattern {
public:
    // Parses pattern; an invalid pattern (a position that is no number from 1 to 20, more than
    // 20 terms) gives isValid() false and a reason.
    static TokenPattern parse(const QString& pattern);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    bool isEmpty() const { return m_terms.isEmpty(); }

    // Whether the token text (fields separated by TAB) matches. Without caseSensitive, equality
    // ignores the case of a to z and the other tests compare upper-cased texts.
    bool matches(const QString& itemText, bool caseSensitive) const;
    bool matchesFields(const QStringList& fields, bool caseSensitive) const;

    static constexpr int maxPositions = 20;

private:
    enum class Kind { Equals, StartsWith, EndsWith, Contains };
    struct Term {
        int field = 0; // 0-based
        Kind kind = Kind::Equals;
        QString text;
        QString attribute; // non-empty for name=value terms
    };
    static bool compare(const Term& t, const QString& value, bool caseSensitive);
    QList<Term> m_terms;
    QString m_error;
};
