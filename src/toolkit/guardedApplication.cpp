/*
 * Wraps the dispatch of each event in a try block, so an exception thrown by a handler goes to
 * reportUnexpected instead of ending the program.
 */
#include "guardedApplication.h"

#include "protocol.h"
#include "uiseam.h"

#include <QtGlobal>
#include <exception>

void reportUnexpected(const QString& what)
{
    const QString text = QStringLiteral("Unexpected error: ") + what;
    qWarning("%s", qPrintable(text));
    prot().addLogString(text, false);
    // A second failure while the box is up is only logged: no pile of boxes.
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    ui::seam().message(text);
    showing = false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* e)
{
    try {
        return QApplication::notify(receiver, e);
    } catch (const std::exception& ex) {
        reportUnexpected(QString::fromUtf8(ex.what()));
    } catch (...) {
        reportUnexpected(QStringLiteral("unknown exception"));
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}
