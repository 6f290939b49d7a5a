/*
 * Classifies link addresses by searching for marker substrings anywhere in them. The first check
 * that matches decides, so the order of the checks matters.
 */
#include "previewLinks.h"

namespace {

int gotoNumber(const QString& address)
{
    const int at = int(address.indexOf(QStringLiteral("gotoid:")));
    if (at < 0)
        return -1;
    bool ok = false;
    // Seven characters skip "gotoid:": "gotoid:12" gives 12, while "gotoid:x", "gotoid:-3" or a
    // bare "gotoid" give -1.
    const int n = address.mid(at + 7).trimmed().toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

PreviewLink gotoLink(const QString& address)
{
    PreviewLink l;
    l.kind = PreviewLink::GotoId;
    l.number = gotoNumber(address);
    return l;
}

} // namespace

PreviewLink paneLink(const QString& address)
{
    // Checked first, so an address holding both markers still proceeds.
    if (address.contains(QStringLiteral("about:blank")))
        return {};
    if (address.contains(QStringLiteral("gotoid")))
        return gotoLink(address);
    PreviewLink l;
    l.kind = PreviewLink::Foreign;
    return l;
}

PreviewLink viewerLink(const QString& address)
{
    PreviewLink l;
    if (address.contains(QStringLiteral("func_delete"))) {
        l.kind = PreviewLink::FuncDelete;
        const int open = int(address.indexOf(QLatin1Char('(')));
        const int close = int(address.indexOf(QLatin1Char(')'), open + 1));
        // Empty items are dropped: "func_delete(a, b,)" gives a and b.
        if (open >= 0 && close > open)
            for (const QString& v : address.mid(open + 1, close - open - 1).split(QLatin1Char(',')))
                if (!v.trimmed().isEmpty())
                    l.values << v.trimmed();
        return l;
    }
    if (address.contains(QStringLiteral("navtoid:"))) {
        l.kind = PreviewLink::NavToId;
        const QString rest = address.mid(address.indexOf(QStringLiteral("navtoid:")));
        // The id follows the first colon after "navtoid": "x navtoid: ab_001" gives ab_001.
        l.id = rest.mid(rest.indexOf(QLatin1Char(':')) + 1).trimmed();
        return l;
    }
    if (address.contains(QStringLiteral("gotoid")))
        return gotoLink(address);
    return l;
}
