/*
 * Carries SIGINT from the signal handler to the event loop through a pipe: the handler writes a
 * byte, and the notifier of an InterruptWatch wakes, empties the pipe and runs the callback.
 */
#include "app/interrupt.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zelto {

namespace {

int wakePipe[2] = {-1, -1};

} // namespace

void signal_handler(int, siginfo_t*, void*)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

void installInterruptHandler()
{
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    struct sigaction action { };
    action.sa_sigaction = signal_handler;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt, QObject* parent)
    : QObject(parent)
    , m_onInterrupt(std::move(onInterrupt))
{
    // Without a pipe the watch stays idle, so installInterruptHandler must run before it is made.
    if (wakePipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[64];
        // Emptying the pipe relies on its non-blocking read end; signals that arrive close
        // together may share one call.
        while (::read(wakePipe[0], buffer, sizeof buffer) > 0) { }
        m_onInterrupt();
    });
}

} // namespace zelto
