#pragma once
// The element form of one entry: one row per node that a display line names, holding the
// node's text, and the edits of those rows written straight back into the entry. The form keeps
// the entry's parsed document; every edit changes that document and yields the entry text the
// XML editor then shows. No widgets: the "Lines" page shows the rows and reports the edits.
#include "displayFormat.h"
#include "xmldom.h"

#include <QString>
#include <QStringList>

struct FormRow {
    QString label;        // with " [n]" for nodes inside the n-th sense
    QString text;         // the node's text
    QString path;         // the node path the display line named
    QString format;       // the formatting string of the referenced format
    QString lang;         // the node's own xml:lang
    int nodeNumber = -1;  // elements before or around the node (the root is 0)
    bool editable = true; // false for an element with element children: its text is not one field
};

// What an edit did to the entry.
struct FormEdit {
    enum Kind {
        None,      // nothing changed
        Text,      // entryText is the entry with the node's new text; the rows stay
        Rebuild    // entryText is laid out anew: rebuild the form and focus focusNode
    };
    Kind kind = None;
    QString entryText;
    QString fieldText;    // the field's text after the edit (a template may have replaced it)
    int focusNode = -1;
};

class EntryForm {
public:
    // Rebuilds the rows from the entry text. Returns the paths of leaf elements that no display
    // line names, each once, in document order. An entry that does not parse leaves no rows.
    QStringList build(const QString& entryText, const QString& displayXPaths, const QString& displayFormats);
    const QList<FormRow>& rows() const { return rows_; }
    int rowOfNode(int nodeNumber) const;

    // The user changed the text of a row's field. "+label+" is replaced by the text template it
    // names, "#label#" inserts that template next to the node; any other change sets the node's
    // text. templates: the text templates, one per line beginning with its label.
    FormEdit fieldChanged(int row, const QString& fieldText, const QString& templates);
    // A paste into a row's field: a whole entry ("<entry…") replaces the entry, a pointer
    // ("<ptr…") goes before the first "</sense>" after the node. None for any other text.
    FormEdit pasted(int row, const QString& clip);
    // Template text inserted next to the row's node: before the node's element when it is the
    // template's element, else before the nearest start tag above it of the template's element
    // (of gramGrp for a cit, of sense for a form). None when there is no such tag.
    FormEdit insertTemplate(int row, const QString& templ);

    // The entry as the form has it now.
    QString entryText() const;
    // Where the row's node (its element, for an attribute or text) stands in entryText(), and
    // its markup without the TEI default namespace declaration.
    bool nodeRange(int row, int& start, int& length) const;
    QString nodeMarkup(int row) const;
    // The row's details: element text, node number, xml:lang and markup, one per line.
    QString rowDetails(int row) const;

private:
    XmlNode elementOf(int row) const;
    int markedStart(const XmlNode& el, QString& text) const;

    XmlDocument doc_;
    QList<FormRow> rows_;
    QList<XmlNode> nodes_;
};

// Arabic-script text reads right to left.
bool isRightToLeftText(const QString& s);
