#include "xqueryModuleText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The source with comments and string literals blanked (same length, so offsets stay valid).
// Returns false on an unterminated string or comment.
bool blankOut(const QString& src, QString* code)
{
    *code = src;
    const qsizetype n = src.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = src.at(i);
        if (c == QLatin1Char('(') && i + 1 < n && src.at(i + 1) == QLatin1Char(':')) {
            int depth = 0;
            qsizetype j = i;
            while (j < n) {
                if (src.at(j) == QLatin1Char('(') && j + 1 < n && src.at(j + 1) == QLatin1Char(':')) {
                    ++depth;
                    j += 2;
                } else if (src.at(j) == QLatin1Char(':') && j + 1 < n && src.at(j + 1) == QLatin1Char(')')) {
                    j += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++j;
                }
            }
            if (depth != 0)
                return false;
            for (qsizetype k = i; k < j; ++k)
                if (src.at(k) != QLatin1Char('\n'))
                    (*code)[k] = QLatin1Char(' ');
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return false;
                if (src.at(j) == c) {
                    if (j + 1 < n && src.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // keep the quotes, blank the content
            for (qsizetype k = i + 1; k < j; ++k)
                (*code)[k] = QLatin1Char('x');
            i = j + 1;
        } else {
            ++i;
        }
    }
    return true;
}

// Offsets of the ";" that end top-level declarations (outside braces, parentheses, brackets).
QList<qsizetype> declarationEnds(const QString& code)
{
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
            if (c == quote && code.at(i) == quote)
                inString = false;
            continue;
        }
        if ((c == QLatin1Char('\'') || c == QLatin1Char('"')) && code.at(i) == c) {
            inString = true;
            quote = c;
            out += c;
            continue;
        }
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
    const auto head = moduleDecl.match(code);
    if (!head.hasMatch())
        return false;
    out->prefix = head.captured(2);
    // the URI as written in the source (code has it blanked)
    out->uri = source.mid(head.capturedStart(4), head.capturedLength(4));
    if (out->uri.contains(QLatin1Char('\'')) || out->uri.contains(QLatin1Char('"')))
        return false;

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
        if (!trimmedCode.startsWith(QLatin1String("declare")) && !trimmedCode.startsWith(QLatin1String("import")))
            return false;
        XqDeclaration d;
        d.text = withoutComments(source.mid(from, end + 1 - from), piece);
        // annotations may hold string literals, blanked in the code: match the kind on a copy
        // whose annotation arguments are kept out of the way
        const auto m = kindRe.match(trimmedCode);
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
    return !code.mid(from).trimmed().size();
}

QString prologFor(const XqModuleText& module, const QString& localName, const QString& baseUri)
{
    const QString prefix = module.prefix + QLatin1Char(':');
    QHash<QString, QList<int>> byName;
    for (int i = 0; i < module.declarations.size(); ++i)
        if (!module.declarations[i].name.isEmpty())
            byName[module.declarations[i].name] << i;
    if (!byName.contains(prefix + localName))
        return {};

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
            if (m.captured(1) == module.prefix)
                todo << byName.value(m.captured(0));
        }
    }
    QString out = QStringLiteral("declare base-uri '%1';\ndeclare namespace %2 = '%3';\n")
                      .arg(QString(baseUri).replace(QLatin1Char('\''), QLatin1String("''")), module.prefix, module.uri);
    for (int i = 0; i < module.declarations.size(); ++i) {
        const XqDeclaration& d = module.declarations[i];
        if (d.kind == XqDeclaration::Setup || needed.contains(i))
            out += d.text + QLatin1Char('\n');
    }
    return out;
}
