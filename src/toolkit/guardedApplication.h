#pragma once
// The application object of both programs. An exception that escapes an event handler would end
// the program and take every unsaved text with it; here it is logged, shown to the user, and
// the program goes on.
#include <QApplication>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* e) override;
};

// Logs (program log and standard error) and shows "Unexpected error: " + what.
void reportUnexpected(const QString& what);
