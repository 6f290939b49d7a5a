/*
 * Cuts an XQuery library module into its prolog declarations and rebuilds a minimal prolog for one
 * function. Blanker first produces a same-length copy of the source in which comments become
 * spaces and literal text becomes "x". Later regexes and bracket counting therefore see only code,
 * while offsets still index the original source. splitModule uses that copy to find the module
 * declaration and the top-level ";" ends, classifying each piece. prologFor then walks the
 * references between declarations from a chosen function and emits the setup declarations plus
 * everything reached, in source order.
 */
#include "xqueryModuleText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The source with comments blanked to spaces and the text of string literals and of direct
// constructors (element content, attribute values, XML comments, CDATA) blanked to "x" (same
// length, so offsets stay valid); enclosed expressions inside constructors stay code.
class Blanker {
public:
    // code starts as a copy of the source and is overwritten in place; s_ refers to the caller's
    // string, so the source must outlive the Blanker.
    explicit Blanker(const QString& src) : code(src), s_(src), n_(src.size()) {}
    // False on an unterminated string, comment or constructor.
    bool run()
    {
        qsizetype i = 0;
        return scanCode(i, false);
    }
    QString code;

private:
    const QString& s_;
    const qsizetype n_;

    bool at(qsizetype i, const char* text) const { return s_.mid(i, qsizetype(qstrlen(text))) == QLatin1String(text); }
    void blank(qsizetype from, qsizetype to)
    {
        // Newlines are never blanked, so line structure survives and withoutComments keeps them.
        for (qsizetype k = from; k < to && k < n_; ++k)
            if (s_.at(k) != QLatin1Char('\n'))
                code[k] = QLatin1Char('x');
    }
    static bool nameChar(QChar c)
    {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(':');
    }

    bool comment(qsizetype& i)
    {
        // XQuery comments nest: "(: a (: b :) c :)" reaches depth 2 and ends only at the outer
        // ":)", which j includes when the loop breaks.
        int depth = 0;
        qsizetype j = i;
        while (j < n_) {
            if (at(j, "(:")) {
                ++depth;
                j += 2;
            } else if (at(j, ":)")) {
                j += 2;
                if (--depth == 0)
                    break;
            } else {
                ++j;
            }
        }
        if (depth != 0)
            return false;
        // Comments become spaces rather than "x", which is how withoutComments later tells them
        // apart from blanked literal text.
        for (qsizetype k = i; k < j; ++k)
            if (s_.at(k) != QLatin1Char('\n'))
                code[k] = QLatin1Char(' ');
        i = j;
        return true;
    }

    // A string literal: the quotes kept, the content blanked.
    bool string(qsizetype& i)
    {
        const QChar q = s_.at(i);
        qsizetype j = i + 1;
        for (;; ++j) {
            if (j >= n_)
                return false;
            if (s_.at(j) == q) {
                // A doubled quote is an escaped quote inside the literal, so "it''s" is read as
                // one literal ending at the last quote.
                if (j + 1 < n_ && s_.at(j + 1) == q) {
                    ++j;
                    continue;
                }
                break;
            }
        }
        blank(i + 1, j);
        i = j + 1;
        return true;
    }

    // Whether "<" at i starts a direct constructor rather than comparing: a name follows at once
    // and what precedes is no operand.
    bool constructorAt(qsizetype i) const
    {
        // Only a name start, "<!--" or "<?" can open a constructor; "< 3" or "<=" never does.
        if (i + 1 >= n_ || !(s_.at(i + 1).isLetter() || s_.at(i + 1) == QLatin1Char('_') || at(i, "<!--") || at(i, "<?")))
            return false;
        qsizetype p = i - 1;
        while (p >= 0 && code.at(p).isSpace())
            --p;
        if (p < 0)
            return true;
        const QChar c = code.at(p);
        // Looks at code already blanked: a closing bracket, a quote, or an "x" standing for
        // blanked literal text ends an operand, so the "<" compares. For example, in "count($l) <
        // b" the ")" makes it a comparison.
        if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}') || c == QLatin1Char('\'')
            || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('x') && s_.at(p) != QLatin1Char('x'))
            return false;
        // A non-name character such as "(", "," or "=" cannot end an operand, so in "f(<a/>)" the
        // "<" opens a constructor.
        if (!nameChar(c))
            return true;
        qsizetype w = p;
        while (w >= 0 && nameChar(code.at(w)))
            --w;
        // A word preceded by "$" is a variable operand, as in "$a <b", which compares.
        if (w >= 0 && code.at(w) == QLatin1Char('$'))
            return false;
        static const QSet<QString> expectOperand = {
            QStringLiteral("return"), QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("in"),
            QStringLiteral("satisfies"), QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("to"),
            QStringLiteral("union"), QStringLiteral("intersect"), QStringLiteral("except"), QStringLiteral("div"),
            QStringLiteral("idiv"), QStringLiteral("mod"), QStringLiteral("eq"), QStringLiteral("ne"), QStringLiteral("lt"),
            QStringLiteral("le"), QStringLiteral("gt"), QStringLiteral("ge"), QStringLiteral("is")};
        // Any other word counts as an operand unless it is a keyword that expects one next.
        // "return <p/>" therefore constructs, while "x <y" with x a path step compares.
        return expectOperand.contains(s_.mid(w + 1, p - w));
    }

    // Code up to the end (or, inside a constructor, up to the "}" closing the enclosed expression).
    bool scanCode(qsizetype& i, bool enclosed)
    {
        // Braces are counted only in enclosed mode, and only outside strings, comments and nested
        // constructors, which the branches above consume whole.
        int depth = 0;
        while (i < n_) {
            const QChar c = s_.at(i);
            if (at(i, "(:")) {
                if (!comment(i))
                    return false;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                if (!string(i))
                    return false;
            } else if (c == QLatin1Char('<') && constructorAt(i)) {
                if (!constructor(i))
                    return false;
            } else {
                if (enclosed && c == QLatin1Char('{'))
                    ++depth;
                // The brace closing the enclosed expression is consumed, so text() resumes right
                // after it.
                if (enclosed && c == QLatin1Char('}') && depth-- == 0) {
                    ++i;
                    return true;
                }
                ++i;
            }
        }
        // Running off the end is fine at top level but means an unclosed "{" inside a constructor.
        return !enclosed;
    }

    // Blanks up to the end marker (kept as code), from i past the opening.
    bool until(qsizetype& i, qsizetype open, const char* end)
    {
        // The search starts past the opener, so in "<!---->" the opener's own dashes are not taken
        // for the end marker.
        const qsizetype e = s_.indexOf(QLatin1String(end), i + open);
        if (e < 0)
            return false;
        blank(i + open, e);
        i = e + qsizetype(qstrlen(end));
        return true;
    }

    // Literal text of a constructor up to the stop character: "{{" and "}}" are text, "{"
    // starts an enclosed expression, a lone "}" is an error.
    bool text(qsizetype& j, QChar quote)
    {
        while (j < n_) {
            const QChar c = s_.at(j);
            // In an attribute value a doubled quote is an escaped quote; the single closing quote
            // is left for the caller to step over.
            if (!quote.isNull() && c == quote) {
                if (j + 1 < n_ && s_.at(j + 1) == quote) {
                    blank(j, j + 2);
                    j += 2;
                    continue;
                }
                return true;
            }
            if (quote.isNull() && c == QLatin1Char('<'))
                return true;
            // Doubled braces are literal text and are checked before single braces, so "{{" never
            // opens an enclosed expression.
            if (at(j, "{{") || at(j, "}}")) {
                blank(j, j + 2);
                j += 2;
            } else if (c == QLatin1Char('{')) {
                ++j;
                // scanCode consumes up to and including the matching "}", so scanning of literal
                // text continues after it.
                if (!scanCode(j, true))
                    return false;
            } else if (c == QLatin1Char('}')) {
                return false;
            } else {
                blank(j, j + 1);
                ++j;
            }
        }
        return false;
    }

    bool constructor(qsizetype& i)
    {
        if (at(i, "<!--"))
            return until(i, 4, "-->");
        if (at(i, "<?"))
            return until(i, 2, "?>");
        // Element and attribute names stay as code and only their text is blanked, so closing tags
        // can still be compared by name.
        qsizetype j = i + 1;
        while (j < n_ && nameChar(s_.at(j)))
            ++j;
        const QString name = s_.mid(i + 1, j - i - 1);
        for (;;) {  // attributes
            while (j < n_ && s_.at(j).isSpace())
                ++j;
            if (at(j, "/>")) {
                i = j + 2;
                return true;
            }
            if (at(j, ">")) {
                ++j;
                break;
            }
            const qsizetype attr = j;
            while (j < n_ && nameChar(s_.at(j)))
                ++j;
            while (j < n_ && s_.at(j).isSpace())
                ++j;
            // An attribute must be a non-empty name followed by "=" and a quoted value; anything
            // else ends the scan with failure.
            if (j == attr || !at(j, "="))
                return false;
            ++j;
            while (j < n_ && s_.at(j).isSpace())
                ++j;
            if (j >= n_ || (s_.at(j) != QLatin1Char('"') && s_.at(j) != QLatin1Char('\'')))
                return false;
            const QChar q = s_.at(j++);
            if (!text(j, q))
                return false;
            // Steps over the closing quote that text() stopped on.
            ++j;
        }
        for (;;) {  // content
            if (!text(j, QChar()))
                return false;
            if (at(j, "</")) {
                j += 2;
                const qsizetype e = j;
                while (j < n_ && nameChar(s_.at(j)))
                    ++j;
                // The end tag must repeat the start tag's name exactly, e.g. "<a>…</b>" fails.
                if (s_.mid(e, j - e) != name)
                    return false;
                while (j < n_ && s_.at(j).isSpace())
                    ++j;
                if (!at(j, ">"))
                    return false;
                i = j + 1;
                return true;
            }
            // 9 is the length of "<![CDATA["; the section's content is blanked up to "]]>".
            if (at(j, "<![CDATA[")) {
                if (!until(j, 9, "]]>"))
                    return false;
            } else if (!constructor(j)) {
                return false;
            }
        }
    }
};

bool blankOut(const QString& src, QString* code)
{
    Blanker b(src);
    if (!b.run())
        return false;
    *code = b.code;
    return true;
}

// Offsets of the ";" that end top-level declarations (outside braces, parentheses, brackets).
QList<qsizetype> declarationEnds(const QString& code)
{
    // Works on the blanked code, so ";" and brackets inside strings, comments and constructor text
    // are not counted. For "declare variable $m:v := (1;2);" only the final ";" is reported,
    // because the inner one sits at depth 1.
    QList<qsizetype> ends;
    int depth = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('{') || c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char('}') || c == QLatin1Char(')') || c == QLatin1Char(']'))
            --depth;
        else if (c == QLatin1Char(';') && depth == 0)
            ends << i;
    }
    return ends;
}

// The source without its comments: spans blanked in code but not quoted are comments.
QString withoutComments(const QString& src, const QString& code)
{
    QString out;
    out.reserve(src.size());
    bool inString = false;
    QChar quote;
    for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar c = src.at(i);
        if (inString) {
            out += c;
            // Inside a literal the code copy keeps only the closing quote, escaped quotes having
            // been blanked to "x", so the first match in code ends the literal.
            if (c == quote && code.at(i) == quote)
                inString = false;
            continue;
        }
        // A quote that is still a quote in the code copy opens a string literal, whose text is
        // copied verbatim. A quote inside constructor text was blanked and is not treated this
        // way.
        if ((c == QLatin1Char('\'') || c == QLatin1Char('"')) && code.at(i) == c) {
            inString = true;
            quote = c;
            out += c;
            continue;
        }
        // A position blanked to a space whose source character is not a space lies in a comment.
        // Each such run collapses into a single space, and newlines inside comments are copied
        // unchanged.
        if (code.at(i) == QLatin1Char(' ') && c != QLatin1Char(' ')) {
            if (!out.endsWith(QLatin1Char(' ')))
                out += QLatin1Char(' ');
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

} // namespace

bool splitModule(const QString& source, XqModuleText* out)
{
    *out = {};
    QString code;
    if (!blankOut(source, &code))
        return false;
    static const QRegularExpression moduleDecl(
        QStringLiteral("^\\s*(xquery\\s+version\\s+['\"][^;]*;\\s*)?module\\s+namespace\\s+([\\w.\\-]+)\\s*=\\s*(['\"])(.*?)\\3\\s*;"),
        QRegularExpression::DotMatchesEverythingOption);
    // The regex runs on the blanked code, where the URI text is all "x"; only its offsets are
    // used, and the URI itself is read from the source below.
    const auto head = moduleDecl.match(code);
    if (!head.hasMatch())
        return false;
    out->prefix = head.captured(2);
    // the URI as written in the source (code has it blanked)
    out->uri = source.mid(head.capturedStart(4), head.capturedLength(4));
    // A URI holding a quote (such as an escaped doubled quote) is refused because prologFor
    // inserts it unescaped between single quotes.
    if (out->uri.contains(QLatin1Char('\'')) || out->uri.contains(QLatin1Char('"')))
        return false;

    // Groups: 1–2 variable and name, 3 option, 4 annotations, 5–6 function and name. Annotation
    // arguments are matched as "(…)" with no ")" inside, which works because their strings are
    // blanked to "x".
    static const QRegularExpression kindRe(QStringLiteral(
        "^declare\\s+(?:(variable)\\s+\\$([\\w.\\-]+:[\\w.\\-]+)|(option)\\b|((?:%[^(\\s]+(?:\\s*\\([^)]*\\))?\\s*)*)(function)\\s+([\\w.\\-]+:[\\w.\\-]+)\\s*\\()"));
    qsizetype from = head.capturedEnd(0);
    for (const qsizetype end : declarationEnds(code)) {
        if (end < from)
            continue;
        const QString piece = code.mid(from, end + 1 - from);
        const QString trimmedCode = piece.trimmed();
        if (trimmedCode.isEmpty() || trimmedCode == QLatin1String(";")) {
            from = end + 1;
            continue;
        }
        // Anything else at top level, such as a main-module body, means this is not a library
        // module the cutter can split.
        if (!trimmedCode.startsWith(QLatin1String("declare")) && !trimmedCode.startsWith(QLatin1String("import")))
            return false;
        XqDeclaration d;
        // The source slice and its blanked counterpart start at the same offset, so
        // withoutComments can compare them position by position.
        d.text = withoutComments(source.mid(from, end + 1 - from), piece);
        // annotations may hold string literals, blanked in the code: match the kind on a copy
        // whose annotation arguments are kept out of the way
        const auto m = kindRe.match(trimmedCode);
        // Setup is the default kind, so import, namespace, default and other declarations that
        // match no group keep it.
        if (m.hasMatch() && !m.captured(1).isEmpty()) {
            d.kind = XqDeclaration::Variable;
            d.name = m.captured(2);
        } else if (m.hasMatch() && !m.captured(3).isEmpty()) {
            d.kind = XqDeclaration::Option;
        } else if (m.hasMatch() && !m.captured(5).isEmpty()) {
            d.kind = XqDeclaration::Function;
            d.name = m.captured(6);
        } else if (trimmedCode.contains(QRegularExpression(QStringLiteral("^declare\\s+(%|updating\\b|function\\b)")))) {
            return false; // a function this cutter did not understand
        }
        out->declarations << d;
        from = end + 1;
    }
    // Non-blank text after the last ";" fails the split, so a module ending in an unterminated
    // declaration is rejected.
    return !code.mid(from).trimmed().size();
}

QString prologFor(const XqModuleText& module, const QString& localName, const QString& baseUri)
{
    const QString prefix = module.prefix + QLatin1Char(':');
    QHash<QString, QList<int>> byName;
    // A name can map to several indices, e.g. one function declared with different arities; all of
    // them are pulled in together.
    for (int i = 0; i < module.declarations.size(); ++i)
        if (!module.declarations[i].name.isEmpty())
            byName[module.declarations[i].name] << i;
    if (!byName.contains(prefix + localName))
        return {};

    // The "$" of a variable reference is not part of the match, so "$m:v" yields "m:v", the same
    // key stored for variables.
    static const QRegularExpression nameRe(QStringLiteral("([\\w.\\-]+):([\\w\\-]+(?:\\.[\\w\\-]+)*)"));
    QSet<int> needed;
    QList<int> todo = byName.value(prefix + localName);
    while (!todo.isEmpty()) {
        const int i = todo.takeLast();
        if (needed.contains(i))
            continue;
        needed.insert(i);
        // Names inside quotes count too: enclosed expressions of attribute constructors look like
        // strings to this cutter, and a name too many only adds a declaration.
        for (auto it = nameRe.globalMatch(module.declarations[i].text); it.hasNext();) {
            const auto m = it.next();
            // Only names in the module's own prefix are followed; other prefixes, and names with
            // no declaration, add nothing to the worklist.
            if (m.captured(1) == module.prefix)
                todo << byName.value(m.captured(0));
        }
    }
    // Single quotes in the base URI are doubled to stay valid inside the XQuery string literal.
    QString out = QStringLiteral("declare base-uri '%1';\ndeclare namespace %2 = '%3';\n")
                      .arg(QString(baseUri).replace(QLatin1Char('\''), QLatin1String("''")), module.prefix, module.uri);
    for (int i = 0; i < module.declarations.size(); ++i) {
        const XqDeclaration& d = module.declarations[i];
        // Setup declarations are always kept, and the others only when reached. Options have no
        // name and so are never reached, which means they are left out. For example, if m:a calls
        // m:b and m:b reads $m:v, only those three plus the setup lines follow the header.
        if (d.kind == XqDeclaration::Setup || needed.contains(i))
            out += d.text + QLatin1Char('\n');
    }
    return out;
}
