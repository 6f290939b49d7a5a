/*
 * Refuses any name whose extension is not xml or txt, then refuses XML that does not parse, and
 * only then writes the XML form through sxd or the plain text through writeTextFile; each of these
 * outcomes, and success, is reported through ui::seam().message, and the bool says whether the
 * file was written.
 */
#include "textSaving.h"

#include "fileutil.h"
#include "uiseam.h"
#include "xmltext.h"

#include <QFileInfo>

bool saveTextFile(const QString& fn, const QString& xml, const QString& plain)
{
    // The suffix is lower-cased, so "A.XML" counts as xml; a name without a dot has an empty
    // suffix and is refused.
    const QString ext = QFileInfo(fn).suffix().toLower();
    if (ext != QLatin1String("xml") && ext != QLatin1String("txt")) {
        ui::seam().message(QStringLiteral("%1 was not saved: only .txt and .xml files can be written. Give the file a name ending "
                                          "in .txt or .xml.")
                               .arg(fn.isEmpty() ? QStringLiteral("The text") : fn));
        return false;
    }
    // Only the XML form is checked; plain text is written as it is.
    if (ext == QLatin1String("xml") && cxd(xml).hasParseError()) {
        ui::seam().message(QStringLiteral("Not wellformed (") + fn + QStringLiteral("): the text was not saved."));
        return false;
    }
    if (!(ext == QLatin1String("xml") ? sxd(xml, fn) : writeTextFile(fn, plain))) {
        ui::seam().message(QStringLiteral("Could not write %1: the text was not saved.").arg(fn));
        return false;
    }
    ui::seam().message(QStringLiteral("Saved to ") + fn);
    return true;
}
