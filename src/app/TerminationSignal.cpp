/*
 * Carries SIGTERM from the signal handler into the Qt event loop over a socket pair, where
 * ordinary code may run.
 */
#include "app/TerminationSignal.h"

#include "platform/ui/Application.h"
#include "platform/ui/GuardedHandler.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // write() is async-signal-safe, which Qt calls are not.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void endRunOnSignal()
{
    char byte;
    // Drains the socket, so several signals end the run once; being non-blocking, read() returns
    // -1 when nothing is left.
    while (::read(signalPipe[1], &byte, 1) > 0) {
    }
    ui::terminateApplication();
}

} // namespace

void InstallTerminationHandler()
{
    if (signalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    ::fcntl(signalPipe[0], F_SETFL, ::fcntl(signalPipe[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(signalPipe[1], F_SETFL, ::fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
    // The notifier belongs to the application object, which must exist before this call.
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, ui::guarded([] { endRunOnSignal(); }));

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are restarted where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}
