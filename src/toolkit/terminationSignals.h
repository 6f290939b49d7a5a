#pragma once
// Ctrl+C in the terminal, a closed terminal or a plain kill would end the program on the spot:
// no entry saved, no lock released, no log written. While an object of this class lives, the
// first SIGINT, SIGTERM or SIGHUP closes the main window as its "Close" button does (which saves,
// unlocks and ends the program); a second one ends the event loop at once.
#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QWidget* mainWindow);
    // Puts the signals' earlier handlers back.
    ~TerminationSignals() override;

    // How many of the signals arrived so far.
    int received() const { return received_; }

private:
    void onSignal();

    QPointer<QWidget> main_;
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};
