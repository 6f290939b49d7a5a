/*
 * Builds entry styles as text. composeStyle reads the CSS file and the template, then
 * fillStyleTemplate replaces the placeholders, with analysisWhens turning the analysis list into
 * XSLT choices. insertAutoLink and assignAutoLinks edit a finished style through wrapLine, which
 * inserts a line above and a line below the one it wraps.
 */
#include "styleComposer.h"

#include "fileutil.h"
#include "strlist.h"
#include "xmltext.h"

#include <QFile>
#include <QStringList>

AnalysisLine analysisLine(const QString& line)
{
    AnalysisLine a;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    a.value = eq < 0 ? line : line.left(eq);
    a.label = eq < 0 ? QString() : line.mid(eq + 1);
    // "#adj=adjective" gives value "#adj" and label "adjective", and "#adj" alone gives label
    // "adj". Only the first "=" splits, so a label may hold more "=" signs.
    if (a.label.trimmed().isEmpty())
        a.label = QString(a.value).remove(QLatin1Char('#'));
    return a;
}

QString analysisWhens(const QString& analysisList)
{
    if (analysisList.trimmed().isEmpty())
        return {};
    QString out;
    for (const QString& raw : analysisList.trimmed().split(QLatin1Char('\n'))) {
        // The list is split at "\n" only, so the "\r" of Windows line ends is removed first.
        const AnalysisLine a = analysisLine(QString(raw).remove(QLatin1Char('\r')));
        out += QStringLiteral("<xsl:when test=\"@ana='") + a.value.trimmed() + QStringLiteral("'\">") + a.label.trimmed()
               + QStringLiteral("</xsl:when>");
    }
    return out;
}

QString fillStyleTemplate(const QString& templ, const QString& css, const QString& languages,
                          const QString& analysisList, const QString& ns)
{
    QString s = templ;
    // "{css}" is replaced first, so placeholders that occur in the CSS text are filled by the
    // later replacements too.
    s.replace(QStringLiteral("{css}"), css);
    QStringList langs;
    if (!languages.trimmed().isEmpty())
        if (const auto list = s2sl(languages, QStringLiteral(",")))
            for (int i = 0; i < list->count(); ++i)
                langs << list->at(i);
    if (langs.isEmpty()) {
        // With no languages the whole predicate is removed, not just "{lang1}", so the test does
        // not compare against an empty tag.
        s.replace(QStringLiteral("[@xml:lang='{lang1}']"), QString());
    } else if (langs.size() <= 2) {
        s.replace(QStringLiteral("{lang1}"), langs.at(0));
        if (langs.size() == 2)
            s.replace(QStringLiteral("{lang2}"), langs.at(1));
    }
    s.replace(QStringLiteral("{anaStrings}"), analysisWhens(analysisList));
    s.replace(QStringLiteral("{namespace}"), ns);
    return s;
}

ComposedStyle composeStyle(const QString& templateFile, const QString& cssFile, const QString& languages,
                           const QString& analysisList, const QString& ns)
{
    ComposedStyle r;
    QFile f(cssFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        r.outcome = ComposedStyle::NoCss;
        r.error = QStringLiteral("Cannot open file \"") + cssFile + QStringLiteral("\". ") + f.errorString();
        return r;
    }
    const QString css = QString::fromUtf8(f.readAll());
    // A blank template name skips reading and leaves a default XmlDocument. A template that is
    // missing, does not parse or has no root element ends as BadTemplate, with error left empty.
    const XmlDocument doc = templateFile.trimmed().isEmpty() ? XmlDocument() : cxdFile(templateFile.trimmed());
    if (doc.isNull() || doc.hasParseError() || !doc.documentElement()) {
        r.outcome = ComposedStyle::BadTemplate;
        return r;
    }
    r.text = fillStyleTemplate(doc.xml(), css, languages, analysisList, ns);
    return r;
}

QString composerCssFile() { return mkps({QStringLiteral("styles"), QStringLiteral("stand_vrn_001.css")}); }

QString defaultStyleTemplate()
{
    return mkps({QStringLiteral("styles"), QStringLiteral("style_template_root_RTL_LTR.xsl")});
}

namespace {

void wrapLine(QStringList& lines, int y)
{
    const QString line = lines.at(y);
    // Split lines keep a trailing "\r", and the new lines copy it so a "\r\n" text stays "\r\n"
    // throughout.
    const QString end = line.endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString();
    const QString body = end.isEmpty() ? line : line.chopped(1);
    qsizetype blanks = 0;
    while (blanks < body.size() && body.at(blanks) == QLatin1Char(' '))
        ++blanks;
    const QString indent = body.left(blanks);
    QString select;
    const QString key = QStringLiteral("select=\"");
    const qsizetype at = body.indexOf(key);
    if (at >= 0) {
        const qsizetype close = body.indexOf(QLatin1Char('"'), at + key.size());
        if (close >= 0)
            select = body.mid(at + key.size(), close - at - key.size());
    }
    // "  <xsl:value-of select="orth"/>" becomes this line with five leading blanks. Above it goes
    // an opening link line, indented two blanks, that names "orth/@cnt", and below it goes "
    // </a>".
    lines[y] = QStringLiteral("   ") + line;
    lines.insert(y, indent
                        + QStringLiteral("<a class=\"aInternal\" href=\"javascript:;\"><xsl:attribute name=\"onMouseDown\">"
                                         "omd_('gotoid:<xsl:value-of select=\"")
                        + select + QStringLiteral("/@cnt\"/>')</xsl:attribute>") + end);
    lines.insert(y + 2, indent + QStringLiteral("</a>") + end);
}

} // namespace

QString insertAutoLink(const QString& text, int y)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (y < 0 || y >= lines.size())
        return text;
    wrapLine(lines, y);
    return lines.join(QLatin1Char('\n'));
}

QString assignAutoLinks(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    int o = 0;
    while (o < lines.size() - 2) {
        const QString& line = lines.at(o + 1);
        if (line.contains(QStringLiteral("<xsl:value-of ")) && !line.contains(QStringLiteral("select=\"position()"))) {
            wrapLine(lines, o + 1);
            o += 3;
        } else {
            ++o;
        }
    }
    return lines.join(QLatin1Char('\n'));
}
