#pragma once
// Syntax colouring for XML text in a QTextDocument. Each line is scanned on its own; the block
// state carries what is still open at the line end (a start tag, an attribute value, a comment,
// a CDATA section, a processing instruction or a declaration), so constructs spread over several
// lines keep their colour on the following lines.
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

enum class XmlToken {
    Text,                  // character data and anything outside markup
    Tag,                   // "<", "</", the element name, "=", ">", "/>"
    AttributeName,
    AttributeValue,        // the quoted value including its quotes
    Comment,               // "<!--" ... "-->"
    ProcessingInstruction, // "<?" ... "?>" (the XML declaration too)
    CData,                 // "<![CDATA[" ... "]]>"
    Entity,                // "&name;", "&#123;", "&#x1F;"
    Declaration,           // "<!DOCTYPE ...>" and other "<!" markup
};
constexpr int kXmlTokenCount = int(XmlToken::Declaration) + 1;

// One coloured stretch of a line: start and length in QChar units.
struct XmlSpan {
    int start = 0;
    int length = 0;
    XmlToken token = XmlToken::Text;
};

// Scans one line. state is the block state of the line before (-1 or 0 for "outside markup")
// and receives the state at the end of this line. Adjacent characters of the same class form
// one span; the spans cover the whole line.
QList<XmlSpan> scanXmlLine(const QString& line, int& state);

class XmlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit XmlHighlighter(QTextDocument* document);

    // The character format used for a token class; it carries the class as the property
    // kTokenProperty, so tokenAt can read back what was applied to the document.
    const QTextCharFormat& tokenFormat(XmlToken t) const { return m_formats[size_t(t)]; }
    void setTokenColour(XmlToken t, const QColor& c);

    // The class of the character at a document position, as coloured in the document.
    XmlToken tokenAt(int position) const;

    static constexpr int kTokenProperty = QTextFormat::UserProperty + 1;

protected:
    void highlightBlock(const QString& text) override;

private:
    std::array<QTextCharFormat, kXmlTokenCount> m_formats;
};
