#pragma once
// Display lines and formats of the element form: which node paths get a row, under which label,
// and how label and field look. Display lines read "label: path {name}", format lines
// "name: key=value;key=value". Pure text logic, shared by the form and its configuration page.
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

struct DisplayLine {
    QString label;
    QString path;
    QString formatName;   // empty without a "{name}" reference
    bool excluded() const { return label.contains(QLatin1String("[Exclude]"), Qt::CaseInsensitive); }
};

// The display lines of a display XPaths list: blank lines, lines beginning with "<", lines
// without ":" and the lines of a "<sense" … "</sense" block are skipped.
QList<DisplayLine> parseDisplayLines(const QString& list);

// The formatting string of the first format line that begins with name (any case); empty for a
// blank name or when none begins with it.
QString getDisplayFormat(const QString& name, const QString& formats);

// What a formatting string says about one row.
struct FieldFormat {
    QColor bg = Qt::white;
    QColor color = Qt::black;
    int left = 0;
    int width = -1;       // -1: up to the page's right margin
    QColor lbBg = Qt::white;
    QColor lbColor = Qt::black;
    bool lbBold = false;
    bool lbItalic = false;
    bool lbRight = false;
};
FieldFormat parseFormattingString(const QString& s);

// ---- the configuration page ----
// The format name referenced on a display line ("{name}"), or empty.
QString formatNameInLine(const QString& line);
// The formatting string as sorted "key=value" lines.
QStringList formatDetails(const QString& formattingString);
// The formats list with name's line set to "name: " + detail lines joined by ";" (appended when
// name has no line yet).
QString storeFormat(const QString& formats, const QString& name, const QStringList& details);
// A "key=value" line with its value replaced by the colour as "rgb(r,g,b)".
QString setColourInLine(const QString& line, const QColor& c);
// The aid text F2 fills into the templates editor.
QString formattingTemplates();
