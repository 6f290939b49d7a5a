/*
 * Reads and edits the form's display texts: a display list of "label: path {format}" lines, and a
 * formats text of "name: key=value;..." lines. parseDisplayLines and formatNameInLine read the
 * list, and getDisplayFormat finds a format string by its name. parseFormattingString turns such a
 * string into a FieldFormat. formatDetails, storeFormat and setColourInLine take a format apart
 * and write it back, with colours going through rgb2TColor and tColor2rgb.
 */
#include "displayFormat.h"

#include "apputil.h"

#include <algorithm>

namespace {

QStringList lines(const QString& text) { return QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n')); }

// Drops every } and turns "; " into ";", so "bg=rgb(1,2,3); left=20}" splits into "bg=rgb(1,2,3)"
// and "left=20".
QString normalised(const QString& s) { return QString(s).remove(QLatin1Char('}')).replace(QStringLiteral("; "), QStringLiteral(";")); }

} // namespace

QList<DisplayLine> parseDisplayLines(const QString& list)
{
    QList<DisplayLine> res;
    bool inSenseBlock = false;
    for (const QString& raw : lines(list)) {
        // A sense block describes numbered paths that nothing reads; its lines are no display lines.
        if (raw.contains(QLatin1String("<sense"))) {
            inSenseBlock = true;
            continue;
        }
        if (inSenseBlock) {
            // The line with the closing tag is skipped as well.
            inSenseBlock = !raw.contains(QLatin1String("</sense"));
            continue;
        }
        const QString line = raw.trimmed();
        const int colon = line.indexOf(QLatin1Char(':'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('<')) || colon < 0)
            continue;
        DisplayLine d;
        // "Headword: /entry/form {big}" gives label "Headword", path "/entry/form" and formatName
        // "big"; only the first colon splits, so the path may hold colons.
        d.label = line.left(colon).trimmed();
        QString rest = line.mid(colon + 1);
        const int brace = rest.indexOf(QLatin1Char('{'));
        if (brace >= 0) {
            d.formatName = rest.mid(brace + 1).remove(QLatin1Char('}')).trimmed();
            rest = rest.left(brace);
        }
        d.path = rest.trimmed();
        res.append(d);
    }
    return res;
}

QString getDisplayFormat(const QString& name, const QString& formats)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QString();
    for (const QString& l : lines(formats)) {
        // A case-insensitive prefix match, and the first matching line wins: the name "big" also
        // matches a line "bigger: ...".
        if (!l.startsWith(n, Qt::CaseInsensitive))
            continue;
        const int colon = l.indexOf(QLatin1Char(':'));
        return colon < 0 ? QString() : l.mid(colon + 1).trimmed();
    }
    return QString();
}

FieldFormat parseFormattingString(const QString& s)
{
    FieldFormat f;
    const QStringList items = normalised(s).split(QLatin1Char(';'));
    auto colour = [](const QString& v, QColor& target) {
        // A value that gives no valid colour leaves the target as it was.
        const QColor c = v.trimmed().isEmpty() ? QColor() : rgb2TColor(v.trimmed());
        if (c.isValid())
            target = c;
    };
    // Label keys: the last item that contains "key=" counts.
    auto labelValue = [&items](const QString& key) {
        // Matched anywhere inside an item, so the key may be preceded by other text.
        const QString k = key + QLatin1Char('=');
        QString value;
        for (const QString& it : items)
            if (const int at = it.indexOf(k); at >= 0)
                value = it.mid(at + k.size()).trimmed();
        return value;
    };
    colour(labelValue(QStringLiteral("lb_bg")), f.lbBg);
    colour(labelValue(QStringLiteral("lb_color")), f.lbColor);
    // Exact, case-sensitive words: "Bold" or "700" leave the label normal.
    f.lbBold = labelValue(QStringLiteral("lb_weight")) == QLatin1String("bold");
    f.lbItalic = labelValue(QStringLiteral("lb_style")) == QLatin1String("italic");
    f.lbRight = labelValue(QStringLiteral("lb_align")) == QLatin1String("right");
    // Field keys: every item whose key is exactly the key, in order.
    for (const QString& it : items) {
        const int eq = it.indexOf(QLatin1Char('='));
        // Skips items with no "=" and items whose key is empty, such as "=5".
        if (eq <= 0)
            continue;
        // The key is compared without trimming, so a space left in front of it makes the item
        // count for nothing.
        const QString key = it.left(eq);
        const QString value = it.mid(eq + 1);
        if (key == QLatin1String("bg"))
            colour(value, f.bg);
        else if (key == QLatin1String("color"))
            colour(value, f.color);
        else if (key == QLatin1String("left"))
            f.left = value.trimmed().toInt();
        else if (key == QLatin1String("width"))
            f.width = value.trimmed().toInt();
    }
    return f;
}

QString formatNameInLine(const QString& line)
{
    const int open = line.indexOf(QLatin1Char('{'));
    if (open < 0)
        return QString();
    const int close = line.indexOf(QLatin1Char('}'), open);
    // An unclosed brace takes the rest of the line as the name.
    return (close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1)).trimmed();
}

QStringList formatDetails(const QString& formattingString)
{
    QStringList res;
    for (const QString& it : normalised(formattingString).split(QLatin1Char(';')))
        if (!it.trimmed().isEmpty())
            res.append(it);
    // Sorted, so the same details come out in the same order whatever order the string had.
    std::sort(res.begin(), res.end());
    return res;
}

QString storeFormat(const QString& formats, const QString& name, const QStringList& details)
{
    QStringList kept;
    for (const QString& d : details)
        if (!d.trimmed().isEmpty())
            kept.append(d.trimmed());
    const QString line = name + QStringLiteral(": ") + kept.join(QLatin1Char(';'));
    // Keeps the existing line break: CRLF when it appears anywhere in formats, LF otherwise.
    const QString br = formats.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList l = formats.isEmpty() ? QStringList() : lines(formats);
    for (QString& f : l) {
        const int colon = f.indexOf(QLatin1Char(':'));
        // The first line whose trimmed label equals name exactly is replaced, and the other lines
        // come back unchanged.
        if (colon > 0 && f.left(colon).trimmed() == name) {
            f = line;
            return l.join(br);
        }
    }
    // Trailing blank lines are dropped, so the new format directly follows the last one.
    while (!l.isEmpty() && l.last().trimmed().isEmpty())
        l.removeLast();
    l.append(line);
    return l.join(br);
}

QString setColourInLine(const QString& line, const QColor& c)
{
    const int eq = line.indexOf(QLatin1Char('='));
    // Everything after the first "=" is replaced, so "bg=rgb(1,2,3)" becomes "bg=" followed by
    // tColor2rgb(c); a line without "=" is returned unchanged.
    return eq < 0 ? line : line.left(eq + 1) + tColor2rgb(c);
}

QString formattingTemplates()
{
    // The empty string gives a blank line between the field keys and the label keys.
    return QStringList{QStringLiteral("//Templates"), QStringLiteral("bg=rgb(50,100,0)"), QStringLiteral("color=rgb(0,0,0)"),
                       QStringLiteral("left=20"), QStringLiteral("width=400"), QString(), QStringLiteral("lb_bg=rgb(0,0,0)"),
                       QStringLiteral("lb_color=rgb(255,255,255)"), QStringLiteral("lb_align=right"),
                       QStringLiteral("lb_style=italic"), QStringLiteral("lb_weight=bold")}
        .join(QLatin1Char('\n'));
}
