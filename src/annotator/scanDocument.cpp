/*
 * Builds and reads the TEI text that lists scanned pages, and holds the small text rules of the
 * windows around it. createDocumentText writes one page line per file, whose facs attribute
 * carries the escaped file name. facsValue and followRenames read those values back through one
 * shared pattern and unescape them, so that renamed image files can be carried into the text. The
 * rest derive prompts, line numbers, default file names and the value that assign moves from one
 * line to the next.
 */
#include "scanDocument.h"

#include "apputil.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// File names may hold "&", "<" or quotes; written raw they would break the document.
QString attr(const QString& s) { return s.toHtmlEscaped(); }

} // namespace

QString createDocumentText(const QStringList& fileNames)
{
    QString pages;
    for (const QString& fn : fileNames) {
        // Only the file name part is written, escaped: "C:/scans/a&b.jpg" becomes
        // facs="a&amp;b.jpg".
        pages += kCrLf + QStringLiteral("      <ab><pb n=\"-1\" facs=\"") + attr(QFileInfo(fn).fileName())
            + QStringLiteral("\"/><fw type=\"descriptor\"></fw></ab>");
    }
    // Each page line starts with its own CR LF and the empty entry adds one more, so two files
    // give "<div>", two empty lines, the two page lines, then "</div>".
    const QStringList lines{
        QStringLiteral("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"),
        QStringLiteral("   <teiHeader>"),
        QStringLiteral("      <fileDesc>"),
        QStringLiteral("         <titleStmt>"),
        QStringLiteral("            <title></title>"),
        QStringLiteral("            <author></author>"),
        QStringLiteral("         </titleStmt>"),
        QStringLiteral("         <publicationStmt>"),
        QStringLiteral("            <publisher></publisher>"),
        QStringLiteral("            <pubPlace></pubPlace>"),
        QStringLiteral("            <date></date>"),
        QStringLiteral("         </publicationStmt>"),
        QStringLiteral("         <sourceDesc>"),
        QStringLiteral("            <ab type=\"quoteTitle\">XYZ 19NN, p.{pn}</ab>"),
        QStringLiteral("         </sourceDesc>"),
        QStringLiteral("      </fileDesc>"),
        QStringLiteral("   </teiHeader>"),
        QStringLiteral("   <text><body><div>"),
        QString(),
        pages,
        QStringLiteral("</div>"),
        QStringLiteral("   </body></text>"),
        QStringLiteral("</TEI>"),
    };
    return lines.join(kCrLf);
}

QString imageHtml(const QString& fullFileName, const QString& perc)
{
    return QStringLiteral("<img width=\"") + attr(perc) + QStringLiteral("%\" src=\"") + attr(fullFileName)
        + QStringLiteral("\"/>");
}

namespace {

const QRegularExpression& facsPattern()
{
    // Matches facs, optional blanks round '=', and a value in double quotes (group 1) or single
    // quotes (group 2). The \b keeps names such as xfacs from matching. The static is built once
    // and shared by facsValue and followRenames.
    static const QRegularExpression re(QStringLiteral("\\bfacs\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    return re;
}

QString quotedValue(const QRegularExpressionMatch& m)
{
    // The group of the quote kind not used is null, so the other one is taken.
    QString v = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
    v.replace(QLatin1String("&quot;"), QLatin1String("\""));
    v.replace(QLatin1String("&apos;"), QLatin1String("'"));
    v.replace(QLatin1String("&lt;"), QLatin1String("<"));
    v.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // &amp; is undone last, so "&amp;lt;" becomes "&lt;" and not "<".
    v.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return v;
}

} // namespace

QString facsValue(const QString& line)
{
    const QRegularExpressionMatch m = facsPattern().match(line);
    return m.hasMatch() ? quotedValue(m) : QString();
}

QString followRenames(const QString& text, const QHash<QString, QString>& renamed, int* changed)
{
    int n = 0;
    QString out;
    qsizetype last = 0;
    // All values are looked up in the old names at once, so a shift never renames a page twice.
    for (auto it = facsPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto hit = renamed.constFind(quotedValue(m));
        if (hit == renamed.constEnd())
            continue;
        // Only the quoted value is replaced; the text between hits, the attribute name and the
        // quotes are copied from last. In single quotes an apostrophe in the new name would end
        // the value, so it is written as &apos;. Example: facs='a.jpg' with a.jpg -> b.jpg gives
        // facs='b.jpg' and n = 1.
        const int group = m.captured(1).isNull() ? 2 : 1;
        out += QStringView(text).mid(last, m.capturedStart(group) - last);
        out += group == 1 ? attr(*hit) : attr(*hit).replace(QLatin1Char('\''), QLatin1String("&apos;"));
        last = m.capturedEnd(group);
        ++n;
    }
    // The tail after the last replaced value; with no hit, out is the whole text and *changed is
    // 0.
    out += QStringView(text).mid(last);
    if (changed)
        *changed = n;
    return out;
}

QString discardQuestion(const QString& text, const QString& savedText, const QString& fileName)
{
    if (text == savedText)
        return QString();
    const QString name = fileName.trimmed().isEmpty() ? QStringLiteral("The document") : QStringLiteral("The document ") + fileName.trimmed();
    return name + QStringLiteral(" has unsaved changes. Discard them?");
}

int lineContaining(const QString& text, const QString& s)
{
    if (s.isEmpty())
        return -1;
    // Lines are split on LF alone, so CR LF text still counts lines correctly. A name holding "&"
    // is also found in its escaped form as written by createDocumentText.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(s) || lines[i].contains(attr(s)))
            return i;
    return -1;
}

QString newDocumentName(const QString& currentName, const QString& fallbackFolder)
{
    // For "D:/x/doc.xml" the folder is "D:/x", giving "D:/x/ABC.xml" with native separators.
    QString folder = currentName.trimmed().isEmpty() ? fallbackFolder : QFileInfo(currentName).path();
    return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("ABC.xml")));
}

QString startDocumentName(const QString& currentName)
{
    if (currentName.trimmed().isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir(QFileInfo(currentName).path()).filePath(QStringLiteral("XYZ.xml")));
}

IncMode incModeForValue(const QString& value, IncMode current)
{
    // Only ASCII digits count, at least one. "12" keeps ByTwo but turns None into ByOne; "12a" or
    // "" gives None.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(value).hasMatch())
        return current == IncMode::None ? IncMode::ByOne : current;
    return IncMode::None;
}

QString nextChar(const QString& value)
{
    const QList<uint> cps = value.toUcs4();
    // toUcs4 joins a surrogate pair into one code point. A value of several code points, or
    // U+10FFFF, the last one, stays.
    if (cps.size() != 1 || cps.first() >= 0x10FFFF)
        return value;
    uint next = cps.first() + 1;
    if (next >= 0xD800 && next <= 0xDFFF) // surrogates are no characters of their own
        next = 0xE000;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(&next), 1);
}

QString incrementValue(const QString& value, IncMode mode)
{
    if (mode == IncMode::None)
        return value;
    // The result is a plain decimal number, so leading zeros as in "007" are not kept.
    return QString::number(sti(value) + (mode == IncMode::ByTwo ? 2 : 1));
}
