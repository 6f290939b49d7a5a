#pragma once
// Texts the token windows show and files they keep: the indented token XML, the document the
// context preview transforms, the options file, the snippet file, and the id reset of a file.
#include <QString>
#include <QStringList>

// The token XML laid out so that its analysis parts stand on lines of their own.
QString indentTokenXml(QString xml);
// xml without the TEI namespace declaration the serialiser writes into a token's element.
QString withoutTeiNamespace(QString xml);
// "<root><display>" context "</display>" tokenXml "</root>".
QString tokenDisplayDocument(const QString& context, const QString& tokenXml);

// The options of the token editor as kept in its profile file.
struct TokenEditorProfile {
    QString tokenPath, textVal, sentElement, fixedArguments, xslt;
    QString displayFrame = QStringLiteral("7");
    enum FileIds { NoFileNames, FileNames, Abbreviations } fileIds = Abbreviations;

    QString toXml() const;
    // Reads the values present in xml; false when xml does not parse.
    bool fromXml(const QString& xml);
};

// The snippet file's text for the snippet editor's text (blank gives an empty templates list).
QString snippetFileText(const QString& editorText);
// What a snippet insertion puts into the token XML: the selection, or the caret's line.
QString snippetToInsert(const QString& text, int selectionStart, int selectionEnd, int caretPosition);

// Gives every w and pc element of the TEI file path the xml:id "tk_" + its number (at least
// four digits) and writes the file back safely. The number of ids set, or -1 on failure.
int resetTokenIds(const QString& path, QString* error = nullptr);

// tokenXml without the elements that xPathTemplate selects with "{val}" replaced by each of values
// in turn (the preview's delete links). A value holding a quote is skipped, so a link cannot
// change what the path selects. tokenXml itself when nothing was removed; empty when it does not
// parse.
QString withoutNodes(const QString& tokenXml, const QStringList& values, const QString& xPathTemplate);
