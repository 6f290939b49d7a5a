/*
 * Text helpers for the TEI header that fill a statistics answer and insert it into the revision
 * description, build a change element and return an empty header skeleton. Only insertStatistics
 * checks the header, through wf__, and then edits it line by line.
 */
#include "headerTools.h"

#include "xmltext.h"

#include <QRegularExpression>
#include <QStringList>

QString prepareStatistics(const QString& answer, const QString& today)
{
    QString s = answer;
    // Every when="" in the answer gets today, and every Z directly before a double quote is
    // dropped, wherever it occurs: "abcZ" becomes "abc".
    s.replace(QStringLiteral("when=\"\""), QStringLiteral("when=\"%1\"").arg(today));
    s.replace(QStringLiteral("Z\""), QStringLiteral("\""));
    return s;
}

bool insertStatistics(QString& header, const QString& stats)
{
    // When wf__ rejects the header it is returned untouched.
    if (!wf__(header))
        return false;
    // The header is joined back with one ending, CRLF if any CRLF is present, so mixed endings
    // become uniform.
    const QString eol = header.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = header.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    // The scan starts at the second-to-last line so that lines[i + 1] always exists, and it goes
    // backwards so the last matching pair wins.
    for (int i = lines.size() - 2; i >= 0; --i) {
        if (lines[i].trimmed().startsWith(QStringLiteral("</change"))
            && lines[i + 1].trimmed().startsWith(QStringLiteral("</revisionDesc"))) {
            // Empty stats lines are skipped; the rest go in order before the closing line, e.g. a
            // pair at 5 and 6 puts two stats lines at 6 and 7 and moves the closing line to 8.
            const QStringList add = stats.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts);
            for (int k = 0; k < add.size(); ++k)
                lines.insert(i + 1 + k, add[k]);
            header = lines.join(eol);
            return true;
        }
    }
    return false;
}

QString changeElement(const QString& today, const QString& user)
{
    // arg fills %1 with today and %2 with user as given.
    return QStringLiteral("<change when=\"%1\" who=\"#%2\"></change>").arg(today, user);
}

QString emptyTeiHeader()
{
    const char* skeleton =
        "<teiHeader>\r\n"
        "   <fileDesc>\r\n"
        "      <titleStmt>\r\n"
        "         <title>A machine-readable glossary of ...</title>\r\n"
        "         <respStmt>\r\n"
        "            <name></name>\r\n"
        "            <resp>conversion to TEI-conformant markup</resp>\r\n"
        "         </respStmt>\r\n"
        "      </titleStmt>\r\n"
        "      <publicationStmt>\r\n"
        "         <pubPlace></pubPlace>\r\n"
        "         <date>2011</date>\r\n"
        "         <availability status=\"restricted\">\r\n"
        "            <p><ref type=\"license\" target=\"https://creativecommons.org/licenses/by-nc-sa/3.0/\">Creative Commons BY-NC-SA 3.0</ref></p>\r\n"
        "         </availability>\r\n"
        "      </publicationStmt>\r\n"
        "      <editionStmt>\r\n"
        "         <edition>1.0 (Alpha)</edition>\r\n"
        "      </editionStmt>\r\n"
        "      <sourceDesc>\r\n"
        "         <p>This is an original digital text</p>\r\n"
        "      </sourceDesc>\r\n"
        "   </fileDesc>\r\n"
        "   <revisionDesc>\r\n"
        "      <change when=\"2012_05_06\">n records</change>\r\n"
        "   </revisionDesc>\r\n"
        "</teiHeader>";
    // Each line ends in CRLF except the closing tag, which has no line ending.
    return QString::fromUtf8(skeleton);
}
