#pragma once
// Making an entry style from a style template: the template's placeholders filled with the CSS
// text, the entry languages, the dictionary's namespace and the analyses, and links put around
// the values a style writes out so that a click on a rendered value selects its element.
#include <QString>

// One line of the analysis list: value "=" label ("#adj=adjective"). Without "=", or with a
// blank label, the label is the value without any "#".
struct AnalysisLine {
    QString value;
    QString label;
};
AnalysisLine analysisLine(const QString& line);

// One <xsl:when> per line of the analysis list (trimmed value and label), in list order; empty
// for a blank list.
QString analysisWhens(const QString& analysisList);

// The template text with "{css}", the languages ("[@xml:lang='{lang1}']" removed when none is
// given, "{lang1}" and "{lang2}" filled for one or two; three or more leave them), "{anaStrings}"
// and "{namespace}" replaced, in that order. languages is the field's text, split at ",".
QString fillStyleTemplate(const QString& templ, const QString& css, const QString& languages,
                          const QString& analysisList, const QString& ns);

// "Create new style" with its files: the template file and the CSS file of the styles folder.
struct ComposedStyle {
    enum Outcome { Made, NoCss, BadTemplate };
    Outcome outcome = Made;
    QString text;   // Made: the new style
    QString error;  // NoCss: why the CSS file could not be read
};
ComposedStyle composeStyle(const QString& templateFile, const QString& cssFile, const QString& languages,
                           const QString& analysisList, const QString& ns);
// The CSS file a template's "{css}" takes: "stand_vrn_001.css" in the program's styles folder.
QString composerCssFile();
// The template the template box starts with: "style_template_root_RTL_LTR.xsl" in the styles folder.
QString defaultStyleTemplate();

// Line y (0-based) of text wrapped in a link to the element whose value it writes out: above it
// a line opening the link with the line's indentation (blanks only) and the line's select
// expression + "/@cnt", the line itself indented by three more blanks, below it the closing
// "</a>". Lines keep their line ends ("\r\n" or "\n"). text as it is when there is no line y.
QString insertAutoLink(const QString& text, int y);
// Every "<xsl:value-of " line wrapped by insertAutoLink, except those selecting "position()"
// and the first and the last line of the text.
QString assignAutoLinks(const QString& text);
