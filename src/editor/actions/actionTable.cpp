/*
 * Expands the action list into a table indexed by action value, with an empty row 0 for None, and
 * answers each query about an action by reading its row: the name, the where letters and the
 * argument hint. Names resolve back to actions through a case-insensitive hash built on first use.
 * Call strings and replace arguments are also split into their parts here.
 */
#include "actionTable.h"

#include <QRegularExpression>
#include <array>

namespace {

struct Row {
    const char* name;
    const char* where;
    const char* hint;
};

// Row i describes Action(i) because both are expanded from the same list in the same order after a
// leading None entry. The where string is tested for letters, so "K M" counts as both.
constexpr Row rows[] = {
    {"", "", ""},
#define VARNEL_ACTION_ROW(name, where, hint) {#name, where, hint},
    VARNEL_ACTIONS(VARNEL_ACTION_ROW)
#undef VARNEL_ACTION_ROW
};
constexpr int rowCount = int(sizeof(rows) / sizeof(rows[0]));

const Row& row(Action a)
{
    const int i = int(a);
    // Any value outside the table falls back to the empty row, so its name is empty and it is
    // neither a key nor a macro action.
    return rows[i >= 0 && i < rowCount ? i : 0];
}

} // namespace

QString actionName(Action a) { return QString::fromLatin1(row(a).name); }

int actionNumber(Action a) { return int(a); }

bool isKeyAction(Action a) { return QByteArray(row(a).where).contains('K'); }

bool isMacroAction(Action a) { return QByteArray(row(a).where).contains('M'); }

bool isInertName(Action a) { return a != Action::None && QByteArray(row(a).where) == "-"; }

Action actionByName(const QString& name)
{
    // Row 0 is skipped, so an empty or unknown name finds nothing and yields None.
    static const QHash<QString, Action> byName = [] {
        QHash<QString, Action> h;
        for (int i = 1; i < rowCount; ++i)
            h.insert(QString::fromLatin1(rows[i].name).toLower(), Action(i));
        return h;
    }();
    return byName.value(name.trimmed().toLower(), Action::None);
}

ActionCall getAction_(const QString& call)
{
    ActionCall c;
    const int open = call.indexOf(QLatin1Char('('));
    c.name = (open < 0 ? call : call.left(open)).trimmed();
    if (open >= 0)
        c.args = call.mid(open + 1).remove(QLatin1Char(')'));
    c.action = actionByName(c.name);
    return c;
}

QStringList functionList()
{
    QStringList l;
    for (int i = 1; i < rowCount; ++i) {
        // Rows marked "-" are left out. Macro-only rows such as deleteLineWith are listed too,
        // e.g. "replaceStringInEntry(x,y)".
        if (!QByteArray(rows[i].where).contains('K') && !QByteArray(rows[i].where).contains('M'))
            continue;
        QString line = QString::fromLatin1(rows[i].name);
        if (*rows[i].hint)
            line += QLatin1Char('(') + QString::fromLatin1(rows[i].hint) + QLatin1Char(')');
        l << line;
    }
    return l;
}

QString decodeCharRefs(const QString& s)
{
    if (!s.contains(QStringLiteral("&#")))
        return s;
    static const QRegularExpression ref(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    QString out;
    int last = 0;
    auto it = ref.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        const QString code = m.captured(1);
        bool ok = false;
        const uint u = code.startsWith(QLatin1Char('x')) ? code.mid(1).toUInt(&ok, 16) : code.toUInt(&ok, 10);
        // Zero, values above 0x10FFFF and numbers too large for toUInt keep the reference text as
        // written, so "&#0;" stays unchanged. An uppercase X after "&#" is not matched by the
        // pattern at all.
        if (ok && u > 0 && u <= 0x10FFFF)
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1);
        else
            out += m.captured(0);
        last = m.capturedEnd();
    }
    return out + s.mid(last);
}

ReplacePair splitReplace(const QString& args)
{
    // A private-use marker keeps escaped commas out of the split.
    static const QString comma = QString(QChar(0xE000));
    QString s = args;
    s.replace(QStringLiteral("\\,"), comma).replace(QStringLiteral("\\13"), QStringLiteral("\r"))
        .replace(QStringLiteral("\\10"), QStringLiteral("\n"));
    ReplacePair p;
    const int at = s.indexOf(QLatin1Char(','));
    p.x = at < 0 ? s : s.left(at);
    p.y = at < 0 ? QString() : s.mid(at + 1).remove(QLatin1Char(')'));
    if (p.y == QStringLiteral("-"))
        p.y.clear();
    p.x = decodeCharRefs(p.x.replace(comma, QStringLiteral(",")));
    p.y = decodeCharRefs(p.y.replace(comma, QStringLiteral(",")));
    return p;
}
