/*
 * Turns SIGINT, SIGTERM and SIGHUP into event-loop work: the raw handler writes one byte per
 * signal into a socket pair, and a QSocketNotifier on the other end runs onSignal. The pair and
 * the saved handlers are file statics, so only one object at a time installs them.
 */
#include "terminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
int pipeFds[2] = {-1, -1};
struct sigaction previous[3];

// Runs in the signal's context: only writes one byte for the event loop to pick up.
void onSignalRaw(int sig)
{
    const char c = char(sig);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[0], &c, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QWidget* mainWindow) : QObject(nullptr), main_(mainWindow)
{
    // A second object while the pair is open, or a failed socketpair, leaves notifier_ null, so
    // its destructor restores nothing.
    if (pipeFds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeFds) != 0)
        return;
    for (int fd : pipeFds)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::onSignal);
    struct sigaction sa = {};
    sa.sa_handler = onSignalRaw;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &sa, &previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    delete notifier_;
    for (int& fd : pipeFds) {
        ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::onSignal()
{
    char buf[16];
    // Each byte is one signal: two bytes pending at once close the window and then quit in the
    // same pass.
    while (::read(pipeFds[1], buf, sizeof buf) > 0) {
        ++received_;
        if (received_ == 1 && main_) {
            std::fprintf(stderr, "%s: ending as with the Close button (a second signal ends at once)\n",
                         qPrintable(QCoreApplication::applicationName()));
            // Later, from the event loop: a modal question of the close may need it.
            QMetaObject::invokeMethod(main_.data(), &QWidget::close, Qt::QueuedConnection);
        } else {
            QCoreApplication::quit();
        }
    }
}
