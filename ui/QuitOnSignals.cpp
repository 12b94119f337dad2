/*
 * Carries a signal into the Qt event loop: the handler adds 1 to an eventfd, a socket notifier
 * wakes on it, and its slot calls quit(). The descriptor is global because a signal handler gets
 * no object, so only one QuitOnSignals may exist at a time.
 */
#include "ui/QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace cantalo::ui {

namespace {

int gSignalFd = -1;

extern "C" void OnQuitSignal(int)
{
    const std::uint64_t one = 1;
    if (gSignalFd >= 0)
        (void)::write(gSignalFd, &one, sizeof one);
}

} // namespace

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent)
{
    gSignalFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (gSignalFd < 0)
        return;
    auto* notifier = new QSocketNotifier(gSignalFd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [] {
        // Reading resets the counter; otherwise the notifier would keep firing.
        std::uint64_t count = 0;
        (void)::read(gSignalFd, &count, sizeof count);
        QCoreApplication::quit();
    });
    struct sigaction action
    {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals()
{
    // The handlers go first, so that none can write to a closed descriptor.
    struct sigaction fallback
    {};
    fallback.sa_handler = SIG_DFL;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &fallback, nullptr);
    if (gSignalFd >= 0)
        ::close(gSignalFd);
    gSignalFd = -1;
}

} // namespace cantalo::ui
