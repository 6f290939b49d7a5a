/*
 * Parses a "key :: right" word list into pairs sorted by key ignoring case, answers lookups by
 * scanning every pair, and turns a lookup hit into text to insert according to an insert template.
 * load splits each line at its first "::" and passes the right side through
 * prepareTranslationString, which turns commas outside brackets into "#". dictResultInsertion
 * later splits a hit at that "#" to get one piece per alternative. nextInsertTemplate cycles
 * through the same template texts that dictResultInsertion recognizes, so their string comparisons
 * must stay in step.
 */
#include "translationDict.h"

#include "fileutil.h"

#include <algorithm>

namespace {

// Separates the result lines of doDictQuery and the lines of the default template;
// dictResultInsertion also collapses doubled CR LF pairs.
const QString kCrLf = QStringLiteral("\r\n");

// exactMatch 3 asks for equality and any other value asks for containment; both comparisons are
// case-sensitive.
bool matches(const QString& candidate, const QString& token, int exactMatch)
{
    return exactMatch == 3 ? candidate == token : candidate.contains(token);
}

} // namespace

// Tracks bracket depth so that commas inside "[...]" survive, e.g. "a, b [c, d], e" becomes "a# b
// [c, d]# e"; a stray "]" at depth 0 cannot drive the depth negative and so cannot stop later
// commas from converting.
QString prepareTranslationString(const QString& s)
{
    QString out;
    out.reserve(s.size());
    int open = 0;
    for (const QChar c : s) {
        if (c == QLatin1Char('['))
            ++open;
        else if (c == QLatin1Char(']') && open > 0)
            --open;
        out += c == QLatin1Char(',') && open == 0 ? QChar(QLatin1Char('#')) : c;
    }
    return out;
}

// Replaces the content rather than merging into it.
void TranslationDict::load(const QString& text)
{
    entries_.clear();
    QString t = text;
    // CR LF is turned into LF before lone CRs, so that each CR LF gives one line break and not
    // two.
    t.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : t.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        // Only the first "::" splits the line, so "a :: b :: c" gives key "a" and right side "b ::
        // c".
        const qsizetype at = line.indexOf(QStringLiteral("::"));
        const QString left = at < 0 ? line : line.left(at);
        const QString right = at < 0 ? QString() : line.mid(at + 2);
        entries_.emplace_back(left.trimmed(), prepareTranslationString(right).trimmed());
    }
    // stable_sort keeps keys that are equal ignoring case (e.g. "Ab" and "ab") in file order, and
    // lookup results come out in this order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
}

// On a failed read load is never called, so the old entries stay.
bool TranslationDict::loadFile(const QString& fn)
{
    bool ok = false;
    const QString text = readTextFile(fn, &ok);
    if (ok)
        load(text);
    return ok;
}

QString TranslationDict::doDictQuery(const QString& token, const QString& splitOn, int matchType, int showType,
                                     int exactMatch) const
{
    QString result;
    for (const auto& [key, right] : entries_) {
        bool hit = false;
        if (matchType == 1) {
            hit = matches(key, token, exactMatch);
        } else {
            QString r = right;
            // Right sides from load hold no line breaks, so with a blank splitOn the whole right
            // side is a single candidate; with splitOn "#", right "water# sea" and exact token
            // "sea", the trimmed line "sea" matches.
            if (!splitOn.trimmed().isEmpty())
                r.replace(splitOn, QStringLiteral("\n"));
            // Stops at the first matching line so an entry is added at most once.
            for (const QString& line : r.split(QLatin1Char('\n')))
                if ((hit = matches(line.trimmed(), token, exactMatch)))
                    break;
        }
        if (!hit)
            continue;
        // Every hit starts with CR LF, so a non-empty result begins with a line break; no hit
        // gives an empty string.
        result += kCrLf;
        if (showType == 1)
            result += key;
        else if (showType == 2)
            result += right;
        else if (showType == 3)
            result += key + QStringLiteral(" :: ") + right;
    }
    return result;
}

QString defaultTranslationTemplate()
{
    return kCrLf + QStringLiteral("      <cit type=\"translation\" xml:lang=\"en\">") + kCrLf
           + QStringLiteral("         <quote>{token}</quote>") + kCrLf + QStringLiteral("      </cit>") + kCrLf + kCrLf;
}

// Compares trimmed text, so whitespace around a known template is ignored; an unknown template is
// returned untrimmed.
QString nextInsertTemplate(const QString& templ)
{
    const QString t = templ.trimmed();
    if (t.isEmpty())
        return defaultTranslationTemplate();
    if (t == defaultTranslationTemplate().trimmed())
        return QStringLiteral("{string}");
    if (t == QStringLiteral("{string}"))
        return QStringLiteral("{tokens}");
    if (t == QStringLiteral("{tokens}"))
        return QString();
    return templ;
}

// Drops everything up to the first "::", so a showType 3 line "a :: water# sea" leaves "water#
// sea".
QString dictResultInsertion(const QString& hit, const QString& templ)
{
    QString h = hit;
    const qsizetype sep = h.indexOf(QStringLiteral("::"));
    if (sep >= 0)
        h = h.mid(sep + 2);
    h = h.trimmed();
    const QString t = templ.trimmed();
    // One template copy is made per "#" alternative, with {token} set to the trimmed piece.
    if (t.startsWith(QStringLiteral("<cit type=\"translation\""), Qt::CaseInsensitive)) {
        QString out;
        for (const QString& piece : h.split(QLatin1Char('#')))
            out += kCrLf + QString(templ).replace(QStringLiteral("{token}"), piece.trimmed());
        // A single replace pass: between two default-template blocks four CR LF meet and become
        // two, which leaves one blank line, while the leading pair becomes one.
        return out.replace(kCrLf + kCrLf, kCrLf);
    }
    if (t == QStringLiteral("{string}"))
        return h;
    // "water# sea" becomes "water,  sea" and then "water, sea"; the repeated passes shrink runs,
    // e.g. four spaces go to two and then to one.
    if (t == QStringLiteral("{tokens}")) {
        h.replace(QLatin1Char('#'), QStringLiteral(", "));
        for (int i = 0; i < 2; ++i)
            h.replace(QStringLiteral(" ,"), QStringLiteral(","));
        for (int i = 0; i < 2; ++i)
            h.replace(QStringLiteral("  "), QStringLiteral(" "));
        return QString(templ).replace(QStringLiteral("{tokens}"), h);
    }
    return QString();
}
