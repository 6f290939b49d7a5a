/*
 * Helpers behind the token windows. They lay out token XML, build the document the preview
 * transforms, write and read the editor profile, pick the snippet text to insert, renumber token
 * ids in a TEI file, and remove nodes chosen by preview links. Text layout is plain string
 * replacement and concatenation, while parsing, XPath selection and writing go through the xmltext
 * helpers.
 */
#include "tokenTexts.h"

#include "tokenCorpus.h"
#include "xmlentities.h"
#include "xmltext.h"

QString indentTokenXml(QString s)
{
    static const char* const steps[][2] = {
        {"<analysis", "   <analysis"},  {"<prefix", "      <prefix"},    {"<suffix", "      <suffix"},
        {"<base", "      <base"},          {"<adjective", "         <adjective"}, {"<noun", "\n<noun"},
        {"<adjective", "\n<adjective"},    {"<verb", "\n<verb"},               {"<noun", "         <noun"},
        {"<adjective", "         <adjective"}, {"<verb", "         <verb"},  {"</analysis", "   </analysis"},
        {"</base", "      </base"},        {"</adjective", "         </adjective"}, {"</noun", "         </noun"},
        {"\n\n", "\n"},
    };
    // The replacements run in table order over the whole string, each on the result of the ones
    // before, so reordering entries changes the layout. The last entry merges newline pairs in one
    // pass, so three newlines in a row become two.
    for (const auto& st : steps)
        s.replace(QLatin1String(st[0]), QLatin1String(st[1]));
    return s;
}

QString withoutTeiNamespace(QString xml)
{
    // The first form removes a declaration followed by a blank and the second one preceded by a
    // blank, so either position in the tag is covered.
    xml.remove(QStringLiteral("xmlns=\"") + teiNamespaceUri() + QStringLiteral("\" "));
    xml.remove(QStringLiteral(" xmlns=\"") + teiNamespaceUri() + QLatin1Char('"'));
    return xml;
}

QString tokenDisplayDocument(const QString& context, const QString& tokenXml)
{
    return QStringLiteral("<root><display>") + context + QStringLiteral("</display>") + tokenXml + QStringLiteral("</root>");
}

// The element names that fromXml reads, indexed 0 to 8 below. toXml writes the same names as
// literals, so renaming one means changing both places.
static const char* const profileNames[] = {"tokenPath", "textVal", "sentElement", "fixedArguments",
                                           "rbNoFNS", "rbShowFNS", "rbshowAbbrFNS", "XSLT", "displayFrame"};

QString TokenEditorProfile::toXml() const
{
    auto el = [](const char* name, const QString& v) {
        // Every value is escaped with char2xmlEntity and the elements are separated by CRLF.
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), char2xmlEntity(v));
    };
    auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("<root>\r\n") + el("tokenPath", tokenPath) + QStringLiteral("\r\n") + el("textVal", textVal)
        + QStringLiteral("\r\n") + el("sentElement", sentElement) + QStringLiteral("\r\n")
        + el("fixedArguments", fixedArguments) + QStringLiteral("\r\n") + el("rbNoFNS", flag(fileIds == NoFileNames))
        + QStringLiteral("\r\n") + el("rbShowFNS", flag(fileIds == FileNames)) + QStringLiteral("\r\n")
        + el("rbshowAbbrFNS", flag(fileIds == Abbreviations)) + QStringLiteral("\r\n") + el("XSLT", xslt)
        + QStringLiteral("\r\n") + QStringLiteral("<displayFrame>") + char2xmlEntity(displayFrame)
        + QStringLiteral("</displayFrame></root>");
}

bool TokenEditorProfile::fromXml(const QString& xml)
{
    const XmlDocument doc = cxd(xml);
    if (doc.hasParseError())
        return false;
    // Each value is read with nt_ through a path of the form //name, so the element may sit
    // anywhere in the document.
    auto val = [&](const char* name) { return nt_(doc, QStringLiteral("//") + QLatin1String(name)); };
    tokenPath = val(profileNames[0]);
    textVal = val(profileNames[1]);
    sentElement = val(profileNames[2]);
    fixedArguments = val(profileNames[3]);
    // The first flag that reads "true" wins; if none does, fileIds keeps its current value.
    if (val(profileNames[4]) == QLatin1String("true"))
        fileIds = NoFileNames;
    else if (val(profileNames[5]) == QLatin1String("true"))
        fileIds = FileNames;
    else if (val(profileNames[6]) == QLatin1String("true"))
        fileIds = Abbreviations;
    xslt = val(profileNames[7]);
    displayFrame = val(profileNames[8]);
    return true;
}

QString snippetFileText(const QString& editorText)
{
    // Blank editor text is saved as an empty templates root, so the file remains a templates
    // document.
    return editorText.trimmed().isEmpty() ? QStringLiteral("<templates></templates>") : editorText;
}

QString snippetToInsert(const QString& text, int selectionStart, int selectionEnd, int caret)
{
    // A selection wins. Otherwise the caret's line is taken: for "ab\ncd" with the caret at 4, the
    // previous newline is at 2, so from is 3, to becomes the end (5), and the result is "cd". CRs
    // are removed so CRLF text yields a bare line.
    if (selectionEnd > selectionStart)
        return text.mid(selectionStart, selectionEnd - selectionStart);
    caret = qBound(0, caret, int(text.size()));
    const int from = text.lastIndexOf(QLatin1Char('\n'), caret - 1) + 1;
    int to = text.indexOf(QLatin1Char('\n'), caret);
    if (to < 0)
        to = int(text.size());
    return text.mid(from, to - from).remove(QLatin1Char('\r'));
}

int resetTokenIds(const QString& path, QString* error)
{
    const XmlDocument doc = cxdFile(path);
    // On failure the reason goes to error when a pointer is given, and -1 is returned.
    if (doc.hasParseError() || doc.documentElement().isNull()) {
        if (error)
            *error = doc.hasParseError() ? parseError(doc) : QStringLiteral("Empty document");
        return -1;
    }
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    // w and pc elements are numbered together in the order the selection returns them, from 0: the
    // third gets "tk_0002". The width is a minimum, so a count past 9999 gives five digits.
    const XmlNodeList nodes = sns(doc, QStringLiteral("//tei:w | //tei:pc"));
    for (int k = 0; k < nodes.size(); ++k)
        setAttVal(nodes[k], QStringLiteral("xml:id"), QStringLiteral("tk_%1").arg(k, 4, 10, QLatin1Char('0')));
    // The file is written only after every id is set; a failed write returns -1.
    if (!writeFileSafely(path, doc.xml().toUtf8(), error))
        return -1;
    return int(nodes.size());
}

QString withoutNodes(const QString& tokenXml, const QStringList& values, const QString& xPathTemplate)
{
    XmlDocument doc = cxd(tokenXml);
    // If the cec_ check fails, the result is empty.
    if (!cec_(doc))
        return QString();
    bool removed = false;
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    for (const QString& v : values) {
        if (v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\'')))
            continue;
        QString path = xPathTemplate;
        // Each value is trimmed and put in place of "{val}": the template //tei:note[@n='{val}']
        // with " 3" selects //tei:note[@n='3']. removed records whether any removal succeeded.
        removed |= removeNode(selectFirst(doc, path.replace(QStringLiteral("{val}"), v.trimmed())));
    }
    // When nothing was removed the input is returned unchanged rather than re-serialised.
    return removed ? doc.xml() : tokenXml;
}
