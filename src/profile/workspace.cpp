/*
 * Reads and writes workspace XML. parseWorkspace turns profile, books, quickQuery and internet
 * elements into WorkspaceItem values, and parseWorkspacePos splits their pos text into four
 * integers. workspaceText builds the same elements from open editors and tool-window rectangles.
 * The writer uses the child names the reader looks up, and it writes positions in the comma form
 * parseWorkspacePos splits.
 */
#include "workspace.h"

#include "apputil.h"
#include "xmlDoc.h"

#include <libxml/tree.h>

namespace {

// Looks up the child named name relative to n through XmlDoc::text; the name is taken as Latin-1.
QString childText(const XmlDoc& doc, _xmlNode* n, const char* name)
{
    return doc.text(QString::fromLatin1(name), n);
}

} // namespace

bool parseWorkspace(const QString& text, QList<WorkspaceItem>& items)
{
    // Cleared first, so on a parse failure the caller gets an empty list rather than stale items.
    items.clear();
    XmlDoc doc;
    if (!doc.parse(text))
        return false;
    // The union query finds all four element kinds at any depth, and each matched node becomes one
    // item.
    for (_xmlNode* n : doc.select(QStringLiteral("//profile | //books | //quickQuery | //internet"))) {
        WorkspaceItem it;
        const QString name = XmlDoc::nameOf(n);
        // Only the four queried names reach here, so anything not profile, books or quickQuery is
        // Internet.
        it.kind = name == QLatin1String("profile") ? WorkspaceItem::Profile
            : name == QLatin1String("books")       ? WorkspaceItem::Books
            : name == QLatin1String("quickQuery")  ? WorkspaceItem::QuickQuery
                                                   : WorkspaceItem::Internet;
        // Tool-window elements written by workspaceText have no profilePath, profileName or
        // controlPanelWidth children.
        it.profilePath = childText(doc, n, "profilePath");
        it.profileName = childText(doc, n, "profileName");
        it.pos = childText(doc, n, "pos");
        it.controlPanelWidth = childText(doc, n, "controlPanelWidth");
        // The relative path selects only direct action children of n, kept trimmed and in document
        // order.
        for (_xmlNode* a : doc.select(QStringLiteral("action"), n))
            it.actions << XmlDoc::textOf(a).trimmed();
        items << it;
    }
    return true;
}

bool parseWorkspacePos(const QString& pos, int values[4])
{
    // A blank pos means no remembered place; values is left untouched.
    if (pos.trimmed().isEmpty())
        return false;
    const QStringList parts = pos.split(QLatin1Char(','));
    for (int i = 0; i < 4; ++i)
        values[i] = i < parts.size() ? int(sti(parts[i])) : -1;
    return true;
}

QString workspaceText(const QList<WorkspaceEditor>& editors, const QRect& books, const QRect& quickQuery,
                      const QRect& internet)
{
    const QString nl = QStringLiteral("\r\n");
    // A rect at 10,20 sized 300x200 gives "10,20,300,200".
    auto pos = [](const QRect& r) {
        return QString::number(r.left()) + QLatin1Char(',') + QString::number(r.top()) + QLatin1Char(',')
            + QString::number(r.width()) + QLatin1Char(',') + QString::number(r.height());
    };
    QString s;
    for (const WorkspaceEditor& e : editors) {
        // Each editor gets a fixed toggleQueryControlType action, which parseWorkspace reads back
        // into actions.
        s += nl + QStringLiteral("   <profile>") + nl + QStringLiteral("      <profilePath>") + e.folder
            + QStringLiteral("</profilePath>") + nl + QStringLiteral("      <profileName>") + e.fileName
            + QStringLiteral("</profileName>") + nl + QStringLiteral("      <pos>") + pos(e.geometry)
            + QStringLiteral("</pos>") + nl + QStringLiteral("      <controlPanelWidth>")
            + QString::number(e.controlPanelWidth) + QStringLiteral("</controlPanelWidth>") + nl
            + QStringLiteral("      <action>toggleQueryControlType</action>") + nl + QStringLiteral("   </profile>")
            + nl + nl;
    }
    // A null rect marks a hidden tool window and writes nothing; only books carries an action,
    // loadBooks.
    auto block = [&](const char* name, const QRect& r, const char* action) {
        if (r.isNull())
            return;
        const QString n = QString::fromLatin1(name);
        s += nl + QStringLiteral("   <") + n + QLatin1Char('>') + nl + QStringLiteral("      <pos>") + pos(r)
            + QStringLiteral("</pos>") + nl;
        if (action)
            s += QStringLiteral("      <action>") + QString::fromLatin1(action) + QStringLiteral("</action>") + nl;
        s += QStringLiteral("   </") + n + QLatin1Char('>') + nl + nl;
    };
    block("books", books, "loadBooks");
    block("quickQuery", quickQuery, nullptr);
    block("internet", internet, nullptr);
    return s;
}
