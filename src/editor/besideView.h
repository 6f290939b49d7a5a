#pragma once
// A read-only window with a record's text, opened beside an editor so the user can compare it
// with their own (the server's current version after a conflicting save).
#include <QFont>
#include <QString>

class QWidget;

// Opens the window (deleted when closed) and returns it.
QWidget* showBeside(QWidget* editor, const QString& caption, const QString& text, const QFont& font);
