/*
 * Edits the key list of a profile on the key assignment page. functionBoxWithKey puts a pressed
 * key in front of the function box's action part. assignKeyLine adds the box text as the first key
 * line. It refuses keys already in the list, drops an older line with the same actions, and
 * rebuilds blank separators between key groups.
 */
#include "keyLines.h"

namespace {

// CRLF is replaced before lone CR; the other order would turn each CRLF into two line breaks.
QStringList lines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

QString functionBoxWithKey(const QString& boxText, const QString& keyString)
{
    // The prefix test ignores case, so "f2" or "alt+x" pass too.
    if (!keyString.startsWith(QLatin1Char('F'), Qt::CaseInsensitive) &&
        !keyString.startsWith(QStringLiteral("Alt"), Qt::CaseInsensitive) &&
        !keyString.startsWith(QStringLiteral("Ctrl"), Qt::CaseInsensitive))
        return boxText;
    // The last "=" is used: box "F4=save" with key "F5" gives "F5=save", and a box with no "="
    // keeps its whole text as the action part.
    const int eq = boxText.lastIndexOf(QLatin1Char('='));
    return keyString + QLatin1Char('=') + (eq < 0 ? boxText : boxText.mid(eq + 1));
}

KeyAssignment assignKeyLine(const QString& keyList, const QString& boxText)
{
    KeyAssignment r;
    r.keyList = keyList;
    if (boxText.trimmed().isEmpty())
        return r;
    const int eq = boxText.indexOf(QLatin1Char('='));
    const QString key = eq < 0 ? boxText : boxText.left(eq);
    const QString actions = eq < 0 ? QString() : boxText.mid(eq + 1);
    QStringList old = lines(keyList);
    for (const QString& line : old) {
        const int e = line.indexOf(QLatin1Char('='));
        // Keys compare without case; a clash returns the list untouched with changed left false.
        if (e >= 0 && line.left(e).compare(key, Qt::CaseInsensitive) == 0) {
            r.refusedKey = key;
            return r;
        }
    }
    // Only the first line containing the action text is dropped, and none when the box has no
    // action part.
    for (int i = 0; i < old.size(); ++i)
        if (!actions.isEmpty() && old.at(i).contains(actions)) {
            old.removeAt(i);
            break;
        }
    old.prepend(boxText);
    // Blank separator lines are rebuilt, so earlier ones go first.
    QStringList kept;
    // All blank lines are dropped so that the only separators are those rebuilt below.
    for (const QString& l : old)
        if (!l.trimmed().isEmpty())
            kept << l;
    auto starts = [](const QString& l, const char* p) { return l.startsWith(QLatin1String(p), Qt::CaseInsensitive); };
    QStringList out;
    for (int i = 0; i < kept.size(); ++i) {
        if (i > 0 && ((starts(kept.at(i - 1), "Alt") && starts(kept.at(i), "Ctrl")) ||
                      (starts(kept.at(i - 1), "Ctrl") && starts(kept.at(i), "F"))))
            out << QStringLiteral(" ");
        out << kept.at(i);
    }
    // The list is always joined with CRLF, whatever line ends it came with.
    r.keyList = out.join(QStringLiteral("\r\n"));
    r.changed = true;
    return r;
}
